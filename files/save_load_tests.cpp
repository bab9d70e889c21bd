#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "disk/error_numbers.h"
#include "files/error_messages.h"
#include "files/load_image.h"
#include "files/save_image.h"
#include "files/shape_data.h"
#include "files/shape_program.h"
#include "tests/support/command_run.h"
#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/error_box_picture.h"
#include "tests/support/program_text.h"
#include "tests/support/scripted_editor.h"
#include "ui/editing_view.h"
#include "ui/message_box.h"

namespace tessaro {
namespace {

using testing::linesOf;
using testing::Listing;
using testing::Picture;
using testing::ScriptedEditor;
using testing::TempDir;

// The keys that save the shape under a name when nothing of that name exists.
std::string saveKeys(const std::string& name) {
    return "S Enter \"" + name + "\" Enter ";
}
std::string loadKeys(const std::string& name) {
    return "L Enter \"" + name + "\" Enter ";
}

int colourOf(int x, int y, int colours) {
    return (x * 3 + y * 7 + x * y) % colours;
}

// An editor whose shape files live in a directory of the test's own, open in
// a mode with a grid size and buffer 1 painted in a pattern of every colour
// the mode offers.
struct FileEditor {
    FileEditor(const std::string& keys, int mode, int cols, int rows, const TempDir& dir) : e(keys) {
        e.ed.keepFilesIn(dir.path());
        e.ed.state.gridCols = static_cast<int16_t>(cols);
        e.ed.state.gridRows = static_cast<int16_t>(rows);
        e.open(static_cast<int16_t>(mode));
        const int colours = e.ed.profile.colourCount == 255 ? 256 : e.ed.profile.colourCount;
        for (int x = 1; x <= 80; ++x)
            for (int y = 1; y <= 80; ++y) e.ed.buffers->cell(1, x, y) = static_cast<int16_t>(colourOf(x, y, colours));
        restartEditing(e.ed);
    }
    ScriptedEditor e;
};

// The last screen of mode 12 seen with a message box of the given fill
// colour open (4 the error form, 1 the information form); empty when none
// was seen.
void watchBoxes(ScriptedEditor& e, int fill, Picture& seen) {
    e.frontend.onPoll = [&e, fill, &seen](const Framebuffer& fb) {
        if (fb.width() == 640 && fb.at(115, 220) == fill && fb.at(110, 216) == (fill == 4 ? 12 : 9)) seen = e.picture();
    };
}

constexpr Rect kMessageBox = testing::kModeTwelveMessageBox;
using testing::errorBox;

// The error box of mode 12 with the message of an error number.
Picture errorBox(int number) {
    return errorBox(errorMessage(number));
}

std::vector<int16_t> recordsOf(const std::string& bytes) {
    std::vector<int16_t> r;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        r.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    return r;
}

TEST(SaveImage, NewShapeInMode12) {
    TempDir dir;
    FileEditor f(saveKeys("ship"), 12, 25, 25, dir);
    const Picture before = f.e.picture();
    f.e.loop();
    const Listing files = testing::listing(dir.path());
    ASSERT_EQ(files.size(), 2u);
    const auto lines = linesOf(files.at("SHIP.BAS"));
    const std::vector<std::string> head(lines.begin(), lines.begin() + 9);
    EXPECT_EQ(head,
              (std::vector<std::string>{"Rem The Tessaro Version 2.0",
                                        "",
                                        "defint a-z:screen  12",
                                        "",
                                        "dim image0( 332)",
                                        "for i = 0 to  332:read image0(i):next",
                                        "put(0, 0),image0",
                                        "",
                                        "Rem Image size :  25 x  25"}));
    EXPECT_EQ(lines[9].rfind("data 27,27,", 0), 0u);
    const std::string& data = files.at("SHIP.VGA");
    EXPECT_EQ(data.size(), 672u);
    const auto records = recordsOf(data);
    EXPECT_EQ(records[0], 17164);
    EXPECT_EQ(records[1], 25);
    EXPECT_EQ(records[2], 25);
    // The data lines hold the same elements as the data file.
    const std::vector<int16_t> elements(records.begin() + 3, records.end());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.end()), dataLines(elements));
    EXPECT_EQ(f.e.ed.imageCounter, 0);
    EXPECT_TRUE(testing::samePicture(f.e.picture(), before)) << "the preview frame is yellow again";
}

