/*
 * Runs key scripts through the real editor with checks before its key polls and again at the end,
 * and repeats this with generated scripts until a key budget is used up. A front end wrapped
 * around the headless one adds its findings to the outcome that runScript returns; runScript then
 * adds the final state, folder and round-trip checks. The soak loop writes folder, script and
 * settings to disk before each run, so a failure can be copied aside and replayed from those files
 * alone. Folder contents travel between the steps as listings of name and content.
 */
#include "tests/soak/soak_run.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "context/editor_context.h"
#include "device/device_error.h"
#include "device/headless/headless_frontend.h"
#include "device/headless/key_script.h"
#include "device/screen_device.h"
#include "editor/run_editor.h"
#include "model/screen_profile.h"
#include "tests/soak/flaky_file_system.h"
#include "tests/soak/pointer_watch.h"
#include "tests/soak/random.h"

namespace tessaro::soak {

namespace fs = std::filesystem;

namespace {

// The headless front end with the state checks before every key.
class CheckingFrontend : public Frontend {
public:
    explicit CheckingFrontend(KeyScript script) : inner_(std::move(script)) {}

    // The editor context is built on a screen that is built on this front end, so the context can
    // only be handed over afterwards. Both arguments are kept as pointers and must outlive the
    // polling; pointerFigures also relies on this call having been made.
    void watch(const EditorContext& ed, RunOutcome& outcome) {
        ed_ = &ed;
        outcome_ = &outcome;
        pointer_.emplace(outcome.problems);
    }
    void attach(const ScreenDevice& device) { inner_.attach(device); }
    const PointerFigures& pointerFigures() const { return pointer_->figures(); }

    void awaitingCommand() override {
        if (ed_) pointer_->commandPoll(*ed_);
    }

