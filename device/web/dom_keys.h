#pragma once

#include <string>

namespace tessaro {

// A keydown event of the page as the browser reports it: `code` names the
// key's place on the keyboard ("KeyA", "Digit1", "Numpad8", "ArrowUp"), `key`
// what the user's layout and Num Lock make of it ("a", "@", "8", "ArrowUp",
// "Enter"), and the modifiers held. The page's script (keys.js) hands them
// over by these names, and only for the keys it does not leave to the browser.
struct DomKey {
    std::string code;
    std::string key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool altGraph = false;  // the right Alt key of many layouts, typing @ { [
};

// The old keyboard's key string that a keydown stands for, as pollInput returns
// it: one character for an ordinary key, NUL plus the scan code for an
// extended one (F1 to F10 among them); empty when the editor has no use for
// the key (a dead key, Shift alone, Ctrl with a digit). Ctrl+letter gives its
// control code, Alt with a letter or digit the old keyboard's Alt key;
// characters outside code page 437 give nothing.
std::string keyFromDom(const DomKey& event);

}  // namespace tessaro
