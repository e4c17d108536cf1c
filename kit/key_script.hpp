#pragma once
// A small readable language for scripted input, used by tests:
//   Alt-O Down Enter 'text' Esc      keys by name, quoted text typed character by character
//   y  0x3B00  Click(3,10)  Resize(30,100)
// Names are those of key_from_name(); a single character stands for itself; inside quotes a
// backslash takes the next character literally (\' types a quote).

#include "kit/backend.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tarv::kit {

struct ScriptStep {
    Event event;
    int rows = 0;  // for a Resize step: the new size
    int cols = 0;
};

// The steps of a script; false with a message naming the bad token when it cannot be read.
bool parse_key_script(std::string_view script, std::vector<ScriptStep>& steps, std::string& error);

} // namespace tarv::kit
