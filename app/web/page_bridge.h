#pragma once

#include <string>

namespace tessaro {

// Runs the editor in the page, with the options of the address's hash, until
// the pupil quits; the exported calls of page_bridge.cpp serve the page's
// script meanwhile. 0 when the editor ended as it should, else the editor
// did not start (the page says why).
int runPage(const std::string& hash);

}  // namespace tessaro
