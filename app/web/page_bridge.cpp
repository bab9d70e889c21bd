#include "app/web/page_bridge.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/web/page_files.h"
#include "app/web/page_options.h"
#include "context/editor_context.h"
#include "device/ascii.h"
#include "device/device_error.h"
#include "device/screen_device.h"
#include "device/web/web_frontend.h"
#include "disk/file_layer.h"
#include "editor/run_editor.h"
#include "files/error_messages.h"
#include "files/exchange/png_exchange.h"
#include "files/recovery/copy_folder.h"
#include "files/recovery/unsaved_work.h"
#include "model/screen_profile.h"
#include "model/unsupported_mode.h"

namespace tessaro {

namespace {

// The folder the shape files live in: the browser's storage, mounted there
// by the page's script.
constexpr const char* kFolder = "/shapes";
// The recovery copies of unsaved work, kept in the same storage (a name the
// page's file list and the file channel leave alone).
constexpr const char* kRecoveryFolder = "/shapes/.recovery";

// The bodies below are JavaScript, which the formatter would break as C++.
// clang-format off
EM_ASYNC_JS(int, pageOpenStorage, (const char* folder), { return await Module.page.openStorage(UTF8ToString(folder)); });
EM_ASYNC_JS(void, pageKeepStorage, (), { await Module.page.keepStorage(); });
EM_JS(void, pageKeepStorageSoon, (), { Module.page.keepStorageSoon(); });
EM_JS(void, pageSay, (const char* text), { Module.page.say(UTF8ToString(text)); });
EM_JS(void, pageEnded, (int status), { Module.page.ended(status); });
// clang-format on

// The real file system, noting whenever the editor changes what the folder
// holds, so that the page keeps it in the browser's storage. The editor's
// syncs of a file or a folder keep it through the page too, not through the
// file system's own sync: that writes the whole folder over the stored one
// (deleting what this tab lacks) outside the page's order of writes, and
// from a tab that another has taken over from.
//
// The recovery copies are written at every change, and their syncs do not
// hold the editor: the page keeps them in its storage soon after, and at
// once as it is hidden or left, when it also takes them as they stand. A
// still page, whose runs are to be the same every time, waits for each.
class KeptFileSystem : public PosixFileSystem {
public:
    KeptFileSystem(std::filesystem::path recoveryFolder, bool waitForCopies)
        : recoveryFolder_(std::move(recoveryFolder)), waitForCopies_(waitForCopies) {}
    bool changed = false;
    void keep() {
        changed = false;
        pageKeepStorage();
    }
    int open(const std::filesystem::path& path, OpenIntent intent, int& fd) override {
        const int error = PosixFileSystem::open(path, intent, fd);
        if (error == 0 && ofRecovery(path)) recoveryFiles_.insert(fd);
        return error;
    }
    int close(int fd) override {
        recoveryFiles_.erase(fd);
        return PosixFileSystem::close(fd);
    }
    int sync(int fd) override {
        keepAfter(recoveryFiles_.contains(fd));
        return 0;
    }
    int syncDirectory(const std::filesystem::path& directory) override {
        keepAfter(ofRecovery(directory / "copy"));
        return 0;
    }
    int write(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        if (!recoveryFiles_.contains(fd)) changed = true;
        return PosixFileSystem::write(fd, offset, bytes);
    }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (!ofRecovery(to)) changed = true;
        return PosixFileSystem::rename(from, to);
    }
    int unlink(const std::filesystem::path& path) override {
        if (!ofRecovery(path)) changed = true;
        return PosixFileSystem::unlink(path);
    }

private:
    bool ofRecovery(const std::filesystem::path& path) const { return path.parent_path() == recoveryFolder_; }
    void keepAfter(bool aCopy) {
        if (aCopy && !waitForCopies_) pageKeepStorageSoon();
        else keep();
    }

