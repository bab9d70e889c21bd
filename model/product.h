#pragma once

namespace tessaro {

// The product's name as every screen and the command line give it.
inline constexpr const char* kProductName = "Tessaro";
inline constexpr const char* kProductVersionLine = "Tessaro Ver 2.0";
inline constexpr const char* kProgramName = "tesro2";

}  // namespace tessaro
