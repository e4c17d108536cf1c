#include "workbench/session/config_file.hpp"

#include <cstdio>
#include <string>
#include <string_view>

#include "common/text.hpp"
#include "platform/replacement_file.hpp"
#include "platform/text_stream.hpp"

namespace tarv::workbench {

namespace {

// Lines are read in pieces of this size and joined: names on this host have no length limit.
constexpr std::size_t kConfigPieceMax = 4096;

struct Target {
    FileNames& names;
    Settings& settings;
};

void set_catalog(Target& t, std::string_view value) {
    t.names.catalog = FileSpec::from_full_name(value);
}

void set_index_directory(Target& t, std::string_view value) {
    t.names.index = FileSpec(kIndexFileName);
    t.names.index.path = value;
    t.names.index.build();
}

void set_template(Target& t, std::string_view value) {
    // No name: the standard template beside the program.
    t.names.template_file =
        value.empty() ? t.names.conversion_template : FileSpec::from_full_name(value);
}

void set_lines(Target& t, std::string_view value) {
    t.settings.lines_per_page = decimal_value(value);
    t.settings.lines_text = value;
    right_justify(t.settings.lines_text, 3, ' ');
}

void set_port(Target& t, std::string_view value) {
    // Four characters at most; a blank or colon they end in is no part of the port's name (it
    // would not be read back the same).
    t.settings.port = value.substr(0, 4);
    strip_trailing(t.settings.port, ' ');
    strip_trailing(t.settings.port, ':');
    strip_trailing(t.settings.port, ' ');
}

void set_destination(Target& t, std::string_view value) {
    t.names.destination = FileSpec::from_full_name(value);
}

void set_same_time(Target& t, std::string_view value) {
    // An empty value keeps the setting: a lone terminator would be written back as a NUL.
    if (!value.empty())
        t.settings.same_time = value.front();
}

struct Key {
    std::string_view key;
    void (*apply)(Target&, std::string_view);
};

// Keys compared with the upper-cased line. USING= is handled apart: it keeps its case.
constexpr Key kKeys[] = {
    {"PATH=", set_catalog},       {"TEMP=", set_index_directory},
    {"TPL=", set_template},       {"LINES=", set_lines},
    {"PORT=", set_port},          {"DEST=", set_destination},
    {"SAMETIME=", set_same_time},
};

constexpr std::string_view kUsingKey = "USING=";

bool starts_with_ignoring_case(std::string_view line, std::string_view key) {
    return line.size() >= key.size() && upper(line.substr(0, key.size())) == key;
}

void apply_line(Target& target, std::string_view line) {
    if (starts_with_ignoring_case(line, kUsingKey)) {
        target.settings.print_command = line.substr(kUsingKey.size());
        return;
    }
    const std::string upper_line = upper(line);
    for (const Key& key : kKeys) {
        if (std::string_view(upper_line).starts_with(key.key)) {
            key.apply(target, std::string_view(upper_line).substr(key.key.size()));
            return;
        }
    }
}

} // namespace

ConfigRead read_config(FileNames& names, Settings& settings, Reporter& reporter) {
    platform::TextReader in;
    if (!in.open(names.config.full_name)) {
        settings.port = "LPT1";
        return ConfigRead::Missing;
    }
    Target target{names, settings};
    platform::TextLine piece;
    std::string line;
    for (;;) {
        const platform::ReadStatus status = in.read_line(piece, kConfigPieceMax);
        if (status == platform::ReadStatus::Error) {
            reporter.file_error(names.config.full_name, FileVerb::Read);
            return ConfigRead::Failed;
        }
        if (status == platform::ReadStatus::End) {
            if (!line.empty())
                apply_line(target, clean_line(std::string_view(line)));
            return ConfigRead::Read;
        }
        line.append(piece.text);
        if (piece.has_end || in.at_end()) {
            apply_line(target, clean_line(std::string_view(line)));
            line.clear();
        }
    }
}

ConfigWrite write_config(const FileNames& names, const Settings& settings, Reporter& reporter) {
    // The new file takes the old one's place in one step: a crash or a full disk leaves the
    // old settings, never a truncated file.
    platform::ReplacementFile out;
    if (out.open(names.config.full_name) != platform::ReplaceError::None) {
        reporter.notice("Unable to write " + names.config.full_name + ". Config not saved.");
        return ConfigWrite::NotOpened;
    }
    const std::string lines[] = {
        "PATH=" + names.catalog.full_name + "\n",
        "TEMP=" + names.index.path + "\n",
        "TPL=" + names.template_file.full_name + "\n",
        "LINES=" + std::to_string(settings.lines_per_page) + "\n",
        "PORT=" + settings.port + "\n",
        "USING=" + settings.print_command + "\n",
        "DEST=" + names.destination.full_name + "\n",
        std::string("SAMETIME=") + settings.same_time + "\n",
    };
    bool written = true;
    for (const std::string& text : lines)
        written = written && out.write(text);
    if (!written || out.commit() != platform::ReplaceError::None) {
        reporter.file_error(names.config.full_name, FileVerb::Write);
        return ConfigWrite::WriteError;
    }
    return ConfigWrite::Written;
}

} // namespace tarv::workbench
