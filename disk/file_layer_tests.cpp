/*
 * Checks what FileLayer does when the system cooperates: the bytes that output, append and random
 * channels leave on the disk, how names are checked and matched, and what happens on misuse or an
 * abandoned write. Most tests share a fixture with one temporary directory and one layer on the
 * real file system, and go through prepare, open, read or write, close and compare the listing.
 * Buffering is checked against a plain string that models the file. The last tests cover names
 * taken by things that are not files, a missing directory and a file larger than 4 GB.
 */
#include "disk/file_layer.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "disk/error_numbers.h"
#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

namespace stdfs = std::filesystem;
using namespace tessaro::testing;

// The order of the members matters. The layer uses the directory and the file system, so it is
// built after them and destroyed before them, while an unfinished temporary file can still be
// removed.
class FileLayerTest : public ::testing::Test {
protected:
    TempDir dir;
    PosixFileSystem posix;
    FileLayer layer{dir.path(), posix};
};

TEST_F(FileLayerTest, OutputWritesLinesWithCrLfAndReplacesTheFileOnlyWhenClosed) {
    make(dir.path(), {{"SHIP.BAS", "old content"}});
    layer.openFile("SHIP.BAS", FileMode::Output);
    layer.printLine("Rem The Tessaro Version 2.0");
    layer.printLine("");
    // 27 characters and CR LF make 29, and the empty line adds 2 more. The length counts what was
    // written to the channel, although the file on the disk still has its old content.
    EXPECT_EQ(layer.fileLength(), 31u);
    EXPECT_EQ(listing(dir.path()).at("SHIP.BAS"), "old content");
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "Rem The Tessaro Version 2.0\r\n\r\n"}}));

    // An output channel replaces the file even when nothing is printed, so opening and closing is
    // enough to empty it. A random channel without writes would change nothing.
    layer.openFile("SHIP.BAS", FileMode::Output);
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", ""}}));
}

TEST_F(FileLayerTest, AppendAddsAtTheEndAndCreatesAMissingFile) {
    make(dir.path(), {{"SHIP.BAS", "head\r\n"}});
    layer.openFile("SHIP.BAS", FileMode::Append);
    EXPECT_EQ(layer.fileLength(), 6u);
    layer.printLine("block");
    // The 6 bytes already there, 5 for "block" and 2 for CR LF.
    EXPECT_EQ(layer.fileLength(), 13u);
    layer.closeFile();
    layer.openFile("NEW.BAS", FileMode::Append);
    layer.printLine("first");
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "head\r\nblock\r\n"}, {"NEW.BAS", "first\r\n"}}));
}

// What follows the bytes kept is left out, wherever it falls in the copy's
// buffer (a layer with a small buffer copies in many pieces).
TEST_F(FileLayerTest, AppendAtKeepsOnlyTheFirstBytesOfTheFile) {
    const std::string head(1000, 'x');
    // With a buffer of 7 the cut at 1000 falls inside a piece: 142 pieces make 994 bytes, and 6
    // more are wanted from the next one. The large buffer holds the whole file at once, so the cut
    // falls inside its single piece.
    for (const size_t bufferBytes : {size_t{7}, size_t{64 * 1024}}) {
        FileLayer small{dir.path(), posix, bufferBytes};
        make(dir.path(), {{"SHIP.BAS", head + "\x1a\x1a"}});
        // The two 0x1A bytes at the end lie past the kept part, so they are neither counted in the
        // length nor copied.
        small.openFileToAppendAt("SHIP.BAS", head.size());
        EXPECT_EQ(small.fileLength(), head.size());
        small.printLine("block");
        small.closeFile();
        EXPECT_EQ(listing(dir.path()).at("SHIP.BAS"), head + "block\r\n");
        // The count is an upper bound and not a demand: the file has 1007 bytes by now, and asking
        // for 1048576 keeps them without padding or error.
        small.openFileToAppendAt("SHIP.BAS", 1u << 20);  // past the end: the whole file
        small.printLine("more");
        small.closeFile();
        EXPECT_EQ(listing(dir.path()).at("SHIP.BAS"), head + "block\r\nmore\r\n");
    }
}

