/*
 * Checks how script text turns into steps, and how the packed store gives steps back. A test
 * parses a short script and reads the KeyScript by index, unpacking each step as the kind it
 * expects; std::get throws on another kind, which gtest counts as a failure. Refused text is
 * judged by its KeyScriptError, refused steps by std::invalid_argument. The tests share no state,
 * so their order does not matter.
 */
#include "device/headless/key_script.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tessaro {
namespace {

// The count constructor is needed for the NUL: a literal beginning with it, taken as a C string,
// would come out empty.
std::string ext(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}

// Parses a script meant to give one key. A function that returns a value cannot use ASSERT, so a
// script with no steps, or with another kind first, is recorded as a failure and gives an empty
// key.
ScriptKey onlyKey(const std::string& script) {
    const KeyScript s = parseKeyScript(script);
    EXPECT_EQ(s.size(), 1u) << script;
    if (s.empty()) return {};
    const ScriptStep step = s[0];
    const auto* key = std::get_if<ScriptKey>(&step);
    EXPECT_NE(key, nullptr) << script;
    return key ? *key : ScriptKey{};
}

// Key names and prefixes match in either case, but a single character keeps its own: G stays G,
// and shift+c gives a small c with the Shift flag beside it. Ctrl turns a letter into 1 to 26, so
// ctrl+z gives 0x1a without the flag.
TEST(KeyScript, KeyTokensBecomeKeyStrings) {
    struct Case {
        const char* token;
        std::string key;
        bool shift;
    };
    const Case cases[] = {
        {"Enter", "\r", false},     {"ESC", "\x1b", false},    {"tab", "\t", false},
        {"Backspace", "\b", false}, {"Space", " ", false},     {"Up", ext(72), false},
        {"down", ext(80), false},   {"Left", ext(75), false},  {"RIGHT", ext(77), false},
        {"Home", ext(71), false},   {"End", ext(79), false},   {"PgUp", ext(73), false},
        {"PgDn", ext(81), false},   {"Ins", ext(82), false},   {"Del", ext(83), false},
        {"F1", ext(59), false},     {"f10", ext(68), false},   {"Shift+Left", ext(75), true},
        {"shift+c", "c", true},     {"Ctrl+A", "\x01", false}, {"ctrl+z", "\x1a", false},
        {"c", "c", false},          {"G", "G", false},         {"1", "1", false},
        {":", ":", false},
    };
    for (const Case& c : cases) {
        const ScriptKey k = onlyKey(c.token);
        EXPECT_EQ(k.key, c.key) << c.token;
        EXPECT_EQ(k.shift, c.shift) << c.token;
    }
}

TEST(KeyScript, QuotedTextTypesEachCharacterAndCommentsAreSkipped) {
    // Five characters, a wait, an idle and two shots make nine steps. The space and the # inside
    // the quotes are typed, the quote inside the comment opens nothing, and the newline ends the
    // second comment, so the last shot counts.
    const KeyScript s =
        parseKeyScript("# a comment \"not a quote\n\"Hi #1\" wait:1.5 idle:3 shot:out.png # end\nshot:t.TXT");
    ASSERT_EQ(s.size(), 9u);
    const char* typed = "Hi #1";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::get<ScriptKey>(s[i]).key, std::string(1, typed[i]));
    EXPECT_DOUBLE_EQ(std::get<ScriptWait>(s[5]).seconds, 1.5);
    EXPECT_EQ(std::get<ScriptIdle>(s[6]).polls, 3);
    EXPECT_EQ(std::get<ScriptShot>(s[7]).path, "out.png");
    EXPECT_EQ(std::get<ScriptShot>(s[8]).path, "t.TXT");
    EXPECT_TRUE(parseKeyScript("  \n # only a comment").empty());
}

