#include "platform/CNumbers.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

using platform::formatDouble;
using platform::formatFixed;
using platform::parseDouble;
using platform::parseInteger;

namespace {

TEST(CNumbers, ShortestFormRoundTrips) {
    const std::pair<double, const char*> table[] = {
        {0.1, "0.1"}, {1.0, "1"}, {-2.5, "-2.5"}, {1e300, "1e+300"}, {1e-7, "1e-07"},
        {123456789.125, "123456789.125"}, {-0.0, "0"}, {0.0, "0"}, {1.0 / 3.0, "0.3333333333333333"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"}, {-std::numeric_limits<double>::infinity(), "-inf"}};
    for (auto [value, text] : table) EXPECT_EQ(formatDouble(value), text);

    for (double v : {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-300, 1.7976931348623157e308, 4.9e-324, -123.456e7, 0.30000000000000004}) {
        auto back = parseDouble(formatDouble(v));
        ASSERT_TRUE(back) << formatDouble(v);
        EXPECT_EQ(std::memcmp(&*back, &v, sizeof v), 0) << formatDouble(v);
    }
}

TEST(CNumbers, FixedDecimals) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    for (Case c : {Case{3.14159, 3, "3.142"}, Case{1.005, 2, "1.00"}, Case{-1.5, 1, "-1.5"}, Case{1e6, 2, "1000000.00"},
                   Case{2.75, 0, "3"}, Case{-0.001, 2, "0.00"}, Case{-0.0, 1, "0.0"}, Case{-0.006, 2, "-0.01"},
                   Case{0.5, -4, "0"}, Case{12.0, 4, "12.0000"}})
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    EXPECT_EQ(platform::formatInteger(-9223372036854775807LL - 1), "-9223372036854775808");
}

TEST(CNumbers, ParseAcceptsOnlyWholeNumbers) {
    const std::pair<const char*, double> good[] = {{"1.5", 1.5},  {"-0.25", -0.25}, {"+3", 3.0},    {"1e3", 1000.0},
                                                   {"1E-3", 0.001}, {".5", 0.5},      {"5.", 5.0},    {"007", 7.0},
                                                   {"1e-400", 0.0}, {"-1e-400", -0.0}, {"4.9e-324", 4.9e-324}};
    for (auto [text, value] : good) {
        auto v = parseDouble(text);
        ASSERT_TRUE(v) << text;
        EXPECT_EQ(*v, value) << text;
    }
    EXPECT_TRUE(std::signbit(*parseDouble("-1e-400")));

    for (const char* text : {"", "1.5x", "1,5", " 1", "1 ", "nan", "inf", "-infinity", "0x10", "1e999", "-1e999",
                             "+-1", "++1", "-+1", "+", "e5", "1e", ".", "--1", "1..2", "١"})
        EXPECT_FALSE(parseDouble(text)) << text;
}

TEST(CNumbers, ParseOptions) {
    platform::NumberParseOptions nonFinite;
    nonFinite.allowNonFinite = true;
    EXPECT_TRUE(std::isnan(*parseDouble("nan", nonFinite)));
    EXPECT_EQ(*parseDouble("-INF", nonFinite), -std::numeric_limits<double>::infinity());
    EXPECT_FALSE(parseDouble("1e999", nonFinite));  // overflow is never infinity

    platform::NumberParseOptions spaced;
    spaced.allowSurroundingSpace = true;
    EXPECT_EQ(*parseDouble(" \t1.5 ", spaced), 1.5);
    EXPECT_FALSE(parseDouble("1 5", spaced));
    EXPECT_FALSE(parseDouble("  ", spaced));
}

TEST(CNumbers, ParseInteger) {
    const std::pair<const char*, long long> good[] = {
        {"42", 42}, {"-7", -7}, {"+7", 7}, {"9223372036854775807", 9223372036854775807LL}};
    for (auto [text, value] : good) EXPECT_EQ(parseInteger(text), value) << text;
    for (const char* text : {"9223372036854775808", "-9223372036854775809", "1.0", "12a", "", "0x1", " 1", "1e3"})
        EXPECT_FALSE(parseInteger(text)) << text;
    EXPECT_EQ(parseInteger(" 12 ", true), 12);
}

// A locale that writes "1.234,5", as German does.
struct GermanPunctuation : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(CNumbers, IndependentOfTheCppGlobalLocale) {
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new GermanPunctuation));
    std::ostringstream localised;
    localised << 1234.5;
    std::string streamed = localised.str();
    std::string shortest = formatDouble(1234.5);
    std::string fixed = formatFixed(-1234.5, 2);
    auto parsed = parseDouble("1234.5");
    auto comma = parseDouble("1234,5");
    std::locale::global(previous);

    EXPECT_EQ(streamed, "1.234,5");  // the locale really is in force
    EXPECT_EQ(shortest, "1234.5");
    EXPECT_EQ(fixed, "-1234.50");
    EXPECT_EQ(parsed, 1234.5);
    EXPECT_FALSE(comma);
}

TEST(CNumbers, IndependentOfTheCLocale) {
    std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed here (tools/setup.sh generates it with locale-gen)";
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.1f", 1234.5);
    std::string shortest = formatDouble(0.5);
    std::string fixed = formatFixed(0.25, 2);
    auto parsed = parseDouble("0.5");
    auto comma = parseDouble("0,5");
    std::setlocale(LC_ALL, previous.c_str());

    EXPECT_STREQ(printed, "1234,5");  // the locale really is in force
    EXPECT_EQ(shortest, "0.5");
    EXPECT_EQ(fixed, "0.25");
    EXPECT_EQ(parsed, 0.5);
    EXPECT_FALSE(comma);
}

} // namespace
