#pragma once
// The download list: one line per accepted catalog entry.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/chunked_scan.hpp"
#include "common/entry_fields.hpp"
#include "common/template_table.hpp"
#include "platform/replacement_file.hpp"
#include "platform/text_stream.hpp"

namespace tarv::pullgen {

// ";library;NAME.EXT[id];NAME.EXT;size" and CR LF, written at the start of `buffer` (which
// grows when it is too short; one serves every entry of a run). "[id]" is left out when the id
// is empty. The line, valid until the buffer changes.
std::string_view format_download_line(std::string& buffer, const DownloadFields& fields);

struct ConversionCounts {
    std::int64_t found = 0;
    std::int64_t rejected = 0;
    std::int64_t written = 0;
    // The offset of the Ctrl-Z that ended the catalog's text with more than blank lines behind
    // it, which was not read; nothing otherwise.
    std::optional<std::uint64_t> unread_after_mark;
};

enum class ConversionResult { Done, ReadFailed, WriteFailed };

// Reads the catalog to its end, writing a line for every accepted entry. An entry still in
// progress when the catalog ends is completed, so found = rejected + written. The catalog is
// read in chunks on several threads by the plan; the list is the same whatever the plan.
ConversionResult convert_catalog(platform::TextReader& catalog, platform::ReplacementFile& list,
                                 const TemplateTable& table, ConversionCounts& counts,
                                 const ChunkPlan& plan = {});

} // namespace tarv::pullgen
