#include "device/web/dom_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "device/keys.h"

namespace tessaro {
namespace {

struct Case {
    const char* what;
    DomKey event;
    std::string expected;
};

DomKey plain(const char* code, const char* key) {
    return {code, key};
}
DomKey withShift(const char* code, const char* key) {
    return {code, key, true};
}
DomKey withCtrl(const char* code, const char* key) {
    return {code, key, false, true};
}
DomKey withAlt(const char* code, const char* key) {
    return {code, key, false, false, true};
}

TEST(DomKeys, EachKeyGivesTheOldKeyboardsString) {
    const Case cases[] = {
        {"a letter keeps its case", plain("KeyA", "a"), "a"},
        {"shifted letter", withShift("KeyA", "A"), "A"},
        {"digit", plain("Digit3", "3"), "3"},
        {"space", plain("Space", " "), " "},
        {"Enter", plain("Enter", "Enter"), ordinaryKey(kKeyEnter)},
        {"keypad Enter", plain("NumpadEnter", "Enter"), ordinaryKey(kKeyEnter)},
        {"Esc", plain("Escape", "Escape"), ordinaryKey(kKeyEsc)},
        {"Backspace", plain("Backspace", "Backspace"), ordinaryKey(kKeyBackspace)},
        {"Tab", plain("Tab", "Tab"), ordinaryKey(kKeyTab)},
        {"arrow", plain("ArrowUp", "ArrowUp"), extendedKey(kScanUp)},
        {"Shift+arrow is the arrow, Shift held", withShift("ArrowRight", "ArrowRight"), extendedKey(kScanRight)},
        {"Del", plain("Delete", "Delete"), extendedKey(kScanDel)},
        {"PgDn", plain("PageDown", "PageDown"), extendedKey(kScanPgDn)},
        {"keypad 8 without Num Lock is Up", plain("Numpad8", "ArrowUp"), extendedKey(kScanUp)},
        {"keypad 8 with Num Lock is 8", plain("Numpad8", "8"), "8"},
        {"F1", plain("F1", "F1"), extendedKey(kScanF1)},
        {"F4", plain("F4", "F4"), extendedKey(kScanF4)},
        {"F5 stays the browser's", plain("F5", "F5"), ""},
        {"F11 stays the browser's", plain("F11", "F11"), ""},
        {"Ctrl+C", withCtrl("KeyC", "c"), ordinaryKey(controlKey('C'))},
        {"Ctrl+Z on a layout that moves Z", withCtrl("KeyY", "z"), ordinaryKey(controlKey('Z'))},
        {"Ctrl+letter on a Cyrillic layout goes by place", withCtrl("KeyC", "\xd1\x81"), ordinaryKey(controlKey('C'))},
        {"Ctrl+digit is nothing", withCtrl("Digit1", "1"), ""},
        {"Alt+X is the Alt key, bound to nothing", withAlt("KeyX", "x"), extendedKey(altScanCode('X'))},
        {"Alt+3 by the digit row's place", withAlt("Digit3", "\""), extendedKey(altScanCode('3'))},
        {"Alt+Enter is the full-screen toggle, no key", withAlt("Enter", "Enter"), ""},
        {"AltGr types its character", {"KeyQ", "@", false, false, false, false, true}, "@"},
        {"AltGr reported as Ctrl+Alt types its character", {"Digit7", "{", false, true, true}, "{"},
        {"a code page 437 letter", plain("Semicolon", "\xc3\xa9"), std::string(1, '\x82')},
        {"a character code page 437 lacks", plain("KeyE", "\xe2\x82\xac"), ""},
        {"the system's modifier is the system's", {"KeyC", "c", false, false, false, true}, ""},
        {"a dead key", plain("BracketLeft", "Dead"), ""},
        {"Shift alone", withShift("ShiftLeft", "Shift"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(keyFromDom(c.event), c.expected) << c.what;
}

}  // namespace
}  // namespace tessaro
