#pragma once
// A small readable language for scripted input, used by tests:
//   Alt-O Down Enter 'text' Esc      keys by name, quoted text typed character by character
//   y  0x3B00  Click(3,10)  Resize(30,100)
//   Pause                            time passing: keys after it are not waiting before it
//   Wait                             the keys after it are typed once the program waits for a
//                                    key: a look for a waiting key (a poll) meets none before
//   #opened                          a mark: names the place between two keys and costs none
// Names are those of key_from_name(); a single character stands for itself (a lone # is the key
// #); inside quotes a backslash takes the next character literally (\' types a quote). A mark's
// name is letters, digits, - and _; it is given once per script and a key must follow it.

#include "kit/backend.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::kit {

struct ScriptStep {
    Event event;
    int rows = 0; // for a Resize step: the new size
    int cols = 0;
    bool until_waited = false; // a Wait step: only a read that waits for a key passes it
};

struct ScriptMark {
    std::string name; // without the #
    std::size_t step; // the index of the step that follows the mark
};

struct KeyScript {
    std::vector<ScriptStep> steps;
    std::vector<ScriptMark> marks; // in script order
};

// The steps and marks of a script; false with a message naming the bad token when it cannot be
// read.
bool parse_key_script(std::string_view script, KeyScript& out, std::string& error);

} // namespace tarv::kit
