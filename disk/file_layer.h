#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "disk/file_errors.h"
#include "disk/file_system.h"
#include "disk/folder_listing.h"
#include "disk/held_files.h"
#include "disk/name_listing.h"
#include "disk/replacing_file.h"

namespace tessaro {

enum class FileMode {
    Output,  // created new or emptied
    Append,  // created when missing, written at the end
    Random,  // fixed-length records, read and written in order
};

// The one file channel of the screen device. Every file lives in one
// directory; a name is a base of 1 to 8 letters and digits with an optional
// extension of 1 to 3 letters ("SHIP.BAS"), and no other name reaches the
// disk. An existing file is found whatever the case of its letters; a new
// one is created with the spelling it was given.
//
// Nothing on the disk changes until closeFile: output, append and random
// writes go to a hidden temporary file in the directory (started as a copy
// of the file for append and random), which closeFile syncs and renames
// over the file. An error, closeAllFiles or the destructor removes the
// temporary file and leaves the directory as it was. A random channel that
// writes nothing never creates its file. Temporary names carry the process,
// so that a name is taken only by a leftover of an earlier process of the
// same id, and the search for a free one ends (see ReplacingFile::create);
// every listing of the directory removes the temporary files that no running
// editor will finish (see temp_names.h).
//
// A file may also be held instead of closed, and several held files
// published together by commitHeld, so that a save of two files changes
// both or neither.
//
// A name that is a symbolic link keeps its link: a write goes through to the
// regular file the link leads to, which must lie in the directory itself
// under a name the channel accepts, so that no link makes the layer write a
// file it could not have been asked for by name (the temporary file goes
// beside the file written, in the directory, and the rename stays one step).
// Any other link (out of the directory, to a hidden or other name, to
// nothing, to a folder) is refused with error 75, as a name taken by what is
// no shape file. Reads follow a link wherever it leads: they change nothing.
//
// Failures throw DeviceError (see error_numbers.h). Every error on an open
// channel, from the system or from misuse, abandons the channel at once, so
// a failed write is never completed by a later closeFile.
class FileLayer {
public:
    static constexpr std::size_t kDefaultBufferBytes = 64 * 1024;
    static constexpr int kMaxRecordLength = 32767;

    // bufferBytes bounds the memory of the channel's read and write buffers
    // (it grows to one record when records are longer).
    FileLayer(std::filesystem::path directory, FileSystem& fs, std::size_t bufferBytes = kDefaultBufferBytes);
    ~FileLayer();
    FileLayer(const FileLayer&) = delete;
    FileLayer& operator=(const FileLayer&) = delete;

    // Error 55 while a channel is open (the open channel stays as it was);
    // 5 for a record length outside 1 to 32767; 64 for a bad name; 71 for a
    // drive prefix ("A:SHIP"); 75 for a name taken by a folder, pipe or
    // device, a link the layer does not write through (for a channel that
    // writes), or a file that may not be read; 76 for a directory that is
    // missing.
    void openFile(const std::string& name, FileMode mode, int recordLength = 128);
    // Opens the file for appending after its first keep bytes: what follows
    // them is left out of the file written (a text's end-of-file mark, say).
    void openFileToAppendAt(const std::string& name, std::uint64_t keep);
    bool isOpen() const { return channel_.has_value(); }

    // The length the file has with everything written so far.
    std::uint64_t fileLength() const;
    // The next record; the part past the end of the file reads as zeros.
    // Random channels only (error 54 otherwise).
    std::vector<std::uint8_t> readRecord();
    // Writes the next record, padded with zeros to the record length; a
    // longer record is error 5.
    void writeRecord(std::span<const std::uint8_t> bytes);
    // The text and CR LF; output and append channels only (error 54 otherwise).
    void printLine(const std::string& text);

    // Completes the file. No error when nothing is open.
    void closeFile();
    // Abandons an unfinished write and drops the held files; every file
    // stays as it was before the open.
    void closeAllFiles() noexcept;

