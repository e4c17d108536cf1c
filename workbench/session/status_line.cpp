#include "workbench/session/status_line.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "kit/attributes.hpp"

namespace tarv::workbench {

namespace {

constexpr int kCatalogNameWidth = 12;
constexpr std::string_view kHelpText = "F1 - HELP";

} // namespace

std::string catalog_label(const LoadedCatalog& catalog, const FileNames& names) {
    return catalog.saved ? names.catalog.file_name : names.catalog.file_name + "*";
}

void StatusLine::draw(const LoadedCatalog& catalog, const FileNames& names) {
    const int row = frame_.rows - 1;
    kit::Screen& screen = frame_.screen;
    screen.print_in(frame_.background, row, 0, kit::attribute::StatusRow,
                    std::string(static_cast<std::size_t>(frame_.cols), ' '));
    screen.print_in(frame_.background, row, (frame_.cols - static_cast<int>(kHelpText.size())) / 2,
                    kit::attribute::StatusText, kHelpText);
    // The count as it stands on the line: the catalog's, or the one a pass in progress counts.
    frame_.entry_count_width = 0;
    show_entry_count(frame_.entry_count_shown);
    frame_.catalog_name_width = 0;
    show_catalog(catalog, names);
    const Frame::StatusNote& note = frame_.status_note;
    if (!note.text.empty())
        screen.print_in(frame_.background, row, frame_.cols / 2 + note.from_centre, note.attr,
                        note.text);
}

void StatusLine::clear_catalog_name() {
    // A host name may be longer than the 12 columns of a DOS one: clear all it took.
    const int width = std::max(kCatalogNameWidth, frame_.catalog_name_width);
    frame_.screen.print_in(frame_.background, frame_.rows - 1, 1, kit::attribute::StatusText,
                           std::string(static_cast<std::size_t>(width), ' '));
    frame_.catalog_name_width = 0;
}

void StatusLine::show_catalog_name(std::string_view file_name) {
    clear_catalog_name();
    frame_.screen.print_in(frame_.background, frame_.rows - 1, 1, kit::attribute::StatusText,
                           file_name);
    frame_.catalog_name_width = static_cast<int>(file_name.size());
}

void StatusLine::show_catalog(const LoadedCatalog& catalog, const FileNames& names) {
    if (catalog.loaded)
        show_catalog_name(catalog_label(catalog, names));
    else
        clear_catalog_name();
}

void StatusLine::show_entry_count(long count) {
    char text[32];
    std::snprintf(text, sizeof text, "%6ld Entries", count);
    const std::string_view s = text;
    // A count with more digits took more columns: all of them are cleared first.
    const int row = frame_.rows - 1;
    const int width = static_cast<int>(s.size());
    if (frame_.entry_count_width > width) {
        frame_.screen.print_in(
            frame_.background, row, frame_.cols - 1 - frame_.entry_count_width,
            kit::attribute::StatusText,
            std::string(static_cast<std::size_t>(frame_.entry_count_width), ' '));
    }
    frame_.screen.print_in(frame_.background, row, frame_.cols - 1 - width,
                           kit::attribute::StatusText, s);
    frame_.entry_count_width = width;
    frame_.entry_count_shown = count;
}

void StatusLine::show_current_entry(long number) {
    char text[32];
    std::snprintf(text, sizeof text, "Entry %6ld", number);
    const std::string_view s = text;
    frame_.screen.print_in(frame_.menu_bar, 0, frame_.cols - 1 - static_cast<int>(s.size()),
                           kit::attribute::MenuBarEntry, s);
}

void StatusLine::clear_current_entry() {
    frame_.screen.print_in(frame_.menu_bar, 0, frame_.cols - 14, kit::attribute::MenuBarEntry,
                           std::string(14, ' '));
}

void StatusLine::show_at(int col, std::string_view text, std::uint8_t attr) {
    clear_note_beyond(col, col + static_cast<int>(text.size()));
    frame_.screen.print_in(frame_.background, frame_.rows - 1, col, attr, text);
    frame_.status_note = {col - frame_.cols / 2, std::string(text), attr};
}

// Blanks the columns the last note took outside [from, to): a shorter text leaves none of a
// longer one behind. The catalog name at the line's left is kept; the entry count at its right,
// which a long note may have covered in part, is written again.
void StatusLine::clear_note_beyond(int from, int to) {
    const Frame::StatusNote& old = frame_.status_note;
    if (old.text.empty())
        return;
    const int start = frame_.cols / 2 + old.from_centre;
    const int end = std::min(start + static_cast<int>(old.text.size()), frame_.cols);
    const int first = std::max(start, 1 + std::max(kCatalogNameWidth, frame_.catalog_name_width));
    for (int c = first; c < end; ++c) {
        if (c < from || c >= to)
            frame_.screen.print_in(frame_.background, frame_.rows - 1, c, kit::attribute::StatusRow,
                                   " ");
    }
    if (end > frame_.cols - 1 - frame_.entry_count_width && to < end)
        show_entry_count(frame_.entry_count_shown);
}

} // namespace tarv::workbench
