#pragma once
// The failure classes that the computations raise and the frame shows.
//
// They belong to the core, the lowest layer, so that it raises them without depending on
// anything above it; every front end (window, command line, fuzzers) catches them. Plain C++,
// no Qt. Each message is the French text the user reads, built here and nowhere else.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace bus {

// The root of every failure; Message() is the text exactly as the user is to read it, before
// the error box adds its final period. It may hold any byte of a quoted text, NUL included;
// what() gives the same text for generic handlers, up to a first NUL.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : m_message(std::move(message)) {}
    const char *what() const noexcept override { return m_message.c_str(); }
    const std::string &Message() const noexcept { return m_message; }
    // The message itself, moved out for a caller that is done with the failure: a message that
    // quotes a very long text is then never copied.
    std::string TakeMessage() noexcept { return std::move(m_message); }

private:
    std::string m_message;
};

// A text that a conversion rejects. The message quotes the whole text as read.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    // "'%s' n'est pas une valeur en virgule flottante correcte"
    static EConvertError invalidFloat(std::string_view text);
    // "'%s' n'est pas une valeur entière correcte"
    static EConvertError invalidInteger(std::string_view text);
};

// A non-zero value divided by zero: "Division par zéro en virgule flottante".
class EZeroDivide : public Exception {
public:
    EZeroDivide();
};

// A result beyond the range of the type it is rounded into: "Débordement en virgule flottante".
class EOverflow : public Exception {
public:
    EOverflow();
};

// The text the error box shows for a failure message: a period is appended when the text is
// not empty and its last byte lies above '.' (0x2E); a text ending in a control character, a
// space, one of !"#$%&'()*+,- or the period itself stands as it is.
//   withFinalPeriod("Division par zéro en virgule flottante") -> "... flottante."
//   withFinalPeriod("(x)") -> "(x)",  withFinalPeriod("") -> ""
std::string withFinalPeriod(std::string message);

} // namespace bus
