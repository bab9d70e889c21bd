#pragma once

#include <array>
#include <string>

#include "model/product.h"

namespace tessaro {

// Where pupils report serious errors; the header block gives it a line of its
// own and the exit screen adds it to the credit line.
inline constexpr const char* kContactLine = "Serious errors: the Tessaro project's issue tracker";

// The credit line of the exit screen: whom the editor comes from and where to
// reach them, in one line.
inline std::string creditWithContactLine() {
    return std::string(kCreditLine) + ". " + kContactLine;
}

// The five lines above the usage and the about screen: the product's name
// and whom it comes from, between two rules of 30 horizontal-line characters
// (code page 437 character 196).
inline const std::array<std::string, 5>& headerBlock() {
    static const std::string rule(30, '\xC4');
    static const std::array<std::string, 5> lines{
        rule,
        kProductVersionLine,
        kCreditLine,
        kContactLine,
        rule,
    };
    return lines;
}

}  // namespace tessaro
