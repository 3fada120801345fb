// Test labels: threads
#include "platform/remote_config/CurlRemoteConfig.h"

#include "engine/core/ServiceCalls.h"
#include "engine/io/Log.h"
#include "platform/remote_config/RemoteDocument.h"
#include "tests/platform/remote_config/support/LoopbackServer.h"
#include "tests/support/TestEngine.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace pellmoor {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;

// The values are quoted on purpose. The client accepts only texts and converts them when read; the
// same keys with a bare true and 8 are refused in a test below.
constexpr const char* kDocument = R"({"AdsEnabled":"true","ShowAdsEveryQuestion":"8"})";

// The log is passed as a plain pointer and may be null, so a test that gives one must declare it
// before the client and keep it alive longer.
CurlRemoteConfigOptions Options(std::string source, Log* log = nullptr) {
    CurlRemoteConfigOptions options;
    options.source = std::move(source);
    // Short, so the server that never answers ends the test quickly; loopback answers well within it.
    options.connectTimeout = 300ms;
    options.totalTimeout = 300ms;
    options.log = log;
    return options;
}

// What a continuation saw: how its task ended and which thread it ran on.
struct Ended {
    TaskStatus status;
    std::thread::id thread;
};

// Waits for the continuation, not for a time: the guard only stops a hung test.
template <class T>
Ended Await(const Task<T>& task) {
    // Shared with the continuation, so the promise still exists if the task ends after the guard
    // below has given up and this function has returned.
    auto promise = std::make_shared<std::promise<Ended>>();
    auto future = promise->get_future();
    task.ContinueWith([promise](const Task<T>& ended) {
        promise->set_value({ended.Status(), std::this_thread::get_id()});
    });
    if (future.wait_for(60s) != std::future_status::ready) {
        ADD_FAILURE() << "the task never ended";
        // Running is no final status, so a caller that compares the status fails as well.
        return {TaskStatus::Running, {}};
    }
    return future.get();
}

// Follows one document through its stages: fetched, activated, read. A fetch alone must not change
// what GetValue returns.
TEST(CurlRemoteConfigTest, AFetchedDocumentIsReadOnlyAfterActivationAndContinuationsRunOnWorkers) {
    // The server and the call log are declared before the client, so they outlive it when the test
    // ends.
    LoopbackServer server;
    server.Serve("/config", {200, kDocument, {}});
    ServiceCallLog calls;
    auto options = Options(server.Url("/config"));
    options.calls = &calls;
    CurlRemoteConfig client(options);

    // Pending is also the status before any fetch has been asked for.
    EXPECT_EQ(client.Info().lastFetchStatus, LastFetchStatus::Pending);
    const Ended fetched = Await(client.FetchAsync(0s));
    EXPECT_EQ(fetched.status, TaskStatus::Completed);
    // The id was taken inside the continuation, so this shows that it did not run on the thread
    // that asked.
    EXPECT_NE(fetched.thread, std::this_thread::get_id());
    EXPECT_EQ(client.Info().lastFetchStatus, LastFetchStatus::Success);

    // The document has arrived but is not active yet, so the key still reads as one nobody has
    // set: a static source and an empty text.
    EXPECT_EQ(client.GetValue("AdsEnabled").Source(), ValueSource::Static);
    EXPECT_EQ(client.GetValue("AdsEnabled").StringValue(), "");
    EXPECT_TRUE(Await(client.ActivateAsync()).status == TaskStatus::Completed);
    EXPECT_TRUE(client.GetValue("AdsEnabled").BooleanValue());
    EXPECT_EQ(client.GetValue("ShowAdsEveryQuestion").LongValue(), 8);
    // A key the document lacks stays static even after activation.
    EXPECT_EQ(client.GetValue("Missing").Source(), ValueSource::Static);
    // Activating and reading use the fetched copy; neither sends a request.
    EXPECT_EQ(server.Hits("/config"), 1);

    const auto recorded = calls.Take();
    ASSERT_FALSE(recorded.empty());
    // The fetch is the second entry in the log, and its expiration of 0s is recorded as the plain
    // number 0.
    EXPECT_EQ(recorded[1].service, "remote_config");
    EXPECT_EQ(recorded[1].call, "Fetch");
    EXPECT_EQ(recorded[1].args, (nlohmann::json{{"cacheExpiration", 0}}));
}

