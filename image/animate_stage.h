#pragma once

#include <string>

namespace tessaro {

struct EditorContext;
struct ScreenProfile;

// The black stage in the middle of the screen on which the animate and the
// play commands move a shape with the arrow keys.

// The stage bounds L, T, R and B; the stage itself reaches to (R + 3, B + 26).
struct StageBounds {
    int left, top, right, bottom;
};

StageBounds stageBounds(const ScreenProfile& p);

// The stage cleared to black and framed, the title centred at its top and
// the hint below its bounds.
void drawStage(EditorContext& ed, const StageBounds& b, const std::string& title, const std::string& hint);

struct StagePoint {
    int x, y;
};

// Where a shape starts on the stage.
StagePoint stageStart(const StageBounds& b);

// The place after an arrow key moves a block of a cols x rows grid by
// 3 pixels; each bound is tested on the position before the move, and any
// other key leaves it.
StagePoint movedOnStage(StagePoint at, int scanCode, const StageBounds& b, int cols, int rows);

}  // namespace tessaro
