// Test labels: threads
#include "game/ads/TestAdShow.h"
#include "platform/device/Device.h"
#include "platform/remote_config/RemoteDocument.h"
#include "tests/game/config/RemoteConfigRig.h"
#include "tests/platform/remote_config/support/LoopbackServer.h"

#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>

namespace pellmoor {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;
using test::RemoteConfigRig;
using test::RemoteFields;
using Lines = std::vector<std::string>;

// The first line comes from how the task ended, the second from the information about the last
// fetch, so a failed transfer logs both in this order.
const Lines kFailedLines{"Fetch encountered an error", "Fetch failed for unknown reason"};

// The expected log text, character for character: booleans as True or False, and no space after
// "AdsAtStartUp:". Six of the ten values are logged, in an order unlike the reading order; the
// three cross promotion values and openAdsEnabled do not appear.
Lines ParameterLines(const RemoteFields& f) {
    const auto b = [](bool v) { return std::string(v ? "True" : "False"); };
    return {
        "AdsEnabledES_PT: " + b(f.adsEnabledES_PT), "RateCountToShow: " + std::to_string(f.rateCountToShow),
        "AdsEnabled: " + b(f.adsEnabled),           "AdCountToShow: " + std::to_string(f.adCountToShow),
        "EnableLoadingAd: " + b(f.enableLoadingAd), "AdsAtStartUp:" + b(f.adsAtStartUp)};
}

// The first `rows` rows of the table from NewFields(), the rest from OldFields().
RemoteFields FirstRowsNew(int rows) {
    // Gives the state after a reading that stopped part way. With rows = 3 the three cross
    // promotion fields are new, while rateCountToShow keeps 99 and everything after it stays old.
    RemoteFields f = test::OldFields();
    const RemoteFields n = test::NewFields();
    int row = 0;
    const auto take = [&](auto& field, const auto& value) {
        // The counter moves on for skipped rows too, so each call stands for one fixed row.
        if (row++ < rows) {
            field = value;
        }
    };
    // These calls must keep the order in which the manager reads its parameters, the same as the
    // GetValue list in the first test; a swapped pair would make the partial readings expected
    // here wrong.
    take(f.crossPromotionEnabled, n.crossPromotionEnabled);
    take(f.crossPromotionImageURL, n.crossPromotionImageURL);
    take(f.crossPromotionURL, n.crossPromotionURL);
    take(f.rateCountToShow, n.rateCountToShow);
    take(f.adsEnabled, n.adsEnabled);
    take(f.adsEnabledES_PT, n.adsEnabledES_PT);
    take(f.adCountToShow, n.adCountToShow);
    take(f.enableLoadingAd, n.enableLoadingAd);
    take(f.adsAtStartUp, n.adsAtStartUp);
    take(f.openAdsEnabled, n.openAdsEnabled);
    return f;
}

Lines Joined(Lines first, const Lines& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Sees the fields each frame from the engine thread, as the consumers do.
class FieldWatcher : public Component {
public:
    // Must be set before the first frame that sees FetchDone, since the comparison is made once
    // and not repeated.
    RemoteFields expected;
    bool sawFetchDone = false;
    bool sawIncompleteReading = false;
    void OnUpdate() override {
        // Only the first frame with the flag up is judged. Had the flag been raised before the
        // last value was written, this frame could catch the gap, while a check after the run
        // would see ten finished values.
        if (FBRemoteConfigManager::FetchDone && !sawFetchDone) {
            sawFetchDone = true;
            sawIncompleteReading = RemoteFields::Read() != expected;
        }
    }
};

TEST(FBRemoteConfigManagerTest, AReadingLandsAllTenValuesInTableOrderThenRaisesFetchDone) {
    LoopbackServer server;
    server.Serve("/config", {200, test::ToJson(test::NewDocument()), {}});
    FieldWatcher* watcher = nullptr;
    RemoteConfigRig rig(true, [&](Engine& engine) {
        // The scene is built at Launch, not in the rig's constructor, so the pointer is null until
        // then and is captured by reference to be filled in.
        watcher = engine.CreateObject("Watcher")->AddComponent<FieldWatcher>();
        watcher->expected = test::NewFields();
    });
    rig.UseCurl(server.Url("/config"));
    // Each of the ten old values differs from its new one, so a field the reading skipped shows up
    // in the comparison.
    test::OldFields().Write();
    rig.Launch();
    ASSERT_TRUE(rig.RunUntil([&] { return watcher->sawFetchDone; }));
    // The client is taken down before the log, fields and calls are compared, so nothing is still
    // being added to them from a worker.
    rig.Drain();

    EXPECT_FALSE(watcher->sawIncompleteReading);
    EXPECT_EQ(RemoteFields::Read(), test::NewFields());
    EXPECT_EQ(rig.Lines(), Joined({"Fetch completed successfully"}, ParameterLines(test::NewFields())));
    EXPECT_EQ(FBRemoteConfigManager::instance.Live(),
              rig.GetEngine().FindFirstOfType<FBRemoteConfigManager>());
    EXPECT_EQ(rig.GetEngine().FindFirstOfType<FBRemoteConfigManager>()->dependencyStatus(),
              DependencyStatus::Available);

    std::vector<std::string> calls;
    // Turns each recorded call into one line of text, its name followed by the key or the cache
    // expiration if it has one, such as "GetValue AdsEnabled" or "Fetch 0". The order of steps and
    // rows can then be compared as a plain list.
    for (const ServiceCall& call : rig.Calls()) {
        calls.push_back(
            call.call + (call.args.contains("key") ? " " + call.args["key"].get<std::string>() : "") +
            (call.args.contains("cacheExpiration") ? " " + call.args["cacheExpiration"].dump() : ""));
    }
    EXPECT_EQ(calls, (Lines{"CheckAndFixDependencies", "Fetch 0", "Info", "Activate",
                            "GetValue CrossPromotionEnabled", "GetValue CrossPromotionImage",
                            "GetValue CrossPromotionURL", "GetValue ShowRateUsEvery", "GetValue AdsEnabled",
                            "GetValue AdsEnabledES_PT", "GetValue ShowAdsEveryQuestion",
                            "GetValue EnableLoadingAd", "GetValue AdsAtStartUp", "GetValue openAdsEnabled"}));
}

TEST(FBRemoteConfigManagerTest, WithLogParameterStatusOffOnlyTheFetchLineAppears) {
    LoopbackServer server;
    server.Serve("/config", {200, test::ToJson(test::NewDocument()), {}});
    // The values must still arrive in full, which shows that reading them does not depend on
    // logging them.
    RemoteConfigRig rig(false);
    rig.UseCurl(server.Url("/config"));
    rig.Launch();
    ASSERT_TRUE(rig.RunUntil([] { return FBRemoteConfigManager::FetchDone.Get(); }));
    rig.Drain();
    EXPECT_EQ(rig.Lines(), Lines{"Fetch completed successfully"});
    EXPECT_EQ(RemoteFields::Read(), test::NewFields());
}

TEST(FBRemoteConfigManagerTest, AFailedFetchLeavesEveryFieldAndFetchDoneAsTheyWere) {
    LoopbackServer server;
    test::SilentServer silent;
    // The body is a complete, valid document, so only the status code can make this fetch fail.
    server.Serve("/500", {500, test::ToJson(test::NewDocument()), {}});
    server.Serve("/not-json", {200, "Service busy", {}});
    server.Serve("/array", {200, R"(["1","+7"])", {}});
    // Well-formed JSON with known keys, but the values are numbers and not strings; such a
    // document is refused as a whole, not read in part.
    server.Serve("/numbers", {200, R"({"CrossPromotionEnabled":1,"ShowRateUsEvery":7})", {}});
    const std::string sources[] = {server.Url("/500"),   server.Url("/not-json"),
                                   server.Url("/array"), server.Url("/numbers"),
                                   silent.Url(),         "none"};
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        // Each source gets its own rig, so log lines and client state from one failure cannot
        // count towards the next.
        RemoteConfigRig rig;
        rig.UseCurl(source);
        test::OldFields().Write();
        rig.Launch();
        // This is the second of the two expected lines, so waiting for it covers the first as
        // well.
        ASSERT_TRUE(rig.RunUntilLogged("Fetch failed for unknown reason"));
        rig.Drain();
        EXPECT_EQ(rig.Lines(), kFailedLines);
        EXPECT_EQ(RemoteFields::Read(), test::OldFields());
        EXPECT_FALSE(FBRemoteConfigManager::FetchDone);
    }
}

TEST(FBRemoteConfigManagerTest, AThrottledReloadKeepsTheEarlierReadingAndLaterReloadsSendNoRequest) {
    LoopbackServer server;
    server.Serve("/config", {200, test::ToJson(test::NewDocument()), {}});
    // The client's clock stands still at this instant. The end of the throttling can then be
    // worked out exactly, and the second reload is sure to fall inside it.
    const auto now = std::chrono::system_clock::from_time_t(2000000000);
    RemoteConfigRig rig(false);
    rig.UseCurl(server.Url("/config"),
                [&](CurlRemoteConfigOptions& options) { options.now = [now] { return now; }; });
    rig.Launch();
    ASSERT_TRUE(rig.RunUntil([] { return FBRemoteConfigManager::FetchDone.Get(); }));
    // With the flag lowered by hand, the final check can show that the throttled reloads do not
    // raise it again.
    FBRemoteConfigManager::FetchDone = false; // as the ad pacing does once it has used it

    // Replaces the good answer: from here the server asks for a wait of 120 seconds.
    server.Serve("/config", {429, "", {{"Retry-After", "120"}}});
    const std::time_t end = std::chrono::system_clock::to_time_t(now + 120s);
    std::tm local{};
    ASSERT_NE(::localtime_r(&end, &local), nullptr);
    // The log shows local time, so the expected text is built from localtime_r and holds in
    // whatever zone the test runs. Its years count from 1900 and its months from 0, hence the two
    // additions.
    const std::string throttled =
        "Fetch throttled until " + FormatLocalDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                        local.tm_hour, local.tm_min, local.tm_sec});
    for (int reload = 1; reload <= 2; ++reload) {
        rig.Reload();
        // Each reload must add one throttled line, so the first waits for a count of 1 and the
        // second for 2; waiting for the text alone would let the second pass on the first one's
        // line.
        ASSERT_TRUE(rig.RunUntil([&] {
            int count = 0;
            for (const std::string& line : rig.Lines()) {
                count += line.starts_with("Fetch throttled until ") ? 1 : 0;
            }
            return count == reload;
        }));
    }
    rig.Drain();
    EXPECT_EQ(rig.Lines(), (Lines{"Fetch completed successfully", "Fetch encountered an error", throttled,
                                  "Fetch encountered an error", throttled}));
    // One hit is the good reading and one the reload that got the 429. The second reload logs the
    // same lines without reaching the server.
    EXPECT_EQ(server.Hits("/config"), 2);
    EXPECT_EQ(RemoteFields::Read(), test::NewFields());
    EXPECT_FALSE(FBRemoteConfigManager::FetchDone);
}

