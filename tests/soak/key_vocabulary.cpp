/*
 * Builds what a soak script types: the token for a key, the lists of keys to press, and random
 * answers to the questions a key brings up. A lookup by key name in one table yields an answer
 * writer, which draws from the caller's random source, appends tokens to the caller's list and
 * returns how many keys they stand for. The larger writers are put together from small ones for
 * confirming, typing text and answering notices, so their counts add up. Tokens and keys are
 * counted apart, since a quoted text is one token but many keys.
 */
#include "tests/soak/key_vocabulary.h"

#include <map>
#include <stdexcept>

#include "device/keys.h"
#include "editor/key_tables.h"
#include "tests/soak/random.h"

namespace tessaro::soak {

namespace {

// The map is built on the first call and kept. A scan code it lacks gives an empty name, which
// tokenOf passes on as a key without a token.
std::string extendedName(int scan) {
    static const std::map<int, std::string> names = [] {
        std::map<int, std::string> n{{kScanUp, "Up"},
                                     {kScanDown, "Down"},
                                     {kScanLeft, "Left"},
                                     {kScanRight, "Right"},
                                     {kScanHome, "Home"},
                                     {kScanEnd, "End"},
                                     {kScanPgUp, "PgUp"},
                                     {kScanPgDn, "PgDn"},
                                     {kScanIns, "Ins"},
                                     {kScanDel, "Del"}};
        for (int f = 1; f <= 10; ++f) n[functionKeyScan(f)] = "F" + std::to_string(f);
        return n;
    }();
    const auto it = names.find(scan);
    return it == names.end() ? std::string{} : it->second;
}

// The switch must come before the ranges below: in ASCII, Tab is code 9 and would otherwise come
// out as Ctrl+I. A double quote has no name, as it is itself the mark that encloses quoted text.
std::string ordinaryName(unsigned char c) {
    switch (c) {
    case kKeyEnter: return "Enter";
    case kKeyEsc: return "Esc";
    case kKeyTab: return "Tab";
    case kKeyBackspace: return "Backspace";
    case ' ': return "Space";
    case '#': return "\"#\"";
    case '"': return {};
    default: break;
    }
    // Code 3 gives 'A' + 3 - 1, so "Ctrl+C".
    if (c >= 1 && c <= 26) return std::string("Ctrl+") + static_cast<char>('A' + c - 1);
    if (c > 32 && c < 127) return std::string(1, static_cast<char>(c));
    return {};
}

// fileName draws from this list and typedNames hands it out, so a change here alters both what is
// typed and what callers of typedNames see.
const std::vector<std::string> kNames{
    "SHIP",   "ship", "Ship", "JUNK", "SHORT", "EMPTY", "BIG", "LOCKED", "NEW1",        "abcdefgh", "ABCDEFGH",
    "A:SHIP", "X",    "z9",   ":",    "a:b",   "a.b",   "x-1", "a b",    "ABCDEFGHIJK", "ship0",    "SHIP1",
};

// Esc, then Right and Enter: when the Esc reaches the main loop and opens
// the quit question, they answer it Cancel; otherwise they move the cursor
// and turn drawing on or off, or answer a further question No. The quit
// question ignores all keys but four, so left open it would take Enter
// sooner or later.
long escape(std::vector<std::string>& t) {
    t.insert(t.end(), {"Esc", "Right", "Enter"});
    return 3;
}

long enter(std::vector<std::string>& t) {
    t.push_back("Enter");
    return 1;
}

// Ok most of the time, else Cancel in one of its forms or keys the box
// ignores first.
long confirm(Random& r, std::vector<std::string>& t) {
    const long roll = r.below(100);
    if (roll < 75) return enter(t);
    if (roll < 83) {
        t.insert(t.end(), {"Right", "Enter"});
        return 2;
    }
    if (roll < 90) return escape(t);
    if (roll < 95) {
        t.insert(t.end(), {"Left", "Left", "Enter"});
        return 3;
    }
    t.insert(t.end(), {r.chance(50) ? "Up" : "q", "Enter"});
    return 2;
}

// Typed text and the key that ends the field, with an edit now and then.
long typed(Random& r, const std::string& text, std::vector<std::string>& t) {
    long keys = 0;
    if (!text.empty()) {
        // The keys are the characters, not the quotes: "ship" with Enter is two tokens and 5 keys.
        // With the edit, Backspace and the last letter again make it 7, and the text ends up the
        // same.
        t.push_back('"' + text + '"');
        keys += static_cast<long>(text.size());
        if (r.chance(10)) {
            t.insert(t.end(), {"Backspace", '"' + text.substr(text.size() - 1) + '"'});
            keys += 2;
        }
    }
    if (r.chance(88)) {
        t.push_back("Enter");
        return keys + 1;
    }
    return keys + escape(t);
}

std::string randomName(Random& r) {
    static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name;
    for (long n = r.between(1, 10); n > 0; --n)
        name += letters[static_cast<std::size_t>(r.below(static_cast<long>(letters.size())))];
    return name;
}

// Of 100 rolls, 75 take a listed name, 17 a random one and 8 an empty one, for which typed sends
// only the keys that end the field.
std::string fileName(Random& r) {
    const long roll = r.below(100);
    if (roll < 75) return r.pick(kNames);
    if (roll < 92) return randomName(r);
    return {};
}

// 9 and 81 lie just outside the 10 to 80 that gridSize can draw from, while 51 is too high only
// where the limit is 50. The empty entry leaves the field untouched.
const std::vector<std::string> kBadSizes{"0", "9", "81", "99", "1a", "ab", "5", "", ":", "51", "-1"};

std::string gridSize(Random& r, int highest) {
    if (r.chance(65)) return std::to_string(r.between(10, highest));
    return r.pick(kBadSizes);
}

// Mostly a number up to 99, else a single letter or nothing at all, so that input which is no
// number is tried too.
std::string rollStep(Random& r) {
    const long roll = r.below(100);
    if (roll < 70) return std::to_string(r.between(0, 99));
    if (roll < 85) return std::string(1, static_cast<char>('a' + r.below(26)));
    return {};
}

// The message boxes and questions that may follow, answered at random.
long afterwards(Random& r, std::vector<std::string>& t, int most) {
    long keys = 0;
    for (long n = r.between(0, most); n > 0; --n, ++keys) {
        const long roll = r.below(10);
        // The loop adds one key for each round, so only the other two of the three in escape are
        // added here. One escape and one Enter make 2 + 1 + 1 = 4.
        if (roll < 2) keys += escape(t) - 1;
        else t.push_back(roll < 7 ? "Enter" : "Right");
    }
    return keys;
}

long saveAnswers(Random& r, std::vector<std::string>& t) {
    long keys = confirm(r, t) + typed(r, fileName(r), t) + afterwards(r, t, 3);
    // One time in five another name and its notices follow, for a save that asks again.
    if (r.chance(20)) keys += typed(r, fileName(r), t) + afterwards(r, t, 3);
    return keys;
}

long loadAnswers(Random& r, std::vector<std::string>& t) {
    return confirm(r, t) + typed(r, fileName(r), t) + afterwards(r, t, 1);
}

long gridAnswers(Random& r, std::vector<std::string>& t) {
    // One size is drawn up to 80, the other up to 50 or 80 by an even chance.
    return confirm(r, t) + typed(r, gridSize(r, 80), t) + typed(r, gridSize(r, r.chance(50) ? 50 : 80), t) +
           afterwards(r, t, 1);
}

long rollAnswers(Random& r, std::vector<std::string>& t) {
    return typed(r, rollStep(r), t);
}

long confirmAndNotice(Random& r, std::vector<std::string>& t) {
    return confirm(r, t) + afterwards(r, t, 1);
}

long walk(Random& r, std::vector<std::string>& t, int most) {
    static const std::vector<std::string> arrows{"Up", "Down", "Left", "Right"};
    long keys = 0;
    for (long n = r.between(0, most); n > 0; --n, ++keys) t.push_back(r.chance(5) ? "k" : r.pick(arrows));
    return keys;
}

long pickerAnswers(Random& r, std::vector<std::string>& t) {
    // The walk is a statement of its own so that its moves are in the list before the key that
    // ends the picker; within one sum the order of the calls would be open.
    const long keys = walk(r, t, 20);
    return keys + (r.chance(80) ? enter(t) : escape(t));
}

long animateAnswers(Random& r, std::vector<std::string>& t) {
    const long keys = walk(r, t, 80);
    return keys + (r.chance(50) ? enter(t) : escape(t));
}

// The rate keys and the arrows while the frames play, the clock moving now
// and then so that frames change, and Enter or Esc to end; a message box
// instead when the buffers are empty takes the first key.
long playAnswers(Random& r, std::vector<std::string>& t) {
    static const std::vector<std::string> keys{"+", "-", "Up", "Down", "Left", "Right", "k", "Space"};
    long count = 0;
    for (long n = r.between(0, 40); n > 0; --n, ++count) {
        // The wait and idle steps are no keys, so the count leaves them out.
        if (r.chance(30)) t.insert(t.end(), {"wait:0." + std::to_string(r.between(1, 9)), "idle:1"});
        t.push_back(r.pick(keys));
    }
    return count + (r.chance(50) ? enter(t) : escape(t));
}

long anyKey(Random& r, std::vector<std::string>& t) {
    t.push_back(r.chance(50) ? "Space" : "Enter");
    return 1;
}

// Screens one pages through and leaves.
long browse(Random& r, std::vector<std::string>& t) {
    static const std::vector<std::string> keys{"PgDn", "PgUp", "Down", "Up", "Enter", "Space", "F1"};
    long n = r.between(0, 4);
    for (long i = 0; i < n; ++i) t.push_back(r.pick(keys));
    return n + escape(t);
}

// The names must match those of the key tables, since answersFor finds a row by exact name. The
// table is never changed once built, so pointers to its writers stay good.
const std::map<std::string, AnswerWriter>& answerTable() {
    static const std::map<std::string, AnswerWriter> table{
        {"S", saveAnswers},
        {"F2", saveAnswers},
        {"T", saveAnswers},
        {"M", saveAnswers},
        {"P", playAnswers},
        {"L", loadAnswers},
        {"F3", loadAnswers},
        {"G", gridAnswers},
        {"H", rollAnswers},
        {"V", rollAnswers},
        {"X", confirm},
        {"Y", confirm},
        {"C", pickerAnswers},
        {"A", animateAnswers},
        {"Ctrl+V", anyKey},
        {"Ctrl+C", confirmAndNotice},
        {"Ctrl+X", confirmAndNotice},
        {"Ctrl+P", confirmAndNotice},
        {"N", confirm},
        {"U", confirm},
        {"F1", browse},
        {"F4", browse},
    };
    return table;
}

}  // namespace

std::string tokenOf(const std::string& key, bool shift) {
    std::string name;
    // A leading zero byte marks an extended key, with the scan code after it. The cast keeps codes
    // above 127 from turning negative. A string of another shape gives an empty token.
    if (key.size() == 2 && key[0] == '\0') name = extendedName(static_cast<unsigned char>(key[1]));
    else if (key.size() == 1) name = ordinaryName(static_cast<unsigned char>(key[0]));
    if (name.empty() || !shift) return name;
    if (name[0] == '"') return {};  // a quoted character cannot be shifted
    return "Shift+" + name;
}

std::vector<TableKey> tableKeys() {
    std::vector<TableKey> keys;
    for (const KeyBinding& b : extendedKeys()) keys.push_back({extendedKey(b.code), b.name, b.does, false});
    // Only codes A to Z count as letters; extended keys never do, even where a scan code falls in
    // that range.
    for (const KeyBinding& b : ordinaryKeys())
        keys.push_back({ordinaryKey(b.code), b.name, b.does, b.code >= 'A' && b.code <= 'Z'});
    return keys;
}

const TableKey& tableKeyNamed(const std::string& name) {
    // The list is kept for the whole run, because callers get a reference into it.
    static const std::vector<TableKey> keys = tableKeys();
    for (const TableKey& k : keys)
        if (k.name == name) return k;
    throw std::logic_error("the key tables have no key " + name);
}

std::vector<std::string> otherKeys() {
    std::vector<std::string> keys{extendedKey(kScanUp),
                                  extendedKey(kScanDown),
                                  extendedKey(kScanLeft),
                                  extendedKey(kScanRight),
                                  extendedKey(kScanIns),
                                  ordinaryKey(kKeyBackspace),
                                  ordinaryKey(kKeyTab),
                                  " ",
                                  "0",
                                  "4",
                                  "9",
                                  ":",
                                  ".",
                                  "#",
                                  "\\",
                                  "-",
                                  "z",
                                  "/"};
    for (int f = 5; f <= 10; ++f) keys.push_back(extendedKey(functionKeyScan(f)));
    // Entries need not be unique: Tab and Backspace, listed above, are among these codes again.
    for (int c = 1; c <= 26; ++c) keys.push_back(ordinaryKey(c));
    return keys;
}

const AnswerWriter* answersFor(const std::string& name) {
    const auto it = answerTable().find(name);
    return it == answerTable().end() ? nullptr : &it->second;
}

// The names come in the map's sorted order, each once.
std::vector<std::string> answeredKeys() {
    std::vector<std::string> names;
    for (const auto& entry : answerTable()) names.push_back(entry.first);
    return names;
}

const std::vector<std::string>& typedNames() {
    return kNames;
}

}  // namespace tessaro::soak
