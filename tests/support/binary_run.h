#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/device/file_fixtures.h"

namespace tessaro::testing {

// How a run of the real binary ended.
struct RunResult {
    bool exited = false;  // false: ended by a signal, a crash
    int status = -1;
    std::string out, err;
};

inline std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A test that runs tesro2 in a directory of its own, made afresh for it and
// removed after it.
class BinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() / ("tessaro_" + std::string(info->test_suite_name()) + "_" +
                                                         std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path path(const std::string& name) const { return dir_ / name; }

    std::filesystem::path script(const std::string& text, const std::string& name = "keys.txt") const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    // Runs tesro2 in the test's directory with these arguments and
    // redirections of standard input, as the shell should see them; its
    // output goes to files. A run that does not end is cut off after a
    // minute, so that it fails instead of hanging.
    // environment, when given, is what env(1) takes before the command
    // ("-u NAME NAME=value ...").
    RunResult runShell(const std::string& argsAndInput, const std::string& environment = "") const {
        const std::string command = "cd " + shellQuoted(dir_.string()) + " && " +
                                    (environment.empty() ? "" : "env " + environment + " ") + "timeout 60 " +
                                    shellQuoted(TESRO2_BINARY) + " " + argsAndInput + " >stdout 2>stderr";
        const int raw = std::system(command.c_str());
        RunResult r;
        r.exited = raw != -1 && WIFEXITED(raw);
        if (r.exited) r.status = WEXITSTATUS(raw);
        r.out = contentsOf(path("stdout"));
        r.err = contentsOf(path("stderr"));
        return r;
    }

    std::filesystem::path dir_;
};

}  // namespace tessaro::testing
