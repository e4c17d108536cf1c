/*
 * Writes to the last row of the background window and to the right end of the menu bar through the
 * frame's screen. The frame's catalog_name_width remembers how wide the last name was, so the next
 * clear covers all of it.
 */
#include "workbench/status_line.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace tarv::workbench {

namespace {

constexpr std::uint8_t kStatusAttr = 0x17;
constexpr std::uint8_t kMenuBarEntryAttr = 0x71;
constexpr int kCatalogNameWidth = 12;

} // namespace

void StatusLine::clear_catalog_name() {
    // A host name may be longer than the 12 columns of a DOS one: clear all it took.
    const int width = std::max(kCatalogNameWidth, frame_.catalog_name_width);
    frame_.screen.print_in(frame_.background, frame_.rows - 1, 1, kStatusAttr,
                           std::string(static_cast<std::size_t>(width), ' '));
    frame_.catalog_name_width = 0;
}

void StatusLine::show_catalog_name(std::string_view file_name) {
    // Cleared first so a shorter name leaves none of a longer one behind.
    clear_catalog_name();
    frame_.screen.print_in(frame_.background, frame_.rows - 1, 1, kStatusAttr, file_name);
    frame_.catalog_name_width = static_cast<int>(file_name.size());
}

void StatusLine::show_catalog(const LoadedCatalog& catalog, const FileNames& names) {
    if (catalog.loaded)
        show_catalog_name(names.catalog.file_name);
    else
        clear_catalog_name();
}

void StatusLine::show_entry_count(long count) {
    char text[32];
    // "%6ld Entries" is 14 characters for counts up to six digits. It starts at cols - 15 (65 at
    // 80 columns) and ends one column short of the edge; a longer count widens it to the left.
    std::snprintf(text, sizeof text, "%6ld Entries", count);
    const std::string_view s = text;
    frame_.screen.print_in(frame_.background, frame_.rows - 1,
                           frame_.cols - 1 - static_cast<int>(s.size()), kStatusAttr, s);
}

void StatusLine::show_current_entry(long number) {
    char text[32];
    // "Entry %6ld" is 12 characters, so it starts at cols - 13.
    std::snprintf(text, sizeof text, "Entry %6ld", number);
    const std::string_view s = text;
    frame_.screen.print_in(frame_.menu_bar, 0, frame_.cols - 1 - static_cast<int>(s.size()),
                           kMenuBarEntryAttr, s);
}

void StatusLine::clear_current_entry() {
    // 14 blanks from cols - 14 cover the 12-character "Entry n" text and one column on each side
    // of it.
    frame_.screen.print_in(frame_.menu_bar, 0, frame_.cols - 14, kMenuBarEntryAttr,
                           std::string(14, ' '));
}

void StatusLine::show_at(int col, std::string_view text, std::uint8_t attr) {
    frame_.screen.print_in(frame_.background, frame_.rows - 1, col, attr, text);
}

} // namespace tarv::workbench
