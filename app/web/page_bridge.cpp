#include "app/web/page_bridge.h"

#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "app/web/page_files.h"
#include "app/web/page_options.h"
#include "context/editor_context.h"
#include "device/screen_device.h"
#include "device/web/web_frontend.h"
#include "disk/file_layer.h"
#include "editor/run_editor.h"
#include "files/exchange/png_exchange.h"
#include "model/screen_profile.h"
#include "model/unsupported_mode.h"

namespace tessaro {

namespace {

// The folder the shape files live in: the browser's storage, mounted there
// by the page's script.
constexpr const char* kFolder = "/shapes";

EM_ASYNC_JS(int, pageOpenStorage, (const char* folder), { return await Module.page.openStorage(UTF8ToString(folder)); });
EM_ASYNC_JS(void, pageKeepStorage, (), { await Module.page.keepStorage(); });
EM_JS(void, pageSay, (const char* text), { Module.page.say(UTF8ToString(text)); });
EM_JS(void, pageEnded, (int status), { Module.page.ended(status); });

// The real file system, noting whenever the editor changes what the folder
// holds, so that the page keeps it in the browser's storage.
class KeptFileSystem : public PosixFileSystem {
public:
    bool changed = false;
    int write(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        changed = true;
        return PosixFileSystem::write(fd, offset, bytes);
    }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        changed = true;
        return PosixFileSystem::rename(from, to);
    }
    int unlink(const std::filesystem::path& path) override {
        changed = true;
        return PosixFileSystem::unlink(path);
    }
};

struct Session {
    explicit Session(bool still) : frontend(still), device(frontend), ed(device) {}
    WebFrontend frontend;
    ScreenDevice device;
    EditorContext ed;
    KeptFileSystem fs;
    int requestedMode = 12;
    bool ended = false;
};

Session* session = nullptr;

// A save, or any other change of the folder, is kept before the next command
// is taken: a reload then finds it.
void keepChanges() {
    if (!session->fs.changed) return;
    session->fs.changed = false;
    pageKeepStorage();
}

// What an exported call gives back to the page: "" for done, else a message
// for the pupil. Kept until the next call.
std::string& kept() {
    static std::string text;
    return text;
}
const char* answer(std::string text) {
    kept() = std::move(text);
    return kept().c_str();
}

// The shape just stored is loaded as the pupil would load it, when the
// editor is waiting for a command; otherwise the pupil is told how.
std::string loadWhenIdle(const std::string& base) {
    if (session->ended) return base + ".VGA is stored.";
    if (!session->frontend.atCommand()) return base + ".VGA is stored: press L and type " + base + " to load it.";
    session->frontend.queueKeys(loadKeys(base));
    return {};
}

}  // namespace

int runPage(const std::string& hash) {
    const PageOptions o = parsePageOptions(hash);
    if (!o.unknown.empty()) pageSay(("Not understood in the address, and left alone: " + o.unknown).c_str());
    const auto mode = requestedModeOf(o.start.modeDigits);
    if (!mode) {
        pageSay(unsupportedModeMessage(o.start.modeDigits).c_str());
        pageEnded(2);
        return 2;
    }
    static Session s(o.still);
    session = &s;
    s.requestedMode = *mode;
    s.frontend.attach(s.device.textScreen());
    if (!pageOpenStorage(kFolder))
        pageSay("The browser's storage cannot be opened: shapes last only until the page is closed. Download them.");
    s.ed.keepFilesIn(kFolder, s.fs);
    s.frontend.onAwaitingCommand(keepChanges);
    int status = 0;
    try {
        runEditor(s.ed, o.start);
    } catch (const std::exception& e) {
        // Only a failure before editing began gets here; the error trap
        // takes every later one.
        pageSay(e.what());
        status = 1;
    }
    keepChanges();
    s.ended = true;
    s.frontend.finish();
    pageEnded(status);
    return status;
}

}  // namespace tessaro

using tessaro::session;

