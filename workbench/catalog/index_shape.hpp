#pragma once
// How much of an index file is whole records: lines of 60 characters ended by CR LF. A program
// that rewrites the index (the sorter) must leave it with as many of them as it found, and the
// same size.

#include <cstdint>
#include <string>

namespace tarv::workbench {

struct IndexShape {
    bool readable = false;   // the file could be opened and read to its end
    std::uint64_t bytes = 0; // its size
    std::uint64_t whole_records = 0;

    bool operator==(const IndexShape&) const = default;
};

// Reads the index named (DOS-style) to its end and counts its whole records.
IndexShape index_shape(const std::string& index_name);

// The shape of an index of `records` whole records and nothing else, as the workbench writes
// every index.
IndexShape whole_index_shape(std::uint64_t records);

} // namespace tarv::workbench
