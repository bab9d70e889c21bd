#include "files/save_image.h"

#include <algorithm>
#include <string>

#include "device/ascii.h"
#include "device/file_layer.h"
#include "files/name_prompt.h"
#include "files/shape_data.h"
#include "files/shape_program.h"
#include "model/cell_geometry.h"
#include "model/editor.h"
#include "ui/confirm_box.h"
#include "ui/message_box.h"

namespace tessaro {

namespace {

// The preview with its one-pixel margin, taken with the frame drawn black so
// that no part of the frame enters the image; the frame is yellow again after.
GraphicsArray captureShape(Editor& ed) {
    ScreenDevice& s = ed.screen;
    const RealRect frame = previewFrame(ed);
    s.drawBox(frame.x1, frame.y1, frame.x2, frame.y2, 0);
    GraphicsArray image = captureShapeImage(s, ed.profile, ed.state.gridCols, ed.state.gridRows);
    s.drawBox(frame.x1, frame.y1, frame.x2, frame.y2, 14);
    return image;
}

// The first of base0.VGA, base1.VGA, ... that is missing or empty, the base
// cut so that base and number keep to eight characters.
std::string freeDataName(FileLayer& files, std::string base) {
    for (long k = 0;; ++k) {
        const std::string digits = std::to_string(k);
        if (base.size() + digits.size() > kShapeNameLength) base.resize(kShapeNameLength - digits.size());
        const std::string name = base + digits + ".VGA";
        if (!holdsSomething(files, name)) return name;
    }
}

// The highest n of the "dim imagen(" lines a program file holds, -1 when it
// holds none. Read in blocks, so that a large file takes little memory.
long highestImageNumber(FileLayer& files, const std::string& name) {
    constexpr int kBlock = 4096;
    files.closeFile();
    files.openFile(name, FileMode::Random, kBlock);
    const std::uint64_t length = files.fileLength();
    const std::string word = "DIM IMAGE";
    long highest = -1;
    std::string carry;
    for (std::uint64_t at = 0; at < length; at += kBlock) {
        const std::vector<std::uint8_t> block = files.readRecord();
        const size_t used = static_cast<size_t>(std::min<std::uint64_t>(kBlock, length - at));
        std::string text = carry + asciiUpper(std::string(block.begin(), block.begin() + static_cast<long>(used)));
        for (size_t found = text.find(word); found != std::string::npos; found = text.find(word, found + 1)) {
            size_t end = found + word.size();
            long n = 0;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9' && n < 100000) n = n * 10 + (text[end++] - '0');
            if (end > found + word.size() && end < text.size() && text[end] == '(') highest = std::max(highest, n);
        }
        // A name cut by the block's end is found again with the next block.
        carry = text.substr(text.size() > 16 ? text.size() - 16 : 0);
    }
    files.closeFile();
    return highest;
}

void writeProgram(Editor& ed, const std::string& name, bool adding, const GraphicsArray& image) {
    FileLayer& files = *ed.files;
    files.closeFile();
    std::vector<std::string> lines;
    if (adding) {
        // The next number of this run, or past every array the file already
        // dimensions (it may come from an earlier run), so that the program
        // never dimensions one array twice.
        const long next = std::max<long>(ed.imageCounter + 1, highestImageNumber(files, name) + 1);
        files.openFile(name, FileMode::Append);
        ed.imageCounter = static_cast<int>(std::min<long>(next, 32767));
    } else {
        ed.imageCounter = 0;
        files.openFile(name, FileMode::Output);
        // The screen whose array layout the data have: mode 7's after mode 1
        // was asked for, so that a real PUT draws the colours shown here.
        lines = programHeader(ed.profile.screenMode);
    }
    for (std::string& line : programBlock(ed.imageCounter, image.elements, ed.state.gridCols, ed.state.gridRows))
        lines.push_back(std::move(line));
    for (const std::string& line : lines) files.printLine(line);
    files.closeFile();
}

void writeData(Editor& ed, const std::string& name, const GraphicsArray& image) {
    ed.files->closeFile();
    writeShapeData(*ed.files, name,
                   shapeDataRecords(ed.profile.screenMode, ed.state.gridCols, ed.state.gridRows, image.elements));
}

}  // namespace

void saveImage(Editor& ed) {
    if (!confirmBox(ed.target(), "Save image ? ")) return;
    const GraphicsArray image = captureShape(ed);
    FileLayer& files = *ed.files;

    std::string typed, programName;
    bool adding = false;
    for (;;) {
        typed = askShapeName(ed);
        if (typed.empty()) return;
        programName = asciiUpper(typed) + ".BAS";
        adding = false;
        if (!holdsSomething(files, programName)) break;
        messageBox(ed.target(), "File " + programName + " already exists !", MessageForm::Error);
        if (confirmBox(ed.target(), "Adding data ?")) {
            adding = true;
            break;
        }
    }
    writeProgram(ed, programName, adding, image);

    std::string dataName = asciiUpper(typed) + ".VGA";
    if (holdsSomething(files, dataName)) {
        messageBox(ed.target(), "File " + dataName + " already exists !", MessageForm::Error);
        dataName = freeDataName(files, typed);
        messageBox(ed.target(), "Renaming into " + dataName, MessageForm::Information);
    }
    writeData(ed, dataName, image);
}

}  // namespace tessaro
