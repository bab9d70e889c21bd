/*
 * Checks the mapping from SDL events to key strings in two layers. Tables of single events go
 * through keysFromEvent by way of expectCases, and tables of event sequences go through a
 * KeyTranslator by way of expectSequences, where the text after a key-down decides which of the
 * two counts. The events are built by hand with the down, keyEvent and text helpers, so layouts
 * and lock states are played by choosing keycode, scancode and modifiers independently.
 */
#include "device/sdl/key_mapping.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tessaro {
namespace {

using Keys = std::vector<std::string>;

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e;
    // SDL_Event is a union, so clearing all of it keeps the fields not set below from holding
    // leftover bytes.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event down(SDL_Keycode sym, SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    return keyEvent(SDL_KEYDOWN, sym, code, mod, repeat);
}

SDL_Event text(const char* utf8) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds; the cleared last byte then ends the
    // string, and longer text is cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

std::string ext(int code) {
    // The list form keeps the leading NUL as a character, giving a string of length 2. Built from
    // a C string, it would end at that NUL and be empty.
    return std::string{'\0', static_cast<char>(code)};
}

struct Case {
    const char* name;
    SDL_Event event;
    Keys keys;
};

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(keysFromEvent(c.event), c.keys) << c.name;
}

TEST(KeyMapping, OrdinaryAndExtendedKeys) {
    // Shift leaves Tab and the arrows unchanged, a repeated key-down gives its key again, and a
    // key-up gives nothing. F11 lies just past the mapped range and gives an empty list.
    expectCases({
        {"Enter", down(SDLK_RETURN, SDL_SCANCODE_RETURN), {"\r"}},
        {"keypad Enter", down(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM), {"\r"}},
        {"Esc", down(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), {"\x1b"}},
        {"Backspace", down(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), {"\b"}},
        {"Tab", down(SDLK_TAB, SDL_SCANCODE_TAB), {"\t"}},
        {"Shift+Tab", down(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT), {"\t"}},
        {"Up", down(SDLK_UP, SDL_SCANCODE_UP), {ext(72)}},
        {"Down", down(SDLK_DOWN, SDL_SCANCODE_DOWN), {ext(80)}},
        {"Left", down(SDLK_LEFT, SDL_SCANCODE_LEFT), {ext(75)}},
        {"Shift+Right", down(SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_RSHIFT), {ext(77)}},
        {"Home", down(SDLK_HOME, SDL_SCANCODE_HOME), {ext(71)}},
        {"End", down(SDLK_END, SDL_SCANCODE_END), {ext(79)}},
        {"PgUp", down(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP), {ext(73)}},
        {"PgDn", down(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN), {ext(81)}},
        {"Ins", down(SDLK_INSERT, SDL_SCANCODE_INSERT), {ext(82)}},
        {"Del", down(SDLK_DELETE, SDL_SCANCODE_DELETE), {ext(83)}},
        {"F1", down(SDLK_F1, SDL_SCANCODE_F1), {ext(59)}},
        {"F5", down(SDLK_F5, SDL_SCANCODE_F5), {ext(63)}},
        {"F10", down(SDLK_F10, SDL_SCANCODE_F10), {ext(68)}},
        {"F11 has no old key", down(SDLK_F11, SDL_SCANCODE_F11), {}},
        {"repeat repeats", down(SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, 1), {ext(77)}},
        {"key up is nothing", keyEvent(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN), {}},
        {"modifier alone", down(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), {}},
    });
}

TEST(KeyMapping, PrintableKeysWaitForTheirText) {
    // A key-down for a printable key has to stay empty, or the key would count twice once its text
    // event arrives. One text event can carry several characters, and each becomes a key of its
    // own, in order.
    expectCases({
        {"a", down(SDLK_a, SDL_SCANCODE_A), {}},
        {"Shift+a", down(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT), {}},
        {"Space", down(SDLK_SPACE, SDL_SCANCODE_SPACE), {}},
        {"digit", down(SDLK_1, SDL_SCANCODE_1), {}},
        {"AltGr+q", down(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT | KMOD_LCTRL), {}},
        {"text a", text("a"), {"a"}},
        {"text G", text("G"), {"G"}},
        {"text space", text(" "), {" "}},
        {"text several", text("x:1"), {"x", ":", "1"}},
    });
}

