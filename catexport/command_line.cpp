/*
 * Turns arguments into Options and collects any error as message text, where an empty error means
 * success. Arguments that do not start with '-', a lone "-", empty ones and all arguments after
 * "--" are catalog names; the rest are taken one by one as options. The flags -t, -o and -f take
 * their value either attached or from the next argument. Parsing stops at the first refused
 * option; otherwise check_combination judges the options as a whole.
 */
#include "catexport/command_line.hpp"

#include <array>
#include <cstdio>
#include <string_view>

#include "catexport/messages.hpp"

namespace tarv::catexport {

namespace {

struct FormatName {
    std::string_view name;
    OutputFormat format;
};

constexpr std::array<FormatName, 3> kFormats = {{
    {"csv", OutputFormat::Csv},
    {"jsonl", OutputFormat::JsonLines},
    {"sqlite", OutputFormat::Sqlite},
}};

// The first call only measures; the buffer then takes size+1 because the string's storage includes
// the terminator, and a negative size gives an empty string.
std::string formatted(const char* format, const std::string& value) {
    const int size = std::snprintf(nullptr, 0, format, value.c_str());
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, value.c_str());
    return text;
}

// An option with a value: "-o OUT" or "-oOUT". False (and the message) when the value is missing.
bool take_value(const std::vector<std::string>& args, std::size_t& i, std::string& value,
                std::string& error) {
    const std::string& arg = args[i];
    // An attached value: "-fcsv" gives "csv".
    if (arg.size() > 2) {
        value = arg.substr(2);
        return true;
    }
    if (i + 1 >= args.size()) {
        error = formatted(kMissingValueFormat, arg);
        return false;
    }
    // Advancing i makes the caller's loop skip the consumed value.
    value = args[++i];
    return true;
}

bool set_format(const std::string& name, Options& options, std::string& error) {
    for (const FormatName& f : kFormats) {
        if (f.name == name) {
            options.format = f.format;
            return true;
        }
    }
    error = formatted(kBadFormatFormat, name);
    return false;
}

// One option at args[i] (its value may take the next argument); false with the message when it
// is refused.
bool take_option(const std::vector<std::string>& args, std::size_t& i, Options& options,
                 std::string& error) {
    const std::string& arg = args[i];
    if (arg == "--unique") {
        options.unique = true;
        return true;
    }
    if (arg == "--append") {
        options.append = true;
        return true;
    }
    if (arg == "--bytes") {
        options.bytes = true;
        return true;
    }
    std::string value;
    // Only the first two characters are compared, which is what lets a value be attached, as in
    // "-ojsonl".
    const std::string_view flag = std::string_view(arg).substr(0, 2);
    if (flag == "-t" || flag == "-o" || flag == "-f") {
        if (!take_value(args, i, value, error))
            return false;
        if (flag == "-t")
            options.template_name = value;
        else if (flag == "-o")
            options.output = value;
        else
            return set_format(value, options, error);
        return true;
    }
    error = formatted(kUnknownOptionFormat, arg);
    return false;
}

// What the options ask together that cannot be done.
std::string check_combination(const Options& options) {
    // The checks' order decides which message is shown when more than one applies.
    if (options.catalogs.empty())
        return std::string(kNoCatalog);
    if (options.format == OutputFormat::Sqlite && !options.output)
        return std::string(kDatabaseNeedsOut);
    if (options.append && !options.output)
        return std::string(kAppendNeedsOut);
    // With --unique each catalog is read twice (find_duplicates, then the export), so a catalog
    // name that means standard input is refused.
    if (options.unique) {
        for (const std::string& catalog : options.catalogs)
            if (is_standard_input(catalog))
                return std::string(kUniqueReadsTwice);
    }
    return {};
}

} // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    bool options_over = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument are kept as catalog names, not options.
        if (options_over || arg == "-" || arg.empty() || arg[0] != '-') {
            parsed.options.catalogs.push_back(arg);
        } else if (arg == "--") {
            options_over = true;
        } else if (!take_option(args, i, parsed.options, parsed.error)) {
            return parsed;
        }
    }
    parsed.error = check_combination(parsed.options);
    return parsed;
}

} // namespace tarv::catexport