    std::filesystem::path recoveryFolder_;
    bool waitForCopies_;
    std::set<int> recoveryFiles_;
};

std::int64_t secondsSince1970() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct Session {
    explicit Session(bool still)
        : frontend(still),
          device(frontend),
          ed(device),
          fs(kRecoveryFolder, still),
          store(kRecoveryFolder, kFolder, fs),
          recovery(store, secondsSince1970, 0.0) {}
    WebFrontend frontend;
    ScreenDevice device;
    EditorContext ed;
    KeptFileSystem fs;
    RecoveryFolder store;
    UnsavedWork recovery;
    int requestedMode = 12;
    bool ended = false;
};

Session* session = nullptr;

// A save, or any other change of the folder, is kept before the next command
// is taken: a reload then finds it.
void keepChanges() {
    if (session->fs.changed) session->fs.keep();
}

// The shape just stored is loaded as the pupil would load it, when the
// editor is waiting for a command; otherwise the pupil is told how.
std::string loadWhenIdle(const std::string& base) {
    if (session->ended) return base + ".VGA is stored.";
    if (!session->frontend.atCommand()) return base + ".VGA is stored: press L and type " + base + " to load it.";
    session->frontend.queueKeys(loadKeys(base));
    return {};
}

// The page's requests, taken one at a time at the editor's polls.
// RunProgram is 7, apart from 6, which a download of the play as a picture takes.
enum class Request {
    None = 0,
    StoreFile = 1,
    StorePicture = 2,
    ShapePicture = 3,
    KeepWork = 4,
    DeleteFile = 5,
    RunProgram = 7
};

// clang-format off
EM_JS(int, pageNextRequest, (), { return Module.page.nextRequest(); });
EM_JS(void, pageRequestName, (char* into, int size), { stringToUTF8(Module.page.request.name, into, size); });
EM_JS(int, pageRequestLength, (), { return Module.page.request.bytes ? Module.page.request.bytes.length : 0; });
EM_JS(void, pageRequestBytes, (std::uint8_t* into), { HEAPU8.set(Module.page.request.bytes, into); });
EM_JS(int, pageRequestWidth, (), { return Module.page.request.width | 0; });
EM_JS(int, pageRequestHeight, (), { return Module.page.request.height | 0; });
EM_JS(int, pageRequestReplaces, (), { return Module.page.request.replace ? 1 : 0; });
// The answer: "" for done or a message for the pupil, and for a shape's
// picture its width, height, 256 palette entries of red, green and blue and
// a colour number a pixel. A file that would replace a stored one is not
// stored unless the request says so: the answer then names it in `exists`.
EM_JS(void, pageRequestDone, (const char* message, const std::uint8_t* picture, int width, int height), {
    Module.page.requestDone({message: UTF8ToString(message)}, picture, width, height);
});
EM_JS(void, pageRequestExists, (const char* storedName), {
    Module.page.requestDone({message: "", exists: UTF8ToString(storedName)}, 0, 0, 0);
});
// clang-format on

std::string requestName() {
    // A file's name as the browser gives it; longer ones are cut.
    char name[256];
    pageRequestName(name, sizeof name);
    return name;
}

std::vector<std::uint8_t> requestBytes() {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(pageRequestLength()));
    if (!bytes.empty()) pageRequestBytes(bytes.data());
    return bytes;
}

// Empty when the request was answered already (the file exists).
std::optional<std::string> storeFile(const ChosenFile& file) {
    // A file that would be refused is refused before it is offered to
    // replace the stored one.
    const std::vector<std::uint8_t> bytes = requestBytes();
    if (std::string refused = uploadRefusal(file, bytes); !refused.empty()) return refused;
    if (!pageRequestReplaces() && isStored(*session->ed.files, file)) {
        pageRequestExists(file.storedName().c_str());
        return std::nullopt;
    }
    const std::string refused = storeChosenFile(*session->ed.files, session->fs, kFolder, file, bytes);
    if (!refused.empty()) return refused;
    if (file.kind == ChosenKind::ProgramFile) return file.storedName() + " is stored.";
    return loadWhenIdle(file.base);
}

std::string storePicture(const ChosenFile& file) {
    DecodedPicture picture;
    picture.width = pageRequestWidth();
    picture.height = pageRequestHeight();
    picture.rgba = requestBytes();
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
        return "The picture came from the browser damaged.";
    const int mode = session->device.mode() == 0 ? session->requestedMode : session->ed.profile.requestedMode;
    const std::string refused = importPicture(*session->ed.files, file.base, picture, mode, session->ed.programForm);
    if (!refused.empty()) return refused;
    return loadWhenIdle(file.base);
}

