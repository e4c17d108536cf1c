#include "recseq/sorter.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "recseq/background_writer.hpp"
#include "recseq/memory_plan.hpp"
#include "recseq/parallel.hpp"
#include "recseq/record_reader.hpp"
#include "recseq/record_sinks.hpp"
#include "recseq/run_merge.hpp"
#include "recseq/window.hpp"
#include "recseq/window_loader.hpp"

namespace tarv::recseq {
namespace {

constexpr std::size_t kPreferredRunBuffer = 256 << 10;
constexpr std::size_t kMaxFanIn = 512;

// The stop for a load that could not go on.
Stop load_failure(RecordReader::Status status, const WindowLoader& loader, Failure read_failure,
                  const std::string& input) {
    if (status == RecordReader::Status::NoMemory)
        return allocation_failure(loader.wanted_bytes());
    return failure(read_failure, input);
}

WriteBytes file_writes(platform::ReplacementFile& file) {
    return [&file](std::string_view bytes) { return file.write_raw(bytes); };
}

// Sorted bytes on their way to a file from one merge: straight from a buffer on one thread,
// else through two buffers and a writer thread, so merging and writing overlap.
class FileStream {
public:
    FileStream(const BlockParts& parts, WriteBytes write) {
        if (parts.plan().threads > 1 && parts.plan().write_buffers >= 2) {
            background_.emplace(parts.writing(0), parts.writing(1), std::move(write));
        } else {
            direct_.emplace(parts.writing(0),
                            [write = std::move(write)](std::string_view bytes, char*&) {
                                return write(bytes);
                            });
        }
    }
    BufferedWriter& writer() { return direct_ ? *direct_ : background_->writer(); }
    // Writes what is left. False when any write failed.
    bool finish() { return direct_ ? direct_->flush() : background_->finish(); }

private:
    std::optional<BufferedWriter> direct_;
    std::optional<BackgroundWriter> background_;
};

// How the threads write a window, each slice's records through the sink `make_sink` gives.
ParallelOutput
parallel_output(const BlockParts& parts, WriteBytes write,
                std::function<std::unique_ptr<RecordSink>(BufferedWriter&)> make_sink) {
    ParallelOutput output;
    output.threads = parts.plan().threads;
    output.make_sink = std::move(make_sink);
    output.buffers = parts.all_writing();
    const std::span<char> samples = parts.samples();
    output.samples =
        std::span<Entry>(reinterpret_cast<Entry*>(samples.data()), samples.size() / sizeof(Entry));
    output.write = std::move(write);
    return output;
}

// While a window is sorted its writing buffers are idle: the sort's threads lay their chunks out
// through them.
std::vector<std::span<char>> sort_scratch(const BlockParts& parts) {
    return parts.all_writing();
}

// Writes the sorted window as the sorted file.
bool write_window(const Window& window, const KeyOrder& order, const BlockParts& parts,
                  const std::string& line_end, platform::ReplacementFile& out) {
    if (parts.plan().threads > 1) {
        const char* last = window.last_sorted(order).data();
        return window.write_sorted(
            order, parallel_output(parts, file_writes(out), [&](BufferedWriter& writer) {
                return std::make_unique<SortedPiece>(writer, line_end, last);
            }));
    }
    FileStream stream(parts, file_writes(out));
    SortedOutput sink(stream.writer(), line_end);
    return window.write_sorted(order, sink) && stream.finish();
}

// Writes the sorted window as a run at `file_end` of the temporary file, which it moves on.
bool write_run(const Window& window, const SortJob& job, const BlockParts& parts,
               std::uint64_t& file_end) {
    WriteBytes write = [&job, &file_end](std::string_view bytes) {
        file_end += bytes.size();
        return job.temp->write(bytes.data(), bytes.size());
    };
    if (parts.plan().threads > 1) {
        return window.write_sorted(*job.order,
                                   parallel_output(parts, write, [](BufferedWriter& writer) {
                                       return std::make_unique<RunWriter>(writer);
                                   }));
    }
    FileStream stream(parts, write);
    RunWriter sink(stream.writer());
    return window.write_sorted(*job.order, sink) && stream.finish();
}

// Writes the sorted file beside the input through `fill`, then puts it in the input's place.
template <class Fill>
std::optional<Stop> replace_input(const SortJob& job, Fill fill) {
    if (job.before_output) {
        if (auto stop = job.before_output())
            return stop;
    }
    platform::ReplacementFile out;
    if (out.open(job.input) != platform::ReplaceError::None)
        return failure(Failure::OutputNotOpened, job.input);
    if (auto stop = fill(out))
        return stop;
    if (out.commit() != platform::ReplaceError::None)
        return failure(Failure::WriteFailed, job.input);
    return std::nullopt;
}

// As many runs at once as the memory gives each a buffer of a useful size, and at least two.
std::size_t fan_in_for(const SortJob& job, std::size_t memory) {
    const std::size_t buffer = std::max(kPreferredRunBuffer, minimum_run_buffer(job.record_length));
    return std::clamp<std::size_t>(memory / buffer, 2, kMaxFanIn);
}

// Merges groups of runs into longer runs, appended to the temporary file, until one merge can
// take them all.
std::optional<Stop> merge_down(const SortJob& job, const BlockParts& parts, std::vector<Run>& runs,
                               std::uint64_t& file_end) {
    const std::span<char> memory = parts.windows();
    const std::size_t fan_in = fan_in_for(job, memory.size());
    while (runs.size() > fan_in) {
        BufferedWriter writer(parts.writing(0), file_drain(*job.temp));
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
            if (!merge_runs(*job.temp, group, memory.data(), memory.size(), *job.order, sink,
                            read_failed)) {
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

bool load_stopped(RecordReader::Status status) {
    return status == RecordReader::Status::Error || status == RecordReader::Status::NoMemory;
}

// A file that fits one window: sorts the window once and writes it as the sorted file.
std::optional<Stop> sort_in_one_window(const SortJob& job, const BlockParts& parts, Window& window,
                                       const std::string& line_end) {
    window.sort(*job.order, parts.plan().threads, sort_scratch(parts));
    return replace_input(job, [&](platform::ReplacementFile& out) -> std::optional<Stop> {
        if (!write_window(window, *job.order, parts, line_end, out))
            return failure(Failure::WriteFailed, job.input);
        return std::nullopt;
    });
}

// The sorted runs in the temporary file, and where its written part ends.
struct SortedRuns {
    std::vector<Run> runs;
    std::uint64_t file_end = 0;
};

// Reads the rest of the input window by window, the first window already loaded into slot 0
// with `status`, and writes each window sorted as a run into the temporary file. The first
// window takes the whole area; after it, with several threads, the area's halves take turns:
// one is read from the input while the other is sorted and written.
Result<SortedRuns> write_runs(const SortJob& job, const BlockParts& parts, WindowLoader& loader,
                              WindowSlot (&slots)[2], RecordReader::Status status) {
    const MemoryPlan& plan = parts.plan();
    SortedRuns sorted;
    std::size_t current = 0;
    for (bool whole = true;; whole = false) {
        BackgroundTask reading;
        const bool read_ahead = status != RecordReader::Status::End && plan.split && !whole;
        const std::size_t next = 1 - current;
        auto next_status = RecordReader::Status::End;
        if (read_ahead)
            reading.start([&] { next_status = loader.load(parts.half(next), slots[next]); });

        const Window& window = slots[current].window;
        slots[current].window.sort(*job.order, plan.threads, sort_scratch(parts));
        const std::uint64_t run_begin = sorted.file_end;
        const bool written = write_run(window, job, parts, sorted.file_end);
        reading.wait();
        if (!written)
            return failure(Failure::WriteFailed, job.temp_name);
        sorted.runs.push_back(Run{run_begin, sorted.file_end});
        if (status == RecordReader::Status::End)
            return sorted;
        if (read_ahead) {
            current = next;
            status = next_status;
        } else {
            current = 0;
            status = loader.load(plan.split ? parts.half(0) : parts.windows(), slots[0]);
        }
        if (load_stopped(status))
            return load_failure(status, loader, Failure::ReadFailed, job.input);
    }
}

// Merges the runs, through longer runs when there are too many for one merge, into the sorted
// file that takes the input's place.
std::optional<Stop> merge_runs_into_input(const SortJob& job, const BlockParts& parts,
                                          SortedRuns& sorted, const std::string& line_end) {
    if (auto stop = merge_down(job, parts, sorted.runs, sorted.file_end))
        return stop;
    return replace_input(job, [&](platform::ReplacementFile& out) -> std::optional<Stop> {
        FileStream stream(parts, file_writes(out));
        SortedOutput sink(stream.writer(), line_end);
        bool read_failed = false;
        const std::span<char> memory = parts.windows();
        const bool merged = merge_runs(*job.temp, sorted.runs, memory.data(), memory.size(),
                                       *job.order, sink, read_failed);
        const bool finished = stream.finish();
        if (merged && finished)
            return std::nullopt;
        return read_failed ? failure(Failure::ReadFailed, job.temp_name)
                           : failure(Failure::WriteFailed, job.input);
    });
}

} // namespace

Result<SortReport> sort_file(const SortJob& job) {
    const std::size_t block = job.window->size();
    const MemoryPlan plan =
        plan_memory(block - std::min(block / 2, job.held_apart), job.record_length, job.threads);
    const BlockParts parts(job.window->data(), plan);
    platform::BinaryFile input;
    if (!input.open_read(job.input))
        return failure(Failure::InputNotFound, job.input);
    RecordReader reader(input, parts.reading());
    WindowLoader loader(reader);
    WindowSlot slots[2];

    const auto status = loader.load(parts.windows(), slots[0]);
    if (load_stopped(status))
        return load_failure(status, loader, Failure::FirstReadFailed, job.input);
    SortReport report;
    if (status == RecordReader::Status::End && slots[0].window.count() <= 1) {
        report.records = loader.records();
        return report;
    }

    std::optional<Stop> stop;
    if (status == RecordReader::Status::End) {
        input.close();
        stop = sort_in_one_window(job, parts, slots[0].window, loader.line_end());
    } else {
        auto runs = write_runs(job, parts, loader, slots, status);
        if (const Stop* failed = stop_of(runs))
            return *failed;
        input.close();
        stop = merge_runs_into_input(job, parts, std::get<SortedRuns>(runs), loader.line_end());
    }
    if (stop)
        return *stop;
    report.records = loader.records();
    report.sorted = true;
    return report;
}

} // namespace tarv::recseq
