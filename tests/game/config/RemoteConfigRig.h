// A launch with the remote configuration component in a scene of its own, the client of the test's
// choice provided, and the ten receiving fields read and written as one value, so each test states
// the before and after of a reading in two lines.
#pragma once

#include "engine/core/ServiceCalls.h"
#include "game/config/FBRemoteConfigManager.h"
#include "platform/remote_config/CurlRemoteConfig.h"
#include "tests/support/ScriptedRemoteConfig.h"
#include "tests/support/TestEngine.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pellmoor::test {

// The receiving fields, in the order of the parameter table.
struct RemoteFields {
    bool crossPromotionEnabled = false;
    std::optional<std::string> crossPromotionImageURL;
    std::optional<std::string> crossPromotionURL;
    std::int64_t rateCountToShow = 0;
    bool adsEnabled = false;
    bool adsEnabledES_PT = false;
    std::int64_t adCountToShow = 0;
    bool enableLoadingAd = false;
    bool adsAtStartUp = false;
    bool openAdsEnabled = false;

    friend bool operator==(const RemoteFields&, const RemoteFields&) = default;
    static RemoteFields Read();
    void Write() const;
};
void PrintTo(const RemoteFields& fields, std::ostream* out);

// Values from an earlier reading: each one differs from the launch values and from NewFields().
RemoteFields OldFields();
// A document with every key, in a different spelling for each, and what it reads as.
ConfigValues NewDocument();
RemoteFields NewFields();
std::string ToJson(const ConfigValues& values);

class RemoteConfigRig {
public:
    static constexpr int kSceneIndex = 0;
    static constexpr int kOtherSceneIndex = 1;

    // `extraBuild` adds objects to the component's scene.
    explicit RemoteConfigRig(bool logParameterStatus = true, std::function<void(Engine&)> extraBuild = {});

    CurlRemoteConfig& UseCurl(std::string source,
                              const std::function<void(CurlRemoteConfigOptions&)>& adjust = {});
    ScriptedRemoteConfig& UseScripted();

    // Builds the scene; the component starts its sequence in the first frame.
    void Launch();
    // Loads the scene again: a new component runs the whole sequence again.
    void Reload();
    // Runs frames until `done`; false only if a long guard ran out, which no passing test comes near.
    bool RunUntil(const std::function<bool()>& done);
    bool RunUntilLogged(std::string_view text);
    bool RunUntilCalled(std::string_view call);
    // Destroys the client, which runs every pending continuation first: after this nothing more
    // is logged or written.
    void Drain();

    // The log without the client's own warnings; error lines start with "error: ".
    std::vector<std::string> Lines() const;
    // Every call into the client so far.
    const std::vector<ServiceCall>& Calls();
    Engine& GetEngine() { return *m_Engine; }

private:
    TempDir m_Dir;
    std::unique_ptr<Engine> m_Engine;
    bool m_LogParameterStatus;
    std::function<void(Engine&)> m_ExtraBuild;
    std::vector<ServiceCall> m_Calls;
    // Last, so it goes before the engine whose log its workers write to.
    std::unique_ptr<RemoteConfigService> m_Client;
};

} // namespace pellmoor::test
