#pragma once
// The status line (the last row of the background window) and the entry number on the menu bar.

#include <string>
#include <string_view>

#include "workbench/session/session.hpp"

namespace tarv::workbench {

// The catalog's file name as the status line shows it: with an asterisk after it while the index
// holds changes that the catalog file does not.
std::string catalog_label(const LoadedCatalog& catalog, const FileNames& names);

class StatusLine {
public:
    explicit StatusLine(Frame& frame) : frame_(frame) {}

    // The whole last row anew at the frame's width: blanks, "F1 - HELP" centred, the entry
    // count as the line showed it (a pass in progress may be counting), the catalog's name, and
    // over them the text a view put there, if any.
    void draw(const LoadedCatalog& catalog, const FileNames& names);
    // Forgets the view's text (it has gone from the line, or the line is drawn afresh).
    void drop_note() { frame_.status_note = {}; }
    // The loaded catalog's file name at the left, or blanks.
    void clear_catalog_name();
    void show_catalog_name(std::string_view file_name);
    // The loaded catalog's name (its label) when one is loaded, else blanks.
    void show_catalog(const LoadedCatalog& catalog, const FileNames& names);
    void show_entry_count(long count);
    // "Entry n" at the right of the menu bar while an entry is shown.
    void show_current_entry(long number);
    void clear_current_entry();
    // A text on the status line at a column (the browse view's keys); it stays on the line
    // when the line is drawn anew at another width, at the same distance from the centre.
    void show_at(int col, std::string_view text, std::uint8_t attr);

private:
    void clear_note_beyond(int from, int to);

    Frame& frame_;
};

} // namespace tarv::workbench
