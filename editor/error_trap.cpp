#include "editor/error_trap.h"

#include "device/device_error.h"
#include "files/error_messages.h"
#include "context/editor_context.h"
#include "ui/message_box.h"

namespace tessaro {

void errorTrap(EditorContext& ed, int number) {
    // Whatever was being written is abandoned: the files stay as they were.
    ed.files->closeAllFiles();
    try {
        messageBox(ed.target(), errorMessage(number), MessageForm::Error);
    } catch (const DeviceError&) {
        // The box itself could not be shown (no memory to save the screen
        // under it); editing restarts all the same, and nothing recurses.
    }
}

}  // namespace tessaro
