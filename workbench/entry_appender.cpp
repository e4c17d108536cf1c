#include "workbench/entry_appender.hpp"

#include <string>

#include "common/text.hpp"

namespace tarv::workbench {

namespace {

// The line as the destination holds it: without its trailing blanks, ended with CR LF.
void add_line(std::string& text, std::string& line) {
    clean_line(line);
    text.append(line);
    text.append("\r\n");
    line.clear();
}

} // namespace

// The whole entry is put together first and handed over in one write, so the destination never
// holds the first part of an entry.
AppendResult append_entry(EntryLines& lines, std::int64_t offset, DestinationFile& out) {
    if (!lines.start(offset))
        return AppendResult::ReadFailed;
    platform::TextLine piece;
    std::string line;
    std::string text;
    bool open_line = false; // a piece of a longer line is held
    for (;;) {
        const EntryLine status = lines.next(piece);
        if (status == EntryLine::ReadError)
            return AppendResult::ReadFailed;
        if (status == EntryLine::End)
            break;
        line.append(piece.text);
        open_line = !piece.has_end;
        if (!open_line)
            add_line(text, line);
    }
    if (open_line)
        add_line(text, line);
    return out.append(text) ? AppendResult::Done : AppendResult::WriteFailed;
}

} // namespace tarv::workbench
