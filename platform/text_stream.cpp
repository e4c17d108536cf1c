#include "platform/text_stream.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/fault_injection.hpp"
#include "platform/fd_io.hpp"
#include "platform/line_stops.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::platform {
namespace {

constexpr std::size_t kWriteBufferSize = std::size_t{64} << 10;
constexpr char kCtrlZ = 0x1A;

} // namespace

// ---------------------------------------------------------------------------------------------
// TextReader

TextReader::~TextReader() {
    close();
}

TextReader::TextReader(TextReader&& other) noexcept {
    *this = std::move(other);
}

TextReader& TextReader::operator=(TextReader&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        owned_ = std::exchange(other.owned_, false);
        seekable_ = std::exchange(other.seekable_, false);
        block_ = other.block_;
        store_ = std::move(other.store_);
        other.store_.clear();
        buf_ = std::exchange(other.buf_, nullptr);
        room_ = std::exchange(other.room_, 0);
        first_ = std::exchange(other.first_, 0);
        ctrl_z_ = std::exchange(other.ctrl_z_, 0);
        ctrl_z_looked_from_ = std::exchange(other.ctrl_z_looked_from_, 0);
        no_line_start_from_ = std::exchange(other.no_line_start_from_, 0);
        no_line_start_to_ = std::exchange(other.no_line_start_to_, 0);
        stops_ = std::move(other.stops_);
        other.stops_.clear();
        marking_ = std::exchange(other.marking_, false);
        start_mark_ = other.start_mark_;
        starts_ = std::move(other.starts_);
        other.starts_.clear();
        word_ = std::exchange(other.word_, 0);
        bits_ = std::exchange(other.bits_, 0);
        pos_ = std::exchange(other.pos_, 0);
        len_ = std::exchange(other.len_, 0);
        base_ = std::exchange(other.base_, 0);
        eof_ = std::exchange(other.eof_, false);
        reach_ = other.reach_;
        at_end_ = std::exchange(other.at_end_, false);
        in_line_ = std::exchange(other.in_line_, false);
        lone_cr_from_ = std::exchange(other.lone_cr_from_, 0);
        lone_cr_to_ = std::exchange(other.lone_cr_to_, 0);
    }
    return *this;
}

