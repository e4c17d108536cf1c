/*
 * Runs the kit's Backend on a curses terminal. open checks the terminal and calls start, which
 * sets modes, colours and key definitions; present draws only cells that differ from the copy kept
 * in shown_, and read_event turns curses input into events through decoder_. suspend and resume
 * bracket a child program, and close, run by the destructor and at exit through live_backend,
 * undoes start, after which active_ keeps the calls that touch curses from doing so.
 */
#include "kit/curses_backend.hpp"

#include "kit/cp437.hpp"
#include "kit/curses_keys.hpp"
#include "kit/monochrome.hpp"
#include "kit/terminal_type.hpp"
#include "platform/environment.hpp"
#include "platform/signals.hpp"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include <langinfo.h>

#define NCURSES_NOMACROS
#include <curses.h>

namespace tarv::kit {
namespace {

// The backend close_live_backend shuts at exit; start sets it and close clears it only when it
// still points at the closing backend.
CursesBackend* live_backend = nullptr;

void close_live_backend() {
    if (live_backend != nullptr)
        live_backend->close();
}

// PC colours are IRGB with blue in bit 0; curses has red in bit 0.
int curses_colour(int pc) {
    // Swaps bits 0 and 2 and keeps bits 1 and 3: PC red 4 becomes 1, blue 1 becomes 4, and yellow
    // 0x0E becomes 0x0B.
    return (pc & 0x0A) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

const char* capability(const char* name) {
    // tigetstr gives a null pointer for an absent capability and (char*)-1 for a name that is not
    // a string capability; both come back as nullptr.
    char* s = tigetstr(const_cast<char*>(name));
    if (s == nullptr || s == reinterpret_cast<char*>(-1))
        return nullptr;
    return s;
}

// Maps each glyph to its curses alternate-character constant; None gives 0, which draw_cell never
// asks for.
chtype line_glyph(LineGlyph g) {
    switch (g) {
    case LineGlyph::HLine:
        return ACS_HLINE;
    case LineGlyph::VLine:
        return ACS_VLINE;
    case LineGlyph::ULCorner:
        return ACS_ULCORNER;
    case LineGlyph::URCorner:
        return ACS_URCORNER;
    case LineGlyph::LLCorner:
        return ACS_LLCORNER;
    case LineGlyph::LRCorner:
        return ACS_LRCORNER;
    case LineGlyph::LTee:
        return ACS_LTEE;
    case LineGlyph::RTee:
        return ACS_RTEE;
    case LineGlyph::TTee:
        return ACS_TTEE;
    case LineGlyph::BTee:
        return ACS_BTEE;
    case LineGlyph::Plus:
        return ACS_PLUS;
    case LineGlyph::Board:
        return ACS_CKBOARD;
    case LineGlyph::Block:
        return ACS_BLOCK;
    case LineGlyph::Bullet:
        return ACS_BULLET;
    case LineGlyph::Diamond:
        return ACS_DIAMOND;
    case LineGlyph::Degree:
        return ACS_DEGREE;
    case LineGlyph::PlusMinus:
        return ACS_PLMINUS;
    case LineGlyph::LessEqual:
        return ACS_LEQUAL;
    case LineGlyph::GreaterEqual:
        return ACS_GEQUAL;
    case LineGlyph::Pi:
        return ACS_PI;
    case LineGlyph::Sterling:
        return ACS_STERLING;
    case LineGlyph::UArrow:
        return ACS_UARROW;
    case LineGlyph::DArrow:
        return ACS_DARROW;
    case LineGlyph::LArrow:
        return ACS_LARROW;
    case LineGlyph::RArrow:
        return ACS_RARROW;
    case LineGlyph::None:
        break;
    }
    return 0;
}

class CursesSource : public RawSource {
public:
    RawInput read(int timeout_ms) override {
        // The time-out follows Backend::read_event: negative blocks, 0 only looks.
        wtimeout(stdscr, timeout_ms);
        wint_t ch = 0;
        const int rc = wget_wch(stdscr, &ch);
        // ERR, from a time-out or from no input, gives a RawInput of kind None.
        if (rc == ERR)
            return {};
        // KEY_CODE_YES marks a function-key code; anything else is a character.
        return {rc == KEY_CODE_YES ? RawInput::Kind::Code : RawInput::Kind::Char,
                static_cast<int>(ch)};
    }
    // Puts input back on the curses queue, characters through unget_wch and codes through ungetch;
    // a None input is dropped.
    void unread(const RawInput& input) override {
        if (input.kind == RawInput::Kind::Char)
            unget_wch(static_cast<wchar_t>(input.value));
        else if (input.kind == RawInput::Kind::Code)
            ungetch(input.value);
    }
};

// Button 1 presses and releases; mouseinterval(0) in start turns off curses' click grouping, so a
// press arrives as BUTTON1_PRESSED.
constexpr mmask_t kMouseEvents = BUTTON1_PRESSED | BUTTON1_RELEASED;

// What the terminal sends for Ctrl-C when it raises no signal.
constexpr int kCtrlCCharacter = 3;

} // namespace

// Checks run in order: a terminal at all, a non-empty TERM, a TERM terminal_type_problem accepts,
// then start; each refusal carries its reason and the TERM value.
OpenedBackend CursesBackend::open(CtrlC ctrl_c) {
    using Reason = TerminalRefusal::Reason;
    const std::string term = platform::get_env("TERM").value_or("");
    if (!platform::on_terminal())
        return TerminalRefusal{Reason::NotATerminal, term};
    if (term.empty())
        return TerminalRefusal{Reason::NoTerminalType, term};
    if (const auto problem = terminal_type_problem(term))
        return TerminalRefusal{*problem, term};
    std::unique_ptr<CursesBackend> backend(new CursesBackend(ctrl_c));
    if (!backend->start())
        return TerminalRefusal{Reason::CannotStart, term};
    return backend;
}

bool CursesBackend::start() {
    // The environment's locale lets nl_langinfo report the codeset and curses handle wide
    // characters; numbers stay in the C locale.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    const char* codeset = nl_langinfo(CODESET);
    // Only a UTF-8 codeset draws cells as Unicode; any other sends them through cp437_fallback in
    // draw_cell.
    utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    // The terminal's modes are saved before newterm changes them.
    platform::save_terminal_modes();
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr)
        return false;
    screen_ = screen;
    active_ = true;
    // live_backend lets the exit hook close this backend; the hook is registered once per process
    // however many backends start.
    live_backend = this;
    static bool exit_hook = false;
    if (!exit_hook) {
        std::atexit(close_live_backend);
        exit_hook = true;
    }
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    // Ctrl-S must reach the program (no flow control), but Ctrl-\ and Ctrl-Z keep their
    // signals, and Ctrl-C too unless it is a key; curses keeps the modes it set, so it is told
    // of the change.
    platform::keep_interrupt_keys(ctrl_c_ == CtrlC::ReadAsEsc ? platform::InterruptKey::Key
                                                              : platform::InterruptKey::Signal);
    def_prog_mode();
    // ESCDELAY in the environment replaces the 25 ms wait that tells a lone Esc from a key
    // sequence; text atoi cannot read gives 0.
    int delay = 25;
    if (const auto env = platform::get_env("ESCDELAY"))
        delay = std::atoi(env->c_str());
    set_escdelay(delay);
    if (has_colors()) {
        start_color();
        // Sixteen colours need 256 pairs, one per foreground and background; eight need 64;
        // pair_ready_ holds one flag per such pair.
        if (COLORS >= 16 && COLOR_PAIRS >= 256)
            colours_ = 16;
        else if (COLORS >= 8 && COLOR_PAIRS >= 64)
            colours_ = 8;
        pair_ready_.assign(static_cast<std::size_t>(colours_ * colours_), false);
    }
    mousemask(kMouseEvents, nullptr);
    mouseinterval(0);
    curs_set(0);
    define_keys();

