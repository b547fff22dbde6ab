/*
 * Checks that IsStrANumber accepts only ASCII digits, at least one, after an optional minus.
 */
#include "shell/Numeros.h"

#include <gtest/gtest.h>

TEST(IsStrANumber, OptionalLeadingMinusAndDigitsOnly) {
    const struct {
        const char* s;
        bool ok;
    } casos[] = {
        {"", false},    {"-", false},   {"0", true},     {"123", true},
        {"-123", true}, {"007", true},  {"12-3", false}, {"-1-2", false},
        {"--", false},  {"1.5", false}, {"1,5", false},  {" 12", false},
        {"12 ", false}, {"+5", false},  {"١٢", false},   {"7501234567890", true},
    };
    // Decoding as UTF-8 delivers the Arabic-Indic case as real digits, which must still be
    // refused.
    for (const auto& c : casos)
        EXPECT_EQ(IsStrANumber(QString::fromUtf8(c.s)), c.ok) << c.s;
}