TEST_F(FileLayerTest, RandomReadsRecordsInOrderWithZerosPastTheEnd) {
    make(dir.path(), {{"SHIP.VGA", "abcde"}});
    layer.openFile("SHIP.VGA", FileMode::Random, 2);
    EXPECT_EQ(layer.fileLength(), 5u);
    EXPECT_EQ(text(layer.readRecord()), "ab");
    EXPECT_EQ(text(layer.readRecord()), "cd");
    // The third record starts at offset 4 of 5 bytes, so one byte is real and the other is filled
    // in. The next one starts at 6, past the end, and is zeros throughout.
    EXPECT_EQ(layer.readRecord(), (Bytes{'e', 0}));
    EXPECT_EQ(layer.readRecord(), (Bytes{0, 0}));
    layer.closeFile();
    // Reading past the end must not lengthen the file; the zeros exist just in the records handed
    // out.
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.VGA", "abcde"}}));
}

TEST_F(FileLayerTest, RandomWritesReplaceRecordsInPlaceAndPadAfterTheEnd) {
    make(dir.path(), {{"SHIP.VGA", "aabbcc"}});
    layer.openFile("SHIP.VGA", FileMode::Random, 2);
    // Reads and writes share one position. This read moves it to offset 2, so the write that
    // follows replaces the second record, "bb".
    layer.readRecord();
    layer.writeRecord(bytes("XX"));
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()).at("SHIP.VGA"), "aaXXcc");

    layer.openFile("SHIP.VGA", FileMode::Random, 3);
    // Three reads of 3 bytes move the position to 9 in a file of 6. The record written there ends
    // at 12, and the gap from 6 to 8 has to come out as zeros.
    for (int i = 0; i < 3; ++i) layer.readRecord();
    layer.writeRecord(bytes("Z"));  // a short record is padded with zeros
    EXPECT_EQ(layer.fileLength(), 12u);
    layer.closeFile();
    // The length is passed because the text contains zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(listing(dir.path()).at("SHIP.VGA"), std::string("aaXXcc\0\0\0Z\0\0", 12));
}

TEST_F(FileLayerTest, LookingForAMissingFileInRandomModeNeverCreatesIt) {
    layer.openFile("SHIP.VGA", FileMode::Random, 2);
    EXPECT_EQ(layer.fileLength(), 0u);
    EXPECT_EQ(layer.readRecord(), (Bytes{0, 0}));
    layer.closeFile();
    EXPECT_TRUE(listing(dir.path()).empty());

    // Here a record is written but the channel is abandoned, so the name must still not appear. In
    // the third part closeFile completes the write, and the file gets the spelling used in
    // openFile.
    layer.openFile("SHIP.VGA", FileMode::Random, 2);
    layer.writeRecord(bytes("43"));
    layer.closeAllFiles();
    EXPECT_TRUE(listing(dir.path()).empty());

    layer.openFile("Ship.vga", FileMode::Random, 2);
    layer.writeRecord(bytes("43"));
    EXPECT_EQ(layer.fileLength(), 2u);
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()), (Listing{{"Ship.vga", "43"}}));
}

