#pragma once
// Text-mode streams as DOS programs saw them, on host files.
//
// Reading: a line ends at LF, CR LF, a run of CRs followed by LF (one line end: captures taken
// through a terminal that doubles the CR end their lines CR CR LF) or a bare CR (a run of CRs
// that no LF follows is a line end per CR), and is delivered without its line end; a Ctrl-Z
// (0x1A) ends the text; a last line without a line end is still a line. Positions are exact
// byte offsets of the file whatever the line ends, so a caller can seek back to any line.
// Writing: '\n' goes out as CR LF; raw writes put bytes out as they are.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::platform {

enum class ReadStatus { Line, End, Error };

// Bytes that may be read from the first character of a line a TextReader delivered on,
// whatever the line's length (those behind it are whatever the reader's buffer holds): a caller
// may copy a short line in a move of fixed length.
inline constexpr std::size_t kLineReadAhead = 128;

struct TextLine {
    std::string_view text;   // the line's characters, without the line end
    std::string_view raw;    // the same bytes as on disk, line end included
    bool has_end = false;    // a line end closed the line (false for a piece of a longer
                             // line and for a last line without a line end)
    bool continues = false;  // a later piece of a longer line, whose earlier piece this
                             // reader delivered: it does not begin a line of the file
    std::uint64_t start = 0; // byte offset of the line's first byte
    std::uint64_t next = 0;  // byte offset just behind it
};

class TextReader {
public:
    TextReader() = default;
    // A reader that reads `block` bytes at a time (more when a line needs it): a small block
    // suits a reader that looks at a few lines in many places.
    explicit TextReader(std::size_t block) : block_(std::max<std::size_t>(block, 256)) {}
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    TextReader(TextReader&& other) noexcept;
    TextReader& operator=(TextReader&& other) noexcept;

    // Opens a file by its DOS-style name (resolved against the disk, see name_resolver.hpp).
    // Closes a file that is open first. False when it cannot be opened (errno kept).
    bool open(const std::string& name);
    // Opens a file for reading as a catalog: only a regular file is read. A FIFO or a device is
    // refused without waiting for a writer or reading a byte; a directory fails to open.
    enum class OpenResult { Opened, Failed, NotRegular };
    OpenResult open_regular(const std::string& name);

    // Reads through a descriptor that stays its owner's: close() leaves it open. The reader
    // reads at offsets of its own, so several readers may share one descriptor (and threads
    // may each have one) as long as the descriptor outlives them.
    void share(int fd);
    bool is_open() const { return fd_ >= 0; }
    void close();

    // Reads the next line of at most max_chars characters. A longer line comes in pieces of
    // max_chars, each with its own position; a line end that directly follows the characters
    // of a piece belongs to that piece. The views stay valid until the next call. max_chars is
    // taken as at least 1 and at most 16 MiB. The position a reader is opened, seeks or starts
    // at counts as a line start: the piece read there does not continue a line.
    ReadStatus read_line(TextLine& line, std::size_t max_chars) {
        // Inline when a whole piece and a CR LF behind it are held already: nearly every line.
        if (max_chars - 1 < kMaxPiece && len_ - pos_ >= max_chars + 2)
            return take_line(line, max_chars);
        return read_line_refilled(line, max_chars);
    }

    // Passes over what read_line(line, max_chars) would deliver next, up to the next line that
    // has `c` at 0-based column `column` (shorter lines have none), so that read_line goes on
    // exactly where the lines passed over would have left it. It may stop earlier: before
    // whatever it cannot judge without read_line (a Ctrl-Z, bytes not read yet, and at a column
    // other than 0 a line longer than max_chars). Later pieces of a longer line never count as
    // lines with the mark: they may be passed over whatever they hold. When it moves, it stops
    // at a line start. A scan that only looks for lines with a mark at a column does not have
    // each of the others handed out. The bytes passed over, as on disk, are returned; the view
    // stays valid until the next call.
    std::string_view pass_lines_without(char c, std::size_t column, std::size_t max_chars);

