/*
 * Runs the remote configuration fetch as a chain of continuations and publishes the values to the
 * components that use them. OnFirstRun creates a Sequence and starts it; the dependency check
 * leads to InitializeFirebase, the fetch to FetchComplete, and a successful fetch to GetData,
 * which fills the static fields and raises FetchDone. A failed step is logged and ends the chain,
 * leaving the fields as they were or, if a value cannot be read, only partly updated.
 */
#include "game/config/FBRemoteConfigManager.h"

#include "engine/core/Engine.h"
#include "engine/io/JsonText.h"
#include "engine/io/Log.h"
#include "engine/io/Utf8.h"
#include "game/ads/TestAdShow.h"
#include "game/engagement/CrossPromotionInit.h"
#include "game/engagement/Rate.h"
#include "platform/device/Device.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <string>

namespace pellmoor {

namespace {

std::string TrueFalse(bool value) {
    return value ? "True" : "False";
}

// The device's own date-and-time form, in its local time zone.
std::string LocalTimeText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) {
        return "an unknown time";
    }
    // std::tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 becomes year
    // 2025, month 1.
    return FormatLocalDateTime(
        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}

// Enough of a bad value to recognise it, never a whole document's worth in one log line.
std::string ShownValue(const std::string& text) {
    constexpr size_t kShown = 80;
    // The limit counts code points, not bytes, so a multi-byte character is not split. A plain
    // 200-letter value shows its first 80 letters followed by " (cut)".
    const std::string shown = TruncateToCodePoints(text, kShown);
    return QuotedText(shown) + (shown.size() < text.size() ? " (cut)" : "");
}

} // namespace

// Each continuation captures a shared pointer to this object, which keeps it alive until the last
// one has run. The client and the log are held by plain reference, so both must outlive any
// pending continuation.
class FBRemoteConfigManager::Sequence : public std::enable_shared_from_this<Sequence> {
public:
    Sequence(RemoteConfigService& client, Log& log, bool logParameterStatus)
        : m_Client(client), m_Log(log), m_LogParameterStatus(logParameterStatus) {}

    // The one step on the engine thread: ask for the dependency check and leave.
    void Start();
    void InitializeFirebase();
    Task<NoValue> FetchDataAsync();
    void FetchComplete(const Task<NoValue>& fetchTask);
    void GetData();
    void LogParameters(bool enabled);

    // Written by the continuation and read through the component's accessor, possibly on different
    // threads, hence atomic.
    std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};

private:
    RemoteConfigService& m_Client;
    Log& m_Log;
    // Taken once when the run is created; changing the component's setting later does not affect a
    // run under way.
    const bool m_LogParameterStatus;
};

void FBRemoteConfigManager::Sequence::Start() {
    m_Client.CheckAndFixDependenciesAsync().ContinueWith(
        [self = shared_from_this()](const Task<DependencyStatus>& task) {
            // The result is read only from a completed task; a canceled or faulted check counts as
            // unavailable.
            const DependencyStatus status =
                task.Status() == TaskStatus::Completed ? task.Result() : DependencyStatus::UnavailableOther;
            self->dependencyStatus.store(status);
            if (status == DependencyStatus::Available) {
                self->InitializeFirebase();
                return;
            }
            self->m_Log.Error("Could not resolve all remote configuration dependencies: " +
                              std::string(DependencyStatusName(status)));
        });
}

void FBRemoteConfigManager::Sequence::InitializeFirebase() {
    // No in-app defaults: until a reading lands, every consumer keeps false, 0 or no text.
    FetchDataAsync();
}

Task<NoValue> FBRemoteConfigManager::Sequence::FetchDataAsync() {
    // A zero expiration asks the server every time; the client may still refuse while throttled.
    return m_Client.DefaultInstance()
        .FetchAsync(std::chrono::seconds(0))
        .ContinueWith(
            [self = shared_from_this()](const Task<NoValue>& fetchTask) { self->FetchComplete(fetchTask); });
}