// Mixed reads and writes through buffers of every size against a plain
// vector that holds what the file should.
TEST(FileLayerBuffers, RandomRecordsAgreeWithASimpleModel) {
    // The sizes are chosen against the record lengths: 1 and 5 are smaller than a record of 7, so
    // the buffer has to grow, and 5 is no multiple of 2, so records straddle its edge.
    for (std::size_t buffer : {std::size_t{1}, std::size_t{5}, std::size_t{64}, FileLayer::kDefaultBufferBytes}) {
        for (int length : {1, 2, 7}) {
            TempDir dir;
            std::string model;
            // The seed depends just on the buffer and the length, such as 5 * 31 + 7 = 162, so a
            // failing combination repeats exactly.
            std::mt19937 random(static_cast<unsigned>(buffer * 31 + static_cast<std::size_t>(length)));
            for (int i = 0; i < 300; ++i) model += static_cast<char>(random() % 256);
            put(dir.path(), "DATA.VGA", model);
            PosixFileSystem posix;
            FileLayer layer(dir.path(), posix, buffer);
            layer.openFile("DATA.VGA", FileMode::Random, length);
            std::size_t position = 0;
            const std::size_t len = static_cast<std::size_t>(length);
            // 200 steps of length 1 stay inside the 300 bytes. Length 2 reaches the end after 150
            // steps and length 7 crosses it at the 43rd, so overwriting and extending are both
            // covered.
            for (int op = 0; op < 200; ++op) {
                if (random() % 3 == 0) {
                    std::string record(len, '\0');
                    for (char& c : record) c = static_cast<char>(random() % 256);
                    layer.writeRecord(bytes(record));
                    // Reads may have carried the position past the end before this write. The
                    // resize fills that gap with zeros, as the layer must do on the disk.
                    if (model.size() < position + len) model.resize(position + len, '\0');
                    model.replace(position, len, record);
                } else {
                    std::string expected(len, '\0');
                    for (std::size_t i = 0; i < len && position + i < model.size(); ++i)
                        expected[i] = model[position + i];
                    ASSERT_EQ(text(layer.readRecord()), expected) << buffer << " " << length << " " << op;
                }
                position += len;
                // Checked after reads too: the length has to include records still in the buffer,
                // and must not grow when a read goes past the end.
                ASSERT_EQ(layer.fileLength(), model.size()) << buffer << " " << length << " " << op;
            }
            layer.closeFile();
            EXPECT_EQ(listing(dir.path()), (Listing{{"DATA.VGA", model}})) << buffer << " " << length;
        }
    }
}

TEST_F(FileLayerTest, ExistingFilesAreFoundWhateverTheCaseAndKeepTheirSpelling) {
    struct Case {
        Listing before;
        std::string name;
        FileMode mode;
        Listing after;
    };
    // Upper case letters come before lower case ones in byte order. "Ship.bas" matches neither
    // spelling exactly in the last case, so SHIP.BAS is the file that gets the line.
    const Case cases[] = {
        {{{"ship0.VGA", "x"}}, "SHIP0.VGA", FileMode::Output, {{"ship0.VGA", "new\r\n"}}},
        {{{"Ship.Bas", "x\r\n"}}, "SHIP.BAS", FileMode::Append, {{"Ship.Bas", "x\r\nnew\r\n"}}},
        {{}, "Ship.Bas", FileMode::Output, {{"Ship.Bas", "new\r\n"}}},
        // The exact spelling wins; otherwise the first of the spellings in byte order.
        {{{"SHIP.BAS", "A"}, {"ship.bas", "B"}},
         "ship.bas",
         FileMode::Output,
         {{"SHIP.BAS", "A"}, {"ship.bas", "new\r\n"}}},
        {{{"SHIP.BAS", "A"}, {"ship.bas", "B"}},
         "Ship.bas",
         FileMode::Append,
         {{"SHIP.BAS", "Anew\r\n"}, {"ship.bas", "B"}}},
    };
    for (const Case& c : cases) {
        TempDir d;
        make(d.path(), c.before);
        FileLayer l(d.path(), posix);
        l.openFile(c.name, c.mode);
        l.printLine("new");
        l.closeFile();
        EXPECT_EQ(listing(d.path()), c.after) << c.name;
    }

    // The same lookup for a random channel, where the content is read and changed under the name
    // found: the write at offset 1 turns "abc" into "aBc" and no SHIP0.VGA appears beside it.
    make(dir.path(), {{"ship0.VGA", "abc"}});
    layer.openFile("SHIP0.VGA", FileMode::Random, 1);
    EXPECT_EQ(layer.fileLength(), 3u);
    EXPECT_EQ(text(layer.readRecord()), "a");
    layer.writeRecord(bytes("B"));
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()), (Listing{{"ship0.VGA", "aBc"}}));
}

