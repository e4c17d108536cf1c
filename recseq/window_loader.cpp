/*
 * Fills the slot's window from the record reader, counting records and showing each to line_end_.
 * A record that a non-empty window cannot take is kept as pending and added first on the next
 * load. A record too long even for an empty window goes into the slot's spare memory instead.
 */
#include "recseq/window_loader.hpp"

#include <cassert>

namespace tarv::recseq {

RecordReader::Status WindowLoader::load(std::span<char> memory, WindowSlot& slot) {
    // Each load begins with an empty window over the given memory.
    slot.window = Window(memory.data(), memory.size());
    if (has_pending_) {
        has_pending_ = false;
        if (!take(pending_, slot))
            return RecordReader::Status::NoMemory;
    }
    for (;;) {
        std::string_view record;
        const auto status = reader_.next(record);
        if (status == RecordReader::Status::NoMemory)
            wanted_bytes_ = reader_.wanted_bytes();
        if (status != RecordReader::Status::Record)
            return status;
        ++records_;
        line_end_.see(record);
        if (!slot.window.add(record)) {
            if (slot.window.empty()) {
                if (!take(record, slot))
                    return RecordReader::Status::NoMemory;
                continue;
            }
            pending_ = record;
            has_pending_ = true;
            return status;
        }
    }
}

bool WindowLoader::take(std::string_view record, WindowSlot& slot) {
    if (!slot.window.can_hold(record.size())) {
        // A failed allocation leaves this size in wanted_bytes_, the least window that holds two
        // records of this length.
        wanted_bytes_ = minimum_window_bytes(record.size());
        if (!slot.spare.allocate(wanted_bytes_))
            return false;
        slot.window = Window(slot.spare.data(), slot.spare.size());
    }
    [[maybe_unused]] const bool added = slot.window.add(record);
    assert(added);
    return true;
}

} // namespace tarv::recseq
