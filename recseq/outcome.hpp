#pragma once
// How a run of the sorter ends: an exit code and the text printed on the way out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tarv::recseq {

enum ExitCode : int {
    kExitOk = 0,
    kExitCommandLine = 1,
    kExitNotFound = 4,
    kExitCannotOpen = 8,
    kExitReadError = 12,
    kExitNoMemory = 16,
    kExitWriteError = 20,
};

// The program stops here: print `text` on the standard output and end with `code`.
struct Stop {
    int code = kExitOk;
    std::string text;
};

// A value, or the reason the program stops.
template <class T>
using Result = std::variant<T, Stop>;

template <class T>
const Stop* stop_of(const Result<T>& result) {
    return std::get_if<Stop>(&result);
}

// The failures of file work, each with its message and exit code.
enum class Failure {
    InputNotFound,   // input cannot be opened
    NotRegular,      // input is a FIFO or a device
    OutputNotOpened, // a file cannot be created or opened for writing
    InputNotOpened,  // the source of a copy cannot be opened
    FirstReadFailed, // a read failed while the first window was loaded
    ReadFailed,      // a read failed later
    WriteFailed,     // a write failed
    OneOrNoRecords,  // nothing to sort (not a failure: exit code 0)
};

// The stop for a failure that names a file.
Stop failure(Failure which, std::string_view path);
// "Unable to allocate ..." for a window of `bytes`.
Stop allocation_failure(std::uint64_t bytes);
// The closing summary line.
std::string summary(std::uint64_t records, std::uint64_t elapsed_seconds);

} // namespace tarv::recseq
