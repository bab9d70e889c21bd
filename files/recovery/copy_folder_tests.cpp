/*
 * Checks which recovery copies a RecoveryFolder offers, leaves alone, sets aside or removes,
 * against real files in a temporary folder. Copies, locks and temporary files are laid down by
 * hand under the names an editor would use; then the store is asked, and the folder's listing and
 * the lines in aside show what it did. EndedEditors says which process ids have ended and HeldLock
 * plays another running editor, so one process can act as several. The last two tests make an open
 * and a write fail.
 */
#include "files/recovery/copy_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "disk/temp_names.h"
#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

using namespace tessaro::testing;

// The real disk, on which the processes of the ids given have ended.
struct EndedEditors : FaultyFileSystem {
    std::set<long> ended;
    bool processRunning(long pid) override { return ended.count(pid) == 0; }
};

// The lock a running editor holds beside its copy, held by the test through
// an open file of its own, as another process would hold it.
class HeldLock {
public:
    // The lock file is made when missing but its folder is not, so the folder has to exist first.
    // flock ties the lock to this one open of the file, so the store's own open of the same name
    // is refused the lock even within one process.
    explicit HeldLock(const std::filesystem::path& copy)
        : fd_(::open(RecoveryFolder::lockOf(copy).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) ADD_FAILURE() << "the lock was not taken";
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int fd_;
};

// The time and the colour tell copies apart under ==. The colour must be one the default screen
// mode has, or decodeRecoveryCopy refuses the copy; the tests stay at 9 or below.
RecoveryCopy copyWritten(std::int64_t at, int16_t colour) {
    RecoveryCopy copy;
    copy.writtenAt = at;
    copy.unsaved = true;
    copy.buffers.cell(1, 1, 1) = colour;
    return copy;
}

// The copy an editor with the given process id on this host leaves.
std::filesystem::path leftBy(EndedEditors& fs, const std::filesystem::path& folder, const std::filesystem::path& shapes,
                             long pid, const RecoveryCopy& copy) {
    const std::string name = shapeFolderKey(shapes) + "." + writerTag({pid, fs.self().host}) + ".copy";
    const std::vector<std::uint8_t> bytes = encodeRecoveryCopy(copy);
    // No lock file is written, so lockHeld finds nothing to open and the copy counts as an ended
    // editor's.
    put(folder, name, std::string(bytes.begin(), bytes.end()));
    fs.ended.insert(pid);
    return folder / name;
}

TEST(RecoveryFolder, TheStateFolderOfTheUser) {
    EXPECT_EQ(defaultRecoveryFolder("/s", "/home/p"), std::filesystem::path("/s/tessaro"));
    EXPECT_EQ(defaultRecoveryFolder("state", "/home/p"), std::filesystem::path("/home/p/.local/state/tessaro"));
    EXPECT_EQ(defaultRecoveryFolder(nullptr, "/home/p"), std::filesystem::path("/home/p/.local/state/tessaro"));
    // A copy is wanted and there is nowhere to keep it: the store of the
    // empty folder says so at every write, and writes nothing in the
    // current folder.
    EXPECT_EQ(defaultRecoveryFolder("", nullptr), std::filesystem::path());
    EXPECT_EQ(defaultRecoveryFolder(nullptr, "p"), std::filesystem::path());
    TempDir dir;
    // The current folder belongs to the whole process, so it is noted here and put back below.
    // Inside the empty temporary folder, anything written to a relative path would show in the
    // listing.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EndedEditors fs;
    RecoveryFolder nowhere({}, dir.path(), fs);
    std::vector<std::string> aside;
    EXPECT_EQ(nowhere.keep(copyWritten(1, 1)), ENOENT);
    EXPECT_FALSE(nowhere.newestLeft(aside));
    nowhere.forget();
    std::filesystem::current_path(before);
    EXPECT_TRUE(listing(dir.path()).empty());
}

TEST(RecoveryFolder, EachShapeFolderHasAKeyOfItsOwn) {
    TempDir dir;
    // Both folders are made first because weakly_canonical resolves names against what exists; the
    // spellings with . and .. then lead to the same path and so to the same hash.
    std::filesystem::create_directory(dir.path() / "a");
    std::filesystem::create_directory(dir.path() / "b");
    const std::string a = shapeFolderKey(dir.path() / "a");
    EXPECT_EQ(a.size(), 16u);
    EXPECT_EQ(shapeFolderKey(dir.path() / "a" / "."), a);
    EXPECT_EQ(shapeFolderKey(dir.path() / "b" / ".." / "a"), a);
    EXPECT_NE(shapeFolderKey(dir.path() / "b"), a);
}

TEST(RecoveryFolder, TheNewestCopyOfAnEndedEditorIsOfferedNeverARunningOnes) {
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "state" / "tessaro", shapes = dir.path();
    EndedEditors fs;
    RecoveryFolder store(folder, shapes, fs);
    std::vector<std::string> aside;
    EXPECT_FALSE(store.newestLeft(aside)) << "no folder yet";
    std::filesystem::create_directories(folder);
    const std::string running = shapeFolderKey(shapes) + "." + writerTag({555, fs.self().host}) + ".copy";
    // These bytes would not decode: had the store read them, a line would turn up in aside, which
    // is checked to be empty below.
    put(folder, running, "a running editor's, never read");
    const HeldLock runningLock(folder / running);
    // Temporary files of copies cut short: an ended editor's goes, a running one's stays.
    const std::string host = writerTag({1, fs.self().host}).substr(2);
    // A dot, the copy's name, the writer's tag with a number between id and host, then .tmp. What
    // sets the two files apart is the writer: 111 has ended, 555 has not.
    put(folder, "." + shapeFolderKey(shapes) + ".111-" + host + ".copy.111-4-" + host + ".tmp", "cut short");
    put(folder, "." + running + ".555-2-" + host + ".tmp", "being written");
    fs.ended.insert(111);

    // Of the four below, two qualify, and 9 is later than 5, so 222's comes first. The copy
    // written at 99 would win if the key were not compared.
    leftBy(fs, folder, shapes, 111, copyWritten(5, 2));
    leftBy(fs, folder, shapes, 222, copyWritten(9, 3));
    leftBy(fs, folder, dir.path() / "other", 333, copyWritten(99, 4));
    put(folder, shapeFolderKey(shapes) + ".444-elsewhere.copy", "another host's: never judged");
    auto found = store.newestLeft(aside);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->copy, copyWritten(9, 3));
    store.discard(*found);
    found = store.newestLeft(aside);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->copy, copyWritten(5, 2));
    store.discard(*found);
    EXPECT_FALSE(store.newestLeft(aside));
    EXPECT_TRUE(aside.empty());
    EXPECT_EQ(listing(folder).size(), 5u)
        << "the running editor's with its lock and its temporary file, the other folder's and the other host's stay";
    EXPECT_EQ(listing(folder).count("." + running + ".555-2-" + host + ".tmp"), 1u);
    ASSERT_EQ(store.keep(copyWritten(50, 1)), 0);
    EXPECT_EQ(listing(folder).size(), 7u) << "its copy and its lock";
    store.forget();
    EXPECT_EQ(listing(folder).count(store.ownCopy().filename().string()), 0u);
}

