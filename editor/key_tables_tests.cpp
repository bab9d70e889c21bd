#include "editor/key_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/expected_text.h"

namespace tessaro {
namespace {

using testing::textLines;

// The README's rows of its table of keys that name no key of the tables:
// the pointer, and Alt+Enter, which the window takes before the editor.
bool isNoTableKey(const std::string& firstCell) {
    return firstCell.starts_with("Mouse") || firstCell == "Alt+Enter";
}

// The first cells of the rows of a Markdown table that follows a heading,
// the header row and the rule left out.
std::vector<std::string> firstCellsAfter(const std::string& text, const std::string& heading) {
    std::vector<std::string> cells;
    bool inSection = false;
    for (const std::string& line : textLines(text)) {
        if (line == heading) {
            inSection = true;
            continue;
        }
        if (!inSection) continue;
        if (line.starts_with("#")) break;
        if (!line.starts_with("|")) {
            if (!cells.empty()) break;
            continue;
        }
        if (!line.starts_with("|-")) cells.push_back(line.substr(2, line.find(" |", 2) - 2));
    }
    if (!cells.empty()) cells.erase(cells.begin());  // "Key", over the rule
    return cells;
}

// "S or F2", "1, 2, 3": the keys one cell names.
std::vector<std::string> keysOf(std::string cell) {
    std::vector<std::string> keys;
    for (const std::string separator : {", ", " or "}) {
        for (std::size_t at; (at = cell.find(separator)) != std::string::npos;)
            cell.replace(at, separator.size(), "\n");
    }
    return textLines(cell);
}

std::set<std::string> tableNames() {
    std::set<std::string> names;
    for (const auto table : {extendedKeys(), ordinaryKeys()})
        for (const KeyBinding& k : table) names.insert(k.name);
    return names;
}

// The README's table of keys lists every key of the key tables and no key
// they lack, so that a key added on either side alone fails here.
TEST(KeyTables, TheReadmeListsTheKeysOfTheTables) {
    const std::vector<std::string> cells =
        firstCellsAfter(testing::sourceText("README.md"), "## Keys that work so far");
    ASSERT_GT(cells.size(), 10u) << "the README's table of keys was not found";
    std::set<std::string> inReadme;
    for (const std::string& cell : cells) {
        if (isNoTableKey(cell)) continue;
        for (const std::string& key : keysOf(cell)) inReadme.insert(key);
    }
    const std::set<std::string> inTables = tableNames();
    for (const std::string& key : inTables) EXPECT_TRUE(inReadme.count(key)) << key << " has no row in the README";
    for (const std::string& key : inReadme) EXPECT_TRUE(inTables.count(key)) << key << " is in no key table";
}

// The cases the README check reads its cells by.
TEST(KeyTables, ReadmeCellsNameTheirKeys) {
    EXPECT_EQ(keysOf("Ctrl+Z"), std::vector<std::string>{"Ctrl+Z"});
    EXPECT_EQ(keysOf("S or F2"), (std::vector<std::string>{"S", "F2"}));
    EXPECT_EQ(keysOf("Home, PgUp, End, PgDn"), (std::vector<std::string>{"Home", "PgUp", "End", "PgDn"}));
    const std::string text =
        "## A\n\n| Key | What |\n|---|---|\n| S or F2 | save |\n| Esc | quit |\n\nmore\n| X | y |\n";
    EXPECT_EQ(firstCellsAfter(text, "## A"), (std::vector<std::string>{"S or F2", "Esc"}));
}

}  // namespace
}  // namespace tessaro