bool TextReader::open(const std::string& name) {
    close();
    const int fd = ::open(resolve_name(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return false;
    }
    take_descriptor(fd, true);
    return true;
}

TextReader::OpenResult TextReader::open_regular(const std::string& name) {
    close();
    const std::string path = resolve_name(name);
    // Looked at before it is opened: opening a FIFO waits for a writer, and a device may act on
    // an open. The open itself does not wait either, for a file swapped in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return OpenResult::Failed;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return OpenResult::Failed;
    }
    if (!S_ISREG(st.st_mode))
        return OpenResult::NotRegular;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return OpenResult::Failed;
    const bool read_stat = ::fstat(fd, &st) == 0;
    if (!read_stat || !S_ISREG(st.st_mode)) {
        const int saved = errno;
        ::close(fd);
        errno = read_stat && S_ISDIR(st.st_mode) ? EISDIR : saved;
        return read_stat && !S_ISDIR(st.st_mode) ? OpenResult::NotRegular : OpenResult::Failed;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    take_descriptor(fd, true);
    return OpenResult::Opened;
}

void TextReader::share(int fd) {
    close();
    take_descriptor(fd, false);
}

void TextReader::take_descriptor(int fd, bool owned) {
    fd_ = fd;
    owned_ = owned;
    // The reader reads at its own offsets, from where the descriptor stands now.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    seekable_ = at >= 0;
    base_ = seekable_ ? static_cast<std::uint64_t>(at) : 0;
    if (room_ < block_)
        grow(block_);
}

void TextReader::close() {
    if (fd_ >= 0 && owned_)
        ::close(fd_);
    fd_ = -1;
    owned_ = false;
    seekable_ = false;
    pos_ = 0;
    len_ = 0;
    first_ = 0;
    base_ = 0;
    eof_ = false;
    at_end_ = false;
    in_line_ = false;
    lone_cr_from_ = lone_cr_to_ = 0;
    word_ = 0;
    bits_ = 0;
}

bool TextReader::seek(std::uint64_t offset) {
    if (fd_ < 0)
        return false;
    at_end_ = false;
    in_line_ = false;
    // A position inside the bytes held is served from the buffer.
    if (len_ > first_ && offset >= base_ + first_ && offset <= base_ + len_) {
        pos_ = static_cast<std::size_t>(offset - base_);
        aim_cursor();
        return true;
    }
    // Otherwise reading starts at the position with a small read, which doubles with every
    // read after it: a reader that takes an entry here and another there reads about what it
    // looks at, and one that reads on is soon back to whole blocks. A step back over bytes just
    // read past (an entry looked at, then read again from its start) keeps the pace reached: a
    // reader that reads on goes on in whole blocks, one that jumps about in small reads.
    const std::uint64_t here = tell();
    const std::size_t pace = reach_;
    if (!start_at(offset))
        return false;
    const bool step_back = offset <= here && here - offset <= block_;
    reach_ = step_back ? pace : std::min(kSeekReach, block_);
    return true;
}

bool TextReader::start_at(std::uint64_t offset) {
    if (fd_ < 0 || offset > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    // A pipe is only read on: the one place to start is where it stands, before any read.
    if (!seekable_)
        return offset == base_ && len_ == 0;
    at_end_ = false;
    in_line_ = false;
    reach_ = block_;
    // The bytes are read anew: what was known of them goes.
    lone_cr_from_ = lone_cr_to_ = 0;
    base_ = offset;
    pos_ = 0;
    len_ = 0;
    first_ = 0;
    eof_ = false;
    word_ = 0;
    bits_ = 0;
    return true;
}

bool TextReader::hold(std::uint64_t offset, std::string_view bytes) {
    if (!start_at(offset))
        return false;
    reach_ = std::min(kSeekReach, block_);
    // The bytes go where a read from the aligned start before them would have put them.
    const auto head = static_cast<std::size_t>(offset % kAlign);
    if (room_ < head + bytes.size())
        grow(std::max(head + bytes.size(), block_));
    std::memset(buf_, 0, head);
    std::memcpy(buf_ + head, bytes.data(), bytes.size());
    base_ = offset - head;
    pos_ = first_ = head;
    len_ = head + bytes.size();
    mark_held();
    no_line_start_from_ = no_line_start_to_ = 0;
    aim_cursor();
    return true;
}

std::optional<std::uint64_t> TextReader::size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

// Room for `size` bytes from an aligned start, the bytes held kept where they are.
void TextReader::grow(std::size_t size) {
    const std::size_t held_at =
        buf_ != nullptr ? static_cast<std::size_t>(buf_ - store_.data()) : 0;
    store_.resize(size + kAlign + kLineReadAhead);
    const auto address = reinterpret_cast<std::uintptr_t>(store_.data());
    const std::size_t aligned_at = (kAlign - address % kAlign) % kAlign;
    if (aligned_at != held_at && len_ > 0)
        std::memmove(store_.data() + aligned_at, store_.data() + held_at, len_);
    buf_ = store_.data() + aligned_at;
    room_ = size;
    stops_.resize(stop_words(size));
    if (marking_)
        starts_.resize(stops_.size());
}

// Moves the unread bytes to the front and reads until `wanted` bytes from the position are held
// or the file ends; then marks the stops of all bytes held.
//
// The unread bytes go behind as many padding bytes as put every byte at the same place in a
// 64-byte line of memory as its file offset has in the file: the system copies a file's pages
// into memory several times slower when the destination lies a few bytes behind the source in
// its page (every load then waits on the store before it), and a file read in blocks at any
// offset would meet that in some of its reads.
bool TextReader::fill(std::size_t wanted) {
    const std::size_t rest = len_ - pos_;
    const auto head = static_cast<std::size_t>((base_ + pos_) % kAlign);
    if (room_ < head + std::max(wanted, rest))
        grow(std::max({wanted * 2, block_, room_}) + kAlign);
    if (pos_ != head) {
        std::memmove(buf_ + head, buf_ + pos_, rest);
        std::memset(buf_, 0, head);
        base_ = base_ + pos_ - head;
        pos_ = head;
        len_ = head + rest;
    }
    first_ = head;
    bool ok = true;
    // Bytes are read up to the reach (and at least as far as wanted), not to the buffer's end.
    const std::size_t goal = std::min(room_, pos_ + std::max(wanted, reach_));
    reach_ = std::min(reach_ * 2, block_);
    while (len_ - pos_ < wanted && !eof_) {
        char* const into = buf_ + len_;
        const std::size_t room = std::min(room_, std::max(goal, len_ + 1)) - len_;
        const ssize_t n = seekable_ ? ::pread(fd_, into, room, static_cast<off_t>(base_ + len_))
                                    : ::read(fd_, into, room);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            eof_ = true;
        len_ += static_cast<std::size_t>(n);
    }
    const int saved = errno;
    mark_held();
    no_line_start_from_ = no_line_start_to_ = 0;
    aim_cursor();
    errno = saved;
    return ok;
}

// Marks the stops of all bytes held, and the line starts with the mark a pass looks for.
void TextReader::mark_held() {
    const LineStartMarks marks =
        marking_ ? LineStartMarks{start_mark_, starts_.data()} : LineStartMarks{};
    ctrl_z_ = mark_line_stops(buf_, len_, stops_.data(), marks);
    ctrl_z_looked_from_ = 0;
}

// Points the cursor at pos_. An LF there whose CR lies before pos_ (a seek between the two)
// is a line end of its own, as it would be at the start of the file.
void TextReader::aim_cursor() {
    word_ = pos_ / kStopBlock;
    bits_ = pos_ < len_ ? stops_[word_] & (~std::uint64_t{0} << (pos_ % kStopBlock)) : 0;
    if (pos_ < len_ && buf_[pos_] == '\n')
        bits_ |= std::uint64_t{1} << (pos_ % kStopBlock);
}

ReadStatus TextReader::read_line_refilled(TextLine& line, std::size_t max_chars) {
    if (fd_ < 0) {
        errno = EBADF;
        return ReadStatus::Error;
    }
    max_chars = std::clamp<std::size_t>(max_chars, 1, kMaxPiece);
    // The characters, and a CR LF behind them, must be in the buffer to be judged.
    const std::size_t wanted = max_chars + 2;
    if (len_ - pos_ < wanted && !eof_ && !fill(wanted))
        return ReadStatus::Error;
    if (len_ == pos_) {
        at_end_ = true;
        return ReadStatus::End;
    }
    return take_line(line, max_chars);
}

// The line's characters end at a CR with another CR behind it: the run of CRs is one line end
// with the LF that follows it, else the first CR is a line end of its own. The whole run is
// looked at (read on as far as it goes) once; its CRs are then known to be line ends each.
ReadStatus TextReader::take_line_ending_in_cr_run(TextLine& line, std::size_t chars) {
    std::size_t raw = chars + 1;
    if (!in_lone_cr_run(base_ + pos_ + chars)) {
        std::size_t after = chars + 2; // from pos_: the first byte behind the CRs seen so far
        for (;;) {
            while (pos_ + after < len_ && buf_[pos_ + after] == '\r')
                ++after;
            if (pos_ + after < len_ || eof_)
                break;
            if (!fill(len_ - pos_ + block_))
                return ReadStatus::Error;
        }
        if (pos_ + after < len_ && buf_[pos_ + after] == '\n') {
            raw = after + 1;
        } else {
            lone_cr_from_ = base_ + pos_ + chars;
            lone_cr_to_ = base_ + pos_ + after;
        }
    }
    line.has_end = true;
    deliver(line, chars, raw);
    aim_cursor();
    return ReadStatus::Line;
}

// The first Ctrl-Z held at or after `at`, or len_.
std::size_t TextReader::ctrl_z_from(std::size_t at) {
    if (at < ctrl_z_looked_from_ || at > ctrl_z_) {
        // Only after a seek or start past a Ctrl-Z: its text is not read on otherwise.
        const void* found = at < len_ ? std::memchr(buf_ + at, kCtrlZ, len_ - at) : nullptr;
        ctrl_z_ = found != nullptr
                      ? static_cast<std::size_t>(static_cast<const char*>(found) - buf_)
                      : len_;
        ctrl_z_looked_from_ = at;
    }
    return ctrl_z_;
}

// A mark in column 0: from one line start with `c` to the next by the marks made as the bytes
// came in, instead of from line to line. (A `c` right behind an LF or a CR begins a line: an LF
// always ends a line end, and a CR with another byte than LF or CR behind it is a line end of
// its own.) False when it did not move.
bool TextReader::pass_to_line_beginning_with(char c) {
    if (!marking_ || start_mark_ != c) {
        marking_ = true;
        start_mark_ = c;
        starts_.resize(stops_.size());
        mark_held();
    }
    const std::size_t limit = ctrl_z_from(pos_);
    if (pos_ >= limit || (!in_line_ && buf_[pos_] == c))
        return false;
    // Bytes already found to hold no line start (a line far longer than a piece) are not
    // searched again for each of its pieces.
    if (pos_ >= no_line_start_from_ && pos_ < no_line_start_to_)
        return false;
    std::size_t to = pos_;
    if (pos_ + 1 < limit) {
        std::size_t word = (pos_ + 1) / kStopBlock;
        const std::size_t last = (limit - 1) / kStopBlock;
        std::uint64_t bits = starts_[word] & (~std::uint64_t{0} << ((pos_ + 1) % kStopBlock));
        while (bits == 0 && word < last)
            bits = starts_[++word];
        const std::size_t hit =
            word * kStopBlock + static_cast<std::size_t>(std::countr_zero(bits));
        if (bits != 0 && hit < limit)
            to = hit;
    }
    // None among the bytes held: on to the last line start held.
    for (std::size_t at = limit - 1; to == pos_ && at > pos_; --at) {
        const char before = buf_[at - 1];
        if (before == '\n' || (before == '\r' && buf_[at] != '\n' && buf_[at] != '\r'))
            to = at;
    }
    if (to == pos_) {
        no_line_start_from_ = pos_;
        no_line_start_to_ = limit;
        return false;
    }
    pos_ = to;
    in_line_ = false;
    aim_cursor();
    return true;
}

std::string_view TextReader::pass_lines_without(char c, std::size_t column, std::size_t max_chars) {
    if (column == 0 && c != '\n' && c != '\r' && c != kCtrlZ && pos_ < len_) {
        const std::size_t at = pos_;
        pass_to_line_beginning_with(c);
        return {buf_ + at, pos_ - at};
    }
    max_chars = std::clamp<std::size_t>(max_chars, 1, kMaxPiece);
    // The cursor is worked on in locals: stores to the members could not be kept out of the
    // loop, as the compiler must assume the buffer's bytes may alias them.
    const char* const buf = buf_;
    const std::uint64_t* const stops = stops_.data();
    const std::size_t len = len_;
    const std::size_t from = pos_;
    std::size_t pos = pos_;
    std::size_t word = word_;
    std::uint64_t bits = bits_;
    while (pos < len) {
        const std::size_t limit = std::min(len, pos + max_chars + 1);
        while (bits == 0 && (word + 1) * kStopBlock < limit)
            bits = stops[++word];
        const std::size_t stop =
            word * kStopBlock + static_cast<std::size_t>(std::countr_zero(bits));
        if (bits == 0 || stop >= limit)
            break; // a longer line, or the bytes held end first
        if (stop - pos > column && buf[pos + column] == c)
            break; // a line to be looked at
        std::size_t next = stop + 1;
        if (buf[stop] == '\r') {
            if (next == len && !eof_)
                break; // an LF behind it would be part of its line end
            if (next < len && buf[next] == '\n') {
                ++next;
            } else if (next < len && buf[next] == '\r' && !in_lone_cr_run(base_ + stop)) {
                std::size_t after = next + 1;
                while (after < len && buf[after] == '\r')
                    ++after;
                if (after == len && !eof_)
                    break; // the run goes on beyond the bytes held
                if (after < len && buf[after] == '\n') {
                    // One line end: the stops of its CRs go with it.
                    pos = after + 1;
                    word = pos / kStopBlock;
                    bits = pos < len ? stops[word] & (~std::uint64_t{0} << (pos % kStopBlock)) : 0;
                    continue;
                }
                lone_cr_from_ = base_ + stop;
                lone_cr_to_ = base_ + after;
            }
        } else if (buf[stop] != '\n') {
            break; // a Ctrl-Z
        }
        bits &= bits - 1;
        pos = next;
    }
    // Only whole lines were passed: the reader stands at a line start.
    if (pos != from)
        in_line_ = false;
    pos_ = pos;
    word_ = word;
    bits_ = bits;
    return {buf + from, pos - from};
}

// ---------------------------------------------------------------------------------------------
// TextWriter

TextWriter::~TextWriter() {
    close();
}

TextWriter::TextWriter(TextWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), buf_(std::move(other.buf_)),
      failed_(std::exchange(other.failed_, false)) {
    other.buf_.clear();
}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        buf_ = std::move(other.buf_);
        other.buf_.clear();
        failed_ = std::exchange(other.failed_, false);
    }
    return *this;
}