TEST(RecoveryFolder, AnEditorRunsWhileItsLockIsHeldWhateverProcessHasItsIdNow) {
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "state", shapes = dir.path();
    EndedEditors fs;
    std::filesystem::create_directories(folder);
    RecoveryFolder store(folder, shapes, fs);
    std::vector<std::string> aside;
    // Each process below runs (none is in fs.ended): their ids were given
    // to other programs after the editors that wrote the copies were killed.
    const auto named = [&](long pid) {
        return folder / (shapeFolderKey(shapes) + "." + writerTag({pid, fs.self().host}) + ".copy");
    };
    // Unlike leftBy, this does not mark the process as ended, so the lock alone decides.
    const auto write = [&](long pid, const RecoveryCopy& copy) {
        const std::vector<std::uint8_t> bytes = encodeRecoveryCopy(copy);
        put(folder, named(pid).filename().string(), std::string(bytes.begin(), bytes.end()));
    };
    write(10, copyWritten(3, 3));  // an older editor's: no lock file
    write(20, copyWritten(2, 2));  // killed: its lock file is left, free
    put(folder, RecoveryFolder::lockOf(named(20)).filename().string(), "");
    write(30, copyWritten(9, 9));  // running: its lock is held
    const HeldLock running(named(30));
    // Written at 3, then at 2: the copy written at 9 is the newest, but its lock is held, so
    // newestLeft passes over it before comparing times. Discarding each one lets the next call
    // reach the other.
    for (const RecoveryCopy& expected : {copyWritten(3, 3), copyWritten(2, 2)}) {
        const auto found = store.newestLeft(aside);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->copy, expected);
        store.discard(*found);
    }
    EXPECT_FALSE(store.newestLeft(aside));
    const Listing after = listing(folder);
    EXPECT_EQ(after.size(), 2u) << "the running editor's copy and lock stay, the killed one's lock went with its copy";
    EXPECT_EQ(after.count(RecoveryFolder::lockOf(named(30)).filename().string()), 1u);

    // A lock left by an editor that ended with nothing unsaved goes at the
    // next start; a held one stays.
    put(folder, RecoveryFolder::lockOf(named(40)).filename().string(), "");
    // With its copy gone, lock 30 is looked at by removeFreeLock just as lock 40 is. tryLock
    // succeeds for 40, which is removed, and is refused for 30, so one file is left.
    std::filesystem::remove(named(30));
    EXPECT_FALSE(store.newestLeft(aside));
    EXPECT_EQ(listing(folder).size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(RecoveryFolder::lockOf(named(30))));
}

