#pragma once

#include <cstdint>
#include <string>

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
    // The drawing tools: the mark a shape is drawn from (column 0 while none
    // is set), mirrored drawing across the grid's vertical middle, and the
    // previous buffer shown faintly in the empty cells.
    int16_t markX = 0;
    int16_t markY = 0;
    bool mirrorDrawing = false;
    bool onionSkin = false;

    bool hasMark() const { return markX != 0; }
    void clearMark() { markX = markY = 0; }
};

}  // namespace tessaro