// Saved in one editor and loaded in another that starts in mode 12: the
// mode, the grid and every cell come back, and saving again gives the same
// bytes. Odd widths included; mode 1 is saved in mode 7's layout.
TEST(SaveImage, RoundTripsThroughLoad) {
    struct Case {
        int mode, cols, rows;
    };
    const std::vector<Case> cases{
        {12, 25, 25},
        {12, 27, 80},
        {12, 80, 80},
        {9, 25, 25},
        {9, 10, 79},
        {8, 27, 13},
        {8, 80, 10},
        {7, 25, 25},
        {7, 80, 50},
        {1, 25, 25},
        {1, 11, 17},
        {13, 25, 25},
        {13, 10, 10},
        {13, 80, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.cols) + " x " + std::to_string(c.rows));
        TempDir dir;
        FileEditor saver(saveKeys("Shape"), c.mode, c.cols, c.rows, dir);
        saver.e.loop();
        const Listing first = testing::listing(dir.path());
        ASSERT_EQ(first.count("SHAPE.VGA"), 1u);
        const int screenMode = saver.e.ed.profile.screenMode;
        // Mode 1 is edited in mode 7's layout, and its program says so.
        EXPECT_EQ(linesOf(first.at("SHAPE.BAS"))[2], "defint a-z:screen  " + std::to_string(screenMode));
        EXPECT_EQ(screenMode, c.mode == 1 ? 7 : c.mode);

        ScriptedEditor loader(loadKeys("shape") + saveKeys("again"));
        loader.ed.keepFilesIn(dir.path());
        loader.open(12);
        loader.ed.clipboard->holdsImage = true;
        // The screen as the load leaves it, before the save that follows
        // draws the preview frame over it again.
        Picture afterLoad;
        loader.frontend.onPoll = [&](const Framebuffer&) {
            if (loader.frontend.keysHanded() == 8 && afterLoad.pixels.empty()) afterLoad = loader.picture();
        };
        loader.loop();
        const EditorContext& ed = loader.ed;
        EXPECT_EQ(ed.profile.screenMode, screenMode);
        EXPECT_EQ(ed.state.gridCols, c.cols);
        EXPECT_EQ(ed.state.gridRows, c.rows);
        EXPECT_FALSE(ed.clipboard->holdsImage);
        for (int x = 1; x <= 80; ++x) {
            for (int y = 1; y <= 80; ++y) {
                const bool inGrid = x <= c.cols && y <= c.rows;
                ASSERT_EQ(ed.buffers->cell(1, x, y), inGrid ? saver.e.ed.buffers->cell(1, x, y) : 0) << x << "," << y;
            }
        }
        const Listing second = testing::listing(dir.path());
        EXPECT_EQ(second.at("AGAIN.VGA"), first.at("SHAPE.VGA"));
        EXPECT_EQ(second.at("AGAIN.BAS"), first.at("SHAPE.BAS"));
        EXPECT_EQ(recordsOf(first.at("SHAPE.VGA"))[0], kShapeDataMark + screenMode);

        // The editor after the load shows what a fresh editor draws for it.
        ScriptedEditor fresh;
        fresh.ed.state.gridCols = ed.state.gridCols;
        fresh.ed.state.gridRows = ed.state.gridRows;
        *fresh.ed.buffers = *ed.buffers;
        fresh.open(static_cast<int16_t>(screenMode));
        EXPECT_TRUE(testing::samePicture(afterLoad, fresh.picture()));
    }
}

