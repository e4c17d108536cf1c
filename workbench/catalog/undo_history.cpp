/*
 * Keeps the undo file, where copies of the index lie end to end, one for each pushed step. keep
 * writes a copy just past the pushed steps and returns it without recording it, so the caller must
 * then push it once its change is made or drop it. write_last reads the newest step's bytes back
 * from its offset, and pop cuts them off. The file is named, guarded and created on the first
 * keep, and clear closes and removes it when the last step goes, when the first keep fails, or
 * when the history is destroyed.
 */
#include "workbench/catalog/undo_history.hpp"

#include <algorithm>
#include <array>

#include "platform/file_ops.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::workbench {

namespace {

// Both appending a copy and writing one back out move the bytes through a local buffer of this
// size, 65536 bytes.
constexpr std::size_t kCopyBlock = std::size_t{64} * 1024;

} // namespace

UndoHistory::~UndoHistory() {
    // Clearing here means the undo file never outlives the history.
    clear();
}

std::uint64_t UndoHistory::end_of_steps() const {
    // The next copy starts where the newest pushed step ends, and a kept but unpushed step is not
    // counted. For example, steps at 0 (size 500) and 500 (size 300) give 800.
    return steps_.empty() ? 0 : steps_.back().offset + steps_.back().size;
}

bool UndoHistory::append_copy(const std::string& index_name, std::uint64_t offset,
                              std::uint64_t& size) {
    platform::BinaryFile index;
    // Seeking to offset first means the copy overwrites whatever lay past the pushed steps.
    if (!index.open_read(index_name) || !file_.seek(offset))
        return false;
    std::array<char, kCopyBlock> block{};
    size = 0;
    // size counts only the bytes written. After a failed read or write it holds a partial total,
    // and keep truncates the file back to offset.
    for (;;) {
        const std::ptrdiff_t got = index.read(block.data(), block.size());
        if (got < 0)
            return false;
        // End of the index succeeds only if the index also closes without error.
        if (got == 0)
            return index.close_checked();
        if (!file_.write(block.data(), static_cast<std::size_t>(got)))
            return false;
        size += static_cast<std::uint64_t>(got);
    }
}

std::optional<UndoStep> UndoHistory::keep(const std::string& index_name,
                                          const std::string& undo_name, const IndexBefore& before,
                                          bool reorders) {
    // Only the first keep uses undo_name. Later keeps append to the file already open.
    if (!file_.is_open()) {
        name_ = undo_name;
        // Watched before it exists, so that no moment leaves it behind a signal.
        guard_.arm(platform::resolve_name(name_));
        if (!file_.open_write(name_)) {
            // Nothing is kept yet, so the guard is dismissed and the half-made file is removed.
            clear();
            return std::nullopt;
        }
    }
    UndoStep step;
    step.offset = end_of_steps();
    step.entry_total = before.entry_total;
    step.saved = before.saved;
    step.reordered = reorders;
    if (!append_copy(index_name, step.offset, step.size)) {
        (void)file_.truncate(step.offset);
        if (steps_.empty())
            clear();
        return std::nullopt;
    }
    return step;
}

void UndoHistory::push(const UndoStep& step) {
    steps_.push_back(step);
}

void UndoHistory::drop(const UndoStep& step) {
    // Only a copy at or past the end of the pushed steps is cut. A lower offset would lie inside
    // copies still in use.
    if (file_.is_open() && step.offset >= end_of_steps())
        (void)file_.truncate(end_of_steps());
    if (steps_.empty())
        clear();
}

bool UndoHistory::write_last(const std::string& name) {
    const UndoStep* step = last();
    if (step == nullptr)
        return false;
    platform::BinaryFile out;
    if (!out.open_write(name))
        return false;
    std::array<char, kCopyBlock> block{};
    // Each read asks for a full block or the remainder, whichever is smaller, at the step's own
    // offset. A zero or failed read stops with false before size is reached.
    for (std::uint64_t done = 0; done < step->size;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), step->size - done));
        const std::ptrdiff_t got = file_.read_at(block.data(), want, step->offset + done);
        if (got <= 0 || !out.write(block.data(), static_cast<std::size_t>(got)))
            return false;
        done += static_cast<std::uint64_t>(got);
    }
    return out.close_checked();
}

void UndoHistory::pop() {
    if (steps_.empty())
        return;
    // The offset is read before pop_back destroys the step. Truncating there cuts the popped copy
    // off.
    const std::uint64_t offset = steps_.back().offset;
    steps_.pop_back();
    // Popping the only step removes the file instead of truncating it to zero.
    if (steps_.empty())
        clear();
    else
        (void)file_.truncate(offset);
}

void UndoHistory::clear() {
    steps_.clear();
    // With no name, no undo file was started, so there is nothing to close, unguard or remove.
    if (name_.empty())
        return;
    file_.close();
    guard_.dismiss();
    platform::remove_file(name_);
    // Clearing the name makes the next keep start a new file.
    name_.clear();
}

} // namespace tarv::workbench
