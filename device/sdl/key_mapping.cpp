#include "device/sdl/key_mapping.h"

#include <map>

#include "device/cp437.h"
#include "device/keys.h"

namespace tessaro {

namespace {

std::string specialKey(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_RETURN: case SDLK_RETURN2: case SDLK_KP_ENTER: return ordinaryKey(kKeyEnter);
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
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return extendedKey(functionKeyScan(1 + (sym - SDLK_F1)));
    return {};
}

bool isKeypadDigitKey(SDL_Scancode code) {
    return (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0) || code == SDL_SCANCODE_KP_PERIOD;
}

// The keypad's digit keys double as navigation keys: navigation with Num Lock
// off, digits (as text) with it on, and Shift swaps the two as on the PC.
std::string keypadNavigation(SDL_Scancode code, Uint16 mod) {
    const bool numLock = (mod & KMOD_NUM) != 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;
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

// Ctrl+A..Z as 1..26: the letter as the user's layout names it, or, for
// layouts without Latin letters, the key's position.
std::string controlLetter(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return ordinaryKey(controlKey(static_cast<char>(key.sym - SDLK_a + 'A')));
    const bool layoutLetter = key.sym >= 128 && (key.sym & SDLK_SCANCODE_MASK) == 0;
    if (layoutLetter && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return ordinaryKey(controlKey(static_cast<char>(key.scancode - SDL_SCANCODE_A + 'A')));
    return {};
}

std::string keyDown(const SDL_Keysym& key) {
    std::string s = specialKey(key.sym);
    if (!s.empty()) return s;
    s = keypadNavigation(key.scancode, key.mod);
    if (!s.empty()) return s;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool alt = (key.mod & (KMOD_ALT | KMOD_MODE)) != 0;
    if (ctrl && !alt) return controlLetter(key);
    return {};
}

unsigned char cp437FromUnicode(char32_t cp) {
    static const std::map<char32_t, unsigned char> kTable = [] {
        std::map<char32_t, unsigned char> table;
        for (int b = 128; b < 256; ++b) table.emplace(cp437ToUnicode(static_cast<unsigned char>(b)),
                                                      static_cast<unsigned char>(b));
        return table;
    }();
    const auto it = kTable.find(cp);
    return it == kTable.end() ? 0 : it->second;
}

// Decodes UTF-8; a malformed sequence yields U+FFFD for its first byte.
std::vector<char32_t> decodeUtf8(const char* text) {
    std::vector<char32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char lead = *p;
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        bool ok = extra >= 0;
        for (int i = 1; ok && i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        out.push_back(cp);
        p += 1 + extra;
    }
    return out;
}

std::vector<std::string> textKeys(const char* text) {
    std::vector<std::string> keys;
    for (char32_t cp : decodeUtf8(text)) {
        if (cp >= 0x20 && cp < 0x7F) {
            keys.emplace_back(1, static_cast<char>(cp));
        } else if (cp >= 0x80) {
            if (const unsigned char b = cp437FromUnicode(cp)) keys.emplace_back(1, static_cast<char>(b));
        }
    }
    return keys;
}

}  // namespace

std::vector<std::string> keysFromEvent(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) return textKeys(event.text.text);
    if (event.type == SDL_KEYDOWN) {
        std::string key = keyDown(event.key.keysym);
        if (!key.empty()) return {key};
    }
    return {};
}

void KeyTranslator::feed(const SDL_Event& event, std::vector<std::string>& keys) {
    if (!heldBack_.empty()) {
        const bool ownText = event.type == SDL_TEXTINPUT && decodeUtf8(event.text.text).size() == 1;
        if (!ownText) keys.insert(keys.end(), heldBack_.begin(), heldBack_.end());
        heldBack_.clear();
    }
    std::vector<std::string> now = keysFromEvent(event);
    if (event.type == SDL_KEYDOWN && isKeypadDigitKey(event.key.keysym.scancode) && !now.empty()) {
        heldBack_ = std::move(now);
        return;
    }
    keys.insert(keys.end(), now.begin(), now.end());
}

void KeyTranslator::flush(std::vector<std::string>& keys) {
    keys.insert(keys.end(), heldBack_.begin(), heldBack_.end());
    heldBack_.clear();
}

bool isFullscreenToggle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return false;
    const SDL_Keysym& key = event.key.keysym;
    return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

}  // namespace tessaro