TEST(SaveImage, SmallGridInMode13IsFollowedByZeros) {
    TempDir dir;
    FileEditor f(saveKeys("tiny"), 13, 10, 10, dir);
    f.e.loop();
    const auto records = recordsOf(testing::listing(dir.path()).at("TINY.VGA"));
    ASSERT_EQ(records.size() * 2, 596u);
    ASSERT_EQ(records.size(), 3u + 295u);
    EXPECT_EQ(records[3], 8 * 12);
    EXPECT_EQ(records[4], 12);
    // 4 + 12 * 12 = 148 bytes of image: 74 elements, then zeros.
    for (size_t i = 3 + 74; i < records.size(); ++i) ASSERT_EQ(records[i], 0) << i;
}

// The same name again: the program file takes a second block, the data file
// goes to the typed name with 0 added.
TEST(SaveImage, SameNameTwiceAppendsAndRenames) {
    TempDir dir;
    // Save; then again: the exists box, Ok to adding, the data exists box,
    // the renaming note.
    FileEditor f(saveKeys("ship") + saveKeys("ship") + "Space Enter Space Space", 12, 25, 25, dir);
    Picture renaming;
    watchBoxes(f.e, 1, renaming);
    f.e.loop();
    const Listing files = testing::listing(dir.path());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files.at("ship0.VGA"), files.at("SHIP.VGA"));
    const auto lines = linesOf(files.at("SHIP.BAS"));
    const auto firstBlockEnd = std::find(lines.begin() + 9, lines.end(), "");
    ASSERT_NE(firstBlockEnd, lines.end());
    const std::vector<std::string> second(firstBlockEnd, firstBlockEnd + 6);
    EXPECT_EQ(second,
              (std::vector<std::string>{"",
                                        "dim image1( 332)",
                                        "for i = 0 to  332:read image1(i):next",
                                        "put(0, 100),image1",
                                        "",
                                        "Rem Image size :  25 x  25"}));
    EXPECT_EQ(f.e.ed.imageCounter, 1);
    EXPECT_FALSE(renaming.pixels.empty()) << "the renaming note is an information box";
}

// No at "Adding data ?" asks for the name again; an empty name then ends
// the command with nothing written.
TEST(SaveImage, RefusedAddingAsksAgain) {
    TempDir dir;
    testing::make(dir.path(), {{"SHIP.BAS", "10 PRINT\r\n"}});
    FileEditor f("S Enter \"ship\" Enter Space Esc Enter", 12, 25, 25, dir);
    f.e.ed.imageCounter = 4;
    f.e.loop();
    EXPECT_EQ(testing::listing(dir.path()), (Listing{{"SHIP.BAS", "10 PRINT\r\n"}}));
    EXPECT_EQ(f.e.ed.imageCounter, 4);
}

// Giving up after the exists box, at the name asked again, leaves no file
// channel open behind the editing view.
TEST(SaveImage, GivingUpAfterTheExistsBoxLeavesNoChannelOpen) {
    TempDir dir;
    testing::make(dir.path(), {{"SHIP.BAS", "10 PRINT\r\n"}});
    FileEditor f("S Enter \"ship\" Enter Space Esc Esc", 12, 25, 25, dir);
    f.e.loop();
    EXPECT_FALSE(f.e.ed.files->isOpen());
    EXPECT_EQ(testing::listing(dir.path()), (Listing{{"SHIP.BAS", "10 PRINT\r\n"}}));
}

TEST(SaveImage, EmptyFilesCountAsMissing) {
    TempDir dir;
    testing::make(dir.path(), {{"SHIP.BAS", ""}, {"SHIP.VGA", ""}});
    FileEditor f(saveKeys("ship"), 12, 25, 25, dir);
    f.e.loop();
    const Listing files = testing::listing(dir.path());
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("SHIP.VGA").size(), 672u);
}

TEST(SaveImage, FreeNameKeepsToEightCharacters) {
    TempDir dir;
    Listing present{{"ABCDEFGH.VGA", "x"}};
    for (int k = 0; k <= 9; ++k) present["abcdefg" + std::to_string(k) + ".VGA"] = "x";
    testing::make(dir.path(), present);
    FileEditor f(saveKeys("abcdefgh") + "Space Space", 12, 25, 25, dir);
    f.e.loop();
    const Listing files = testing::listing(dir.path());
    EXPECT_EQ(files.size(), present.size() + 2);
    ASSERT_EQ(files.count("abcdef10.VGA"), 1u);
    EXPECT_EQ(files.at("abcdef10.VGA").size(), 672u);
    for (const auto& [name, content] : present) EXPECT_EQ(files.at(name), content);
}

