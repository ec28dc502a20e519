// The decimal symbol as the conversions take it, from the locale the environment names.

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/decimal_separator.h"

namespace {

// In a row, a null pointer means the variable is unset, and an empty string means it is set but
// empty.
struct EnvCase {
    const char *name;
    const char *lcAll;
    const char *lcNumeric;
    const char *lang;
    char separator;
};

// setenv with overwrite 1 replaces a value left by the previous row, and unsetting the null ones
// keeps each row independent of the one before.
void setOrUnset(const char *variable, const char *value)
{
    if (value)
        setenv(variable, value, 1);
    else
        unsetenv(variable);
}

TEST(DecimalSeparator, FollowsTheEnvironment)
{
    // The rows fix the precedence LC_ALL, then LC_NUMERIC, then LANG; an empty LC_ALL counts as
    // unset, and '.' is used when nothing is set or the locale's symbol is not ASCII.
    const EnvCase cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, '.'},
        {"C", "C", nullptr, nullptr, '.'},
        {"LANG alone", nullptr, nullptr, "de_DE.UTF-8", ','},
        {"LC_NUMERIC over LANG", nullptr, "fr_FR.UTF-8", "en_US.UTF-8", ','},
        {"LC_ALL over both", "en_GB.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", '.'},
        {"empty LC_ALL is unset", "", "de_DE.UTF-8", nullptr, ','},
        {"a symbol outside ASCII falls back to '.'", "ar_EG.UTF-8", nullptr, nullptr, '.'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setOrUnset("LC_ALL", c.lcAll);
        setOrUnset("LC_NUMERIC", c.lcNumeric);
        setOrUnset("LANG", c.lang);
        // Each row expects its own result, so readDecimalSeparator must read the environment on
        // every call.
        EXPECT_EQ(platform::readDecimalSeparator(), c.separator);
    }
}

TEST(DecimalSeparator, OfALocale)
{
    EXPECT_EQ(platform::decimalSeparatorOf(QLocale::c()), '.');
    EXPECT_EQ(platform::decimalSeparatorOf(QLocale(QLocale::German)), ',');
}

} // namespace
