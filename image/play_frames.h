#pragma once

#include <string>

namespace tessaro {

struct EditorContext;

// Plays the buffers that hold a shape on the current grid as the frames of
// an animation, one after another, in the preview and on the animate stage:
// PgUp or + plays faster, PgDn or - slower, the arrows move the frames on
// the stage, Enter or Esc ends it. Then the screen is put back and editing goes on where it
// was: no cell, buffer, clipboard, history or grid changes.
void playFrames(EditorContext& ed);

// The rates the play command offers, in frames a second, slowest first, and
// the one it starts with.
inline constexpr int kPlayRates[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30};
inline constexpr int kFirstPlayRate = 5;  // 6 frames a second

// The stage's title at a rate: "Play : 6 frames a second", one frame in the singular.
std::string playTitle(int perSecond);

}  // namespace tessaro
