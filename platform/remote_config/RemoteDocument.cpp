// The parameter document, Retry-After and URL forms, all without the network.
// Limits: only the IMF-fixdate form of HTTP dates. Dependencies: the engine's strict JSON reader.
#include "platform/remote_config/RemoteDocument.h"

#include "engine/io/JsonText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <ctime>

namespace pellmoor {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// from_chars would accept "-5" in a two-character field; IsDigits rules the sign out. `out` may
// have been written even when the result is false, so callers must check the result first.
bool ReadNumber(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return IsDigits(text) && error == std::errc() && end == text.data() + text.size();
}

// The IMF-fixdate form every current server sends: "Sun, 06 Nov 1994 08:49:37 GMT".
std::optional<std::chrono::system_clock::time_point> ParseHttpDate(std::string_view text) {
    static constexpr std::array<std::string_view, 7> kDays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The form has fixed columns: in the example above the day is at 5, the month at 8, the year
    // at 12 and the time at 17. The length is tested first, which keeps every later index and
    // substr within the text.
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' ||
        text[16] != ' ' || text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT") {
        return std::nullopt;
    }
    // The weekday only has to be a known name; it is not compared with the date, so "Mon, 06 Nov
    // 1994" would pass as well.
    bool dayKnown = false;
    for (const std::string_view day : kDays) {
        dayKnown = dayKnown || text.substr(0, 3) == day;
    }
    // Counted from zero as tm_mon expects, so Nov is 10; -1 means that no name matched, and case
    // matters.
    int month = -1;
    for (size_t i = 0; i < kMonths.size(); ++i) {
        if (text.substr(8, 3) == kMonths[i]) {
            month = static_cast<int>(i);
        }
    }
    int day = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!dayKnown || month < 0 || !ReadNumber(text.substr(5, 2), day) ||
        !ReadNumber(text.substr(12, 4), year) || !ReadNumber(text.substr(17, 2), hour) ||
        !ReadNumber(text.substr(20, 2), minute) || !ReadNumber(text.substr(23, 2), second) || day < 1 ||
        day > 31 || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    std::tm tm{};
    // tm_year counts from 1900, so 1994 is stored as 94.
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Reads the fields as UTC, where mktime would apply the local time zone. It also normalises
    // `tm` in place, which is what lets the next test notice a day that its month does not have.
    const std::time_t seconds = ::timegm(&tm);
    if (seconds == static_cast<std::time_t>(-1) || tm.tm_mday != day) { // 31 Feb rolls into March
        return std::nullopt;
    }
    // The clock counts nanoseconds, which run out in 2262 (and before 1678); a date beyond that is
    // simply very far away, and converting it as it stands would overflow.
    // Counted in 64 bits: on some targets time_t itself is narrower than the clock's reach.
    constexpr long long kReach =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::duration::max()).count();
    if (static_cast<long long>(seconds) > kReach) {
        return std::chrono::system_clock::time_point::max();
    }
    if (static_cast<long long>(seconds) < -kReach) {
        return std::chrono::system_clock::time_point::min();
    }
    return std::chrono::system_clock::from_time_t(seconds);
}

// Line ends are stripped only at the back, where a raw header line carries them: "120\r\n" becomes
// "120". The result is a view into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

// All or nothing: one bad member rejects the whole document, so a caller never gets half of the
// parameters. `why` is written only on failure.
std::optional<ConfigValues> ParseRemoteDocument(std::string_view body, std::string& why) {
    const JsonDocument document = ParseJsonDocument(body);
    if (!document.error.empty()) {
        why = document.errorPointer.empty() ? document.error : document.errorPointer + ": " + document.error;
        return std::nullopt;
    }
    if (!document.value.is_object()) {
        why = "the document is " + DescribeJsonValue(document.value) + ", not an object";
        return std::nullopt;
    }
    ConfigValues values;
    for (const auto& [key, value] : document.value.items()) {
        // Numbers and booleans are not converted: {"a": 5} is refused, while {"a": "5"} is
        // accepted and left for ConfigValue to convert on reading.
        if (!value.is_string()) {
            why = JsonPointerChild("", key) + " is " + DescribeJsonValue(value) + ", not a text";
            return std::nullopt;
        }
        values.emplace(key, value.get<std::string>());
    }
    return values;
}

std::optional<std::chrono::system_clock::time_point>
ParseRetryAfter(std::string_view header, std::chrono::system_clock::time_point now) {
    // Trimming comes first because both IsDigits and the fixed-length date check would reject a
    // stray space or line end.
    header = Trimmed(header);
    std::optional<std::chrono::system_clock::time_point> end;
    if (IsDigits(header)) {
        // Ten digits already exceed the cap; longer texts must not overflow on the way.
        std::int64_t seconds = 0;
        if (header.size() > 10 ||
            std::from_chars(header.data(), header.data() + header.size(), seconds).ec != std::errc()) {
            seconds = std::chrono::seconds(kMaxRetryAfter).count();
        }
        // "120" gives now plus 120 seconds; "100000" is cut to the 86400 seconds of kMaxRetryAfter
        // before the addition.
        end = now + std::min(std::chrono::seconds(seconds), std::chrono::seconds(kMaxRetryAfter));
    } else {
        end = ParseHttpDate(header);
    }
    // Caps the date form, which has had no limit so far. A date in the past is left alone, so the
    // returned end can lie before `now`; an unreadable header stays nullopt.
    if (end && *end > now + kMaxRetryAfter) {
        end = now + kMaxRetryAfter;
    }
    return end;
}

std::string UrlScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return {};
    }
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const char c = Lower(url[i]);
        const bool letter = c >= 'a' && c <= 'z';
        // A letter may stand anywhere; digits, plus, minus and dot are accepted only after the
        // first character.
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) {
            return {};
        }
        scheme += c;
    }
    return scheme;
}

std::string FileUrlFromPath(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // The error_code overload reports failure here instead of throwing; the path is then used as
    // it was given, possibly relative.
    if (error) {
        absolute = path;
    }
    std::string url = "file://";
    for (const char raw : absolute.lexically_normal().generic_string()) {
        // Needed where char is signed: a byte of 0x80 or more would be negative, and the shift
        // below would index before kHex.
        const auto c = static_cast<unsigned char>(raw);
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (safe) {
            url += raw;
        } else {
            url += '%';
            // High half first, then the low half: a space is 0x20 and becomes "%20". A character
            // of several UTF-8 bytes is escaped byte by byte.
            url += kHex[c >> 4];
            url += kHex[c & 0x0F];
        }
    }
    return url;
}

} // namespace pellmoor
