#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

namespace tessaro {

// The old keyboard's key strings that one SDL event stands for, in the order
// typed: one character for ordinary keys, NUL plus the scan code for extended
// ones. Printable characters arrive as text input, so the key-down events of
// keys that produce text give nothing; Ctrl+letter gives its control code and
// Alt+letter or Alt+digit the old keyboard's Alt key (NUL plus its scan code).
// Characters outside code page 437 are dropped.
std::vector<std::string> keysFromEvent(const SDL_Event& event);

// keysFromEvent over a stream of events, with two corrections that need the
// text a key-down brings after it, so such a key is held back until the next
// event:
// - Whether a keypad digit key is a digit or a navigation key depends on Num
//   Lock, and the platform's lock state, which decides whether it types the
//   digit, can differ from the modifier state SDL reports. When the key's text
//   follows, the text stands and the navigation key is dropped.
// - Alt+letter types the plain letter on some platforms, and the right Alt
//   key is AltGr on many layouts, reported as Alt, typing characters such as
//   @ or {. Text that is the key's own character, in either case, belongs to
//   the Alt key and is dropped; any other character stands and the Alt key is
//   dropped.
class KeyTranslator {
public:
    void feed(const SDL_Event& event, std::vector<std::string>& keys);
    // The end of a batch of events: gives up what is held back.
    void flush(std::vector<std::string>& keys);

private:
    struct HeldKey {
        std::string key;
        char32_t own;  // the key's own character, or 0: any one character replaces the key
    };
    std::optional<HeldKey> heldBack_;
};

// Alt+Enter, which toggles full screen (its repeats toggle nothing) and is
// not passed on as a key.
bool isFullscreenToggle(const SDL_Event& event);

}  // namespace tessaro