TEST_F(FileLayerTest, ReplacedFilesKeepTheirPermissions) {
    make(dir.path(), {{"SHIP.BAS", "old"}});
    ::chmod((dir.path() / "SHIP.BAS").c_str(), 0600);
    // Closing renames a new file over the old one, so the mode 0600 survives only if the layer
    // carries it over to the replacement.
    layer.openFile("ship.bas", FileMode::Append);
    layer.printLine("more");
    layer.closeFile();
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() / "SHIP.BAS").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileLayerTest, NamesOutsideTheRulesNeverReachTheDisk) {
    struct Case {
        std::string name;
        int number;
    };
    // One letter and a colon is a drive, whatever follows, so "C:..\x" gives the drive error and
    // not the bad name. A digit, two letters or nothing before the colon is just a bad name. The
    // string with a zero byte needs its length given, or it would end at "SH".
    const Case cases[] = {
        {"", kBadFileName},
        {".BAS", kBadFileName},
        {"SHIP.", kBadFileName},
        {"..", kBadFileName},
        {"../SHIP.BAS", kBadFileName},
        {"a/b.BAS", kBadFileName},
        {"/tmp/x", kBadFileName},
        {"a\\b.BAS", kBadFileName},
        {"SH IP.BAS", kBadFileName},
        {"SHIP.BAS ", kBadFileName},
        {"SH\tIP", kBadFileName},
        {std::string("SH\0P", 4), kBadFileName},
        {"SH\x01P", kBadFileName},
        {"SHIP.B1", kBadFileName},
        {"SHIP.BASX", kBadFileName},
        {"SHIP.BAS.VGA", kBadFileName},
        {"ABCDEFGHI.BAS", kBadFileName},
        {"SH:IP.BAS", kBadFileName},
        {":SHIP.BAS", kBadFileName},
        {"SHIP\xC3\xA9.BAS", kBadFileName},
        {"1:SHIP.BAS", kBadFileName},
        {"A:", kDiskNotReady},
        {"a:ship.BAS", kDiskNotReady},
        {"A:.BAS", kDiskNotReady},
        {"C:..\\x", kDiskNotReady},
    };
    make(dir.path(), {{"SHIP.BAS", "keep"}});
    const Listing before = listing(dir.path());
    for (const Case& c : cases) {
        for (FileMode mode : {FileMode::Output, FileMode::Append, FileMode::Random}) {
            FaultyFileSystem counting;
            FileLayer l(dir.path(), counting);
            EXPECT_EQ(errorOf([&] { l.openFile(c.name, mode, 2); }), c.number) << c.name;
            // Not even the directory is listed for such a name: the check comes before the first
            // system call.
            EXPECT_EQ(counting.total(), 0) << c.name;
            EXPECT_FALSE(l.isOpen());
        }
    }
    EXPECT_EQ(listing(dir.path()), before);

    // The accepted edges: a base of 1 and of 8 characters, digits alone, no extension, and
    // extensions of 1 and 3 letters. The listing must hold exactly the spelling given.
    for (const std::string name : {"A", "12345678", "ABCDEFGH.VGA", "x1.b", "A1.BAS"}) {
        layer.openFile(name, FileMode::Output);
        layer.closeFile();
        EXPECT_EQ(listing(dir.path()).count(name), 1u) << name;
    }
}

