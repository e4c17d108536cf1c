#pragma once
// catexport's command line: the options and the catalogs named.

#include <optional>
#include <string>
#include <vector>

namespace tarv::catexport {

enum class OutputFormat { Csv, JsonLines, Sqlite };

struct Options {
    std::optional<std::string> template_name; // -t; TARVSTD.TPL found as pullgen finds it
    OutputFormat format = OutputFormat::Csv;
    std::optional<std::string> output; // -o; standard output when absent
    bool unique = false;
    bool append = false;
    bool bytes = false;
    std::vector<std::string> catalogs; // as given; "-" is standard input
};

// The options, or the message that refuses the command line (a line of its own, the usage text
// to follow).
struct ParsedCommandLine {
    Options options;
    std::string error; // empty when the command line is good
};

ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

// "-" names standard input.
inline bool is_standard_input(const std::string& catalog) {
    return catalog == "-";
}

} // namespace tarv::catexport
