#pragma once

#include <string>

namespace tessaro {

struct Editor;

// What a request to close the window means while the box is open: for most
// questions it cancels like Esc; for the question that ends the editor a
// second close answers Ok.
enum class CloseAnswer { Cancel, Ok };

// Asks a yes/no question with the buttons Ok and Cancel; true when the user
// chose Ok with Enter. The screen under the box is put back.
bool confirmBox(Editor& ed, const std::string& prompt, CloseAnswer onClose = CloseAnswer::Cancel);

}  // namespace tessaro
