#pragma once
// What the kit needs from a display: its size, showing a grid, the caret, reading input with a
// time-out, the bell, and giving the terminal to a child program for a while. The terminal back
// end (curses_backend.hpp) and the test back end (test_backend.hpp) implement it.

#include "kit/grid.hpp"
#include "kit/keys.hpp"

namespace tarv::kit {

enum class CaretShape { Hidden, Normal, Block };

struct Caret {
    int row = 0;
    int col = 0;
    CaretShape shape = CaretShape::Hidden;
};

struct Event {
    enum class Type {
        None,     // the time-out passed without input
        KeyPress, // `key` holds the key value (key::EndOfInput when input has ended)
        Click,    // a left mouse button press at screen `row`, `col`
        Resize,   // the screen changed its size
    };
    Type type = Type::None;
    Key key = key::None;
    int row = 0;
    int col = 0;

    static Event of_key(Key k) { return {Type::KeyPress, k, 0, 0}; }
    static Event click(int r, int c) { return {Type::Click, key::None, r, c}; }
    bool is_key(Key k) const { return type == Type::KeyPress && key == k; }
};

// How attributes and characters are shown (the workbench's /M and /B switches).
struct DisplayOptions {
    bool monochrome = false;  // attributes as normal, bold, reverse and underline
    bool plain_ascii = false; // + - | borders and # shades, no line-drawing characters
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual int rows() const = 0;
    virtual int cols() const = 0;
    // Shows the grid (only what changed since the last call needs drawing) and the caret.
    virtual void present(const Grid& grid, const Caret& caret) = 0;
    // Waits up to timeout_ms for input (a negative time-out waits for ever, 0 only looks).
    virtual Event read_event(int timeout_ms) = 0;
    virtual void bell() = 0;
    // Hands the terminal back to the shell state around a child program, and takes it again.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void set_options(const DisplayOptions& options) = 0;
};

} // namespace tarv::kit