TEST(KeyScript, BadScriptsNameLineAndColumn) {
    struct Case {
        const char* script;
        int line, column;
    };
    // The place is where the faulty token starts, not where the fault in it shows: Bogus follows
    // five letters and a space, so column 7, and an open quote is reported at the quote. A tab
    // counts as one column, which puts F11 at column 2.
    const Case cases[] = {
        {"Enter Bogus", 1, 7},
        {"Up\n  Down\n\tF11", 3, 2},
        {"Enter \"open", 1, 7},
        {"wait:x", 1, 1},
        {"wait:-1", 1, 1},
        {"idle:2.5", 1, 1},
        {"shot:a.bmp", 1, 1},
        {"shot:", 1, 1},
        {"Ctrl+1", 1, 1},
        {"Shift+", 1, 1},
        {"\"two\nlines\"", 1, 1},
        {"\xC3\xA9", 1, 1},
        {"press:1", 1, 1},
        {"Up move:1,2,3", 1, 4},
        {"release:10000,0", 1, 1},
        {"rightpress:a,b", 1, 1},
        {"press:,5", 1, 1},
        {"move:-,1", 1, 1},
        {"Shift+Shift+press:1,1", 1, 1},
        {"Ctrl+press:1", 1, 1},
        {"Alt+a", 1, 1},
    };
    for (const Case& c : cases) {
        try {
            parseKeyScript(c.script);
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const KeyScriptError& e) {
            EXPECT_EQ(e.line(), c.line) << c.script;
            EXPECT_EQ(e.column(), c.column) << c.script;
            EXPECT_NE(std::string(e.what()).find("line"), std::string::npos);
        }
    }
}

TEST(KeyScript, PointerStepsKeepTheirPlaceAndOrder) {
    const KeyScript s = parseKeyScript("press:0,0 a MOVE:-9999,9999 rightPress:639,479 release:5,-1 rightrelease:1,2");
    ASSERT_EQ(s.size(), 6u);
    // Both ends of the coordinate range are allowed, so 9999 and -9999 pass where 10000 is refused
    // above. A move names no button and carries the default, Left.
    const PointerEvent expected[] = {{PointerAction::Press, PointerButton::Left, 0, 0},
                                     {PointerAction::Move, PointerButton::Left, -9999, 9999},
                                     {PointerAction::Press, PointerButton::Right, 639, 479},
                                     {PointerAction::Release, PointerButton::Left, 5, -1},
                                     {PointerAction::Release, PointerButton::Right, 1, 2}};
    const std::size_t at[] = {0, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i) {
        const ScriptStep step = s[at[i]];
        const auto* p = std::get_if<ScriptPointer>(&step);
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->event, expected[i]) << i;
    }
    EXPECT_EQ(std::get<ScriptKey>(s[1]).key, "a");
}

// Shift, Ctrl and Alt before a pointer step, in any order and case, are
// held at it; the same prefixes keep their meaning before keys.
TEST(KeyScript, PointerStepsCarryTheModifiersHeld) {
    const KeyScript s =
        parseKeyScript("Shift+press:1,2 ctrl+MOVE:3,4 Alt+Ctrl+Shift+release:5,6 shift+ctrl+rightpress:7,8 Shift+a");
    ASSERT_EQ(s.size(), 5u);
    // The initialisers leave the modifiers false and the lines below set those the prefixes name,
    // so an extra modifier fails the comparison just as a missing one does.
    PointerEvent e[4] = {{PointerAction::Press, PointerButton::Left, 1, 2},
                         {PointerAction::Move, PointerButton::Left, 3, 4},
                         {PointerAction::Release, PointerButton::Left, 5, 6},
                         {PointerAction::Press, PointerButton::Right, 7, 8}};
    e[0].shift = true;
    e[1].ctrl = true;
    e[2].shift = e[2].ctrl = e[2].alt = true;
    e[3].shift = e[3].ctrl = true;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::get<ScriptPointer>(s[static_cast<std::size_t>(i)]).event, e[i]) << i;
    const ScriptKey key = std::get<ScriptKey>(s[4]);
    EXPECT_EQ(key.key, "a");
    EXPECT_TRUE(key.shift);
}

TEST(KeyScript, IdleCountsAreBounded) {
    struct Case {
        const char* script;
        long polls;
    };  // polls -1: refused
    // 0 and 10000000 are the ends of the range and 10000001 is one past it. 0010 is read as
    // decimal ten, not octal eight, and the long row of nines fits no 64-bit integer.
    const Case cases[] = {
        {"idle:0", 0},
        {"idle:10000000", 10'000'000},
        {"idle:0010", 10},
        {"idle:10000001", -1},
        {"idle:99999999999999999999999", -1},
        {"idle:+5", -1},
        {"idle:", -1},
        {"idle:9223372036854775807", -1},
    };
    for (const Case& c : cases) {
        try {
            const KeyScript s = parseKeyScript(c.script);
            EXPECT_EQ(c.polls < 0 ? -1 : std::get<ScriptIdle>(s[0]).polls, c.polls) << c.script;
        } catch (const KeyScriptError& e) {
            EXPECT_LT(c.polls, 0) << c.script << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("from 0 to 10000000"), std::string::npos) << e.what();
        }
    }
}

