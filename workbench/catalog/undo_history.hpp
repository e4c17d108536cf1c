#pragma once
// The steps that take changes of the index back, one at a time, as far as the last Open or Save.
// Each step is a copy of the index as it stood before a change, with the entry total and the
// saved flag of that moment, and for a Move where its entries went in the destination. The
// copies follow one another in one undo file beside the index (in TEMP when the index is there),
// open while the history holds steps; the file goes with the history, and a signal that ends the
// program removes it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/binary_file.hpp"
#include "workbench/catalog/moved_entries.hpp"

namespace tarv::workbench {

struct UndoStep {
    std::uint64_t offset = 0; // where the copy of the index begins in the undo file
    std::uint64_t size = 0;   // its bytes
    long entry_total = 0;     // records in the index before the change
    bool saved = true;        // the catalog file held every change before it
    bool reordered = false;   // the change only put the records in another order
    std::optional<MovedEntries> moved;
};

// What the index and the catalog were before a change.
struct IndexBefore {
    long entry_total = 0;
    bool saved = true;
};

class UndoHistory {
public:
    UndoHistory() = default;
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Copies the index into the undo file after the last step: the step for a change about to
    // be made. It is not in the history yet: push it once the change is made, or drop it.
    // Nothing when the copy could not be written (a full disk): the undo file is then as it was.
    std::optional<UndoStep> keep(const std::string& index_name, const std::string& undo_name,
                                 const IndexBefore& before, bool reorders);
    void push(const UndoStep& step);
    // A kept step whose change was not made: its copy is cut off the undo file.
    void drop(const UndoStep& step);

    bool empty() const { return steps_.empty(); }
    std::size_t size() const { return steps_.size(); }
    // The step that takes the last change back; nullptr when there is none.
    const UndoStep* last() const { return steps_.empty() ? nullptr : &steps_.back(); }
    // Writes the last step's copy of the index into the file `name` (created or emptied). False
    // when it could not be read or written whole.
    bool write_last(const std::string& name);
    // Forgets the last step, taken back now; its copy is cut off.
    void pop();
    // Forgets every step; the undo file goes.
    void clear();

private:
    std::uint64_t end_of_steps() const;
    bool append_copy(const std::string& index_name, std::uint64_t offset, std::uint64_t& size);

    platform::BinaryFile file_;
    platform::ScratchGuard guard_;
    std::string name_; // the undo file's DOS-style full name
    std::vector<UndoStep> steps_;
};

} // namespace tarv::workbench