    InputEvent pollInput(Framebuffer& screen) override {
        const std::size_t had = outcome_->problems.size();
        // No state is checked while the screen mode is still 0. Once five problems are listed the
        // checks stop too, so one broken state does not repeat itself for every remaining key.
        if (ed_ && had < 5 && ed_->screen.mode() != 0) {
            checkState(*ed_, outcome_->problems);
            pointer_->beforePoll(*ed_);
        }
        // Recorded before the next key is fetched, so the number is the count of keys already
        // delivered: a problem seen after the third key and before the fourth gives 3.
        if (had == 0 && !outcome_->problems.empty()) outcome_->firstProblemKey = outcome_->keys;
        InputEvent input = inner_.pollInput(screen);
        // Polls that bring no key leave the count alone, which keeps idle and pointer-only polls
        // out of the key budget.
        if (!input.key.empty()) ++outcome_->keys;
        // At this point the editor has not yet seen the input, so the watch gets the event
        // together with the state it is about to act on.
        if (ed_) pointer_->delivered(input, *ed_);
        return input;
    }
    bool shiftHeld() override { return inner_.shiftHeld(); }
    double secondsToday() override { return inner_.secondsToday(); }
    void modeChanged(int mode, Framebuffer& screen) override { inner_.modeChanged(mode, screen); }
    void presentFrame(Framebuffer& screen) override { inner_.presentFrame(screen); }

private:
    HeadlessFrontend inner_;
    const EditorContext* ed_ = nullptr;
    RunOutcome* outcome_ = nullptr;
    // Empty until watch supplies the problem list it is built with.
    std::optional<PointerWatch> pointer_;
};

// Binary mode keeps CR LF and data bytes as given. The explicit flush brings a failed open or
// write to light here, where the destructor would swallow it.
void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// A missing file reads as an empty string, the same as an empty one; callers that care must tell
// the two apart themselves.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A shape painted and saved by the editor itself under a name.
Listing savedShape(int mode, const std::string& paint, const std::string& name) {
    // The process id keeps soaks running side by side out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tessaro-soak-shape-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const RunOutcome outcome = runScript(paint + " S Enter \"" + name + "\" Enter", mode, dir);
    Listing files = listFolder(dir);
    fs::remove_all(dir);
    // A good save leaves exactly two files. Anything else stops the soak at once, since later runs
    // would start from a wrong folder.
    if (!outcome.problems.empty() || files.size() != 2) {
        std::string why = outcome.problems.empty() ? std::to_string(files.size()) + " files" : outcome.problems[0];
        throw std::runtime_error("the editor did not save the starting shape " + name + ": " + why);
    }
    return files;
}

}  // namespace

// The folder is listed before the editor starts, because checkFolder judges the result against
// that listing. Running out of script is a normal end and leaves quit false; device errors and
// other exceptions that escape the editor become problems instead of ending the soak.
RunOutcome runScript(const std::string& script, int mode, const fs::path& dir, DiskFaults faults, bool roundTrips) {
    RunOutcome outcome;
    const Listing before = listFolder(dir);
    CheckingFrontend frontend(parseKeyScript(script));
    ScreenDevice screen(frontend);
    frontend.attach(screen);
    EditorContext ed(screen);
    frontend.watch(ed, outcome);
    FlakyFileSystem disk(faults.seed, faults.percent);
    ed.keepFilesIn(dir, disk);
    StartOptions start;  // no directory: the start-up keeps the files where they are
    start.modeDigits = std::to_string(mode);
    start.noTitle = true;
    try {
        runEditor(ed, start);
        outcome.quit = true;
    } catch (const ScriptEnded&) {
    } catch (const DeviceError& e) {
        outcome.problems.push_back("error " + std::to_string(e.number()) + " escaped the editor");
    } catch (const std::exception& e) {
        outcome.problems.push_back(std::string("exception escaped the editor: ") + e.what());
    }
    const std::size_t had = outcome.problems.size();
    // A script that ran out leaves the editor waiting, so its state must still hold. After a quit
    // only the file channel is checked.
    if (!outcome.quit) {
        checkState(ed, outcome.problems);
        checkBetweenCommands(ed, outcome.problems);
    } else if (ed.files->isOpen()) {
        outcome.problems.push_back("file channel open after the exit screen");
    }
    outcome.pointer = frontend.pointerFigures();
    outcome.diskFailures = disk.failures();
    checkFolder(dir, before, outcome.problems);
    for (const auto& [name, content] : listFolder(dir)) {
        const auto old = before.find(name);
        // Counts only data files that are new or were empty before: a filled SHIP.VGA from an
        // earlier run is skipped, while EMPTY.VGA counts once it has content.
        if (fs::path(name).extension() != ".VGA" || content.empty() || (old != before.end() && !old->second.empty()))
            continue;
        ++outcome.shapesSaved;
        // The round trip calls runScript itself with roundTrips false, which keeps the two from
        // calling each other without end.
        if (roundTrips && outcome.problems.empty()) checkRoundTrip(dir, name, outcome.problems);
    }
    // Problems first found by the closing checks are dated to the last key delivered.
    if (had == 0 && !outcome.problems.empty() && outcome.firstProblemKey < 0) outcome.firstProblemKey = outcome.keys;
    return outcome;
}

// A data file the editor wrote, loaded by a fresh editor and saved again,
// gives the same bytes: the load shows what was saved, cell for cell.
void checkRoundTrip(const fs::path& dir, const std::string& name, Problems& problems) {
    const fs::path again = fs::temp_directory_path() / ("tessaro-soak-again-" + std::to_string(::getpid()));
    makeFolder(again, {{"A.VGA", readFile(dir / name)}});
    const RunOutcome outcome =
        runScript("L Enter \"A\" Enter S Enter \"B\" Enter " + drainTokens(), 12, again, {}, false);
    // If the second save never happened, the empty string differs from the non-empty original and
    // is reported as a mismatch.
    const std::string saved = fs::exists(again / "B.VGA") ? readFile(again / "B.VGA") : "";
    if (!outcome.problems.empty() || saved != readFile(dir / name))
        problems.push_back(name + " loaded and saved again gives other bytes" +
                           (outcome.problems.empty() ? std::string{} : ": " + outcome.problems[0]));
    fs::remove_all(again);
}

// The shapes are made by running the editor, so they are built once on the first call and each
// caller gets a copy. Damaged, empty and foreign files are added to exercise the refusals as well
// as the loads.
Listing startingFiles() {
    static const Listing files = [] {
        Listing f = savedShape(12, "Enter Right Right Down Shift+Right C Right Right Right Enter Down Down", "SHIP");
        const Listing bright = savedShape(13, "Enter C Down Down Right Enter Shift+PgDn Shift+PgDn Right", "BRIGHT");
        const Listing pale = savedShape(1, "Enter C Right Right Enter Down Down Left", "PALE");
        f.insert(bright.begin(), bright.end());
        f.insert(pale.begin(), pale.end());
        const std::string ship = f.at("SHIP.VGA");
        f["JUNK.VGA"] = "This is no shape data file.\r\n";
        // Cut at half its length, so the header survives but the cell data ends early.
        f["SHORT.VGA"] = ship.substr(0, ship.size() / 2);
        std::string big = ship;
        big[2] = 99;  // 99 columns: more than the cell store holds
        f["BIG.VGA"] = big;
        f["EMPTY.VGA"] = "";
        f["EMPTY.BAS"] = "";
        // Becomes a folder in makeFolder, so a program file of that name cannot be opened for
        // writing.
        f["LOCKED.BAS"] = "<dir>";
        f["NOTES.TXT"] = "Not a shape.\n";
        return f;
    }();
    return files;
}

// Whatever the folder held is deleted first, so dir must never be one whose content matters.
void makeFolder(const fs::path& dir, const Listing& files) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, content] : files) {
        if (content == "<dir>") fs::create_directory(dir / name);
        else writeFile(dir / name, content);
    }
}

