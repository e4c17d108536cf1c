#pragma once
// The reject file's header lines carry the time of the scan ("*** 02/07/93 15:04:05 - LIB.CAT"):
// tests compare reject files with that time stamp replaced by a fixed text.

#include <cstddef>
#include <string>
#include <string_view>

namespace tarv::test {

// A header's stamp, each 0 standing for a digit.
inline constexpr std::string_view kRejectStamp = "*** 00/00/00 00:00:00 - ";

// Whether `text` holds a header's stamp, "*** mm/dd/yy hh:mm:ss - ", at `at`.
inline bool reject_stamp_at(std::string_view text, std::size_t at) {
    if (at > text.size() || text.size() - at < kRejectStamp.size())
        return false;
    for (std::size_t i = 0; i < kRejectStamp.size(); ++i) {
        const char got = text[at + i];
        const bool fits =
            kRejectStamp[i] == '0' ? got >= '0' && got <= '9' : got == kRejectStamp[i];
        if (!fits)
            return false;
    }
    return true;
}

// `text` with every header stamp replaced by `replacement`.
inline std::string unstamped_rejects(std::string_view text, std::string_view replacement) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (reject_stamp_at(text, at)) {
            out += replacement;
            at += kRejectStamp.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

} // namespace tarv::test
