#include <utility>

#include "device/device_error.h"
#include "disk/file_layer.h"

namespace tessaro {

void FileLayer::holdFile() {
    if (!channel_) return;
    Channel& ch = *channel_;
    if (ch.temp) {
        finishTemp(ch);
        held_.push_back({ch.tempPath, ch.target, ch.replacesContent});
        ch.tempPath.clear();
    }
    if (ch.source) fs_.close(*ch.source);  // nothing was written through it
    channel_.reset();
}

void FileLayer::commitHeld() {
    std::vector<HeldFile> files;
    files.reserve(held_.size());
    for (const bool replacing : {false, true}) {
        for (HeldFile& f : held_) {
            if (f.replacesContent == replacing) files.push_back(std::move(f));
        }
    }
    held_.clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int error = fs_.rename(files[i].temp, files[i].target);
        if (error == 0) continue;
        for (std::size_t done = 0; done < i; ++done) {
            if (!files[done].replacesContent) fs_.unlink(files[done].target);
        }
        for (std::size_t left = i; left < files.size(); ++left) fs_.unlink(files[left].temp);
        throw DeviceError(deviceErrorFor(error, FileStep::Writing));
    }
    // Every file is in place: a failing sync reported now would invite a
    // second save that appends its block again.
    if (!files.empty()) fs_.syncDirectory(directory_);
}

void FileLayer::dropHeld() noexcept {
    for (const HeldFile& f : held_) fs_.unlink(f.temp);
    held_.clear();
}

}  // namespace tessaro
