#include "disk/file_layer.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "disk/error_numbers.h"
#include "disk/file_names.h"
#include "disk/linked_names.h"

namespace tessaro {

FileLayer::FileLayer(std::filesystem::path directory, FileSystem& fs, std::size_t bufferBytes)
    : directory_(std::move(directory)),
      fs_(fs),
      listing_(directory_, fs),
      bufferBytes_(std::max<std::size_t>(bufferBytes, 1)) {}

FileLayer::~FileLayer() {
    closeAllFiles();
}

void FileLayer::openFile(const std::string& name, FileMode mode, int recordLength) {
    openChannel(name, mode, recordLength, UINT64_MAX);
}

void FileLayer::openFileToAppendAt(const std::string& name, std::uint64_t keep) {
    openChannel(name, FileMode::Append, 128, keep);
}

void FileLayer::openChannel(const std::string& name, FileMode mode, int recordLength, std::uint64_t keep) {
    if (channel_) throw DeviceError(kFileAlreadyOpen);
    if (recordLength < 1 || recordLength > kMaxRecordLength) throw DeviceError(kIllegalFunctionCall);
    if (const int error = fileNameError(name)) throw DeviceError(error);
    const std::optional<std::string> existing = listNames().spellingOf(name);

    // Assigned, not emplaced: clang 14 takes the nested type, whose members have
    // initializers, as not default-constructible inside this class.
    channel_ = Channel{};
    Channel& ch = *channel_;
    ch.mode = mode;
    ch.keep = keep;
    ch.recordLength = static_cast<std::size_t>(recordLength);
    ch.listed = existing.has_value();
    ch.target = directory_ / (existing ? *existing : name);
    if (existing && mode != FileMode::Output) {
        int fd = -1;
        FileFacts facts;
        const int error = openExisting(ch.target, OpenIntent::Read, fd, facts);
        if (error == 0) {
            ch.source = fd;
            if (!facts.regular) fail(kPathFileAccess);
            ch.existed = true;
            ch.replacesContent = facts.size > 0;
            ch.size = facts.size;
            ch.permissions = facts.permissions;
        } else if (error != ENOENT) {  // gone since the listing: as if missing
            failErrno(error, FileStep::Reading);
        }
    }
    if (mode == FileMode::Random) return;
    startWriting(ch);
    ch.position = ch.size;
}

std::uint64_t FileLayer::fileLength() const {
    if (!channel_) throw DeviceError(kBadFileNumber);
    const Channel& ch = *channel_;
    return ch.pending.empty() ? ch.size : std::max(ch.size, ch.pendingOffset + ch.pending.size());
}

std::vector<std::uint8_t> FileLayer::readRecord() {
    Channel& ch = requireChannel();
    if (ch.mode != FileMode::Random) fail(kBadFileMode);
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
    if (ch.replacement.exists()) {
        flush(ch);
        listing_.forget();  // the name is published
        if (const int error = ch.replacement.publish()) failErrno(error, FileStep::Writing);
    }
    if (ch.source) fs_.close(*ch.source);  // nothing was written through it
    channel_.reset();
}

void FileLayer::closeAllFiles() noexcept {
    abandonChannel();
    dropHeld();
}

void FileLayer::abandonChannel() noexcept {
    if (!channel_) return;
    Channel& ch = *channel_;
    if (ch.source) fs_.close(*ch.source);
    ch.replacement.discard();
    channel_.reset();
}

NameListing FileLayer::listNames() {
    return listing_.list();
}

bool FileLayer::holdsSomething(const NameListing& listing, const std::string& name) {
    if (channel_) throw DeviceError(kFileAlreadyOpen);
    if (const int error = fileNameError(name)) throw DeviceError(error);
    const std::optional<std::string> spelling = listing.spellingOf(name);
    if (!spelling) return false;
    int fd = -1;
    FileFacts facts;
    const int error = openExisting(directory_ / *spelling, OpenIntent::Read, fd, facts);
    if (error == ENOENT) return false;  // gone since the listing
    if (error != 0) throw DeviceError(deviceErrorFor(error, FileStep::Reading));
    fs_.close(fd);  // only read
    if (!facts.regular) throw DeviceError(kPathFileAccess);
    return facts.size > 0;
}

void FileLayer::checkWritable(const std::string& name) {
    if (const int error = fileNameError(name)) throw DeviceError(error);
    if (const std::optional<std::string> spelling = listNames().spellingOf(name)) {
        int fd = -1;
        FileFacts facts;
        const int error = openExisting(directory_ / *spelling, OpenIntent::ProbeWrite, fd, facts);
        if (error != 0 && error != ENOENT) throw DeviceError(deviceErrorFor(error, FileStep::Writing));
        if (error == 0) {
            fs_.close(fd);  // nothing was written through it
            if (!facts.regular) throw DeviceError(kPathFileAccess);
        }
        std::filesystem::path written;
        if (const int refused = fileWrittenFor(fs_, directory_, directory_ / *spelling, written))
            throw DeviceError(refused);
    }
    // The new content goes to a file of its own in the directory.
    if (const int error = fs_.probeCreate(directory_)) throw DeviceError(deviceErrorFor(error, FileStep::Writing));
}

void FileLayer::holdFile() {
    if (!channel_) return;
    Channel& ch = *channel_;
    if (ch.replacement.exists()) {
        finishTemp(ch);
        const bool empty = ch.existed && !ch.replacesContent;
        held_.add(std::move(ch.replacement),
                  ch.replacesContent,
                  empty ? std::optional<unsigned>(ch.permissions) : std::nullopt);
    }
    if (ch.source) fs_.close(*ch.source);  // nothing was written through it
    channel_.reset();
}

void FileLayer::commitHeld() {
    listing_.forget();  // the names are published
    held_.commit(fs_, directory_);
}

void FileLayer::dropHeld() noexcept {
    held_.drop();
}

FileLayer::Channel& FileLayer::requireChannel() {
    if (!channel_) throw DeviceError(kBadFileNumber);
    return *channel_;
}

std::size_t FileLayer::capacity(const Channel& ch) const {
    return std::max(bufferBytes_, ch.recordLength);
}

void FileLayer::fail(int number) {
    abandonChannel();
    throw DeviceError(number);
}

// Opens a file the listing showed and learns its facts; the errno of the
// open or of the stat, ENOENT when it has gone since, and no descriptor is
// left open on a failure.
int FileLayer::openExisting(const std::filesystem::path& path, OpenIntent intent, int& fd, FileFacts& facts) {
    if (const int error = fs_.open(path, intent, fd)) return error;
    if (const int error = fs_.stat(fd, facts)) {
        fs_.close(fd);
        return error;
    }
    return 0;
}

// Asks the system whether the existing file may be written, as a write in
// place would, and takes over its permissions for the file that replaces it.
void FileLayer::probeWritable(Channel& ch) {
    int fd = -1;
    FileFacts facts;
    const int error = openExisting(ch.target, OpenIntent::ProbeWrite, fd, facts);
    if (error == ENOENT) return;  // gone since the listing: nothing to keep
    if (error != 0) failErrno(error, FileStep::Writing);
    fs_.close(fd);
    if (!facts.regular) fail(kPathFileAccess);
    ch.existed = true;
    ch.replacesContent = facts.size > 0;
    ch.permissions = facts.permissions;
}

// Readies the channel's first write. The name is probed before the link is
// looked into, so that the system's own rules for following links (in a
// shared folder, not one another user made) have their say first.
void FileLayer::startWriting(Channel& ch) {
    if (ch.listed) {
        probeWritable(ch);
        std::filesystem::path written;
        if (const int refused = fileWrittenFor(fs_, directory_, ch.target, written)) fail(refused);
        ch.target = written;
    }
    startTemp(ch);
    if (ch.source) copySource(ch);
}

// The file that replaces the target keeps the permissions of the one it
// replaces.
void FileLayer::startTemp(Channel& ch) {
    const std::optional<unsigned> permissions = ch.existed ? std::optional<unsigned>(ch.permissions) : std::nullopt;
    if (const int error = ch.replacement.create(fs_, ch.target, permissions)) failErrno(error, FileStep::Writing);
}

// Flushes, syncs and closes the temporary file; its name stays.
void FileLayer::finishTemp(Channel& ch) {
    flush(ch);
    if (const int error = ch.replacement.finish()) failErrno(error, FileStep::Writing);
}

// Copies the existing file into the temporary one a buffer at a time, and
// reads come from the copy from then on.
void FileLayer::copySource(Channel& ch) {
    std::vector<std::uint8_t>& buffer = ch.cache;
    buffer.resize(capacity(ch));
    std::uint64_t offset = 0;
    for (;;) {
        std::size_t got = 0;
        if (const int error = fs_.read(*ch.source, offset, buffer, got)) failErrno(error, FileStep::Reading);
        const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(got, ch.keep - offset));
        if (kept == 0) break;
        if (const int error = ch.replacement.write(offset, std::span(buffer).first(kept)))
            failErrno(error, FileStep::Writing);
        offset += kept;
        if (got < buffer.size() || kept < got) break;
    }
    buffer.clear();
    fs_.close(*ch.source);
    ch.source.reset();
    ch.size = offset;
}

