#pragma once
// The terminal back end, on ncursesw. CP437 is shown as Unicode (or, in a locale without UTF-8,
// through the terminal's line-drawing set and plain ASCII), PC attributes as terminal colours,
// and the terminal's keys come in as PC key values. The terminal is put back when the back end
// is destroyed, when the program calls exit(), and when a signal ends it.

#include "kit/backend.hpp"
#include "kit/key_decoder.hpp"
#include "kit/terminal_refusal.hpp"

#include <memory>
#include <variant>
#include <vector>

namespace tarv::kit {

class CursesBackend;

// What Ctrl-C is to the program: the end of it (SIGINT, which puts the terminal back), or a key
// read as Esc, so a program that holds unsaved work treats it as every dialog treats Esc.
enum class CtrlC { EndsProgram, ReadAsEsc };

using OpenedBackend = std::variant<std::unique_ptr<CursesBackend>, TerminalRefusal>;

class CursesBackend : public Backend {
public:
    // Takes over the terminal, or says why it cannot: no terminal, a terminal type that is not
    // set or not known, or one that cannot place the cursor. Ctrl-\ and Ctrl-Z keep their
    // signals; Ctrl-C is as `ctrl_c` says.
    static OpenedBackend open(CtrlC ctrl_c = CtrlC::EndsProgram);
    ~CursesBackend() override;
    CursesBackend(const CursesBackend&) = delete;
    CursesBackend& operator=(const CursesBackend&) = delete;

    int rows() const override;
    int cols() const override;
    void present(const Grid& grid, const Caret& caret) override;
    Event read_event(int timeout_ms) override;
    void bell() override;
    void suspend() override;
    void resume() override;
    void set_options(const DisplayOptions& options) override;

    // Gives the terminal back for good (also done by the destructor). After this the back end
    // answers every read with key::EndOfInput.
    void close();

private:
    explicit CursesBackend(CtrlC ctrl_c) : ctrl_c_(ctrl_c) {}
    bool start();
    void define_keys();
    void draw_cell(int row, int col, Cell cell);
    short pair_for(int fg, int bg);
    void show_caret(const Caret& caret);
    Event mouse_event();

    CtrlC ctrl_c_;
    bool active_ = false;
    bool suspended_ = false;
    bool utf8_ = true;
    int colours_ = 0; // 16, 8, or 0 for none
    std::vector<bool> pair_ready_;
    DisplayOptions options_;
    Grid shown_;
    bool repaint_all_ = true;
    CaretShape shown_shape_ = CaretShape::Normal;
    KeyDecoder decoder_;
    void* screen_ = nullptr; // the curses SCREEN
};

} // namespace tarv::kit