TEST(KeyMapping, CtrlLettersGiveControlCodes) {
    // The control code follows the letter's place in the alphabet, so A gives 1 and Z gives 26
    // (0x1a), with or without Shift. On AZERTY the keycode wins over the scancode: the key at Q's
    // place is A and gives 1, not 17. A digit has no control code here and gives nothing.
    expectCases({
        {"Ctrl+A", down(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL), {"\x01"}},
        {"Ctrl+Z", down(SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL), {"\x1a"}},
        {"Ctrl+Shift+C", down(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL | KMOD_LSHIFT), {"\x03"}},
        // On a French layout the key at Q's place is A.
        {"Ctrl+A on AZERTY", down(SDLK_a, SDL_SCANCODE_Q, KMOD_LCTRL), {"\x01"}},
        // Layouts without Latin letters fall back to the key's position.
        {"Ctrl+Cyrillic ef", down(0x0444, SDL_SCANCODE_A, KMOD_LCTRL), {"\x01"}},
        {"Ctrl+digit", down(SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL), {}},
        {"Ctrl+Up stays Up", down(SDLK_UP, SDL_SCANCODE_UP, KMOD_LCTRL), {ext(72)}},
    });
}

TEST(KeyMapping, KeypadFollowsNumLock) {
    // The Num Lock and Shift states make four combinations, all tried on the 8 key: neither or
    // both give Up, and just one of them gives nothing, as the digit is due as text. The 5 has no
    // navigation meaning even with Num Lock off.
    expectCases({
        {"KP8 off", down(SDLK_KP_8, SDL_SCANCODE_KP_8), {ext(72)}},
        {"KP2 off", down(SDLK_KP_2, SDL_SCANCODE_KP_2), {ext(80)}},
        {"KP4 off", down(SDLK_KP_4, SDL_SCANCODE_KP_4), {ext(75)}},
        {"KP6 off", down(SDLK_KP_6, SDL_SCANCODE_KP_6), {ext(77)}},
        {"KP7 off", down(SDLK_KP_7, SDL_SCANCODE_KP_7), {ext(71)}},
        {"KP1 off", down(SDLK_KP_1, SDL_SCANCODE_KP_1), {ext(79)}},
        {"KP9 off", down(SDLK_KP_9, SDL_SCANCODE_KP_9), {ext(73)}},
        {"KP3 off", down(SDLK_KP_3, SDL_SCANCODE_KP_3), {ext(81)}},
        {"KP0 off", down(SDLK_KP_0, SDL_SCANCODE_KP_0), {ext(82)}},
        {"KP. off", down(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD), {ext(83)}},
        {"KP5 off", down(SDLK_KP_5, SDL_SCANCODE_KP_5), {}},
        {"KP8 on: the digit comes as text", down(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM), {}},
        {"KP8 on with Shift", down(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT), {ext(72)}},
        {"KP8 off with Shift", down(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_LSHIFT), {}},
        {"KP+ is text", down(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS), {}},
    });
}

TEST(KeyMapping, AltWithALetterOrDigitIsTheOldKeyboardsAltKey) {
    struct Expected {
        char key;
        int scan;
    };
    const Expected table[] = {
        {'Q', 16},  {'W', 17},  {'E', 18},  {'R', 19},  {'T', 20},  {'Y', 21},  {'U', 22},  {'I', 23},  {'O', 24},
        {'P', 25},  {'A', 30},  {'S', 31},  {'D', 32},  {'F', 33},  {'G', 34},  {'H', 35},  {'J', 36},  {'K', 37},
        {'L', 38},  {'Z', 44},  {'X', 45},  {'C', 46},  {'V', 47},  {'B', 48},  {'N', 49},  {'M', 50},  {'1', 120},
        {'2', 121}, {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125}, {'7', 126}, {'8', 127}, {'9', 128}, {'0', 129},
    };
    for (const Expected& e : table) {
        // Digits come before the letters in ASCII, so this comparison is enough to tell them
        // apart.
        const bool letter = e.key >= 'A';
        // SDL's letter keycodes are the lower-case characters, so letters are shifted to start at
        // SDLK_a; a digit's keycode is the character itself.
        const SDL_Keycode sym = letter ? SDLK_a + (e.key - 'A') : e.key;
        // The 0 key needs its own branch because its scancode follows that of 9. Counting from '1'
        // would give -1 and land on the key before the digit row.
        const SDL_Scancode code = letter         ? static_cast<SDL_Scancode>(SDL_SCANCODE_A + (e.key - 'A'))
                                  : e.key == '0' ? SDL_SCANCODE_0
                                                 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (e.key - '1'));
        EXPECT_EQ(keysFromEvent(down(sym, code, KMOD_LALT)), Keys{ext(e.scan)}) << "Alt+" << e.key;
    }
}