void FileLayer::write(Channel& ch, std::span<const std::uint8_t> bytes) {
    if (!ch.replacement.isOpen()) startWriting(ch);  // the first write of a random channel
    ch.cache.clear();
    const std::size_t room = capacity(ch);
    if (!ch.pending.empty() &&
        (ch.pendingOffset + ch.pending.size() != ch.position || ch.pending.size() + bytes.size() > room))
        flush(ch);
    if (bytes.size() >= room) {
        if (const int error = ch.replacement.write(ch.position, bytes)) failErrno(error, FileStep::Writing);
        ch.size = std::max(ch.size, ch.position + bytes.size());
    } else {
        if (ch.pending.empty()) ch.pendingOffset = ch.position;
        ch.pending.insert(ch.pending.end(), bytes.begin(), bytes.end());
    }
    ch.position += bytes.size();
}

void FileLayer::flush(Channel& ch) {
    if (ch.pending.empty()) return;
    if (const int error = ch.replacement.write(ch.pendingOffset, ch.pending)) failErrno(error, FileStep::Writing);
    ch.size = std::max(ch.size, ch.pendingOffset + ch.pending.size());
    ch.pending.clear();
}

void FileLayer::readAt(Channel& ch, std::uint64_t offset, std::span<std::uint8_t> into) {
    flush(ch);
    if (offset >= ch.size) return;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), ch.size - offset));
    const bool cached = offset >= ch.cacheOffset && offset - ch.cacheOffset + wanted <= ch.cache.size();
    if (!cached) {
        const int fd = ch.replacement.isOpen() ? ch.replacement.fd() : *ch.source;
        ch.cache.resize(capacity(ch));
        std::size_t got = 0;
        if (const int error = fs_.read(fd, offset, ch.cache, got)) failErrno(error, FileStep::Reading);
        ch.cache.resize(got);
        ch.cacheOffset = offset;
    }
    const std::size_t start = static_cast<std::size_t>(offset - ch.cacheOffset);
    const std::size_t available = std::min(wanted, ch.cache.size() - start);
    std::copy_n(ch.cache.begin() + static_cast<std::ptrdiff_t>(start), available, into.begin());
}

}  // namespace tessaro