    // One listing of the directory, for a search that tries many names. It
    // raises the errors openFile's lookup would.
    NameListing listNames();
    // While one lives, a stretch of work that waits for nobody (no key, no
    // question: the writing of a save, say) lists the directory once: every
    // lookup uses the first listing, until the layer itself changes a name
    // there (a file published). Stretches may nest.
    class OneListing {
    public:
        explicit OneListing(FileLayer& files) : files_(files) { files_.listing_.hold(); }
        ~OneListing() { files_.listing_.release(); }
        OneListing(const OneListing&) = delete;
        OneListing& operator=(const OneListing&) = delete;

    private:
        FileLayer& files_;
    };
    // Whether the file of that name is there with something in it (an empty
    // file counts as missing), from a listing of the directory: a name not
    // listed costs no system call, a listed one is opened read only to learn
    // its length. Creates nothing. Error 55 while a channel is open, and
    // openFile's errors for the name and for what it names.
    bool holdsSomething(const NameListing& listing, const std::string& name);
    // Raises the error a write of the file would raise before it writes
    // anything: 64 or 71 for the name, 75 for a name taken by a folder, pipe
    // or device or by a link the layer does not write through, 70 for a file
    // that may not be written or a directory that refuses new files, 76 for
    // a missing directory. Creates nothing and leaves the channel as it is.
    // A full disk shows only when it is written.
    void checkWritable(const std::string& name);

    // Completes the open file as closeFile does (flushed, synced, closed)
    // but does not publish it: it stays under its hidden name, invisible to
    // lookups, and the channel is free for the next file. No error when
    // nothing is open; a random channel that wrote nothing holds nothing.
    void holdFile();
    // Publishes every held file by renaming it over its file, and syncs the
    // directory. Those that replace no content (new files, or empty ones)
    // go first, then those that replace content, each group in the order
    // held, so that when only the last replaces content a failure leaves
    // every file as it was. When a rename fails, the files of this commit
    // already published that replaced no content are taken back (a new one
    // removed, an empty one emptied again), the held files left are removed,
    // and its error is thrown.
    void commitHeld();
    // Removes every held file.
    void dropHeld() noexcept;

private:
    struct Channel {
        FileMode mode = FileMode::Output;
        std::size_t recordLength = 0;
        std::filesystem::path target;
        std::optional<int> source;  // the existing file, while reads come from it
        ReplacingFile replacement;  // the file being written
        unsigned permissions = 0666;
        bool listed = false;  // the name is in the directory, as a file or a link
        bool existed = false;
        bool replacesContent = false;     // the file had bytes when the channel opened
        std::uint64_t size = 0;           // bytes on the disk in the file read or written
        std::uint64_t keep = UINT64_MAX;  // of the existing file, copied by an append
        std::uint64_t position = 0;       // byte offset of the next record or line
        std::vector<std::uint8_t> pending;
        std::uint64_t pendingOffset = 0;
        std::vector<std::uint8_t> cache;
        std::uint64_t cacheOffset = 0;
    };
    void openChannel(const std::string& name, FileMode mode, int recordLength, std::uint64_t keep);
    Channel& requireChannel();
    std::size_t capacity(const Channel& ch) const;
    int openExisting(const std::filesystem::path& path, OpenIntent intent, int& fd, FileFacts& facts);
    void probeWritable(Channel& ch);
    void startWriting(Channel& ch);
    void startTemp(Channel& ch);
    void finishTemp(Channel& ch);
    void copySource(Channel& ch);
    void write(Channel& ch, std::span<const std::uint8_t> bytes);
    void flush(Channel& ch);
    void readAt(Channel& ch, std::uint64_t offset, std::span<std::uint8_t> into);
    void abandonChannel() noexcept;
    // Abandons the channel, then throws.
    [[noreturn]] void fail(int number);
    [[noreturn]] void failErrno(int error, FileStep step) { fail(deviceErrorFor(error, step)); }

    std::filesystem::path directory_;
    FileSystem& fs_;
    FolderListing listing_;
    std::size_t bufferBytes_;
    std::optional<Channel> channel_;
    HeldFiles held_;
};

}  // namespace tessaro
