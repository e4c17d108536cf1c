#pragma once
// Merging sorted runs of the temporary file.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/binary_file.hpp"
#include "recseq/key_order.hpp"
#include "recseq/record_merge.hpp"
#include "recseq/record_sinks.hpp"

namespace tarv::recseq {

// Where a run lies in the temporary file.
struct Run {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

// Reads the records of one run through a buffer it is given; a record longer than the buffer
// is read into memory of its own.
class RunReader final : public RecordSource {
public:
    RunReader(platform::BinaryFile& file, Run run, char* buffer, std::size_t capacity);
    Status next(std::string_view& record) override;

private:
    bool refill();
    Status read_long(std::size_t header, std::uint64_t length, std::string_view& record);

    platform::BinaryFile& file_;
    std::uint64_t at_;
    std::uint64_t end_;
    char* buffer_;
    std::size_t capacity_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    std::vector<char> long_record_;
};

// The least buffer that holds one record of the usual length with its length field; a longer
// record is read apart.
inline std::size_t minimum_run_buffer(std::size_t record_length) {
    return record_length + kRunLongFieldSize;
}

// Merges runs (in input order) into `sink`, records with equal keys taken from the earlier run
// first. The buffers are cut from `memory`. False when a read of the temporary file failed
// (`read_failed` set) or the sink refused a record.
bool merge_runs(platform::BinaryFile& file, const std::vector<Run>& runs, char* memory,
                std::size_t memory_bytes, const KeyOrder& order, RecordSink& sink,
                bool& read_failed);

} // namespace tarv::recseq