// Each source fails in its own way, yet all must end alike: a faulted task, the reason Error, one
// warning naming the cause, and no value to activate.
TEST(CurlRemoteConfigTest, EveryOtherAnswerFailsWithReasonErrorAndSaysWhy) {
    LoopbackServer server;
    test::SilentServer silent;
    test::TempDir dir;
    // The body is a good document, so only the status code can make this fetch fail.
    server.Serve("/500", {500, kDocument, {}});
    server.Serve("/not-json", {200, "<html>busy</html>", {}});
    server.Serve("/array", {200, R"(["true","8"])", {}});
    server.Serve("/numbers", {200, R"({"AdsEnabled":true,"ShowAdsEveryQuestion":8})", {}});
    // Without a usable Retry-After there is no end time to wait for, so this counts as an Error
    // and not as Throttled. The throttling test below sends the same code with "120".
    server.Serve("/429-bare", {429, "", {}});
    server.Serve("/503-bad-date", {503, "", {{"Retry-After", "later"}}});
    // The document is valid but 310 characters long, 8 before the padding, 300 of it and 2 after,
    // so it fails only because of the 256 byte limit set in the loop.
    server.Serve("/huge", {200, R"({"pad":")" + std::string(300, 'x') + R"("})", {}});
    struct Case {
        std::string source;
        // A part of the warning that must appear in the log, not the whole line.
        const char* why;
    };
    const Case cases[] = {
        {server.Url("/500"), "HTTP 500"},
        {server.Url("/missing"), "HTTP 404"},
        {server.Url("/not-json"), "bad document"},
        {server.Url("/array"), "an array, not an object"},
        {server.Url("/numbers"), "/AdsEnabled is a boolean, not a text"},
        {server.Url("/429-bare"), "HTTP 429 without a usable Retry-After"},
        {server.Url("/503-bad-date"), "HTTP 503 without a usable Retry-After"},
        {server.Url("/huge"), "larger than 256 bytes"},
        {silent.Url(), "timed out"},
        {FileUrlFromPath(dir.Path() + "/absent.json"), "file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // A new log for each case lets the check below demand exactly one line. It is declared
        // before the client that writes to it.
        Log log;
        log.SetEcho(false);
        auto options = Options(c.source, &log);
        options.maxBodyBytes = 256;
        CurlRemoteConfig client(options);
        EXPECT_EQ(Await(client.FetchAsync(0s)).status, TaskStatus::Faulted);
        const ConfigInfo info = client.Info();
        EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Error);
        const auto lines = log.All();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Warning);
        EXPECT_NE(lines[0].text.find(c.why), std::string::npos) << lines[0].text;
        // Activating after a failed fetch must bring nothing in. The status of this task is not
        // checked, only that the key stays static.
        Await(client.ActivateAsync());
        EXPECT_EQ(client.GetValue("AdsEnabled").Source(), ValueSource::Static);
    }
}

