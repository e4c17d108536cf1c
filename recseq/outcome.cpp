/*
 * Maps each file failure to its message and exit code, filling the path into the message's one
 * placeholder. It also builds the allocation-failure and closing-summary texts.
 */
#include "recseq/outcome.hpp"

#include <array>

namespace tarv::recseq {
namespace {

struct FailureText {
    Failure which;
    const char* format; // "%s" stands for the path
    int code;
};

// Looked up by linear search, so the entries' order does not matter. Formats without a placeholder
// come back from fill unchanged.
constexpr std::array kFailureTexts{
    FailureText{Failure::InputNotFound, "\n%s not found.\n\n", kExitNotFound},
    FailureText{Failure::NotRegular, "\n%s is not a regular file.\n\n", kExitNotFound},
    FailureText{Failure::OutputNotOpened, "\n%s could not be opened for output.\n\n",
                kExitCannotOpen},
    FailureText{Failure::InputNotOpened, "\n%s could not be opened for input.\n\n",
                kExitCannotOpen},
    FailureText{Failure::FirstReadFailed, "Error reading input file.\n", kExitReadError},
    FailureText{Failure::ReadFailed, "Error reading %s\n", kExitReadError},
    FailureText{Failure::WriteFailed, "Error writing to %s\n", kExitWriteError},
    FailureText{Failure::OneOrNoRecords, "%s has one or no records\nNo sort performed\n", kExitOk},
};

// The format with its one placeholder ("%s", "%lu") replaced by `value`.
std::string fill(std::string_view format, std::string_view value) {
    std::string text(format);
    // Only the first '%' is replaced, and the letters l, u and s after it are removed with it:
    // "Error reading %s\n" with "a.dat" gives "Error reading a.dat\n", and "%lu" goes the same
    // way.
    const std::size_t at = text.find('%');
    if (at == std::string::npos)
        return text;
    std::size_t end = at + 1;
    while (end < text.size() && (text[end] == 'l' || text[end] == 'u' || text[end] == 's'))
        ++end;
    text.replace(at, end - at, value);
    return text;
}

} // namespace

Stop failure(Failure which, std::string_view path) {
    for (const FailureText& entry : kFailureTexts) {
        if (entry.which == which)
            return Stop{entry.code, fill(entry.format, path)};
    }
    // A failure with no entry ends with the write-error code and prints nothing.
    return Stop{kExitWriteError, {}};
}

Stop allocation_failure(std::uint64_t bytes) {
    return Stop{kExitNoMemory,
                fill("Unable to allocate %lu bytes of memory.\n", std::to_string(bytes))};
}

std::string summary(std::uint64_t records, std::uint64_t elapsed_seconds) {
    // Elapsed time 125 seconds reads "2 minutes and 5 seconds".
    return "\nSorted " + std::to_string(records) + " records in " +
           std::to_string(elapsed_seconds / 60) + " minutes and " +
           std::to_string(elapsed_seconds % 60) + " seconds.\n";
}

} // namespace tarv::recseq
