#include "files/error_trap.h"

#include <array>

#include "device/device_error.h"
#include "editor/editor.h"
#include "editor/number_text.h"
#include "ui/message_box.h"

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
    return "Unhandleable error.  Error Number : " + numberText(number);
}

void errorTrap(Editor& ed, int number) {
    try {
        messageBox(ed, errorMessage(number), MessageForm::Error);
    } catch (const DeviceError&) {
        // The box itself could not be shown (no memory to save the screen
        // under it); editing restarts all the same, and nothing recurses.
    }
}

}  // namespace tessaro