TEST_F(FileLayerTest, OneChannelAtATime) {
    make(dir.path(), {{"SHIP.BAS", "old"}});
    layer.closeFile();  // nothing open: no error
    layer.closeAllFiles();
    // Without an open channel the calls that need one fail with the bad file number, while the two
    // ways of closing above are harmless.
    EXPECT_EQ(errorOf([&] { layer.fileLength(); }), kBadFileNumber);
    EXPECT_EQ(errorOf([&] { layer.readRecord(); }), kBadFileNumber);
    EXPECT_EQ(errorOf([&] { layer.writeRecord(bytes("x")); }), kBadFileNumber);
    EXPECT_EQ(errorOf([&] { layer.printLine("x"); }), kBadFileNumber);

    layer.openFile("SHIP.BAS", FileMode::Output);
    layer.printLine("one");
    // The one error here that does not abandon the channel: the refused open concerns another
    // file, so the line already printed must survive it.
    EXPECT_EQ(errorOf([&] { layer.openFile("OTHER.BAS", FileMode::Output); }), kFileAlreadyOpen);
    layer.printLine("two");  // the first channel goes on as before
    layer.closeFile();
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "one\r\ntwo\r\n"}}));
}

TEST_F(FileLayerTest, MisuseOfAChannelAbandonsItsWrite) {
    struct Case {
        const char* what;
        FileMode mode;
        int recordLength;
        std::function<void(FileLayer&)> misuse;
        int number;
    };
    const Case cases[] = {
        {"line on random", FileMode::Random, 2, [](FileLayer& l) { l.printLine("x"); }, kBadFileMode},
        {"read on output", FileMode::Output, 2, [](FileLayer& l) { l.readRecord(); }, kBadFileMode},
        {"read on append", FileMode::Append, 2, [](FileLayer& l) { l.readRecord(); }, kBadFileMode},
        {"long record", FileMode::Random, 2, [](FileLayer& l) { l.writeRecord(bytes("abc")); }, kIllegalFunctionCall},
    };
    make(dir.path(), {{"SHIP.BAS", "old"}});
    for (const Case& c : cases) {
        layer.openFile("SHIP.BAS", c.mode, c.recordLength);
        // Gives the channel something to lose before the misuse. Records may be written in each of
        // the three modes, so one call serves all cases.
        layer.writeRecord(bytes("zz"));
        EXPECT_EQ(errorOf([&] { c.misuse(layer); }), c.number) << c.what;
        EXPECT_FALSE(layer.isOpen()) << c.what;
        // The error already dropped the channel, so this close finds nothing open. It must neither
        // throw nor publish the "zz" written before.
        layer.closeFile();
        EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "old"}})) << c.what;
    }
    // The values just outside the range of 1 to 32767, and a negative one, are refused when the
    // channel is opened.
    for (int length : {0, -1, FileLayer::kMaxRecordLength + 1})
        EXPECT_EQ(errorOf([&] { layer.openFile("SHIP.BAS", FileMode::Random, length); }), kIllegalFunctionCall);
}

TEST_F(FileLayerTest, AbandonedWritesLeaveEveryFileAsItWas) {
    make(dir.path(), {{"SHIP.BAS", "old\r\n"}, {"SHIP.VGA", "1234"}});
    const Listing before = listing(dir.path());
    for (FileMode mode : {FileMode::Output, FileMode::Append, FileMode::Random}) {
        // An exact name, one that differs in case and a missing one, so that abandoning is tried
        // on a replacement as well as on a new file.
        for (const char* name : {"SHIP.BAS", "ship.vga", "NEW.BAS"}) {
            layer.openFile(name, mode, 2);
            layer.writeRecord(bytes("zz"));
            layer.closeAllFiles();
            EXPECT_EQ(listing(dir.path()), before) << name;
        }
    }
    {
        // Nothing closes this channel; leaving the block runs the destructor, which has to drop
        // the write.
        FileLayer scoped(dir.path(), posix);
        scoped.openFile("SHIP.BAS", FileMode::Output);
        scoped.printLine("never completed");
    }
    EXPECT_EQ(listing(dir.path()), before);
}

