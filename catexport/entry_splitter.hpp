#pragma once
// Cuts a catalog's lines into entries as the workbench's scan does.
//
// An entry starts at a line the template's markers recognise; the line after it is its second
// header line, and the line after that closes its header without being looked at. An entry that
// fits the index runs on to the next line the markers recognise; one that does not (a bad field,
// or a field too long for its column) is rejected, and the scan looks again from its second
// line on, so that an entry whose first line stood there is not lost. The catalog's end
// completes an entry whose header lines are its last lines.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "catexport/entry_lines.hpp"
#include "common/entry_fields.hpp"
#include "common/template_table.hpp"
#include "platform/text_stream.hpp"

namespace tarv::catexport {

// Whether an entry's header lines make an index record: no field test failed and every field
// fits its column.
bool entry_fits_index(const TemplateTable& table, std::string_view line1, std::string_view line2,
                      std::uint64_t offset);
// The same for fields cut already.
bool fields_fit_index(const EntryFields& fields, std::uint64_t offset);

class EntrySplitter {
public:
    // `accepted` gets every entry that fits the index, once its last line has been read (it may
    // take the lines, leaving others in their place); `rejected` the offset of every other one.
    using AcceptedEntry = std::function<void(EntryLines&)>;
    using RejectedEntry = std::function<void(std::uint64_t offset)>;

    // Collected: an accepted entry comes with its lines after the header. Spanned: only with
    // where they stand (body_start, body_end), for a catalog that can be read there again; the
    // lines inside an entry then need not be fed at all (see wants_marked_lines_only).
    enum class Body { Collected, Spanned };

    // Judged: every entry handed on fits the index. Deferred: an entry whose judgement cannot
    // change where the next entry starts is handed on unjudged (EntryLines::judged false), and
    // counted neither accepted nor rejected here.
    enum class Judgement { Judged, Deferred };

    EntrySplitter(const TemplateTable& table, AcceptedEntry accepted, RejectedEntry rejected,
                  Body body = Body::Collected, Judgement judgement = Judgement::Judged)
        : table_(table), accepted_(std::move(accepted)), rejected_(std::move(rejected)),
          body_(body), judgement_(judgement) {}

    // One line as the reader cut it (pieces of kCatalogLineMax characters).
    void feed(const platform::TextLine& line);
    // The end of the text, at byte `text_end`: completes the entry in progress.
    void finish(std::uint64_t text_end);

    // The entry whose lines after the header are still being read (a pass that stops before the
    // text ends leaves it so); nothing when there is none.
    EntryLines* entry_in_progress() { return state_ == State::InBody ? &entry_ : nullptr; }
    // The offset of the first line that began an entry so far.
    std::optional<std::uint64_t> first_entry_start() const { return first_start_; }

    // Whether the next lines matter only when they may begin an entry: lines without the first
    // marker's character at its column may then be passed over unfed.
    bool wants_marked_lines_only() const {
        return state_ == State::Seeking || (state_ == State::InBody && body_ == Body::Spanned);
    }

private:
    enum class State { Seeking, FirstHeld, SecondHeld, InBody };

    // A line as the scan saw it, kept while its entry's header is not judged yet.
    struct HeldPiece {
        std::string text;
        std::uint64_t start = 0;
        bool continues = false;
    };

    void feed_piece(std::string_view text, std::uint64_t start, bool continues);
    void start_entry(std::string_view text, std::uint64_t start);
    // The header is complete: true when the entry fits; else it has been rejected and the scan
    // has looked at its second line again.
    bool judge_header(std::string_view third, bool third_continues);
    void deliver(std::uint64_t body_end);

    const TemplateTable& table_;
    AcceptedEntry accepted_;
    RejectedEntry rejected_;
    Body body_;
    Judgement judgement_;
    State state_ = State::Seeking;
    EntryLines entry_;
    HeldPiece second_;
    std::optional<std::uint64_t> first_start_;
};

} // namespace tarv::catexport