TEST(FBRemoteConfigManagerTest, AValueThatDoesNotConvertEndsTheReadingAtItsRowAndIsLogged) {
    struct Case {
        const char* key;
        const char* text;
        int rowsRead; // rows before the failing one
        const char* line;
    };
    // ShowRateUsEvery is the fourth row, so three are read before it fails; openAdsEnabled is the
    // tenth, so nine are. Between them they cover an integer and a boolean, a stop in the middle
    // and one at the very end.
    const Case cases[] = {
        {"ShowRateUsEvery", "twelve", 3,
         R"(error: Remote parameter "ShowRateUsEvery" is not an integer: "twelve"; it and the parameters after it keep their values)"},
        {"openAdsEnabled", "maybe", 9,
         R"(error: Remote parameter "openAdsEnabled" is not a boolean: "maybe"; it and the parameters after it keep their values)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ConfigValues document = test::NewDocument();
        // Only this one value is spoiled and the rest still convert, so the place where the
        // reading stops depends on it alone.
        document[c.key] = c.text;
        LoopbackServer server;
        server.Serve("/config", {200, test::ToJson(document), {}});
        RemoteConfigRig rig(true);
        rig.UseCurl(server.Url("/config"));
        test::OldFields().Write();
        rig.Launch();
        ASSERT_TRUE(rig.RunUntilLogged("Remote parameter"));
        rig.Drain();

        EXPECT_EQ(RemoteFields::Read(), FirstRowsNew(c.rowsRead));
        EXPECT_FALSE(FBRemoteConfigManager::FetchDone);
        // Parameter logging is on, yet no parameter line is expected: a reading that breaks off
        // logs its error instead, even when nine of ten rows went in.
        EXPECT_EQ(rig.Lines(), (Lines{"Fetch completed successfully", c.line}));
    }
}

TEST(FBRemoteConfigManagerTest, UnavailableDependenciesLogTheStatusAndNeverFetch) {
    {
        // The block ends this rig before the next one is built, so the two never exist together.
        RemoteConfigRig rig;
        rig.UseScripted().SetDependencyStatus(DependencyStatus::UnavailableMissing);
        test::OldFields().Write();
        rig.Launch();
        ASSERT_TRUE(rig.RunUntilLogged("Could not resolve"));
        auto* component = rig.GetEngine().FindFirstOfType<FBRemoteConfigManager>();
        EXPECT_EQ(component->dependencyStatus(), DependencyStatus::UnavailableMissing);
        rig.Drain();
        EXPECT_EQ(
            rig.Lines(),
            Lines{"error: Could not resolve all remote configuration dependencies: UnavailableMissing"});
        // The dependency check being the only call shows that no fetch was even begun.
        ASSERT_EQ(rig.Calls().size(), 1u);
        EXPECT_EQ(rig.Calls()[0].call, "CheckAndFixDependencies");
        EXPECT_EQ(RemoteFields::Read(), test::OldFields());
    }
    {
        RemoteConfigRig rig; // no client provided at all
        rig.Launch();
        // Without a client no worker has to answer, so two frames are enough and no waiting is
        // needed.
        test::RunFrames(rig.GetEngine(), 2);
        EXPECT_EQ(rig.Lines(),
                  Lines{"error: Could not resolve all remote configuration dependencies: UnavailableOther"});
    }
}

TEST(FBRemoteConfigManagerTest, TheTaskEndAndTheLastFetchInformationAreJudgedSeparately) {
    using Script = ScriptedRemoteConfig::FetchScript;
    // The reason counts only with a Failure status, so the other cases leave it at its default.
    const auto info = [](LastFetchStatus status, FetchFailureReason reason = FetchFailureReason::Error) {
        return ConfigInfo{status, reason, {}, {}};
    };
    struct Case {
        Script script;
        Lines lines;
        bool fetchDone;
    };
    // Built by a function: GCC 12 misreads a braced map member inside this table as uninitialised.
    const auto script = [](TaskStatus end, ConfigInfo information, ConfigValues values = {}) {
        Script made;
        made.end = end;
        made.info = std::move(information);
        made.values = std::move(values);
        return made;
    };
    // FetchDone follows the fetch information and not the task's end: a completed task with a
    // failed fetch raises nothing, while a cancelled task whose last fetch succeeded still reads
    // all the values. The Invalid reason adds no second line, unlike Error.
    const Case cases[] = {
        {script(TaskStatus::Canceled, info(LastFetchStatus::Pending)),
         {"Fetch Canceled", "Latest Fetch call still pending."},
         false},
        {script(TaskStatus::Faulted, info(LastFetchStatus::Failure, FetchFailureReason::Invalid)),
         {"Fetch encountered an error"},
         false},
        {script(TaskStatus::Completed, info(LastFetchStatus::Failure, FetchFailureReason::Error)),
         {"Fetch completed successfully", "Fetch failed for unknown reason"},
         false},
        {script(TaskStatus::Canceled, info(LastFetchStatus::Success), test::NewDocument()),
         {"Fetch Canceled"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        RemoteConfigRig rig(false);
        rig.UseScripted().QueueFetch(c.script);
        rig.Launch();
        // Asking for the information is a step that all four cases reach, whatever they log; Drain
        // then lets the rest of the handling finish before the comparison.
        ASSERT_TRUE(rig.RunUntilCalled("Info"));
        rig.Drain();
        EXPECT_EQ(rig.Lines(), c.lines);
        EXPECT_EQ(FBRemoteConfigManager::FetchDone.Get(), c.fetchDone);
        // Nothing is written beforehand here, so without a reading the fields must still hold
        // their defaults.
        EXPECT_EQ(RemoteFields::Read(), c.fetchDone ? test::NewFields() : RemoteFields{});
    }
}

TEST(FBRemoteConfigManagerTest, TheShippedParametersGiveTheMakersValuesThroughAFileSource) {
    const std::filesystem::path content = std::filesystem::path(PELLMOOR_SOURCE_DIR) / "content";
    RemoteConfigRig rig(false);
    // The shipped file goes through the same client as a web address would, so its format is
    // checked along with its values.
    rig.UseCurl(FileUrlFromPath(content / "remote-config.json"));
    rig.Launch();
    ASSERT_TRUE(rig.RunUntil([] { return FBRemoteConfigManager::FetchDone.Get(); }));
    rig.Drain();
    const RemoteFields fields = RemoteFields::Read();
    EXPECT_TRUE(fields.adsEnabled);
    EXPECT_TRUE(fields.adsEnabledES_PT);
    EXPECT_EQ(fields.adCountToShow, 8);
    EXPECT_EQ(fields.rateCountToShow, 12);
    EXPECT_TRUE(fields.enableLoadingAd);
    EXPECT_TRUE(fields.adsAtStartUp);
    EXPECT_FALSE(fields.openAdsEnabled);
    EXPECT_TRUE(fields.crossPromotionEnabled);
    // The assertion has to come first, because the next check dereferences the optional.
    ASSERT_TRUE(fields.crossPromotionImageURL);
    // The shipped picture is given as a path relative to the content directory and must exist
    // there.
    EXPECT_TRUE(std::filesystem::is_regular_file(content / *fields.crossPromotionImageURL))
        << *fields.crossPromotionImageURL;
    ASSERT_TRUE(fields.crossPromotionURL);
    EXPECT_TRUE(fields.crossPromotionURL->starts_with("https://")) << *fields.crossPromotionURL;
}

TEST(FBRemoteConfigManagerTest, ASceneUnloadedMidFetchLeavesTheWorkersNothingDangling) {
    test::SilentServer silent;
    RemoteConfigRig rig(true);
    // Far longer than the 60 seconds RunUntil waits, so the transfer cannot end by itself before
    // the scene is gone.
    rig.UseCurl(silent.Url(), [](CurlRemoteConfigOptions& options) { options.totalTimeout = 600s; });
    rig.Launch();
    ASSERT_TRUE(rig.RunUntilCalled("Fetch"));
    rig.GetEngine().LoadScene(RemoteConfigRig::kOtherSceneIndex);
    // The load takes effect at the end of a frame, so the old component is looked for only after
    // the frames have run.
    test::RunFrames(rig.GetEngine(), 2);
    EXPECT_EQ(rig.GetEngine().FindFirstOfType<FBRemoteConfigManager>(), nullptr);
    rig.Drain(); // cuts the transfer short: its handler runs now, with the component long gone
    EXPECT_EQ(rig.Lines(), (Lines{"Fetch Canceled", "Latest Fetch call still pending."}));
    EXPECT_EQ(RemoteFields::Read(), RemoteFields{});
}

} // namespace
} // namespace pellmoor
