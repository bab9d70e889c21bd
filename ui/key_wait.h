#pragma once

#include <string>

namespace tessaro {

class ScreenDevice;

// Polls until a key arrives and gives it.
std::string nextKey(ScreenDevice& screen);
// Polls until a key arrives and throws it away.
void waitAnyKey(ScreenDevice& screen);

}  // namespace tessaro
