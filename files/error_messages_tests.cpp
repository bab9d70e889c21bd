/*
 * Compares the table's messages and the fallback text as exact strings, so a change of one blank
 * fails.
 */
#include "files/error_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaro {
namespace {

TEST(ErrorMessages, KnownNumbersAndTheRest) {
    struct Case {
        int number;
        std::string message;
    };
    // The fallback rows take a gap between listed numbers, zero, a negative number and the largest
    // 16-bit value.
    const std::vector<Case> cases{
        {5, "Illegal function call"},
        {7, "Out of memory"},
        {53, "File Not Found"},
        {61, "Disk full"},
        {64, "Bad file name"},
        {70, "Disk is write protect"},
        {71, "Disk not ready"},
        {52, "Unhandleable error.  Error Number :  52"},  // the number keeps its leading blank
        {0, "Unhandleable error.  Error Number :  0"},
        {-3, "Unhandleable error.  Error Number : -3"},
        {32767, "Unhandleable error.  Error Number :  32767"},
    };
    // The number is printed on a failure because one loop runs all the rows.
    for (const Case& c : cases) EXPECT_EQ(errorMessage(c.number), c.message) << c.number;
}

}  // namespace
}  // namespace tessaro
