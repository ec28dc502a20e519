#include "bus/exceptions.h"

namespace bus {

namespace {

std::string quoted(std::string_view text, std::string_view rest)
{
    std::string message;
    message.reserve(text.size() + rest.size() + 2);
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

std::string withFinalPeriod(std::string_view message)
{
    std::string shown(message);
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.')
        shown += '.';
    return shown;
}

} // namespace bus
