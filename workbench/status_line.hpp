#pragma once
// The status line (the last row of the background window) and the entry number on the menu bar.

#include <string_view>

#include "workbench/session.hpp"

namespace tarv::workbench {

class StatusLine {
public:
    explicit StatusLine(Frame& frame) : frame_(frame) {}

    // The loaded catalog's file name at the left, or blanks.
    void clear_catalog_name();
    void show_catalog_name(std::string_view file_name);
    // The loaded catalog's name when one is loaded, else blanks.
    void show_catalog(const LoadedCatalog& catalog, const FileNames& names);
    void show_entry_count(long count);
    // "Entry n" at the right of the menu bar while an entry is shown.
    void show_current_entry(long number);
    void clear_current_entry();
    // A text on the status line at a column (the browse view's keys).
    void show_at(int col, std::string_view text, std::uint8_t attr);

private:
    Frame& frame_;
};

} // namespace tarv::workbench
