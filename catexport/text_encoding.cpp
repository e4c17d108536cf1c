#include "catexport/text_encoding.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "catexport/byte_words.hpp"
#include "platform/code_page_437.hpp"

namespace tarv::catexport {

namespace {

// The UTF-8 form of each byte 0x80-0xFF, at most three bytes, and its length.
struct HighForm {
    std::array<char, 3> bytes{};
    std::size_t size = 0;
};

std::array<HighForm, 128> make_high_forms() {
    std::array<HighForm, 128> forms{};
    for (std::size_t b = 0; b < forms.size(); ++b) {
        std::string utf8;
        platform::append_utf8(utf8,
                              platform::cp437_to_unicode(static_cast<std::uint8_t>(b + 0x80)));
        forms[b].size = utf8.size();
        for (std::size_t i = 0; i < utf8.size(); ++i)
            forms[b].bytes[i] = utf8[i];
    }
    return forms;
}

const std::array<HighForm, 128> kHighForms = make_high_forms();

} // namespace

std::string_view high_byte_utf8(unsigned char byte) {
    const HighForm& form = kHighForms[byte - 0x80];
    return std::string_view(form.bytes.data(), form.size);
}

namespace {

// Whether a text is all ASCII, sixteen and then eight bytes at a time (the last word
// overlapping the one before).
bool all_ascii(std::string_view text) {
    using namespace byte_words;
    std::size_t i = 0;
    for (; i + kBlockSize <= text.size(); i += kBlockSize) {
        if (any(load_block(text.data() + i) >= 0x80))
            return false;
    }
    for (; i + 8 < text.size(); i += 8) {
        if ((load(text.data() + i) & kTops) != 0)
            return false;
    }
    return i == text.size() || (load_last(text.data() + i, text.size() - i) & kTops) == 0;
}

} // namespace

void append_text(std::string& out, std::string_view text, TextMode mode) {
    // Nearly all catalog text is ASCII, which goes out as it is.
    if (mode == TextMode::Bytes || all_ascii(text)) {
        out.append(text);
        return;
    }
    // Else the ASCII runs are still passed over a word at a time, and copied as they are.
    std::size_t plain = 0; // start of the run of ASCII bytes not yet copied
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 8 <= text.size() && (byte_words::load(text.data() + i) & byte_words::kTops) == 0) {
            i += 8;
            continue;
        }
        const std::size_t word_end = std::min(i + 8, text.size());
        for (; i < word_end; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte < 0x80)
                continue;
            out.append(text.data() + plain, i - plain);
            out.append(high_byte_utf8(byte));
            plain = i + 1;
        }
    }
    out.append(text.data() + plain, text.size() - plain);
}

} // namespace tarv::catexport
