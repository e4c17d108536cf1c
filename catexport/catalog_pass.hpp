#pragma once
// One pass over one catalog: its lines cut into entries, each accepted entry handed on.

#include <cstdint>
#include <optional>
#include <string>

#include "catexport/entry_splitter.hpp"
#include "common/template_table.hpp"
#include "platform/text_stream.hpp"

namespace tarv::catexport {

// An open catalog: a named file (regular files only) or standard input.
class CatalogInput {
public:
    enum class OpenResult { Opened, Failed, NotRegular };
    OpenResult open(const std::string& name);
    platform::TextReader& reader() { return reader_; }

private:
    platform::TextReader reader_;
};

struct PassCounts {
    std::int64_t accepted = 0; // handed on (judged or not)
    std::int64_t rejected = 0;
    // The offset of a Ctrl-Z that ended the text with more than blank lines behind it.
    std::optional<std::uint64_t> unread_after_mark;
};

enum class PassResult { Done, ReadFailed };

// Reads the catalog to the end of its text, giving every entry that fits the index to
// `accepted` in catalog order, with its lines after the header collected or only spanned.
PassResult run_catalog_pass(platform::TextReader& catalog, const TemplateTable& table,
                            const EntrySplitter::AcceptedEntry& accepted, PassCounts& counts,
                            EntrySplitter::Body body = EntrySplitter::Body::Collected,
                            EntrySplitter::Judgement judgement = EntrySplitter::Judgement::Judged);

// Reads the lines an entry's span covers (body_start to body_end) into the entry, as the pass
// would have collected them. False when the catalog cannot be read.
bool read_spanned_body(platform::TextReader& catalog, EntryLines& entry);

} // namespace tarv::catexport
