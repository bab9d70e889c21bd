/*
 * Tests the soak from its parts upwards: key names, script generator, checks on files and on
 * editor state, then whole runs. Keys travel as text: a generated or literal script is split into
 * steps by parseKeyScript, or played by runScript in a folder, which hands back the problems it
 * found. The checks are tested both ways, so that untouched input must give empty Problems and a
 * damaged copy must give some. Folders are TempDirs made for one case, so no result depends on the
 * order of the tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "device/headless/key_script.h"
#include "device/keys.h"
#include "editor/key_tables.h"
#include "tests/soak/key_vocabulary.h"
#include "tests/soak/script_generator.h"
#include "tests/soak/soak_checks.h"
#include "tests/soak/soak_run.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/scripted_editor.h"

namespace tessaro::soak {
namespace {

using tessaro::testing::TempDir;

// Turns a parsed step back into its token, so that the steps of a script can be compared with the
// table keys. Shift is part of the token, which keeps a key and its shifted form apart in a set.
std::string keyName(const ScriptKey& k) {
    return tokenOf(k.key, k.shift);
}

// Every key of the tables has a token, with and without Shift, and its
// name in the table is the token a key script types it with; no two keys
// share a name.
TEST(SoakVocabulary, EveryKeyOfTheTablesHasATokenThatIsItsName) {
    const std::vector<TableKey> keys = tableKeys();
    // The merged list must hold exactly as many keys as the two tables together, so none is
    // dropped or added in the merge.
    EXPECT_EQ(keys.size(), extendedKeys().size() + ordinaryKeys().size());
    std::set<std::string> names;
    for (const TableKey& k : keys) {
        EXPECT_EQ(tokenOf(k.key), k.name) << k.does;
        EXPECT_FALSE(k.does.empty()) << k.name;
        // insert reports false in second when the name is already in the set, which is how a
        // shared name shows.
        EXPECT_TRUE(names.insert(k.name).second) << k.name << " twice";
        for (const bool shift : {false, true}) {
            const std::string token = tokenOf(k.key, shift);
            ASSERT_FALSE(token.empty()) << k.name;
            const KeyScript script = parseKeyScript(token);
            // ASSERT, not EXPECT, because the next line reads script[0]. A token that split into
            // two steps would also be wrong.
            ASSERT_EQ(script.size(), 1u) << token;
            // std::get throws when the step is not a key, which fails the test as well.
            const auto key = std::get<ScriptKey>(script[0]);
            EXPECT_EQ(key.key, k.key) << token;
            EXPECT_EQ(key.shift, shift) << token;
        }
    }
}

// The keys the soak answers and the ones it looks for by name are keys of
// the tables: a key renamed or dropped there must not leave its dialogs
// unanswered without a word.
TEST(SoakVocabulary, TheKeysTheSoakNamesAreInTheTables) {
    for (const std::string& name : answeredKeys()) {
        EXPECT_NO_THROW(tableKeyNamed(name)) << name;
        // A null pointer is how answersFor says that a key has no answers; "Up" below is such a
        // key.
        EXPECT_NE(answersFor(name), nullptr) << name;
    }
    for (const char* name : {"Esc", "Ctrl+Z", "Ctrl+Y"}) EXPECT_NO_THROW(tableKeyNamed(name)) << name;
    // The lookup has to throw for an unknown name, or the EXPECT_NO_THROW lines above would prove
    // nothing.
    EXPECT_THROW(tableKeyNamed("saveImage"), std::logic_error);
    EXPECT_EQ(answersFor("Up"), nullptr);
}

// Takes each key through its token and back through the parser. The key must return unchanged;
// Shift is not compared here.
TEST(SoakVocabulary, OtherKeysTypeWhatTheyName) {
    for (const std::string& k : otherKeys()) {
        const KeyScript script = parseKeyScript(tokenOf(k));
        ASSERT_EQ(script.size(), 1u) << tokenOf(k);
        EXPECT_EQ(std::get<ScriptKey>(script[0]).key, k) << tokenOf(k);
    }
}

TEST(SoakGenerator, SameSeedSameScript) {
    // Two calls with the same arguments must agree to the last character, so the generator may not
    // draw on a clock or on state kept from an earlier call.
    EXPECT_EQ(generateScript(7, 3000).text, generateScript(7, 3000).text);
    // Without this a generator that ignored its seed would pass.
    EXPECT_NE(generateScript(7, 3000).text, generateScript(8, 3000).text);
}

// The count the generator reports is the keys the script holds.
TEST(SoakGenerator, CountsItsKeys) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const GeneratedScript g = generateScript(seed, 5000);
        const KeyScript script = parseKeyScript(g.text);
        long keys = 0;
        // A script also holds steps that are not keys, so script.size() would count too many.
        for (std::size_t i = 0; i < script.size(); ++i) keys += std::holds_alternative<ScriptKey>(script[i]) ? 1 : 0;
        EXPECT_EQ(keys, g.keys);
        // The length asked for is a lower bound; a script may run past it.
        EXPECT_GE(g.keys, 5000);
    }
}

// A long script presses every key of the tables, the extended ones with and
// without Shift and the letters in both cases, and types names and numbers.
TEST(SoakGenerator, PressesEveryKeyOfTheTables) {
    const KeyScript script = parseKeyScript(generateScript(11, 100000).text);
    std::set<std::string> seen;
    // get_if returns a pointer into the step, so the step is held in a named variable for as long
    // as keyName reads it.
    for (std::size_t i = 0; i < script.size(); ++i)
        if (const ScriptStep step = script[i]; const auto* k = std::get_if<ScriptKey>(&step)) seen.insert(keyName(*k));
    for (const TableKey& k : tableKeys()) {
        EXPECT_TRUE(seen.count(tokenOf(k.key))) << k.name;
        // A key string of two characters is an extended key; these are the ones that must also
        // turn up with Shift.
        if (k.key.size() == 2) {
            EXPECT_TRUE(seen.count(tokenOf(k.key, true))) << "Shift+" << k.name;
        }
        if (k.letter) {
            // The table holds letters in upper case. Moving from 'A' to 'a' gives the lower case
            // one: 'K' is 75, and 75 - 65 + 97 is 107, 'k'.
            EXPECT_TRUE(seen.count(std::string(1, static_cast<char>(k.key[0] - 'A' + 'a')))) << k.name;
        }
    }
    // Typed answers are looked for in the raw text with their quotes, so that "81" is found only
    // as a whole answer and not as digits inside a longer one.
    const std::string text = generateScript(11, 100000).text;
    for (const char* typed : {"\"SHIP\"", "\"A:SHIP\"", "\"abcdefgh\"", "\"81\"", "\"1a\"", "idle:"})
        EXPECT_NE(text.find(typed), std::string::npos) << typed;
}

// Whatever dialog the keys stop in, the drain brings the editor back to
// editing without quitting.
TEST(SoakGenerator, DrainLeavesEveryDialog) {
    const std::vector<std::string> stops{"S Enter",
                                         "S Enter \"SHIP\" Enter",
                                         "S Enter \"SHIP\" Enter Space",
                                         "L Enter \"JUNK\" Enter",
                                         "G Enter \"20\" Enter",
                                         "G Enter \"5\" Enter",
                                         "H",
                                         "X",
                                         "C Right",
                                         "A Right",
                                         "Ctrl+V",
                                         "Ctrl+C",
                                         "Ctrl+P",
                                         "Esc",
                                         "N",
                                         "F1",
                                         "F4",
                                         "L Enter \"LOCKED\"",
                                         "S Enter \"LOCKED\" Enter"};
    for (const std::string& stop : stops) {
        // A new folder for each stop, since a save made by one would change what the next one
        // meets.
        TempDir dir;
        makeFolder(dir.path(), startingFiles());
        const RunOutcome outcome = runScript(stop + " " + drainTokens(), 12, dir.path());
        EXPECT_FALSE(outcome.quit) << stop;
        // Comparing with an empty Problems, instead of asking empty(), lets a failure print what
        // was found.
        EXPECT_EQ(outcome.problems, Problems{}) << stop;
    }
}

TEST(SoakFiles, StartingFilesAreWhatTheySay) {
    const Listing files = startingFiles();
    for (const char* good : {"SHIP.VGA", "BRIGHT.VGA", "PALE.VGA"}) {
        TempDir dir;
        makeFolder(dir.path(), files);
        EXPECT_TRUE(dataFileLoads(dir.path(), good)) << good;
    }
    for (const char* bad : {"JUNK.VGA", "SHORT.VGA", "BIG.VGA", "EMPTY.VGA"}) {
        TempDir dir;
        makeFolder(dir.path(), files);
        EXPECT_FALSE(dataFileLoads(dir.path(), bad)) << bad;
    }
    // at throws when the listing lacks the name, so a missing program file fails here too.
    for (const char* program : {"SHIP.BAS", "BRIGHT.BAS", "PALE.BAS"})
        EXPECT_EQ(programFileProblems(files.at(program)), Problems{}) << program;
}

// Each fault the program file check is there for.
TEST(SoakFiles, ProgramFileCheckFindsBrokenFiles) {
    const std::string good = startingFiles().at("SHIP.BAS");
    auto broken = [&](std::string text, const char* why) { EXPECT_FALSE(programFileProblems(text).empty()) << why; };
    std::string noCr = good;
    // Removes one character, the CR, and leaves the LF standing alone.
    noCr.erase(noCr.find("\r\n"), 1);
    broken(noCr, "a line without CR");
    broken(good.substr(0, good.size() - 2), "no line end at the end");
    // Starting two characters after the first line end drops the whole first line.
    broken(good.substr(good.find("\r\n") + 2), "no title remark");
    // The text ends in CR LF at size - 2, so the search starts one character before that to skip
    // it and finds the line end before the last line. With 100 characters the final CR is at 98
    // and the search starts at 97.
    const std::size_t lastLine = good.rfind("\r\n", good.size() - 3) + 2;
    broken(good.substr(0, lastLine), "the last data line missing");
    std::string extra = good;
    // Goes in just before the final CR LF, so the last data line grows by one value and stays
    // properly ended.
    extra.insert(extra.size() - 2, ",5");
    broken(extra, "one value too many");
    std::string badValue = good;
    // "data " is five characters long, so this overwrites the first character of the first value.
    badValue.replace(badValue.find("data ") + 5, 1, "x");
    broken(badValue, "a value that is no number");
    broken(good + "\r\ndim image1( 3)\r\n", "a block cut short");
    std::string misplaced = good;
    misplaced.replace(misplaced.find("put(0, 0)"), 9, "put(0, 100)");
    broken(misplaced, "a block put where its number does not place it");
    // Skipping two characters of the match keeps one CR LF in front of dim. After the line end
    // that closes the first copy this makes the blank line that separates blocks.
    EXPECT_EQ(programFileProblems(good + good.substr(good.find("\r\n\r\ndim") + 2)), Problems{}) << "a second block";
}

// Sprite blocks and a play loop as the T and M saves write them pass the
// program file check; a wrong mask, a loop cut short, a block after the loop
// or a loop naming an array no block holds do not.
TEST(SoakFiles, ProgramFileCheckKnowsSpritesAndPlayLoops) {
    TempDir dir;
    const std::string paint = "Enter Right Down Right 2 Left Down 3 Up Enter ";
    const RunOutcome outcome =
        runScript(paint + "T Enter \"spr\" Enter M Enter \"walk\" Enter Space Space " + drainTokens(), 7, dir.path());
    // The files read below exist only if both saves worked, so the test stops here otherwise.
    ASSERT_EQ(outcome.problems, Problems{});
    const Listing files = tessaro::testing::listing(dir.path());
    // The names were typed in lower case; the files are stored in upper case.
    const std::string sprite = files.at("SPR.BAS"), walk = files.at("WALK.BAS");
    EXPECT_EQ(programFileProblems(sprite), Problems{});
    EXPECT_EQ(programFileProblems(walk), Problems{});
    auto broken = [&](std::string text, const char* why) { EXPECT_FALSE(programFileProblems(text).empty()) << why; };
    std::string mask = sprite;
    // The search for data starts at the mask's remark, or it could hit the data of the image
    // instead.
    const std::size_t maskData = mask.find("data ", mask.find("Rem mask0"));
    // Changes the first character after the first comma, so "data 8,3,0" would become "data
    // 8,7,0": still numbers, and still as many.
    mask.replace(mask.find(',', maskData + 5) + 1, 1, "7");
    broken(mask, "a mask that is not its image's");
    broken(walk.substr(0, walk.rfind("next\r\n")), "a play loop without its end");
    broken(walk + sprite.substr(sprite.find("\r\n\r\ndim") + 2), "a block after the play loop");
    std::string stranger = walk;
    // Both strings are 20 characters long, so only the array's number changes.
    stranger.replace(stranger.find("then put(x, y),mask0"), 20, "then put(x, y),mask7");
    broken(stranger, "a play loop that puts an array no block holds");
}

TEST(SoakFiles, RoundTripCheckFindsAShapeTheLoadDoesNotShowWhole) {
    TempDir dir;
    std::string ship = startingFiles().at("SHIP.VGA");
    tessaro::testing::put(dir.path(), "SHIP.VGA", ship);
    Problems none;
    checkRoundTrip(dir.path(), "SHIP.VGA", none);
    EXPECT_EQ(none, Problems{});
    // A pixel in the margin, which the load does not read back.
    ship[10] = static_cast<char>(ship[10] | 0x80);
    tessaro::testing::put(dir.path(), "ODD.VGA", ship);
    // The altered file must still load; otherwise the problem below could come from a refusal and
    // not from differing bytes.
    ASSERT_TRUE(dataFileLoads(dir.path(), "ODD.VGA"));
    Problems found;
    checkRoundTrip(dir.path(), "ODD.VGA", found);
    // A file that comes back different is one problem, however many bytes differ.
    EXPECT_EQ(found.size(), 1u);
}

TEST(SoakFiles, FolderCheckFindsLostAndLeftFiles) {
    TempDir dir;
    makeFolder(dir.path(), startingFiles());
    const Listing before = listFolder(dir.path());
    Problems none;
    checkFolder(dir.path(), before, none);
    EXPECT_EQ(none, Problems{});

    // Applies one change to a fresh copy of the starting folder and returns what checkFolder says
    // against the listing taken before it.
    auto problemsAfter = [&](const std::string& name, const std::string& content) {
        TempDir d;
        makeFolder(d.path(), before);
        // "<gone>" is a marker for deleting the file, which leaves the empty string free to mean
        // an empty file.
        if (content == "<gone>") std::filesystem::remove(d.path() / name);
        else tessaro::testing::put(d.path(), name, content);
        Problems p;
        checkFolder(d.path(), before, p);
        return p;
    };
    const std::string ship = before.at("SHIP.VGA");
    EXPECT_FALSE(problemsAfter(".SHIP.VGA.0.tmp", "x").empty()) << "a hidden temporary file";
    EXPECT_FALSE(problemsAfter("SHIP.VGA", ship.substr(0, 20)).empty()) << "a data file changed";
    EXPECT_FALSE(problemsAfter("SHIP.VGA", "<gone>").empty()) << "a file gone";
    EXPECT_FALSE(problemsAfter("NEW.VGA", "").empty()) << "an empty data file created";
    EXPECT_FALSE(problemsAfter("NEW.VGA", ship.substr(0, 30)).empty()) << "a data file that does not load";
    EXPECT_FALSE(problemsAfter("SHIP.BAS", "Rem").empty()) << "a program file cut";
    EXPECT_FALSE(problemsAfter("NEW.BAS", "Rem The Tessaro Version 2.0\r\n").empty())
        << "a program file without blocks' header";
    EXPECT_FALSE(problemsAfter("OTHER.TXT", "x").empty()) << "an unexpected file";
    // The changes a run may make: filling an empty data file, which had nothing to lose, adding a
    // whole new one, and appending a block to a program file.
    EXPECT_EQ(problemsAfter("EMPTY.VGA", ship), Problems{}) << "an empty data file used";
    EXPECT_EQ(problemsAfter("NEW.VGA", ship), Problems{}) << "a new data file";
    EXPECT_EQ(problemsAfter(
                  "SHIP.BAS",
                  before.at("SHIP.BAS") + before.at("SHIP.BAS").substr(before.at("SHIP.BAS").find("\r\n\r\ndim") + 2)),
              Problems{})
        << "a block appended";
}

TEST(SoakState, StateCheckFindsBrokenState) {
    tessaro::testing::ScriptedEditor e;
    e.open(12);
    Problems none;
    checkState(e.ed, none);
    checkBetweenCommands(e.ed, none);
    EXPECT_EQ(none, Problems{});

    // Makes one change to a newly opened editor and pools the problems of both checks, so a case
    // passes whichever of the two notices it.
    auto problemsWith = [&](auto change) {
        tessaro::testing::ScriptedEditor broken;
        broken.open(12);
        change(broken.ed);
        Problems p;
        checkState(broken.ed, p);
        checkBetweenCommands(broken.ed, p);
        return p.size();
    };
    EXPECT_GT(problemsWith([](EditorContext& ed) { ed.state.cursorX = 26; }), 0u);
    EXPECT_GT(problemsWith([](EditorContext& ed) { ed.state.cursorY = 0; }), 0u);
    EXPECT_GT(problemsWith([](EditorContext& ed) { ed.state.gridCols = 81; }), 0u);
    EXPECT_GT(problemsWith([](EditorContext& ed) { ed.state.currentBuffer = 0; }), 0u);
    // Mode 12 has the colours 0 to 15, so 16 is the first value out of range.
    EXPECT_GT(problemsWith([](EditorContext& ed) { ed.state.currentColour = 16; }), 0u);
    EXPECT_GT(problemsWith([](EditorContext& ed) { ed.imageCounter = -1; }), 0u);
    // The last cell of a buffer, to show that the check covers the whole store up to 80 by 80.
    EXPECT_GT(problemsWith([](EditorContext& ed) { ed.buffers->cell(2, 80, 80) = 16; }), 0u);
    // 5 is a valid colour here. What is wrong is that the store changed without the screen being
    // drawn to match.
    EXPECT_GT(problemsWith([](EditorContext& ed) { ed.buffers->cell(1, 3, 4) = 5; }), 0u) << "a cell not drawn";
    // No file may stay open between commands.
    EXPECT_GT(problemsWith([](EditorContext& ed) { ed.files->openFile("X.VGA", FileMode::Random, 2); }), 0u);
}

// Saves and loads on a disk that fails a third of its calls: the error
// trap takes every failure and the folder holds up, nothing lost and
// nothing half written.
TEST(Soak, FailingDiskLosesNothing) {
    std::string keys;
    // SHIP and PALE are in the starting folder and NEW1 is not, so the saves meet both existing
    // and new files.
    for (const char* name : {"SHIP", "NEW1", "ship", "PALE", "X"})
        keys += std::string("Enter Right S Enter \"") + name + "\" Enter Enter Enter Enter L Enter \"" + name +
                "\" Enter Enter ";
    long failures = 0;
    // The keys stay the same; the seed changes which calls fail.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        TempDir dir;
        makeFolder(dir.path(), startingFiles());
        const RunOutcome outcome = runScript(keys + drainTokens(), 12, dir.path(), {33, seed});
        EXPECT_EQ(outcome.problems, Problems{}) << "seed " << seed;
        failures += outcome.diskFailures;
    }
    // Guards against an empty success: if no failures were injected, the loop above would pass
    // without testing anything.
    EXPECT_GT(failures, 20);
}

// A short soak in every mode runs clean; the ctest soak runs a longer one.
TEST(Soak, ShortSoakInEveryModeIsClean) {
    TempDir work;
    SoakOptions o;
    o.seed = 5;
    // Runs may overshoot their 400 keys (a key held for up to 400 presses),
    // so the budget leaves room for six.
    o.keys = 8 * 400;
    o.runKeys = 400;
    o.work = work.path();
    std::ostringstream out;
    const SoakTotals t = runSoak(o, out);
    // The soak's report is printed on failure, as it holds what replays the failing run.
    EXPECT_EQ(t.failures, 0) << out.str();
    EXPECT_GE(t.keys, o.keys);
    // kSoakModes has six modes, taken one run after another, so fewer than six runs would leave a
    // mode out.
    EXPECT_GE(t.runs, 6);
}

}  // namespace
}  // namespace tessaro::soak
