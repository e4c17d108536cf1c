#include "recseq/program.hpp"

#include <chrono>
#include <cstdio>

#include "platform/binary_copy.hpp"
#include "platform/binary_file.hpp"
#include "platform/environment.hpp"
#include "platform/file_identity.hpp"
#include "platform/file_ops.hpp"
#include "platform/memory_budget.hpp"
#include "platform/name_resolver.hpp"
#include "recseq/command_line.hpp"
#include "recseq/default_key.hpp"
#include "recseq/file_names.hpp"
#include "recseq/key_order.hpp"
#include "recseq/outcome.hpp"
#include "recseq/parallel.hpp"
#include "recseq/settings.hpp"
#include "recseq/sorter.hpp"
#include "recseq/window.hpp"

namespace tarv::recseq {
namespace {

using Clock = std::chrono::steady_clock;

void say(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

int finish(const Stop& stop) {
    say(stop.text);
    return stop.code;
}

// The key table from the key texts; empty when none are given.
Result<std::vector<SortKey>> given_keys(const CommandLine& line) {
    if (line.key_texts.empty())
        return std::vector<SortKey>{};
    return build_key_table(line.key_texts, line.slot_size());
}

// The default key read from the file.
Result<std::vector<SortKey>> default_keys(const CommandLine& line, const FileNames& names) {
    auto key = default_key(names.input, line.input_path, line.slot_size());
    if (const Stop* stop = stop_of(key))
        return *stop;
    return std::vector<SortKey>{std::get<SortKey>(key)};
}

// The backup: a copy of the input beside it. A backup name that is the input itself (an input
// with the extension .BAK) cannot hold the old contents, so it counts as a backup that cannot
// be opened. The copy replaces an earlier backup only when it is whole: one that breaks off (a
// full disk) leaves the earlier backup as it was.
std::optional<Stop> make_backup(const FileNames& names) {
    if (platform::same_file(names.input, names.backup)) {
        return failure(Failure::OutputNotOpened, names.backup);
    }
    switch (platform::copy_file_whole(names.input, names.backup)) {
    case platform::CopyResult::Ok:
        return std::nullopt;
    case platform::CopyResult::OpenSourceFailed:
        return failure(Failure::InputNotOpened, names.input);
    case platform::CopyResult::OpenDestinationFailed:
        return failure(Failure::OutputNotOpened, names.backup);
    case platform::CopyResult::ReadFailed:
        return failure(Failure::ReadFailed, names.input);
    case platform::CopyResult::WriteFailed:
        break;
    }
    return failure(Failure::WriteFailed, names.backup);
}

// Creates the temporary file, watched so it is removed on every way out. A temporary name that
// is the input itself (an input with the extension .$$$) cannot be used.
std::optional<Stop> open_temp(const FileNames& names, platform::ScratchGuard& guard,
                              platform::BinaryFile& temp) {
    if (platform::same_file(names.temp, names.input)) {
        return failure(Failure::OutputNotOpened, names.temp);
    }
    guard.arm(platform::resolve_name(names.temp));
    if (!temp.open_write(names.temp)) {
        guard.dismiss();
        return failure(Failure::OutputNotOpened, names.temp);
    }
    return std::nullopt;
}

// The backup made on a thread of its own while the sort reads and sorts the input, which it
// only reads. It is complete before the sorted file is begun and before any other outcome is
// reported; its failure is reported in place of what came after it. On one thread it is made
// at once.
class Backup {
public:
    Backup(const FileNames& names, std::size_t threads) {
        if (threads > 1)
            copying_.start([this, names] { stop_ = make_backup(names); });
        else
            stop_ = make_backup(names);
    }
    // Waits for the copy; the stop for its failure, if it failed.
    std::optional<Stop> result() {
        copying_.wait();
        return stop_;
    }

private:
    std::optional<Stop> stop_;
    BackgroundTask copying_;
};

// The thread that copies the backup reads through a buffer of this size, outside the sort's
// block: the sort leaves as much of its block unused.
constexpr std::size_t kBackupBuffer = std::size_t{1} << 20;

int sort_run(const std::vector<std::string>& args, std::uint64_t memory_floor) {
    const Clock::time_point start = Clock::now();

    auto parsed = parse_command_line(args);
    if (const Stop* stop = stop_of(parsed))
        return finish(*stop);
    const CommandLine& line = std::get<CommandLine>(parsed);
    auto keys = given_keys(line);
    if (const Stop* stop = stop_of(keys))
        return finish(*stop);
    // The environment is checked with the command line, before any file is opened.
    auto read = read_settings(memory_floor);
    if (const Stop* stop = stop_of(read))
        return finish(*stop);
    const Settings& settings = std::get<Settings>(read);
    const TempDirectory temp_dir = temp_directory(platform::get_env("TEMP"));
    const FileNames names = build_file_names(line.input_path, temp_dir);

    // A FIFO would hold the sorter at its open, and its text would be gone once the backup read
    // it; a device such as /dev/zero never ends. Only a regular file is sorted.
    if (platform::is_special_file(names.input))
        return finish(failure(Failure::NotRegular, names.input));
    if (std::get<std::vector<SortKey>>(keys).empty())
        keys = default_keys(line, names);
    if (const Stop* stop = stop_of(keys))
        return finish(*stop);
    const KeyOrder order(std::get<std::vector<SortKey>>(keys));

    {
        platform::BinaryFile check;
        if (!check.open_read(names.input))
            return finish(failure(Failure::InputNotFound, names.input));
    }
    // The sorted file takes the input's place by a rename, which its directory alone allows: a
    // file the user may not write (read-only, another's) is refused before anything is made.
    if (!platform::may_write(names.input))
        return finish(failure(Failure::OutputNotOpened, names.input));
    const std::size_t threads = settings.threads;
    Backup backup(names, threads);
    // Every way out from here waits for the backup; its failure is reported first.
    auto end_with = [&backup](const Stop& stop) { return finish(backup.result().value_or(stop)); };

    platform::BinaryFile input;
    if (!input.open_read(names.input))
        return end_with(failure(Failure::InputNotFound, names.input));
    platform::ScratchGuard temp_guard;
    platform::BinaryFile temp;
    if (auto stop = open_temp(names, temp_guard, temp))
        return end_with(*stop);

    const std::size_t slot_size = static_cast<std::size_t>(line.slot_size());
    const std::uint64_t bytes = window_bytes(settings.memory, slot_size);
    platform::MemoryBlock window;
    if (!window.allocate(bytes))
        return end_with(allocation_failure(bytes));
    input.close();

    SortJob job;
    job.input = names.input;
    job.temp_name = names.temp;
    job.temp = &temp;
    job.order = &order;
    job.record_length = slot_size - 1;
    job.window = &window;
    job.threads = threads;
    job.held_apart = threads > 1 ? kBackupBuffer : 0;
    job.before_output = [&backup] { return backup.result(); };
    auto sorted = sort_file(job);
    if (const Stop* stop = stop_of(sorted))
        return end_with(*stop);

    const SortReport& report = std::get<SortReport>(sorted);
    if (!report.sorted)
        return end_with(failure(Failure::OneOrNoRecords, names.input));
    if (auto stop = backup.result())
        return finish(*stop);
    if (!line.quiet) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start);
        say(summary(report.records, static_cast<std::uint64_t>(elapsed.count())));
    }
    return kExitOk;
}

} // namespace

int run_program(const std::vector<std::string>& args, std::uint64_t memory_floor) {
    const int code = sort_run(args, memory_floor);
    // Messages that could not be written make no success, whatever the sort did.
    const bool console_failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    return console_failed && code == kExitOk ? kExitWriteError : code;
}

} // namespace tarv::recseq
