/*
 * Keeps log lines in memory behind one mutex and prepares addresses for being shown in them. Write
 * appends, TakeNew hands out what lies past a moving mark, and the other readers look at the whole
 * list. Lines are never removed, which is why the mark can be a plain index.
 */
#include "engine/io/Log.h"

#include "engine/io/Utf8.h"

#include <algorithm>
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

std::string RedactedUrl(std::string_view url) {
    // Cutting the query and fragment first keeps any '/', '@' or scheme separator inside them from
    // misleading the searches below.
    const size_t cut = url.find_first_of("?#");
    if (cut != std::string_view::npos) {
        url = url.substr(0, cut);
    }
    const size_t authority = url.find("://");
    if (authority == std::string_view::npos) {
        return std::string(url);
    }
    const size_t hostStart = authority + 3;
    const size_t pathStart = url.find('/', hostStart);
    const std::string_view host = url.substr(
        hostStart, pathStart == std::string_view::npos ? std::string_view::npos : pathStart - hostStart);
    // The last '@' counts, since a password may hold one itself; searching the host part alone
    // leaves an '@' in the path untouched.
    const size_t at = host.rfind('@');
    if (at == std::string_view::npos) {
        return std::string(url);
    }
    std::string redacted(url.substr(0, hostStart));
    redacted += host.substr(at + 1);
    if (pathStart != std::string_view::npos) {
        redacted += url.substr(pathStart);
    }
    return redacted;
}

std::string ShownUrl(std::string_view url) {
    constexpr size_t kShown = 200;
    const std::string redacted = RedactedUrl(url);
    std::string shown = TruncateToCodePoints(redacted, kShown);
    return shown.size() < redacted.size() ? shown + "..." : shown;
}

bool UrlHoldsSpaceOrControl(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass as control
        // characters without the cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

void Log::Write(LogLevel level, std::string_view text) {
    // Lines carry texts from outside (server replies, file names, remote values), so a line break or
    // a terminal escape in one is escaped here, once for every caller, before it is kept or echoed.
    std::string line = ControlBytesEscaped(text);
    // Held over both echo and append, so stderr shows lines in the order they are kept.
    std::lock_guard lock(m_Mutex);
    if (m_Echo) {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), static_cast<int>(line.size()), line.data());
    }
    m_Lines.push_back({level, std::move(line)});
}

std::vector<LogLine> Log::TakeNew() {
    std::lock_guard lock(m_Mutex);
    // With 5 lines kept and 3 taken, this copies the last 2 and moves the mark to 5; a call
    // straight after returns none.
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
