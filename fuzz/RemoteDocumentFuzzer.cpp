// Fuzzes what a remote configuration server (or anyone on the path to it) hands the game: the
// parameter document, the typed reads of its values, the Retry-After header and the URL helpers.
// Input: the response body, also taken as a Retry-After header and as a URL. Properties: nothing
// crashes; a refused document says why; a boolean read succeeds for exactly the twelve words and
// the empty text; an integer read succeeds for exactly an optional sign and decimal digits that fit
// 64 bits and gives their value; a throttle never ends more than a day ahead; a redacted URL keeps
// no query, fragment or credentials; a file URL holds only plainly safe bytes and escapes.
#include "fuzz/FuzzCheck.h"
#include "platform/remote_config/ConfigStore.h"
#include "platform/remote_config/RemoteDocument.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace pellmoor;

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// An independent reading of the two value forms, to hold the client's conversions against.
std::optional<bool> ExpectedBoolean(std::string_view text) {
    static constexpr std::array<std::string_view, 6> kTrue{"1", "true", "t", "yes", "y", "on"};
    static constexpr std::array<std::string_view, 6> kFalse{"0", "false", "f", "no", "n", "off"};
    const std::string lower = Lowered(text);
    if (lower.empty()) {
        return false;
    }
    for (size_t i = 0; i < kTrue.size(); ++i) {
        if (lower == kTrue[i]) {
            return true;
        }
        if (lower == kFalse[i]) {
            return false;
        }
    }
    return std::nullopt;
}

std::optional<int64_t> ExpectedInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    __int128 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > static_cast<__int128>(INT64_MAX) + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > INT64_MAX || value < INT64_MIN) {
        return std::nullopt;
    }
    return static_cast<int64_t>(value);
}

void CheckTypedReads(const ConfigValue& value) {
    const std::optional<bool> boolean = ExpectedBoolean(value.StringValue());
    try {
        const bool read = value.BooleanValue();
        FUZZ_CHECK(boolean.has_value() && *boolean == read, value.StringValue());
    } catch (const ConfigValueError& error) {
        FUZZ_CHECK(!boolean.has_value(), value.StringValue());
        FUZZ_CHECK(error.Text() == value.StringValue() && error.Wanted() == "a boolean", error.what());
    }
    const std::optional<int64_t> integer = ExpectedInteger(value.StringValue());
    try {
        const int64_t read = value.LongValue();
        FUZZ_CHECK(integer.has_value() && *integer == read, value.StringValue());
    } catch (const ConfigValueError& error) {
        FUZZ_CHECK(!integer.has_value(), value.StringValue());
        FUZZ_CHECK(error.Wanted() == "an integer", error.what());
    }
}

bool PlainlySafe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '-' || c == '_' || c == '.' || c == '~';
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);

    std::string why;
    const std::optional<ConfigValues> values = ParseRemoteDocument(body, why);
    if (!values) {
        FUZZ_CHECK(!why.empty(), "a refused document without a reason");
    } else {
        // Through the store both backends keep, as the game reads them after an activation.
        ConfigStore store;
        ConfigInfo info;
        info.lastFetchStatus = LastFetchStatus::Success;
        store.Set(info, &*values);
        store.Activate();
        for (const auto& [key, text] : *values) {
            const ConfigValue value = store.Get(key);
            FUZZ_CHECK(value.Source() == ValueSource::Remote && value.StringValue() == text, key);
            CheckTypedReads(value);
        }
        const std::string_view absentKey = "\x01 not a key the server sent";
        if (values->count(absentKey) == 0) {
            const ConfigValue absent = store.Get(absentKey);
            FUZZ_CHECK(absent.Source() == ValueSource::Static && absent.StringValue().empty(), "absent key");
        }
    }
    CheckTypedReads(ConfigValue("fuzzed", std::string(body), ValueSource::Remote));

    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'900'000'000));
    if (const auto end = ParseRetryAfter(body, now)) {
        FUZZ_CHECK(*end <= now + kMaxRetryAfter, std::string(body));
    }

    const std::string scheme = UrlScheme(body);
    for (const char c : scheme) {
        FUZZ_CHECK((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.',
                   scheme);
    }
    const std::string redacted = RedactedUrl(body);
    FUZZ_CHECK(redacted.find_first_of("?#") == std::string::npos, redacted);
    FUZZ_CHECK(redacted.size() <= body.size(), redacted);
    if (const size_t authority = redacted.find("://"); authority != std::string::npos) {
        const size_t hostStart = authority + 3;
        const size_t hostEnd = redacted.find('/', hostStart);
        const std::string host = redacted.substr(
            hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
        FUZZ_CHECK(host.find('@') == std::string::npos, redacted);
    }
    if (body.find('\0') == std::string_view::npos) {
        const std::string url = FileUrlFromPath(std::string(body));
        FUZZ_CHECK(url.rfind("file://", 0) == 0, url);
        for (size_t i = 7; i < url.size(); ++i) {
            if (url[i] == '%') {
                FUZZ_CHECK(i + 2 < url.size() && IsHex(url[i + 1]) && IsHex(url[i + 2]), url);
                i += 2;
            } else {
                FUZZ_CHECK(PlainlySafe(url[i]), url);
            }
        }
    }
    return 0;
}
