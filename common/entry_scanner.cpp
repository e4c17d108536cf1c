#include "common/entry_scanner.hpp"

#include <algorithm>

#include "common/entry_recognition.hpp"

namespace tarv {

namespace {

std::string_view header_part(std::string_view line) {
    return line.substr(0, std::min(line.size(), kHeaderLineMax));
}

} // namespace

bool EntryScanner::feed(std::string_view line, std::uint64_t position) {
    switch (state_) {
    case State::Seeking:
        if (is_entry_first_line(table_, line)) {
            line1_.assign(header_part(line));
            line2_.clear();
            offset_ = position;
            state_ = State::FirstHeld;
        }
        return false;
    case State::FirstHeld:
        line2_.assign(header_part(line));
        state_ = State::SecondHeld;
        return false;
    case State::SecondHeld:
        // This line only closes the entry's header; it is not looked at otherwise.
        state_ = State::Seeking;
        return true;
    }
    return false;
}

bool EntryScanner::finish() {
    if (state_ == State::Seeking)
        return false;
    if (state_ == State::FirstHeld)
        line2_.clear();
    state_ = State::Seeking;
    return true;
}

} // namespace tarv
