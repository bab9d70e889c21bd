#pragma once

#include <string_view>

#include "context/draw_target.h"

namespace tessaro {

// What a request to close the window means while the box is open: for most
// questions it cancels like Esc; for the question that ends the editor a
// second close answers Ok.
enum class CloseAnswer { Cancel, Ok };

// Asks a yes/no question with the buttons Ok and Cancel; true when the user
// chose Ok with Enter. The prompt has a shadow as the target's labels do;
// the screen under the box is put back.
bool confirmBox(const DrawTarget& target, std::string_view prompt, CloseAnswer onClose = CloseAnswer::Cancel);

}  // namespace tessaro
