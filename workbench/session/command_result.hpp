#pragma once
// What a command reports when it ends: how it ended and what it changed in the loaded catalog.
// A command changes no state of the session's catalog itself; the main menu applies the result
// (apply_result) to the session and to the status line.

#include <optional>
#include <string>

#include "workbench/catalog/index_builder.hpp"
#include "workbench/catalog/undo_history.hpp"
#include "workbench/session/session.hpp"

namespace tarv::workbench {

struct CommandResult {
    // How the command ended.
    enum End : unsigned char {
        Done,      // the command did its work
        Cancelled, // left with Esc; nothing changed but what the result says
        Failed,    // a failure, already reported to the user
    };
    // What became of the index file.
    enum class Index : unsigned char {
        Unchanged,
        Reordered, // sorted: the same records in another order
        Replaced,  // written anew with fewer records (entry_count says how many)
        Built,     // built from a catalog (`built`): that catalog is the one loaded now
        Dropped,   // gone: no catalog is loaded any more
    };
    // Whether the catalog file holds every change of the index.
    enum class Saved : unsigned char {
        Unchanged,
        Saved,   // saved, or its changes given up at the save prompt
        Unsaved, // the index holds changes the catalog file does not
    };

    CommandResult(End how = Done) : end(how) {} // NOLINT: a plain end converts

    End end;
    Index index = Index::Unchanged;
    Saved saved = Saved::Unchanged;
    // The entries in the index now; shown on the status line. Also set, to the count before,
    // when a command that showed a changing count ends without changing the index.
    std::optional<long> entry_count;
    // What a scan that read the catalog through found (Index::Built, or Dropped when it found
    // no entries).
    std::optional<IndexBuildOutcome> built;
    // The template the catalog is read with from now on (File Template, Convert).
    std::optional<TemplateTable> table;
    // The step kept before the change that takes it back: the undo history takes it when the
    // index was Reordered or Replaced, and drops it when the index is Unchanged. A change
    // without a step (the user went on without one) ends the history: the steps before it no
    // longer lead back one change at a time. Built and Dropped start the history afresh.
    std::optional<UndoStep> undo_step;
    // An undo: the history's last step has been taken back (the index holds its copy now).
    bool undone = false;
    // Shown once the status line is up to date: a closing message ("Deleted 3 entries."), or
    // a warning in the error pop-up. Each waits for a key.
    std::string notice;
    std::string warning;
};

// The main menu's one place for what commands did: the loaded catalog takes the result's
// changes, the status line shows the catalog and count they leave (the catalog's name marked
// while the catalog file lacks changes of the index), then the message is shown.
void apply_result(Session& session, const CommandResult& result);

} // namespace tarv::workbench