void answerShapePicture() {
    const std::string base = requestName();
    const int scale = std::clamp(pageRequestWidth(), 1, 16);
    IndexedImage image;
    try {
        image = storedShapePicture(*session->ed.files, base, scale);
    } catch (const ExchangeRefused& e) {
        pageRequestDone(e.what(), nullptr, 0, 0);
        return;
    }
    std::vector<std::uint8_t> picture(256 * 3, 0);
    for (std::size_t i = 0; i < image.palette.size() && i < 256; ++i) {
        picture[i * 3] = image.palette[i].r;
        picture[i * 3 + 1] = image.palette[i].g;
        picture[i * 3 + 2] = image.palette[i].b;
    }
    picture.insert(picture.end(), image.pixels.begin(), image.pixels.end());
    pageRequestDone("", picture.data(), image.width, image.height);
}

// The page is hidden or left: the work on screen goes to the recovery copy
// and the browser's storage now, not when the interval between copies is
// over, so that a reload or a closed tab finds all of it. Once the editor
// has ended its work was kept at the quit.
void keepWorkNow() {
    if (!session->ended) {
        session->recovery.flush(session->ed);
        session->fs.keep();
    }
    pageRequestDone("", nullptr, 0, 0);
}

// A file is deleted only while the editor waits for a command (or has
// ended): no question of a save or load is open then, nor any file.
std::string deleteFile() {
    const std::string name = requestName();
    if (!session->ended && !session->frontend.atCommand())
        return name + " was not deleted: the editor is busy. Delete it again once it is back to editing.";
    return deleteStoredFile(*session->ed.files, session->fs, kFolder, name);
}

// A stored program runs as the pupil would run it with R, only while the
// editor waits for a command: no question is open then, nor any file.
std::string runStoredProgram() {
    const std::string name = requestName();
    if (name.size() < 5 || asciiUpper(name.substr(name.size() - 4)) != ".BAS") return name + " is no BASIC program.";
    if (session->ended) return name + " was not run: the editor has ended. Reload the page to run it.";
    if (!session->frontend.atCommand())
        return name + " was not run: the editor is busy. Run it again once it is back to editing.";
    session->frontend.queueKeys(runKeys(name.substr(0, name.size() - 4)));
    return {};
}

void serveRequests() {
    for (;;) {
        const auto request = static_cast<Request>(pageNextRequest());
        if (request == Request::None) return;
        if (request == Request::KeepWork) {
            keepWorkNow();
            continue;
        }
        if (request == Request::DeleteFile) {
            pageRequestDone(deleteFile().c_str(), nullptr, 0, 0);
            continue;
        }
        if (request == Request::RunProgram) {
            pageRequestDone(runStoredProgram().c_str(), nullptr, 0, 0);
            continue;
        }
        if (request == Request::ShapePicture) {
            answerShapePicture();
            continue;
        }
        std::string message;
        std::string renamed;
        try {
            const ChosenFile file = chosenFile(requestName());
            renamed = renamedNote(file);
            if (request == Request::StorePicture && file.kind == ChosenKind::Picture) {
                message = storePicture(file);
            } else if (request == Request::StoreFile && file.kind != ChosenKind::Picture) {
                const std::optional<std::string> stored = storeFile(file);
                if (!stored) continue;
                message = *stored;
            } else {
                message = "The page asked for a file of the wrong kind.";
            }
        } catch (const ExchangeRefused& e) {
            message = e.what();
        } catch (const DeviceError& e) {
            message = "The stored shapes cannot be looked through: " + errorMessage(e.number());
        }
        if (!renamed.empty()) message = message.empty() ? renamed : renamed + " " + message;
        pageRequestDone(message.c_str(), nullptr, 0, 0);
    }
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
    s.frontend.onPoll(serveRequests);
    int status = 0;
    try {
        runEditor(s.ed, o.start, &s.recovery);
    } catch (const std::exception& e) {
        // Only a failure before editing began gets here; the error trap
        // takes every later one.
        pageSay(e.what());
        status = 1;
    }
    for (const std::string& line : s.recovery.setAside()) pageSay(line.c_str());
    keepChanges();
    s.ended = true;
    s.frontend.finish();
    pageEnded(status);
    return status;
}

}  // namespace tessaro

// Once the editor has ended no poll takes the page's requests, and nothing
// waits inside the editor either: the page then has them served at once.
extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_serve_requests() {
    if (tessaro::session && tessaro::session->ended) tessaro::serveRequests();
}
