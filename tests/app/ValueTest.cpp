// Script values and how found values are compared with them.
#include <gtest/gtest.h>

#include "app/ScriptValue.h"
#include "platform/core/Object.h"

using namespace app;
using K = ScriptValue::Kind;

// Quoting decides first: "42" in quotes is a String, while bare 42 is an Int. Bare text that fits
// no other form becomes a Word, and that includes nan, which is not read as a number. A colour
// with three parts gets alpha 1.
TEST(ScriptValues, ReadAsWritten) {
    struct Case {
        Token token;
        K kind;
        sd::Value value;
    };
    const Case cases[] = {
        {{"42", false}, K::Int, 42},
        {{"-7", false}, K::Int, -7},
        {{"2.5", false}, K::Float, 2.5f},
        {{"1e3", false}, K::Float, 1000.0f},
        {{"true", false}, K::Bool, true},
        {{"false", false}, K::Bool, false},
        {{"none", false}, K::None, {}},
        {{"42", true}, K::String, std::string("42")},
        {{"none", true}, K::String, std::string("none")},
        {{"(1,2,3)", false}, K::Vec3, sd::Vec3{1, 2, 3}},
        {{"(0.5,-1)", false}, K::Vec2, sd::Vec2{0.5f, -1}},
        {{"Canvas/Next", false}, K::Word, std::string("Canvas/Next")},
        {{"RGBA(1,0,0.5)", false}, K::Color, sd::Color{1, 0, 0.5f, 1}},
        {{"RGBA(0, 0, 0, 0.25)", false}, K::Color, sd::Color{0, 0, 0, 0.25f}},
        {{"nan", false}, K::Word, std::string("nan")},
        {{"99999999999", false}, K::Float, 99999999999.0f},  // beyond int: read as a number
    };
    for (const Case& c : cases) {
        ScriptValue v = parseValue(c.token);
        EXPECT_EQ(v.kind, c.kind) << c.token.text;
        // Compares the printed forms, which also gives readable output when a case fails.
        EXPECT_EQ(sd::toString(v.value), sd::toString(c.value)) << c.token.text;
    }
}

// Differences of 0.00001 and 0.00005 pass and 0.0002 does not, also when an int meets a float. The
// tolerance applies to the parts of vectors and colours too.
TEST(ScriptValues, CompareWithinTolerance) {
    struct Case {
        sd::Value found;
        sd::Value expected;
        bool match;
    };
    // A bool matches the numbers 1 and 0, so true against 2 fails. Text does not match a number
    // even if it reads the same. An empty reference and an empty value both match none, but empty
    // is not zero.
    const Case cases[] = {
        {3, 3, true},
        {3, 4, false},
        {3, 3.00005f, true},
        {1.0f, 1, true},
        {0.30001f, 0.3f, true},
        {0.3002f, 0.3f, false},
        {true, true, true},
        {true, 1, true},
        {false, 0, true},
        {true, 2, false},
        {std::string("a"), std::string("a"), true},
        {std::string("a"), std::string("A"), false},
        {std::string("1"), 1, false},
        {sd::Vec3{1, 2, 3}, sd::Vec3{1, 2, 3.00001f}, true},
        {sd::Vec3{1, 2, 3}, sd::Vec3{1, 2, 4}, false},
        {sd::Color{1, 0, 0, 1}, sd::Color{1, 0, 0.00001f, 1}, true},
        {sd::Color{1, 0, 0, 1}, sd::Color{1, 0, 0, 0.5f}, false},
        {sd::RefBase{}, sd::Value{}, true},
        {std::monostate{}, sd::Value{}, true},
        {std::monostate{}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueMatches(c.found, c.expected), c.match)
            << sd::toString(c.found) << " vs " << sd::toString(c.expected);
}
