/*
 * Builds the default sort key by reading every record of the file and taking the shortest record's
 * length.
 */
#include "recseq/default_key.hpp"

#include <algorithm>

#include "platform/binary_file.hpp"
#include "recseq/record_reader.hpp"

namespace tarv::recseq {

Result<SortKey> default_key(const std::string& name, std::string_view shown_name, int slot_size) {
    platform::BinaryFile file;
    if (!file.open_read(name))
        return failure(Failure::InputNotFound, shown_name);
    const auto slot = static_cast<std::size_t>(slot_size);
    // The reader is given the slot size less one, which leaves out the slot's terminating zero.
    RecordReader reader(file, slot - 1);
    // Starting at the slot size gives an empty file a key as long as a slot. Each record can only
    // shorten it: records of 12 and 8 bytes give 8.
    std::size_t shortest = slot;
    for (;;) {
        std::string_view record;
        const auto status = reader.next(record);
        if (status == RecordReader::Status::End)
            break;
        if (status == RecordReader::Status::Error)
            return failure(Failure::FirstReadFailed, shown_name);
        // An allocation failure reports the number of bytes the reader asked for, not a file
        // error.
        if (status == RecordReader::Status::NoMemory)
            return allocation_failure(reader.wanted_bytes());
        shortest = std::min(shortest, record.size());
    }
    return SortKey{0, static_cast<std::uint32_t>(shortest), false};
}

} // namespace tarv::recseq
