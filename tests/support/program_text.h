#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaro::testing {

// The lines of a program file as written, each ended by CR LF; a failure
// when the text has a line without it.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos) break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

}  // namespace tessaro::testing
