#include "catexport/entry_splitter.hpp"

#include <algorithm>

#include "common/entry_fields.hpp"
#include "common/entry_recognition.hpp"
#include "common/entry_scanner.hpp"
#include "common/text.hpp"

namespace tarv::catexport {

// Whether an entry's record is the index's 60 characters: format_record pads every field to its
// columns and lets a longer one run on, so it is exactly when every field fits its columns.
bool fields_fit_index(const EntryFields& fields, std::uint64_t offset) {
    constexpr std::uint64_t kOffsetLimit = 100'000'000'000; // 11 digits
    struct Column {
        std::string_view text;
        std::size_t width;
    };
    const Column columns[] = {
        {strip_trailing(fields.name, ' '), 6},      {strip_trailing(fields.extension, ' '), 3},
        {strip_trailing(fields.uploader, ' '), 12}, {trimmed(fields.library), 2},
        {strip_trailing(fields.type, ' '), 3},      {strip_trailing(fields.size, ' '), 9},
        {strip_trailing(fields.count, ' '), 6},     {strip_trailing(fields.date.text(), ' '), 8},
    };
    for (const Column& column : columns) {
        if (column.text.size() > column.width)
            return false;
    }
    return !fields.bad && offset < kOffsetLimit;
}

bool entry_fits_index(const TemplateTable& table, std::string_view line1, std::string_view line2,
                      std::uint64_t offset) {
    const EntryFields fields = process_entry(table, line1, line2);
    return fields_fit_index(fields, offset);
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
    if (!first_start_)
        first_start_ = start;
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
        if (judge_header(text, continues)) {
            entry_.body_start = start;
            if (body_ == Body::Collected)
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
            deliver(start);
            start_entry(text, start);
        } else if (body_ == Body::Spanned) {
            return;
        } else if (continues) {
            entry_.continue_line(text);
        } else {
            entry_.add_line(text);
        }
        return;
    }
}

bool EntrySplitter::judge_header(std::string_view third, bool third_continues) {
    entry_.judged = judgement_ == Judgement::Judged ||
                    begins_entry_piece(table_, second_.text, second_.continues) ||
                    begins_entry_piece(table_, third, third_continues);
    if (!entry_.judged || entry_fits_index(table_, entry_.line1, entry_.line2, entry_.offset))
        return true;
    rejected_(entry_.offset);
    state_ = State::Seeking;
    if (begins_entry_piece(table_, second_.text, second_.continues))
        start_entry(second_.text, second_.start);
    return false;
}

void EntrySplitter::deliver(std::uint64_t body_end) {
    entry_.body_end = body_end;
    accepted_(entry_);
    state_ = State::Seeking;
}

void EntrySplitter::finish(std::uint64_t text_end) {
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
            // No third line: an empty one stands for it.
            if (judge_header({}, false)) {
                entry_.body_start = text_end;
                deliver(text_end);
                return;
            }
            break;
        case State::InBody:
            deliver(text_end);
            return;
        }
    }
}

} // namespace tarv::catexport
