// InputScript: parsing and checking script text. Each line is cut at '#', split into events at ';' and
// into words at blanks; every event is then tried on a builder that plays the script so far, so an
// event the state forbids is reported at its own line.
#include "platform/input/InputScript.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

#include <fmt/format.h>

#include "platform/input/InputFrameBuilder.h"
#include "platform/input/InputScriptError.h"

namespace loom {

namespace {

// A decimal number ("-1.5", "2", ".5e3") and nothing else, finite. strtof in place of std::from_chars:
// the browser toolchain's C++ library has no floating-point from_chars. Its extras (a leading '+',
// hexadecimal, inf and nan) are turned away, so both toolchains read a script the same way.
bool ParseFloat(std::string_view w, float& v) {
    if (w.empty() || w.size() > 64 || !(std::isdigit(static_cast<unsigned char>(w[0])) || w[0] == '-' || w[0] == '.'))
        return false;
    for (char c : w)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
            return false;
    char buffer[65];
    w.copy(buffer, w.size());
    buffer[w.size()] = '\0';
    char* end = nullptr;
    v = std::strtof(buffer, &end);
    return end == buffer + w.size() && std::isfinite(v);
}

constexpr std::string_view kEventWords = "expected touch, mouse, key, screen or -";

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// A word as an error quotes it: a short excerpt, with quotes, backslashes, control bytes and bytes
// outside ASCII escaped, so a hostile script can neither flood the message nor write raw bytes into it.
std::string Quoted(std::string_view w) {
    constexpr std::size_t kShown = 24;
    std::string out = "\"";
    for (std::size_t i = 0; i < w.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(w[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    if (w.size() > kShown) out += fmt::format("...\" ({} bytes)", w.size());
    else out += '"';
    return out;
}

// Reads the words of one event, failing with the file, line and field of the first bad one.
class EventReader {
public:
    EventReader(const std::string& file, int line, std::vector<std::string_view> words)
        : file_(file), line_(line), words_(std::move(words)) {}

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw InputScriptError(file_, line_, field, what);
    }
    bool More() const { return next_ < words_.size(); }
    std::string_view Peek() const { return More() ? words_[next_] : std::string_view(); }
    std::string Got() const { return More() ? Quoted(words_[next_]) : "nothing"; }

    std::string_view Word(const std::string& field, std::string_view expected) {
        if (!More()) Fail(field, fmt::format("{}, got nothing", expected));
        return words_[next_++];
    }
    float Number(const std::string& field) {
        const std::string_view w = Word(field, "expected a number");
        float v = 0;
        if (!ParseFloat(w, v)) Fail(field, "expected a number, got " + Quoted(w));
        return v;
    }
    int Whole(const std::string& field, int min, int max, std::string_view expected) {
        const std::string_view w = Word(field, expected);
        int v = 0;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        const bool whole = end == w.data() + w.size() && (ec == std::errc() || ec == std::errc::result_out_of_range);
        if (whole && w.front() != '-' && (ec == std::errc::result_out_of_range || v > max))
            Fail(field, fmt::format("too large: at most {}, got {}", max, Quoted(w)));
        if (ec != std::errc() || !whole || v < min) Fail(field, fmt::format("{}, got {}", expected, Quoted(w)));
        return v;
    }
    Vector2 Position(const std::string& owner) {
        const float x = Number(owner + " x");
        const float y = Number(owner + " y");
        return {x, y};
    }
    void End(std::string_view owner) const {
        if (More()) Fail(std::string(owner), fmt::format("unexpected {} after the event", Got()));
    }

private:
    const std::string& file_;
    int line_;
    std::vector<std::string_view> words_;
    std::size_t next_ = 0;
};

InputEvent ReadTouch(EventReader& r) {
    InputEvent e;
    e.code = r.Whole("touch id", 0, std::numeric_limits<int>::max(), "expected a finger number (0 or more)");
    const std::string_view phase = r.Word("touch phase", "expected began, moved, ended or canceled");
    if (phase == "began") e.kind = InputEvent::Kind::TouchBegan;
    else if (phase == "moved") e.kind = InputEvent::Kind::TouchMoved;
    else if (phase == "ended") e.kind = InputEvent::Kind::TouchEnded;
    else if (phase == "canceled") e.kind = InputEvent::Kind::TouchCanceled;
    else r.Fail("touch phase", "expected began, moved, ended or canceled, got " + Quoted(phase));
    e.value = r.Position("touch");
    r.End("touch");
    return e;
}

int ReadButton(EventReader& r) {
    const std::string_view w = r.Peek();
    if (w.empty() || !((w[0] >= 'a' && w[0] <= 'z') || (w[0] >= 'A' && w[0] <= 'Z'))) return 0;
    r.Word("mouse button", "");
    if (w == "left") return 0;
    if (w == "right") return 1;
    if (w == "middle") return 2;
    r.Fail("mouse button", "expected left, right or middle, got " + Quoted(w));
}

InputEvent ReadMouse(EventReader& r) {
    InputEvent e;
    const std::string_view action = r.Word("mouse action", "expected down, up, move or scroll");
    if (action == "down" || action == "up") {
        e.kind = action == "down" ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
        e.code = ReadButton(r);
        e.value = r.Position("mouse");
    } else if (action == "move") {
        e.kind = InputEvent::Kind::MouseMove;
        e.value = r.Position("mouse");
    } else if (action == "scroll") {
        e.kind = InputEvent::Kind::MouseScroll;
        e.value = r.Position("scroll");
    } else {
        r.Fail("mouse action", "expected down, up, move or scroll, got " + Quoted(action));
    }
    r.End("mouse");
    return e;
}

InputEvent ReadKey(EventReader& r) {
    InputEvent e;
    const std::string_view action = r.Word("key action", "expected down or up");
    if (action == "down") e.kind = InputEvent::Kind::KeyDown;
    else if (action == "up") e.kind = InputEvent::Kind::KeyUp;
    else r.Fail("key action", "expected down or up, got " + Quoted(action));
    constexpr std::string_view kExpected = "expected a key name such as Space, A, Alpha1, LeftArrow or F1";
    const std::string_view name = r.Word("key name", kExpected);
    KeyCode key = KeyCode::None;
    if (!ParseKeyCode(name, key) || key == KeyCode::None)
        r.Fail("key name", fmt::format("{}, got {}", kExpected, Quoted(name)));
    e.code = static_cast<int>(key);
    r.End("key");
    return e;
}

InputEvent ReadScreen(EventReader& r) {
    InputEvent e;
    e.kind = InputEvent::Kind::Screen;
    constexpr std::string_view kPixels = "expected a whole number of pixels (1 or more)";
    const int w = r.Whole("screen width", 1, InputScript::kMaxScreenSize, kPixels);
    const int h = r.Whole("screen height", 1, InputScript::kMaxScreenSize, kPixels);
    e.value = {static_cast<float>(w), static_cast<float>(h)};
    r.End("screen");
    return e;
}

// What a refused event was about, for the message: "touch 0", "mouse button right", "key Space".
std::string Subject(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::TouchBegan: case K::TouchMoved: case K::TouchEnded: case K::TouchCanceled:
        return fmt::format("touch {}", e.code);
    case K::MouseDown: case K::MouseUp: {
        constexpr std::string_view names[] = {"left", "right", "middle"};
        return fmt::format("mouse button {}", names[e.code]);
    }
    case K::KeyDown: case K::KeyUp: return fmt::format("key {}", KeyCodeName(e.key()));
    default: return "event";
    }
}

std::string_view Verb(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::TouchBegan: return "begin";
    case K::TouchMoved: return "move";
    case K::TouchEnded: return "end";
    case K::TouchCanceled: return "cancel";
    case K::MouseDown: case K::KeyDown: return "go down";
    case K::MouseUp: case K::KeyUp: return "go up";
    default: return "apply";
    }
}

}  // namespace

std::string_view InputScript::Apply(const InputEvent& e, InputFrameBuilder& b) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::TouchBegan: return b.TouchBegan(e.code, e.value);
    case K::TouchMoved: return b.TouchMoved(e.code, e.value);
    case K::TouchEnded: return b.TouchEnded(e.code, e.value);
    case K::TouchCanceled: return b.TouchCanceled(e.code, e.value);
    case K::MouseDown: b.MouseMove(e.value); return b.MouseDown(e.code);
    case K::MouseUp: b.MouseMove(e.value); return b.MouseUp(e.code);
    case K::MouseMove: b.MouseMove(e.value); return {};
    case K::MouseScroll: b.Scroll(e.value); return {};
    case K::KeyDown: return b.KeyDown(e.key());
    case K::KeyUp: return b.KeyUp(e.key());
    case K::Screen: return b.SetScreenSize(static_cast<int>(e.value.x), static_cast<int>(e.value.y));
    }
    return {};
}

