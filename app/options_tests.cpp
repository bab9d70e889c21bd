#include "app/options.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/key_tables.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/device/unprivileged_run.h"
#include "tests/support/expected_text.h"

namespace tessaro {
namespace {

// The program name goes in first, as argv[0], so parse({}) passes an argc of 1. The pointers are
// gathered only after that insert, which may move the strings, and they stay good because args
// lives until parseOptions returns. No null pointer ends the array: argc is the only bound.
Options parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tesro2");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, NoArgumentsStartTheWindowInTheDefaultMode) {
    const Options o = parse({});
    EXPECT_FALSE(o.headless);
    EXPECT_TRUE(o.keysFile.empty());
    EXPECT_TRUE(o.screenshot.empty());
    EXPECT_FALSE(o.start.noTitle);
    // 0 stands for no --scale at all; no accepted value can give it, since the range starts at 1.
    EXPECT_EQ(o.window.scale, 0);
    EXPECT_FALSE(o.window.fullscreen);
    EXPECT_EQ(o.window.title, "Tessaro");
    EXPECT_TRUE(o.start.modeDigits.empty());
    EXPECT_EQ(o.screen, InfoScreen::None);
}

TEST(Options, HeadlessRunWithEveryOption) {
    // --dir is refused unless the folder exists, so the test names one that does.
    const std::string dir = std::filesystem::temp_directory_path().string();
    const Options o =
        parse({"--headless", "--keys", "k.txt", "--screenshot=out.PNG", "--no-title", "--dir", dir, "13"});
    // Both spellings of a value are used, the next word and the part after "=". The ending .PNG is
    // accepted in capitals and kept as typed.
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.keysFile, "k.txt");
    EXPECT_EQ(o.screenshot, "out.PNG");
    EXPECT_TRUE(o.start.noTitle);
    EXPECT_EQ(o.start.directory, dir);
    EXPECT_EQ(o.start.modeDigits, "13");
    // A lone "-" is a value here, not the start of another option.
    EXPECT_EQ(parse({"--headless", "--keys=-"}).keysFile, "-");
    EXPECT_EQ(parse({"--headless", "--keys", "k", "--screenshot", "s.txt"}).screenshot, "s.txt");
}

// The old-style arguments may stand anywhere among the long options; their
// digits choose the mode and a switch wins over it.
TEST(Options, OldStyleArgumentsGiveTheModeAndTheSwitch) {
    EXPECT_EQ(parse({"/x", "1", "3"}).start.modeDigits, "13");
    // The digits are joined across the option between them: "1" and "3" give "13".
    EXPECT_EQ(parse({"1", "--fullscreen", "3"}).start.modeDigits, "13");
    EXPECT_EQ(parse({"/?"}).screen, InfoScreen::Usage);
    const Options keys = parse({"--scale", "3", "/K", "14"});
    EXPECT_EQ(keys.screen, InfoScreen::KeysList);
    // The 3 was taken by --scale, so the digits are "14" and not "314"; a switch does not clear
    // them.
    EXPECT_EQ(keys.start.modeDigits, "14");
    EXPECT_EQ(keys.window.scale, 3);
    // A switch needs none of what editing needs.
    EXPECT_EQ(parse({"/a", "--keys", "k"}).screen, InfoScreen::About);
}

// The folder of --documents need not exist yet: it is made by the first save.
TEST(Options, DocumentsGoesWithTheWindowAndHeadlessRuns) {
    EXPECT_FALSE(parse({}).documents);
    const Options window = parse({"--documents", "13"});
    EXPECT_TRUE(window.documents);
    // The parser only notes the wish; the folder itself is worked out later, in runProgram.
    EXPECT_TRUE(window.start.directory.empty());
    EXPECT_EQ(window.start.modeDigits, "13");
    EXPECT_TRUE(parse({"--headless", "--keys", "-", "--documents"}).documents);
}

TEST(Options, GwBasicChoosesTheNumberedProgramForm) {
    EXPECT_EQ(parse({}).start.programForm, ProgramForm::Unnumbered);
    EXPECT_EQ(parse({"--gw-basic", "9"}).start.programForm, ProgramForm::Numbered);
    EXPECT_EQ(parse({"--headless", "--keys", "-", "--gw-basic"}).start.programForm, ProgramForm::Numbered);
}

TEST(Options, ScaleTakesAWholeNumberFrom1To16) {
    EXPECT_EQ(parse({"--scale", "1"}).window.scale, 1);
    EXPECT_EQ(parse({"--scale=16"}).window.scale, 16);
    EXPECT_EQ(parse({"--scale", "3", "--fullscreen"}).window.scale, 3);
    EXPECT_TRUE(parse({"--fullscreen"}).window.fullscreen);
    // 0 and 17 lie just outside the range, "3x" shows that the whole text must be a number, and
    // the twenty nines are too large even for 64 bits. The empty string is a value that was given,
    // unlike the missing one below.
    for (const std::string bad : {"0", "17", "-2", "2.5", "x", "", "3x", "99999999999999999999"})
        EXPECT_THROW(parse({"--scale", bad}), OptionsError) << "'" << bad << "'";
    EXPECT_THROW(parse({"--scale"}), OptionsError) << "a missing value";
}

