/*
 * Runs a single file channel whose writes never go to the target directly. They collect in a
 * pending buffer, move to a hidden temporary file in the same directory, and take the target's
 * name by a rename in closeFile. Other modes than Random start that file on opening; Random reads
 * the original until its first write, which copies it. Errors raised through fail drop the channel
 * with its temporary file, so after one the caller must open again. Letting the object go without
 * closeFile also discards what was written.
 */
#include "device/file_layer.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include "device/error_numbers.h"

namespace tessaro {

namespace {

// Plain ASCII ranges keep the name rules independent of the locale; bytes above 127 count as
// neither letter nor digit.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// 0 for a name the channel accepts, else the error it is refused with. The
// rules leave no way to a separator, "..", a blank or a control byte.
int nameError(const std::string& name) {
    // Tested first, so a drive prefix such as "A:" reports a disk that is not ready instead of a
    // bad name.
    if (name.size() >= 2 && isLetter(name[0]) && name[1] == ':') return kDiskNotReady;
    const std::size_t dot = name.find('.');
    // Without a dot, find returns npos and substr takes the whole name.
    const std::string_view base = std::string_view(name).substr(0, dot);
    if (base.empty() || base.size() > 8) return kBadFileName;
    if (!std::all_of(base.begin(), base.end(), [](char c) { return isLetter(c) || isDigit(c); }))
        return kBadFileName;
    if (dot == std::string::npos) return 0;
    const std::string_view ext = std::string_view(name).substr(dot + 1);
    // The extension is one to three letters, no digits. A second dot fails here as well: "A.B.C"
    // leaves "B.C", and '.' is no letter.
    if (ext.empty() || ext.size() > 3 || !std::all_of(ext.begin(), ext.end(), isLetter))
        return kBadFileName;
    return 0;
}

}  // namespace

int deviceErrorForErrno(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR: return kBadFileName;
    case EACCES:
    case EROFS:
    case EPERM: return kWriteProtected;
    case ENOMEM: return kOutOfMemory;
    default: return kDiskNotReady;
    }
}

FileLayer::FileLayer(std::filesystem::path directory, FileSystem& fs, std::size_t bufferBytes)
    : directory_(std::move(directory)), fs_(fs), bufferBytes_(std::max<std::size_t>(bufferBytes, 1)) {}

FileLayer::~FileLayer() { closeAllFiles(); }

void FileLayer::openFile(const std::string& name, FileMode mode, int recordLength) {
    // These checks throw without calling fail, so a refused second open leaves the channel already
    // in use untouched.
    if (channel_) throw DeviceError(kFileAlreadyOpen);
    if (recordLength < 1 || recordLength > kMaxRecordLength) throw DeviceError(kIllegalFunctionCall);
    if (const int error = nameError(name)) throw DeviceError(error);
    const std::optional<std::string> existing = findExisting(name);

    // Assigned, not emplaced: clang 14 takes the nested type, whose members have
    // initializers, as not default-constructible inside this class.
    channel_ = Channel{};
    Channel& ch = *channel_;
    ch.mode = mode;
    ch.recordLength = static_cast<std::size_t>(recordLength);
    ch.target = directory_ / (existing ? *existing : name);
    // Output skips this step: with no source to copy, the new file starts empty.
    if (existing && mode != FileMode::Output) {
        int fd = -1;
        const int error = fs_.open(ch.target, OpenIntent::Read, fd);
        if (error == 0) {
            ch.source = fd;
            FileFacts facts;
            if (const int statError = fs_.stat(fd, facts)) failErrno(statError);
            if (!facts.regular) fail(kBadFileName);
            ch.existed = true;
            ch.size = facts.size;
            ch.permissions = facts.permissions;
        } else if (error != ENOENT) {  // gone since the listing: as if missing
            failErrno(error);
        }
    }
    if (mode == FileMode::Random) return;
    // Probing comes before the temporary file, so a write-protected target is refused before
    // anything is created.
    if (existing) probeWritable(ch);
    startTemp(ch);
    if (ch.source) copySource(ch);
    // Writing goes on at the end of the copied contents, or at the start when nothing was copied.
    ch.position = ch.size;
}

std::uint64_t FileLayer::fileLength() const {
    if (!channel_) throw DeviceError(kBadFileNumber);
    const Channel& ch = *channel_;
    // Counts bytes still waiting in the buffer without flushing them: size 100 with 20 pending at
    // offset 100 gives 120.
    return ch.pending.empty() ? ch.size : std::max(ch.size, ch.pendingOffset + ch.pending.size());
}

