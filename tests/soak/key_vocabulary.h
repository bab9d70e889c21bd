#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tessaro::soak {

class Random;

// The script token that types a key string: "Up", "Shift+F2", "Ctrl+C", "a",
// or a quoted character where a bare one would mean something else to the
// script ("#"). Empty for a key no script can type.
std::string tokenOf(const std::string& key, bool shift = false);

// A key of the editor's key tables as the soak presses it.
struct TableKey {
    std::string key;      // the key string pollKey returns
    std::string name;     // the table's name for it, which is also its script token
    std::string does;     // the table's words for what it does
    bool letter = false;  // typed in either case, as the table upper-cases it
};

// Every key of both key tables, read from the tables themselves, so that a
// key added there is pressed by the soak without a change here.
std::vector<TableKey> tableKeys();

// The key of the tables with this name; throws when the tables have none,
// so that a key the soak relies on cannot drop out of its scripts unseen.
const TableKey& tableKeyNamed(const std::string& name);

// Keys the tables do not hold, which must do nothing in the main loop but
// matter in the dialogs: the arrows the boxes and the picker read, Backspace,
// Tab, unused function keys and digits, punctuation.
std::vector<std::string> otherKeys();

// What a user types after a command's key: its questions answered, names and
// numbers typed. Each appends script tokens and says how many keys they are.
using AnswerWriter = std::function<long(Random&, std::vector<std::string>& tokens)>;

// The answers for a key of the key tables, by the table's name for it;
// nothing for a key without questions of its own. A key that comes with a
// dialog gets one row in the table of key_vocabulary.cpp.
const AnswerWriter* answersFor(const std::string& name);

// The names of the keys the answers are written for.
std::vector<std::string> answeredKeys();

// The names of the files the soak's folder starts with, and names that are
// typed for files that may or may not exist.
const std::vector<std::string>& typedNames();

}  // namespace tessaro::soak
