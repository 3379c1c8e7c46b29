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
    return "info";
}

namespace {
std::string FormatLine(LogLevel level, std::string_view line) {
    std::string text;
    text.reserve(line.size() + 12);
    text += '[';
    text += LogLevelName(level);
    text += "] ";
    text += line;
    text += '\n';
    return text;
}
}  // namespace

Log& Log::Get() {
    // Never destroyed: objects torn down at exit, and threads still running then, may log.
    static Log* const log = new Log();
    return *log;
}

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    if (!enabled_) return;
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
    if (!sink) return;
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(mutex_);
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

FileSink::FileSink(const std::filesystem::path& file) {
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    file_ = std::fopen(file.string().c_str(), "ab");
}

FileSink::~FileSink() {
    if (file_ != nullptr) std::fclose(file_);
}

void FileSink::Write(LogLevel level, std::string_view line) {
    const std::string text = FormatLine(level, line);
    std::lock_guard lock(mutex_);
    if (file_ == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}

class LogCapture::Sink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view line) override {
        std::lock_guard lock(mutex_);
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

LogCapture::~LogCapture() {
    Log::Get().RemoveSink(sink_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    return sink_->Lines();
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    const auto lines = sink_->Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    }));
}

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