std::vector<std::uint8_t> FileLayer::readRecord() {
    Channel& ch = requireChannel();
    if (ch.mode != FileMode::Random) fail(kBadFileMode);
    // readAt fills in just what the file holds, so a record at or past the end comes back
    // zero-padded. The position moves on by a full record either way.
    std::vector<std::uint8_t> record(ch.recordLength, 0);
    readAt(ch, ch.position, record);
    ch.position += ch.recordLength;
    return record;
}

void FileLayer::writeRecord(std::span<const std::uint8_t> bytes) {
    Channel& ch = requireChannel();
    if (bytes.size() > ch.recordLength) fail(kIllegalFunctionCall);
    if (bytes.size() == ch.recordLength) {
        write(ch, bytes);
        return;
    }
    // A short record is padded with zeros to keep the records aligned: 3 bytes in a channel of
    // length 8 are followed by 5 zeros.
    std::vector<std::uint8_t> record(ch.recordLength, 0);
    std::copy(bytes.begin(), bytes.end(), record.begin());
    write(ch, record);
}

void FileLayer::printLine(const std::string& text) {
    Channel& ch = requireChannel();
    if (ch.mode == FileMode::Random) fail(kBadFileMode);
    std::string line = text + "\r\n";
    write(ch, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
}

void FileLayer::closeFile() {
    if (!channel_) return;
    Channel& ch = *channel_;
    if (ch.temp) {
        // The order matters: all contents are written and synced before the rename gives them the
        // target's name, so an earlier failure leaves the old file in place.
        flush(ch);
        if (const int error = fs_.sync(*ch.temp)) failErrno(error);
        const int fd = *ch.temp;
        ch.temp.reset();  // released even when close reports a failure
        if (const int error = fs_.close(fd)) failErrno(error);
        // tempPath stays set until the rename succeeds, so closeAllFiles can still remove the
        // temporary file.
        if (const int error = fs_.rename(ch.tempPath, ch.target)) failErrno(error);
        ch.tempPath.clear();
    }
    if (ch.source) fs_.close(*ch.source);  // nothing was written through it
    channel_.reset();
}

// Abandons the channel: pending bytes are dropped and close or unlink errors ignored, since the
// destructor and fail have no use for them. Does nothing when no channel is open.
void FileLayer::closeAllFiles() noexcept {
    if (!channel_) return;
    Channel& ch = *channel_;
    if (ch.source) fs_.close(*ch.source);
    if (ch.temp) fs_.close(*ch.temp);
    if (!ch.tempPath.empty()) fs_.unlink(ch.tempPath);
    channel_.reset();
}

FileLayer::Channel& FileLayer::requireChannel() {
    if (!channel_) throw DeviceError(kBadFileNumber);
    return *channel_;
}

// At least one record long, so a whole record fits in one cache fill: a 512-byte buffer with
// records of 1000 gives 1000.
std::size_t FileLayer::capacity(const Channel& ch) const { return std::max(bufferBytes_, ch.recordLength); }

void FileLayer::fail(int number) {
    closeAllFiles();
    throw DeviceError(number);
}

// The file's spelling on the disk: the exact one when present, else the
// first in byte order among those that differ only in case.
std::optional<std::string> FileLayer::findExisting(const std::string& name) {
    std::vector<std::string> names;
    if (const int error = fs_.listDirectory(directory_, names)) throw DeviceError(deviceErrorForErrno(error));
    std::optional<std::string> found;
    for (std::string& entry : names) {
        if (entry == name) return entry;
        // Keeping the smallest match makes the choice independent of the listing order: for
        // "data.txt", "DATA.txt" wins over "Data.txt".
        if (sameIgnoringCase(entry, name) && (!found || entry < *found)) found = std::move(entry);
    }
    return found;
}

// Asks the system whether the existing file may be written, as a write in
// place would, and takes over its permissions for the file that replaces it.
void FileLayer::probeWritable(Channel& ch) {
    int fd = -1;
    const int error = fs_.open(ch.target, OpenIntent::ProbeWrite, fd);
    if (error == ENOENT) return;  // gone since the listing: nothing to keep
    if (error != 0) failErrno(error);
    FileFacts facts;
    const int statError = fs_.stat(fd, facts);
    // Closed before the stat result is looked at, because this descriptor is not stored in the
    // channel and closeAllFiles would not release it.
    fs_.close(fd);
    if (statError != 0) failErrno(statError);
    if (!facts.regular) fail(kBadFileName);
    // Output mode did not open the file for reading, so this is where startTemp learns that there
    // are permissions to carry over.
    ch.existed = true;
    ch.permissions = facts.permissions;
}

void FileLayer::startTemp(Channel& ch) {
    // Hidden names that no valid file name can match; a name left over from
    // an interrupted run is passed over.
    const std::string stem = "." + ch.target.filename().string() + ".";
    for (int attempt = 0;; ++attempt) {
        const std::filesystem::path path = directory_ / (stem + std::to_string(tempCounter_++) + ".tmp");
        int fd = -1;
        const int error = fs_.open(path, OpenIntent::CreateNew, fd);
        // Each try takes a new counter value, giving names like ".DATA.TXT.3.tmp". After 100 taken
        // names the next collision is reported as an error.
        if (error == EEXIST && attempt < 100) continue;
        if (error != 0) failErrno(error);
        ch.temp = fd;
        ch.tempPath = path;
        break;
    }
    if (ch.existed) {
        // The mask keeps the read, write and execute bits and drops set-user-ID, set-group-ID and
        // sticky.
        if (const int error = fs_.setPermissions(*ch.temp, ch.permissions & 0777)) failErrno(error);
    }
}

// Copies the existing file into the temporary one a buffer at a time, and
// reads come from the copy from then on.
void FileLayer::copySource(Channel& ch) {
    // Borrows the read cache as the copy buffer, so it must be emptied afterwards. With a capacity
    // of 512, a 1200-byte file arrives as 512, 512 and 176 bytes, and the short read ends the
    // loop.
    std::vector<std::uint8_t>& buffer = ch.cache;
    buffer.resize(capacity(ch));
    std::uint64_t offset = 0;
    for (;;) {
        std::size_t got = 0;
        if (const int error = fs_.read(*ch.source, offset, buffer, got)) failErrno(error);
        if (got == 0) break;
        if (const int error = fs_.write(*ch.temp, offset, std::span(buffer).first(got))) failErrno(error);
        offset += got;
        if (got < buffer.size()) break;
    }
    buffer.clear();
    fs_.close(*ch.source);
    ch.source.reset();
    // The size is what was really copied, which may differ from the earlier stat if the file
    // changed meanwhile.
    ch.size = offset;
}

void FileLayer::write(Channel& ch, std::span<const std::uint8_t> bytes) {
    if (!ch.temp) {  // the first write of a random channel
        if (ch.existed) probeWritable(ch);
        startTemp(ch);
        if (ch.source) copySource(ch);
    }
    // Cached bytes could be older than the ones written now.
    ch.cache.clear();
    const std::size_t room = capacity(ch);
    // Pending bytes form one unbroken run. A write that does not continue it, or would overfill
    // it, sends it out first: with room for 512, 500 pending and 20 new bytes cause a flush.
    if (!ch.pending.empty() &&
        (ch.pendingOffset + ch.pending.size() != ch.position || ch.pending.size() + bytes.size() > room))
        flush(ch);
    // Large writes bypass the buffer. Nothing can be pending here, since such a write would have
    // exceeded the room and forced the flush above.
    if (bytes.size() >= room) {
        if (const int error = fs_.write(*ch.temp, ch.position, bytes)) failErrno(error);
        ch.size = std::max(ch.size, ch.position + bytes.size());
    } else {
        if (ch.pending.empty()) ch.pendingOffset = ch.position;
        ch.pending.insert(ch.pending.end(), bytes.begin(), bytes.end());
    }
    ch.position += bytes.size();
}

void FileLayer::flush(Channel& ch) {
    if (ch.pending.empty()) return;
    if (const int error = fs_.write(*ch.temp, ch.pendingOffset, ch.pending)) failErrno(error);
    // Rewriting inside the file must not shrink it, hence the maximum.
    ch.size = std::max(ch.size, ch.pendingOffset + ch.pending.size());
    ch.pending.clear();
}

void FileLayer::readAt(Channel& ch, std::uint64_t offset, std::span<std::uint8_t> into) {
    // Brings the file and its size up to date, so a read sees records written just before.
    flush(ch);
    if (offset >= ch.size) return;
    // Cut at the end of the file: size 100, offset 96 and an 8-byte record want 4 bytes; the
    // caller's zeros stay in the rest.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), ch.size - offset));
    // The first comparison keeps the unsigned subtraction from wrapping.
    const bool cached = offset >= ch.cacheOffset && offset - ch.cacheOffset + wanted <= ch.cache.size();
    if (!cached) {
        const int fd = ch.temp ? *ch.temp : *ch.source;
        // Reads a full buffer ahead, so with a capacity of 512 and records of 128 one read serves
        // four records in a row.
        ch.cache.resize(capacity(ch));
        std::size_t got = 0;
        if (const int error = fs_.read(fd, offset, ch.cache, got)) failErrno(error);
        ch.cache.resize(got);
        ch.cacheOffset = offset;
    }
    const std::size_t start = static_cast<std::size_t>(offset - ch.cacheOffset);
    // The read may return less than the known size promised, so the copy is limited to what
    // arrived.
    const std::size_t available = std::min(wanted, ch.cache.size() - start);
    std::copy_n(ch.cache.begin() + static_cast<std::ptrdiff_t>(start), available, into.begin());
}

}  // namespace tessaro
