/*
 * Turns locale names into English language names and supplies the local date and time, either from
 * the host or from a fixed start. HostDevice settles the language once, when it is built, but
 * works out the time on each call to Now. With a fixed start, Now converts that date to a count of
 * seconds, adds the engine's time and converts the sum back, so month ends and leap years come out
 * of the day arithmetic. Parsing and formatting use the same fixed 19-character layout.
 */
#include "platform/device/Device.h"

#include "engine/core/Engine.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace pellmoor {

namespace {

// Succeeds only when the number takes up the whole width: "7 " in a two-character field stops
// after one character and fails. There is no bounds check, so the caller must make sure the text
// reaches at + width.
bool ReadField(std::string_view text, size_t at, size_t width, int& out) {
    const char* begin = text.data() + at;
    auto [ptr, ec] = std::from_chars(begin, begin + width, out);
    return ec == std::errc() && ptr == begin + width;
}

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be 1 to 12, because it indexes the table.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
long long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: -1
    // becomes -400 / 400 = -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Day of the March-based year, from 0. The 153 / 5 term gives the days before each month: 1
    // January is month 10, (1530 + 2) / 5 = 306.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and the day within it 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

LocalDateTime CivilFromSeconds(long long seconds) {
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Keeps the time of day positive before 1970: -1 second becomes day -1 with 86399 left, that
    // is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999 gives year 399, where a plain division would give 400.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Back from March-based months: 0 is March, 9 is December, 10 is January. The line below
    // returns January and February to the next calendar year.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y,
            m,
            d,
            static_cast<int>(rest / 3600),
            static_cast<int>(rest % 3600 / 60),
            static_cast<int>(rest % 60)};
}

} // namespace

std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text) {
    // The length is tested first, which makes the fixed positions here and in ReadField valid.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    LocalDateTime t;
    if (!ReadField(text, 0, 4, t.year) || !ReadField(text, 5, 2, t.month) || !ReadField(text, 8, 2, t.day) ||
        !ReadField(text, 11, 2, t.hour) || !ReadField(text, 14, 2, t.minute) ||
        !ReadField(text, 17, 2, t.second)) {
        return std::nullopt;
    }
    // The month is checked before DaysInMonth uses it as an index. "2023-02-29 00:00:00" fails
    // here, as February has 28 days that year.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59) {
        return std::nullopt;
    }
    return t;
}

std::string FormatLocalDateTime(const LocalDateTime& t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buffer;
}

std::string LanguageNameOfLocale(std::string_view locale) {
    // The language part ends at the first separator: "pt_BR.UTF-8" -> "pt".
    const size_t end = locale.find_first_of("-_.@");
    std::string code(locale.substr(0, end));
    // Lowers ASCII letters only, whatever the C locale, so "DE-at" is looked up as "de".
    for (char& c : code) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kNames{{
        {"en", "English"},   {"es", "Spanish"}, {"pt", "Portuguese"}, {"de", "German"},
        {"fr", "French"},    {"it", "Italian"}, {"ja", "Japanese"},   {"zh", "Chinese"},
        {"ko", "Korean"},    {"ru", "Russian"}, {"nl", "Dutch"},      {"sv", "Swedish"},
        {"da", "Danish"},    {"fi", "Finnish"}, {"no", "Norwegian"},  {"nb", "Norwegian"},
        {"pl", "Polish"},    {"tr", "Turkish"}, {"el", "Greek"},      {"cs", "Czech"},
        {"hu", "Hungarian"}, {"ar", "Arabic"},  {"he", "Hebrew"},     {"uk", "Ukrainian"},
    }};
    for (const auto& [iso, name] : kNames) {
        if (code == iso) {
            return std::string(name);
        }
    }
    return "Unknown";
}

HostDevice::HostDevice(const Engine& engine, std::string locale, std::optional<LocalDateTime> start)
    : m_Engine(engine), m_Start(start) {
    if (locale.empty()) {
        // The first variable that is set, not empty and neither "C" nor "POSIX" wins. If none
        // qualifies the locale stays empty and the language becomes "Unknown".
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value != nullptr && value[0] != '\0' && std::string_view(value) != "C" &&
                std::string_view(value) != "POSIX") {
                locale = value;
                break;
            }
        }
    }
    m_Language = LanguageNameOfLocale(locale);
}

LocalDateTime HostDevice::Now() const {
    if (m_Start) {
        const LocalDateTime& s = *m_Start;
        const long long base =
            DaysFromCivil(s.year, s.month, s.day) * 86400 + s.hour * 3600 + s.minute * 60 + s.second;
        // Only whole seconds of game time count: a start of 2024-12-31 23:59:59 at engine time 1.5
        // gives 2025-01-01 00:00:00.
        return CivilFromSeconds(base + static_cast<long long>(std::floor(m_Engine.Time())));
    }
    const std::time_t now = std::time(nullptr);
    // localtime_r fills this local struct rather than a shared static one, so threads do not
    // overwrite each other's result. Its years count from 1900 and its months from 0.
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

} // namespace pellmoor
