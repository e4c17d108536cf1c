#include "common/entry_scanner.hpp"

#include <algorithm>
#include <cstring>

namespace tarv {

// Header lines are kept up to kHeaderLineMax characters.
void EntryScanner::HeldLine::assign(std::string_view line) {
    size_ = std::min(line.size(), kHeaderLineMax);
    if (size_ > 0)
        std::memcpy(chars_.data(), line.data(), size_);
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
