/*
 * Runs a real FBRemoteConfigManager in a small engine for the tests and compares the ten
 * process-wide values it fills. A test picks a client with UseCurl or UseScripted, calls Launch,
 * steps frames through one of the RunUntil methods, and calls Drain before comparing the log and
 * the fields. The values are static members of the classes that consume them, not part of the
 * engine, so RemoteFields can read or write them without a rig. OldFields, NewDocument and
 * NewFields describe one reading before, in transit and after.
 */
#include "tests/game/config/RemoteConfigRig.h"

#include "game/ads/TestAdShow.h"
#include "game/engagement/CrossPromotionInit.h"
#include "game/engagement/Rate.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

namespace pellmoor::test {

namespace {

// The field is fetched once and then tested and copied, so a change from another thread cannot
// fall between the two.
std::optional<std::string> TextOf(const AtomicProcessText& field) {
    const auto value = field.Get();
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

// No value clears the field, which is not the same as storing an empty text.
void SetText(AtomicProcessText& field, const std::optional<std::string>& value) {
    if (value) {
        field.Set(*value);
    } else {
        field.Clear();
    }
}

} // namespace

// The braces fill the struct by position, so this order must match its declaration. Each value is
// loaded on its own; the ten are not one atomic snapshot.
RemoteFields RemoteFields::Read() {
    return {CrossPromotionInit::CrossPromotionEnabled,
            TextOf(CrossPromotionInit::CrossPromotionImageURL),
            TextOf(CrossPromotionInit::CrossPromotionURL),
            Rate::RateCountToShow,
            TestAdShow::AdsEnabled,
            TestAdShow::AdsEnabledES_PT,
            TestAdShow::AdCountToShow,
            TestAdShow::EnableLoadingAd,
            TestAdShow::AdsAtStartUp,
            TestAdShow::openAdsEnabled};
}

void RemoteFields::Write() const {
    CrossPromotionInit::CrossPromotionEnabled = crossPromotionEnabled;
    SetText(CrossPromotionInit::CrossPromotionImageURL, crossPromotionImageURL);
    SetText(CrossPromotionInit::CrossPromotionURL, crossPromotionURL);
    Rate::RateCountToShow = rateCountToShow;
    TestAdShow::AdsEnabled = adsEnabled;
    TestAdShow::AdsEnabledES_PT = adsEnabledES_PT;
    TestAdShow::AdCountToShow = adCountToShow;
    TestAdShow::EnableLoadingAd = enableLoadingAd;
    TestAdShow::AdsAtStartUp = adsAtStartUp;
    TestAdShow::openAdsEnabled = openAdsEnabled;
}

// GoogleTest finds this by name to show a failed comparison. Texts are quoted, so an absent one
// prints as null and the text "null" stays distinct.
void PrintTo(const RemoteFields& f, std::ostream* out) {
    const auto text = [](const std::optional<std::string>& t) {
        return t ? '"' + *t + '"' : std::string("null");
    };
    *out << "{" << f.crossPromotionEnabled << ", " << text(f.crossPromotionImageURL) << ", "
         << text(f.crossPromotionURL) << ", " << f.rateCountToShow << ", " << f.adsEnabled << ", "
         << f.adsEnabledES_PT << ", " << f.adCountToShow << ", " << f.enableLoadingAd << ", "
         << f.adsAtStartUp << ", " << f.openAdsEnabled << "}";
}

RemoteFields OldFields() {
    return {false, "old.png", "https://old.example/app", 99, false, true, 42, false, true, false};
}

// Mixes the accepted spellings: 1, yes, t and TRUE for true, off and 0 for false, and integers
// with a sign.
ConfigValues NewDocument() {
    return {{"CrossPromotionEnabled", "1"},
            {"CrossPromotionImage", "https://cdn.example/promo.png"},
            {"CrossPromotionURL", "https://store.example/app"},
            {"ShowRateUsEvery", "+7"},
            {"AdsEnabled", "yes"},
            {"AdsEnabledES_PT", "off"},
            {"ShowAdsEveryQuestion", "-3"},
            {"EnableLoadingAd", "t"},
            {"AdsAtStartUp", "0"},
            {"openAdsEnabled", "TRUE"}};
}

// NewDocument converted by hand, "+7" to 7 and "off" to false; a change to one needs the same
// change in the other.
RemoteFields NewFields() {
    return {
        true, "https://cdn.example/promo.png", "https://store.example/app", 7, true, false, -3, true, false,
        true};
}

std::string ToJson(const ConfigValues& values) {
    // Starting from an object makes an empty map come out as {} and not as null.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, text] : values) {
        document[key] = text;
    }
    return document.dump();
}

RemoteConfigRig::RemoteConfigRig(bool logParameterStatus, std::function<void(Engine&)> extraBuild)
    : m_Engine(MakeEngine(m_Dir.Path())), m_LogParameterStatus(logParameterStatus),
      m_ExtraBuild(std::move(extraBuild)) {
    // The builder runs again on every load of the scene and captures this, so the rig must stay
    // where it was constructed.
    m_Engine->RegisterScene(kSceneIndex, "RemoteConfigScene", [this](Engine& engine) {
        SceneObject* object = engine.CreateObject("RemoteConfig");
        object->AddComponent<FBRemoteConfigManager>()->LogParameterStatus = m_LogParameterStatus;
        if (m_ExtraBuild) {
            m_ExtraBuild(engine);
        }
    });
    m_Engine->RegisterScene(kOtherSceneIndex, "OtherScene",
                            [](Engine& engine) { engine.CreateObject("Other"); });
}

CurlRemoteConfig& RemoteConfigRig::UseCurl(std::string source,
                                           const std::function<void(CurlRemoteConfigOptions&)>& adjust) {
    CurlRemoteConfigOptions options;
    options.source = std::move(source);
    options.connectTimeout = std::chrono::milliseconds(300);
    options.totalTimeout = std::chrono::milliseconds(300);
    options.calls = &m_Engine->ServiceCalls();
    options.log = &m_Engine->GetLog();
    // Runs after the defaults are set, so a test can replace any of them, such as the short
    // timeouts.
    if (adjust) {
        adjust(options);
    }
    auto client = std::make_unique<CurlRemoteConfig>(std::move(options));
    // The reference stays good across the move, as only ownership changes. It ends with Drain or
    // the next Use call.
    CurlRemoteConfig& ref = *client;
    m_Client = std::move(client);
    m_Engine->Provide<RemoteConfigService>(m_Client.get());
    return ref;
}

ScriptedRemoteConfig& RemoteConfigRig::UseScripted() {
    auto client = std::make_unique<ScriptedRemoteConfig>(&m_Engine->ServiceCalls());
    ScriptedRemoteConfig& ref = *client;
    m_Client = std::move(client);
    m_Engine->Provide<RemoteConfigService>(m_Client.get());
    return ref;
}

void RemoteConfigRig::Launch() {
    m_Engine->StartWithScene(kSceneIndex);
}

void RemoteConfigRig::Reload() {
    m_Engine->LoadScene(kSceneIndex);
    // LoadScene only asks for the load; this frame carries it out.
    m_Engine->Step({});
}

// The condition is tested before the first frame, so one already met runs none. The short sleep
// gives the workers time, and 60 seconds without success returns false.
bool RemoteConfigRig::RunUntil(const std::function<bool()>& done) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > guard) {
            return false;
        }
        m_Engine->Step({});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool RemoteConfigRig::RunUntilLogged(std::string_view text) {
    return RunUntil([&] { return m_Engine->GetLog().Contains(text); });
}

