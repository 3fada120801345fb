// Device services the game asks the platform for: the system language and the local date and time.
// The app's backend reads them from the command line (--device-language, --clock) or the host
// (LANG / LC_ALL and the local clock); tests inject both. No SDL here: the window may hand in the
// locale SDL reports instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pellmoor {

class Engine;

struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// "YYYY-MM-DD HH:MM:SS" with each field in range; nullopt otherwise.
std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text);
std::string FormatLocalDateTime(const LocalDateTime& time);

// The English name of the language of a locale such as "de-DE", "pt_BR.UTF-8" or "es": "German",
// "Portuguese", "Spanish"; "Unknown" when it is not one the platform names.
std::string LanguageNameOfLocale(std::string_view locale);

class Device {
public:
    virtual ~Device() = default;
    // The system language as the platform names it ("English", "Japanese", ... or "Unknown").
    virtual std::string SystemLanguage() const = 0;
    virtual LocalDateTime Now() const = 0;
};

// Language from a fixed locale (or the host's), time from a fixed start that runs with game time
// (or the host's local clock).
class HostDevice final : public Device {
public:
    // An empty locale reads LC_ALL, LC_MESSAGES, LANG; no start time uses the local clock.
    HostDevice(const Engine& engine, std::string locale, std::optional<LocalDateTime> start);
    std::string SystemLanguage() const override { return m_Language; }
    LocalDateTime Now() const override;

private:
    const Engine& m_Engine;
    std::string m_Language;
    std::optional<LocalDateTime> m_Start;
};

} // namespace pellmoor
