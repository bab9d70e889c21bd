#pragma once

#include <memory>
#include <string>

#include "context/draw_target.h"
#include "device/screen_device.h"
#include "disk/file_layer.h"
#include "disk/file_system.h"
#include "model/editor_state.h"
#include "model/program_form.h"
#include "model/screen_profile.h"
#include "model/shape_buffers.h"
#include "model/undo_history.h"

namespace tessaro {

// The editor's context: the one object that holds the screen device, owns
// the shared records and the file channel, and is handed by reference to
// every operation. The records themselves know no device (model/).
struct EditorContext {
    explicit EditorContext(ScreenDevice& device)
        : screen(device), buffers(std::make_unique<ShapeBuffers>()), clipboard(std::make_unique<Clipboard>()) {
        keepFilesIn(".");
    }

    ScreenDevice& screen;
    ScreenProfile profile;
    EditorLayout layout;
    EditorState state;
    std::unique_ptr<ShapeBuffers> buffers;
    std::unique_ptr<Clipboard> clipboard;
    // The undo and redo steps of each buffer; a load clears them all.
    BufferHistories histories;
    int imageCounter = 0;
    // The form a new shape program file is written in.
    ProgramForm programForm = ProgramForm::Unnumbered;
    // Counts the saves and loads that went through: the work as it stands
    // then is what the files hold.
    int savesAndLoads = 0;
    // The channel of the shape files, in the current directory until the
    // start-up or a test puts them elsewhere.
    PosixFileSystem systemFiles;
    std::unique_ptr<FileLayer> files;
    // The folder the exit screen names (code page 437) when the program chose
    // it for the user; empty when the user gave it or it is the current one.
    std::string namedFolder;
    // While a BASIC program runs (the R key) the screen is the program's, in
    // whatever mode it set.
    bool runningProgram = false;

    void keepFilesIn(const std::filesystem::path& directory, FileSystem& fs) {
        files = std::make_unique<FileLayer>(directory, fs);
    }
    void keepFilesIn(const std::filesystem::path& directory) { keepFilesIn(directory, systemFiles); }

    double previewTop() const { return 45 * profile.scaleY; }
    // Columns 1 to gridCols and rows 1 to gridRows, which the commands work on.
    CellArea activeArea() const { return {state.gridCols, state.gridRows}; }
    CellGrid& currentGrid() { return buffers->grid(state.currentBuffer); }
    UndoHistory& currentHistory() { return histories.of(state.currentBuffer); }
    // Changes the current buffer's cells through change(grid, area) and
    // records what changed as one step of its history.
    template <typename Change>
    void changeCells(Change change) {
        const CellGrid before = currentGrid();
        change(currentGrid(), activeArea());
        currentHistory().record(before, currentGrid());
    }
    // The screen, profile and label shadow as the dialogs and labels take them.
    DrawTarget target() const { return {screen, profile, state.shadowText}; }
};

}  // namespace tessaro
