#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaro::testing {

// A file of the source tree, such as README.md, read whole. A file that is
// not there is an error rather than an empty text, which would pass for a
// text with nothing in it.
inline std::string sourceText(const std::string& relativePath) {
    const std::filesystem::path path = std::filesystem::path(TESSARO_SOURCE_DIR) / relativePath;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a text, each without its LF.
inline std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A reviewed expected text of tests/expected/, what the user sees written
// out once by hand, so that a test compares the program with it rather than
// with a copy of the program's own table.
inline std::string expectedText(const std::string& name) {
    return sourceText("tests/expected/" + name);
}

}  // namespace tessaro::testing