TEST(RecoveryFolder, AStoreHoldsItsLockFromItsFirstCopyToItsEnd) {
    TempDir dir;
    EndedEditors fs;
    const std::filesystem::path folder = dir.path() / "state";
    {
        RecoveryFolder first(folder, dir.path(), fs);
        ASSERT_EQ(first.keep(copyWritten(7, 7)), 0) << "the folder is made when missing";
        std::vector<std::string> aside;
        // Marking this very process as ended leaves the held lock as the one sign that first still
        // runs.
        fs.ended.insert(fs.self().pid);
        // The second store has the same process id and so the same own name, but holds no lock
        // itself. It therefore asks lockHeld, whose separate open of the file is refused the lock.
        // Its destructor, with no lock to give up, removes nothing.
        EXPECT_FALSE(RecoveryFolder(folder, dir.path(), fs).newestLeft(aside))
            << "a running editor's copy, though its process id says it has ended";
        // The lock outlives forget, so the second keep finds it still valid and uses it again.
        first.forget();
        ASSERT_EQ(first.keep(copyWritten(8, 8)), 0);
        EXPECT_EQ(listing(folder).size(), 2u);
    }
    EXPECT_EQ(listing(folder).size(), 1u) << "the lock file goes at the end, the copy stays";
    // One under this editor's own name is an ended editor's with the same
    // process id.
    RecoveryFolder again(folder, dir.path(), fs);
    std::vector<std::string> aside;
    // This store has kept nothing, so lockFd_ is still -1 and the copy under its own name is not
    // skipped.
    const auto found = again.newestLeft(aside);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->copy, copyWritten(8, 8));
}

