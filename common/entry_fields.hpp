#pragma once
// The header-field rules: from an entry's two header lines to the values the programs keep.

#include <string>
#include <string_view>

#include "common/template_table.hpp"

namespace tarv {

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
    std::string date; // yyyymmdd
    bool bad = false;
};

EntryFields process_entry(const TemplateTable& table, std::string_view line1,
                          std::string_view line2);

// What a download list line needs of an entry (fewer fields, fewer tests).
struct DownloadFields {
    std::string library;
    std::string file_name;    // name, then "." and the extension when there is a dot
    std::string bracketed_id; // "[id]", or empty when the id is empty
    std::string size;
    bool rejected = false;
};

DownloadFields process_download_entry(const TemplateTable& table, std::string_view line1,
                                      std::string_view line2);

} // namespace tarv
