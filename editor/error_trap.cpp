#include "editor/error_trap.h"

#include <string>

#include "context/editor_context.h"
#include "device/device_error.h"
#include "disk/error_numbers.h"
#include "files/error_messages.h"
#include "ui/message_box.h"

namespace tessaro {

namespace {

// The errors of the disk, which concern the folder the shapes are kept in.
bool aboutTheFolder(int number) {
    switch (number) {
    case kFileNotFound:
    case kDiskFull:
    case kBadFileName:
    case kTooManyFiles:
    case kWriteProtected:
    case kDiskNotReady:
    case kPathFileAccess:
    case kPathNotFound: return true;
    default: return false;
    }
}

// "In " and the folder, its end kept when it is too long for the box.
std::string inTheFolder(const std::string& folder) {
    constexpr std::size_t kLongest = 30;
    if (folder.size() <= kLongest) return "In " + folder;
    return "In ..." + folder.substr(folder.size() - (kLongest - 3));
}

}  // namespace

void errorTrap(EditorContext& ed, int number) {
    // Whatever was being written is abandoned: the files stay as they were.
    ed.files->closeAllFiles();
    try {
        messageBox(ed.target(), errorMessage(number), MessageForm::Error);
        // The message names no folder, and the user did not choose this one:
        // a second box says which it is.
        if (aboutTheFolder(number) && !ed.namedFolder.empty())
            messageBox(ed.target(), inTheFolder(ed.namedFolder), MessageForm::Information);
    } catch (const DeviceError&) {
        // The box itself could not be shown (no memory to save the screen
        // under it); editing restarts all the same, and nothing recurses.
    }
}

}  // namespace tessaro
