#include "files/error_messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/expected_text.h"

namespace tessaro {
namespace {

// The messages as the error box shows them, from their reviewed file: "N
// MESSAGE" a line, the numbers with a message of their own and some that
// have none, whose message gives the number with its sign's place.
TEST(ErrorMessages, KnownNumbersAndTheRest) {
    std::set<int> listed;
    for (const std::string& line : testing::textLines(testing::expectedText("error_messages.txt"))) {
        const std::size_t space = line.find(' ');
        const int number = std::stoi(line.substr(0, space));
        listed.insert(number);
        EXPECT_EQ(errorMessage(number), line.substr(space + 1)) << number;
    }
    ASSERT_GE(listed.size(), 8u) << "the file was not read";
    // No number left out of the file has a message of its own.
    const std::string unhandled = errorMessage(52).substr(0, errorMessage(52).size() - 3);
    for (int number = -300; number <= 300; ++number) {
        if (!listed.count(number)) {
            EXPECT_TRUE(errorMessage(number).starts_with(unhandled)) << number;
        }
    }
}

}  // namespace
}  // namespace tessaro