    // True once a read has met the end of the text (end of file or Ctrl-Z): the read that
    // delivers a last line without a line end, or that returns End. seek() clears it.
    bool at_end() const { return at_end_; }
    std::uint64_t tell() const { return base_ + pos_; }
    bool seek(std::uint64_t offset);
    // A move for reading on forward from `offset` only: nothing before it is kept, and nothing
    // is read until the next line is asked for. False on a descriptor that cannot seek.
    bool start_at(std::uint64_t offset);
    // Takes bytes read from the file elsewhere (ahead of need, with others) as its bytes from
    // `offset` on, in place of what is held: the reader then stands at `offset` as after
    // seek(offset), a seek into them is served from them, and reading on behind them reads the
    // file. False on a descriptor that cannot seek.
    bool hold(std::uint64_t offset, std::string_view bytes);
    // Whether the byte at `offset` is held: a seek there is served without a read.
    bool holds(std::uint64_t offset) const {
        return offset >= base_ + first_ && offset - base_ < len_;
    }
    // The file's size in bytes now; nothing when it cannot be read.
    std::optional<std::uint64_t> size() const;
    int fd() const { return fd_; }

private:
    static constexpr std::size_t kMaxPiece = std::size_t{16} << 20;
    static constexpr std::size_t kDefaultBlock = std::size_t{1} << 17;
    // The first read after a seek away from the bytes held: about an entry or two.
    static constexpr std::size_t kSeekReach = std::size_t{1} << 10;

    ReadStatus read_line_refilled(TextLine& line, std::size_t max_chars);
    bool pass_to_line_beginning_with(char c);
    void mark_held();
    std::size_t ctrl_z_from(std::size_t at);
    ReadStatus take_line(TextLine& line, std::size_t max_chars);
    ReadStatus take_line_ending_in_cr_run(TextLine& line, std::size_t chars);
    bool in_lone_cr_run(std::uint64_t offset) const {
        return offset >= lone_cr_from_ && offset < lone_cr_to_;
    }
    void deliver(TextLine& line, std::size_t chars, std::size_t raw);
    std::size_t next_stop(std::size_t limit);
    void aim_cursor();
    void grow(std::size_t size);
    bool fill(std::size_t wanted);
    void take_descriptor(int fd, bool owned);

    std::size_t block_ = kDefaultBlock;
    int fd_ = -1;
    bool owned_ = false;    // close() closes fd_
    bool seekable_ = false; // read at offsets; otherwise read on (a pipe or a device)
    // The bytes held: buf_ is the first byte of store_ at a multiple of kAlign, and room_ bytes
    // follow it, then kLineReadAhead more that are never read into. Bytes before first_ are no
    // file's: they only line the reads up (see fill).
    static constexpr std::size_t kAlign = 64;
    std::vector<char> store_;
    char* buf_ = nullptr;
    std::size_t room_ = 0;
    std::size_t first_ = 0;
    // The first Ctrl-Z held at or after ctrl_z_ looked from (or len_ when there is none).
    std::size_t ctrl_z_ = 0;
    std::size_t ctrl_z_looked_from_ = 0;
    // When a pass looks for lines that begin with start_mark_: bit i of word w of starts_ is
    // set when buf_[64 w + i] is one right behind a line end (see line_stops.hpp).
    bool marking_ = false;
    char start_mark_ = 0;
    std::vector<std::uint64_t> starts_;
    // Bytes held [from, to) in which no line starts (see pass_to_line_beginning_with).
    std::size_t no_line_start_from_ = 0;
    std::size_t no_line_start_to_ = 0;
    // Bit i of word w: the line's characters stop at buf_[64 w + i] (see line_stops.hpp);
    // valid for the bytes held.
    std::vector<std::uint64_t> stops_;
    // The cursor: the stops of word_ not yet passed; the words after it are untouched.
    std::size_t word_ = 0;
    std::uint64_t bits_ = 0;
    std::size_t pos_ = 0;               // next unread byte in buf_
    std::size_t len_ = 0;               // bytes held in buf_, padding included
    std::uint64_t base_ = 0;            // file offset of buf_[0]
    bool eof_ = false;                  // the file has no more bytes behind buf_
    std::size_t reach_ = kDefaultBlock; // the bytes the next read aims to hold (doubles)
    bool at_end_ = false;
    bool in_line_ = false; // the last piece delivered ended inside its line: the next goes on
    // File offsets [from, to) of CRs known to be line ends of their own: a run of CRs that no
    // LF follows, looked at once, so that its CRs are not each looked past to the run's end.
    std::uint64_t lone_cr_from_ = 0;
    std::uint64_t lone_cr_to_ = 0;
};

