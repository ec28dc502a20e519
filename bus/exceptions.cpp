/*
 * Builds the French messages of the core's failures and the text the error box shows for one.
 * quoted puts a text between single quotes byte for byte, quotes and NULs included, before a fixed
 * rest.
 */
#include "bus/exceptions.h"

namespace bus {

namespace {

std::string quoted(std::string_view text, std::string_view rest)
{
    std::string message;
    // Room for the error box's final period, so that adding it never copies the message.
    message.reserve(text.size() + rest.size() + 3);
    message += '\'';
    message += text;
    message += '\'';
    message += rest;
    return message;
}

} // namespace

EConvertError EConvertError::invalidFloat(std::string_view text)
{
    return EConvertError(quoted(text, " n'est pas une valeur en virgule flottante correcte"));
}

EConvertError EConvertError::invalidInteger(std::string_view text)
{
    return EConvertError(quoted(text, " n'est pas une valeur entière correcte"));
}

EZeroDivide::EZeroDivide() : Exception("Division par zéro en virgule flottante") {}

EOverflow::EOverflow() : Exception("Débordement en virgule flottante") {}

std::string withFinalPeriod(std::string message)
{
    // Comparing as unsigned char makes every byte from 0x80 up count as above '.', so a text
    // ending in a UTF-8 'é' gets the period.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

} // namespace bus
