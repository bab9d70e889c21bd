#pragma once

#include <optional>

#include "editor/editor.h"

namespace tessaro {

// The profile of a requested mode number, with the number as it is reported
// afterwards (2 to 6, 10 and 11 become 7); nothing for a mode without one.
std::optional<ScreenProfile> profileFor(int requestedMode);

}  // namespace tessaro
