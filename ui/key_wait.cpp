/*
 * An empty key from pollKey means that nothing has arrived, so polling goes on without a timeout
 * and each call returns only with input.
 */
#include "ui/key_wait.h"

#include "device/screen_device.h"

namespace tessaro {

std::string nextKey(ScreenDevice& screen) {
    std::string key;
    while (key.empty()) key = screen.pollKey();
    return key;
}

InputEvent nextKeyOrPress(ScreenDevice& screen) {
    for (;;) {
        InputEvent input = screen.pollInput();
        if (!input.key.empty() || input.isPress()) return input;
    }
}

void waitKeyOrPress(ScreenDevice& screen) {
    nextKeyOrPress(screen);
}

}  // namespace tessaro
