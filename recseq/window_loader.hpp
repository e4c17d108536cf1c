#pragma once
// Filling windows from the input. A record that no longer fits a window is kept for the next
// one (its view stays valid until the reader is asked again). A record that even an empty
// window cannot hold (a line far longer than the record length) gets a window of its own memory.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/memory_budget.hpp"
#include "recseq/record_reader.hpp"
#include "recseq/record_sinks.hpp"
#include "recseq/window.hpp"

namespace tarv::recseq {

// A window and the memory it takes for a record too long for its own.
struct WindowSlot {
    Window window{nullptr, 0};
    platform::MemoryBlock spare;
};

class WindowLoader {
public:
    explicit WindowLoader(RecordReader& reader) : reader_(reader) {}

    // Lays the slot's window over `memory` and fills it. Record: the window is full and more
    // records follow. End: the input is used up.
    RecordReader::Status load(std::span<char> memory, WindowSlot& slot);

    std::uint64_t records() const { return records_; }
    std::string line_end() const { return line_end_.line_end(); }
    // The bytes asked for when load() gave NoMemory.
    std::uint64_t wanted_bytes() const { return wanted_bytes_; }

private:
    // Adds a record to the empty window, first moving the window to spare memory when it
    // cannot hold it.
    bool take(std::string_view record, WindowSlot& slot);

    RecordReader& reader_;
    std::string_view pending_;
    bool has_pending_ = false;
    std::uint64_t records_ = 0;
    std::uint64_t wanted_bytes_ = 0;
    LineEndWatch line_end_;
};

} // namespace tarv::recseq
