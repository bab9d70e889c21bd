#include "files/save_image.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "device/ascii.h"
#include "device/device_error.h"
#include "device/mode_table.h"
#include "disk/error_numbers.h"
#include "disk/file_layer.h"
#include "files/line_numbers.h"
#include "files/name_prompt.h"
#include "files/play_loop.h"
#include "files/program_file_scan.h"
#include "files/shape_data.h"
#include "files/shape_files.h"
#include "files/shape_program.h"
#include "files/sprite_mask.h"
#include "ui/buffer_shapes.h"
#include "ui/confirm_box.h"
#include "ui/message_box.h"
#include "ui/shape_pictures.h"

namespace tessaro {

namespace {

enum class SaveKind { Plain, Sprite, Animation };

// What one save writes: its kind and the images of its shapes, one a block.
struct SavedShapes {
    SaveKind kind = SaveKind::Plain;
    std::vector<GraphicsArray> images;
};

struct SaveTexts {
    const char* askImage;
    const char* askAnimation;
    const char* adding;
    const char* tooBig;
    // What follows "File NAME.BAS " in a message about the program file.
    const char* exists;
    const char* full;
    const char* closed;
    const char* notText;
    const char* tooLarge;
    const char* noScreen;
    const char* outOfNumbers;
    const char* fillsGwBasic;
};
constexpr SaveTexts kTexts{"Save image ? ",
                           "Save animation ? ",
                           "Adding data ?",
                           "Too big for GW-BASIC !",
                           "already exists",
                           "is full",
                           "is closed",
                           "is not text",
                           "is too large",
                           "has no SCREEN",
                           "is out of numbers",
                           "fills GW-BASIC"};

// Everything a save settles before it writes anything.
struct SavePlan {
    std::string typed;
    std::string programName;
    bool adding = false;
    // Where the blocks go in a file that exists.
    ProgramEnd end;
    // Whether the lines written carry numbers, and which.
    bool numbered = false;
    GwBasicFootprintCounter memory;  // of the file's own lines, when numbered
    std::vector<std::string> lines;  // the program file's new lines
    int counter = 0;                 // the number of the first block's array: 0 in a new file
    std::vector<BlockPlace> places;
    int screenWidth = 0, screenHeight = 0;  // of the file's screen
    std::vector<std::string> dataNames;
};

void settleScreen(SavePlan& plan, const ModeFacts* screen, const ScreenProfile& profile) {
    const bool known = screen && screen->graphics();
    plan.screenWidth = known ? screen->width : profile.screenWidth;
    plan.screenHeight = known ? screen->height : profile.screenHeight;
}

// Places for blocks first, first + 1, ... on the screen; false when the
// screen has no place left for one of them.
bool settlePlaces(SavePlan& plan, long first, std::size_t blocks) {
    plan.places.clear();
    for (std::size_t k = 0; k < blocks; ++k) {
        const std::optional<BlockPlace> place =
            blockPlace(first + static_cast<long>(k), plan.screenWidth, plan.screenHeight);
        if (!place) return false;
        plan.places.push_back(*place);
    }
    return true;
}

std::string fileSays(const SavePlan& plan, const std::string& what) {
    return "File " + plan.programName + " " + what + " !";
}

std::vector<std::string> programLines(const EditorContext& ed, const SavePlan& plan, const SavedShapes& shapes) {
    const SaveKind kind = shapes.kind;
    const std::vector<GraphicsArray>& images = shapes.images;
    // A new file names the screen whose array layout the data have: mode 7's
    // after mode 1 was asked for, so that a real PUT draws the colours shown here.
    std::vector<std::string> lines = plan.adding ? std::vector<std::string>{} : programHeader(ed.profile.screenMode);
    const int cols = ed.state.gridCols, rows = ed.state.gridRows;
    PlayLoopFrames frames{{}, 0, cols, rows, plan.screenWidth, plan.screenHeight};
    for (std::size_t k = 0; k < images.size(); ++k) {
        const int counter = plan.counter + static_cast<int>(k);
        const std::vector<int16_t>& image = images[k].elements;
        std::vector<std::string> block = kind == SaveKind::Plain
                                             ? programBlock(counter, plan.places[k], image, cols, rows)
                                             : maskedBlock(counter,
                                                           plan.places[k],
                                                           image,
                                                           spriteMask(images[k], ed.profile.screenMode).elements,
                                                           cols,
                                                           rows);
        for (std::string& line : block) lines.push_back(std::move(line));
        frames.counters.push_back(counter);
        frames.elements = static_cast<long>(image.size()) - 1;
    }
    if (kind == SaveKind::Animation) {
        for (std::string& line : playLoop(frames)) lines.push_back(std::move(line));
    }
    return lines;
}

// The new lines as the plan writes them, numbered after the file's when its
// lines are; the refusal when the numbers have run out, or when the whole
// program, with every array it dimensions and variable it names, would not
// fit GW-BASIC's memory: the program would stop with "Out of memory".
std::optional<std::string> settleLines(const EditorContext& ed, SavePlan& plan, const SavedShapes& shapes) {
    plan.lines = programLines(ed, plan, shapes);
    if (!plan.numbered) return std::nullopt;
    const long highest = std::max(plan.memory.highestLineNumber(), 0L);  // 0 in a new file
    const std::optional<LineNumbering> numbering = numberingAfter(highest, numberedCount(plan.lines));
    if (!numbering) return fileSays(plan, kTexts.outOfNumbers);
    plan.lines = numberedLines(plan.lines, *numbering);
    GwBasicFootprintCounter memory = plan.memory;
    for (const std::string& line : plan.lines) memory.addLine(line);
    if (memory.footprint().fits()) return std::nullopt;
    return plan.adding ? fileSays(plan, kTexts.fillsGwBasic) : std::string(kTexts.tooBig);
}

// Why the program file's screen cannot show the shapes: it sets none, or
// one whose arrays are laid out otherwise (16 colours in planes, 256 one
// byte a pixel), so that a PUT would fail or draw garbage.
std::optional<std::string> screenRefusal(const SavePlan& plan, const ProgramFileFacts& facts,
                                         const ScreenProfile& profile) {
    if (!facts.screenMode) return fileSays(plan, kTexts.noScreen);
    const ModeFacts* file = modeFacts(*facts.screenMode);
    const ModeFacts& shapes = *modeFacts(profile.screenMode);
    if (file && file->graphics() && file->colours == shapes.colours) return std::nullopt;
    // "File NAME.BAS: not 16 colours !", short enough for the box.
    return "File " + plan.programName + ": not " + std::to_string(shapes.colours) + " colours !";
}

// Why an existing program file cannot take the blocks: it is not program
// text, it ends in a play loop, its screen is not the shapes' kind or has no
// room left, or its numbers have run out. The blocks it can take are numbered
// after the last of this run and after every array the file already
// dimensions (it may come from an earlier run), so that no array is
// dimensioned twice, and placed on the screen the file sets. A file whose
// lines are numbered gets numbered lines after its own, whatever form was
// chosen, and an unnumbered one unnumbered lines.
std::optional<std::string> nextBlocks(EditorContext& ed, SavePlan& plan, const SavedShapes& shapes) {
    const std::size_t blocks = shapes.images.size();
    const ProgramFileFacts facts = scanProgramFile(*ed.files, plan.programName);
    if (facts.tooLarge) return fileSays(plan, kTexts.tooLarge);
    if (!facts.text) return fileSays(plan, kTexts.notText);
    if (facts.closed) return fileSays(plan, kTexts.closed);
    if (const std::optional<std::string> refused = screenRefusal(plan, facts, ed.profile)) return refused;
    const long next = std::max<long>(ed.imageCounter + 1, facts.highestImage + 1);
    settleScreen(plan, modeFacts(*facts.screenMode), ed.profile);
    if (!settlePlaces(plan, next, blocks)) return fileSays(plan, kTexts.full);
    plan.counter = static_cast<int>(next);
    plan.end = ProgramEnd{facts.textLength, !facts.endsInLineBreak};
    plan.numbered = facts.numbered;
    plan.memory = facts.memory;
    plan.adding = true;
    return settleLines(ed, plan, shapes);
}

// Asks for a name until the shapes have a program file to go to: one that
// is missing or empty, or one the user agrees to add them to and that can
// take them. False when the name is given up.
bool settleProgram(EditorContext& ed, SavePlan& plan, const SavedShapes& shapes) {
    FileLayer& files = *ed.files;
    for (;;) {
        plan.typed = askShapeName(ed);
        if (plan.typed.empty()) return false;
        plan.programName = asciiUpper(plan.typed) + ".BAS";
        plan.adding = false;
        plan.counter = 0;
        plan.numbered = ed.programForm == ProgramForm::Numbered;
        plan.memory = {};
        if (!holdsSomething(files, plan.programName)) {
            settleScreen(plan, modeFacts(ed.profile.screenMode), ed.profile);
            if (!settlePlaces(plan, 0, shapes.images.size())) {
                messageBox(ed.target(), fileSays(plan, kTexts.full), MessageForm::Error);
                continue;
            }
            // What does not fit a file of its own fits under no other name.
            const std::optional<std::string> refused = settleLines(ed, plan, shapes);
            if (refused) messageBox(ed.target(), *refused, MessageForm::Error);
            return !refused;
        }
        messageBox(ed.target(), fileSays(plan, kTexts.exists), MessageForm::Error);
        if (!confirmBox(ed.target(), kTexts.adding)) continue;
        const std::optional<std::string> refused = nextBlocks(ed, plan, shapes);
        if (!refused) return true;
        plan.adding = false;
        messageBox(ed.target(), *refused, MessageForm::Error);
    }
}

bool sameName(const std::string& a, const std::string& b) {
    return asciiUpper(a) == asciiUpper(b);
}

// The first of base0.VGA, base1.VGA, ... that is missing or empty and not
// one this save takes already, the base cut so that base and number keep to
// eight characters. One listing of the folder serves the whole search.
std::string freeDataName(FileLayer& files, std::string base, const std::vector<std::string>& taken) {
    files.closeFile();
    const NameListing listing = files.listNames();
    for (long k = 0;; ++k) {
        const std::string digits = std::to_string(k);
        // A base of one letter and seven digits is the last name there is.
        if (digits.size() >= kShapeNameLength) throw DeviceError(kTooManyFiles);
        if (base.size() + digits.size() > kShapeNameLength) base.resize(kShapeNameLength - digits.size());
        const std::string name = base + digits + ".VGA";
        const bool mine = std::any_of(taken.begin(), taken.end(), [&](const auto& t) { return sameName(t, name); });
        if (!mine && !files.holdsSomething(listing, name)) return name;
    }
}

// A data file that holds something is never overwritten: the first shape
// goes to the first free numbered name, which is announced, and every
// further frame to the next free one, announced as well.
void settleData(EditorContext& ed, SavePlan& plan, std::size_t shapes) {
    plan.dataNames = {asciiUpper(plan.typed) + ".VGA"};
    if (holdsSomething(*ed.files, plan.dataNames[0])) {
        messageBox(ed.target(), "File " + plan.dataNames[0] + " " + kTexts.exists + " !", MessageForm::Error);
        plan.dataNames[0] = freeDataName(*ed.files, plan.typed, {});
        messageBox(ed.target(), "Renaming into " + plan.dataNames[0], MessageForm::Information);
    }
    while (plan.dataNames.size() < shapes) {
        plan.dataNames.push_back(freeDataName(*ed.files, plan.typed, plan.dataNames));
        messageBox(ed.target(), "Renaming into " + plan.dataNames.back(), MessageForm::Information);
    }
}

// All the files as one step, once every name is known to take a write: a
// failure anywhere leaves them all as they were. The data files are
// published before the program file, so that a save cut short between the
// two (the power gone, the editor killed) leaves at most a data file no
// block names, which a later save steps round and a load reads, and never a
// block without its data file.
void writeFiles(EditorContext& ed, const SavePlan& plan, const std::vector<GraphicsArray>& images) {
    FileLayer& files = *ed.files;
    files.closeFile();
    const FileLayer::OneListing once(files);
    files.checkWritable(plan.programName);
    for (const std::string& name : plan.dataNames) files.checkWritable(name);
    for (std::size_t k = 0; k < images.size(); ++k) {
        holdDataFile(files,
                     plan.dataNames[k],
                     shapeDataRecords(ed.profile.screenMode, ed.state.gridCols, ed.state.gridRows, images[k].elements));
    }
    holdProgramFile(
        files, plan.programName, plan.adding ? std::optional<ProgramEnd>(plan.end) : std::nullopt, plan.lines);
    files.commitHeld();
}

void saveShapes(EditorContext& ed, SaveKind kind) {
    if (!confirmBox(ed.target(), kind == SaveKind::Animation ? kTexts.askAnimation : kTexts.askImage)) return;
    SavedShapes shapes{kind, {}};
    if (kind == SaveKind::Animation) {
        for (const ShapeCells& frame : frameShapes(ed)) shapes.images.push_back(savedImage(frame));
        if (shapes.images.empty()) {
            messageBox(ed.target(), kNoFramesText, MessageForm::Error);
            return;
        }
    } else {
        shapes.images.push_back(savedImage(currentShape(ed)));
    }
    SavePlan plan;
    if (!settleProgram(ed, plan, shapes)) return;
    settleData(ed, plan, shapes.images.size());
    writeFiles(ed, plan, shapes.images);
    ed.imageCounter = plan.counter + static_cast<int>(shapes.images.size()) - 1;
    ++ed.savesAndLoads;
}

}  // namespace

void saveImage(EditorContext& ed) {
    saveShapes(ed, SaveKind::Plain);
}

void saveSprite(EditorContext& ed) {
    saveShapes(ed, SaveKind::Sprite);
}

void saveAnimation(EditorContext& ed) {
    saveShapes(ed, SaveKind::Animation);
}

}  // namespace tessaro
