/*
 * Reads the JSON that sets how the simulated ad networks and review steps behave, and gives back
 * the settings or one error text. LoadPlatformSettings fetches the bytes, ParsePlatformSettings
 * picks a reader function for each top-level section from a table, and nested SettingsReaders
 * descend object by object, each carrying the pointer to its place. Settings structs start from
 * their defaults and a key overwrites one value, so an absent key or object changes nothing. A bad
 * value throws a SettingsFault, which ends the whole read at the first fault.
 */
#include "platform/ads/PlatformSettings.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/JsonText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace pellmoor {

namespace {

using Json = nlohmann::ordered_json;

// Thrown by SettingsReader::Fail and caught in ParsePlatformSettings, which turns it into the
// error text; a reader used outside that try would let it escape.
struct SettingsFault {
    std::string pointer;
    std::string reason;
};

constexpr double kMaxSeconds = 86400.0;

// Reads an enum by its printed name. An absent key yields the fallback's own name, which the
// search turns back into the fallback, so `all` must hold each enumerator used as a default;
// otherwise a file without the key would fail.
template <class Enum, size_t N>
Enum ReadName(const SettingsReader& reader, std::string_view key, Enum fallback,
              const std::array<Enum, N>& all) {
    const std::string text = reader.Text(key, std::string(FallbackName(fallback)));
    for (Enum value : all) {
        if (FallbackName(value) == text) {
            return value;
        }
    }
    // Only a failed lookup gets here. The separator goes before each name but the first, as in
    // "InternalError, InvalidArgument, AdBlockerDetected" for kInitErrors.
    std::string known;
    for (Enum value : all) {
        known += (known.empty() ? "" : ", ") + std::string(FallbackName(value));
    }
    reader.Fail(reader.Child(key), "unknown error name " + QuotedText(text) + " (one of " + known + ")");
}

// An enumerator missing from these lists is refused in files even though FallbackName can print
// it, so they must grow with the enums.
constexpr std::array kLoadErrors{FallbackLoadError::Initialize, FallbackLoadError::Internal,
                                 FallbackLoadError::InvalidArgument, FallbackLoadError::NoFill,
                                 FallbackLoadError::Timeout};
constexpr std::array kInitErrors{FallbackInitializationError::InternalError,
                                 FallbackInitializationError::InvalidArgument,
                                 FallbackInitializationError::AdBlockerDetected};

// Takes the defaults by value and overwrites them key by key. For a banner "showSeconds" is
// refused as unknown, so the Seconds call below finds no key and hands the default back.
PrimaryFormatSimulation ReadPrimaryFormat(const SettingsReader& reader, PrimaryFormatSimulation format,
                                          bool fullScreen) {
    if (fullScreen) {
        reader.RejectUnknownKeys({"fills", "loadSeconds", "error", "showSeconds", "creative"});
    } else {
        reader.RejectUnknownKeys({"fills", "loadSeconds", "error", "creative"});
    }
    format.fills = reader.Bool("fills", format.fills);
    format.loadSeconds = reader.Seconds("loadSeconds", format.loadSeconds);
    format.error = reader.Text("error", format.error);
    format.showSeconds = reader.Seconds("showSeconds", format.showSeconds);
    format.creative = reader.ImageName("creative", format.creative);
    return format;
}

FallbackFormatSimulation ReadFallbackFormat(const SettingsReader& reader, FallbackFormatSimulation format,
                                            bool fullScreen) {
    if (fullScreen) {
        reader.RejectUnknownKeys({"fills", "loadSeconds", "error", "message", "showSeconds", "creative"});
    } else {
        // A banner's error callback carries a message only.
        reader.RejectUnknownKeys({"fills", "loadSeconds", "message", "creative"});
    }
    format.fills = reader.Bool("fills", format.fills);
    format.loadSeconds = reader.Seconds("loadSeconds", format.loadSeconds);
    // A banner's "error" key was refused above, so for it this finds no key and keeps the default.
    format.error = ReadName(reader, "error", format.error, kLoadErrors);
    format.message = reader.Text("message", format.message);
    format.showSeconds = reader.Seconds("showSeconds", format.showSeconds);
    format.creative = reader.ImageName("creative", format.creative);
    return format;
}

PrimaryAdSimulation ReadPrimary(const SettingsReader& reader) {
    PrimaryAdSimulation primary;
    reader.RejectUnknownKeys({"initialization", "interstitial", "rewarded", "appOpen", "banner"});
    const SettingsReader init = reader.Object("initialization");
    init.RejectUnknownKeys({"succeeds", "seconds", "error"});
    primary.initSucceeds = init.Bool("succeeds", primary.initSucceeds);
    primary.initSeconds = init.Seconds("seconds", primary.initSeconds);
    primary.initError = init.Text("error", primary.initError);
    primary.interstitial = ReadPrimaryFormat(reader.Object("interstitial"), primary.interstitial, true);
    primary.rewarded = ReadPrimaryFormat(reader.Object("rewarded"), primary.rewarded, true);
    primary.appOpen = ReadPrimaryFormat(reader.Object("appOpen"), primary.appOpen, true);
    primary.banner = ReadPrimaryFormat(reader.Object("banner"), primary.banner, false);
    return primary;
}

FallbackAdSimulation ReadFallback(const SettingsReader& reader) {
    FallbackAdSimulation fallback;
    reader.RejectUnknownKeys({"initialization", "interstitial", "rewarded", "banner", "placements"});
    const SettingsReader init = reader.Object("initialization");
    init.RejectUnknownKeys({"succeeds", "seconds", "error", "message"});
    fallback.initSucceeds = init.Bool("succeeds", fallback.initSucceeds);
    fallback.initSeconds = init.Seconds("seconds", fallback.initSeconds);
    fallback.initError = ReadName(init, "error", fallback.initError, kInitErrors);
    fallback.initMessage = init.Text("message", fallback.initMessage);
    fallback.interstitial = ReadFallbackFormat(reader.Object("interstitial"), fallback.interstitial, true);
    fallback.rewarded = ReadFallbackFormat(reader.Object("rewarded"), fallback.rewarded, true);
    fallback.banner = ReadFallbackFormat(reader.Object("banner"), fallback.banner, false);

    // The keys here are placement ids chosen by the file, so RejectUnknownKeys has no list to test
    // them against; each id and its format are checked in the loop instead.
    const SettingsReader placements = reader.Object("placements");
    for (const auto& [id, value] : placements.Raw().items()) {
        if (id.empty()) {
            placements.Fail(placements.Child(id), "a placement id is empty");
        }
        // The id comes from this same object, so the empty fallback is never used; a value that is
        // not text fails inside Text.
        const std::string format = placements.Text(id, "");
        constexpr std::array kFormats{FallbackFormat::Interstitial, FallbackFormat::Rewarded,
                                      FallbackFormat::Banner};
        const auto* match = std::find_if(kFormats.begin(), kFormats.end(),
                                         [&](FallbackFormat f) { return FallbackFormatName(f) == format; });
        if (match == kFormats.end()) {
            placements.Fail(placements.Child(id),
                            "expected \"interstitial\", \"rewarded\" or \"banner\", found " +
                                QuotedText(format));
        }
        fallback.placements[id] = *match;
    }
    return fallback;
}

// "review": {"request": {"outcome": "NoError", "seconds": 0.5}, "launch": {...}}.
ReviewStepSimulation ReadReviewStep(const SettingsReader& reader, ReviewStepSimulation step) {
    reader.RejectUnknownKeys({"outcome", "seconds"});
    // The default travels as its printed name, so an absent key and a written one take the same
    // lookup below.
    const std::string outcome = reader.Text("outcome", std::string(ReviewErrorCodeName(step.outcome)));
    const auto* match =
        std::find_if(kReviewErrorCodes.begin(), kReviewErrorCodes.end(),
                     [&](ReviewErrorCode code) { return ReviewErrorCodeName(code) == outcome; });
    if (match == kReviewErrorCodes.end()) {
        std::string known;
        for (ReviewErrorCode code : kReviewErrorCodes) {
            known += (known.empty() ? "" : ", ") + std::string(ReviewErrorCodeName(code));
        }
        reader.Fail(reader.Child("outcome"),
                    "unknown outcome " + QuotedText(outcome) + " (one of " + known + ")");
    }
    step.outcome = *match;
    step.seconds = reader.Seconds("seconds", step.seconds);
    return step;
}

ReviewSimulation ReadReview(const SettingsReader& reader) {
    ReviewSimulation review;
    reader.RejectUnknownKeys({"request", "launch"});
    review.request = ReadReviewStep(reader.Object("request"), review.request);
    review.launch = ReadReviewStep(reader.Object("launch"), review.launch);
    return review;
}

AdSimulationSettings ReadAds(const SettingsReader& reader) {
    AdSimulationSettings ads;
    reader.RejectUnknownKeys({"primary", "fallback"});
    ads.primary = ReadPrimary(reader.Object("primary"));
    ads.fallback = ReadFallback(reader.Object("fallback"));
    return ads;
}

// One entry per stand-in that reads the file.
struct Section {
    std::string_view name;
    void (*read)(const SettingsReader& reader, PlatformSettings& settings);
};
// A name not listed here fails the file as an unknown section. Adding one takes an entry here and
// a field in PlatformSettings for its function to fill.
constexpr std::array kSections{
    Section{"ads",
            [](const SettingsReader& reader, PlatformSettings& settings) { settings.ads = ReadAds(reader); }},
    Section{"review", [](const SettingsReader& reader,
                         PlatformSettings& settings) { settings.review = ReadReview(reader); }},
};

} // namespace

