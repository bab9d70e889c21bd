#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/binary_run.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using testing::contentsOf;
using testing::RunResult;
const auto quoted = testing::shellQuoted;

// The text screen's rows as one line: a long folder wraps at column 80.
std::string joined(std::string text) {
    std::erase(text, '\n');
    return text;
}

// The real binary with --documents, in a home of the test's own whose
// documents folder the desktop's user-dirs.dirs names.
class DocumentsOption : public testing::BinaryTest {
protected:
    fs::path home() const { return path("home"); }
    void nameDocuments(const std::string& line) const {
        fs::create_directories(home() / ".config");
        std::ofstream(home() / ".config" / "user-dirs.dirs") << "# from the desktop\n" << line << "\n";
    }
    RunResult runKeys(const std::string& keys, const std::string& args = "--documents") const {
        const fs::path k = script(keys);
        fs::create_directories(home());
        return runShell("--headless --no-title " + args + " --keys " + quoted(k.string()),
                        "-u XDG_CONFIG_HOME HOME=" + quoted(home().string()));
    }
};

TEST_F(DocumentsOption, ShapesGoToTessaroInTheDocumentsFolder) {
    nameDocuments("XDG_DOCUMENTS_DIR=\"$HOME/Schoolwork\"");
    const fs::path folder = home() / "Schoolwork" / "Tessaro";
    const RunResult r = runKeys("Enter Right S Enter \"rocket\" Enter wait:60 Esc Enter");
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fs::file_size(folder / "ROCKET.VGA"), 672u);
    EXPECT_TRUE(fs::exists(folder / "ROCKET.BAS"));
    EXPECT_FALSE(fs::exists(path("ROCKET.VGA"))) << "saved in the current folder too";
    EXPECT_NE(r.out.find("This TESRO is used  1.0 Minutes\n\nShapes are saved in "), std::string::npos) << r.out;
    EXPECT_NE(joined(r.out).find("Shapes are saved in " + folder.string()), std::string::npos) << r.out;

    // A later run loads it from there: saved again, it gives the same data.
    const RunResult again = runKeys("L Enter \"rocket\" Enter S Enter \"copy\" Enter");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(contentsOf(folder / "COPY.VGA"), contentsOf(folder / "ROCKET.VGA"));
}

// Nothing saved, nothing made; without user-dirs.dirs the folder is ~/Tessaro.
TEST_F(DocumentsOption, TheFolderIsMadeOnlyBySavingAndIsTessaroAtHomeWithoutADocumentsFolder) {
    const RunResult looked = runKeys("L Enter \"rocket\" Enter Space Esc Enter");
    ASSERT_TRUE(looked.exited);
    EXPECT_EQ(looked.status, 0) << looked.err;
    EXPECT_FALSE(fs::exists(home() / "Tessaro")) << "made without a save";
    EXPECT_NE(joined(looked.out).find("Shapes are saved in " + (home() / "Tessaro").string()), std::string::npos)
        << looked.out;

    const RunResult saved = runKeys("S Enter \"ship\" Enter");
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_TRUE(fs::exists(home() / "Tessaro" / "SHIP.VGA"));
}

// Without the option the shapes stay in the current folder and the exit
// screen is the old one.
TEST_F(DocumentsOption, WithoutItTheCurrentFolderAsBefore) {
    nameDocuments("XDG_DOCUMENTS_DIR=\"$HOME/Schoolwork\"");
    const RunResult r = runKeys("S Enter \"ship\" Enter Esc Enter", "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(path("SHIP.VGA")));
    EXPECT_FALSE(fs::exists(home() / "Schoolwork"));
    EXPECT_EQ(r.out.find("Shapes are saved"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tessaro