TEST(RecoveryFolder, CopiesThatCannotBeUsedAreSetAsideNeverReadThrough) {
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "state", shapes = dir.path();
    std::filesystem::create_directory(folder);
    EndedEditors fs;
    RecoveryFolder store(folder, shapes, fs);
    std::vector<std::uint8_t> damaged = encodeRecoveryCopy(copyWritten(1, 1));
    // The 26 header bytes end well before byte 300, so the mark, format and length still pass and
    // the checksum is what refuses the copy.
    damaged[300] ^= 1;
    const auto damagedPath = leftBy(fs, folder, shapes, 11, copyWritten(1, 1));
    put(folder, damagedPath.filename().string(), std::string(damaged.begin(), damaged.end()));
    const auto longPath = leftBy(fs, folder, shapes, 12, copyWritten(2, 1));
    // One byte over the limit: readWhole stops at the size with EFBIG, before any byte is read or
    // decoded.
    put(folder, longPath.filename().string(), std::string(recoveryCopyBytes() + 1, 'x'));
    const auto folderPath = leftBy(fs, folder, shapes, 13, copyWritten(3, 1));
    std::filesystem::remove(folderPath);
    std::filesystem::create_directory(folderPath);
    // A link to a good copy outside the state folder.
    const auto linkPath = leftBy(fs, folder, shapes, 14, copyWritten(4, 1));
    // The target decodes well, so following the link would offer it and the check for nothing
    // found would fail.
    std::filesystem::rename(linkPath, dir.path() / "outside.copy");
    std::filesystem::create_symlink(dir.path() / "outside.copy", linkPath);

    std::vector<std::string> aside;
    EXPECT_FALSE(store.newestLeft(aside));
    ASSERT_EQ(aside.size(), 4u);
    const Listing after = listing(folder);
    for (const auto& path : {damagedPath, longPath, folderPath, linkPath}) {
        EXPECT_EQ(after.count(path.filename().string()), 0u) << path;
        EXPECT_EQ(after.count(path.filename().string() + ".refused"), 1u) << path;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(linkPath.string() + ".refused"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "outside.copy")) << "what the link names is left alone";
    // Each line names the copy, why it was refused and where it went.
    const std::pair<std::filesystem::path, std::string> reasons[] = {
        {damagedPath, "was not used: it is damaged"},
        {longPath, "is too long"},
        {folderPath, "is not a file"},
        {linkPath, "is a link, which is never followed"},
    };
    for (const auto& [path, why] : reasons) {
        const std::string line = "The recovery copy " + path.string() + " " + why + "; it was set aside as " +
                                 path.filename().string() + ".refused.";
        // The lines come in the order the folder was listed, which is not fixed, so each is looked
        // for by its whole text and must occur once.
        EXPECT_EQ(std::count(aside.begin(), aside.end(), line), 1) << line;
    }
}

// The disk as an editor sees it when a copy is replaced by a link between
// the listing and the read: the open, which never follows a link, refuses it.
struct LinkAtTheRead : EndedEditors {
    std::filesystem::path copy;
    // The file on the disk stays a regular one, so the status check in readCopy lets it through
    // and the refusal comes from the open alone. The lock file has another name and goes to the
    // real disk.
    int open(const std::filesystem::path& p, OpenIntent intent, int& fd) override {
        if (p == copy) return ELOOP;
        return EndedEditors::open(p, intent, fd);
    }
};

TEST(RecoveryFolder, ACopyThatTurnsIntoALinkAtTheReadIsSetAsideAsALink) {
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "state";
    std::filesystem::create_directory(folder);
    LinkAtTheRead fs;
    fs.copy = leftBy(fs, folder, dir.path(), 11, copyWritten(1, 1));
    std::vector<std::string> aside;
    EXPECT_FALSE(RecoveryFolder(folder, dir.path(), fs).newestLeft(aside));
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0],
              "The recovery copy " + fs.copy.string() + " is a link, which is never followed; it was set aside as " +
                  fs.copy.filename().string() + ".refused.");
}

TEST(RecoveryFolder, AFailingDiskLeavesTheLastCopyWhole) {
    TempDir dir;
    EndedEditors fs;
    RecoveryFolder store(dir.path(), dir.path(), fs);
    ASSERT_EQ(store.keep(copyWritten(1, 7)), 0);
    // count gives the writes made so far, so the one after it, the first of the second keep, fails
    // as on a full disk.
    fs.failAt(Call::Write, fs.count(Call::Write) + 1, ENOSPC);
    EXPECT_EQ(store.keep(copyWritten(2, 8)), ENOSPC);
    const Listing after = listing(dir.path());
    ASSERT_EQ(after.size(), 2u) << "no temporary file is left beside the copy and its lock";
    const std::string& bytes = after.at(store.ownCopy().filename().string());
    const auto decoded = decodeRecoveryCopy(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(std::holds_alternative<RecoveryCopy>(decoded));
    // Colour 7 written at 1 is the first copy; nothing of the second reached it.
    EXPECT_TRUE(std::get<RecoveryCopy>(decoded) == copyWritten(1, 7));
}

}  // namespace
}  // namespace tessaro
