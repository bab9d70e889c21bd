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
};

}  // namespace tessaro
