#include "device/web/dom_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "device/keys.h"
#include "tests/support/device/case_table.h"

namespace tessaro {
namespace {

// The modifiers of a row ("-", or names joined by +), as the page hands them
// over.
DomKey domKeyOf(const std::string& code, const std::string& key, const std::string& held) {
    DomKey event{code, key};
    if (held == "-") return event;
    for (std::size_t from = 0; from <= held.size();) {
        std::size_t plus = held.find('+', from);
        if (plus == std::string::npos) plus = held.size();
        const std::string name = held.substr(from, plus - from);
        if (name == "shift") event.shift = true;
        else if (name == "ctrl") event.ctrl = true;
        else if (name == "alt") event.alt = true;
        else if (name == "altgraph") event.altGraph = true;
        else if (name != "meta") ADD_FAILURE() << "no modifier " << name;
        from = plus + 1;
    }
    return event;
}

// "chr N", "ext N" or "none": the key string the row expects.
std::string expectedKey(const std::string& text) {
    if (text == "none") return {};
    const int n = std::stoi(text.substr(4));
    if (text.rfind("chr ", 0) == 0) return ordinaryKey(n);
    if (text.rfind("ext ", 0) == 0) return extendedKey(n);
    ADD_FAILURE() << "no key " << text;
    return {};
}

// Every key the page gives the editor becomes the old keyboard's string; the
// keys the page keeps for the browser or for its full screen never reach the
// mapping (tests/web/keys_logic.test.mjs holds the page to the same table).
TEST(DomKeys, EachKeyGivesTheOldKeyboardsString) {
    int taken = 0;
    for (const testing::CaseRow& row : testing::readCaseTable("page_keys.txt")) {
        ASSERT_EQ(row.fields.size(), 6u) << "page_keys.txt line " << row.line;
        const std::string& goesTo = row.fields[4];
        if (goesTo != "editor") continue;
        ++taken;
        const DomKey event = domKeyOf(row.fields[1], row.fields[2], row.fields[3]);
        EXPECT_EQ(keyFromDom(event), expectedKey(row.fields[5])) << row.fields[0] << " (line " << row.line << ")";
    }
    EXPECT_GT(taken, 0);
}

// The old keyboard's function keys are all mapped, so that which of them the
// page keeps for the browser is decided by the page alone.
TEST(DomKeys, FunctionKeysOneToTen) {
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(keyFromDom({"F" + std::to_string(n), "F" + std::to_string(n)}), extendedKey(functionKeyScan(n)));
    EXPECT_EQ(keyFromDom({"F11", "F11"}), "");
}

}  // namespace
}  // namespace tessaro