// The values under "placements" are matched against these names exactly, case included: "rewarded"
// is accepted, "Rewarded" is refused.
std::string_view FallbackFormatName(FallbackFormat format) {
    switch (format) {
    case FallbackFormat::Interstitial:
        return "interstitial";
    case FallbackFormat::Rewarded:
        return "rewarded";
    case FallbackFormat::Banner:
        return "banner";
    }
    return "interstitial";
}

// The reference leads into this object and is valid only while it lives. Interstitial leaves the
// switch to share the last return with values that are no enumerator.
const FallbackFormatSimulation& FallbackAdSimulation::Format(FallbackFormat format) const {
    switch (format) {
    case FallbackFormat::Rewarded:
        return rewarded;
    case FallbackFormat::Banner:
        return banner;
    case FallbackFormat::Interstitial:
        break;
    }
    return interstitial;
}

// Refuses anything but an object, so a section written as null or a list fails here instead of
// counting as absent. Because this can throw, ParsePlatformSettings builds its root reader inside
// the try.
SettingsReader::SettingsReader(const std::string& file, const Json& object, std::string pointer)
    : m_File(file), m_Object(object), m_Pointer(std::move(pointer)) {
    if (!m_Object.is_object()) {
        Fail(m_Pointer, "expected an object, found " + DescribeJsonValue(m_Object));
    }
}