// A block added in a later run of the editor never dimensions an array
// the file has already: its number comes after every one there.
TEST(SaveImage, LaterRunsNumberBlocksAfterThoseInTheFile) {
    struct Case {
        std::string program;
        int counterBefore;
        std::string dim, put;
    };
    const std::vector<Case> cases{
        {"", 0, "", ""},  // written by an earlier run: see below
        {"Rem mine\r\nscreen 12\r\n10 DIM Image7( 3)\r\n", 0, "dim image8( 332)", "put(200, 0),image8"},
        {"SCREEN 12:dim image2(1)\r\n", 5, "dim image6( 332)", "put(100, 200),image6"},
        {"screen 12\r\ndim images(1)\r\ndim image(1)\r\n", 0, "dim image1( 332)", "put(0, 100),image1"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        TempDir dir;
        std::string dim = c.dim, put = c.put;
        if (i == 0) {
            // An earlier run saved ship and added a second block: image0 and image1.
            FileEditor earlier(saveKeys("ship") + saveKeys("ship") + "Space Enter Space Space", 12, 25, 25, dir);
            earlier.e.loop();
            dim = "dim image2( 332)";
            put = "put(0, 200),image2";
        } else {
            testing::make(dir.path(), {{"SHIP.BAS", c.program}});
        }
        FileEditor later(saveKeys("ship") + "Space Enter Space Space", 12, 25, 25, dir);
        later.e.ed.imageCounter = c.counterBefore;
        later.e.loop();
        const auto lines = linesOf(testing::listing(dir.path()).at("SHIP.BAS"));
        EXPECT_NE(std::find(lines.begin(), lines.end(), dim), lines.end()) << dim;
        EXPECT_NE(std::find(lines.begin(), lines.end(), put), lines.end()) << put;
    }
}

// A data file written by hand: record 1, the grid, then the elements.
std::string dataFile(const std::vector<int16_t>& records) {
    std::string bytes;
    for (const int16_t r : records) {
        bytes += static_cast<char>(static_cast<uint16_t>(r) & 0xFF);
        bytes += static_cast<char>(static_cast<uint16_t>(r) >> 8);
    }
    return bytes;
}

TEST(LoadImage, ModeThirtyThreeStandsForTwelve) {
    TempDir dir;
    FileEditor saver(saveKeys("ship"), 12, 25, 25, dir);
    saver.e.loop();
    auto records = recordsOf(testing::listing(dir.path()).at("SHIP.VGA"));
    records[0] = 17185;
    testing::make(dir.path(), {{"SHIP.VGA", dataFile(records)}});
    ScriptedEditor loader(loadKeys("ship"));
    loader.ed.keepFilesIn(dir.path());
    loader.open(13);
    loader.loop();
    EXPECT_EQ(loader.ed.profile.screenMode, 12);
    EXPECT_EQ(loader.ed.buffers->cell(1, 25, 25), saver.e.ed.buffers->cell(1, 25, 25));
}

// Whatever the file holds, a file that is not a whole shape file the editor
// can show is refused before anything changes: the shapes, the mode, the
// grid, the clipboard, the screen and the folder stay as they were.
TEST(LoadImage, BadDataFilesChangeNothing) {
    TempDir source;
    FileEditor saver(saveKeys("good"), 13, 25, 25, source);
    saver.e.loop();
    const auto good = recordsOf(testing::listing(source.path()).at("GOOD.VGA"));
    const auto with = [&](size_t i, int16_t v) {
        auto r = good;
        r[i] = v;
        return dataFile(r);
    };
    const std::string full = dataFile(good);
    std::vector<std::pair<std::string, std::string>> cases{
        {"empty", ""},
        {"mark only", dataFile({17152})},
        {"mark 17152", with(0, 17152)},
        {"mode 14", with(0, 17152 + 14)},
        {"mode 0", with(0, static_cast<int16_t>(17152))},
        {"negative mark", with(0, -5)},
        {"grid 0", with(1, 0)},
        {"grid 81", with(1, 81)},
        {"grid 32767", with(2, 32767)},
        {"rows 9", with(2, 9)},
        {"image width 0", with(3, 0)},
        {"image height 0", with(4, 0)},
        {"image too large for the array", with(4, 1000)},
        {"image off the screen", with(3, 8 * 300)},
        {"width not whole pixels", with(3, 8 * 27 + 3)},
        {"cut inside the header", full.substr(0, 5)},
        {"cut before the image ends", full.substr(0, 6 + 2 * 200)},
    };
    std::string noise;
    for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 7919 + 13) % 251);
    cases.push_back({"noise", noise});

    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        TempDir dir;
        testing::make(dir.path(), {{"BAD.VGA", content}});
        ScriptedEditor e(loadKeys("bad") + "Space");
        e.ed.keepFilesIn(dir.path());
        e.open(12);
        e.ed.buffers->cell(2, 3, 3) = 9;
        e.ed.clipboard->holdsImage = true;
        restartEditing(e.ed);
        const ShapeBuffers buffers = *e.ed.buffers;
        const Picture before = e.picture();
        Picture boxShown;
        watchBoxes(e, 4, boxShown);
        e.loop();
        EXPECT_FALSE(boxShown.pixels.empty()) << "Invalid data file ! in the red box";
        EXPECT_EQ(e.ed.profile.screenMode, 12);
        EXPECT_EQ(e.ed.state.gridCols, 25);
        EXPECT_TRUE(e.ed.clipboard->holdsImage);
        EXPECT_EQ(e.ed.buffers->grid(1), buffers.grid(1));
        EXPECT_EQ(e.ed.buffers->grid(2), buffers.grid(2));
        EXPECT_TRUE(testing::samePicture(e.picture(), before));
        EXPECT_EQ(testing::listing(dir.path()), (Listing{{"BAD.VGA", content}}));
    }

    // The same box over the same screen says "Invalid data file !".
    TempDir empty;
    ScriptedEditor e(loadKeys("nothere") + "Space");
    e.ed.keepFilesIn(empty.path());
    e.open(12);
    Picture shown, expected;
    watchBoxes(e, 4, shown);
    e.loop();
    ScriptedEditor reference("Space");
    reference.open(12);
    reference.frontend.onPoll = [&](const Framebuffer&) { expected = reference.picture(); };
    messageBox(reference.ed.target(), "Invalid data file !", MessageForm::Error);
    EXPECT_TRUE(testing::samePicture(shown, expected));
    EXPECT_TRUE(testing::listing(empty.path()).empty()) << "looking for a file never creates it";
}

