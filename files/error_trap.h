#pragma once

#include <string>

namespace tessaro {

struct Editor;

// The message the editor shows for an error number.
std::string errorMessage(int number);

// Shows the message of a trapped error; editing then restarts.
void errorTrap(Editor& ed, int number);

}  // namespace tessaro
