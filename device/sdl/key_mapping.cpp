/*
 * Turns SDL events into the old keyboard's key strings. keysFromEvent handles one event by itself:
 * text goes to typedKeys, and a key-down goes through keyDown, which tries special keys, keypad
 * navigation, Ctrl and Alt in that order. KeyTranslator runs the same mapping over a stream but
 * keeps back a keypad or Alt key until the next event shows whether text came with it. Its one
 * held key is state between calls, so a batch has to end with flush.
 */
#include "device/sdl/key_mapping.h"

#include <optional>
#include <string_view>

#include "device/cp437.h"
#include "device/keys.h"

namespace tessaro {

namespace {

std::string specialKey(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return ordinaryKey(kKeyEnter);
    case SDLK_ESCAPE: return ordinaryKey(kKeyEsc);
    case SDLK_BACKSPACE: return ordinaryKey(kKeyBackspace);
    case SDLK_TAB: return ordinaryKey(kKeyTab);
    case SDLK_UP: return extendedKey(kScanUp);
    case SDLK_DOWN: return extendedKey(kScanDown);
    case SDLK_LEFT: return extendedKey(kScanLeft);
    case SDLK_RIGHT: return extendedKey(kScanRight);
    case SDLK_HOME: return extendedKey(kScanHome);
    case SDLK_END: return extendedKey(kScanEnd);
    case SDLK_PAGEUP: return extendedKey(kScanPgUp);
    case SDLK_PAGEDOWN: return extendedKey(kScanPgDn);
    case SDLK_INSERT: return extendedKey(kScanIns);
    case SDLK_DELETE: return extendedKey(kScanDel);
    default: break;
    }
    // SDL numbers F1 to F10 without gaps, so F5 gives 1 + 4 = 5. Later function keys fall through
    // to the empty string.
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return extendedKey(functionKeyScan(1 + (sym - SDLK_F1)));
    return {};
}

bool isKeypadDigitKey(SDL_Scancode code) {
    // SDL orders the keypad codes 1 to 9 and then 0, so the range ends at KP_0.
    return (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0) || code == SDL_SCANCODE_KP_PERIOD;
}

// The keypad's digit keys double as navigation keys: navigation with Num Lock
// off, digits (as text) with it on, and Shift swaps the two as on the PC.
std::string keypadNavigation(SDL_Scancode code, Uint16 mod) {
    const bool numLock = (mod & KMOD_NUM) != 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    // Exactly one of the two being on means digits, which arrive as text. Num Lock with Shift, or
    // neither, goes on to navigation.
    if (numLock != shift) return {};
    switch (code) {
    case SDL_SCANCODE_KP_8: return extendedKey(kScanUp);
    case SDL_SCANCODE_KP_2: return extendedKey(kScanDown);
    case SDL_SCANCODE_KP_4: return extendedKey(kScanLeft);
    case SDL_SCANCODE_KP_6: return extendedKey(kScanRight);
    case SDL_SCANCODE_KP_7: return extendedKey(kScanHome);
    case SDL_SCANCODE_KP_1: return extendedKey(kScanEnd);
    case SDL_SCANCODE_KP_9: return extendedKey(kScanPgUp);
    case SDL_SCANCODE_KP_3: return extendedKey(kScanPgDn);
    case SDL_SCANCODE_KP_0: return extendedKey(kScanIns);
    case SDL_SCANCODE_KP_PERIOD: return extendedKey(kScanDel);
    default: return {};
    }
}

// The letter a key stands for: the letter as the user's layout names it, or,
// for layouts without Latin letters, the key's position; 0 for other keys.
char layoutLetter(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<char>(key.sym - SDLK_a + 'A');
    // Only a character beyond ASCII falls back to position: 0x0444 on the A key gives 'A', but a
    // comma on the M key gives 0. The mask rules out keycodes that stand for a key rather than a
    // character.
    const bool otherLetter = key.sym >= 128 && (key.sym & SDLK_SCANCODE_MASK) == 0;
    if (otherLetter && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return static_cast<char>(key.scancode - SDL_SCANCODE_A + 'A');
    return 0;
}

// The letter or digit of an Alt combination, 0 when the key is neither.
// Digits go by the digit row's place, since some layouts (French) type
// other characters there and the digits only with Shift.
char altLetterOrDigit(const SDL_Keysym& key) {
    if (const char letter = layoutLetter(key)) return letter;
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return static_cast<char>(key.sym - SDLK_0 + '0');
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_0)
        return "1234567890"[key.scancode - SDL_SCANCODE_1];
    return 0;
}

bool isAltCombination(const SDL_Keysym& key) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    // Ctrl together with Alt, or the Mode modifier, is how AltGr can be reported; such a key is
    // left to its text.
    const bool ctrlOrLevel3 = (key.mod & (KMOD_CTRL | KMOD_MODE)) != 0;
    return alt && !ctrlOrLevel3 && altLetterOrDigit(key) != 0;
}