// A file cut short anywhere loads when the whole image is there (only the
// zeros after it missing), and is refused otherwise.
// The load replaces every buffer, so no step from before it, to undo or to
// redo, may come back over the loaded shape or the cleared buffers.
TEST(LoadImage, ClearsEveryUndoHistory) {
    TempDir dir;
    FileEditor saver(saveKeys("shape"), 12, 25, 25, dir);
    saver.e.loop();
    // A stroke in buffer 2, one undone in buffer 1, then the load and undo
    // and redo in both.
    ScriptedEditor loader("2 Enter Enter 1 Right Enter Enter Ctrl+Z " + loadKeys("shape") +
                          "Ctrl+Z Ctrl+Y 2 Ctrl+Z Ctrl+Y");
    loader.ed.keepFilesIn(dir.path());
    loader.open(12);
    testing::fillStore(loader.ed);
    restartEditing(loader.ed);
    loader.loop();
    const EditorContext& ed = loader.ed;
    for (int x = 1; x <= 80; ++x) {
        for (int y = 1; y <= 80; ++y) {
            const bool inGrid = x <= 25 && y <= 25;
            ASSERT_EQ(ed.buffers->cell(1, x, y), inGrid ? saver.e.ed.buffers->cell(1, x, y) : 0) << x << "," << y;
            ASSERT_EQ(ed.buffers->cell(2, x, y), 0) << x << "," << y;
        }
    }
    for (int b = 1; b <= 3; ++b) {
        EXPECT_EQ(ed.histories.of(b).undoSteps(), 0u) << b;
        EXPECT_EQ(ed.histories.of(b).redoSteps(), 0u) << b;
    }
}

