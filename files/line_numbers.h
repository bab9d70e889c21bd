#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessaro {

// The highest line number GW-BASIC takes.
inline constexpr long kHighestLineNumber = 65529;

// How new lines are numbered: the first number and the step between two.
struct LineNumbering {
    long first = 10;
    long step = 10;
    bool operator==(const LineNumbering&) const = default;
};

// Numbers for `count` lines that follow the line numbered `highest` (0 for a
// file without lines): in tens from the next ten, so that the pupil keeps
// room between them, or in smaller steps when tens would pass the highest
// number GW-BASIC takes. Nothing when even steps of one would.
std::optional<LineNumbering> numberingAfter(long highest, std::size_t count);

// The lines of a program without its empty ones, which GW-BASIC refuses as
// numbered lines, each led by its number and a blank.
std::vector<std::string> numberedLines(const std::vector<std::string>& lines, LineNumbering numbering);

// How many lines numberedLines gives.
std::size_t numberedCount(const std::vector<std::string>& lines);

}  // namespace tessaro
