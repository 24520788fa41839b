#include "AI/tools/LooseJson.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using nlohmann::json;

TEST(LooseJson, BoolMemberIsReadOnlyFromABoolean) {
    struct Case {
        json args;
        bool fallback, expected;
    } cases[] = {
        {json{{"x", 1}}, true, true},  // a number is not a boolean
        {json{{"x", 1}}, false, false},
        {json{{"x", false}}, true, false},
        {json{{"x", true}}, false, true},
        {json{{"x", "true"}}, false, false},
        {json{{"y", true}}, false, false},
        {json::array({true}), true, true},
        {json(), false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIAgent::jsonBoolMember(c.args, "x", c.fallback), c.expected) << c.args.dump();
}

TEST(LooseJson, NumberMemberTakesEveryJsonNumber) {
    struct Case {
        json args;
        double expected;
    } cases[] = {
        {json{{"w", "10"}}, 0.5},  // a string is not a number
        {json{{"w", 10}}, 10},
        {json{{"w", -3}}, -3},
        {json{{"w", 18446744073709551615ull}}, 18446744073709551615.0},
        {json{{"w", 2.25}}, 2.25},
        {json{{"w", nullptr}}, 0.5},
        {json{{"w", true}}, 0.5},
        {json::array({1}), 0.5},
        {json(), 0.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AIAgent::jsonNumberMember(c.args, "w", 0.5), c.expected) << c.args.dump();
}

TEST(LooseJson, TextMemberWritesOtherValuesAsCompactJson) {
    struct Case {
        json args;
        std::string expected;
    } cases[] = {
        {json{{"p", json::array({1, 2})}}, "[1,2]"},
        {json(), ""},  // not an object
        {json{{"p", "U3:4"}}, "U3:4"},
        {json{{"p", json{{"ref", "C3"}, {"rotation", 180}}}}, "{\"ref\":\"C3\",\"rotation\":180}"},
        {json{{"p", "Ω – µ"}}, "Ω – µ"},
        {json{{"p", json::array({"Ω"})}}, "[\"Ω\"]"},  // non-ASCII kept as it is
        {json{{"p", nullptr}}, "null"},
        {json{{"q", 1}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIAgent::jsonTextMember(c.args, "p"), c.expected) << c.args.dump();
    EXPECT_EQ(AIAgent::toolArgText(json{{"p", 7}}, "p"), "7");
}

TEST(LooseJson, QuantityCarriesItsBasisAndAnyExtrapolation) {
    CalculatedQuantity q;
    q.value = 1.23456;
    q.basis = "IPC-2221B 6.2, outer layer";
    EXPECT_EQ(AIAgent::quantityWithBasisText("Track width", q, "mm"),
              "Track width: 1.235 mm\nBASIS: IPC-2221B 6.2, outer layer");
    q.value = 0.0004;
    q.inRange = false;
    q.range = "0 to 35 A";
    EXPECT_EQ(AIAgent::quantityWithBasisText("Width", q, "mm"),
              "Width: 0.000 mm\nBASIS: IPC-2221B 6.2, outer layer\nOUT OF RANGE: 0 to 35 A — an extrapolation, say so "
              "if you use it");
    q.value = -2.5;
    q.inRange = true;
    EXPECT_EQ(AIAgent::quantityWithBasisText("Margin", q, "V"), "Margin: -2.500 V\nBASIS: IPC-2221B 6.2, outer layer");
}
