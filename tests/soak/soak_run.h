#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "tests/soak/pointer_watch.h"
#include "tests/soak/script_generator.h"
#include "tests/soak/soak_checks.h"

namespace tessaro::soak {

// The screen modes every soak goes through, one run after another.
inline const std::vector<int> kSoakModes{12, 9, 8, 7, 1, 13};

// Disk failures for a run: this percentage of the file system's calls fail,
// chosen from the seed.
struct DiskFaults {
    int percent = 0;
    std::uint64_t seed = 0;
};

struct RunOutcome {
    long keys = 0;              // keys the editor read
    long diskFailures = 0;      // file system calls made to fail
    long shapesSaved = 0;       // data files written new
    bool quit = false;          // it ended through the exit screen
    long firstProblemKey = -1;  // the key after which the first problem showed
    PointerFigures pointer;     // what the pointer did
    Problems problems;
};

// Runs a key script on the headless device in a screen mode (the command
// line's digits) with the shape files in dir, checking the editor's state at
// every key and the state between commands and the folder at the end. With
// disk faults the folder must hold up as well: nothing lost, nothing half
// written. With roundTrips each data file the run saved is loaded and saved
// again by a fresh editor, which must give the same bytes.
RunOutcome runScript(const std::string& script, int mode, const std::filesystem::path& dir, DiskFaults faults = {},
                     bool roundTrips = true);

// A data file in dir, loaded by a fresh editor and saved again, gives the
// same bytes: the load shows what was saved, cell for cell.
void checkRoundTrip(const std::filesystem::path& dir, const std::string& name, Problems& problems);

// The files a soak's folder starts with: shapes saved by the editor in
// modes 12, 13 and 1 (SHIP, BRIGHT, PALE), data files it must refuse (one of
// another kind, one cut short, one with a grid too large), empty files, a
// folder where a program file would go, and a file of another kind.
Listing startingFiles();
void makeFolder(const std::filesystem::path& dir, const Listing& files);

struct SoakOptions {
    std::uint64_t seed = 1;
    long keys = 100000;     // keys read in all
    long runKeys = 2500;    // keys of one script
    int runsPerFolder = 8;  // runs that share a folder before it starts afresh
    std::vector<int> modes = kSoakModes;
    GeneratorOptions generator;
    // Every faultEvery-th run has faultPercent of its file calls fail.
    int faultEvery = 3;
    int faultPercent = 3;
    std::filesystem::path work;  // the folder for the files, the last run's script and its starting files
};

struct SoakTotals {
    long runs = 0, keys = 0, quits = 0, failures = 0, diskFailures = 0, shapesSaved = 0;
    long pointerEvents = 0, pointerOutside = 0, strokes = 0, cellsPainted = 0, undosChecked = 0;
};

// Runs scripts until the keys are used; reports each failing run with what
// replays it on out. Before each run its script and starting folder are
// written to work/run.keys, work/run.txt and work/before/, so that even a
// crash leaves what replays it.
SoakTotals runSoak(const SoakOptions& options, std::ostream& out);

// Runs the run left in work (run.keys, run.txt with the mode and the disk
// faults, before/) again in a fresh copy of its folder.
RunOutcome replayRun(const std::filesystem::path& work);

}  // namespace tessaro::soak
