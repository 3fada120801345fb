#include "engine/io/Log.h"

#include "engine/io/Utf8.h"

#include <cstdio>
#include <cstdlib>

namespace pellmoor {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    // Lines carry texts from outside (server replies, file names, remote values), so a line break or
    // a terminal escape in one is escaped here, once for every caller, before it is kept or echoed.
    std::string line = ControlBytesEscaped(text);
    std::lock_guard lock(m_Mutex);
    if (m_Echo) {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), static_cast<int>(line.size()), line.data());
    }
    m_Lines.push_back({level, std::move(line)});
}

std::vector<LogLine> Log::TakeNew() {
    std::lock_guard lock(m_Mutex);
    std::vector<LogLine> out(m_Lines.begin() + static_cast<std::ptrdiff_t>(m_Taken), m_Lines.end());
    m_Taken = m_Lines.size();
    return out;
}

std::vector<LogLine> Log::All() const {
    std::lock_guard lock(m_Mutex);
    return m_Lines;
}

bool Log::Contains(std::string_view text) const {
    std::lock_guard lock(m_Mutex);
    for (const auto& line : m_Lines) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(m_Mutex);
    m_Echo = echo;
}

} // namespace pellmoor
