#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace tessaro {

// The old keyboard's key strings that one SDL event stands for, in the order
// typed: one character for ordinary keys, NUL plus the scan code for extended
// ones. Printable characters arrive as text input, so the key-down events of
// keys that produce text give nothing; Ctrl+letter gives its control code.
// Characters outside code page 437 are dropped.
std::vector<std::string> keysFromEvent(const SDL_Event& event);

// Alt+Enter, which toggles full screen (its repeats toggle nothing) and is
// not passed on as a key.
bool isFullscreenToggle(const SDL_Event& event);

}  // namespace tessaro
