#include "device/web/dom_keys.h"

#include <string_view>
#include <vector>

#include "device/cp437.h"
#include "device/keys.h"

namespace tessaro {

namespace {

std::string namedKey(std::string_view key) {
    struct Named {
        std::string_view name;
        int code;
        bool extended;
    };
    static constexpr Named kNamed[] = {
        {"Enter", kKeyEnter, false},
        {"Escape", kKeyEsc, false},
        {"Backspace", kKeyBackspace, false},
        {"Tab", kKeyTab, false},
        {"ArrowUp", kScanUp, true},
        {"ArrowDown", kScanDown, true},
        {"ArrowLeft", kScanLeft, true},
        {"ArrowRight", kScanRight, true},
        {"Home", kScanHome, true},
        {"End", kScanEnd, true},
        {"PageUp", kScanPgUp, true},
        {"PageDown", kScanPgDn, true},
        {"Insert", kScanIns, true},
        {"Delete", kScanDel, true},
    };
    for (const Named& n : kNamed)
        if (n.name == key) return n.extended ? extendedKey(n.code) : ordinaryKey(n.code);
    // F1 to F10, the old keyboard's function keys.
    if (key == "F10") return extendedKey(functionKeyScan(10));
    if (key.size() == 2 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9')
        return extendedKey(functionKeyScan(key[1] - '0'));
    return {};
}

// The letter of a key by its place, as the old keyboard knew it: "KeyQ" is
// Q on every layout. 0 for keys off the letter rows.
char placeLetter(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') return code[3];
    return 0;
}

// The letter the user's layout gives the key, or its place on layouts
// without Latin letters.
char layoutLetter(const DomKey& e) {
    if (e.key.size() == 1) {
        const char c = e.key[0];
        if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') return c;
    }
    return placeLetter(e.code);
}

// The digit row's digit by place, as some layouts (French) type other
// characters there and the digits only with Shift.
char placeDigit(std::string_view code) {
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return code[5];
    return 0;
}

// The key a key's text types, when the text is one character.
std::string typedCharacter(const std::string& text) {
    if (decodeUtf8(text.c_str()).size() != 1) return {};
    const std::vector<std::string> keys = typedKeys(text.c_str());
    return keys.empty() ? std::string{} : keys.front();
}

}  // namespace

std::string keyFromDom(const DomKey& e) {
    // AltGr is reported as Ctrl+Alt on some systems: its characters are typed.
    const bool altGraph = e.altGraph || (e.ctrl && e.alt);
    if (!altGraph) {
        if (std::string named = namedKey(e.key); !named.empty()) return named;
        if (e.ctrl) {
            const char letter = layoutLetter(e);
            return letter ? ordinaryKey(controlKey(letter)) : std::string{};
        }
        if (e.alt) {
            const char letter = layoutLetter(e);
            const char digit = placeDigit(e.code);
            const char which = letter ? letter : digit;
            return which ? extendedKey(altScanCode(which)) : std::string{};
        }
    }
    return typedCharacter(e.key);
}

}  // namespace tessaro