// The first stop at or after the position, or limit when there is none before limit. The
// cursor moves on over words without stops as far as the bytes before limit reach.
inline std::size_t TextReader::next_stop(std::size_t limit) {
    while (bits_ == 0) {
        if ((word_ + 1) * 64 >= limit)
            return limit;
        bits_ = stops_[++word_];
    }
    return std::min(word_ * 64 + static_cast<std::size_t>(std::countr_zero(bits_)), limit);
}

// Cuts the next line out of the bytes held (at least one).
inline ReadStatus TextReader::take_line(TextLine& line, std::size_t max_chars) {
    const std::size_t held = len_ - pos_;
    const std::size_t window = std::min(held, max_chars + 1);
    const char* p = buf_ + pos_;
    std::size_t chars = next_stop(pos_ + window) - pos_;
    std::size_t raw = chars;
    line.has_end = false;
    if (chars < window) {
        if (p[chars] == '\n') {
            raw = chars + 1;
            line.has_end = true;
            bits_ &= bits_ - 1;
        } else if (p[chars] == '\r') {
            // A CR before the last byte of the file has a byte behind it in the buffer.
            if (chars + 1 < held && p[chars + 1] == '\r')
                return take_line_ending_in_cr_run(line, chars);
            raw = (chars + 1 < held && p[chars + 1] == '\n') ? chars + 2 : chars + 1;
            line.has_end = true;
            bits_ &= bits_ - 1;
        } else {
            // A Ctrl-Z: the text ends here; the position stays at it.
            at_end_ = true;
            if (chars == 0)
                return ReadStatus::End;
        }
    } else if (held > max_chars) {
        chars = raw = max_chars; // a piece of a longer line
    } else {
        // Fewer bytes than a piece are held only at the end of the file.
        at_end_ = true;
    }
    deliver(line, chars, raw);
    return ReadStatus::Line;
}

// Hands out the line of `chars` characters and `raw` bytes at the position, and moves on.
inline void TextReader::deliver(TextLine& line, std::size_t chars, std::size_t raw) {
    const char* p = buf_ + pos_;
    line.text = std::string_view(p, chars);
    line.raw = std::string_view(p, raw);
    line.continues = in_line_;
    in_line_ = !line.has_end && !at_end_;
    line.start = base_ + pos_;
    pos_ += raw;
    line.next = base_ + pos_;
}

class TextWriter {
public:
    enum class Mode { Truncate, Append };

    TextWriter() = default;
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    TextWriter(TextWriter&& other) noexcept;
    TextWriter& operator=(TextWriter&& other) noexcept;

    // Opens (creating it when missing) a file by its DOS-style name. False on failure.
    bool open(const std::string& name, Mode mode = Mode::Truncate);
    // Takes over a descriptor already open for writing (closing a file that is open first). It
    // is written from its current position and closed by close().
    void adopt(int fd);
    bool is_open() const { return fd_ >= 0; }

    // Text write: every '\n' is written as CR LF. False once any write has failed.
    bool write(std::string_view text);
    // Bytes exactly as given (lines copied as they stand on disk).
    bool write_raw(std::string_view bytes);
    bool flush();
    // Flushes and closes; false when anything written since open was lost.
    bool close();
    bool failed() const { return failed_; }
    int fd() const { return fd_; }

private:
    bool put(std::string_view bytes);

    int fd_ = -1;
    std::string buf_;
    bool failed_ = false;
};

} // namespace tarv::platform
