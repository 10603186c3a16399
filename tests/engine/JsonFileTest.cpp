// The one reader of every content file: nesting and repeated keys are refused while parsing, with
// where; what a message shows of a value is cut before it is written out.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/content/JsonFile.h"

namespace Engine::Content {
namespace {

std::string Nested(int levels, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "{\"a\": ";
    text += inner;
    for (int i = 0; i < levels; ++i) text += "}";
    return text;
}

TEST(JsonFileTest, NestingPastTheLimitAndRepeatedKeysAreRefusedSayingWhere) {
    struct Case {
        std::string text;
        bool ok;
        std::string why;
    };
    const Case cases[] = {
        {Nested(MAX_JSON_DEPTH), true, ""},
        {Nested(MAX_JSON_DEPTH - 1, "[]"), true, ""},
        {Nested(MAX_JSON_DEPTH - 1, "[[]]"), false, "nested deeper than 64 levels"},
        {Nested(MAX_JSON_DEPTH + 1), false, "nested deeper than 64 levels"},
        {R"({"a": 1, "a": 1})", false, "the key 'a' appears twice"},
        {R"({"objects": [{"id": "x"}, {"id": "y", "name": "n", "id": "z"}]})", false, "objects[1]: the key 'id' appears twice"},
        {R"({"a": {"b": [0, {"c": 1, "c": 2}]}})", false, "a.b[1]: the key 'c' appears twice"},
        // The same key in two objects is no repeat.
        {R"([{"a": 1}, {"a": 2}])", true, ""},
        {R"({"a": 1} x)", false, "not JSON: parse error at line 1, column 10"},
        {"1e400", false, "not JSON: "},
    };
    for (const Case& c : cases) {
        Json value;
        std::string why;
        EXPECT_EQ(ParseJson(c.text, value, why), c.ok) << c.text.substr(0, 80);
        if (c.ok) continue;
        EXPECT_TRUE(value.is_null()) << "a refused file leaves no half-built value";
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST(JsonFileTest, DescribeShowsFortyCharactersAndWritesNoMoreOfTheValue) {
    EXPECT_EQ(Describe(Json::parse(R"({"b": [1, 2], "a": "x"})")), R"({"a":"x","b":[1,2]})");
    Json huge = Json::array();
    for (int i = 0; i < 1000000; ++i) huge.push_back(i);
    const auto start = std::chrono::steady_clock::now();
    std::string shown;
    for (int i = 0; i < 1000; ++i) shown = Describe(huge);
    // A thousand descriptions of a million numbers: only if each stops after the first few.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(shown, "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,1...");
    EXPECT_EQ(Describe(Json(std::string(100000, 'x'))), "\"" + std::string(36, 'x') + "...");
}

}  // namespace
}  // namespace Engine::Content
