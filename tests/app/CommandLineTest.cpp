/*
 * Pins down the text side of the command-line programs: how numbers and flags are read, how errors
 * are worded and how log entries are printed. The parsing tests run tables of input and expected
 * result through one function, while the CommandLine test walks a single argument list in order,
 * each step depending on what the previous ones consumed. The LogLines tests compare exact output,
 * so a change of wording or spacing shows up here.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/common/CommandLine.h"
#include "app/common/LogLines.h"
#include "app/common/TextFile.h"
#include "engine/core/Log.h"

namespace App {
namespace {

TEST(CommandLineTest, WholeNumbersTakeOnlyUnsignedDigitsThatFit) {
    struct Case {
        const char* text;
        bool ok;
        uint64_t value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"18446744073709551615", true, UINT64_MAX},
        {"18446744073709551616", false, 0},  // one past 64 bits: strtoull saturates, it must not pass
        {"-1", false, 0},                    // strtoull would wrap it to the largest number
        {"+1", false, 0},
        {"", false, 0},
        {"12a", false, 0},
        {"1.5", false, 0},
    };
    for (const Case& c : cases) {
        uint64_t value = 0;
        EXPECT_EQ(ParseWholeNumber(c.text, value), c.ok) << c.text;
        // The value is compared only on success; what a failed parse leaves in it is not part of
        // the contract tested here.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(CommandLineTest, DecimalsMustBeFiniteAndWhole) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {{"0.25", true}, {"-2", true}, {"1e3", true}, {"", false},     {"0.5s", false},
                          {"nan", false}, {"inf", false}, {"1e999", false}};
    // Each text goes through both the float and the double overload, which must agree on this
    // table; the case where they differ comes after the loop.
    for (const Case& c : cases) {
        float f = 0;
        double d = 0;
        EXPECT_EQ(ParseDecimal(c.text, f), c.ok) << c.text;
        // 1e999 overflows a double too.
        EXPECT_EQ(ParseDecimal(c.text, d), c.ok) << c.text;
    }
    float f = 0;
    EXPECT_FALSE(ParseDecimal("1e39", f));  // fits a double, not a float
    double d = 0;
    ASSERT_TRUE(ParseDecimal("0.25", d));
    // 0.25 is a power of two and exact in binary, so plain equality is enough.
    EXPECT_EQ(d, 0.25);
}

TEST(CommandLineTest, ErrorsNameTheFlagAfterItsValueWasTaken) {
    const std::vector<std::string> args = {"--speed", "9", "--style", "calm", "--files", "a", "b", "--last"};
    std::string error;
    CommandLine line(args, error);
    uint64_t n = 0;
    ASSERT_TRUE(line.Next());
    // The 9 is out of range but still consumed, so the following Next() lands on --style and not
    // on the rejected value.
    EXPECT_FALSE(line.Number(n, 1, 5));
    EXPECT_EQ(error, "--speed: '9' is not a whole number from 1 to 5");
    ASSERT_TRUE(line.Next());
    ASSERT_TRUE(line.HasWord());
    EXPECT_EQ(line.TakeWord(), "calm");
    // Flag() still names the option after its word was taken, which lets a later error refer to
    // it.
    EXPECT_EQ(line.Flag(), "--style");
    ASSERT_TRUE(line.Next());
    std::vector<std::string> files;
    while (line.HasWord()) files.push_back(line.TakeWord());
    EXPECT_EQ(files, (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(line.Next());
    // The arguments are used up here, so a missing word is reported as false and Value() turns the
    // same situation into an error.
    EXPECT_FALSE(line.HasWord());
    std::string value;
    EXPECT_FALSE(line.Value(value));
    EXPECT_EQ(error, "--last needs a value");
    // Unknown() returns false like the failing readers, so a parser can hand its result straight
    // back.
    EXPECT_FALSE(line.Unknown());
    EXPECT_EQ(error, "unknown option '--last'");
    EXPECT_FALSE(line.Next());
}

TEST(CommandLineTest, MissingTouchScriptIsNamed) {
    Engine::TouchScript script;
    std::string error;
    EXPECT_FALSE(ReadTouchScriptFile("no/such/touches.txt", script, error));
    EXPECT_EQ(error, "--touches: cannot read touch script no/such/touches.txt (open no/such/touches.txt: No such file or directory)");
}

TEST(LogLinesTest, EntriesBeforeTheRuntimeCarryFrameZeroAndTheWatchedTextIsSeen) {
    std::ostringstream out;
    {
        LogLines log(out, LineEnd::Newline);
        // The watched text may sit anywhere in an entry: "the level won at last" contains it, the
        // earlier warning does not.
        log.WatchFor("level won");
        Engine::Log::Warning("prefs: kept in memory");
        EXPECT_FALSE(log.Seen());
        Engine::Log::Message("the level won at last");
        EXPECT_TRUE(log.Seen());
    }
    EXPECT_EQ(out.str(), "0 warning prefs: kept in memory\n0 log the level won at last\n");
    std::string line;
    // The text is appended to what the line already holds, and an empty argument leaves no
    // trailing space.
    AppendEventText(line, "PlayerDieEvent", "");
    line += '|';
    AppendEventText(line, "LevelStartEvent", "3");
    EXPECT_EQ(line, "event PlayerDieEvent|event LevelStartEvent 3");
}

TEST(LogLinesTest, BytesThatAreNotPrintableUtf8AreShownEscapedSoAnEntryStaysOneLine) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // The last case passes its length, 3 + 1 + 4 = 8, because a string built from the bare literal
    // would end at the NUL. The C1 case is well-formed UTF-8 and is escaped because it is a
    // control character.
    const Case cases[] = {
        {"plain text, 100%", "plain text, 100%"},
        {"caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x8e\x81", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x8e\x81"},  // é ✓ 🎁 pass as they are
        {"a\nb\r\tc", "a\\x0ab\\x0d\\x09c"},                 // a forged second line
        {"\x1b[2Jcleared\x7f", "\\x1b[2Jcleared\\x7f"},         // terminal codes, DEL
        {"\xff\xfe bad", "\\xff\\xfe bad"},                     // never UTF-8
        {"\xc0\xaf overlong", "\\xc0\\xaf overlong"},           // '/' in two bytes
        {"\xed\xa0\x80 surrogate", "\\xed\\xa0\\x80 surrogate"},
        {"\xc2\x85 C1 line break", "\\xc2\\x85 C1 line break"},
        {"cut \xe2\x9c", "cut \\xe2\\x9c"},                     // a sequence cut short
        {std::string("nul\0byte", 8), "nul\\x00byte"},
    };
    for (const Case& c : cases) {
        std::string line;
        AppendLogLine(line, 7, Engine::LogLevel::Error, c.text);
        EXPECT_EQ(line, "7 error " + c.shown);
    }
}

}  // namespace
}  // namespace App
