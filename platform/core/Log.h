// The log: one line per call. The record keeps rich-text colour tags verbatim ("<color='cyan'>..</color>")
// so tests can read exactly what the game wrote; the console shows the tags as ANSI colours on a terminal
// and strips them anywhere else. A line is formatted and rendered in a buffer on the stack (fmt's inline
// 500 bytes), so a frame that logs takes no heap block; only the record, which the program does not
// keep, copies the line.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace loom {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    template <typename... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) { Formatted(LogLevel::Info, f, std::forward<A>(a)...); }
    template <typename... A>
    static void Warningf(fmt::format_string<A...> f, A&&... a) { Formatted(LogLevel::Warning, f, std::forward<A>(a)...); }
    template <typename... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) { Formatted(LogLevel::Error, f, std::forward<A>(a)...); }

    // The record of every line since start (or the last Clear), tags intact.
    static const std::vector<LogLine>& Record();
    static void ClearRecord();
    // The program itself keeps no record (only tests read it), so a long session doesn't grow.
    static void SetRecording(bool on);
    // Index of the first record line at or after `from` that contains `needle`, or npos.
    static std::size_t Find(std::string_view needle, std::size_t from = 0);

    enum class ConsoleMode { Auto, Plain, Ansi, Silent };
    static void SetConsole(ConsoleMode mode);
    // Where console lines go instead of stdout (info) and stderr (warnings, errors): a page's console
    // keeps the level (warn, error) that a stream loses. The line comes rendered, without its newline.
    // nullptr goes back to the streams.
    using ConsoleWriter = void (*)(LogLevel level, std::string_view line);
    static void SetConsoleWriter(ConsoleWriter writer);

    // "<color='cyan'>A</color> b" -> "A b"; with ansi, the colours become escape codes instead.
    static std::string Render(std::string_view tagged, bool ansi);
    // The same, appended to `out`.
    static void RenderTo(std::string_view tagged, bool ansi, fmt::memory_buffer& out);

private:
    static void Write(LogLevel level, std::string_view text);
    template <typename... A>
    static void Formatted(LogLevel level, fmt::format_string<A...> f, A&&... a) {
        fmt::memory_buffer line;
        fmt::format_to(std::back_inserter(line), f, std::forward<A>(a)...);
        Write(level, {line.data(), line.size()});
    }
};

}  // namespace loom
