#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/binary_run.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using Outcome = testing::RunResult;
using testing::shellQuoted;

// One short line of plain text: what a terminal can show as it is.
::testing::AssertionResult oneShortPlainLine(const std::string& text) {
    if (text.empty() || text.back() != '\n' || text.find('\n') != text.size() - 1)
        return ::testing::AssertionFailure() << "not one line (" << text.size() << " bytes)";
    if (text.size() > 400) return ::testing::AssertionFailure() << "a line of " << text.size() << " bytes";
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c > 126) return ::testing::AssertionFailure() << "byte " << int(c) << " at " << i;
    }
    return ::testing::AssertionSuccess();
}

// The binary run on scripts that must be refused before anything runs. A run
// that does not end is cut off, so that it fails instead of hanging.
class KeyScriptLimits : public testing::BinaryTest {
protected:
    // keysAndInput: the --keys argument and the redirection of standard
    // input, as the shell should see them.
    Outcome run(const std::string& keysAndInput) const {
        return runShell("--headless --no-title --screenshot shot.png --keys " + keysAndInput);
    }

    void expectRefused(const Outcome& r, const std::string& mentions) const {
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_TRUE(oneShortPlainLine(r.err)) << r.err.substr(0, 200);
        EXPECT_NE(r.err.find(mentions), std::string::npos) << r.err.substr(0, 200);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(path("shot.png"))) << "nothing ran";
    }
};

TEST_F(KeyScriptLimits, WhatIsNoScriptOrTooLargeIsRefused) {
    fs::create_directory(path("scripts"));
    {
        std::ofstream(path("huge.txt"));
        fs::resize_file(path("huge.txt"), (std::uintmax_t{64} << 20) + 1);
    }
    struct Case {
        std::string keysAndInput, mentions;
    };
    const std::vector<Case> cases{
        {"scripts", "directory"},
        {"- <scripts", "directory"},
        {"/dev/zero", "64 MiB"},
        {"- </dev/urandom", "64 MiB"},
        {"- </dev/zero", "64 MiB"},
        {"huge.txt", "64 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keysAndInput);
        expectRefused(run(c.keysAndInput), c.mentions);
    }
}

// A script saved with a UTF-8 byte-order mark runs, from a file and from
// standard input.
TEST_F(KeyScriptLimits, AByteOrderMarkAtTheStartIsNoKey) {
    script(
        "\xEF\xBB\xBF"
        "Esc Enter\n");
    for (const std::string keys : {"keys.txt", "- <keys.txt"}) {
        SCOPED_TRACE(keys);
        const Outcome r = run(keys);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("This TESRO is used"), std::string::npos) << "Esc Enter reached the exit screen";
    }
}

TEST_F(KeyScriptLimits, IdleCountsPastTheBoundAreRefused) {
    for (const std::string count : {"10000001", "99999999999999999999999"}) {
        SCOPED_TRACE(count);
        script("Enter\n  idle:" + count);
        expectRefused(run("keys.txt"), "line 2, column 3: idle: needs a whole number of polls from 0 to 10000000");
    }
}

// A message quotes what it names shortened and escaped: a long token, control
// bytes in a token or in the script's name never reach the terminal whole.
TEST_F(KeyScriptLimits, MessagesQuoteWhatTheyNameShortAndEscaped) {
    script("Up \x1b[2J" + std::string(1 << 20, 'x'));
    expectRefused(run("keys.txt"), "line 1, column 4: unknown key '\\x1B[2Jxxx");
    expectRefused(run(shellQuoted(path("no\nsuch\x1b[2J.txt").string())), "no\\x0Asuch\\x1B[2J.txt");
    expectRefused(run("- <keys.txt"), "standard input, line 1, column 4");
}

}  // namespace
}  // namespace tessaro