// Lines go in one at a time, so a file is read as a stream and checked as it goes; each event is tried
// on a builder that plays the script so far.
class InputScript::Reader {
public:
    explicit Reader(const std::string& file) { script_.file_ = file; }

    void AddLine(std::string_view raw) {
        ++number_;
        if (raw.size() > kMaxLineLength)
            throw InputScriptError(script_.file_, number_, "line",
                                   fmt::format("longer than {} bytes; a line is one frame", kMaxLineLength));
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::size_t hash = raw.find('#');
        const std::string_view body = raw.substr(0, hash);
        const bool blank = Words(body).empty();
        if (blank && hash != std::string_view::npos) return;  // a comment line is not a frame
        if (script_.lines_.size() >= kMaxLines)
            throw InputScriptError(script_.file_, number_, "line",
                                   fmt::format("more than {} frame lines; use '*N' to hold a line", kMaxLines));
        Line line;
        line.number = number_;
        if (!blank) ReadEvents(body, line);
        // Idle frames after the first change nothing more than one of them does (an ended finger leaves).
        for (int f = 0; f < (line.repeat > 1 ? 2 : 1); ++f) play_.TakeFrame(scratch_);
        script_.lines_.push_back(std::move(line));
    }

    InputScript Take() { return std::move(script_); }

private:
    void ReadEvents(std::string_view body, Line& line) {
        const std::string& file = script_.file_;
        std::vector<std::string_view> parts;
        for (std::size_t s = 0;;) {
            const std::size_t semi = body.find(';', s);
            parts.push_back(body.substr(s, semi == std::string_view::npos ? std::string_view::npos : semi - s));
            if (semi == std::string_view::npos) break;
            s = semi + 1;
        }
        for (std::size_t p = 0; p < parts.size(); ++p) {
            std::vector<std::string_view> words = Words(parts[p]);
            if (p + 1 == parts.size() && !words.empty() && words.back().front() == '*') {
                const std::string_view count = words.back().substr(1);
                int n = 0;
                auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
                if (ec != std::errc() || end != count.data() + count.size() || n < 1)
                    throw InputScriptError(file, number_, "repeat count",
                                           "expected a whole number of at least 1, got " + Quoted(count));
                line.repeat = n;
                words.pop_back();
            }
            EventReader r(file, number_, words);
            const std::string_view what = r.Word("event", kEventWords);
            if (what == "-") {
                r.End("-");
                if (parts.size() > 1) r.Fail("-", "a frame with no events has no other events");
                continue;
            }
            InputEvent e;
            if (what == "touch") e = ReadTouch(r);
            else if (what == "mouse") e = ReadMouse(r);
            else if (what == "key") e = ReadKey(r);
            else if (what == "screen") e = ReadScreen(r);
            else r.Fail("event", fmt::format("{}, got {}", kEventWords, Quoted(what)));
            if (std::string_view why = Apply(e, play_); !why.empty())
                r.Fail(Subject(e), fmt::format("cannot {}, {}", Verb(e), why));
            line.events.push_back(e);
        }
    }

