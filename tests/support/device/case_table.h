#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <source_location>
#include <string>
#include <vector>

namespace tessaro::testing {

// One case of a table under tests/cases/, which the page's node tests read
// too: one case a line, its fields separated by tabs; blank lines and lines
// starting with # are comments.
struct CaseRow {
    int line = 0;
    std::vector<std::string> fields;
};

// The table is found from the calling test's source, in the repository's
// tests/cases/ above it.
inline std::vector<CaseRow> readCaseTable(const std::string& name,
                                          std::source_location caller = std::source_location::current()) {
    std::filesystem::path path;
    for (std::filesystem::path dir = std::filesystem::path(caller.file_name()).parent_path();
         !dir.empty() && path.empty();
         dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "tests" / "cases" / name)) path = dir / "tests" / "cases" / name;
        if (dir == dir.parent_path()) break;
    }
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<CaseRow> rows;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        CaseRow row{line, {}};
        for (std::size_t from = 0;;) {
            const std::size_t tab = text.find('\t', from);
            row.fields.push_back(text.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        rows.push_back(std::move(row));
    }
    EXPECT_FALSE(rows.empty()) << path << " holds no case";
    return rows;
}

}  // namespace tessaro::testing