TEST(CurlRemoteConfigTest, AThrottledFetchBlocksLaterFetchesWithoutARequestUntilItsEnd) {
    LoopbackServer server;
    server.Serve("/config", {429, "", {{"Retry-After", "120"}}});
    // An arbitrary fixed moment. The client takes its time from the function below, so the test
    // moves the clock without sleeping.
    const auto start = std::chrono::system_clock::from_time_t(2000000000);
    // Atomic because the client may ask for the time on a worker thread while the test changes it.
    auto clock = std::make_shared<std::atomic<std::int64_t>>(0); // seconds after start
    auto options = Options(server.Url("/config"));
    options.now = [start, clock] { return start + std::chrono::seconds(clock->load()); };
    CurlRemoteConfig client(options);

    EXPECT_EQ(Await(client.FetchAsync(0s)).status, TaskStatus::Faulted);
    ConfigInfo info = client.Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    // The end is the time of the answer plus Retry-After: 0 + 120 s after the start.
    EXPECT_EQ(info.throttledEndTime, start + 120s);

    // From here the server would answer well, so the next failure can come only from the client
    // holding the request back.
    server.Serve("/config", {200, kDocument, {}});
    // One second before the end. The fetch fails without reaching the server, so the hits stay at
    // 1, and the refusal does not move the end time.
    clock->store(119);
    EXPECT_EQ(Await(client.FetchAsync(0s)).status, TaskStatus::Faulted);
    info = client.Info();
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(info.throttledEndTime, start + 120s);
    EXPECT_EQ(server.Hits("/config"), 1);

    // The end itself is no longer throttled: at exactly 120 the request goes out and the hits rise
    // to 2.
    clock->store(120);
    EXPECT_EQ(Await(client.FetchAsync(0s)).status, TaskStatus::Completed);
    EXPECT_EQ(client.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(server.Hits("/config"), 2);

    // A cache expiration spares the server while the last good answer is young enough.
    clock->store(150);
    // The last good answer came at 120, so at 150 it is 30 s old, younger than the 60 s allowed.
    // The task completes and the hits stay at 2.
    EXPECT_EQ(Await(client.FetchAsync(60s)).status, TaskStatus::Completed);
    EXPECT_EQ(server.Hits("/config"), 2);
}

TEST(CurlRemoteConfigTest, TheDependencyCheckRefusesSourcesItCannotFetchAndNoneFailsOffline) {
    // Web and file addresses pass, and so does the word "none". Another scheme or a bare relative
    // path does not.
    const std::pair<const char*, DependencyStatus> cases[] = {
        {"none", DependencyStatus::Available},
        {"http://127.0.0.1:9/config", DependencyStatus::Available},
        {"https://127.0.0.1:9/config", DependencyStatus::Available},
        {"file:///nowhere/remote-config.json", DependencyStatus::Available},
        {"ftp://127.0.0.1/config", DependencyStatus::UnavailableInvalid},
        {"content/remote-config.json", DependencyStatus::UnavailableInvalid},
    };
    for (const auto& [source, expected] : cases) {
        CurlRemoteConfig client(Options(source));
        const Task<DependencyStatus> check = client.CheckAndFixDependenciesAsync();
        // A refused source is still a completed check: the verdict is the task's result, not a
        // fault.
        EXPECT_EQ(Await(check).status, TaskStatus::Completed);
        EXPECT_EQ(check.Result(), expected) << source;
    }

    CurlRemoteConfig offline(Options("none"));
    // "none" passes the check above, but there is nothing to fetch from, so the fetch itself
    // faults with the reason Error.
    EXPECT_EQ(Await(offline.FetchAsync(0s)).status, TaskStatus::Faulted);
    EXPECT_EQ(offline.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(offline.Info().lastFetchFailureReason, FetchFailureReason::Error);
}

TEST(CurlRemoteConfigTest, ShuttingDownCancelsATransferInFlightAndStillRunsItsContinuation) {
    test::SilentServer silent;
    auto options = Options(silent.Url());
    options.totalTimeout = 600s; // only the shutdown can end it
    // Held by pointer so that the test can destroy the client while the transfer is still running.
    auto client = std::make_unique<CurlRemoteConfig>(options);
    // Stays at -1 until the continuation runs. It is shared because the continuation holds it
    // independently of this test's variables.
    auto seen = std::make_shared<std::atomic<int>>(-1);
    client->FetchAsync(0s).ContinueWith(
        [seen](const Task<NoValue>& task) { seen->store(static_cast<int>(task.Status())); });
    // Taken while the client still exists, since it cannot be asked after the reset. The transfer
    // is in flight, so the status is still Pending.
    const ConfigInfo before = client->Info();
    // The destructor has to cancel the transfer and run the continuation before it returns,
    // because the next line reads the result without waiting.
    client.reset();
    EXPECT_EQ(seen->load(), static_cast<int>(TaskStatus::Canceled));
    EXPECT_EQ(before.lastFetchStatus, LastFetchStatus::Pending);
}

} // namespace
} // namespace pellmoor
