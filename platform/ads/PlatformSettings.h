// The platform simulation settings: how the stand-ins for the device services behave in this run,
// read from the `--platform FILE` JSON (default `platform.json` in the content folder). One section
// per stand-in; today "ads" (both ad networks). A stand-in that joins later adds its own section:
// a struct in PlatformSettings, a reader function built on SettingsReader, and one entry in
// the section table of PlatformSettings.cpp. docs/platform.md describes the file.
// Limits: strict JSON. Unknown keys, duplicate keys, wrong types and out-of-range values are faults,
// reported as one line "<file>: <JSON pointer>: <reason>"; a missing value takes its default.
// Dependencies: the engine's file and JSON helpers; the fallback network's error names.
#pragma once

#include "platform/ads/FallbackAdNetwork.h"
#include "platform/review/ReviewSimulation.h"

#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace pellmoor {

// How one primary format behaves. Seconds are game time.
struct PrimaryFormatSimulation {
    bool fills = true;
    double loadSeconds = 1.0;
    std::string error = "No ad to show."; // the load error's text when it does not fill
    double showSeconds = 5.0;             // full-screen: runs this long before it can be closed
    std::string creative;                 // picture under content/images, without extension
};

struct PrimaryAdSimulation {
    bool initSucceeds = true;
    double initSeconds = 1.0;
    std::string initError = "The ad network could not start.";
    PrimaryFormatSimulation interstitial{true, 1.0, "No ad to show.", 5.0, "ad_creative"};
    PrimaryFormatSimulation rewarded{true, 1.0, "No ad to show.", 5.0, "ad_creative"};
    PrimaryFormatSimulation appOpen{true, 1.0, "No ad to show.", 5.0, "ad_creative"};
    PrimaryFormatSimulation banner{true, 1.0, "No ad to show.", 0.0, "ad_banner"};
};

enum class FallbackFormat { Interstitial, Rewarded, Banner };
std::string_view FallbackFormatName(FallbackFormat format);

struct FallbackFormatSimulation {
    bool fills = true;
    double loadSeconds = 1.0;
    FallbackLoadError error = FallbackLoadError::NoFill;
    std::string message = "No fill for this placement.";
    // Full-screen: the video's length; closing earlier is a skip.
    double showSeconds = 5.0;
    std::string creative;
};

struct FallbackAdSimulation {
    bool initSucceeds = true;
    double initSeconds = 1.0;
    FallbackInitializationError initError = FallbackInitializationError::InternalError;
    std::string initMessage = "The ad network could not start.";
    FallbackFormatSimulation interstitial{
        true, 1.0, FallbackLoadError::NoFill, "No fill for this placement.", 5.0, "ad_creative"};
    FallbackFormatSimulation rewarded{
        true, 1.0, FallbackLoadError::NoFill, "No fill for this placement.", 5.0, "ad_creative"};
    FallbackFormatSimulation banner{
        true, 1.0, FallbackLoadError::NoFill, "No fill for this placement.", 0.0, "ad_banner"};
    // Which format each placement id serves, as an account's dashboard would say. The file's entries
    // are added to these.
    std::map<std::string, FallbackFormat, std::less<>> placements{
        {"Android_Interstitial", FallbackFormat::Interstitial},
        {"iOS_Interstitial", FallbackFormat::Interstitial},
        {"Android_Rewarded", FallbackFormat::Rewarded},
        {"iOS_Rewarded", FallbackFormat::Rewarded},
        {"Banner_Android", FallbackFormat::Banner},
        {"Banner_iOS", FallbackFormat::Banner}};
    const FallbackFormatSimulation& Format(FallbackFormat format) const;
};

struct AdSimulationSettings {
    PrimaryAdSimulation primary;
    FallbackAdSimulation fallback;
};

struct PlatformSettings {
    AdSimulationSettings ads;
    ReviewSimulation review; // the store's review service ("review")
};

struct PlatformSettingsResult {
    PlatformSettings settings;
    std::string error;  // empty when the file was good (or absent and not required)
    std::string notice; // a line for the log: where the settings came from
};

// `required`: the file was named on the command line, so its absence is a fault; the default file
// may be missing, and then every default holds.
PlatformSettingsResult LoadPlatformSettings(const std::string& path, bool required);
// The same from text already read; `file` names it in faults.
PlatformSettingsResult ParsePlatformSettings(std::string_view text, const std::string& file);

// Strict reading of one object of the file, for every section's reader. Each check throws a fault
// that the loader turns into the one-line error.
class SettingsReader {
public:
    using Json = nlohmann::ordered_json;

    SettingsReader(const std::string& file, const Json& object, std::string pointer);

    const std::string& Pointer() const { return m_Pointer; }
    bool Has(std::string_view key) const;
    void RejectUnknownKeys(std::initializer_list<std::string_view> known) const;
    // Each returns the default when the key is absent.
    bool Bool(std::string_view key, bool fallback) const;
    double Seconds(std::string_view key, double fallback) const; // finite, 0 to 86400
    std::string Text(std::string_view key, const std::string& fallback) const;
    // A picture name: letters, digits, '_' and '-' only, so it can never leave the images folder.
    std::string ImageName(std::string_view key, const std::string& fallback) const;
    SettingsReader Object(std::string_view key) const; // an empty object when absent
    const Json& Raw() const { return m_Object; }
    [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) const;
    std::string Child(std::string_view key) const;

private:
    const Json* Find(std::string_view key) const;

    const std::string& m_File;
    const Json& m_Object;
    std::string m_Pointer;
};

} // namespace pellmoor
