/*
 * Checks typed reads of parsed JSON values and the nesting limit on raw text. The first test sends
 * each row of a table through Reads, which turns a thrown std::runtime_error into false, and
 * compares six target types. The second reads members of one object with a fallback. The third
 * never parses: it hands over text and expects a byte offset, or npos when the limit holds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Engine/IO/JsonRead.h"

using Engine::JsonRead;
using json = nlohmann::json;

namespace {

// Which of the typed reads of a value succeed.
struct Case {
    const char* text;
    bool asInt, asUint32, asLongLong, asSize, asFloat, asDouble;
};

// Only std::runtime_error counts as a refusal. The exceptions of nlohmann::json derive from
// std::exception instead, so one that leaked out of the read would fail the test rather than pass
// as false.
template <class T>
bool Reads(const json& j) {
    try {
        JsonRead::As<T>(j, "k");
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

} // namespace

TEST(JsonRead, NumbersThatDoNotFitAreRefusedNotCast) {
    // The rows sit at the edges of the types: 2147483648 is 2^31, one past int; 4294967296 is
    // 2^32, one past uint32_t; the twenty-digit row is 2^64 - 1. 30.0 is whole and so reads as an
    // integer, while 30.5 does not. 1e40 is beyond float, whose largest value is about 3.4e38.
    const Case cases[] = {
        {"7", true, true, true, true, true, true},
        {"-1", true, false, true, false, true, true},
        {"30.0", true, true, true, true, true, true},
        {"30.5", false, false, false, false, true, true},
        {"2147483648", false, true, true, true, true, true},
        {"4294967296", false, false, true, true, true, true},
        {"18446744073709551615", false, false, false, true, true, true},
        {"1e40", false, false, false, false, false, true},
        {"4e96", false, false, false, false, false, true},
        {"-1e308", false, false, false, false, false, true},
        {"\"7\"", false, false, false, false, false, false},
        {"true", false, false, false, false, false, false},
        {"null", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const json j = json::parse(c.text);
        EXPECT_EQ(Reads<int>(j), c.asInt) << c.text;
        EXPECT_EQ(Reads<uint32_t>(j), c.asUint32) << c.text;
        EXPECT_EQ(Reads<long long>(j), c.asLongLong) << c.text;
        EXPECT_EQ(Reads<std::size_t>(j), c.asSize) << c.text;
        EXPECT_EQ(Reads<float>(j), c.asFloat) << c.text;
        EXPECT_EQ(Reads<double>(j), c.asDouble) << c.text;
    }
}

TEST(JsonRead, MemberKeepsTheFallbackForAbsentOrNullAndNamesTheKeyWhenRefused) {
    const json doc = json::parse(R"({"a": 5, "n": null, "big": 1e40, "s": "x"})");
    EXPECT_EQ(JsonRead::Member<int>(doc, "a", 1), 5);
    EXPECT_EQ(JsonRead::Member<int>(doc, "missing", 1), 1);
    EXPECT_EQ(JsonRead::Member<int>(doc, "n", 1), 1);
    EXPECT_EQ(JsonRead::Member<std::string>(doc, "s", ""), "x");
    try {
        JsonRead::Member<long long>(doc, "big", 0);
        FAIL() << "1e40 is no 64-bit integer";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"big\""), std::string::npos) << e.what();
    }
    // A number is no bool: 5 is refused, not taken as true.
    EXPECT_THROW(JsonRead::Member<bool>(doc, "a", false), std::runtime_error);
}

TEST(JsonRead, TooDeepAtFindsTheFirstBytePastTheLimitOutsideStringsAndComments) {
    const std::string ok = std::string(128, '[') + std::string(128, ']');
    // The prefix before the brackets is 6 bytes and its brace is level 1, so the 128th bracket, at
    // offset 6 + 127 = 133, opens level 129.
    const std::string deep = "{\"a\": " + std::string(129, '[') + std::string(129, ']') + "}";
    struct Case {
        std::string text;
        std::size_t at;
    };
    const Case cases[] = {
        {"", std::string_view::npos},
        {ok, std::string_view::npos},
        {deep, 6 + 127},
        {"[\"[[[\\\"[[[\", 1]", std::string_view::npos},
        {"// [[[[\n[1] /* {{{{ */", std::string_view::npos},
        {"[[[", std::string_view::npos},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonRead::TooDeepAt(c.text), c.at) << c.text;
    EXPECT_EQ(JsonRead::TooDeepAt("[[[", 2), 2u);
}