// A folder, a pipe or a device under a shape file's name: no channel opens
// on it, nothing blocks on the pipe, and each is left as it was.
TEST_F(FileLayerTest, ANameTakenByWhatIsNoFileIsAnAccessError) {
    make(dir.path(), {{"SHIP.BAS", "<dir>"}});
    // Opening a pipe for reading normally waits for a writer, so a layer that opened it plainly
    // would hang the test here.
    ASSERT_EQ(::mkfifo((dir.path() / "PIPE.VGA").c_str(), 0666), 0);
    stdfs::create_symlink("/dev/null", dir.path() / "NULL.VGA");
    for (const char* name : {"ship.bas", "pipe.vga", "NULL.VGA"}) {
        for (FileMode mode : {FileMode::Output, FileMode::Append, FileMode::Random}) {
            // Open, write and close are wrapped together, so the test fixes the error number but
            // not the step that raises it.
            EXPECT_EQ(errorOf([&] {
                          layer.openFile(name, mode);
                          layer.writeRecord(bytes("x"));
                          layer.closeFile();
                      }),
                      kPathFileAccess)
                << name;
            EXPECT_FALSE(layer.isOpen());
        }
    }
    // symlink_status does not follow links, and it asks about the entry without opening it, so
    // looking at the pipe cannot block.
    const stdfs::file_status pipe = stdfs::symlink_status(dir.path() / "PIPE.VGA");
    EXPECT_EQ(pipe.type(), stdfs::file_type::fifo);
    EXPECT_TRUE(stdfs::is_symlink(dir.path() / "NULL.VGA"));
    EXPECT_TRUE(stdfs::is_directory(dir.path() / "SHIP.BAS"));
    // Counts the directory's raw entries, hidden names included, so a temporary file left behind
    // by a refused write would show.
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir.path()), stdfs::directory_iterator()), 3);
}

TEST(FileLayerDirectory, AMissingDirectoryIsPathNotFound) {
    TempDir dir;
    put(dir.path(), "FILE", "x");
    PosixFileSystem posix;
    // Two ways for the directory to be unusable: nothing has that name, or a regular file does.
    // Both must give the same error in each mode.
    for (const stdfs::path& where : {dir.path() / "missing", dir.path() / "FILE"}) {
        FileLayer layer(where, posix);
        for (FileMode mode : {FileMode::Output, FileMode::Append, FileMode::Random})
            EXPECT_EQ(errorOf([&] { layer.openFile("SHIP.BAS", mode); }), kPathNotFound) << where;
    }
    EXPECT_EQ(listing(dir.path()), (Listing{{"FILE", "x"}}));
}

// A 4 GB file in the folder is measured and read without being loaded.
TEST(FileLayerDirectory, AHugeFileIsReadWithoutLoadingIt) {
    TempDir dir;
    // Three bytes more than 32 bits can count: a length cut to 32 bits would come out as 3.
    const std::uint64_t size = (std::uint64_t{1} << 32) + 3;
    {
        const int fd = ::open((dir.path() / "BIG.VGA").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);  // sparse: no disk used
        ASSERT_EQ(::pwrite(fd, "\x43\x0c", 2, 0), 2);
        ::close(fd);
    }
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves far more address space than this limit allows, so builds with
    // it skip the limit and check just the length and the first record.
    rlimit old{};
    ::getrlimit(RLIMIT_AS, &old);
    rlimit tight = old;
    // The soft limit may not exceed the hard one, so the smaller of the hard limit and 1 GiB is
    // taken.
    tight.rlim_cur = std::min<rlim_t>(old.rlim_max, rlim_t{1} << 30);
    ::setrlimit(RLIMIT_AS, &tight);  // a 4 GB allocation would fail now
#endif
    PosixFileSystem posix;
    FileLayer layer(dir.path(), posix);
    layer.openFile("big.vga", FileMode::Random, 2);
    const std::uint64_t length = layer.fileLength();
    const Bytes first = layer.readRecord();
    layer.closeFile();
#if !defined(__SANITIZE_ADDRESS__)
    ::setrlimit(RLIMIT_AS, &old);
#endif
    // The results are compared after the limit is lifted, so that reporting a failure has memory
    // to work with.
    EXPECT_EQ(length, size);
    EXPECT_EQ(first, (Bytes{0x43, 0x0c}));
}

}  // namespace
}  // namespace tessaro
