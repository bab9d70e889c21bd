// A save cut short between the renames that publish its files (the power
// gone, the editor killed) never leaves a block in NAME.BAS without its
// data file: the data files come first, the program file last, and the
// folder is synced after the last rename.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "context/editor_context.h"
#include "disk/file_system.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/scripted_editor.h"

namespace tessaro {
namespace {

using testing::Listing;
using testing::ScriptedEditor;
using testing::TempDir;

// The real file system, with the process ended at once, as by a kill,
// where its k-th rename would be made.
class KilledAtRename : public PosixFileSystem {
public:
    explicit KilledAtRename(int k) : left_(k) {}
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (--left_ == 0) _exit(9);
        return PosixFileSystem::rename(from, to);
    }

private:
    int left_;
};

// The real file system, recording the renames and the syncs of a folder in
// the order they are made.
class RecordingRenames : public PosixFileSystem {
public:
    struct Step {
        bool rename;                 // else a sync of the folder
        std::filesystem::path path;  // the name given, or the folder synced
    };
    std::vector<Step> steps;

    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        steps.push_back({true, to});
        return PosixFileSystem::rename(from, to);
    }
    int syncDirectory(const std::filesystem::path& d) override {
        steps.push_back({false, d});
        return PosixFileSystem::syncDirectory(d);
    }
};

void fillBuffers(ScriptedEditor& e) {
    for (int b = 1; b <= 3; ++b)
        for (int x = 1; x <= 25; ++x) e.ed.buffers->cell(b, x, b) = static_cast<int16_t>(b);
    restartEditing(e.ed);
}

struct SaveCase {
    const char* what;
    Listing before;
    std::string keys;
    int dataFiles;
};
const std::vector<SaveCase> kSaveCases{
    {"a new file", {}, "S Enter \"ship\" Enter", 1},
    {"a block added", {{"SHIP.BAS", "screen 12\r\n"}}, "S Enter \"ship\" Enter Space Enter", 1},
    {"three frames", {}, "M Enter \"ship\" Enter Space Space", 3},
};

void saveAndDie(const TempDir& dir, const std::string& keys, int killAt) {
    KilledAtRename fs(killAt);
    ScriptedEditor e(keys);
    e.ed.keepFilesIn(dir.path(), fs);
    e.open(12);
    fillBuffers(e);
    e.loop();
}

TEST(SaveCommitOrderDeathTest, AKillBetweenTheRenamesLeavesNoBlockWithoutItsData) {
    for (const SaveCase& c : kSaveCases) {
        for (int k = 1; k <= c.dataFiles + 1; ++k) {
            SCOPED_TRACE(std::string(c.what) + ", killed at rename " + std::to_string(k));
            TempDir dir;
            testing::make(dir.path(), c.before);
            EXPECT_EXIT(saveAndDie(dir, c.keys, k), ::testing::ExitedWithCode(9), "");
            Listing after = testing::listing(dir.path());
            // The renames done are data files, one each; the program file is as it was.
            const std::string program = c.before.count("SHIP.BAS") ? c.before.at("SHIP.BAS") : "";
            EXPECT_EQ(after.count("SHIP.BAS") ? after.at("SHIP.BAS") : "", program);
            after.erase("SHIP.BAS");
            size_t dataFiles = 0;
            for (const auto& [name, bytes] : after) dataFiles += name.ends_with(".VGA") && !bytes.empty();
            EXPECT_EQ(dataFiles, static_cast<size_t>(k - 1));
        }
    }
}

// A crash just after the save must find every file of it in the folder: the
// folder is synced once the last of them, the program file, is renamed.
TEST(SaveCommitOrder, TheFolderIsSyncedAfterTheLastRename) {
    for (const SaveCase& c : kSaveCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        testing::make(dir.path(), c.before);
        RecordingRenames fs;
        ScriptedEditor e(c.keys);
        e.ed.keepFilesIn(dir.path(), fs);
        e.open(12);
        fillBuffers(e);
        e.loop();
        std::vector<std::string> renamed;
        std::size_t lastRename = 0;
        for (std::size_t i = 0; i < fs.steps.size(); ++i) {
            if (!fs.steps[i].rename) continue;
            renamed.push_back(fs.steps[i].path.filename().string());
            lastRename = i;
        }
        ASSERT_EQ(renamed.size(), static_cast<std::size_t>(c.dataFiles) + 1);
        EXPECT_EQ(renamed.back(), "SHIP.BAS");
        bool synced = false;
        for (std::size_t i = lastRename + 1; i < fs.steps.size(); ++i)
            synced = synced || std::filesystem::equivalent(fs.steps[i].path, dir.path());
        EXPECT_TRUE(synced);
    }
}

}  // namespace
}  // namespace tessaro
