// The sorter's command line and a small in-memory sort. The input's first line is the command
// line (parameters split at blanks); when it gives a key table, the following lines (each with
// its line end) are sorted in a window and must come out as std::stable_sort puts them by key
// bytes built here from the key table alone.

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "recseq/command_line.hpp"
#include "recseq/key_order.hpp"
#include "recseq/sort_key.hpp"
#include "recseq/window.hpp"
#include "recseq/window_sort.hpp"

namespace {

using namespace tarv::recseq;

constexpr std::size_t kMaxRecords = 256;

std::vector<std::string> split_parameters(std::string_view line) {
    std::vector<std::string> args;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at)
            args.emplace_back(line.substr(at, end - at));
        at = end + 1;
    }
    return args;
}

// The key bytes of a record: each key's columns in table order, zero past the record's end,
// inverted for a descending key.
std::string key_string(std::string_view record, const std::vector<SortKey>& keys) {
    std::string out;
    for (const SortKey& key : keys) {
        for (std::size_t i = key.offset; i < std::size_t{key.offset} + key.length; ++i) {
            const auto byte = static_cast<unsigned char>(i < record.size() ? record[i] : '\0');
            out += static_cast<char>(key.descending ? ~byte : byte);
        }
    }
    return out;
}

class CollectingSink final : public RecordSink {
public:
    bool put(std::string_view record) override {
        records.emplace_back(record);
        return true;
    }
    std::vector<std::string> records;
};

void check_sort(const std::vector<std::string>& records, const std::vector<SortKey>& keys) {
    const KeyOrder order(keys);
    std::size_t bytes = 0;
    for (const std::string& r : records)
        bytes += window_bytes_for(r.size());
    std::vector<char> block(bytes + 64);
    Window window(block.data(), block.size());
    for (const std::string& r : records)
        tarv::fuzz::require(window.add(r), "the window holds every record");
    window.sort(order);
    CollectingSink sink;
    tarv::fuzz::require(window.write_sorted(order, sink), "the sink takes every record");

    std::vector<std::pair<std::string, std::string>> keyed;
    for (const std::string& r : records)
        keyed.emplace_back(key_string(r, keys), r);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> expected;
    for (auto& [key, record] : keyed)
        expected.push_back(std::move(record));
    tarv::fuzz::require(sink.records == expected, "the window sorts as std::stable_sort");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = tarv::fuzz::as_text(data, size);
    const std::size_t first_end = std::min(input.find('\n'), input.size());
    const Result<CommandLine> parsed =
        parse_command_line(split_parameters(input.substr(0, first_end)));
    if (stop_of(parsed))
        return 0;
    const CommandLine& line = std::get<CommandLine>(parsed);
    tarv::fuzz::require(line.record_length >= 1 && line.record_length <= kMaxRecordLength,
                        "the record length is in range");
    const Result<std::vector<SortKey>> keys = build_key_table(line.key_texts, line.slot_size());
    if (stop_of(keys))
        return 0;
    const std::vector<SortKey>& table = std::get<std::vector<SortKey>>(keys);
    tarv::fuzz::require(table.size() <= kMaxKeys, "at most four keys");
    for (const SortKey& key : table)
        tarv::fuzz::require(key.length >= 1 &&
                                key.offset + key.length <= std::size_t(line.slot_size()),
                            "keys lie in the slot");

    std::vector<std::string> records;
    for (std::size_t at = first_end + 1; at < input.size() && records.size() < kMaxRecords;) {
        const std::size_t end = std::min(input.find('\n', at), input.size() - 1) + 1;
        records.emplace_back(input.substr(at, end - at));
        at = end;
    }
    if (!table.empty())
        check_sort(records, table);
    return 0;
}
