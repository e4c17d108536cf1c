#pragma once
// The save writer: the text before the catalog's first entry, then the entries still in the
// index, in index order, copied byte for byte from the catalog the index was built from into a
// new catalog; in convert mode each entry's two header lines are written anew in the standard
// layout, and only when every entry fits it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/reporter.hpp"
#include "common/template_table.hpp"
#include "platform/file_identity.hpp"
#include "platform/replacement_file.hpp"
#include "workbench/catalog/converted_header.hpp"

namespace tarv::workbench {

// Where the new catalog's bytes go.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(std::string_view bytes) = 0;
};

// The new catalog's bytes, gathered beside the destination until they take its place.
class ReplacementSink : public ByteSink {
public:
    explicit ReplacementSink(platform::ReplacementFile& file) : file_(file) {}
    bool write(std::string_view bytes) override { return file_.write_raw(bytes); }

private:
    platform::ReplacementFile& file_;
};

struct SaveJob {
    const std::string& source_name; // the catalog the index describes
    const std::string& index_name;
    const std::string& target_name; // the new catalog, as failures name it
    const TemplateTable& table;     // its entry markers find where an entry ends
    const Conversion* convert;      // in convert mode, else nullptr
    Reporter& reporter;
    // Shows the count of entries written (at the start, every 50 entries, at the end).
    std::function<void(long)> show_entry_count = [](long) {};
    // The bytes before the first entry (the capture's opening lines), written first.
    std::uint64_t preamble_end = 0;
    // The catalog as the index was built from it; a source that is no longer this file is not
    // read (nothing when unknown).
    std::optional<platform::FileIdentity> source_identity = std::nullopt;
    // An entry's lines that cannot begin another entry are copied in runs of bytes rather than
    // line by line (the same bytes either way; convert mode always goes line by line).
    bool copy_in_runs = true;
};

enum class SaveWrite {
    Done,
    Failed,     // an open, read or write failed, or the source is no longer the file the index
                // describes (reported)
    ReadError,  // the index could not be read (reported)
    DoesNotFit, // convert mode: entries that the standard layout cannot hold (not reported)
};

struct SaveWriteOutcome {
    SaveWrite result = SaveWrite::Done;
    long entries = 0;
    // Convert mode: the entries that do not fit, and the first of them as NAME.EXT (or the
    // text before the first entry, which the standard markers would take for an entry).
    long misfits = 0;
    std::string first_misfit;
};

SaveWriteOutcome write_saved_catalog(const SaveJob& job, ByteSink& sink);

} // namespace tarv::workbench