std::string keyDown(const SDL_Keysym& key) {
    // Special keys go first and ignore modifiers, so Alt+Up and Ctrl+Up both remain Up.
    std::string s = specialKey(key.sym);
    if (!s.empty()) return s;
    s = keypadNavigation(key.scancode, key.mod);
    if (!s.empty()) return s;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    // Mode counts as Alt here, so Ctrl with AltGr does not produce a control code.
    const bool alt = (key.mod & (KMOD_ALT | KMOD_MODE)) != 0;
    if (ctrl && !alt) {
        const char letter = layoutLetter(key);
        return letter ? ordinaryKey(controlKey(letter)) : std::string{};
    }
    if (isAltCombination(key)) return extendedKey(altScanCode(altLetterOrDigit(key)));
    return {};
}

// The one character a text event holds, if it holds exactly one.
std::optional<char32_t> singleCharacter(const SDL_Event& event) {
    if (event.type != SDL_TEXTINPUT) return std::nullopt;
    const std::vector<char32_t> text = decodeUtf8(event.text.text);
    if (text.size() != 1) return std::nullopt;
    return text.front();
}

bool sameIgnoringCase(char32_t typed, char32_t keyOwn) {
    // Only the typed side is folded, and only A to Z, because SDL's keycodes for Latin letters are
    // already lower case.
    const char32_t lower = typed >= 'A' && typed <= 'Z' ? typed - 'A' + 'a' : typed;
    return lower == keyOwn;
}

}  // namespace

std::vector<std::string> keysFromEvent(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) return typedKeys(event.text.text);
    if (event.type == SDL_KEYDOWN) {
        std::string key = keyDown(event.key.keysym);
        if (!key.empty()) return {key};
    }
    return {};
}

void KeyTranslator::feed(const SDL_Event& event, std::vector<std::string>& keys) {
    if (heldBack_) {
        const HeldKey held = std::move(*heldBack_);
        // Cleared before the new event is handled, since that event may itself be held back
        // further down.
        heldBack_.reset();
        const std::optional<char32_t> typed = singleCharacter(event);
        // The key's own text is used up here: Alt+x followed by "x" or "X" gives the Alt key
        // alone.
        if (typed && held.own != 0 && sameIgnoringCase(*typed, held.own)) {
            keys.push_back(held.key);
            return;
        }
        // No single character followed, so the held key stands and goes out ahead of the new
        // event's keys. Otherwise it is dropped and the character is added below, as when AltGr+q
        // types @.
        if (!typed) keys.push_back(held.key);
    }
    std::vector<std::string> now = keysFromEvent(event);
    if (event.type == SDL_KEYDOWN && now.size() == 1) {
        const SDL_Keysym& key = event.key.keysym;
        if (isKeypadDigitKey(key.scancode)) {
            // With 0 as its own character the key never matches the text, so a following "8"
            // replaces keypad Up.
            heldBack_ = HeldKey{std::move(now.front()), 0};
            return;
        }
        if (isAltCombination(key)) {
            heldBack_ = HeldKey{std::move(now.front()), static_cast<char32_t>(key.sym)};
            return;
        }
    }
    keys.insert(keys.end(), now.begin(), now.end());
}

void KeyTranslator::flush(std::vector<std::string>& keys) {
    if (heldBack_) keys.push_back(std::move(heldBack_->key));
    // Without the reset the next feed or flush would give out the same key again.
    heldBack_.reset();
}

bool isFullscreenToggle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return false;
    const SDL_Keysym& key = event.key.keysym;
    return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

}  // namespace tessaro
