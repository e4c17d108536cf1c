// Writes a large deterministic catalog in the standard layout, for benchmarks.
// Usage: gen_catalog FILE MEGABYTES

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Each run starts from the same seed, so the same MEGABYTES always gives the same catalog; every
// step multiplies and adds in 64 bits, wrapping, and hands out the top 31 bits of the state.
struct Random {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint32_t next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
    // n must be above 0; below(4) gives 0 to 3.
    std::uint32_t below(std::uint32_t n) { return next() % n; }
};

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kExtensions[] = {"ZIP", "EXE", "TXT", "ARC", "LZH", "DOC"};
// Read at the same index as kExtensions, so each extension keeps one type: kind 0 is ZIP/Bin, kind
// 4 is LZH/Txt.
const char* const kTypes[] = {"Bin", "Asc", "Bin", "Bin", "Txt", "Asc"};
const char* const kWords[] = {"utility", "game",  "editor",  "archive", "printer",
                              "modem",   "cache", "graphic", "library", "source",
                              "windows", "dos",   "batch",   "finance", "virus"};

std::string name(Random& r) {
    std::string s;
    // Three to six capital letters.
    const std::uint32_t len = 3 + r.below(4);
    for (std::uint32_t i = 0; i < len; ++i)
        s += static_cast<char>('A' + r.below(26));
    return s;
}

void entry(Random& r, std::FILE* out) {
    const std::uint32_t kind = r.below(6);
    // About one entry in fifty breaks a rule and is rejected.
    const bool reject = r.below(50) == 0;
    // A good id is a number from 70000 to 78999 and one from 0 to 999, such as "[70123,456]"; the
    // rejected form drops the comma.
    char id[32];
    std::snprintf(id, sizeof id, reject ? "[%u%u]" : "[%u,%u]", 70000 + r.below(9000),
                  r.below(1000));
    // The id is padded to 15 columns, then the library number, 1 to 17.
    std::fprintf(out, "%-15sLib:%2u\r\n", id, 1 + r.below(17));
    const std::string cell = name(r) + "." + kExtensions[kind] + "/" + kTypes[kind];
    // Days stop at 28, so every month's date is real; years run from 85 to 99.
    std::fprintf(out, "%-14s  Bytes:%7u, Count:%5u, %02u-%s-%02u\r\n", cell.c_str(),
                 1000 + r.below(900000), r.below(20000), 1 + r.below(28), kMonths[r.below(12)],
                 (85 + r.below(15)) % 100);
    std::fprintf(out, "\r\n   Title   : %s %s for DOS\r\n   Keywords: %s %s\r\n\r\n",
                 kWords[r.below(15)], kWords[r.below(15)], kWords[r.below(15)],
                 kWords[r.below(15)]);
    // One to four description lines follow the keywords.
    const std::uint32_t lines = 1 + r.below(4);
    for (std::uint32_t i = 0; i < lines; ++i)
        std::fprintf(out, "   A %s that helps with %s and %s on any PC.\r\n", kWords[r.below(15)],
                     kWords[r.below(15)], kWords[r.below(15)]);
    std::fputs("\r\n", out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_catalog FILE MEGABYTES\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    // A size that does not parse gives 0: only the heading line is written.
    const long target = std::atol(argv[2]) * 1024L * 1024L;
    Random r;
    std::fputs("Catalog captured for benchmarks\r\n\r\n", out);
    // The size is checked before each entry, so the file ends with the first entry that reaches
    // the target and can run past it by part of an entry.
    while (std::ftell(out) < target)
        entry(r, out);
    // Buffered writes that fail show up when the file is closed, and the exit status is 1 then.
    return std::fclose(out) == 0 ? 0 : 1;
}
