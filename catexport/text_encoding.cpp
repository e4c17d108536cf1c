#include "catexport/text_encoding.hpp"

#include <array>
#include <cstdint>
#include <cstring>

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

void append_text(std::string& out, std::string_view text, TextMode mode) {
    if (mode == TextMode::Bytes) {
        out.append(text);
        return;
    }
    std::size_t plain = 0; // start of the run of ASCII bytes not yet copied
    std::size_t i = 0;
    // Nearly all catalog text is ASCII: eight bytes at a time until a byte with its top bit.
    constexpr std::uint64_t kTopBits = 0x8080808080808080u;
    while (i + 8 <= text.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        if ((word & kTopBits) != 0)
            break;
        i += 8;
    }
    for (; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80)
            continue;
        out.append(text.substr(plain, i - plain));
        const HighForm& form = kHighForms[byte - 0x80];
        out.append(form.bytes.data(), form.size);
        plain = i + 1;
    }
    out.append(text.substr(plain));
}

} // namespace tarv::catexport
