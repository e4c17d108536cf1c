#pragma once
// The help file, read in binary mode:
//
//   "*I..." CR LF          first line, "*I" in any case (up to 80 characters are read)
//   index records          36 bytes each: category number (int16 LE), name (30 bytes, zero-
//                          terminated), text offset (int32 LE); offset -1 ends the index, and so
//                          does the end of the file
//   category texts         lines read at most 79 bytes at a time (a longer line comes in
//                          pieces, each a line of its own); a line beginning with "*P" ends a
//                          page, one beginning with "*E" (or the end of the file) ends the
//                          category; caret codes: ^name^ is a cross-reference to the category
//                          called name, ^^ shows one caret
//
// Pure file logic: nothing here draws. The help window (help_window.hpp) shows what it reads.

#include "platform/binary_file.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::kit {

namespace help_format {
constexpr std::size_t kHeaderLimit = 80; // characters of the first line that are read
constexpr std::size_t kRecordSize = 36;
constexpr std::size_t kNameField = 30; // name bytes in a record, the zero included
constexpr std::size_t kNameLimit = kNameField - 1;
constexpr std::size_t kLineLimit = 79; // bytes of a text line read at a time, CR LF included
constexpr std::int32_t kEndOfIndex = -1;
} // namespace help_format

// What a line of category text means to the reader.
enum class HelpMarker {
    Text,        // shown
    PageEnd,     // "*P": ends the page, not shown
    CategoryEnd, // "*E": ends the category, not shown
};
HelpMarker help_marker(std::string_view line);

// A cross-reference in a shown line: the column where its text starts and the category name.
struct LineReference {
    int col = 0;
    std::string name;
};

// A line of help text with its caret codes resolved.
struct ResolvedLine {
    std::string text; // as shown: single carets dropped, ^^ as one caret
    std::vector<LineReference> references;
    bool open_reference = false; // the line ended inside a cross-reference (kept as one)
};
ResolvedLine resolve_carets(std::string_view line);

// A cross-reference on a page: the row (line of the page) and column where its text stands.
struct HelpReference {
    int row = 0;
    int col = 0;
    std::string name;
};

struct HelpPage {
    int number = 0;                 // 0 is the category's first page
    bool last = true;               // ended by "*E" or the end of the file
    std::vector<std::string> lines; // as shown
    std::vector<HelpReference> references;
};

// One index record as it stands in the file.
struct HelpIndexRecord {
    int number = 0;
    std::string name;
    std::int32_t offset = help_format::kEndOfIndex;
};
// Decodes a 36-byte record.
HelpIndexRecord decode_help_record(const unsigned char* bytes);

class HelpFile {
public:
    // Opens the file (a DOS-style name) for reading; false when it cannot be opened.
    bool open(const std::string& path);
    bool is_open() const { return file_.is_open(); }
    void close() { file_.close(); }

    // Where a category's text begins. Nothing when the first line does not begin with "*I" or
    // no index record before the end of the index names the category. Names compare without
    // regard to case.
    std::optional<std::uint32_t> find(int number);
    std::optional<std::uint32_t> find(std::string_view name);

    // Page `wanted` (0-based) of the category whose text begins at `start`: that many pages
    // are skipped, stopping early at the category's end, so the page returned may be an
    // earlier one (its number says which).
    HelpPage read_page(std::uint32_t start, int wanted);

private:
    template <typename Match>
    std::optional<std::uint32_t> find_record(Match matches);
    // Reads the next piece of a line at the current position: at most `limit` bytes, up to and
    // including a line feed. False at the end of the file (or on a read error).
    bool read_piece(std::string& piece, std::size_t limit);

    platform::BinaryFile file_;
    std::uint64_t position_ = 0;
};

} // namespace tarv::kit
