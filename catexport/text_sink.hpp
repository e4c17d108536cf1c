#pragma once
// Records written as CSV or JSON Lines, to a file that takes its destination's place only when
// the run is whole, or to a stream (standard output).

#include <cstdio>
#include <string>

#include "catexport/record_sink.hpp"
#include "catexport/text_encoding.hpp"
#include "platform/replacement_file.hpp"

namespace tarv::catexport {

enum class TextFormat { Csv, JsonLines };

class TextSink : public RecordSink {
public:
    TextSink(TextFormat format, TextMode mode) : format_(format), mode_(mode) {}

    // Writes into a replacement of `destination`; with `append`, the new records follow the
    // destination's present contents (a CSV header row only when it has none). False (and the
    // failure) when it cannot be started.
    bool open_file(const std::string& destination, bool append);
    // Writes to a stream that stays its owner's, named in messages as `name`.
    void open_stream(std::FILE* stream, std::string name);

    bool begin_catalog(std::string_view) override { return true; }
    bool add(const ExportRecord& record) override;
    // The text of a record, appended: what add() writes. Safe on several threads at once.
    void format(const ExportRecord& record, std::string& out) const;
    // Writes records formatted by format().
    bool add_formatted(std::string_view text);
    bool end_catalog(const CatalogCounts&) override { return true; }
    bool commit() override;

private:
    bool copy_present_contents(const std::string& destination);
    bool flush();

    TextFormat format_;
    TextMode mode_;
    platform::ReplacementFile file_;
    std::FILE* stream_ = nullptr;
    std::string name_;
    std::string buffer_;
    bool header_due_ = true;
};

} // namespace tarv::catexport
