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
    std::int64_t accepted = 0;
    std::int64_t rejected = 0;
    // The offset of a Ctrl-Z that ended the text with more than blank lines behind it.
    std::optional<std::uint64_t> unread_after_mark;
};

enum class PassResult { Done, ReadFailed };

// Reads the catalog to the end of its text, giving every entry that fits the index to
// `accepted` in catalog order.
PassResult run_catalog_pass(platform::TextReader& catalog, const TemplateTable& table,
                            const EntrySplitter::AcceptedEntry& accepted, PassCounts& counts);

} // namespace tarv::catexport
