#pragma once

namespace tessaro {

struct EditorContext;

// Minutes since editing (re)started; a run that passes midnight counts the
// time across it.
double minutesOfUse(double startSeconds, double nowSeconds);

// Back to the text screen with the name, the credit and the minutes of use,
// and the folder of the shapes when the context names one.
void showExitScreen(EditorContext& ed);

}  // namespace tessaro
