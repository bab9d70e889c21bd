#pragma once

#include <map>
#include <string>

namespace tessaro::gwbasic {

// The bytes of the arrays and of the simple variables that stored lines
// name (their tokens, by line number), as PC-BASIC makes them.
struct VariableBytes {
    long long arrays = 0;
    long long scalars = 0;
};
VariableBytes variableBytes(const std::map<long, std::string>& lines);

}  // namespace tessaro::gwbasic
