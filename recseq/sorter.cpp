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
// The sorted file goes to the disk in steps of this size while it is written, so the final
// flush before it replaces the input is short.
constexpr std::uint64_t kWritebackStep = 8 << 20;

// Fills the window from the reader. A record that no longer fits is kept as `pending` for the
// next window (its view stays valid until the reader is asked again).
class WindowLoader {
public:
    WindowLoader(RecordReader& reader, Window& window) : reader_(reader), window_(window) {}

    // Record: the window is full and more records follow. End: the input is used up.
    RecordReader::Status load() {
        window_.clear();
        if (has_pending_) {
            [[maybe_unused]] const bool added = window_.add(pending_);
            assert(added);  // an empty window holds any record
            has_pending_ = false;
        }
        for (;;) {
            std::string_view record;
            const auto status = reader_.next(record);
            if (status != RecordReader::Status::Record) return status;
            ++records_;
            line_end_.see(record);
            if (!window_.add(record)) {
                pending_ = record;
                has_pending_ = true;
                return status;
            }
        }
    }

    std::uint64_t records() const { return records_; }
    std::string line_end() const { return line_end_.line_end(); }

private:
    RecordReader& reader_;
    Window& window_;
    std::string_view pending_;
    bool has_pending_ = false;
    std::uint64_t records_ = 0;
    LineEndWatch line_end_;
};

// Writes the sorted file beside the input through `fill`, then puts it in the input's place.
template <class Fill>
std::optional<Stop> replace_input(const SortJob& job, const std::string& line_end, Fill fill) {
    platform::ReplacementFile out;
    if (!out.create_beside(job.input)) return failure(Failure::OutputNotOpened, job.input);
    BufferedWriter writer(out.file());
    writer.write_back_every(kWritebackStep);
    SortedOutput sink(writer, line_end);
    if (auto stop = fill(sink)) return stop;
    if (!writer.flush() || !out.commit()) return failure(Failure::WriteFailed, job.input);
    return std::nullopt;
}

// As many runs at once as the window gives each a buffer of a useful size, and at least two.
std::size_t fan_in_for(const SortJob& job) {
    const std::size_t buffer = std::max(kPreferredRunBuffer, minimum_run_buffer(job.max_record_length));
    return std::clamp<std::size_t>(job.window_bytes / buffer, 2, kMaxFanIn);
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
            if (!merge_runs(*job.temp, group, job.window, job.window_bytes, *job.order, sink, read_failed)) {
                return read_failed ? failure(Failure::ReadFailed, job.temp_name)
                                   : failure(Failure::WriteFailed, job.temp_name);
            }
            merged.end = file_end + writer.written();
            longer.push_back(merged);
            if (!writer.flush()) return failure(Failure::WriteFailed, job.temp_name);
            for (const Run& used : group) job.temp->release(used.begin, used.end - used.begin);
        }
        if (!writer.flush()) return failure(Failure::WriteFailed, job.temp_name);
        file_end += writer.written();
        runs = std::move(longer);
    }
    return std::nullopt;
}

} // namespace

Result<SortReport> sort_file(const SortJob& job) {
    platform::BinaryFile input;
    if (!input.open_read(job.input)) return failure(Failure::InputNotFound, job.input);
    RecordReader reader(input, job.max_record_length);
    Window window(job.window, job.window_bytes);
    WindowLoader loader(reader, window);

    auto status = loader.load();
    if (status == RecordReader::Status::Error) return failure(Failure::FirstReadFailed, job.input);
    SortReport report;
    if (status == RecordReader::Status::End && window.count() <= 1) {
        report.records = loader.records();
        return report;
    }

    if (status == RecordReader::Status::End) {
        // The whole file fits: sort it once and write it once.
        input.close();
        window.sort(*job.order);
        auto stop = replace_input(job, loader.line_end(), [&](RecordSink& sink) -> std::optional<Stop> {
            if (!window.write_sorted(*job.order, sink)) return failure(Failure::WriteFailed, job.input);
            return std::nullopt;
        });
        if (stop) return *stop;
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
        if (!window.write_sorted(*job.order, run_sink)) return failure(Failure::WriteFailed, job.temp_name);
        run.end = run_writer.written();
        runs.push_back(run);
        if (status == RecordReader::Status::End) break;
        status = loader.load();
        if (status == RecordReader::Status::Error) return failure(Failure::ReadFailed, job.input);
    }
    if (!run_writer.flush()) return failure(Failure::WriteFailed, job.temp_name);
    input.close();

    std::uint64_t file_end = run_writer.written();
    const std::size_t fan_in = fan_in_for(job);
    if (auto stop = merge_down(job, runs, file_end, fan_in)) return *stop;

    auto stop = replace_input(job, loader.line_end(), [&](RecordSink& sink) -> std::optional<Stop> {
        bool read_failed = false;
        if (merge_runs(*job.temp, runs, job.window, job.window_bytes, *job.order, sink, read_failed)) {
            return std::nullopt;
        }
        return read_failed ? failure(Failure::ReadFailed, job.temp_name)
                           : failure(Failure::WriteFailed, job.input);
    });
    if (stop) return *stop;
    report.records = loader.records();
    report.sorted = true;
    return report;
}

} // namespace tarv::recseq
