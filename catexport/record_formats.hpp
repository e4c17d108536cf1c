#pragma once
// A record as a CSV row (RFC 4180: a header row, fields quoted where they must be, CR LF after
// each row) or as a line of JSON Lines (one object per line, LF after it).

#include <array>
#include <string>
#include <string_view>

#include "catexport/export_record.hpp"
#include "catexport/text_encoding.hpp"

namespace tarv::catexport {

// The fields of a record, in the order of the CSV columns and the JSON members.
inline constexpr std::array<std::string_view, 14> kRecordFieldNames = {
    "catalog", "offset", "library", "name",      "extension", "type",     "uploader",
    "size",    "count",  "date",    "date_text", "title",     "keywords", "description"};

// The CSV header row.
void append_csv_header(std::string& out);
void append_csv_row(std::string& out, const ExportRecord& record);

// In UTF-8 mode the record's texts are UTF-8 and go out as they are (control characters
// escaped); in byte mode every byte over 0x7F is escaped as \u00XX, the Latin-1 character of that
// number, so that the line is still valid JSON.
void append_json_line(std::string& out, const ExportRecord& record, TextMode mode);

} // namespace tarv::catexport
