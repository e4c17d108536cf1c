#include "platform/text_stream.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/fd_io.hpp"
#include "platform/fault_injection.hpp"
#include "platform/name_resolver.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarv::platform {
namespace {

constexpr std::size_t kReadBufferSize = std::size_t{1} << 17;
constexpr std::size_t kWriteBufferSize = std::size_t{64} << 10;
constexpr std::size_t kMaxPiece = std::size_t{16} << 20;
constexpr char kCtrlZ = 0x1A;

enum class Stop { None, LineFeed, CarriageReturn, CtrlZ };

struct LineStop {
    std::size_t index; // characters before the stop
    Stop kind;
};

// The first LF, CR or Ctrl-Z among the `window` bytes at `p`: the line's characters end there.
// The LF search runs first over the whole window (in a catalog it is nearly always the answer);
// the CR and Ctrl-Z searches then only cover the characters before it.
LineStop find_stop_by_memchr(const char* p, std::size_t window) {
    LineStop stop{window, Stop::None};
    if (const void* lf = std::memchr(p, '\n', stop.index)) {
        stop = {static_cast<std::size_t>(static_cast<const char*>(lf) - p), Stop::LineFeed};
    }
    if (const void* cr = std::memchr(p, '\r', stop.index)) {
        stop = {static_cast<std::size_t>(static_cast<const char*>(cr) - p), Stop::CarriageReturn};
    }
    if (const void* z = std::memchr(p, kCtrlZ, stop.index)) {
        stop = {static_cast<std::size_t>(static_cast<const char*>(z) - p), Stop::CtrlZ};
    }
    return stop;
}

#if defined(__SSE2__)
// The same in one pass, 16 bytes at a time: this runs for every line of every catalog scan, and
// one pass over a line costs less than three searches. A last block short of 16 bytes goes to
// the searches above.
LineStop find_stop(const char* p, std::size_t window) {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i ctrl_z = _mm_set1_epi8(kCtrlZ);
    std::size_t i = 0;
    for (; i + 16 <= window; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr)),
                         _mm_cmpeq_epi8(block, ctrl_z));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask != 0) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(mask));
            const char c = p[at];
            return {at, c == '\n'   ? Stop::LineFeed
                        : c == '\r' ? Stop::CarriageReturn
                                    : Stop::CtrlZ};
        }
    }
    LineStop tail = find_stop_by_memchr(p + i, window - i);
    tail.index += i;
    return tail;
}
#else
LineStop find_stop(const char* p, std::size_t window) {
    return find_stop_by_memchr(p, window);
}
#endif

} // namespace

// ---------------------------------------------------------------------------------------------
// TextReader

TextReader::~TextReader() {
    close();
}

TextReader::TextReader(TextReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), buf_(std::move(other.buf_)),
      pos_(std::exchange(other.pos_, 0)), len_(std::exchange(other.len_, 0)),
      base_(std::exchange(other.base_, 0)), eof_(std::exchange(other.eof_, false)),
      at_end_(std::exchange(other.at_end_, false)) {
    other.buf_.clear();
}

TextReader& TextReader::operator=(TextReader&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        buf_ = std::move(other.buf_);
        other.buf_.clear();
        pos_ = std::exchange(other.pos_, 0);
        len_ = std::exchange(other.len_, 0);
        base_ = std::exchange(other.base_, 0);
        eof_ = std::exchange(other.eof_, false);
        at_end_ = std::exchange(other.at_end_, false);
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
    fd_ = fd;
    if (buf_.size() < kReadBufferSize)
        buf_.resize(kReadBufferSize);
    return true;
}

void TextReader::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    pos_ = 0;
    len_ = 0;
    base_ = 0;
    eof_ = false;
    at_end_ = false;
}

bool TextReader::seek(std::uint64_t offset) {
    if (fd_ < 0)
        return false;
    at_end_ = false;
    // A position inside the bytes held is served from the buffer.
    if (len_ > 0 && offset >= base_ && offset <= base_ + len_) {
        pos_ = static_cast<std::size_t>(offset - base_);
        return true;
    }
    // Otherwise the buffer is refilled from up to half a buffer before the position, so that
    // stepping backwards record by record is served from the buffer as well.
    const std::uint64_t back = std::min<std::uint64_t>(offset, kReadBufferSize / 2);
    if (::lseek(fd_, static_cast<off_t>(offset - back), SEEK_SET) < 0)
        return false;
    base_ = offset - back;
    pos_ = 0;
    len_ = 0;
    eof_ = false;
    if (back > 0) {
        if (!fill(static_cast<std::size_t>(back)))
            return false;
        // A position beyond the end of the file reads as the end.
        pos_ = std::min(len_, static_cast<std::size_t>(back));
    }
    return true;
}

std::optional<std::uint64_t> TextReader::size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

// Moves the unread bytes to the front and reads until `wanted` bytes are held or the file ends.
bool TextReader::fill(std::size_t wanted) {
    if (pos_ > 0) {
        std::memmove(buf_.data(), buf_.data() + pos_, len_ - pos_);
        base_ += pos_;
        len_ -= pos_;
        pos_ = 0;
    }
    if (buf_.size() < wanted)
        buf_.resize(std::max(wanted * 2, kReadBufferSize));
    while (len_ < wanted && !eof_) {
        const ssize_t n = ::read(fd_, buf_.data() + len_, buf_.size() - len_);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            eof_ = true;
        len_ += static_cast<std::size_t>(n);
    }
    return true;
}

ReadStatus TextReader::read_line(TextLine& line, std::size_t max_chars) {
    if (fd_ < 0) {
        errno = EBADF;
        return ReadStatus::Error;
    }
    max_chars = std::clamp<std::size_t>(max_chars, 1, kMaxPiece);
    // The characters, and a CR LF behind them, must be in the buffer to be judged.
    const std::size_t wanted = max_chars + 2;
    if (len_ - pos_ < wanted && !eof_ && !fill(wanted))
        return ReadStatus::Error;

    const std::size_t held = len_ - pos_;
    const char* p = buf_.data() + pos_;
    const LineStop stop = find_stop(p, std::min(held, max_chars + 1));

    std::size_t chars = stop.index;
    std::size_t raw = chars;
    line.has_end = false;
    switch (stop.kind) {
    case Stop::LineFeed:
        raw = chars + 1;
        line.has_end = true;
        break;
    case Stop::CarriageReturn:
        raw = (chars + 1 < held && p[chars + 1] == '\n') ? chars + 2 : chars + 1;
        line.has_end = true;
        break;
    case Stop::CtrlZ:
        // The text ends here; the position stays at the Ctrl-Z.
        at_end_ = true;
        if (chars == 0)
            return ReadStatus::End;
        break;
    case Stop::None:
        if (held > max_chars) {
            chars = raw = max_chars; // a piece of a longer line
        } else {
            // Fewer bytes than a piece are held only at the end of the file.
            at_end_ = true;
            if (held == 0)
                return ReadStatus::End;
        }
        break;
    }
    line.text = std::string_view(p, chars);
    line.raw = std::string_view(p, raw);
    line.start = base_ + pos_;
    pos_ += raw;
    line.next = base_ + pos_;
    return ReadStatus::Line;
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
