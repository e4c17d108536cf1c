#include "recseq/sorter.hpp"

#include <algorithm>
#include <cassert>
#include <optional>
#include <vector>

#include "recseq/record_reader.hpp"
#include "recseq/record_sinks.hpp"
#include "recseq/run_merge.hpp"
#include "recseq/window.hpp"

namespace tarv::recseq {
namespace {

constexpr std::size_t kPreferredRunBuffer = 256 << 10;
constexpr std::size_t kMaxFanIn = 512;

// Fills the window from the reader. A record that no longer fits is kept as `pending` for the
// next window (its view stays valid until the reader is asked again). A record that even the
// empty window cannot hold (a line far longer than the record length) gets a larger window.
class WindowLoader {
public:
    WindowLoader(RecordReader& reader, platform::MemoryBlock& memory)
        : reader_(reader), memory_(memory), window_(memory.data(), memory.size()) {}

    // Record: the window is full and more records follow. End: the input is used up.
    RecordReader::Status load() {
        window_.clear();
        if (has_pending_) {
            has_pending_ = false;
            if (!take(pending_))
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
            if (!window_.add(record)) {
                if (window_.empty()) {
                    if (!take(record))
                        return RecordReader::Status::NoMemory;
                    continue;
                }
                pending_ = record;
                has_pending_ = true;
                return status;
            }
        }
    }

    Window& window() { return window_; }
    std::uint64_t records() const { return records_; }
    std::string line_end() const { return line_end_.line_end(); }
    // The bytes asked for when load() gave NoMemory.
    std::uint64_t wanted_bytes() const { return wanted_bytes_; }

private:
    // Adds a record to the empty window, first growing the window when it cannot hold it.
    bool take(std::string_view record) {
        if (!window_.can_hold(record.size())) {
            wanted_bytes_ = minimum_window_bytes(record.size());
            if (!memory_.allocate(wanted_bytes_))
                return false;
            window_ = Window(memory_.data(), memory_.size());
        }
        [[maybe_unused]] const bool added = window_.add(record);
        assert(added);
        return true;
    }

