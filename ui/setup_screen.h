#pragma once

#include <cstdint>

namespace tessaro {

struct EditorContext;

// Applies the profile of a mode number (written back remapped: 2 to 6, 10
// and 11 become 7), sets the mode and draws the title bar.
void setupScreen(EditorContext& ed, int16_t& requestedMode);

}  // namespace tessaro
