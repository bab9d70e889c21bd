#pragma once

#include <string>

#include "device/input_event.h"

namespace tessaro {

class ScreenDevice;

// Polls until a key arrives and gives it.
std::string nextKey(ScreenDevice& screen);
// Polls until a key or a pointer press arrives and gives it; pointer moves
// and releases pass.
InputEvent nextKeyOrPress(ScreenDevice& screen);
// Polls until a key or a pointer press arrives and throws it away: what a
// screen that ends "on any key" waits for.
void waitKeyOrPress(ScreenDevice& screen);

}  // namespace tessaro