TEST(KeyMapping, AltCombinationsFollowTheLayoutAndLeaveOtherKeysAlone) {
    // Letters go by keycode and digits also by place, so & on the 1 key of AZERTY gives Alt+1,
    // scan code 120. Keys with a meaning of their own, such as Up and F1, keep it under Alt. A
    // keypad digit is not on the digit row and gives no Alt key.
    expectCases({
        {"right Alt", down(SDLK_x, SDL_SCANCODE_X, KMOD_RALT), {ext(45)}},
        {"Alt+Shift", down(SDLK_x, SDL_SCANCODE_X, KMOD_LALT | KMOD_LSHIFT), {ext(45)}},
        // AZERTY: the letter as the layout names it, the digit by the digit row.
        {"Alt+A on AZERTY", down(SDLK_a, SDL_SCANCODE_Q, KMOD_LALT), {ext(30)}},
        {"Alt+& on AZERTY", down(SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_LALT), {ext(120)}},
        {"Alt+e acute on AZERTY", down(0xE9, SDL_SCANCODE_2, KMOD_LALT), {ext(121)}},
        {"Alt+Cyrillic ef", down(0x0444, SDL_SCANCODE_A, KMOD_LALT), {ext(30)}},
        // AltGr as Windows reports it, and X11's level-3 shift.
        {"Ctrl+Alt+q", down(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT | KMOD_LCTRL), {}},
        {"Mode+q", down(SDLK_q, SDL_SCANCODE_Q, KMOD_MODE), {}},
        {"Alt+semicolon", down(SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_LALT), {}},
        {"Alt+keypad digit", down(SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_LALT | KMOD_NUM), {}},
        {"Alt+Up stays Up", down(SDLK_UP, SDL_SCANCODE_UP, KMOD_LALT), {ext(72)}},
        {"Alt+F1 stays F1", down(SDLK_F1, SDL_SCANCODE_F1, KMOD_LALT), {ext(59)}},
        {"Alt alone", down(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT), {}},
    });
}

Keys translate(const std::vector<SDL_Event>& events) {
    // A new translator for each sequence keeps a held key from leaking into the next one. The
    // flush matters for sequences that end in a key-down, such as a lone keypad 8, whose key would
    // otherwise never come out.
    KeyTranslator translator;
    Keys keys;
    for (const SDL_Event& e : events) translator.feed(e, keys);
    translator.flush(keys);
    return keys;
}

struct Sequence {
    const char* name;
    std::vector<SDL_Event> events;
    Keys keys;
};

void expectSequences(const std::vector<Sequence>& sequences) {
    for (const Sequence& s : sequences) EXPECT_EQ(translate(s.events), s.keys) << s.name;
}

TEST(KeyTranslator, TheDigitTypedByTheKeypadWinsOverItsNavigationKey) {
    // In the first case Num Lock reads as off, so the key-down gives Up and is held; the "8" that
    // follows replaces it. With no text after it the navigation key stands, and it comes out
    // before the key of the next event, so the order typed is kept. In the case with a letter, the
    // empty key-down of "a" already releases Left before the text arrives.
    expectSequences({
        {"lock state out of step: the digit is typed", {down(SDLK_KP_8, SDL_SCANCODE_KP_8), text("8")}, {"8"}},
        {"Num Lock on", {down(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM), text("8")}, {"8"}},
        {"Num Lock off", {down(SDLK_KP_8, SDL_SCANCODE_KP_8)}, {ext(72)}},
        {"two navigation keys",
         {down(SDLK_KP_8, SDL_SCANCODE_KP_8), down(SDLK_KP_2, SDL_SCANCODE_KP_2)},
         {ext(72), ext(80)}},
        {"navigation, then a typed letter",
         {down(SDLK_KP_4, SDL_SCANCODE_KP_4), down(SDLK_a, SDL_SCANCODE_A), text("a")},
         {ext(75), "a"}},
        {"navigation, then Enter",
         {down(SDLK_KP_0, SDL_SCANCODE_KP_0), down(SDLK_RETURN, SDL_SCANCODE_RETURN)},
         {ext(82), "\r"}},
        {"other keys pass in order",
         {down(SDLK_RIGHT, SDL_SCANCODE_RIGHT), text("x"), down(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL)},
         {ext(77), "x", "\x01"}},
    });
}

