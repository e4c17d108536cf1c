/*
 * Parses the sorter's arguments into a CommandLine. The first argument is the input path, the
 * second an optional record length, and the rest are quiet switches or key texts. A rejected
 * argument ends parsing with the command-line exit status and the usage text, sometimes preceded
 * by a specific message.
 */
#include "recseq/command_line.hpp"

#include <limits>

#include "common/text.hpp"
#include "recseq/usage.hpp"

namespace tarv::recseq {
namespace {

Stop usage_stop(std::string before = {}) {
    return Stop{kExitCommandLine, std::move(before) + usage_text()};
}

bool is_quiet_switch(std::string_view text) {
    auto is_q = [](char c) { return c == 'Q' || c == 'q'; };
    // A Q or q as the first or second character makes a switch, so "Q", "/Q" and "-q" all match,
    // as does any text starting with Q.
    return (!text.empty() && is_q(text[0])) || (text.size() > 1 && is_q(text[1]));
}

// The record length parameter: a number 1 to 1024 at the start of the text, and no "-" in it
// (a key given in its place).
std::optional<int> record_length(std::string_view text) {
    // A '-' anywhere rejects the text, even when it starts with a valid number, as "80-90" does.
    if (text.find('-') != std::string_view::npos)
        return std::nullopt;
    const auto value = leading_number(text);
    // Only leading digits count, so "80X" gives 80, while "0" fails and "2000" fails. An
    // overflowing value, held at the maximum, fails too.
    if (!value || *value < 1 || *value > static_cast<std::uint64_t>(kMaxRecordLength)) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

} // namespace

std::optional<std::uint64_t> leading_number(std::string_view text) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::size_t i = 0;
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Once the next step would pass 64 bits, the value sticks at kMax, and every later digit
        // keeps it there.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    if (i == 0)
        return std::nullopt;
    return value;
}

Result<CommandLine> parse_command_line(const std::vector<std::string>& args) {
    if (args.empty())
        return usage_stop();

    CommandLine line;
    line.input_path = args[0];
    if (args.size() >= 2) {
        const auto length = record_length(args[1]);
        if (!length)
            return usage_stop();
        line.record_length = *length;
    }
    // This is checked after the length, so a bad length is reported first. Seven parameters allow
    // the path, the length and five more.
    if (args.size() > kMaxParameters)
        return usage_stop("Too many parameters.\n");

    // Keys start at the third argument; with one or two arguments the list stays empty.
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& text = args[i];
        if (is_quiet_switch(text)) {
            line.quiet = true;
            continue;
        }
        // Quiet switches are tested first, so they are exempt from the ten-character limit.
        if (text.size() > kMaxKeyTextLength) {
            return usage_stop("Parameter '" + text + "' too long.");
        }
        line.key_texts.push_back(upper(text));
    }
    return line;
}

} // namespace tarv::recseq
