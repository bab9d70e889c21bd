/*
 * Looks an error number up in a short table and falls back to a text carrying the number.
 */
#include "files/error_messages.h"

#include <array>

#include "model/number_text.h"

namespace tessaro {

namespace {

struct ErrorText {
    int number;
    const char* message;
};
constexpr std::array<ErrorText, 7> kErrors{{
    {5, "Illegal function call"},
    {7, "Out of memory"},
    {53, "File Not Found"},
    {61, "Disk full"},
    {64, "Bad file name"},
    {70, "Disk is write protect"},
    {71, "Disk not ready"},
}};

}  // namespace

std::string errorMessage(int number) {
    for (const ErrorText& e : kErrors) {
        if (e.number == number) return e.message;
    }
    // numberText puts its own blank before 0 and above, so 52 follows two blanks and -3 only one.
    return "Unhandleable error.  Error Number : " + numberText(number);
}

}  // namespace tessaro