    InputScript script_;
    InputFrameBuilder play_;  // the script so far, for checking each event against the state
    InputFrame scratch_;
    int number_ = 0;
};

InputScript InputScript::Parse(std::string_view text, const std::string& file) {
    Reader reader(file);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        reader.AddLine(text.substr(pos, eol - pos));
        pos = eol + 1;
    }
    return reader.Take();
}

// Read in blocks, never more than one line (and one block) held at a time: an endless file without line
// breaks (/dev/zero) or with endless lines stops at the first bound it passes, with one line.
InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError(path, "cannot open the input script");
    Reader reader(path);
    std::string line;
    char block[1 << 16];
    while (in) {
        in.read(block, sizeof block);
        const std::string_view got(block, static_cast<std::size_t>(in.gcount()));
        std::size_t pos = 0;
        for (std::size_t eol; (eol = got.find('\n', pos)) != std::string_view::npos; pos = eol + 1) {
            line.append(got.substr(pos, eol - pos));
            reader.AddLine(line);
            line.clear();
        }
        line.append(got.substr(pos));
        if (line.size() > kMaxLineLength) reader.AddLine(line);  // throws: the line is too long
    }
    if (in.bad()) throw InputScriptError(path, "cannot read the input script");
    if (!line.empty()) reader.AddLine(line);
    return reader.Take();
}

std::int64_t InputScript::frameCount() const {
    std::int64_t n = 0;
    for (const Line& l : lines_) n += l.repeat;
    return n;
}

}  // namespace loom
