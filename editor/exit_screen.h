#pragma once

namespace tessaro {

struct EditorContext;

// Minutes since editing (re)started; a run that passes midnight counts the
// time across it.
double minutesOfUse(double startSeconds, double nowSeconds);

// Back to the text screen with the name, the credit and the minutes of use.
void showExitScreen(EditorContext& ed);

}  // namespace tessaro