// A message names a bad token shortened, with control and non-ASCII bytes
// escaped, so that it stays one short line however the token looks.
TEST(KeyScript, MessagesQuoteBadTokensShortAndEscaped) {
    const std::string huge = "\x1b]0;\xC3\xA9'" + std::string(1 << 20, 'x');
    try {
        parseKeyScript("Up " + huge);
        ADD_FAILURE() << "accepted";
    } catch (const KeyScriptError& e) {
        const std::string what = e.what();
        EXPECT_LT(what.size(), 200u);
        EXPECT_NE(what.find("unknown key '\\x1B]0;\\xC3\\xA9\\'xxx"), std::string::npos) << what;
        EXPECT_EQ(what.substr(what.size() - 4), "...'") << what;
        // Where char is signed, bytes above 127 are negative, and the check refuses them either
        // way; the cast prints them as 128 to 255.
        for (char c : what) EXPECT_TRUE(c >= 32 && c < 127) << int(static_cast<unsigned char>(c));
    }
}

// The compact steps give back exactly what went in, for every byte a key can
// be and every kind of step.
TEST(KeyScript, StepsReadBackAsTheyWereAdded) {
    std::vector<ScriptStep> steps;
    // Each byte goes in as an ordinary key and as a scan code, 512 steps in all, with Shift set
    // and clear among both. Byte 0 gives one NUL and then two, which only their length tells
    // apart.
    for (int b = 0; b < 256; ++b) {
        steps.push_back(ScriptKey{std::string(1, static_cast<char>(b)), b % 2 == 1});
        steps.push_back(ScriptKey{ext(b), b % 3 == 0});
    }
    // The kinds alternate, so a step's place in the script differs from its place among its own
    // kind.
    const KeyScript others = parseKeyScript("shot:a/b.png wait:0.25 idle:10000000 shot:c.TXT wait:1e9 idle:0");
    for (size_t i = 0; i < others.size(); ++i) steps.push_back(others[i]);
    KeyScript script;
    for (const ScriptStep& step : steps) script.push_back(step);
    ASSERT_EQ(script.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        const ScriptStep got = script[i];
        // Stops here on a wrong kind, since the std::get calls below would throw on it.
        ASSERT_EQ(got.index(), steps[i].index()) << i;
        if (const auto* k = std::get_if<ScriptKey>(&got)) {
            EXPECT_EQ(k->key, std::get<ScriptKey>(steps[i]).key) << i;
            EXPECT_EQ(k->shift, std::get<ScriptKey>(steps[i]).shift) << i;
        } else if (const auto* shot = std::get_if<ScriptShot>(&got)) {
            EXPECT_EQ(shot->path, std::get<ScriptShot>(steps[i]).path);
        } else if (const auto* wait = std::get_if<ScriptWait>(&got)) {
            EXPECT_EQ(wait->seconds, std::get<ScriptWait>(steps[i]).seconds);
        } else {
            EXPECT_EQ(std::get<ScriptIdle>(got).polls, std::get<ScriptIdle>(steps[i]).polls);
        }
    }
    // Keys of length 0, of 2 without a leading NUL and of 3 with one, then an idle count just
    // outside each end of the range.
    for (const ScriptStep& bad : {ScriptStep{ScriptKey{"", false}},
                                  ScriptStep{ScriptKey{"ab", false}},
                                  ScriptStep{ScriptKey{std::string("\0ab", 3), false}},
                                  ScriptStep{ScriptIdle{-1}},
                                  ScriptStep{ScriptIdle{kMaxIdlePolls + 1}}})
        EXPECT_THROW(script.push_back(bad), std::invalid_argument);
    // A refused step must leave the script as long as it was.
    EXPECT_EQ(script.size(), steps.size());
}

}  // namespace
}  // namespace tessaro
