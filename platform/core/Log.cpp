// The log record and console output.
#include "platform/core/Log.h"

#include <cstdio>
#include <unistd.h>

namespace loom {
namespace {

// Each piece of log state is a function-local static, built on its first use, so a line logged
// during another file's static initialisation finds it ready.
std::vector<LogLine>& RecordStorage() {
    static std::vector<LogLine> lines;
    return lines;
}

bool& Recording() {
    static bool on = true;
    return on;
}

Log::ConsoleMode& Mode() {
    static Log::ConsoleMode mode = Log::ConsoleMode::Auto;
    return mode;
}

Log::ConsoleWriter& Writer() {
    static Log::ConsoleWriter writer = nullptr;
    return writer;
}

// Codes repeat where the table has no separate one: orange shares yellow's and black shares
// grey's. A name outside the table gives bold, so the tagged text still stands out.
std::string_view AnsiFor(std::string_view name) {
    struct Entry { std::string_view name, code; };
    static constexpr Entry table[] = {
        {"red", "\x1b[31m"},   {"green", "\x1b[32m"},  {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},
        {"purple", "\x1b[35m"}, {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"}, {"white", "\x1b[37m"},
        {"orange", "\x1b[33m"}, {"grey", "\x1b[90m"},   {"gray", "\x1b[90m"},  {"black", "\x1b[90m"},
    };
    for (const Entry& e : table)
        if (e.name == name) return e.code;
    return "\x1b[1m";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // The line is kept before the console mode is looked at, so Silent still fills the record.
    if (Recording()) RecordStorage().push_back({level, std::string(text)});
    Log::ConsoleMode mode = Mode();
    if (mode == Log::ConsoleMode::Silent) return;
    fmt::memory_buffer line;
    // A writer has no stream to test for a terminal, so Auto renders plain here and only Ansi
    // gives escape codes.
    if (Log::ConsoleWriter writer = Writer()) {
        RenderTo(text, mode == Log::ConsoleMode::Ansi, line);
        writer(level, {line.data(), line.size()});
        return;
    }
    FILE* out = level == LogLevel::Info ? stdout : stderr;
    // The test is made on the stream this line goes to: with stdout piped to a file and stderr on
    // a terminal, Info comes out plain and errors in colour.
    bool ansi = mode == Log::ConsoleMode::Ansi || (mode == Log::ConsoleMode::Auto && isatty(fileno(out)));
    RenderTo(text, ansi, line);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), out);
    if (level != LogLevel::Info) std::fflush(out);
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

const std::vector<LogLine>& Log::Record() { return RecordStorage(); }
void Log::ClearRecord() { RecordStorage().clear(); }
void Log::SetRecording(bool on) { Recording() = on; }
void Log::SetConsole(ConsoleMode mode) { Mode() = mode; }
void Log::SetConsoleWriter(ConsoleWriter writer) { Writer() = writer; }

// To walk every match, pass the last result plus one; a `from` past the end finds nothing.
std::size_t Log::Find(std::string_view needle, std::size_t from) {
    const auto& lines = RecordStorage();
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].text.find(needle) != std::string::npos) return i;
    return static_cast<std::size_t>(-1);
}

std::string Log::Render(std::string_view tagged, bool ansi) {
    fmt::memory_buffer out;
    RenderTo(tagged, ansi, out);
    return fmt::to_string(out);
}

// One pass over the text, appending to `out` without clearing it. Anything that isn't a complete
// colour tag is copied character by character.
void Log::RenderTo(std::string_view s, bool ansi, fmt::memory_buffer& out) {
    const auto append = [&out](std::string_view text) { out.append(text.data(), text.data() + text.size()); };
    std::size_t i = 0;
    while (i < s.size()) {
        if (s.compare(i, 7, "<color=") == 0) {
            std::size_t close = s.find('>', i);
            // A "<color=" with no '>' after it falls through and is printed as ordinary text.
            if (close != std::string_view::npos) {
                // For "<color='cyan'>A" with i = 0, close is 13, so the name is the 6 characters
                // 'cyan' with quotes; the loops below trim them and i moves on to 14.
                std::string_view name = s.substr(i + 7, close - i - 7);
                while (!name.empty() && (name.front() == '\'' || name.front() == '"')) name.remove_prefix(1);
                while (!name.empty() && (name.back() == '\'' || name.back() == '"')) name.remove_suffix(1);
                if (ansi) append(AnsiFor(name));
                i = close + 1;
                continue;
            }
        }
        if (s.compare(i, 8, "</color>") == 0) {
            // The reset clears bold as well as colour, so it also ends a tag whose name wasn't in
            // the table.
            if (ansi) append("\x1b[0m");
            i += 8;
            continue;
        }
        out.push_back(s[i++]);
    }
}

}  // namespace loom
