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

// keysFromEvent over a stream of events, with one correction: whether a
// keypad digit key is a digit or a navigation key depends on Num Lock, and
// the platform's lock state, which decides whether it types the digit, can
// differ from the modifier state SDL reports. So a keypad navigation key is
// held back until the next event; when that is the key's own text, the text
// stands and the navigation key is dropped.
class KeyTranslator {
public:
    void feed(const SDL_Event& event, std::vector<std::string>& keys);
    // The end of a batch of events: gives up what is held back.
    void flush(std::vector<std::string>& keys);

private:
    std::vector<std::string> heldBack_;
};

// Alt+Enter, which toggles full screen (its repeats toggle nothing) and is
// not passed on as a key.
bool isFullscreenToggle(const SDL_Event& event);

}  // namespace tessaro
