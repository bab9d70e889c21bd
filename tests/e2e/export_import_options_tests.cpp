/*
 * Runs the real editor through a shell to check that a shape survives the way from its saved files
 * to a PNG and back, and that a refused request leaves the disk as it was. A scripted headless
 * session saves a shape into the folder shapes, --export makes a picture of it, and --import makes
 * a second pair of files whose contents must equal the first pair's. The refusal tests look at the
 * exit status, the single line on standard error and the files left behind together, since one of
 * these alone could hide a half-finished write.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/binary_run.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/device/png_reader.h"
#include "tests/support/device/png_writer.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using testing::Listing;
using testing::PngRecipe;
using testing::RunResult;
// The command is shell text, so a full path, which may hold spaces, is quoted before it goes in.
const auto quoted = testing::shellQuoted;

::testing::AssertionResult oneLine(const std::string& text) {
    // The empty text is ruled out first because back() needs a character. The first line end must
    // also be the last character: "a\nb\n" fails, since find gives 1 and size() - 1 is 3.
    if (text.empty() || text.back() != '\n' || text.find('\n') != text.size() - 1)
        return ::testing::AssertionFailure() << "not one line: '" << text << "'";
    return ::testing::AssertionSuccess();
}

// Each test runs the real binary in a directory of its own; the shape files
// go to its folder "shapes".
class ExchangeBinary : public testing::BinaryTest {
protected:
    // This override replaces the base's set-up, so it has to call that one itself before adding
    // the folder the --dir option names.
    void SetUp() override {
        BinaryTest::SetUp();
        fs::create_directory(path("shapes"));
    }

    // Standard input is /dev/null, so a run that reads it meets the end of file instead of waiting
    // for a terminal. The option is added after args, which lets callers end theirs with the
    // screen mode.
    RunResult run(const std::string& args) const { return runShell(args + " --dir shapes </dev/null"); }

    // The rocket of the README's picture saved by the editor as NAME in the mode.
    void saveRocket(const std::string& name, int mode) const {
        // The drawing keys come first and the save dialogue's after them, so the shape is complete
        // when S is pressed. ASSERT_EQ leaves only this helper, not the test that called it; a
        // failed save then shows again in the caller's own checks.
        const std::string keys = testing::contentsOf(fs::path(TESSARO_SOURCE_DIR) / "docs" / "readme_picture.keys");
        script(keys + "\nS Enter \"" + name + "\" Enter\n");
        const RunResult r = run("--headless --no-title --keys keys.txt " + std::to_string(mode));
        ASSERT_EQ(r.status, 0) << r.err;
    }

    // Names with their contents, so comparing two listings finds changed bytes as well as new or
    // lost files.
    Listing shapes() const { return testing::listing(path("shapes")); }
};

TEST_F(ExchangeBinary, ExportThenImportGivesTheSavedFiles) {
    for (const int mode : {12, 13, 9, 1}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        // Each mode starts with an empty folder, or the file counts below would include the shapes
        // of the mode before.
        fs::remove_all(path("shapes"));
        fs::create_directory(path("shapes"));
        saveRocket("rocket", mode);
        const Listing saved = shapes();
        // A saved shape is a pair, the .VGA file and the .BAS file.
        ASSERT_EQ(saved.size(), 2u);

        const RunResult out = run("--export rocket r.png");
        ASSERT_EQ(out.status, 0) << out.err;
        EXPECT_EQ(out.err, "");
        EXPECT_EQ(out.out, "");
        const auto png = testing::readPng(path("r.png").string());
        ASSERT_TRUE(png.has_value());
        EXPECT_TRUE(png->indexed8());
        EXPECT_EQ(png->width, 25);
        EXPECT_EQ(png->height, 25);
        // The palette has 16 entries outside mode 13, even in mode 1, which has only 4 colours.
        EXPECT_EQ(png->paletteSize, mode == 13 ? 256 : 16);

        const RunResult in = run("--import r.png copy " + std::to_string(mode));
        ASSERT_EQ(in.status, 0) << in.err;
        EXPECT_EQ(in.err, "");
        const Listing both = shapes();
        ASSERT_EQ(both.size(), 4u);
        EXPECT_EQ(both.at("COPY.VGA"), saved.at("ROCKET.VGA"));
        EXPECT_EQ(both.at("COPY.BAS"), saved.at("ROCKET.BAS"));

        // The numbered form: the same lines, the empty ones left out, numbered in tens.
        ASSERT_EQ(run("--import r.png gw --gw-basic " + std::to_string(mode)).status, 0);
        const Listing gw = shapes();
        EXPECT_EQ(gw.at("GW.VGA"), saved.at("ROCKET.VGA"));
        std::string expected;
        long number = 10;
        const std::string& plain = saved.at("ROCKET.BAS");
        // Rebuilds the numbered listing from the plain one. "A\r\n\r\nB\r\n" becomes "10 A\r\n20
        // B\r\n": the empty line is passed over by the continue, which still moves on past its
        // line end but leaves the number for the next line.
        for (size_t at = 0, end; (end = plain.find("\r\n", at)) != std::string::npos; at = end + 2) {
            if (end == at) continue;
            expected += std::to_string(number) + " " + plain.substr(at, end + 2 - at);
            number += 10;
        }
        EXPECT_EQ(gw.at("GW.BAS"), expected);
    }
}

TEST_F(ExchangeBinary, ScaleGivesABlockForEachCell) {
    // Saved as Rocket and exported as ROCKET and as rocket, so the test also holds the names to be
    // the same in any case.
    saveRocket("Rocket", 12);
    ASSERT_EQ(run("--export ROCKET one.png").status, 0);
    const RunResult r = run("--export rocket big.png --scale 16");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto one = testing::readPng(path("one.png").string());
    const auto big = testing::readPng(path("big.png").string());
    ASSERT_TRUE(one && big);
    ASSERT_EQ(big->width, 25 * 16);
    ASSERT_EQ(big->height, 25 * 16);
    int painted = 0;
    for (int y = 0; y < big->height; ++y) {
        // Integer division maps a pixel to its cell: pixel (37, 5) lies in cell (2, 0), as 37 / 16
        // is 2 and 5 / 16 is 0.
        for (int x = 0; x < big->width; ++x) ASSERT_EQ(big->at(x, y), one->at(x / 16, y / 16)) << x << "," << y;
    }
    // Two blank pictures would agree pixel for pixel, so some of the 625 cells must hold a colour
    // other than 0.
    for (int v : one->pixels) painted += v != 0;
    EXPECT_GT(painted, 20) << "the rocket is there";
}

// A shape exported at any scale comes back from --import as the same two
// files: each cell's square is read as the cell, in the narrow and wide
// modes, odd sizes and the largest grids included.
TEST_F(ExchangeBinary, ExportAtAnyScaleThenImportGivesTheSavedFiles) {
    struct Case {
        int mode, cols, rows;
    };
    const std::string rocket = testing::contentsOf(fs::path(TESSARO_SOURCE_DIR) / "docs" / "readme_picture.keys");
    // The grids of 80 x 50 in mode 13 and 80 x 80 in mode 12 are the largest; at scale 16 the
    // latter gives a picture 1280 pixels square.
    for (const Case c : {Case{12, 27, 31}, Case{13, 80, 50}, Case{7, 11, 17}, Case{1, 25, 25}, Case{12, 80, 80}}) {
        fs::remove_all(path("shapes"));
        fs::create_directory(path("shapes"));
        // The grid size is entered before the drawing keys, so the rocket is drawn on the grid
        // under test.
        script("G Enter \"" + std::to_string(c.cols) + "\" Enter \"" + std::to_string(c.rows) + "\" Enter\n" + rocket +
               "\nS Enter \"rocket\" Enter\n");
        ASSERT_EQ(run("--headless --no-title --keys keys.txt " + std::to_string(c.mode)).status, 0);
        const Listing saved = shapes();
        ASSERT_EQ(saved.size(), 2u);
        for (const int scale : {1, 2, 8, 16}) {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.cols) + " x " +
                         std::to_string(c.rows) + ", --scale " + std::to_string(scale));
            ASSERT_EQ(run("--export rocket r.png --scale " + std::to_string(scale)).status, 0);
            // The scale is not passed on, so the import has to find the cell size from the
            // picture. Its size alone does not tell: 27 x 31 cells at scale 2 make 54 x 62 pixels,
            // which would fit a mode 12 grid too.
            const RunResult in = run("--import r.png copy " + std::to_string(c.mode));
            ASSERT_EQ(in.status, 0) << in.err;
            const Listing both = shapes();
            ASSERT_EQ(both.size(), 4u);
            EXPECT_EQ(both.at("COPY.VGA"), saved.at("ROCKET.VGA"));
            EXPECT_EQ(both.at("COPY.BAS"), saved.at("ROCKET.BAS"));
            // The copies go before the next scale, because an import refuses names that exist and
            // the count above expects four files.
            fs::remove(path("shapes") / "COPY.VGA");
            fs::remove(path("shapes") / "COPY.BAS");
        }
    }
}

// Pictures that are not shapes: one line on standard error, status 2, and
// nothing written.
TEST_F(ExchangeBinary, RefusedPicturesWriteNothing) {
    // A plain grey picture of the given size; the sample list needs three values for each pixel,
    // red, green and blue.
    const auto rgb = [](int w, int h) {
        return testing::pngBytes(PngRecipe{w,
                                           h,
                                           PNG_COLOR_TYPE_RGB,
                                           8,
                                           false,
                                           std::vector<unsigned>(static_cast<std::size_t>(w) * h * 3, 0xAA),
                                           {},
                                           {},
                                           {}});
    };
    const std::vector<uint8_t> good = rgb(20, 20);
    // A valid palette picture is taken apart into chunks so that one of them can be altered and
    // the rest kept.
    std::vector<testing::PngChunk> chunks = testing::chunksOf(testing::pngBytes(
        PngRecipe{10, 10, PNG_COLOR_TYPE_PALETTE, 8, false, std::vector<unsigned>(100, 0), {{0, 0, 0}}, {}, {}}));
    for (auto& c : chunks) {
        // 257 entries of 3 bytes are 771 bytes, one entry more than the 256 a PNG palette may
        // have.
        if (c.type == "PLTE") c.data.assign(257 * 3, 0);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Empty for a run without a mode argument; the blank left at the end of the command is
        // dropped by the shell.
        std::string mode;
        std::string inMessage;
    };
    // Each case names the part of the message that tells its reason, so a refusal for another
    // reason fails. The stated size of 100000 x 100000 must be reported as a size, while 0 x 0
    // counts as damage.
    const std::vector<Case> cases{
        {"81 x 10", rgb(81, 10), "", "81 x 10 pixels"},
        {"9 x 10", rgb(9, 10), "", "9 x 10 pixels"},
        {"0 x 0", testing::withStatedSize(good, 0, 0), "", "damaged"},
        {"huge header", testing::withStatedSize(good, 100000, 100000), "", "100000 x 100000 pixels"},
        {"80 x 51 in mode 13", rgb(80, 51), "13", "10 to 50 rows"},
        {"truncated",
         std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         "",
         "damaged"},
        {"text", testing::bytes("P3 not a picture\n"), "", "not a PNG"},
        {"257 palette entries", testing::pngOf(chunks), "", "damaged"},
        {"mode 14", good, "14", "screen mode '14'"},
        {"a file past 4 MiB",
         [&good] {
             auto b = good;
             // The shift binds tighter than the or: 4 << 20 is 4194304 and the or makes it
             // 4194305, one byte past the limit. The added zeros follow a complete picture, so its
             // beginning is still a good PNG.
             b.resize(std::size_t{4} << 20 | 1);
             return b;
         }(),
         "",
         "larger than 4 MiB"},
        {"a mode of 100000 digits", good, std::string(100000, '7'), "screen mode '7777"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::writeBytes(path("in.png"), c.bytes);
        const RunResult r = run("--import in.png ship " + c.mode);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(oneLine(r.err));
        // The mode of 100000 digits would otherwise come back whole in the message; its case looks
        // for the opening quote and the first digits only.
        EXPECT_LT(r.err.size(), 400u) << "what the message quotes is cut";
        EXPECT_NE(r.err.find(c.inMessage), std::string::npos) << r.err.substr(0, 400);
        // rfind from position 0 can match only there, so the message must begin with the program's
        // name.
        EXPECT_EQ(r.err.rfind("tesro2: ", 0), 0u) << r.err.substr(0, 400);
        // The folder is not emptied between cases, so a file written by one would fail the later
        // ones as well.
        EXPECT_TRUE(shapes().empty());
    }
    // The last case left its own bytes in in.png; with a good picture there again, the refusal of
    // a:ship can only come from the name.
    testing::writeBytes(path("in.png"), good);
    const RunResult missing = run("--import nothere.png ship");
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(oneLine(missing.err));
    const RunResult badName = run("--import in.png a:ship");
    EXPECT_EQ(badName.status, 2);
    EXPECT_TRUE(oneLine(badName.err));
    EXPECT_TRUE(shapes().empty());
}

TEST_F(ExchangeBinary, ExistingShapeFilesAreNotOverwritten) {
    saveRocket("ship", 12);
    const Listing before = shapes();
    // The picture is itself a valid 20 x 20 one, which leaves the existing files as the reason for
    // the refusal. Ship and ship both stand for SHIP.
    testing::writeBytes(path("in.png"),
                        testing::pngBytes(PngRecipe{
                            20, 20, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<unsigned>(400, 255), {}, {}, {}}));
    const RunResult r = run("--import in.png Ship");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(oneLine(r.err));
    EXPECT_NE(r.err.find("SHIP.BAS already exists"), std::string::npos) << r.err;
    EXPECT_EQ(shapes(), before);
}

// Status 2 is for a request or an input that is refused, status 1 for an output that cannot be
// written.
TEST_F(ExchangeBinary, ExportRefusalsAndFailures) {
    const RunResult none = run("--export ship out.png");
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(oneLine(none.err));
    EXPECT_NE(none.err.find("SHIP.VGA"), std::string::npos) << none.err;
    EXPECT_FALSE(fs::exists(path("out.png")));

    testing::put(path("shapes"), "ship.vga", "not a shape");
    const RunResult invalid = run("--export ship out.png");
    EXPECT_EQ(invalid.status, 2);
    EXPECT_TRUE(oneLine(invalid.err));
    EXPECT_FALSE(fs::exists(path("out.png")));

    saveRocket("rocket", 13);
    // The shape is good and the directories do not exist, so only the writing fails.
    const RunResult unwritable = run("--export rocket " + quoted(path("no/such/dir/out.png").string()));
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(oneLine(unwritable.err));

    // The mode argument belongs to --import; after --export it is refused even though 13 is the
    // mode the shape was saved in.
    const RunResult options = run("--export rocket out.png 13");
    EXPECT_EQ(options.status, 2);
    EXPECT_TRUE(oneLine(options.err));
}

// The export writes only a regular file: a new one, one that exists, or the
// one a symbolic link names, the link staying a link. Whatever else stands at
// the path is refused in one line with status 1 and left as it was, and no
// temporary file stays behind.
TEST_F(ExchangeBinary, ExportWritesOnlyARegularFile) {
    saveRocket("rocket", 12);
    const fs::path out = path("out.png");
    const auto isPng = [](const fs::path& p) { return testing::readPng(p.string()).has_value(); };
    struct Case {
        const char* what;
        std::function<bool()> make;  // false: this system cannot make it
        int status;
        // Checks what is at the path after the run. These checks use symlink_status, which looks
        // at a link itself, where status would follow it to its target.
        std::function<bool()> standsAfter;
    };
    const std::vector<Case> cases{
        {"a new file",
         [] { return true; },
         0,
         [&] { return fs::is_regular_file(fs::symlink_status(out)) && isPng(out); }},
        {"an existing file",
         [&] {
             testing::put(path(""), "out.png", "old");
             return true;
         },
         0,
         [&] { return fs::is_regular_file(fs::symlink_status(out)) && isPng(out); }},
        {"a symbolic link to a file",
         [&] {
             testing::put(path(""), "kept.png", "old");
             // A relative target is looked up from the link's own directory, so this names the
             // kept.png beside it.
             fs::create_symlink("kept.png", out);
             return true;
         },
         0,
         [&] { return fs::is_symlink(fs::symlink_status(out)) && isPng(path("kept.png")); }},
        {"a directory",
         [&] { return fs::create_directory(out); },
         1,
         [&] { return fs::is_directory(fs::symlink_status(out)) && fs::is_empty(out); }},
        {"a FIFO",
         [&] { return ::mkfifo(out.c_str(), 0600) == 0; },
         1,
         [&] { return fs::is_fifo(fs::symlink_status(out)); }},
        {"a device like /dev/null",
         [&] { return ::mknod(out.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         1,
         [&] { return fs::is_character_file(fs::symlink_status(out)); }},
        {"a symbolic link to nothing",
         [&] {
             fs::create_symlink("nowhere.png", out);
             return true;
         },
         1,
         [&] {
             // The link must remain and its target must still be absent: writing through the link
             // would have created nowhere.png.
             return fs::is_symlink(fs::symlink_status(out)) && !fs::exists(fs::symlink_status(path("nowhere.png")));
         }},
        {"a symbolic link to a directory",
         [&] {
             fs::create_directory(path("sub"));
             fs::create_directory_symlink("sub", out);
             return true;
         },
         1,
         [&] { return fs::is_symlink(fs::symlink_status(out)) && fs::is_empty(path("sub")); }},
        {"a symbolic link to a FIFO",
         [&] {
             fs::create_symlink("pipe", out);
             return ::mkfifo(path("pipe").c_str(), 0600) == 0;
         },
         1,
         [&] { return fs::is_symlink(fs::symlink_status(out)) && fs::is_fifo(path("pipe")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before made, targets included. remove_all takes away a link and not
        // what it points to, and a name that does not exist is no error.
        for (const char* name : {"out.png", "kept.png", "nowhere.png", "sub", "pipe"}) fs::remove_all(path(name));
        if (!c.make()) {
            std::cout << "skipped: " << c.what << " cannot be made here\n";
            continue;
        }
        const RunResult r = run("--export rocket out.png");
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 0) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_TRUE(oneLine(r.err));
            EXPECT_NE(r.err.find("cannot write 'out.png'"), std::string::npos) << r.err;
        }
        EXPECT_TRUE(c.standsAfter());
        // Looks through the test's own directory, where out.png stands, after successful and
        // refused exports alike.
        for (const auto& entry : fs::directory_iterator(path("")))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}

}  // namespace
}  // namespace tessaro
