#pragma once

#include <string>

namespace tessaro {

// BASIC's error numbers, as its ERR gives them.
enum BasicErrorCode : int {
    kNextWithoutFor = 1,
    kSyntaxError = 2,
    kReturnWithoutGosub = 3,
    kOutOfData = 4,
    kIllegalFunction = 5,
    kOverflow = 6,
    kBasicOutOfMemory = 7,
    kUndefinedLine = 8,
    kSubscriptOutOfRange = 9,
    kDuplicateDefinition = 10,
    kDivisionByZero = 11,
    kTypeMismatch = 13,
    kStringTooLong = 15,
    kMissingOperand = 22,
    kLineBufferOverflow = 23,
    kForWithoutNext = 26,
    kWhileWithoutWend = 29,
    kWendWithoutWhile = 30,
    kBlockIfWithoutEndIf = 31,
    kLoopWithoutDo = 32,
    kDoWithoutLoop = 33,
};

// An error that ends the run; the runner adds " in N", N the statement's
// line unless `line` names another (kNoLine: none, as BASIC says an error
// of a DATA item read before any DATA line was reached).
struct BasicError {
    static constexpr int kStatementLine = -2, kNoLine = -1;
    int code;
    int line = kStatementLine;
};

// The error's message as BASIC prints it, without the line.
std::string basicErrorText(int code);

}  // namespace tessaro