bool RemoteConfigRig::RunUntilCalled(std::string_view call) {
    return RunUntil([&] {
        for (const ServiceCall& recorded : Calls()) {
            if (recorded.call == call) {
                return true;
            }
        }
        return false;
    });
}

void RemoteConfigRig::Drain() {
    // Destroying the client cuts off a running transfer and lets its handler run. The engine's
    // pointer is cleared straight after, with no frame stepped in between.
    m_Client.reset();
    m_Engine->Provide<RemoteConfigService>(nullptr);
}

// Info and error lines are kept, errors with a prefix; other levels are dropped.
std::vector<std::string> RemoteConfigRig::Lines() const {
    std::vector<std::string> lines;
    for (const LogLine& line : m_Engine->GetLog().All()) {
        if (line.level == LogLevel::Info) {
            lines.push_back(line.text);
        } else if (line.level == LogLevel::Error) {
            lines.push_back("error: " + line.text);
        }
    }
    return lines;
}

const std::vector<ServiceCall>& RemoteConfigRig::Calls() {
    // Newly recorded calls are moved to the end of the rig's own list, so repeated polling still
    // sees the earlier ones.
    for (ServiceCall& call : m_Engine->ServiceCalls().Take()) {
        m_Calls.push_back(std::move(call));
    }
    return m_Calls;
}

} // namespace pellmoor::test