void FBRemoteConfigManager::Sequence::FetchComplete(const Task<NoValue>& fetchTask) {
    // This switch only writes to the log. Whether values are read is decided below, by the
    // client's own record of its last fetch, and not by this task's status.
    switch (fetchTask.Status()) {
    case TaskStatus::Canceled:
        m_Log.Info("Fetch Canceled");
        break;
    case TaskStatus::Faulted:
        m_Log.Info("Fetch encountered an error");
        break;
    case TaskStatus::Completed:
        m_Log.Info("Fetch completed successfully");
        break;
    case TaskStatus::Running:
        break;
    }

    // Failure and Pending change no parameter and leave FetchDone alone, so consumers carry on
    // with the values they already had.
    RemoteConfigInstance& config = m_Client.DefaultInstance();
    const ConfigInfo info = config.Info();
    switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
        config.ActivateAsync(); // not awaited: the reading goes ahead at once
        try {
            GetData();
        } catch (const ConfigValueError& error) {
            // The reading stops at this row, as a throwing read would; say so instead of going quiet.
            m_Log.Error("Remote parameter " + QuotedText(error.Key()) + " is not " + error.Wanted() + ": " +
                        ShownValue(error.Text()) + "; it and the parameters after it keep their values");
            throw;
        }
        break;
    case LastFetchStatus::Pending:
        m_Log.Info("Latest Fetch call still pending.");
        break;
    case LastFetchStatus::Failure:
        switch (info.lastFetchFailureReason) {
        case FetchFailureReason::Throttled:
            m_Log.Info("Fetch throttled until " + LocalTimeText(info.throttledEndTime));
            break;
        case FetchFailureReason::Error:
            m_Log.Info("Fetch failed for unknown reason");
            break;
        case FetchFailureReason::Invalid:
            break;
        }
        break;
    }
}

// Each value is stored as soon as it is read, so the order matters when a read throws. If
// "ShowRateUsEvery" cannot be read as a number, the three cross-promotion fields already hold new
// values, while the rating count, the ad fields and FetchDone stay untouched.
void FBRemoteConfigManager::Sequence::GetData() {
    const RemoteConfigInstance& config = m_Client.DefaultInstance();
    CrossPromotionInit::CrossPromotionEnabled = config.GetValue("CrossPromotionEnabled").BooleanValue();
    CrossPromotionInit::CrossPromotionImageURL.Set(config.GetValue("CrossPromotionImage").StringValue());
    CrossPromotionInit::CrossPromotionURL.Set(config.GetValue("CrossPromotionURL").StringValue());
    Rate::RateCountToShow = config.GetValue("ShowRateUsEvery").LongValue();
    TestAdShow::AdsEnabled = config.GetValue("AdsEnabled").BooleanValue();
    TestAdShow::AdsEnabledES_PT = config.GetValue("AdsEnabledES_PT").BooleanValue();
    TestAdShow::AdCountToShow = config.GetValue("ShowAdsEveryQuestion").LongValue();
    TestAdShow::EnableLoadingAd = config.GetValue("EnableLoadingAd").BooleanValue();
    TestAdShow::AdsAtStartUp = config.GetValue("AdsAtStartUp").BooleanValue();
    TestAdShow::openAdsEnabled = config.GetValue("openAdsEnabled").BooleanValue();
    // Last, with release ordering: whoever sees it raised sees every field above.
    FBRemoteConfigManager::FetchDone = true;
    LogParameters(m_LogParameterStatus);
}

// Prints the static fields rather than the client's values, so the log shows what the consumers
// will read.
void FBRemoteConfigManager::Sequence::LogParameters(bool enabled) {
    if (!enabled) {
        return;
    }
    m_Log.Info("AdsEnabledES_PT: " + TrueFalse(TestAdShow::AdsEnabledES_PT));
    m_Log.Info("RateCountToShow: " + std::to_string(Rate::RateCountToShow.Get()));
    m_Log.Info("AdsEnabled: " + TrueFalse(TestAdShow::AdsEnabled));
    m_Log.Info("AdCountToShow: " + std::to_string(TestAdShow::AdCountToShow.Get()));
    m_Log.Info("EnableLoadingAd: " + TrueFalse(TestAdShow::EnableLoadingAd));
    m_Log.Info("AdsAtStartUp:" + TrueFalse(TestAdShow::AdsAtStartUp));
}

// The sequence pointer is left empty, so a copy reports UnavailableOther until its own first run
// has had an answer.
FBRemoteConfigManager::FBRemoteConfigManager(const FBRemoteConfigManager& other)
    : Component(other), LogParameterStatus(other.LogParameterStatus) {}

void FBRemoteConfigManager::OnCreate() {
    // The newest component takes over `instance` without checking for an earlier one.
    instance = Handle<FBRemoteConfigManager>(this);
}

void FBRemoteConfigManager::OnFirstRun() {
    auto* client = GetEngine().Service<RemoteConfigService>();
    if (client == nullptr) {
        // A build without a client is a device where the service cannot run at all.
        GetLog().Error("Could not resolve all remote configuration dependencies: " +
                       std::string(DependencyStatusName(DependencyStatus::UnavailableOther)));
        return;
    }
    // The sequence must already be owned by a shared_ptr when Start runs, since shared_from_this
    // throws otherwise; that is why its constructor does not start it.
    m_Sequence = std::make_shared<Sequence>(*client, GetLog(), LogParameterStatus);
    m_Sequence->Start();
}

// Before the first run, or without a client, there is no sequence and the answer is
// UnavailableOther.
DependencyStatus FBRemoteConfigManager::dependencyStatus() const {
    return m_Sequence ? m_Sequence->dependencyStatus.load() : DependencyStatus::UnavailableOther;
}

} // namespace pellmoor