void SettingsReader::Fail(const std::string& pointer, const std::string& reason) const {
    throw SettingsFault{pointer, reason};
}

std::string SettingsReader::Child(std::string_view key) const {
    return JsonPointerChild(m_Pointer, key);
}

// Null means the key is missing. A key holding JSON null still gives a pointer, and the typed
// readers then refuse its value instead of using their fallback.
const SettingsReader::Json* SettingsReader::Find(std::string_view key) const {
    const auto found = m_Object.find(key);
    return found == m_Object.end() ? nullptr : &*found;
}

bool SettingsReader::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

// Catches misspelt keys, which would otherwise leave a default in place unnoticed: "fill" written
// for "fills" fails here. The ordered JSON type keeps insertion order, so the first unknown key in
// that order is the one reported.
void SettingsReader::RejectUnknownKeys(std::initializer_list<std::string_view> known) const {
    for (const auto& [key, value] : m_Object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            Fail(Child(key), "unknown key " + QuotedText(key));
        }
    }
}

bool SettingsReader::Bool(std::string_view key, bool fallback) const {
    const Json* value = Find(key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_boolean()) {
        Fail(Child(key), "expected true or false, found " + DescribeJsonValue(*value));
    }
    return value->get<bool>();
}

double SettingsReader::Seconds(std::string_view key, double fallback) const {
    const Json* value = Find(key);
    if (value == nullptr) {
        return fallback;
    }
    // The type is tested before get because the library's own type error is not a SettingsFault
    // and would pass the catch in ParsePlatformSettings. Integers count as numbers, so 2 reads as
    // 2.0.
    if (!value->is_number()) {
        Fail(Child(key), "expected a number of seconds, found " + DescribeJsonValue(*value));
    }
    const double seconds = value->get<double>();
    // Both ends are allowed: 0 and 86400 pass, -1 and 86400.5 fail. A fallback returned above
    // skips this check.
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > kMaxSeconds) {
        Fail(Child(key), "seconds must be from 0 to 86400, found " + value->dump());
    }
    return seconds;
}