TEST(Options, RefusedCommandLines) {
    const std::vector<std::vector<std::string>> cases{
        {"--bogus"},
        {"--headless", "--keys", "k", "--frobnicate"},
        {"--keys", "k.txt"},        // a key script needs --headless
        {"--screenshot", "s.png"},  // so does a screenshot
        {"--headless"},             // and --headless needs a script
        {"--headless", "--keys"},   // a missing value
        {"--headless", "--keys", "k", "--screenshot", "s.bmp"},
        {"--headless", "--keys", "k", "--dir", "/nonexistent/tessaro/dir"},
        {"--no-title=yes"},
        {"--documents=yes"},
        {"--documents", "--dir", "/tmp"},  // one folder or the other
        {"--documents", "--export", "ship", "ship.png"},
        {"--documents", "--import", "ship.png", "ship"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_THROW(parse(args), OptionsError) << shown;
    }
}

// --export NAME OUT and --import PICTURE NAME each take two values; the
// mode digits of the tail go with the import, --scale with the export.
TEST(Options, ExportAndImportTakeTwoValues) {
    const std::string dir = std::filesystem::temp_directory_path().string();
    const Options e = parse({"--export", "ship2", "out.png", "--scale", "4", "--dir", dir});
    ASSERT_TRUE(e.exchange.has_value());
    EXPECT_EQ(e.exchange->kind, ExchangeRequest::Kind::Export);
    EXPECT_EQ(e.exchange->name, "ship2");
    EXPECT_EQ(e.exchange->picture, "out.png");
    EXPECT_EQ(e.window.scale, 4);
    EXPECT_EQ(e.start.directory, dir);
    EXPECT_TRUE(e.start.modeDigits.empty()) << "the name's digits are no mode";

    const Options i = parse({"13", "--import=in 1.png", "rocket"});
    ASSERT_TRUE(i.exchange.has_value());
    EXPECT_EQ(i.exchange->kind, ExchangeRequest::Kind::Import);
    EXPECT_EQ(i.exchange->picture, "in 1.png");
    EXPECT_EQ(i.exchange->name, "rocket");
    EXPECT_EQ(i.start.modeDigits, "13");
    EXPECT_FALSE(parse({}).exchange.has_value());

    const std::vector<std::vector<std::string>> refused{
        {"--export", "ship"},  // one value missing
        {"--import"},
        {"--export", "a", "a.png", "--import", "b.png", "b"},  // one at a time
        {"--export", "a", "a.png", "13"},                      // the data file names the mode
        {"--import", "a.png", "a", "--scale", "2"},
        {"--import", "a.png", "a", "--headless", "--keys", "k"},
        {"--export", "a", "a.png", "--fullscreen"},
        {"--export", "a", "a.png", "--dir", "/nonexistent/tessaro/dir"},
    };
    for (const auto& args : refused) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_THROW(parse(args), OptionsError) << shown;
    }
}

// --export takes every name up to the first argument ending in .png or .gif
// (before the next option) as a frame, in order; without one it takes two
// values as before. --fps goes with a GIF only.
TEST(Options, ExportTakesNamesUpToThePicture) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> names;
        std::string picture;
        int perSecond;
        std::string modeDigits;
    };
    const std::vector<Case> cases{
        {{"--export", "a", "out.png"}, {"a"}, "out.png", 0, ""},
        {{"--export", "a", "b", "c", "OUT.GIF"}, {"a", "b", "c"}, "OUT.GIF", 0, ""},
        {{"--export=a", "b", "s.PNG", "--scale", "2"}, {"a", "b"}, "s.PNG", 0, ""},
        {{"--fps", "30", "--export", "a", "a", "x.gif"}, {"a", "a"}, "x.gif", 30, ""},
        {{"--export", "a", "x.gif", "--fps=1"}, {"a"}, "x.gif", 1, ""},
        // No picture's name before the next option: NAME OUT, as it always was.
        {{"--export", "a", "picture", "--scale", "2"}, {"a"}, "picture", 0, ""},
        {{"--export", "a", "b", "c.gif", "13", "--fps", "4"}, {"a", "b"}, "c.gif", 4, "13"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        Options o;
        try {
            o = parse(c.args);
        } catch (const OptionsError& e) {
            // Only the mode digits are refused, after the names are read.
            EXPECT_FALSE(c.modeDigits.empty()) << e.what();
            continue;
        }
        ASSERT_TRUE(o.exchange.has_value());
        EXPECT_EQ(o.exchange->names(), c.names);
        EXPECT_EQ(o.exchange->picture, c.picture);
        EXPECT_EQ(o.exchange->perSecond, c.perSecond);
    }
    const std::vector<std::vector<std::string>> refused{
        {"--export", "a", "x.gif", "--fps", "0"},
        {"--export", "a", "x.gif", "--fps", "31"},
        {"--export", "a", "x.gif", "--fps", "6x"},
        {"--export", "a", "x.png", "--fps", "6"},
        {"--import", "x.png", "a", "--fps", "6"},
        {"--headless", "--keys", "k", "--fps", "6"},
    };
    for (const auto& args : refused) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_THROW(parse(args), OptionsError) << shown;
    }
}

