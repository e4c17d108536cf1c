/*
 * Parses a template stream line by line into a TemplateTable. Lines starting with '-' fill the
 * entry markers, lines starting with a field key fill that field's line, column and width, and
 * empty or blank-led lines are skipped. read_template resets the table first and checks that every
 * field has nonzero values once the stream ends. Failures go to the Reporter, and the stream is
 * closed on every path out.
 */
#include "common/template_reader.hpp"

#include <string>

#include "common/text.hpp"

namespace tarv {

namespace {

// Template lines are read this many characters at a time; a longer line comes in pieces.
constexpr std::size_t kTemplateLineMax = 80;

constexpr std::string_view kMissingValue = "Missing or zero value in template.";

enum class LineResult { Done, BadMarker };

// "-text,position": the text up to the first comma; "S" or "s" for anywhere, else a column.
LineResult read_marker_line(std::string_view line, TemplateTable& table, std::size_t& count) {
    const std::string_view rest = line.substr(1);
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos)
        return LineResult::BadMarker;
    // Marker lines beyond the table's two slots are counted but not stored, so a third marker is
    // accepted and dropped.
    if (count < table.markers.size()) {
        EntryMarker& marker = table.markers[count];
        marker.text.assign(rest.substr(0, comma));
        const std::string_view position = rest.substr(comma + 1);
        // Only the first character is checked, so "S12" also means anywhere; otherwise
        // decimal_value parses the position, giving 0 (slot unused) for text with no leading
        // digits.
        if (!position.empty() && (position.front() == 'S' || position.front() == 's'))
            marker.position = kAnywhere;
        else
            marker.position = decimal_value(position);
    }
    ++count;
    return LineResult::Done;
}

// "KEY=line,column,width": three numbers, each up to the next comma; a missing one is 0.
void read_field_line(std::string_view values, FieldLocation& where) {
    int* const targets[] = {&where.line, &where.column, &where.width};
    for (int* target : targets) {
        // With no comma, substr(0, npos) takes the whole rest and the later targets read an empty
        // view, so "LIB=3,5" gives width 0.
        const std::size_t comma = values.find(',');
        *target = decimal_value(values.substr(0, comma));
        values = comma == std::string_view::npos ? std::string_view() : values.substr(comma + 1);
    }
}

void read_line_into(std::string_view line, TemplateTable& table) {
    for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
        // The first key that prefixes the line wins; a line matching no key is ignored.
        if (line.starts_with(kFieldKeys[i])) {
            read_field_line(line.substr(kFieldKeys[i].size()), table.fields[i]);
            return;
        }
    }
}

bool complete(const TemplateTable& table) {
    for (const FieldLocation& where : table.fields) {
        if (where.line == 0 || where.column == 0 || where.width == 0)
            return false;
    }
    return true;
}

TemplateRead give_up(platform::TextReader& stream, Reporter& reporter, std::string_view message) {
    reporter.notice(message);
    reporter.catalog_given_up();
    stream.close();
    return TemplateRead::Malformed;
}

} // namespace

TemplateRead read_template(platform::TextReader& stream, std::string_view name,
                           TemplateTable& table, Reporter& reporter) {
    // The reset keeps values from an earlier template from passing the completeness check.
    table = TemplateTable{};
    std::size_t marker_count = 0;
    platform::TextLine line;
    for (;;) {
        const platform::ReadStatus status = stream.read_line(line, kTemplateLineMax);
        if (status == platform::ReadStatus::End)
            break;
        if (status == platform::ReadStatus::Error) {
            reporter.file_error(name, FileVerb::Read);
            stream.close();
            return TemplateRead::ReadError;
        }
        const std::string_view text = line.text;
        if (text.empty() || text.front() == ' ')
            continue;
        if (text.front() == '-') {
            if (read_marker_line(text, table, marker_count) == LineResult::BadMarker) {
                std::string message = "ERROR in template: [";
                message.append(text);
                message.append("]\n");
                return give_up(stream, reporter, message);
            }
            continue;
        }
        read_line_into(text, table);
    }
    if (!complete(table))
        return give_up(stream, reporter, kMissingValue);
    stream.close();
    return TemplateRead::Complete;
}

} // namespace tarv