SoakTotals runSoak(const SoakOptions& o, std::ostream& out) {
    SoakTotals totals;
    const fs::path files = o.work / "files", before = o.work / "before";
    fs::create_directories(o.work);
    const Listing start = startingFiles();
    for (long run = 0; totals.keys < o.keys; ++run) {
        // Between refills the folder carries over, so later runs edit what earlier ones saved.
        // Neither runsPerFolder nor the list of modes may be zero or empty.
        if (run % o.runsPerFolder == 0) makeFolder(files, start);
        const int mode = o.modes[static_cast<std::size_t>(run) % o.modes.size()];
        const std::uint64_t seed = runSeed(o.seed, run);
        GeneratorOptions generator = o.generator;
        if (const auto profile = profileFor(mode)) generator.screen = {profile->screenWidth, profile->screenHeight};
        // The last run is cut to what is left plus ten: with 200 keys to go and a runKeys of 500,
        // it asks for 210.
        const GeneratedScript script = generateScript(seed, std::min(o.runKeys, o.keys - totals.keys + 10), generator);
        // Snapshot, script and settings are stored before the run starts, so they remain even if
        // the process dies in it, under the names replayRun reads.
        makeFolder(before, listFolder(files));
        writeFile(o.work / "run.keys",
                  "# soak seed " + std::to_string(o.seed) + ", run " + std::to_string(run) + ", mode " +
                      std::to_string(mode) + "\n" + script.text);
        DiskFaults faults;
        // With faultEvery at 10, runs 9, 19 and 29 get disk faults; 0 turns them off. The run's
        // own seed drives them, so a replay meets the same ones.
        if (o.faultEvery > 0 && run % o.faultEvery == o.faultEvery - 1) faults = {o.faultPercent, seed};
        writeFile(
            o.work / "run.txt",
            std::to_string(mode) + " " + std::to_string(faults.percent) + " " + std::to_string(faults.seed) + "\n");

        // The script is read back from disk so that this run and a replay parse the same text.
        const RunOutcome outcome = runScript(readFile(o.work / "run.keys"), mode, files, faults);
        totals.diskFailures += outcome.diskFailures;
        totals.shapesSaved += outcome.shapesSaved;
        totals.pointerEvents += outcome.pointer.events;
        totals.pointerOutside += outcome.pointer.outsideMainLoop;
        totals.strokes += outcome.pointer.strokes;
        totals.cellsPainted += outcome.pointer.cellsPainted;
        totals.undosChecked += outcome.pointer.undosChecked;
        ++totals.runs;
        totals.keys += outcome.keys;
        totals.quits += outcome.quit ? 1 : 0;
        if (outcome.problems.empty()) continue;
        ++totals.failures;
        const fs::path kept = o.work / ("failed-run-" + std::to_string(run));
        fs::remove_all(kept);
        fs::create_directories(kept);
        // Without the recursive option, folders inside the snapshot such as LOCKED.BAS would be
        // left out.
        fs::copy(before, kept / "before", fs::copy_options::recursive);
        fs::copy_file(o.work / "run.keys", kept / "run.keys");
        fs::copy_file(o.work / "run.txt", kept / "run.txt");
        out << "FAILED run " << run << " (seed " << o.seed << ", mode " << mode << ", " << outcome.diskFailures
            << " disk failures) after key " << outcome.firstProblemKey << " of " << outcome.keys << ":\n";
        for (const std::string& p : outcome.problems) out << "  " << p << "\n";
        out << "  replay: tessaro_soak --replay " << kept.string() << "\n";
        // The plain editor command has no option for disk faults, so it is offered only for runs
        // without them. It names a copy because the editor saves into the folder it is given.
        if (faults.percent == 0)
            out << "      or: tesro2 --headless --no-title --dir COPY_OF_" << (kept / "before").string() << " --keys "
                << (kept / "run.keys").string() << " " << mode << "\n";
    }
    return totals;
}

// Works on a fresh copy of the snapshot, leaving before untouched so the same failure can be
// replayed repeatedly. The three numbers are read in the order runSoak writes them: mode, percent,
// seed.
RunOutcome replayRun(const fs::path& work) {
    std::istringstream run(readFile(work / "run.txt"));
    int mode = 0;
    DiskFaults faults;
    if (!(run >> mode >> faults.percent >> faults.seed)) throw std::runtime_error("no run in " + work.string());
    const fs::path dir = work / "replay";
    makeFolder(dir, listFolder(work / "before"));
    return runScript(readFile(work / "run.keys"), mode, dir, faults);
}

}  // namespace tessaro::soak
