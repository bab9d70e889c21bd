#include <utility>

#include "device/device_error.h"
#include "disk/file_layer.h"

namespace tessaro {

void FileLayer::holdFile() {
    if (!channel_) return;
    Channel& ch = *channel_;
    if (ch.replacement.exists()) {
        finishTemp(ch);
        const bool empty = ch.existed && !ch.replacesContent;
        held_.push_back({std::move(ch.replacement),
                         ch.replacesContent,
                         empty ? std::optional<unsigned>(ch.permissions) : std::nullopt});
    }
    if (ch.source) fs_.close(*ch.source);  // nothing was written through it
    channel_.reset();
}

void FileLayer::commitHeld() {
    heldListing_.reset();  // the names are published
    std::vector<HeldFile> files;
    files.reserve(held_.size());
    for (const bool replacing : {false, true}) {
        for (HeldFile& f : held_) {
            if (f.replacesContent == replacing) files.push_back(std::move(f));
        }
    }
    held_.clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int error = files[i].file.publish(false);
        if (error == 0) continue;
        for (std::size_t done = 0; done < i; ++done) {
            const HeldFile& f = files[done];
            if (f.replacesContent) continue;
            if (f.emptyFileBefore) {
                replaceFile(fs_, f.file.target(), {}, f.emptyFileBefore);
            } else {
                fs_.unlink(f.file.target());
            }
        }
        // The files not published are removed with the list.
        throw DeviceError(deviceErrorFor(error, FileStep::Writing));
    }
    // Every file is in place: a failing sync reported now would invite a
    // second save that appends its block again.
    if (!files.empty()) fs_.syncDirectory(directory_);
}

void FileLayer::dropHeld() noexcept {
    held_.clear();
}

}  // namespace tessaro
