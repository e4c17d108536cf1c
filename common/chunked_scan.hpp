#pragma once
// A pass over a catalog split into chunks that are scanned on several threads and taken in
// order on the calling thread.
//
// A chunk starts at a line start that a scan from the catalog's start reaches while seeking an
// entry: a line that follows a line end, with the two lines before it (as the scan cuts them)
// no entry's first line, so that no entry's header runs across it. A scan that starts there
// in the seeking state therefore sees the chunk's lines exactly as a scan from the start would,
// and the chunks' results, taken in order, are those of one pass.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "common/entry_scanner.hpp"
#include "common/template_table.hpp"
#include "platform/text_stream.hpp"

namespace tarv {

inline constexpr std::uint64_t kToTextEnd = std::numeric_limits<std::uint64_t>::max();

struct ChunkPlan {
    std::uint64_t chunk_bytes = std::uint64_t{1} << 20; // a chunk's size, about
    unsigned threads = 0;                               // 0: one per processor
};

// The bytes a chunk's scan covers: lines starting at `start` up to (not including) the line
// that starts at `end`, or up to the end of the text.
struct ChunkRange {
    std::uint64_t start = 0;
    std::uint64_t end = kToTextEnd;
};

// How a chunk's scan ended.
enum class ChunkStatus {
    Whole,      // at the chunk's end; the next chunk goes on
    TextEnded,  // the text ended in it (end of file or Ctrl-Z): no chunk after it counts
    ReadFailed, // the catalog could not be read: the pass stops after this chunk
};

enum class PassResult { Done, ReadFailed, Stopped };

// The first chunk start at or after `from`, looked for among the lines that start before
// `limit`; nothing when there is none there (or the text ends, or a read fails, first).
std::optional<std::uint64_t> find_chunk_start(platform::TextReader& reader,
                                              const TemplateTable& table, std::uint64_t from,
                                              std::uint64_t limit);

// One step of a chunk's scan, for an EntryScanner.
enum class ChunkRead { Line, ChunkOver, TextEnded, ReadFailed };

inline ChunkRead read_chunk_line(platform::TextReader& reader, const EntryScanner& scanner,
                                 std::uint64_t end, platform::TextLine& line) {
    switch (read_scanned_line(reader, scanner, line)) {
    case platform::ReadStatus::Line:
        return line.start < end ? ChunkRead::Line : ChunkRead::ChunkOver;
    case platform::ReadStatus::End:
        // A Ctrl-Z at or behind the chunk's end is the next chunk's to meet.
        return reader.tell() < end ? ChunkRead::TextEnded : ChunkRead::ChunkOver;
    case platform::ReadStatus::Error:
        break;
    }
    return ChunkRead::ReadFailed;
}

// Scans a chunk into the result slot given, on a worker thread with a reader of its own
// (positioned nowhere in particular); the slot's earlier result is to be replaced.
using ChunkScan =
    std::function<ChunkStatus(platform::TextReader& reader, ChunkRange range, std::size_t slot)>;
// Takes a chunk's result from its slot, on the calling thread, chunk by chunk in order; false
// stops the pass (Stopped).
using ChunkTake = std::function<bool(std::size_t slot)>;

// The number of result slots run_chunks uses under a plan.
std::size_t chunk_slots(const ChunkPlan& plan);

// Runs the pass over the catalog open on `fd` (read at offsets; the descriptor's own position is
// not used). The catalog's size now decides the chunks; the last one reads to the end of the
// text, however far it has grown.
PassResult run_chunks(int fd, const TemplateTable& table, const ChunkPlan& plan,
                      const ChunkScan& scan, const ChunkTake& take);

// run_chunks with a result object per slot.
template <class Result, class Scan, class Take>
PassResult scan_in_chunks(int fd, const TemplateTable& table, const ChunkPlan& plan, Scan scan,
                          Take take) {
    std::vector<Result> results(chunk_slots(plan));
    return run_chunks(
        fd, table, plan,
        [&](platform::TextReader& reader, ChunkRange range, std::size_t slot) {
            return scan(reader, range, results[slot]);
        },
        [&](std::size_t slot) { return take(results[slot]); });
}

} // namespace tarv
