#include "disk/held_files.h"

#include <utility>

#include "device/device_error.h"
#include "disk/file_errors.h"

namespace tessaro {

void HeldFiles::add(ReplacingFile file, bool replacesContent, std::optional<unsigned> emptyFileBefore) {
    files_.push_back({std::move(file), replacesContent, emptyFileBefore});
}

void HeldFiles::commit(FileSystem& fs, const std::filesystem::path& directory) {
    std::vector<HeldFile> files;
    files.reserve(files_.size());
    for (const bool replacing : {false, true}) {
        for (HeldFile& f : files_) {
            if (f.replacesContent == replacing) files.push_back(std::move(f));
        }
    }
    files_.clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int error = files[i].file.publish(false);
        if (error == 0) continue;
        for (std::size_t done = 0; done < i; ++done) {
            const HeldFile& f = files[done];
            if (f.replacesContent) continue;
            if (f.emptyFileBefore) {
                replaceFile(fs, f.file.target(), {}, f.emptyFileBefore);
            } else {
                fs.unlink(f.file.target());
            }
        }
        // The files not published are removed with the list.
        throw DeviceError(deviceErrorFor(error, FileStep::Writing));
    }
    // Every file is in place: a failing sync reported now would invite a
    // second save that appends its block again.
    if (!files.empty()) fs.syncDirectory(directory);
}

}  // namespace tessaro
