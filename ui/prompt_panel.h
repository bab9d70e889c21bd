#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "context/draw_target.h"
#include "device/framebuffer.h"
#include "device/graphics_array.h"

namespace tessaro {

// The boxed strip in which a command asks for a typed value: a prompt line
// and an input field at text row 10. Opening it saves the screen under it;
// closing it, or leaving its scope, puts that screen back exactly.
class PromptPanel {
public:
    // Saves the screen under the panel (error 7 without memory for it), then
    // fills the panel in colour 0 and outlines it in colour 11.
    explicit PromptPanel(const DrawTarget& target);
    // Closes the panel when it is still open; never throws.
    ~PromptPanel();
    PromptPanel(const PromptPanel&) = delete;
    PromptPanel& operator=(const PromptPanel&) = delete;

    // The panel's rectangle on the profile's screen.
    static Rect rectangle(const ScreenProfile& profile);

    // Fills and outlines the panel again for the next question; what it
    // saved stays saved.
    void clear();
    // Draws the prompt line centred in the panel, white, with the target's
    // label shadow.
    void prompt(std::string_view text);
    // Reads an answer with inputField at text row 10 and the given column;
    // empty after Esc or Enter on an empty field.
    std::string field(int column, int maxLength);
    // Puts the saved screen back. Nothing happens when the panel is closed
    // already, or when the screen mode has changed since it was opened, as
    // the saved picture then belongs to a screen that is gone.
    void close();
    bool isOpen() const { return open_; }

private:
    struct SavedArea {
        Rect area;
        GraphicsArray under;
    };
    // Saves the screen within area (clipped to the screen) unless one saved
    // area holds it all; called before anything is drawn there.
    void save(Rect area);

    DrawTarget target_;
    Rect rect_;
    int mode_;
    std::vector<SavedArea> saved_;
    bool open_ = true;
};

}  // namespace tessaro