bool TextWriter::open(const std::string& name, Mode mode) {
    close();
    failed_ = false;
    const int how = mode == Mode::Append ? O_APPEND : O_TRUNC;
    const int fd = ::open(resolve_name(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | how, 0666);
    if (fd < 0)
        return false;
    adopt(fd);
    return true;
}

void TextWriter::adopt(int fd) {
    close();
    failed_ = false;
    fd_ = fd;
    buf_.clear();
    buf_.reserve(kWriteBufferSize);
}

bool TextWriter::write(std::string_view text) {
    if (fd_ < 0 || failed_)
        return false;
    while (!text.empty()) {
        const void* nl = std::memchr(text.data(), '\n', text.size());
        if (nl == nullptr)
            break;
        const auto count = static_cast<std::size_t>(static_cast<const char*>(nl) - text.data());
        buf_.append(text.data(), count);
        buf_.append("\r\n");
        text.remove_prefix(count + 1);
        if (buf_.size() >= kWriteBufferSize && !flush())
            return false;
    }
    return write_raw(text);
}

bool TextWriter::write_raw(std::string_view bytes) {
    if (fd_ < 0 || failed_)
        return false;
    if (buf_.size() + bytes.size() < kWriteBufferSize) {
        buf_.append(bytes);
        return true;
    }
    if (!flush())
        return false;
    if (bytes.size() >= kWriteBufferSize)
        return put(bytes);
    buf_.append(bytes);
    return true;
}

bool TextWriter::flush() {
    if (fd_ >= 0 && !failed_ && !buf_.empty())
        put(buf_);
    buf_.clear();
    return !failed_;
}

bool TextWriter::close() {
    if (fd_ < 0)
        return !failed_;
    flush();
    if (checked_close(fd_) != 0)
        failed_ = true;
    fd_ = -1;
    return !failed_;
}

bool TextWriter::put(std::string_view bytes) {
    if (write_all(fd_, bytes.data(), bytes.size()))
        return true;
    failed_ = true;
    return false;
}

} // namespace tarv::platform
