/*
 * Loads key scripts from real files and from a string stream passed as standard input. The fixture
 * makes a scratch directory before each test and removes it afterwards; write() puts a script
 * there and returns the path for loadKeyScript. Since the string stream is not std::cin, the
 * loader reads it as a stream and not through the process's descriptor. Loaded scripts are judged
 * by their steps, refused ones by the message that refusal() returns.
 */
#include "device/headless/script_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tessaro {
namespace {

namespace fs = std::filesystem;

class ScriptFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        dir_ = fs::temp_directory_path() / ("tessaro_script_file_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& text) const {
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before its path is returned.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }

    // The message loadKeyScript refuses path with; "" when it loads.
    std::string refusal(const std::string& path, const std::string& standardInput = "") const {
        std::istringstream in(standardInput);
        try {
            loadKeyScript(path, in);
        } catch (const KeyScriptError& e) {
            return e.what();
        }
        return "";
    }

    fs::path dir_;
};

TEST_F(ScriptFile, ReadsAFileOrStandardInput) {
    std::istringstream unused;
    EXPECT_EQ(loadKeyScript(write("k.txt", "Up \"ab\" idle:2"), unused).size(), 4u);
    std::istringstream in("Esc wait:1");
    const KeyScript fromInput = loadKeyScript("-", in);
    ASSERT_EQ(fromInput.size(), 2u);
    EXPECT_EQ(std::get<ScriptKey>(fromInput[0]).key, "\x1b");
}

// A byte-order mark at the start, as many editors save UTF-8, is skipped in a
// file and on standard input alike; lines and columns count from after it.
TEST_F(ScriptFile, AByteOrderMarkAtTheStartIsSkipped) {
    const std::string mark = "\xEF\xBB\xBF";
    std::istringstream unused;
    const KeyScript fromFile = loadKeyScript(write("bom.txt", mark + "Up Esc"), unused);
    ASSERT_EQ(fromFile.size(), 2u);
    // H is 72, the scan code of Up; the length is given because the literal starts with NUL.
    EXPECT_EQ(std::get<ScriptKey>(fromFile[0]).key, std::string("\0H", 2));
    std::istringstream in(mark + "Esc\n");
    const KeyScript fromInput = loadKeyScript("-", in);
    ASSERT_EQ(fromInput.size(), 1u);
    EXPECT_EQ(std::get<ScriptKey>(fromInput[0]).key, "\x1b");
    std::istringstream onlyMark(mark);
    EXPECT_TRUE(loadKeyScript("-", onlyMark).empty());

    EXPECT_EQ(refusal(write("late.txt", mark + "Bogus")),
              "'" + (dir_ / "late.txt").string() + "', line 1, column 1: unknown key 'Bogus'");
    EXPECT_EQ(refusal("-", "Up " + mark), "standard input, line 1, column 4: unknown key '\\xEF\\xBB\\xBF'")
        << "only a mark at the very start is skipped";
    // With the first mark gone, the second joins Up into one token at column 1.
    EXPECT_EQ(refusal("-", mark + mark + "Up"), "standard input, line 1, column 1: unknown key '\\xEF\\xBB\\xBFUp'")
        << "one mark, not every one";
}

TEST_F(ScriptFile, RefusalsSayWhatIsWrongWithWhichScript) {
    fs::create_directory(dir_ / "sub");
    const std::string bad = write("bad.txt", "Up\n Bogus");
    struct Case {
        std::string path, standardInput, message;
    };
    // A directory can be opened for reading, so it is refused by its file type; the missing file
    // already fails at open, whose error text ends the message.
    const Case cases[] = {
        {(dir_ / "sub").string(), "", "'" + (dir_ / "sub").string() + "' is a directory, not a key script"},
        {(dir_ / "none.txt").string(),
         "",
         "cannot read the key script '" + (dir_ / "none.txt").string() + "': No such file or directory"},
        {bad, "", "'" + bad + "', line 2, column 2: unknown key 'Bogus'"},
        {"-", "Up \"open", "standard input, line 1, column 4: unterminated quote"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.path, c.standardInput), c.message) << c.path;
}

// The limit is a size a script may have, not one byte less; one byte more is
// refused before the text is parsed.
TEST_F(ScriptFile, AScriptOfTheLimitLoadsAndOneByteMoreIsRefused) {
    // 64 MiB is 67108864 bytes: 67108862 spaces and the two letters of Up.
    const std::string atLimit = write("limit.txt", std::string(kMaxKeyScriptBytes - 2, ' ') + "Up");
    EXPECT_EQ(refusal(atLimit), "");
    std::ofstream(atLimit, std::ios::app) << ' ';
    // The file's size, now 67108865, is enough to refuse it before any of it is read.
    EXPECT_NE(refusal(atLimit).find("larger than 64 MiB"), std::string::npos);
}

}  // namespace
}  // namespace tessaro