    // What sgr0, cnorm and rmcup give, followed by sequences that turn off xterm mouse reporting
    // modes 1000, 1002 and 1006, is handed to the terminal guard.
    std::string reset;
    for (const char* cap : {"sgr0", "cnorm", "rmcup"})
        if (const char* s = capability(cap))
            reset += s;
    reset += "\033[?1000l\033[?1002l\033[?1006l";
    platform::arm_terminal_guard(reset);
    return true;
}

void CursesBackend::define_keys() {
    // Order sets precedence: a sequence already known keeps its first key, since define maps a
    // known code only when the decoder lacks it.
    for (const auto& [code, key] : standard_curses_keys())
        decoder_.map_code(code, key);
    // Ctrl-C as a character becomes Esc only when it is read as a key.
    if (ctrl_c_ == CtrlC::ReadAsEsc)
        decoder_.map_char(kCtrlCCharacter, key::Esc);
    int next_code = kFirstPrivateKeyCode;
    auto define = [&](const std::string& bytes, Key key) {
        // key_defined gives the code bound to the bytes, 0 when none is, and a negative value when
        // the bytes conflict with another definition.
        const int known = key_defined(bytes.c_str());
        if (known > 0) {
            if (!decoder_.has_code(known))
                decoder_.map_code(known, key);
            return;
        }
        if (known < 0)
            return; // a prefix of another key: leave it alone
        // New sequences get private codes counting up from kFirstPrivateKeyCode.
        define_key(bytes.c_str(), next_code);
        decoder_.map_code(next_code++, key);
    };
    for (std::size_t i = 0; i < kExtendedKeyNameCount; ++i)
        if (const char* s = capability(kExtendedKeyNames[i].name))
            define(s, kExtendedKeyNames[i].key);
    for (std::size_t i = 0; i < kFallbackSequenceCount; ++i)
        define(std::string(kFallbackSequences[i].bytes), kFallbackSequences[i].key);
    // Esc followed by each character of kAltCharacters stands for that character's Alt key.
    for (const char c : kAltCharacters)
        define(std::string("\033") + c, alt_key(c));
}

CursesBackend::~CursesBackend() {
    close();
}

void CursesBackend::close() {
    // Close runs once; later calls, the destructor's among them, return here.
    if (!active_)
        return;
    // A block caret is reset with Se before the shell gets the terminal back.
    if (shown_shape_ == CaretShape::Block)
        if (const char* se = capability("Se"))
            putp(se);
    mousemask(0, nullptr);
    curs_set(1);
    endwin();
    delscreen(static_cast<SCREEN*>(screen_));
    screen_ = nullptr;
    active_ = false;
    platform::disarm_terminal_guard();
    if (live_backend == this)
        live_backend = nullptr;
}

int CursesBackend::rows() const {
    // Without an active terminal, rows and cols report 25 by 80.
    return active_ ? LINES : 25;
}

int CursesBackend::cols() const {
    return active_ ? COLS : 80;
}

short CursesBackend::pair_for(int fg, int bg) {
    // Index is bg * colours_ + fg; index COLOR_WHITE (grey on black) uses pair 0, lower indices
    // move up one and higher ones keep their number, so each index gets its own pair below
    // colours_ squared. With 16 colours, fg 1 on bg 0 gives pair 2, fg 0 on bg 1 gives pair 16.
    const int index = bg * colours_ + fg;
    if (index == COLOR_WHITE)
        return 0; // pair 0 is white on black
    const int pair = index < COLOR_WHITE ? index + 1 : index;
    // init_pair runs once per index, on its first use.
    if (!pair_ready_[static_cast<std::size_t>(index)]) {
        init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
        pair_ready_[static_cast<std::size_t>(index)] = true;
    }
    return static_cast<short>(pair);
}

void CursesBackend::draw_cell(int row, int col, Cell cell) {
    const int fg = cell.attr & 0x0F;
    const int bg = cell.attr >> 4;
    attr_t attrs = A_NORMAL;
    short pair = 0;
    // Monochrome styles are used under /M or when start set no colours.
    if (options_.monochrome || colours_ == 0) {
        const MonoStyle mono = monochrome_style(cell.attr);
        if (mono.reverse)
            attrs |= A_REVERSE;
        if (mono.underline)
            attrs |= A_UNDERLINE;
        if (mono.bold)
            attrs |= A_BOLD;
    } else if (colours_ == 16) {
        pair = pair_for(curses_colour(fg), curses_colour(bg));
    } else {
        // Eight colours drop bit 3 of both halves and show a bright foreground bold instead: 0x1E
        // becomes curses colour 3, bold, on 4.
        pair = pair_for(curses_colour(fg & 7), curses_colour(bg & 7));
        if (fg & 8)
            attrs |= A_BOLD;
    }
    // Without a UTF-8 locale, or under /B, the cell goes through cp437_fallback; line-drawing
    // glyphs are used only when /B is off.
    if (options_.plain_ascii || !utf8_) {
        const Fallback fb = cp437_fallback(cell.ch);
        chtype glyph = static_cast<unsigned char>(fb.ascii);
        if (!options_.plain_ascii && fb.glyph != LineGlyph::None)
            glyph = line_glyph(fb.glyph);
        mvwaddch(stdscr, row, col, glyph | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
        return;
    }
    // Otherwise the byte's Unicode character is drawn as a wide character with the same attributes
    // and pair.
    const wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), 0};
    cchar_t cc;
    setcchar(&cc, text, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row, col, &cc);
}

