#include "files/save_image.h"

#include <algorithm>
#include <optional>
#include <string>

#include "device/ascii.h"
#include "disk/file_layer.h"
#include "device/mode_table.h"
#include "files/name_prompt.h"
#include "files/program_file_scan.h"
#include "files/shape_data.h"
#include "files/shape_files.h"
#include "files/shape_program.h"
#include "context/editor_context.h"
#include "ui/confirm_box.h"
#include "ui/message_box.h"
#include "ui/preview_image.h"

namespace tessaro {

namespace {

// Everything a save settles before it writes anything.
struct SavePlan {
    std::string typed;
    std::string programName;
    bool adding = false;
    int counter = 0;  // the number of the block's array: 0 in a new file
    BlockPlace place;
    std::string dataName;
};

// The block an existing program file can take: numbered after the last of
// this run and after every array the file already dimensions (it may come
// from an earlier run), so that no array is dimensioned twice, and placed on
// the screen the file sets. Nothing when that screen has no place left.
std::optional<int> nextBlock(EditorContext& ed, SavePlan& plan) {
    const ProgramFileFacts facts = scanProgramFile(*ed.files, plan.programName);
    const long next = std::max<long>(ed.imageCounter + 1, facts.highestImage + 1);
    const ModeFacts* screen = facts.screenMode ? modeFacts(*facts.screenMode) : nullptr;
    const int width = screen && screen->graphics() ? screen->width : ed.profile.screenWidth;
    const int height = screen && screen->graphics() ? screen->height : ed.profile.screenHeight;
    const std::optional<BlockPlace> place = blockPlace(next, width, height);
    if (!place) return std::nullopt;
    plan.place = *place;
    return static_cast<int>(next);
}

// Asks for a name until the shape has a program file to go to: one that is
// missing or empty, or one the user agrees to add it to and that has room
// for it. False when the name is given up.
bool settleProgram(EditorContext& ed, SavePlan& plan) {
    FileLayer& files = *ed.files;
    for (;;) {
        plan.typed = askShapeName(ed);
        if (plan.typed.empty()) return false;
        plan.programName = asciiUpper(plan.typed) + ".BAS";
        plan.adding = false;
        plan.counter = 0;
        plan.place = {};
        if (!holdsSomething(files, plan.programName)) return true;
        messageBox(ed.target(), "File " + plan.programName + " already exists !", MessageForm::Error);
        if (!confirmBox(ed.target(), "Adding data ?")) continue;
        if (const std::optional<int> next = nextBlock(ed, plan)) {
            plan.adding = true;
            plan.counter = *next;
            return true;
        }
        messageBox(ed.target(), "File " + plan.programName + " is full !", MessageForm::Error);
    }
}

// The first of base0.VGA, base1.VGA, ... that is missing or empty, the base
// cut so that base and number keep to eight characters. One listing of the
// folder serves the whole search.
std::string freeDataName(FileLayer& files, std::string base) {
    files.closeFile();
    const NameListing listing = files.listNames();
    for (long k = 0;; ++k) {
        const std::string digits = std::to_string(k);
        if (base.size() + digits.size() > kShapeNameLength) base.resize(kShapeNameLength - digits.size());
        const std::string name = base + digits + ".VGA";
        if (!files.holdsSomething(listing, name)) return name;
    }
}

// A data file that holds something is never overwritten: the shape goes to
// the first free numbered name, which is announced.
void settleData(EditorContext& ed, SavePlan& plan) {
    plan.dataName = asciiUpper(plan.typed) + ".VGA";
    if (!holdsSomething(*ed.files, plan.dataName)) return;
    messageBox(ed.target(), "File " + plan.dataName + " already exists !", MessageForm::Error);
    plan.dataName = freeDataName(*ed.files, plan.typed);
    messageBox(ed.target(), "Renaming into " + plan.dataName, MessageForm::Information);
}

// Both files as one step, once both names are known to take a write: a
// failure anywhere leaves both as they were.
void writeFiles(EditorContext& ed, const SavePlan& plan, const GraphicsArray& image) {
    FileLayer& files = *ed.files;
    files.closeFile();
    files.checkWritable(plan.programName);
    files.checkWritable(plan.dataName);
    // A new file names the screen whose array layout the data have: mode 7's
    // after mode 1 was asked for, so that a real PUT draws the colours shown here.
    std::vector<std::string> lines = plan.adding ? std::vector<std::string>{} : programHeader(ed.profile.screenMode);
    for (std::string& line :
         programBlock(plan.counter, plan.place, image.elements, ed.state.gridCols, ed.state.gridRows))
        lines.push_back(std::move(line));
    holdProgramFile(files, plan.programName, plan.adding, lines);
    holdDataFile(files, plan.dataName,
                 shapeDataRecords(ed.profile.screenMode, ed.state.gridCols, ed.state.gridRows, image.elements));
    files.commitHeld();
}

}  // namespace

void saveImage(EditorContext& ed) {
    if (!confirmBox(ed.target(), "Save image ? ")) return;
    const GraphicsArray image = savedImage(currentShape(ed));
    SavePlan plan;
    if (!settleProgram(ed, plan)) return;
    settleData(ed, plan);
    writeFiles(ed, plan, image);
    ed.imageCounter = plan.counter;
}

}  // namespace tessaro