// A folder name the system refuses to look up is refused like a missing
// folder, not with the system's own exception.
TEST(Options, DirTheSystemCannotLookUpIsRefused) {
    // 300 characters are more than file systems commonly allow for one name, and the next path is
    // too long as a whole. A filesystem_error let through would fail these checks, as it is not an
    // OptionsError.
    EXPECT_THROW(parse({"--headless", "--keys", "k", "--dir", "/" + std::string(300, 'x')}), OptionsError);
    EXPECT_THROW(parse({"--dir", std::string(5000, 'd') + "/x"}), OptionsError);
}

// The message of a refused --dir, "" when it is taken.
std::string dirRefusal(const std::string& dir) {
    // Only a refusal becomes text; any other exception goes on to the caller.
    try {
        parse({"--dir", dir});
    } catch (const OptionsError& e) {
        return e.what();
    }
    return "";
}

TEST(Options, ARefusedDirSaysWhatIsWrongWithIt) {
    testing::TempDir base;
    // The checks run as another user, who must be able to enter and list this folder for the first
    // case to be accepted, hence the mode 0755.
    const std::filesystem::path root = base.path();
    ::chmod(root.c_str(), 0755);
    testing::put(root, "FILE", "x");
    // A folder is taken only if it can be both listed and searched. Mode 0 denies both, 0300
    // denies listing and 0600 denies searching.
    std::filesystem::create_directory(root / "shut");
    std::filesystem::create_directory(root / "unlisted");
    std::filesystem::create_directory(root / "closed");
    ::chmod((root / "shut").c_str(), 0);
    ::chmod((root / "unlisted").c_str(), 0300);  // files can be opened, not listed
    ::chmod((root / "closed").c_str(), 0600);    // listed, but no file can be opened
    struct Case {
        std::filesystem::path dir;
        std::string why;  // after "--dir DIR "
    };
    // Below FILE nothing can exist, so "sub" counts as missing. "inner" was never made, yet the
    // lookup already stops at "shut", so the answer is that it cannot be read.
    const Case cases[] = {
        {root, ""},
        {root / "missing", "does not exist"},
        {root / "missing" / "deeper", "does not exist"},
        {root / "FILE" / "sub", "does not exist"},
        {root / "FILE", "is not a directory"},
        {root / "shut", "cannot be read"},
        {root / "unlisted", "cannot be read"},
        {root / "closed", "cannot be read"},
        {root / "shut" / "inner", "cannot be read"},
    };
    // Root passes over permission bits, which would make the three closed folders look usable.
    const std::optional<int> failures = testing::asUnprivileged([&] {
        int failed = 0;
        for (const Case& c : cases) {
            // The whole message must match, as in "--dir DIR does not exist"; an empty reason
            // expects the "" of a folder that was taken.
            const std::string expected = c.why.empty() ? "" : "--dir " + c.dir.string() + " " + c.why;
            const std::string got = dirRefusal(c.dir.string());
            if (got != expected) {
                ADD_FAILURE() << c.dir << ": " << got;
                ++failed;
            }
        }
        return failed;
    });
    // An empty result means the checks never ran, which is not the same as 0 failures, so it must
    // be ruled out before the value is read.
    if (!failures) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(*failures, 0);
}

TEST(Options, HelpAndVersion) {
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"-h"}).help);
    // Help is recognised after mode digits too, not only as the first word.
    EXPECT_TRUE(parse({"12", "-h"}).help);
    EXPECT_FALSE(parse({"/x"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
}

// The keys --help tells of are named as the key tables name them: a line
// "  NAME, NAME   while editing: ..." names keys of the tables only.
TEST(Options, TheHelpsKeysAreKeysOfTheTables) {
    std::set<std::string> names;
    for (const auto table : {extendedKeys(), ordinaryKeys()})
        for (const KeyBinding& k : table) names.insert(k.name);
    std::vector<std::string> helped;
    for (const std::string& line : testing::textLines(longOptionsHelp())) {
        const std::size_t at = line.find("while editing:");
        if (at == std::string::npos) continue;
        std::string keys = line.substr(2, line.find_last_not_of(' ', at - 1) - 1);
        for (std::size_t comma; (comma = keys.find(", ")) != std::string::npos; keys.erase(0, comma + 2))
            helped.push_back(keys.substr(0, comma));
        helped.push_back(keys);
    }
    ASSERT_FALSE(helped.empty()) << "no key lines found";
    for (const std::string& key : helped) EXPECT_TRUE(names.count(key)) << key << " is in no key table";
}

}  // namespace
}  // namespace tessaro