TEST(LoadImage, CutShortFilesLoadOnlyWithTheWholeImage) {
    TempDir source;
    FileEditor saver(saveKeys("good"), 12, 27, 25, source);
    saver.e.loop();
    const std::string full = testing::listing(source.path()).at("GOOD.VGA");
    // 29 x 27 pixels in mode 12: 4 + 27 * 4 * 4 bytes of image.
    const size_t needed = 6 + 4 + 27 * 4 * 4;
    for (size_t length = 0; length <= full.size(); length += (length < needed + 4 ? 1 : 37)) {
        SCOPED_TRACE("length " + std::to_string(length));
        TempDir dir;
        testing::make(dir.path(), {{"CUT.VGA", full.substr(0, length)}});
        ScriptedEditor e(loadKeys("cut") + "Space");
        e.ed.keepFilesIn(dir.path());
        e.open(13);
        e.loop();
        const bool loaded = e.ed.profile.screenMode == 12;
        EXPECT_EQ(loaded, length >= needed);
        if (loaded) {
            EXPECT_EQ(e.ed.buffers->cell(1, 27, 25), saver.e.ed.buffers->cell(1, 27, 25));
        }
    }
}

// A disk failure anywhere in a save: its message in the red box, editing
// resumes as after any error, no channel stays open, and every file on the
// disk is either as it was or complete.
TEST(SaveImage, DiskFailuresLeaveNoBrokenFile) {
    // A refusal is a refused write or, where the save reads a file, a
    // refused read.
    struct Failure {
        int error;
        std::vector<int> numbers;
    };
    const std::vector<Failure> failures{{ENOSPC, {kDiskFull}},
                                        {EROFS, {kWriteProtected}},
                                        {EACCES, {kWriteProtected, kPathFileAccess}},
                                        {EIO, {kDiskNotReady}}};
    // The files a save that succeeds writes over SHIP.BAS with one block.
    TempDir reference;
    testing::make(reference.path(), {{"SHIP.BAS", "Rem old\r\nscreen 12\r\n"}});
    FileEditor good(saveKeys("ship") + "Space Enter Space", 12, 25, 25, reference);
    good.e.loop();
    const Listing complete = testing::listing(reference.path());
    ASSERT_EQ(complete.size(), 2u);

    const Picture existsBox = errorBox("File SHIP.BAS already exists !");
    int failuresShown = 0;
    for (const testing::Call call : {testing::Call::Open,
                                     testing::Call::Write,
                                     testing::Call::Sync,
                                     testing::Call::Rename,
                                     testing::Call::Close,
                                     testing::Call::Read}) {
        for (int k = 1; k <= 6; ++k) {
            for (const Failure& fail : failures) {
                SCOPED_TRACE(std::string(testing::callName(call)) + " #" + std::to_string(k) + " fails with " +
                             std::to_string(fail.error));
                TempDir dir;
                testing::make(dir.path(), {{"SHIP.BAS", "Rem old\r\nscreen 12\r\n"}});
                const Listing before = testing::listing(dir.path());
                testing::FaultyFileSystem fs;
                FileEditor f(saveKeys("ship") + "Space Enter Space Space Space", 12, 25, 25, dir);
                f.e.ed.keepFilesIn(dir.path(), fs);
                f.e.ed.buffers->cell(3, 4, 4) = 5;
                fs.failAt(call, k, fail.error);
                // The red box seen once the failure has happened, other than
                // the save's own note that SHIP.BAS exists (a failure the
                // channel may ignore, such as the close of a file only read,
                // lets the save go on to it).
                Picture box;
                f.e.frontend.onPoll = [&](const Framebuffer& fb) {
                    if (fs.count(call) < k || fb.at(115, 220) != 4 || fb.at(110, 216) != 12) return;
                    const Picture shown = f.e.picture();
                    if (!testing::sameIn(shown, existsBox, kMessageBox)) box = shown;
                };
                f.e.loopWithTrap();
                if (!box.pixels.empty()) {
                    bool named = false;
                    for (const int number : fail.numbers)
                        named = named || testing::sameIn(box, errorBox(number), kMessageBox);
                    EXPECT_TRUE(named) << "the box names " << errorMessage(fail.numbers[0]);
                    ++failuresShown;
                }
                EXPECT_FALSE(f.e.ed.files->isOpen());
                const Listing after = testing::listing(dir.path());
                for (const auto& [name, content] : after) {
                    const bool asBefore = before.count(name) && before.at(name) == content;
                    const bool asComplete = complete.count(name) && complete.at(name) == content;
                    EXPECT_TRUE(asBefore || asComplete) << name << " is broken";
                }
                EXPECT_TRUE(after == before || after == complete) << "the two files are one step";
                EXPECT_EQ(f.e.ed.state.currentBuffer, 1);
                EXPECT_EQ(f.e.ed.buffers->cell(3, 4, 4), 5);
            }
        }
    }
    EXPECT_GT(failuresShown, 50);
}

