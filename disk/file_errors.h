#pragma once

namespace tessaro {

// What the file channel was doing when a system call failed, which decides
// what a refusal means: a refused listing or read is no write protection.
enum class FileStep {
    Listing,  // looking through the folder
    Reading,  // opening or reading a file that is there
    Writing,  // probing, creating, writing, syncing or renaming
};

// The error number a failed system call stands for (see error_numbers.h);
// 71 for an errno the table does not know.
int deviceErrorFor(int error, FileStep step);

}  // namespace tessaro
