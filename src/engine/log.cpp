/*
 * Turns each message into one bounded line of text and hands it to the attached sinks. Log::Write
 * does the escaping and cutting before it takes the log's mutex, then checks the switch and the
 * filter and calls the sinks while holding it. A sink must therefore not call back into the log,
 * since that mutex is not recursive. LogCapture attaches a sink of its own that stores lines, and
 * its queries work on copies of them.
 */
#include "engine/log.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "error";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Info:
            return "info";
    }
    // Reached only by a value outside the enumerators, such as 1.
    return "info";
}

namespace {

// Takes an unsigned char because a signed one would make bytes from 0x80 up negative, and so below
// 0x20.
bool Escaped(unsigned char c, TextBytes bytes) {
    return c < 0x20 || c == 0x7f || (bytes == TextBytes::AsciiOnly && c >= 0x80);
}

// How many bytes `c` takes once written out, and the writing.
std::size_t WrittenSize(unsigned char c, TextBytes bytes) {
    // Must agree with WriteOut, since OneLine trusts this size when it checks the limit before
    // writing.
    if (c == '\n' || c == '\t' || c == '\r') return 2;
    return Escaped(c, bytes) ? 4 : 1;
}

// Byte 0x1b becomes \x1b: the high half picks '1', the low half 'b'. A backslash passes unchanged,
// so the result can't be turned back into the input unambiguously.
void WriteOut(unsigned char c, TextBytes bytes, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            break;
    }
    if (Escaped(c, bytes)) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
    } else {
        out += static_cast<char>(c);
    }
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Whether the log writes `text` as it is, which is the case for nearly every line.
bool IsOneLine(std::string_view text, std::size_t limit, TextBytes bytes) {
    // Comparing the raw size is enough, as the loop then requires one written byte for each input
    // byte.
    if (text.size() > limit) return false;
    for (const char c : text) {
        if (WrittenSize(static_cast<unsigned char>(c), bytes) != 1) return false;
    }
    return true;
}

std::string FormatLine(LogLevel level, std::string_view line) {
    std::string text;
    // The longest prefix, "[warning] ", takes 10 bytes and the line break 1.
    text.reserve(line.size() + 12);
    text += '[';
    text += LogLevelName(level);
    text += "] ";
    text += line;
    text += '\n';
    return text;
}
}  // namespace

std::string OneLine(std::string_view text, std::size_t limit, TextBytes bytes) {
    if (IsOneLine(text, limit, bytes)) return std::string(text);
    std::string out;
    out.reserve(std::min(text.size(), limit) + 32);
    std::size_t taken = 0;
    for (; taken < text.size(); ++taken) {
        const auto c = static_cast<unsigned char>(text[taken]);
        // With limit 5, "abcd" followed by a line break stops at "abcd", because the break needs
        // two bytes.
        if (out.size() + WrittenSize(c, bytes) > limit) break;
        WriteOut(c, bytes, out);
    }
    if (taken == text.size()) return out;
    // A character cut in two would no longer read as text: the cut goes before all of it.
    if (bytes == TextBytes::KeepUtf8 && IsContinuation(static_cast<unsigned char>(text[taken]))) {
        // With limit 4, "ab€" (61 62 e2 82 ac) stops before ac; this drops 82, then the lead byte
        // e2 goes, leaving "ab". Written-out characters are ASCII, so they are never popped here.
        while (!out.empty() && IsContinuation(static_cast<unsigned char>(out.back()))) {
            out.pop_back();
        }
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    }
    // The note comes on top of `limit` and counts the input's bytes, before any were written out.
    out += " [cut: " + std::to_string(text.size()) + " bytes in all]";
    return out;
}

Log& Log::Get() {
    // Never destroyed: objects torn down at exit, and threads still running then, may log.
    static Log* const log = new Log();
    return *log;
}

void Log::Write(LogLevel level, std::string_view line) {
    // Written out here, once for every sink, so that no caller can forget it.
    std::string written;
    if (!IsOneLine(line, kMaxLogLineBytes, TextBytes::KeepUtf8)) {
        written = OneLine(line);
        // `line` now views `written`, which has to outlive the loop over the sinks.
        line = written;
    }
    std::lock_guard lock(mutex_);
    if (!enabled_) return;
    // With the filter at Warning (2), Error (0) passes and Info (3) is dropped.
    if (static_cast<int>(level) > static_cast<int>(filter_)) return;
    for (const auto& sink : sinks_) sink->Write(level, line);
}

void Log::SetEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

bool Log::IsEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void Log::SetFilter(LogLevel filter) {
    std::lock_guard lock(mutex_);
    filter_ = filter;
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    // Keeps null out of `sinks_`, which Write dereferences unchecked. A sink added twice gets each
    // line twice.
    if (!sink) return;
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(mutex_);
    // Compares pointers and removes every entry for this sink; an unattached one changes nothing.
    std::erase(sinks_, sink);
}

void Log::ClearSinks() {
    std::lock_guard lock(mutex_);
    sinks_.clear();
}

void StderrSink::Write(LogLevel level, std::string_view line) {
    // One call per line so that lines from different threads do not interleave.
    const std::string text = FormatLine(level, line);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

Result<std::shared_ptr<FileSink>> FileSink::Open(const std::filesystem::path& file) {
    std::error_code ignored;
    // A folder that can't be made shows as the file that can't be opened.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    Result<AppendedFile> opened = OpenForAppending(file);
    if (!opened) {
        return Failure{"cannot write the log to " + OneLine(file.string(), 256) + ": " +
                       opened.error()};
    }
    return std::make_shared<FileSink>(std::move(opened).value());
}

void FileSink::Write(LogLevel level, std::string_view line) {
    const std::string text = FormatLine(level, line);
    // Keeps one line's write and flush together, even for callers that use the sink directly.
    std::lock_guard lock(mutex_);
    if (!file_) return;
    std::fwrite(text.data(), 1, text.size(), file_.get());
    std::fflush(file_.get());
}

class LogCapture::Sink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view line) override {
        std::lock_guard lock(mutex_);
        // Copies the text, as the view may end with the call.
        lines_.push_back({level, std::string(line)});
    }

    std::vector<Line> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    Log::Get().AddSink(sink_);
}

// Waits for the log's mutex, so a write in progress finishes first.
LogCapture::~LogCapture() {
    Log::Get().RemoveSink(sink_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    return sink_->Lines();
}

// The default empty fragment is found in every text, so it counts all lines of that level.
int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    const auto lines = sink_->Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    }));
}

// Searches lines as written out: a line break must be sought as a backslash and an n.
bool LogCapture::Contains(std::string_view fragment) const {
    const auto lines = sink_->Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
        return line.text.find(fragment) != std::string::npos;
    });
}

void LogCapture::Clear() {
    sink_->Clear();
}

}  // namespace engine
