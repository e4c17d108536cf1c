#include "workbench/catalog/destination_file.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace tarv::workbench {

namespace {

constexpr char kCtrlZ = '\x1A';
// What is gathered goes out once it is this large: few writes, and little held back.
constexpr std::size_t kGatherBytes = std::size_t{256} * 1024;

// What the end of the file holds before anything is appended.
struct FileEnd {
    std::uint64_t ctrl_z = 0;    // Ctrl-Z bytes at the very end
    bool needs_line_end = false; // the text before them ends inside a line
};

// Reads the end of a file of `size` bytes backwards, past its Ctrl-Z bytes. A file that cannot
// be read is taken as it is.
FileEnd look_at_end(const platform::AppendFile& file, std::uint64_t size) {
    FileEnd end;
    std::array<char, 512> block{};
    for (std::uint64_t stop = size; stop > 0;) {
        const std::uint64_t start = stop - std::min<std::uint64_t>(stop, block.size());
        const auto count = static_cast<std::size_t>(stop - start);
        if (file.read_at(block.data(), count, start) != static_cast<std::ptrdiff_t>(count))
            return {};
        for (std::size_t i = count; i > 0; --i) {
            const char c = block[i - 1];
            if (c != kCtrlZ) {
                end.needs_line_end = c != '\n' && c != '\r';
                return end;
            }
            ++end.ctrl_z;
        }
        stop = start;
    }
    return end; // nothing but Ctrl-Z, or empty: no text to end
}

} // namespace

bool DestinationFile::open(const std::string& name) {
    started_ = false;
    removed_ = false;
    text_end_ = 0;
    ctrl_z_ = 0;
    return file_.open(name);
}

bool DestinationFile::append(std::string_view entry) {
    if (!file_.regular())
        return file_.write_at(entry, 0); // a device or a pipe: written on, nothing to cut
    if (!started_)
        return append_first(entry);
    const std::optional<std::uint64_t> size = file_.size();
    if (!size)
        return false;
    if (file_.write_at(entry, *size))
        return true;
    (void)file_.truncate(*size);
    return false;
}

bool DestinationFile::entry_added(bool hold) {
    entry_ends_.push_back(gathered_.size());
    return (hold && gathered_.size() < kGatherBytes) || flush();
}

bool DestinationFile::flush() {
    if (gathered_.empty())
        return true;
    const bool written = append(gathered_);
    if (!written && entry_ends_.size() > 1) {
        // Cut back to before them: they go out one by one as far as they are taken, as they
        // would have without gathering. The write failed all the same.
        std::size_t start = 0;
        for (const std::size_t end : entry_ends_) {
            if (!append(std::string_view(gathered_).substr(start, end - start)))
                break;
            start = end;
        }
    }
    gathered_.clear();
    entry_ends_.clear();
    return written;
}

// The old text's end and the first entry go out in one write over the Ctrl-Z bytes, so that at
// every moment the file holds its old text or that text followed by the entry.
bool DestinationFile::append_first(std::string_view entry) {
    const std::optional<std::uint64_t> size = file_.size();
    if (!size)
        return false;
    const FileEnd end = look_at_end(file_, *size);
    text_end_ = *size - end.ctrl_z;
    ctrl_z_ = end.ctrl_z;
    std::string bytes = end.needs_line_end ? "\r\n" : "";
    bytes.append(entry);
    // More Ctrl-Z bytes than the write covers: the surplus goes first (the text reads the same).
    if (ctrl_z_ > bytes.size() && !file_.truncate(text_end_ + bytes.size()))
        return false;
    if (!file_.write_at(bytes, text_end_)) {
        (void)restore_start();
        return false;
    }
    started_ = true;
    return true;
}

bool DestinationFile::restore_start() {
    return file_.truncate(text_end_) &&
           (ctrl_z_ == 0 || file_.write_at(std::string(ctrl_z_, kCtrlZ), text_end_));
}

bool DestinationFile::close() {
    const bool flushed = flush();
    if (file_.created() && !started_ && !removed_) {
        removed_ = file_.remove();
        if (removed_)
            return flushed;
    }
    return file_.close() && flushed;
}

bool DestinationFile::put_back() {
    gathered_.clear();
    entry_ends_.clear();
    if (file_.created()) {
        removed_ = removed_ || file_.remove();
        return removed_;
    }
    if (!started_ || !file_.regular())
        return true;
    const bool was_open = file_.is_open();
    if (!was_open && !file_.reopen())
        return false;
    const bool restored = restore_start();
    started_ = !restored;
    return (was_open || file_.close()) && restored;
}

} // namespace tarv::workbench
