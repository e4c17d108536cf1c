#pragma once
// The lines of one catalog entry as they stand on disk: from the offset an index record holds
// up to the line before the next line that begins an entry, or to the end of the catalog.
// Lines come in the same pieces the index was built from, and are looked at as the scan looks at
// them: an entry's two header lines and the line that closes them never begin an entry, nor
// does a later piece of a long line, so no line between two indexed entries belongs to neither.

#include <cstdint>
#include <string_view>

#include "common/template_table.hpp"
#include "platform/text_stream.hpp"

namespace tarv::workbench {

enum class EntryLine { Line, End, ReadError };

class EntryLines {
public:
    EntryLines(platform::TextReader& catalog, const TemplateTable& table)
        : catalog_(catalog), table_(table) {}

    // Goes to the entry at the offset; false when the catalog cannot be read there.
    bool start(std::int64_t offset);
    // The entry's next line (a piece of at most 99 characters), or End after its last.
    EntryLine next(platform::TextLine& line);
    // Past the lines that never begin an entry (the header lines and the one after them),
    // passes over the entry's next lines that cannot begin one either, as far as the reader
    // holds them, and returns their bytes as on disk (empty when there are none). next() goes
    // on behind them. A copy takes an entry in a few runs of bytes this way, not line by line.
    std::string_view skim();
    // Lines delivered by next() since start() (lines skimmed are not counted).
    long count() const { return count_; }

private:
    platform::TextReader& catalog_;
    const TemplateTable& table_;
    long count_ = 0;
    bool ended_ = false;
};

} // namespace tarv::workbench