// A drive prefix names no drive here: "Disk not ready", nothing written.
TEST(SaveImage, DrivePrefixIsDiskNotReady) {
    TempDir dir;
    FileEditor f(saveKeys("a:ship") + "Space", 12, 25, 25, dir);
    Picture shown;
    watchBoxes(f.e, 4, shown);
    f.e.loopWithTrap();
    EXPECT_TRUE(testing::listing(dir.path()).empty());
    EXPECT_TRUE(testing::sameIn(shown, errorBox(kDiskNotReady), kMessageBox));
}

// A data file that cannot be written (its name taken by a folder) stops the
// save before anything is written, however often it is tried: the program
// file never gains a block without its data.
TEST(SaveImage, ADataFileThatCannotBeWrittenLeavesTheProgramFileAsItWas) {
    TempDir dir;
    testing::make(dir.path(), {{"SHIP.BAS", "Rem old\r\nscreen 12\r\n"}});
    std::filesystem::create_directory(dir.path() / "SHIP.VGA");
    const std::string again = saveKeys("ship") + "Space Enter Space ";
    FileEditor f(again + again, 12, 25, 25, dir);
    Picture shown;
    watchBoxes(f.e, 4, shown);
    f.e.loopWithTrap();
    EXPECT_EQ(testing::listing(dir.path()), (Listing{{"SHIP.BAS", "Rem old\r\nscreen 12\r\n"}, {"SHIP.VGA", "<dir>"}}));
    EXPECT_TRUE(testing::sameIn(shown, errorBox(kPathFileAccess), kMessageBox));
    EXPECT_FALSE(f.e.ed.files->isOpen());
}

// The search for a free numbered name lists the folder once, not once for
// every name it tries: 2000 numbered data files cost no more listings than
// none.
TEST(SaveImage, FreeNameSearchListsTheFolderOnce) {
    const auto listingsOfASave = [](int present) {
        TempDir dir;
        Listing files{{"SHIP.VGA", "x"}};
        for (int k = 0; k < present; ++k) files["ship" + std::to_string(k) + ".VGA"] = "x";
        testing::make(dir.path(), files);
        testing::FaultyFileSystem fs;
        FileEditor f(saveKeys("ship") + "Space Space", 12, 25, 25, dir);
        f.e.ed.keepFilesIn(dir.path(), fs);
        f.e.loop();
        EXPECT_EQ(testing::listing(dir.path()).count("ship" + std::to_string(present) + ".VGA"), 1u);
        return fs.count(testing::Call::List);
    };
    EXPECT_EQ(listingsOfASave(2000), listingsOfASave(0));
}

}  // namespace
}  // namespace tessaro
