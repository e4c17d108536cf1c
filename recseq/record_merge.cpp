#include "recseq/record_merge.hpp"

#include <cstdint>
#include <utility>

namespace tarv::recseq {
namespace {

// A tournament of the sources' current records: each inner node keeps the loser of its match,
// the root the overall winner. Replaying one leaf costs log2(sources) comparisons.
class LoserTree {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    LoserTree(const std::vector<RecordSource*>& sources, const KeyOrder& order)
        : sources_(sources), order_(order), heads_(sources.size()), words_(sources.size()),
          next_words_(sources.size()), live_(sources.size(), false) {
        while (leaves_ < sources.size())
            leaves_ *= 2;
        tree_.assign(leaves_, kNone);
    }

    bool start() {
        for (std::size_t s = 0; s < sources_.size(); ++s) {
            if (!advance(s))
                return false;
        }
        // Play every match bottom up; winners climb, losers stay in the node.
        std::vector<std::size_t> winner(2 * leaves_, kNone);
        for (std::size_t i = 0; i < sources_.size(); ++i)
            winner[leaves_ + i] = i;
        for (std::size_t node = leaves_ - 1; node >= 1; --node) {
            const std::size_t a = winner[2 * node];
            const std::size_t b = winner[2 * node + 1];
            const bool a_wins = beats(a, b);
            winner[node] = a_wins ? a : b;
            tree_[node] = a_wins ? b : a;
        }
        tree_[0] = winner[1];
        return true;
    }

    // The source whose record is next, or kNone when all are used up.
    std::size_t top() const {
        const std::size_t s = tree_[0];
        return (s == kNone || !live_[s]) ? kNone : s;
    }
    std::string_view head(std::size_t source) const { return heads_[source]; }

    // Moves the winning source on by one record and replays its path. False on a read error.
    bool pop() {
        std::size_t current = tree_[0];
        if (!advance(current))
            return false;
        for (std::size_t node = (leaves_ + current) / 2; node >= 1; node /= 2) {
            if (beats(tree_[node], current))
                std::swap(tree_[node], current);
        }
        tree_[0] = current;
        return true;
    }

private:
    bool advance(std::size_t s) {
        std::string_view record;
        switch (sources_[s]->next(record)) {
        case RecordSource::Status::Record:
            heads_[s] = record;
            words_[s] = order_.key_word(record, 0);
            next_words_[s] = order_.key_word(record, 8);
            live_[s] = true;
            return true;
        case RecordSource::Status::End:
            live_[s] = false;
            return true;
        case RecordSource::Status::Error:
            break;
        }
        return false;
    }

    // True when source a's record goes first: a smaller key, or an equal key and an earlier source.
    bool beats(std::size_t a, std::size_t b) const {
        if (a == kNone || !live_[a])
            return false;
        if (b == kNone || !live_[b])
            return true;
        if (words_[a] != words_[b])
            return words_[a] < words_[b];
        if (next_words_[a] != next_words_[b])
            return next_words_[a] < next_words_[b];
        const int c = order_.compare_from(heads_[a], heads_[b], 16);
        return c != 0 ? c < 0 : a < b;
    }

    const std::vector<RecordSource*>& sources_;
    const KeyOrder& order_;
    std::size_t leaves_ = 1;
    std::vector<std::string_view> heads_;
    std::vector<std::uint64_t> words_;      // key bytes 0..7 of each head
    std::vector<std::uint64_t> next_words_; // key bytes 8..15
    std::vector<bool> live_;
    std::vector<std::size_t> tree_; // [0] the winner, [1..leaves) the loser of each match
};

} // namespace

bool merge_sources(const std::vector<RecordSource*>& sources, const KeyOrder& order,
                   RecordSink& sink, bool& read_failed) {
    read_failed = false;
    LoserTree tree(sources, order);
    if (!tree.start()) {
        read_failed = true;
        return false;
    }
    for (std::size_t s = tree.top(); s != LoserTree::kNone; s = tree.top()) {
        if (!sink.put(tree.head(s)))
            return false;
        if (!tree.pop()) {
            read_failed = true;
            return false;
        }
    }
    return true;
}

} // namespace tarv::recseq