std::string SettingsReader::Text(std::string_view key, const std::string& fallback) const {
    const Json* value = Find(key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_string()) {
        Fail(Child(key), "expected a text, found " + DescribeJsonValue(*value));
    }
    return value->get<std::string>();
}

std::string SettingsReader::ImageName(std::string_view key, const std::string& fallback) const {
    const std::string name = Text(key, fallback);
    // The rule leaves no room for a dot or a slash: "ad_1" passes, "ads/one" and "one.png" fail.
    // The fallback takes the same test, so a default must itself be a plain name.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
    if (!plain) {
        Fail(Child(key),
             "expected a picture name of letters, digits, '_' and '-', found " + QuotedText(name));
    }
    return name;
}

// An absent key gives a reader over one shared empty object, so callers can read nested values and
// get their defaults without asking Has first.
SettingsReader SettingsReader::Object(std::string_view key) const {
    static const Json kEmpty = Json::object();
    const Json* value = Find(key);
    return SettingsReader(m_File, value == nullptr ? kEmpty : *value, Child(key));
}

// Parse errors and reader faults come out in one form: file, pointer to the value, reason.
PlatformSettingsResult ParsePlatformSettings(std::string_view text, const std::string& file) {
    PlatformSettingsResult result;
    JsonDocument document = ParseJsonDocument(text);
    if (!document.error.empty()) {
        result.error = file + ": " + document.errorPointer + ": " + document.error;
        return result;
    }
    try {
        const SettingsReader root(file, document.value, "");
        for (const auto& item : document.value.items()) {
            const std::string& key = item.key();
            const auto* section = std::find_if(kSections.begin(), kSections.end(),
                                               [&](const Section& s) { return s.name == key; });
            if (section == kSections.end()) {
                root.Fail(root.Child(key), "unknown section " + QuotedText(key));
            }
            section->read(root.Object(key), result.settings);
        }
    } catch (const SettingsFault& fault) {
        // Undoes sections already read: if "ads" was good and "review" then fails, the ad values
        // go too, so an error never comes with half-read settings.
        result.settings = {};
        result.error = file + ": " + fault.pointer + ": " + fault.reason;
        return result;
    }
    result.notice = "Platform simulation settings from " + file;
    return result;
}

// `required` decides only what a missing file means: an error when true, default settings and a
// notice when false. A read that fails in another way is an error in both cases.
PlatformSettingsResult LoadPlatformSettings(const std::string& path, bool required) {
    // A few sections of a few values each; anything near this size is not a settings file.
    constexpr size_t kMaxBytes = 1024 * 1024;
    const ReadResult read = ReadWholeFile(path, kMaxBytes);
    if (read.status == ReadStatus::Missing && !required) {
        PlatformSettingsResult result;
        result.notice = "No platform simulation settings at " + path + "; every ad fills after a second";
        return result;
    }
    if (read.status != ReadStatus::Ok) {
        PlatformSettingsResult result;
        result.error = path + ": : " + read.error;
        return result;
    }
    return ParsePlatformSettings(read.bytes, path);
}

} // namespace pellmoor
