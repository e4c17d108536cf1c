#pragma once
// The sorter's command line: filepath [recl] [key ...] with quiet switches among the keys.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recseq/outcome.hpp"

namespace tarv::recseq {

inline constexpr int kMaxRecordLength = 1024;
inline constexpr std::size_t kMaxParameters = 7;
inline constexpr std::size_t kMaxKeyTextLength = 10;

struct CommandLine {
    std::string input_path; // as typed
    int record_length = kMaxRecordLength;
    std::vector<std::string> key_texts; // upper-cased, in the order given
    bool quiet = false;

    // Room for a record, its CR and LF, and a terminating zero.
    int slot_size() const { return record_length + 3; }
};

// The decimal number made of the digits at the start of `text` (no sign, no blanks); nothing
// when it does not start with a digit. Values too large for 64 bits are held at the largest.
std::optional<std::uint64_t> leading_number(std::string_view text);

// Reads the parameters after the program name. Checks the command line in the users' order:
// no parameter, the record length, too many parameters, then each key text.
Result<CommandLine> parse_command_line(const std::vector<std::string>& args);

} // namespace tarv::recseq