extern "C" {

// A keydown of the page: 1 when the editor takes the key, 2 for the full
// screen switch, 0 for a key the browser keeps. mods: 1 Shift, 2 Ctrl, 4 Alt,
// 8 the system's key, 16 AltGr.
EMSCRIPTEN_KEEPALIVE int tessaro_key_down(const char* code, const char* key, int mods) {
    const tessaro::DomKey event{code, key, (mods & 1) != 0, (mods & 2) != 0, (mods & 4) != 0, (mods & 8) != 0,
                                (mods & 16) != 0};
    if (tessaro::isFullscreenToggle(event)) return 2;
    if (!session || session->ended) return 0;
    return session->frontend.keyDown(event) ? 1 : 0;
}

// 1 while the editor waits for a command with no key queued.
EMSCRIPTEN_KEEPALIVE int tessaro_at_command() {
    return session && !session->ended && session->frontend.atCommand() ? 1 : 0;
}

// The name a chosen file is stored under ("SHIP.VGA"), or "!" and why it is
// refused.
EMSCRIPTEN_KEEPALIVE const char* tessaro_chosen_name(const char* fileName) {
    try {
        return tessaro::answer(tessaro::chosenFile(fileName).storedName());
    } catch (const tessaro::ExchangeRefused& e) {
        return tessaro::answer(std::string("!") + e.what());
    }
}

// Stores a chosen shape file and loads it when it is a data file; a chosen
// picture becomes a shape of the mode being edited. "" when done, else a
// message for the pupil.
EMSCRIPTEN_KEEPALIVE const char* tessaro_choose_file(const char* fileName, const std::uint8_t* bytes, int length) {
    if (!session) return tessaro::answer("The editor has not started yet.");
    try {
        const tessaro::ChosenFile file = tessaro::chosenFile(fileName);
        if (file.kind == tessaro::ChosenKind::Picture) return tessaro::answer("A picture is read by the page first.");
        const std::string refused = tessaro::storeChosenFile(
            session->fs, tessaro::kFolder, file, std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(length)));
        if (!refused.empty()) return tessaro::answer(refused);
        if (file.kind == tessaro::ChosenKind::ProgramFile) return tessaro::answer(file.storedName() + " is stored.");
        return tessaro::answer(tessaro::loadWhenIdle(file.base));
    } catch (const tessaro::ExchangeRefused& e) {
        return tessaro::answer(e.what());
    }
}

// A picture the browser decoded (RGBA, rows top down) as the shape its file
// name gives, in the mode being edited, then loaded.
EMSCRIPTEN_KEEPALIVE const char* tessaro_choose_picture(const char* fileName, const std::uint8_t* rgba, int width,
                                                        int height) {
    if (!session) return tessaro::answer("The editor has not started yet.");
    try {
        const tessaro::ChosenFile file = tessaro::chosenFile(fileName);
        tessaro::DecodedPicture picture;
        picture.width = width;
        picture.height = height;
        picture.rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
        const int mode = session->device.mode() == 0 ? session->requestedMode : session->ed.profile.requestedMode;
        const std::string refused = tessaro::importPicture(*session->ed.files, file.base, picture, mode);
        if (!refused.empty()) return tessaro::answer(refused);
        return tessaro::answer(tessaro::loadWhenIdle(file.base));
    } catch (const tessaro::ExchangeRefused& e) {
        return tessaro::answer(e.what());
    }
}

// The stored shape base as a picture of scale x scale pixels a cell, for the
// page to make a PNG of: width and height as 32-bit numbers, 256 palette
// entries of red, green and blue, then a colour number a pixel. Null when it
// cannot be read (tessaro_message says why).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tessaro_shape_picture(const char* base, int scale) {
    static std::vector<std::uint8_t> picture;
    if (!session) return nullptr;
    try {
        const tessaro::IndexedImage image = tessaro::storedShapePicture(*session->ed.files, base, scale);
        picture.assign(8 + 256 * 3, 0);
        const std::int32_t size[2] = {image.width, image.height};
        std::memcpy(picture.data(), size, sizeof size);
        for (std::size_t i = 0; i < image.palette.size() && i < 256; ++i) {
            picture[8 + i * 3] = image.palette[i].r;
            picture[8 + i * 3 + 1] = image.palette[i].g;
            picture[8 + i * 3 + 2] = image.palette[i].b;
        }
        picture.insert(picture.end(), image.pixels.begin(), image.pixels.end());
        tessaro::answer({});
        return picture.data();
    } catch (const tessaro::ExchangeRefused& e) {
        tessaro::answer(e.what());
        return nullptr;
    }
}

// The message of the last call that gave one.
EMSCRIPTEN_KEEPALIVE const char* tessaro_message() {
    return tessaro::kept().c_str();
}

}  // extern "C"