void CursesBackend::show_caret(const Caret& caret) {
    // Hidden leaves shown_shape_ as it was, so the next visible shape is compared with the last
    // visible one.
    if (caret.shape == CaretShape::Hidden) {
        curs_set(0);
        return;
    }
    // Ss (with argument 2) or Se is sent only when the shape changes and the terminal has the
    // capability.
    if (caret.shape != shown_shape_) {
        if (caret.shape == CaretShape::Block) {
            if (const char* ss = capability("Ss"))
                putp(tiparm(ss, 2));
        } else if (const char* se = capability("Se")) {
            putp(se);
        }
        shown_shape_ = caret.shape;
    }
    wmove(stdscr, caret.row, caret.col);
    // curs_set 2 asks for the very visible cursor for Block, 1 for the normal one.
    curs_set(caret.shape == CaretShape::Block ? 2 : 1);
}

void CursesBackend::present(const Grid& grid, const Caret& caret) {
    // While suspended the child program owns the screen, so nothing is drawn.
    if (!active_ || suspended_)
        return;
    // A grid of a new size is compared with a blank grid of that size and fully repainted.
    if (shown_.rows() != grid.rows() || shown_.cols() != grid.cols()) {
        shown_ = Grid(grid.rows(), grid.cols());
        repaint_all_ = true;
    }
    // Cells past the terminal's current size, as after a shrinking resize, are not drawn but are
    // still kept in shown_.
    const int rows_here = grid.rows() < LINES ? grid.rows() : LINES;
    const int cols_here = grid.cols() < COLS ? grid.cols() : COLS;
    for (int r = 0; r < rows_here; ++r)
        for (int c = 0; c < cols_here; ++c) {
            const Cell cell = grid.at(r, c);
            if (repaint_all_ || !(shown_.at(r, c) == cell))
                draw_cell(r, c, cell);
        }
    shown_ = grid;
    // clearok makes the next refresh clear and redraw the whole terminal, not just what curses
    // thinks changed.
    if (repaint_all_)
        clearok(curscr, TRUE);
    repaint_all_ = false;
    // The caret is placed last, since drawing moved the curses cursor.
    show_caret(caret);
    wrefresh(stdscr);
}

