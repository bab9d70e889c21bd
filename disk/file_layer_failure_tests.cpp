/*
 * Checks that a save through FileLayer either completes or leaves the directory as it found it,
 * and that the caller gets the right BASIC-style error number. Some tests provoke real refusals
 * with permission bits and a file-size limit; the others put a FaultyFileSystem under the layer
 * and make a chosen call fail with a chosen errno. The pattern is to build a temporary directory,
 * run openFile, the writes and closeFile inside errorOf, then compare the number and a listing of
 * the directory. The large sweep first runs a sequence without faults to learn how many calls
 * there are to break.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include "disk/error_numbers.h"
#include "disk/file_layer.h"
#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/device/unprivileged_run.h"

namespace tessaro {
namespace {

namespace stdfs = std::filesystem;
using namespace tessaro::testing;

TEST(FileLayerFailures, AFileThatVanishesAfterTheListingCountsAsMissing) {
    TempDir dir;
    put(dir.path(), "SHIP.VGA", "abcd");
    FaultyFileSystem faulty;
    // The file was put there before the layer existed, so the first open counted is the layer's
    // own. The directory listing still shows SHIP.VGA, and the ENOENT on opening it stands for
    // another process deleting it in between.
    faulty.failAt(Call::Open, 1, ENOENT);
    FileLayer layer(dir.path(), faulty);
    layer.openFile("SHIP.VGA", FileMode::Random, 2);
    EXPECT_EQ(layer.fileLength(), 0u);
    EXPECT_EQ(layer.readRecord(), (Bytes{0, 0}));
    layer.closeFile();
}

// Permission bits do not bind root, so the channel work runs through asUnprivileged while the
// setup and the checks stay outside it. A read-only file still opens in random mode and gives up
// its first record; the refusal comes with the first write.
TEST(FileLayerRefusedWrites, RefusedWritesAreWriteProtectedAndRefusedReadsAnAccessError) {
    struct Case {
        const char* what;
        unsigned directoryMode;
        unsigned fileMode;
        FileMode mode;
        int number;
    };
    // The folder must be writable too: the new content goes to a file of its own.
    const Case cases[] = {
        {"writable file in read-only folder, output", 0555, 0666, FileMode::Output, kWriteProtected},
        {"writable file in read-only folder, append", 0555, 0666, FileMode::Append, kWriteProtected},
        {"writable file in read-only folder, random", 0555, 0666, FileMode::Random, kWriteProtected},
        {"read-only file, output", 0777, 0444, FileMode::Output, kWriteProtected},
        {"read-only file, append", 0777, 0444, FileMode::Append, kWriteProtected},
        {"read-only file, random", 0777, 0444, FileMode::Random, kWriteProtected},
        {"writable file and folder", 0777, 0666, FileMode::Append, 0},
        // What cannot be read is no write protection.
        {"unreadable file, random", 0777, 0222, FileMode::Random, kPathFileAccess},
        {"unreadable file, append", 0777, 0222, FileMode::Append, kPathFileAccess},
        {"unreadable folder", 0333, 0666, FileMode::Random, kPathFileAccess},
    };
    for (const Case& c : cases) {
        TempDir dir;
        put(dir.path(), "SHIP.BAS", "old");
        ::chmod((dir.path() / "SHIP.BAS").c_str(), c.fileMode);
        ::chmod(dir.path().c_str(), c.directoryMode);
        // Taken outside the unprivileged run, since an ordinary user could not list the folder of
        // mode 0333 at all.
        const Listing before = listing(dir.path());
        const std::optional<int> result = asUnprivileged([&] {
            PosixFileSystem posix;
            FileLayer layer(dir.path(), posix);
            try {
                layer.openFile("ship.bas", c.mode, 1);
                if (c.mode == FileMode::Random) {
                    // With a record length of 1 the first record of "old" is "o". The 250 matches
                    // no expected number in the table, so a wrong read cannot pass for one of the
                    // errors.
                    if (text(layer.readRecord()) != "o") return 250;  // reading is allowed
                    layer.writeRecord(bytes("x"));
                } else {
                    layer.printLine("new");
                }
                layer.closeFile();
                return 0;
            } catch (const DeviceError& e) {
                return e.number();
            }
        });
        if (!result) GTEST_SKIP() << "no unprivileged user to run as";
        EXPECT_EQ(*result, c.number) << c.what;
        // The one case that succeeds is an append, which turns "old" into "old" + "new" + CR LF.
        // The refused ones must leave name and content untouched.
        if (c.number != 0) EXPECT_EQ(listing(dir.path()), before) << c.what;
        else EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "oldnew\r\n"}})) << c.what;
    }
}

// A file-size limit makes the system refuse a write the way a full disk does.
TEST(FileLayerRefusedWrites, AWriteBeyondTheRoomLeftIsDiskFull) {
    TempDir dir;
    put(dir.path(), "SHIP.BAS", "old");
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    // Only the soft limit is lowered. An unprivileged process may raise that one again up to the
    // hard limit, which the restore below relies on.
    tight.rlim_cur = 1000;
    // By default SIGXFSZ kills the process that writes past the limit. With the signal ignored,
    // the write fails with EFBIG instead and the layer can turn it into an error number.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &tight);
    PosixFileSystem posix;
    FileLayer layer(dir.path(), posix);
    const int error = errorOf([&] {
        layer.openFile("SHIP.BAS", FileMode::Output);
        // A line is 46 characters plus CR LF, so 100 lines make 4800 bytes against a limit of
        // 1000. They fit in the default 64 KiB buffer, so the refusal may show as late as
        // closeFile, which is why that call is inside errorOf too.
        for (int i = 0; i < 100; ++i) layer.printLine("data 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17");
        layer.closeFile();
    });
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the signal's handling belong to the whole process, so both are put back before
    // the checks and before later tests write files.
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(error, kDiskFull);
    EXPECT_FALSE(layer.isOpen());
    EXPECT_EQ(listing(dir.path()), (Listing{{"SHIP.BAS", "old"}}));
}

// The save's steps, each run once cleanly to count the calls it makes and
// then once for every call failing with every errno the system might give.
struct Sequence {
    const char* what;
    // Serves twice: as the starting directory, and as the state that a run ending in an error must
    // leave behind.
    Listing before;
    std::function<void(FileLayer&)> run;
    Listing after;
};

// Opens the file in random mode first just to learn its length, which creates nothing when the
// file is missing. Length 0 covers both a missing and an empty file and leads to Output; "Rem"
// with CR LF has length 5 and leads to Append.
void saveProgram(FileLayer& l) {
    l.openFile("SHIP.BAS", FileMode::Random, 1);
    const std::uint64_t length = l.fileLength();
    l.closeFile();
    l.openFile("SHIP.BAS", length == 0 ? FileMode::Output : FileMode::Append);
    l.printLine("Rem The Tessaro Version 2.0");
    l.printLine("");
    l.printLine("defint a-z:screen  12");
    l.printLine("data 27,27,0,0");
    l.closeFile();
}

// Writes six records of two equal letters, "aa" to "ff", 12 bytes in all. Over an existing file of
// 18 bytes the last 6 stay, which gives "aabbccddeeffCDEFGH".
void saveData(const std::string& name, FileLayer& l) {
    l.openFile(name, FileMode::Random, 2);
    for (int i = 0; i < 6; ++i) {
        const std::uint8_t v = static_cast<std::uint8_t>('a' + i);
        l.writeRecord(Bytes{v, v});
    }
    l.closeFile();
}

// Together these take the layer through its ways of producing a file: created new, emptied, copied
// and extended, and copied with records replaced. Several ask for a name in another case than the
// one on the disk, so the lookup is part of what can fail.
const Sequence kSequences[] = {
    {"new program file",
     {{"OTHER.VGA", "x"}},
     saveProgram,
     {{"OTHER.VGA", "x"},
      {"SHIP.BAS", "Rem The Tessaro Version 2.0\r\n\r\ndefint a-z:screen  12\r\ndata 27,27,0,0\r\n"}}},
    {"program file emptied and rewritten",
     {{"SHIP.BAS", "old\r\n"}},
     [](FileLayer& l) {
         l.openFile("ship.bas", FileMode::Output);
         l.printLine("Rem");
         l.printLine("data 1,2");
         l.closeFile();
     },
     {{"SHIP.BAS", "Rem\r\ndata 1,2\r\n"}}},
    {"block appended",
     {{"ship.bas", "Rem\r\n"}},
     saveProgram,
     {{"ship.bas", "Rem\r\nRem The Tessaro Version 2.0\r\n\r\ndefint a-z:screen  12\r\ndata 27,27,0,0\r\n"}}},
    {"new data file", {}, [](FileLayer& l) { saveData("SHIP.VGA", l); }, {{"SHIP.VGA", "aabbccddeeff"}}},
    {"records over an existing data file",
     {{"ship0.VGA", "0123456789ABCDEFGH"}},
     [](FileLayer& l) { saveData("SHIP0.VGA", l); },
     {{"ship0.VGA", "aabbccddeeffCDEFGH"}}},
};

TEST(FileLayerFailures, EveryFailingCallOfASaveLeavesTheDirectoryAsItWas) {
    struct Mapping {
        int error;
        int number;
    };
    // Errors whose number does not depend on the step that met them (the
    // table below has those that do).
    const Mapping mappings[] = {
        {ENOSPC, kDiskFull},
        {EDQUOT, kDiskFull},
        {EROFS, kWriteProtected},
        {ENAMETOOLONG, kBadFileName},
        {EINVAL, kBadFileName},
        {ENOMEM, kOutOfMemory},
        {EMFILE, kTooManyFiles},
        {EIO, kDiskNotReady},
        {EBADF, kDiskNotReady},
    };
    for (const Sequence& s : kSequences) {
        // No fault is set here, so it just counts calls. It is declared outside the block below
        // because the counts are read after that layer and its directory are gone.
        FaultyFileSystem clean;
        {
            TempDir dir;
            make(dir.path(), s.before);
            FileLayer layer(dir.path(), clean, 4);  // small buffers: many reads and writes
            s.run(layer);
            // An ASSERT, because call counts from a run that went wrong would make the sweep below
            // meaningless.
            ASSERT_EQ(listing(dir.path()), s.after) << s.what;
        }
        int points = 0;
        for (Call call : kAllCalls) {
            // Up to its k-th call a faulty run does the same as the clean one, so counting to the
            // clean total reaches each call once. A kind of call the sequence does not make has a
            // count of 0 and is skipped.
            for (int k = 1; k <= clean.count(call); ++k) {
                for (const Mapping& m : mappings) {
                    ++points;
                    TempDir dir;
                    make(dir.path(), s.before);
                    FaultyFileSystem faulty;
                    faulty.failAt(call, k, m.error);
                    FileLayer layer(dir.path(), faulty, 4);
                    const int number = errorOf([&] { s.run(layer); });
                    const std::string where = std::string(s.what) + ", " + callName(call) + " " + std::to_string(k) +
                                              ", errno " + std::to_string(m.error);
                    EXPECT_FALSE(layer.isOpen()) << where;
                    // These two kinds of call may fail without an error being thrown, and then the
                    // save must be complete. When they do raise one, as a failed close of the
                    // written file does, the stricter checks below apply.
                    if (number == 0 && (call == Call::Close || call == Call::SyncDirectory)) {
                        // Closing a file that was only read loses nothing, and
                        // the folder is synced only once the file is in place.
                        EXPECT_EQ(listing(dir.path()), s.after) << where;
                        continue;
                    }
                    EXPECT_EQ(number, m.number) << where;
                    EXPECT_EQ(listing(dir.path()), s.before) << where;
                    // Not wrapped in errorOf, so an exception from a channel that was still taken
                    // would fail the test.
                    layer.openFile("SHIP.BAS", FileMode::Random, 1);  // the channel is free again
                    layer.closeFile();
                }
            }
        }
        // Guards against loops that ran nothing. Each counted call adds one point for each of the
        // 9 mappings, so passing takes at least 3 calls: 3 * 9 = 27.
        EXPECT_GT(points, 20) << s.what;
    }
}

// One errno means different things by what the channel was doing: a refused
// listing or read is an access error, a refused write is write protection.
TEST(FileLayerFailures, AnErrorsNumberDependsOnTheStepThatMetIt) {
    struct Step {
        const char* what;
        Call call;
        FileMode mode;
        const char* name;  // SHIP.BAS is there, NEW.BAS is not
    };
    // The first call of the given kind is the one that fails, so mode and name decide which step
    // that is. For the existing SHIP.BAS the first open is a read in Append and a question about
    // writing in Output; for NEW.BAS it creates the file to be written.
    const Step steps[] = {
        {"listing the folder", Call::List, FileMode::Random, "SHIP.BAS"},
        {"opening a file to read it", Call::Open, FileMode::Append, "SHIP.BAS"},
        {"asking whether a file may be written", Call::Open, FileMode::Output, "SHIP.BAS"},
        {"creating the new file", Call::Open, FileMode::Output, "NEW.BAS"},
        {"renaming it into place", Call::Rename, FileMode::Output, "NEW.BAS"},
    };
    struct Row {
        int error;
        int numbers[5];  // by step, as above
    };
    // Zero is what errorOf gives when nothing was thrown, so in those columns the save is expected
    // to go on and succeed.
    constexpr int kVanished = 0;  // a file gone since the listing counts as missing
    const Row rows[] = {
        {EACCES, {kPathFileAccess, kPathFileAccess, kWriteProtected, kWriteProtected, kWriteProtected}},
        {EPERM, {kPathFileAccess, kPathFileAccess, kWriteProtected, kWriteProtected, kWriteProtected}},
        {EROFS, {kWriteProtected, kWriteProtected, kWriteProtected, kWriteProtected, kWriteProtected}},
        {ENOENT, {kPathNotFound, kVanished, kVanished, kPathNotFound, kPathNotFound}},
        {ENOTDIR, {kPathNotFound, kPathNotFound, kPathNotFound, kPathNotFound, kPathNotFound}},
        {EISDIR, {kPathFileAccess, kPathFileAccess, kPathFileAccess, kPathFileAccess, kPathFileAccess}},
        {ENXIO, {kPathFileAccess, kPathFileAccess, kPathFileAccess, kPathFileAccess, kPathFileAccess}},
        {ELOOP, {kPathNotFound, kPathFileAccess, kPathFileAccess, kPathFileAccess, kPathFileAccess}},
        {ENOSPC, {kDiskFull, kDiskFull, kDiskFull, kDiskFull, kDiskFull}},
        {EMFILE, {kTooManyFiles, kTooManyFiles, kTooManyFiles, kTooManyFiles, kTooManyFiles}},
        {EIO, {kDiskNotReady, kDiskNotReady, kDiskNotReady, kDiskNotReady, kDiskNotReady}},
    };
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            const Step& step = steps[i];
            TempDir dir;
            make(dir.path(), {{"SHIP.BAS", "old\r\n"}});
            const Listing before = listing(dir.path());
            FaultyFileSystem faulty;
            faulty.failAt(step.call, 1, row.error);
            FileLayer layer(dir.path(), faulty);
            // The listing step uses a random channel, on which printLine would be a bad file mode.
            // Its column holds no zero, so openFile must throw before printLine is reached.
            const int number = errorOf([&] {
                layer.openFile(step.name, step.mode);
                layer.printLine("new");
                layer.closeFile();
            });
            EXPECT_EQ(number, row.numbers[i]) << "errno " << row.error << ", " << step.what;
            if (number != 0) {
                EXPECT_EQ(listing(dir.path()), before) << "errno " << row.error << ", " << step.what;
            }
        }
    }
}

// Network file systems report a failed write when the file is closed.
TEST(FileLayerFailures, AFailingCloseOfTheNewFileIsReported) {
    TempDir dir;
    FaultyFileSystem faulty;
    // The directory is empty, so there is no existing file whose close could come before that of
    // the new one.
    faulty.failAt(Call::Close, 1, EDQUOT);
    FileLayer layer(dir.path(), faulty);
    layer.openFile("SHIP.BAS", FileMode::Output);
    layer.printLine("Rem");
    // Opening and printing stand outside errorOf and must succeed; the error has to come from
    // closeFile, the last point where the caller can still learn that the data was lost.
    EXPECT_EQ(errorOf([&] { layer.closeFile(); }), kDiskFull);
    EXPECT_TRUE(listing(dir.path()).empty());
}

}  // namespace
}  // namespace tessaro
