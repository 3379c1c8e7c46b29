#pragma once
// The process's log. Lines have a level and go to every attached sink; the switch turns all
// writing off (errors included), as the platform's log does. Safe to call from any thread.
//
// A line often carries text from outside (a script's steps, paths, strings from the network), so
// the log keeps every line one line, whoever wrote it: control characters are written out (a line
// break as \n, a tab as \t, a carriage return as \r, other bytes below 0x20 and 0x7f as \xNN)
// and a line longer than kMaxLogLineBytes is cut there, with a note of its whole length. Every
// sink, a capture included, receives the line as written out.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/record_file.h"
#include "engine/result.h"

namespace engine {

// Numbered as the platform numbers them; a line is written when its level is at or below the
// filter.
enum class LogLevel { Error = 0, Warning = 2, Info = 3 };

std::string_view LogLevelName(LogLevel level);

// The longest line the log writes, in bytes, before the note that it was cut.
inline constexpr std::size_t kMaxLogLineBytes = 4096;

// Which bytes OneLine writes as they are: UTF-8 text as it stands (the log), or printable ASCII
// only, every other byte written out (failures quoting outside text, which may be anything).
enum class TextBytes { KeepUtf8, AsciiOnly };

// `text` as the log writes it: its control characters written out (\n, \t, \r, \xNN), and at
// most `limit` bytes of that (never half of a written-out character or of a UTF-8 sequence), then
// " [cut: N bytes in all]" when it was longer. Also for quoting outside text in a failure's one
// line.
std::string OneLine(std::string_view text, std::size_t limit = kMaxLogLineBytes,
                    TextBytes bytes = TextBytes::KeepUtf8);

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Log {
  public:
    // The one process-wide log.
    static Log& Get();

    void Write(LogLevel level, std::string_view line);

    void SetEnabled(bool enabled);
    bool IsEnabled() const;
    void SetFilter(LogLevel filter);

    void AddSink(std::shared_ptr<LogSink> sink);
    void RemoveSink(const std::shared_ptr<LogSink>& sink);
    void ClearSinks();

  private:
    mutable std::mutex mutex_;
    bool enabled_ = true;
    LogLevel filter_ = LogLevel::Info;
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

inline void LogInfo(std::string_view line) {
    Log::Get().Write(LogLevel::Info, line);
}
inline void LogWarning(std::string_view line) {
    Log::Get().Write(LogLevel::Warning, line);
}
inline void LogError(std::string_view line) {
    Log::Get().Write(LogLevel::Error, line);
}

// Writes "[level] line" to standard error.
class StderrSink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view line) override;
};

// Appends "[level] line" to a file, flushed per line so a crash keeps what was logged.
class FileSink final : public LogSink {
  public:
    // The sink for `file`, its folder made when missing; or why it can't be written ("cannot
    // write the log to game.log: it is a symbolic link, ..."). Opened as every record file is
    // (engine/record_file.h): never through a link.
    static Result<std::shared_ptr<FileSink>> Open(const std::filesystem::path& file);

    explicit FileSink(AppendedFile file) : file_(std::move(file)) {}
    void Write(LogLevel level, std::string_view line) override;

  private:
    std::mutex mutex_;
    AppendedFile file_;
};

// Keeps every line in memory for tests; attaches itself to the log for its lifetime.
class LogCapture final {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    // Lines of that level whose text contains `fragment`.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    void Clear();

  private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace engine
