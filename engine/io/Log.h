// Debug log: info, warning and error lines, written to stderr and kept for the driver's `log`. Every
// line is one line of valid UTF-8 with its control characters escaped (ControlBytesEscaped).
// One log per Engine so two engines in one test process never see each other's lines. Thread-safe:
// the remote configuration workers write here too.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pellmoor {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

// The URL without credentials, query or fragment: what a log line may show of any address.
std::string RedactedUrl(std::string_view url);
// The redacted URL, cut to 200 code points ("..." after a cut): enough to recognise it in a line.
std::string ShownUrl(std::string_view url);
// Whether an address holds whitespace or control characters, which would let it smuggle in another.
bool UrlHoldsSpaceOrControl(std::string_view url);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    // Lines written since the last call; the driver's `log` drains them.
    std::vector<LogLine> TakeNew();
    // Every line of this run, for tests that look back.
    std::vector<LogLine> All() const;
    bool Contains(std::string_view text) const;

    // Stderr echo is on by default; tests and the driver's quiet mode turn it off.
    void SetEcho(bool echo);

private:
    mutable std::mutex m_Mutex;
    std::vector<LogLine> m_Lines;
    size_t m_Taken = 0;
    bool m_Echo = true;
};

} // namespace pellmoor
