#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "disk/file_layer.h"
#include "disk/file_system.h"
#include "device/screen_device.h"
#include "model/draw_target.h"
#include "model/screen_profile.h"
#include "model/shape_buffers.h"
#include "model/undo_history.h"

namespace tessaro {

// Where the grid and the preview lie on the screen, recomputed by every
// drawing of the editing view.
struct EditorLayout {
    int16_t gridLeft = 0;
    int16_t gridTop = 0;
    int16_t gridRight = 0;
    int16_t gridBottom = 0;
    int16_t cellWidth = 0;
    int16_t cellHeight = 0;
    int16_t previewCentreX = 0;
};

enum class EditStatus : int16_t { Move = 1, Draw = 2, Delete = 3 };

// The values the main loop and the commands share.
struct EditorState {
    int16_t gridCols = 25;
    int16_t gridRows = 25;
    int16_t cursorX = 1;
    int16_t cursorY = 1;
    int16_t currentBuffer = 1;
    int16_t currentColour = 15;
    EditStatus editStatus = EditStatus::Move;
    bool rollHorizontal = false;
    bool quitRequested = false;
    int16_t blinkColour = 0;
    std::string lastKey;
    double startSeconds = 0;
    bool shadowText = false;
};

// The one object that owns the editor's shared records; every operation
// receives it by reference.
struct Editor {
    explicit Editor(ScreenDevice& device)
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
    // The channel of the shape files, in the current directory until the
    // start-up or a test puts them elsewhere.
    PosixFileSystem systemFiles;
    std::unique_ptr<FileLayer> files;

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
