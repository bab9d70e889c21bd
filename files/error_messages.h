#pragma once

#include <string>

namespace tessaro {

// The message the editor shows for an error number.
std::string errorMessage(int number);

}  // namespace tessaro