    RecordReader& reader_;
    platform::MemoryBlock& memory_;
    Window window_;
    std::string_view pending_;
    bool has_pending_ = false;
    std::uint64_t records_ = 0;
    std::uint64_t wanted_bytes_ = 0;
    LineEndWatch line_end_;
};

// The stop for a load that could not go on.
Stop load_failure(RecordReader::Status status, const WindowLoader& loader, Failure read_failure,
                  const std::string& input) {
    if (status == RecordReader::Status::NoMemory)
        return allocation_failure(loader.wanted_bytes());
    return failure(read_failure, input);
}

// Writes the sorted file beside the input through `fill`, then puts it in the input's place.
template <class Fill>
std::optional<Stop> replace_input(const SortJob& job, const std::string& line_end, Fill fill) {
    platform::ReplacementFile out;
    if (out.open(job.input) != platform::ReplaceError::None)
        return failure(Failure::OutputNotOpened, job.input);
    BufferedWriter writer(out);
    SortedOutput sink(writer, line_end);
    if (auto stop = fill(sink))
        return stop;
    if (!writer.flush() || out.commit() != platform::ReplaceError::None) {
        return failure(Failure::WriteFailed, job.input);
    }
    return std::nullopt;
}

// As many runs at once as the window gives each a buffer of a useful size, and at least two.
std::size_t fan_in_for(const SortJob& job) {
    const std::size_t buffer = std::max(kPreferredRunBuffer, minimum_run_buffer(job.record_length));
    return std::clamp<std::size_t>(job.window->size() / buffer, 2, kMaxFanIn);
}

// Merges groups of runs into longer runs, appended to the temporary file, until one merge can
// take them all.
std::optional<Stop> merge_down(const SortJob& job, std::vector<Run>& runs, std::uint64_t& file_end,
                               std::size_t fan_in) {
    while (runs.size() > fan_in) {
        BufferedWriter writer(*job.temp);
        RunWriter sink(writer);
        std::vector<Run> longer;
        for (std::size_t first = 0; first < runs.size(); first += fan_in) {
            const std::size_t count = std::min(fan_in, runs.size() - first);
            if (count == 1) {
                longer.push_back(runs[first]);
                continue;
            }
            const std::vector<Run> group(runs.begin() + static_cast<std::ptrdiff_t>(first),
                                         runs.begin() + static_cast<std::ptrdiff_t>(first + count));
            Run merged{file_end + writer.written(), 0};
            bool read_failed = false;
            if (!merge_runs(*job.temp, group, job.window->data(), job.window->size(), *job.order,
                            sink, read_failed)) {
                return read_failed ? failure(Failure::ReadFailed, job.temp_name)
                                   : failure(Failure::WriteFailed, job.temp_name);
            }
            merged.end = file_end + writer.written();
            longer.push_back(merged);
            if (!writer.flush())
                return failure(Failure::WriteFailed, job.temp_name);
            for (const Run& used : group)
                job.temp->release(used.begin, used.end - used.begin);
        }
        if (!writer.flush())
            return failure(Failure::WriteFailed, job.temp_name);
        file_end += writer.written();
        runs = std::move(longer);
    }
    return std::nullopt;
}

} // namespace

Result<SortReport> sort_file(const SortJob& job) {
    platform::BinaryFile input;
    if (!input.open_read(job.input))
        return failure(Failure::InputNotFound, job.input);
    RecordReader reader(input, job.record_length);
    WindowLoader loader(reader, *job.window);
    Window& window = loader.window();

    auto status = loader.load();
    if (status == RecordReader::Status::Error || status == RecordReader::Status::NoMemory) {
        return load_failure(status, loader, Failure::FirstReadFailed, job.input);
    }
    SortReport report;
    if (status == RecordReader::Status::End && window.count() <= 1) {
        report.records = loader.records();
        return report;
    }

    if (status == RecordReader::Status::End) {
        // The whole file fits: sort it once and write it once.
        input.close();
        window.sort(*job.order);
        auto stop =
            replace_input(job, loader.line_end(), [&](RecordSink& sink) -> std::optional<Stop> {
                if (!window.write_sorted(*job.order, sink))
                    return failure(Failure::WriteFailed, job.input);
                return std::nullopt;
            });
        if (stop)
            return *stop;
        report.records = loader.records();
        report.sorted = true;
        return report;
    }

    // Sorted runs, one per window, into the temporary file.
    std::vector<Run> runs;
    BufferedWriter run_writer(*job.temp);
    RunWriter run_sink(run_writer);
    for (;;) {
        window.sort(*job.order);
        Run run{run_writer.written(), 0};
        if (!window.write_sorted(*job.order, run_sink))
            return failure(Failure::WriteFailed, job.temp_name);
        run.end = run_writer.written();
        runs.push_back(run);
        if (status == RecordReader::Status::End)
            break;
        status = loader.load();
        if (status == RecordReader::Status::Error || status == RecordReader::Status::NoMemory) {
            return load_failure(status, loader, Failure::ReadFailed, job.input);
        }
    }
    if (!run_writer.flush())
        return failure(Failure::WriteFailed, job.temp_name);
    input.close();

    std::uint64_t file_end = run_writer.written();
    const std::size_t fan_in = fan_in_for(job);
    if (auto stop = merge_down(job, runs, file_end, fan_in))
        return *stop;

    auto stop = replace_input(job, loader.line_end(), [&](RecordSink& sink) -> std::optional<Stop> {
        bool read_failed = false;
        if (merge_runs(*job.temp, runs, job.window->data(), job.window->size(), *job.order, sink,
                       read_failed)) {
            return std::nullopt;
        }
        return read_failed ? failure(Failure::ReadFailed, job.temp_name)
                           : failure(Failure::WriteFailed, job.input);
    });
    if (stop)
        return *stop;
    report.records = loader.records();
    report.sorted = true;
    return report;
}

} // namespace tarv::recseq