TEST(KeyTranslator, AnAltKeyTakesItsOwnTextAndAltGrKeepsTyping) {
    // Text equal to the key's own character disappears, as with Alt+x and "x", while other text
    // removes the Alt key, as with AltGr+q and "@". The euro sign shows that both can vanish: it
    // replaces the Alt key and is then dropped for having no byte. Only the text right after the
    // key-down is compared, so a later plain x is typed as usual.
    expectSequences({
        {"Alt+x typing x", {down(SDLK_x, SDL_SCANCODE_X, KMOD_LALT), text("x")}, {ext(45)}},
        {"Alt+Shift+x typing X", {down(SDLK_x, SDL_SCANCODE_X, KMOD_LALT | KMOD_LSHIFT), text("X")}, {ext(45)}},
        {"Alt+3 typing 3", {down(SDLK_3, SDL_SCANCODE_3, KMOD_LALT), text("3")}, {ext(122)}},
        {"Alt+g with no text", {down(SDLK_g, SDL_SCANCODE_G, KMOD_LALT)}, {ext(34)}},
        {"Alt+& on AZERTY", {down(SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_LALT), text("&")}, {ext(120)}},
        {"held Alt+x, x again",
         {down(SDLK_x, SDL_SCANCODE_X, KMOD_LALT), text("x"), down(SDLK_x, SDL_SCANCODE_X, KMOD_LALT, 1), text("x")},
         {ext(45), ext(45)}},
        {"Alt+x, then a plain x",
         {down(SDLK_x, SDL_SCANCODE_X, KMOD_LALT), text("x"), down(SDLK_x, SDL_SCANCODE_X), text("x")},
         {ext(45), "x"}},
        {"Alt+x without text, then Enter",
         {down(SDLK_x, SDL_SCANCODE_X, KMOD_LALT), down(SDLK_RETURN, SDL_SCANCODE_RETURN)},
         {ext(45), "\r"}},
        // X11 reports AltGr as the right Alt key.
        {"AltGr+q on a German layout", {down(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT), text("@")}, {"@"}},
        {"AltGr+7 on a German layout", {down(SDLK_7, SDL_SCANCODE_7, KMOD_RALT), text("{")}, {"{"}},
        {"AltGr+8 on a French layout", {down(SDLK_UNDERSCORE, SDL_SCANCODE_8, KMOD_RALT), text("\\")}, {"\\"}},
        {"AltGr+e: the euro has no byte", {down(SDLK_e, SDL_SCANCODE_E, KMOD_RALT), text("\xE2\x82\xAC")}, {}},
        {"AltGr+q, then a typed a",
         {down(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT), text("@"), down(SDLK_a, SDL_SCANCODE_A), text("a")},
         {"@", "a"}},
    });
}

TEST(KeyMapping, TextBeyondAsciiBecomesCodePage437OrIsDropped) {
    // The literals are split because a hex escape takes in every hex digit after it, and a, b and
    // c are hex digits. Control characters sent as text are dropped, as those keys come from
    // key-downs. A lead byte without its continuation is dropped too, and the "a" after it is
    // kept.
    expectCases({
        {"e acute", text("\xC3\xA9"), {"\x82"}},
        {"u umlaut", text("\xC3\xBC"), {"\x81"}},
        {"pound", text("\xC2\xA3"), {"\x9C"}},
        {"euro has no byte", text("\xE2\x82\xAC"), {}},
        {"mixed",
         text("a\xC3\xA9"
              "b\xE2\x82\xAC"
              "c"),
         {"a", "\x82", "b", "c"}},
        {"control characters", text("\x01\x1b\x7f"), {}},
        {"malformed",
         text("\xC3"
              "a"),
         {"a"}},
    });
}

TEST(KeyMapping, AltEnterTogglesFullScreen) {
    EXPECT_TRUE(isFullscreenToggle(down(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT)));
    EXPECT_TRUE(isFullscreenToggle(down(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT)));
    // A repeat is still recognised, so a held Alt+Enter does not turn into Enter keys for a caller
    // that filters by this test.
    EXPECT_TRUE(isFullscreenToggle(down(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, 1)));
    EXPECT_FALSE(isFullscreenToggle(down(SDLK_RETURN, SDL_SCANCODE_RETURN)));
    EXPECT_FALSE(isFullscreenToggle(down(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL)));
    EXPECT_FALSE(isFullscreenToggle(down(SDLK_a, SDL_SCANCODE_A, KMOD_LALT)));
    // Only the key-down counts, so one press and release is recognised once.
    EXPECT_FALSE(isFullscreenToggle(keyEvent(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT)));
    EXPECT_FALSE(isFullscreenToggle(text("\r")));
}

}  // namespace
}  // namespace tessaro
