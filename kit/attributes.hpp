#pragma once
// The screen attributes of the programs, named by what they colour. An attribute is a PC
// attribute byte: background in the high four bits, foreground in the low four (bit 3 of the
// foreground is its bright half). Under /M the back end shows each one in normal, bold, reverse
// and underline (monochrome.hpp), so there are no separate monochrome values.

#include <cstdint>

namespace tarv::kit::attribute {

using Attribute = std::uint8_t;

// --- The plain screen and the kit's defaults ---
inline constexpr Attribute Plain = 0x07;    // grey on black: the plain text screen
inline constexpr Attribute Shadow = 0x07;   // the shadow under a dialog
inline constexpr Attribute NoBorder = 0x00; // the border attribute of a window without one

// --- Menus (the main menu bar and its pull-downs) ---
inline constexpr Attribute MenuText = 0x70;        // black on grey: an item, and the bar itself
inline constexpr Attribute MenuHotLetter = 0x74;   // red on grey: the letter that picks an item
inline constexpr Attribute MenuUnavailable = 0x78; // dark grey on grey: an item not to pick
inline constexpr Attribute MenuHighlight = 0x4F;   // white on red: the highlighted item
inline constexpr Attribute PullDownBorder = 0x71;  // blue on grey

// --- Pick lists ---
inline constexpr Attribute PickHighlight = 0x4F; // white on red: the highlighted entry

// --- Dialogs, prompts and notices (grey windows) ---
inline constexpr Attribute DialogBorder = 0x71; // blue on grey
inline constexpr Attribute DialogText = 0x70;   // black on grey
inline constexpr Attribute DialogTitle = 0x74;  // red on grey: the title on the top border
inline constexpr Attribute DialogAccent = 0x71; // blue on grey: a line set apart (keys, version)
inline constexpr Attribute QuestionText = 0x71; // blue on grey: a yes-or-no question
inline constexpr Attribute FieldText = 0x70;    // black on grey: a form field not being edited
inline constexpr Attribute FieldInput = 0x1F;   // white on blue: the field being edited
inline constexpr Attribute ExplanationBorder = 0x74; // red on grey: the border of an explanation
inline constexpr Attribute AboutBorder = 0x70;       // black on grey
inline constexpr Attribute AboutText = 0x74;         // red on grey

// --- Work in progress ---
inline constexpr Attribute Working = 0x2F; // white on green: "Sorting Index", "Printing..."

// --- Errors ---
inline constexpr Attribute ErrorPopup = 0x4F;     // white on red: the error pop-up's box and title
inline constexpr Attribute ErrorPopupText = 0x4E; // yellow on red: the error pop-up's message
inline constexpr Attribute FileError = 0x4F;      // white on red: the file-error window
inline constexpr Attribute DeviceError = 0x4F;    // white on red: the printer's Abort/Retry prompt

// --- Help ---
inline constexpr Attribute HelpWindow = 0x3F;    // white on cyan: the help window and border
inline constexpr Attribute HelpText = 0x30;      // black on cyan: help text and messages
inline constexpr Attribute HelpReference = 0x3E; // yellow on cyan: a cross-reference
inline constexpr Attribute HelpHighlight = 0x4E; // yellow on red: the selected cross-reference

// --- The workbench's main screen ---
inline constexpr Attribute MainBorder = 0x17;     // grey on blue: the background's border
inline constexpr Attribute MainBackground = 0x1F; // white on blue: the background
inline constexpr Attribute StatusRow = 0x10;      // black on blue: the status line's blank row
inline constexpr Attribute StatusText = 0x17;     // grey on blue: catalog name, count, "F1 - HELP"
inline constexpr Attribute StatusKeys = 0x1F;     // white on blue: the keys of a view or a prompt
inline constexpr Attribute StatusNote = 0x1B;     // cyan on blue: "SEARCHING...", "NOT FOUND"
inline constexpr Attribute StatusProcessing = 0x13; // cyan on blue: "Processing..."
inline constexpr Attribute MenuBarEntry = 0x71; // blue on grey: the entry number on the menu bar
inline constexpr Attribute EntryView = 0x1E;    // yellow on blue: the entries of a view
// red on grey: the text a search string matched in a view's entry; under /M reverse and
// underlined, apart from the entry's bold reverse text around it
inline constexpr Attribute SearchHit = 0x74;

// --- redate's date window ---
inline constexpr Attribute DateBorder = 0x70; // black on grey
inline constexpr Attribute DateWindow = 0x71; // blue on grey
inline constexpr Attribute DateField = 0x71;  // blue on grey: a date field not being edited

} // namespace tarv::kit::attribute
