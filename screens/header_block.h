#pragma once

#include <array>
#include <string>

#include "model/product.h"

namespace tessaro {

// The five lines above the usage and the about screen: the product's name
// and whom it comes from, between two rules of 30 horizontal-line characters
// (code page 437 character 196).
inline const std::array<std::string, 5>& headerBlock() {
    static const std::string rule(30, '\xC4');
    static const std::array<std::string, 5> lines{
        rule,
        kProductVersionLine,
        kCreditLine,
        "Serious errors: the Tessaro project's issue tracker",
        rule,
    };
    return lines;
}

}  // namespace tessaro
