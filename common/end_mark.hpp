#pragma once
// The end-of-file mark: a Ctrl-Z ends a catalog's text, as on DOS, and nothing behind it is
// read. Captures joined with their closing marks (`cat A.CAP B.CAP`) hide all but the first
// that way, so the programs say so when more than blank lines stand behind the mark.

#include <cstdint>
#include <optional>
#include <string>

namespace tarv {

inline constexpr char kEndOfFileMark = '\x1a';

// The catalog on `fd` had its text end at byte `text_end` (its first Ctrl-Z, or the end of the
// file). The mark's offset when a Ctrl-Z stands there with more behind it than Ctrl-Zs and
// blank lines (CR, LF, blanks, tabs); nothing when the file ends there, when only such bytes
// follow, or when they cannot be read.
std::optional<std::uint64_t> mark_with_text_behind(int fd, std::uint64_t text_end);

// "Text after the end-of-file mark (Ctrl-Z) at byte N is not read".
std::string text_behind_mark_message(std::uint64_t mark);

} // namespace tarv
