#include "workbench/catalog/entry_appender.hpp"

#include <string>

#include "common/text.hpp"

namespace tarv::workbench {

namespace {

// The line from `start` on, as the destination holds it: cleaned (no trailing blanks), ended
// with CR LF.
void end_line(std::string& text, std::size_t start) {
    text.resize(start + clean_line(std::string_view(text).substr(start)).size());
    text.append("\r\n");
}

// Adds the entry's lines to the text, each put together from its pieces in place.
bool add_entry_text(EntryLines& lines, std::string& text) {
    platform::TextLine piece;
    std::size_t line_start = text.size();
    bool open_line = false; // a piece of a longer line is held
    for (;;) {
        const EntryLine status = lines.next(piece);
        if (status == EntryLine::ReadError)
            return false;
        if (status == EntryLine::End)
            break;
        text.append(piece.text);
        open_line = !piece.has_end;
        if (!open_line) {
            end_line(text, line_start);
            line_start = text.size();
        }
    }
    if (open_line)
        end_line(text, line_start);
    return true;
}

} // namespace

// The whole entry is put together first and handed over whole, so the destination never holds
// the first part of an entry.
AppendResult append_entry(EntryLines& lines, std::int64_t offset, DestinationFile& out, bool hold) {
    if (!lines.start(offset))
        return AppendResult::ReadFailed;
    std::string& text = out.gathered();
    const std::size_t start = text.size();
    if (!add_entry_text(lines, text)) {
        text.resize(start);
        return AppendResult::ReadFailed;
    }
    return out.entry_added(hold) ? AppendResult::Done : AppendResult::WriteFailed;
}

} // namespace tarv::workbench
