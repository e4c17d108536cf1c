#include "common/end_mark.hpp"

#include <algorithm>

#include "platform/fd_io.hpp"

namespace tarv {

namespace {

// What may stand behind the mark without being text: more marks and blank lines.
bool is_filler(char c) {
    return c == kEndOfFileMark || c == '\r' || c == '\n' || c == ' ' || c == '\t';
}

} // namespace

std::optional<std::uint64_t> mark_with_text_behind(int fd, std::uint64_t text_end) {
    char block[std::size_t{16} << 10];
    bool first = true;
    for (std::uint64_t at = text_end;;) {
        const std::ptrdiff_t got = platform::read_full_at(fd, block, sizeof block, at);
        if (got <= 0)
            return std::nullopt;
        const char* const end = block + got;
        if (first && block[0] != kEndOfFileMark)
            return std::nullopt; // the text ended at the end of the file (which has grown since)
        first = false;
        if (std::find_if_not(static_cast<const char*>(block), end, is_filler) != end)
            return text_end;
        at += static_cast<std::uint64_t>(got);
    }
}

std::string text_behind_mark_message(std::uint64_t mark) {
    return "Text after the end-of-file mark (Ctrl-Z) at byte " + std::to_string(mark) +
           " is not read";
}

} // namespace tarv
