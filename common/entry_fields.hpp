#pragma once
// The header-field rules: from an entry's two header lines to the values the programs keep.

#include <array>
#include <cstddef>
#include <string_view>

#include "common/template_table.hpp"

namespace tarv {

// An upload date as yyyymmdd, held in place (the day's characters are kept as they stand, so
// it may be shorter).
class DateText {
public:
    void append(std::string_view part);
    std::string_view text() const { return {chars_.data(), size_}; }

private:
    std::array<char, 8> chars_{};
    std::size_t size_ = 0;
};

// What the workbench indexes of an entry. `bad` when any field test failed. The texts are parts
// of the header lines given, valid as long as those are; the date is made anew.
struct EntryFields {
    std::string_view name;
    std::string_view extension;
    std::string_view type;
    std::string_view uploader;
    std::string_view library;
    std::string_view size;
    std::string_view count;
    DateText date;
    bool bad = false;
};

// What may be read of the header lines given: their characters only, or also the kCellLoad
// bytes from any of their characters on (as the scanner's held lines allow), so that short cells
// are looked at in one load. The results are the same.
enum class HeaderBytes { Exact, ReadAhead };

EntryFields process_entry(const TemplateTable& table, std::string_view line1,
                          std::string_view line2, HeaderBytes bytes = HeaderBytes::Exact);

// What a download list line needs of an entry (fewer fields, fewer tests), as parts of the
// header lines given.
struct DownloadFields {
    std::string_view library;
    std::string_view name;      // the file name before its dot
    std::string_view extension; // behind the dot, when there is one
    bool has_dot = false;
    std::string_view id; // the uploader id, without brackets
    std::string_view size;
    bool rejected = false;
};

DownloadFields process_download_entry(const TemplateTable& table, std::string_view line1,
                                      std::string_view line2,
                                      HeaderBytes bytes = HeaderBytes::Exact);

} // namespace tarv
