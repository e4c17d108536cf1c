#pragma once
// One catalog entry as read: where it starts, its two header lines as the scan holds them, and
// the lines after them up to the next entry.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::catexport {

class EntryLines {
public:
    std::uint64_t offset = 0; // of the first header line, in the catalog
    std::string line1;        // cleaned, at most the scan's header length
    std::string line2;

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
