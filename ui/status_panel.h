#pragma once

namespace tessaro {

struct Editor;

// The panel's outer frame, shared by the editing view and the panel.
void drawPanelFrame(Editor& ed);
// Draws the whole panel: legend, indicators and read-outs as the state says.
void drawStatusPanel(Editor& ed);
// Redraws the edit status, colour swatch and buffer indicators.
void drawIndicators(Editor& ed);

}  // namespace tessaro
