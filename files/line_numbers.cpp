/*
 * Finds line numbers that stay within the limit and puts them in front of program lines. Empty
 * lines take no number, so numberedCount gives the count that numberingAfter needs.
 */
#include "files/line_numbers.h"

#include <algorithm>

namespace tessaro {

std::optional<LineNumbering> numberingAfter(long highest, std::size_t count) {
    for (const long step : {10L, 5L, 2L, 1L}) {
        const long first = (highest / step + 1) * step;
        // With highest 65519 and count 2, tens would end at 65530, past the limit, so fives are
        // taken: 65520 and 65525. A count of 0 is treated as 1.
        const long last = first + step * (static_cast<long>(std::max<std::size_t>(count, 1)) - 1);
        if (last <= kHighestLineNumber) return LineNumbering{first, step};
    }
    return std::nullopt;
}

std::size_t numberedCount(const std::vector<std::string>& lines) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return !line.empty(); }));
}

std::vector<std::string> numberedLines(const std::vector<std::string>& lines, LineNumbering numbering) {
    std::vector<std::string> numbered;
    long number = numbering.first;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        numbered.push_back(std::to_string(number) + " " + line);
        number += numbering.step;
    }
    return numbered;
}

}  // namespace tessaro
