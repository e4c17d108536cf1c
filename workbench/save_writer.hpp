#pragma once
// The save writer: the entries still in the index, in index order, copied byte for byte from the
// catalog the index was built from into a new catalog; in convert mode each entry's two header
// lines are written anew in the standard layout.

#include <functional>
#include <string>
#include <string_view>

#include "common/reporter.hpp"
#include "common/template_table.hpp"
#include "workbench/converted_header.hpp"

namespace tarv::workbench {

// Where the new catalog's bytes go.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(std::string_view bytes) = 0;
};

struct SaveJob {
    const std::string& source_name; // the catalog the index describes
    const std::string& index_name;
    const std::string& target_name; // the new catalog, as failures name it
    const TemplateTable& table;     // its entry markers find where an entry ends
    const HeaderLayout* convert;    // the standard layout in convert mode, else nullptr
    Reporter& reporter;
    // Shows the count of entries written (at the start, every 50 entries, at the end).
    std::function<void(long)> show_entry_count = [](long) {};
};

enum class SaveWrite {
    Done,
    Failed,    // an open, read or write failed (reported)
    ReadError, // the index could not be read (reported)
};

struct SaveWriteOutcome {
    SaveWrite result = SaveWrite::Done;
    long entries = 0;
};

SaveWriteOutcome write_saved_catalog(const SaveJob& job, ByteSink& sink);

} // namespace tarv::workbench