Event CursesBackend::mouse_event() {
    MEVENT ev;
    if (getmouse(&ev) != OK)
        return {};
    // Only a button 1 press or click becomes an event; a release or another button gives None.
    if (ev.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED))
        return Event::click(ev.y, ev.x);
    return {};
}

Event CursesBackend::read_event(int timeout_ms) {
    // After close, every read reports the end of input.
    if (!active_)
        return Event::of_key(key::EndOfInput);
    CursesSource source;
    for (;;) {
        const RawInput in = source.read(timeout_ms);
        if (in.kind == RawInput::Kind::None) {
            // A blocking read that returns nothing means the terminal is gone.
            if (timeout_ms < 0)
                return Event::of_key(key::EndOfInput); // the terminal is gone
            return {};
        }
        if (in.kind == RawInput::Kind::Code) {
            // A resize forces a full repaint on the next present.
            if (in.value == KEY_RESIZE) {
                repaint_all_ = true;
                return {Event::Type::Resize, key::None, 0, 0};
            }
            if (in.value == KEY_MOUSE) {
                const Event ev = mouse_event();
                if (ev.type != Event::Type::None)
                    return ev;
                // A mouse report that is not a click ends a timed read with None but is skipped
                // while blocking.
                if (timeout_ms >= 0)
                    return {};
                continue;
            }
            if (const auto k = decoder_.key_for_code(in.value))
                return Event::of_key(*k);
        } else if (const auto k = decoder_.decode_char(in.value, source)) {
            return Event::of_key(*k);
        }
        // A code or character the decoder does not map is handled the same way: None for a timed
        // read, another read while blocking.
        if (timeout_ms >= 0)
            return {};
    }
}

void CursesBackend::bell() {
    if (active_)
        beep();
}

void CursesBackend::suspend() {
    if (!active_ || suspended_)
        return;
    // def_prog_mode records curses' modes so resume can restore them after endwin hands the shell
    // modes back.
    def_prog_mode();
    mousemask(0, nullptr);
    endwin();
    suspended_ = true;
}

void CursesBackend::resume() {
    if (!active_ || !suspended_)
        return;
    reset_prog_mode();
    mousemask(kMouseEvents, nullptr);
    suspended_ = false;
    // The child program drew over the screen, so everything is redrawn.
    repaint_all_ = true;
}

void CursesBackend::set_options(const DisplayOptions& options) {
    options_ = options;
    // The new options can change how every cell looks, so the next present repaints all of them.
    repaint_all_ = true;
}

} // namespace tarv::kit
