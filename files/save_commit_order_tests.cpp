// A save cut short between the renames that publish its files (the power
// gone, the editor killed) never leaves a block in NAME.BAS without its
// data file: the data files come first, the program file last.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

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

void saveAndDie(const TempDir& dir, const std::string& keys, int killAt) {
    KilledAtRename fs(killAt);
    ScriptedEditor e(keys);
    e.ed.keepFilesIn(dir.path(), fs);
    e.open(12);
    for (int b = 1; b <= 3; ++b)
        for (int x = 1; x <= 25; ++x) e.ed.buffers->cell(b, x, b) = static_cast<int16_t>(b);
    restartEditing(e.ed);
    e.loop();
}

TEST(SaveCommitOrderDeathTest, AKillBetweenTheRenamesLeavesNoBlockWithoutItsData) {
    struct Case {
        const char* what;
        Listing before;
        std::string keys;
        int dataFiles;
    };
    const std::vector<Case> cases{
        {"a new file", {}, "S Enter \"ship\" Enter", 1},
        {"a block added", {{"SHIP.BAS", "screen 12\r\n"}}, "S Enter \"ship\" Enter Space Enter", 1},
        {"three frames", {}, "M Enter \"ship\" Enter Space Space", 3},
    };
    for (const Case& c : cases) {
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

}  // namespace
}  // namespace tessaro
