#include "editor/error_trap.h"

#include "device/device_error.h"
#include "files/error_messages.h"
#include "model/editor.h"
#include "ui/message_box.h"

namespace tessaro {

void errorTrap(Editor& ed, int number) {
    try {
        messageBox(ed.target(), errorMessage(number), MessageForm::Error);
    } catch (const DeviceError&) {
        // The box itself could not be shown (no memory to save the screen
        // under it); editing restarts all the same, and nothing recurses.
    }
}

}  // namespace tessaro
