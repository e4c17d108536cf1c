#include "catexport/entry_splitter.hpp"

#include <algorithm>

#include "common/entry_fields.hpp"
#include "common/entry_recognition.hpp"
#include "common/entry_scanner.hpp"
#include "common/index_record.hpp"
#include "common/text.hpp"

namespace tarv::catexport {

bool entry_fits_index(const TemplateTable& table, std::string_view line1, std::string_view line2,
                      std::uint64_t offset) {
    const EntryFields fields = process_entry(table, line1, line2);
    if (fields.bad)
        return false;
    thread_local std::string record;
    format_record(record, {fields.name, fields.extension, fields.uploader, fields.library,
                           fields.type, fields.size, fields.count, fields.date.text(),
                           static_cast<std::int64_t>(offset)});
    return record.size() == kIndexRecordLength;
}

namespace {

// A header line as the scan keeps it: cleaned and cut to the header length.
std::string_view header_line(std::string_view text) {
    const std::string_view cleaned = clean_line(text);
    return cleaned.substr(0, std::min(cleaned.size(), kHeaderLineMax));
}

bool begins_entry_piece(const TemplateTable& table, std::string_view text, bool continues) {
    return !continues && is_entry_first_line(table, clean_line(text));
}

} // namespace

void EntrySplitter::feed(const platform::TextLine& line) {
    feed_piece(line.text, line.start, line.continues);
}

void EntrySplitter::start_entry(std::string_view text, std::uint64_t start) {
    entry_.offset = start;
    entry_.line1.assign(header_line(text));
    entry_.line2.clear();
    entry_.clear_body();
    state_ = State::FirstHeld;
}

void EntrySplitter::feed_piece(std::string_view text, std::uint64_t start, bool continues) {
    switch (state_) {
    case State::Seeking:
        if (begins_entry_piece(table_, text, continues))
            start_entry(text, start);
        return;
    case State::FirstHeld:
        entry_.line2.assign(header_line(text));
        second_.text.assign(text);
        second_.start = start;
        second_.continues = continues;
        state_ = State::SecondHeld;
        return;
    case State::SecondHeld:
        if (judge_header()) {
            entry_.add_line(text);
            state_ = State::InBody;
        } else {
            // The rejected entry's second line has been looked at again; this line goes on
            // from whatever that left.
            feed_piece(text, start, continues);
        }
        return;
    case State::InBody:
        if (begins_entry_piece(table_, text, continues)) {
            deliver();
            start_entry(text, start);
        } else if (continues) {
            entry_.continue_line(text);
        } else {
            entry_.add_line(text);
        }
        return;
    }
}

bool EntrySplitter::judge_header() {
    if (entry_fits_index(table_, entry_.line1, entry_.line2, entry_.offset))
        return true;
    rejected_(entry_.offset);
    state_ = State::Seeking;
    if (begins_entry_piece(table_, second_.text, second_.continues))
        start_entry(second_.text, second_.start);
    return false;
}

void EntrySplitter::deliver() {
    accepted_(entry_);
    state_ = State::Seeking;
}

void EntrySplitter::finish() {
    // An entry rejected here may leave one that starts at its second line; that one has no
    // second line of its own, so the rounds end.
    for (;;) {
        switch (state_) {
        case State::Seeking:
            return;
        case State::FirstHeld:
            // A catalog that ends after an entry's first line: its second line is empty.
            entry_.line2.clear();
            second_ = {};
            state_ = State::SecondHeld;
            break;
        case State::SecondHeld:
            if (judge_header()) {
                deliver();
                return;
            }
            break;
        case State::InBody:
            deliver();
            return;
        }
    }
}

} // namespace tarv::catexport
