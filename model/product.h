#pragma once

namespace tessaro {

// The product's name as every screen and the command line give it.
inline constexpr const char* kProductName = "Tessaro";
inline constexpr const char* kProductVersionLine = "Tessaro Ver 2.0";
inline constexpr const char* kProgramName = "tesro2";
// Whom the editor comes from: on the text screens, and with the month of the
// release on the graphics screens (the title bar and the title screen).
inline constexpr const char* kCreditLine = "(c) 2026 the Tessaro team";
inline constexpr const char* kDatedCreditLine = "Created by: Tessaro team (12/26)";

}  // namespace tessaro
