#include "workbench/entry_appender.hpp"

#include <string>

#include "common/text.hpp"

namespace tarv::workbench {

namespace {

bool write_line(platform::TextWriter& out, std::string& line) {
    clean_line(line);
    line.push_back('\n');
    const bool written = out.write(line);
    line.clear();
    return written;
}

} // namespace

AppendResult append_entry(EntryLines& lines, std::int64_t offset, platform::TextWriter& out) {
    if (!lines.start(offset))
        return AppendResult::ReadFailed;
    platform::TextLine piece;
    std::string line;
    bool open_line = false; // a piece of a longer line is held
    for (;;) {
        const EntryLine status = lines.next(piece);
        if (status == EntryLine::ReadError)
            return AppendResult::ReadFailed;
        if (status == EntryLine::End)
            break;
        line.append(piece.text);
        open_line = !piece.has_end;
        if (!open_line && !write_line(out, line))
            return AppendResult::WriteFailed;
    }
    if (open_line && !write_line(out, line))
        return AppendResult::WriteFailed;
    return out.flush() ? AppendResult::Done : AppendResult::WriteFailed;
}

} // namespace tarv::workbench
