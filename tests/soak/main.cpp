// The random-key soak: scripts generated from a seed run on the headless
// device in every screen mode, with the editor's invariants checked at every
// key and its folder after every run.
//
//   tessaro_soak [--seed N] [--keys N] [--run-keys N] [--modes 12,9,...]
//                [--quit-percent P] [--pointer-percent P] [--fault-every N] [--fault-percent P]
//                [--work DIR]
//   tessaro_soak --replay DIR     runs a failed run again (DIR as printed)
//
// The seed is printed first; the same seed and keys give the same runs.
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/soak/soak_run.h"

namespace {

namespace fs = std::filesystem;
using namespace tessaro::soak;

// The whole text must be one decimal number, zero or more: "12x" is refused because end stops at
// the x, "" because there is nothing to read, and "-3" because it is negative. The exception ends
// in main's handler.
long number(const char* text, const char* option) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (!*text || *end || v < 0) throw std::invalid_argument(std::string(option) + " needs a number");
    return static_cast<long>(v);
}

// "12,9" gives {12, 9}. An empty piece, as in "12,,9", goes to number() and is refused there; an
// empty text gives no piece at all, which the check after the loop catches.
std::vector<int> modesOf(const std::string& text) {
    std::vector<int> modes;
    std::istringstream in(text);
    for (std::string m; std::getline(in, m, ',');) modes.push_back(static_cast<int>(number(m.c_str(), "--modes")));
    if (modes.empty()) throw std::invalid_argument("--modes needs modes");
    return modes;
}

// The result is the process's exit code, with the same meaning as after a soak: 0 without
// problems, 1 with some.
int replay(const fs::path& dir) {
    const RunOutcome outcome = replayRun(dir);
    std::cout << "replayed " << outcome.keys << " keys" << (outcome.quit ? ", ended through the exit screen" : "")
              << "\n";
    for (const std::string& p : outcome.problems) std::cout << "  " << p << "\n";
    return outcome.problems.empty() ? 0 : 1;
}

}  // namespace

// Exit code 0 means no run failed, 1 that some did, and 2 that an exception, such as one for a bad
// option, stopped the program.
int main(int argc, char** argv) {
    try {
        SoakOptions o;
        // The clock gives a seed below 1000000007, which --seed accepts back as it is printed.
        o.seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007u;
        bool ownWork = true;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // Every option takes a value, so a last argument standing alone is refused before its
            // name is looked at.
            if (i + 1 >= argc) throw std::invalid_argument("unknown or incomplete option " + arg);
            const char* value = argv[++i];
            if (arg == "--seed") {
                o.seed = static_cast<std::uint64_t>(number(value, "--seed"));
            } else if (arg == "--keys") {
                o.keys = number(value, "--keys");
            } else if (arg == "--run-keys") {
                // A run has at least one key: 0 is raised to 1.
                o.runKeys = std::max(1L, number(value, "--run-keys"));
            } else if (arg == "--modes") {
                o.modes = modesOf(value);
            } else if (arg == "--quit-percent") {
                o.generator.quitPercent = static_cast<int>(number(value, "--quit-percent"));
            } else if (arg == "--pointer-percent") {
                o.generator.pointerPercent = static_cast<int>(number(value, "--pointer-percent"));
            } else if (arg == "--fault-every") {
                o.faultEvery = static_cast<int>(number(value, "--fault-every"));
            } else if (arg == "--fault-percent") {
                o.faultPercent = static_cast<int>(number(value, "--fault-percent"));
            } else if (arg == "--work") {
                o.work = value;
                // A folder named by the user is left in place at the end, even when no run failed.
                ownWork = false;
            } else if (arg == "--replay") {
                // Replaying starts at once: options before this one have no effect on it and those
                // after it are not read.
                return replay(value);
            } else {
                throw std::invalid_argument("unknown option " + arg);
            }
        }
        if (ownWork) {
            // mkdtemp replaces the X's in the string itself, so it needs a writable buffer;
            // afterwards pattern holds the name of the folder made.
            std::string pattern = (fs::temp_directory_path() / "tessaro-soak-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a work folder");
            o.work = pattern;
        }
        std::cout << "soak: seed " << o.seed << ", " << o.keys << " keys in runs of " << o.runKeys << ", modes";
        for (int m : o.modes) std::cout << ' ' << m;
        // endl flushes, so the seed is out even if a run brings the process down.
        std::cout << ", work folder " << o.work.string() << std::endl;

        const auto started = std::chrono::steady_clock::now();
        const SoakTotals t = runSoak(o, std::cout);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The lower bound of 0.001 s keeps the rate from dividing by zero.
        std::cout << "soak: seed " << o.seed << ": " << t.keys << " keys in " << t.runs << " runs (" << t.quits
                  << " ended through the exit screen, " << t.shapesSaved << " shapes saved, " << t.diskFailures
                  << " disk failures made; " << t.pointerEvents << " pointer events (" << t.pointerOutside
                  << " outside the main loop), " << t.strokes << " strokes painting " << t.cellsPainted << " cells, "
                  << t.undosChecked << " undos of strokes checked), " << t.failures << " failed, "
                  << static_cast<long>(seconds) << " s, "
                  << static_cast<long>(static_cast<double>(t.keys) / std::max(seconds, 0.001)) << " keys/s"
                  << std::endl;
        // After a failure the folder stays, so that --replay still has the failed run to read.
        if (t.failures == 0 && ownWork) fs::remove_all(o.work);
        return t.failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "tessaro_soak: " << e.what() << "\n";
        return 2;
    }
}
