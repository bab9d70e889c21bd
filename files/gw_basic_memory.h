#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

// What a program's text asks of GW-BASIC's memory as PC-BASIC models it.
struct GwBasicFootprint {
    long programBytes = 3;  // the tokenised lines, with the program's leading and closing zero bytes
    long arrayBytes = 0;    // arrays dimensioned with constant bounds: records and elements
    long scalarBytes = 0;   // every simple variable the text names: records and values
    long total() const;
    // Whether a run that has made all of them still has memory left.
    bool fits() const;
};

// The bytes between the end of the file buffers, where a program starts,
// and the top of string space, with PC-BASIC's default settings: what
// FRE(0) says with no program.
inline constexpr long kGwBasicMemory = 65020 - 4717;

// Where PC-BASIC stops loading a program file, and why.
struct GwBasicLoadStop {
    long fileLine = 0;    // the addLine call, counted from 1, that held the line
    int errorNumber = 0;  // GW-BASIC's error number; 0 when the rest of the file is left unread without one
    std::string message;  // as PC-BASIC prints it; with no error number, what is left unread
    bool operator==(const GwBasicLoadStop&) const = default;
};

// Takes the lines of a program file one at a time, as they stand in the
// file (the line number first, no CR LF); blank lines add nothing. Lines
// without a number are not part of a GW-BASIC program: they count as
// nothing (and stop PC-BASIC's LOAD, which loadStop() tells).
//
// The lines are bytes of code page 437, counted one byte a character; a
// CR or an LF left in one ends a line there, as LOAD reads the file.
// Line numbers and replaced lines are PC-BASIC's: a line with the number of
// one already taken replaces it, a number alone deletes it. Variables are
// found in the lines in the order of their numbers (see the .cpp for what
// is counted); counting is linear in the text, and footprint() keeps its
// figure until the next line.
class GwBasicFootprintCounter {
public:
    void addLine(std::string_view line);
    GwBasicFootprint footprint() const;
    // The highest line number seen, -1 when none (the caller numbers new lines after it).
    long highestLineNumber() const;
    // The first line at which PC-BASIC's LOAD would stop, if any. The lines
    // after it are counted all the same, as they will be once it is mended,
    // so that the footprint never leaves out a line the file holds.
    const std::optional<GwBasicLoadStop>& loadStop() const;

private:
    void addPhysicalLine(std::string_view line);
    void stopAt(int errorNumber, std::string message);

    // The tokens of each stored line (what follows its line number), by number.
    std::map<long, std::string> lines_;
    long long programBytes_ = 3;
    long highest_ = -1;
    long fileLine_ = 0;
    std::optional<GwBasicLoadStop> stop_;
    mutable std::optional<GwBasicFootprint> footprint_;
};

}  // namespace tessaro
