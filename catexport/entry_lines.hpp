#pragma once
// One catalog entry as read: where it starts, its two header lines as the scan holds them, and
// the lines after them up to the next entry.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarv::catexport {

class EntryLines {
public:
    std::uint64_t offset = 0; // of the first header line, in the catalog
    std::string line1;        // cleaned, at most the scan's header length
    std::string line2;
    // Where the lines after the header lines stand in the catalog: from body_start up to (not
    // including) body_end. A reader that does not collect them leaves them to be read there.
    std::uint64_t body_start = 0;
    std::uint64_t body_end = 0;
    // Whether the header was found to fit the index. An entry handed on unjudged runs to the
    // same next entry either way (neither its second nor its third line begins one), so the
    // judgement is left to whoever makes its record.
    bool judged = true;

    void clear_body() {
        body_.clear();
        ends_.clear();
    }
    // A new line after the header lines, or more of the last one (a long line read in pieces).
    void add_line(std::string_view text) {
        body_.append(text);
        ends_.push_back(body_.size());
    }
    void continue_line(std::string_view text) {
        if (ends_.empty()) {
            add_line(text);
            return;
        }
        body_.append(text);
        ends_.back() = body_.size();
    }

    void swap(EntryLines& other) noexcept {
        std::swap(offset, other.offset);
        std::swap(body_start, other.body_start);
        std::swap(body_end, other.body_end);
        std::swap(judged, other.judged);
        line1.swap(other.line1);
        line2.swap(other.line2);
        body_.swap(other.body_);
        ends_.swap(other.ends_);
    }

    std::size_t line_count() const { return ends_.size(); }
    std::string_view line(std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(body_).substr(start, ends_[i] - start);
    }

private:
    std::string body_;
    std::vector<std::size_t> ends_;
};

} // namespace tarv::catexport
