#pragma once

namespace tessaro {

struct EditorContext;

// The panel's outer frame, shared by the editing view and the panel.
void drawPanelFrame(EditorContext& ed);
// Draws the whole panel: legend, indicators and read-outs as the state says.
void drawStatusPanel(EditorContext& ed);
// Redraws the edit status, colour swatch and buffer indicators.
void drawIndicators(EditorContext& ed);

}  // namespace tessaro
