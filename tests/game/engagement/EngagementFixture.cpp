/*
 * Builds and tears down one running game per launch for the engagement tests. SetUp loads the
 * content once per test. Launch then makes a new engine, hands it each service as a raw pointer
 * while the fixture keeps ownership, registers the game and starts the scene. The lookup helpers
 * resolve names against the current engine, so they need a finished launch before they are used.
 */
#include "tests/game/engagement/EngagementFixture.h"

#include "engine/driver/Driver.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"
#include "game/localisation/LanguageManager.h"

#include <algorithm>
#include <thread>

namespace pellmoor::test {

void EngagementTest::SetUp() {
    ContentResult loaded = LoadContent(std::string(PELLMOOR_SOURCE_DIR) + "/content");
    ASSERT_TRUE(loaded.content) << loaded.error;
    content = std::move(*loaded.content);
}

void EngagementTest::Close() {
    // The engine first: its objects still hold the services' callbacks while they are torn down.
    engine.reset();
    pictures.reset();
    sprites.reset();
    urls.reset();
    // The sheet was given a raw pointer to the clipboard, so it goes before the clipboard does.
    share.reset();
    clipboard.reset();
    review.reset();
    device.reset();
}

void EngagementTest::Launch(int scene, const std::string& remoteSource) {
    // A test may launch several times; the previous engine and services go first. On the first
    // launch the pointers are null and the resets do nothing.
    Close();
    engine = MakeEngine(dir.Path());
    device = std::make_unique<HostDevice>(*engine, "en", ParseLocalDateTime("2026-06-01 12:00:00"));
    engine->Provide<Device>(device.get());
    review = std::make_unique<ScriptedReviewService>(&engine->ServiceCalls());
    // The answers are set before the scene starts, because the rating pre-request already goes out
    // during the opening frames.
    review->AnswerRequestsWith(requestAnswer);
    review->AnswerLaunchesWith(launchAnswer);
    engine->Provide<ReviewService>(review.get());
    clipboard = std::make_unique<RecordingClipboard>(&engine->ServiceCalls());
    share = std::make_unique<SimulatedShareSheet>(*engine, clipboard.get());
    engine->Provide<ShareSheet>(share.get());
    urls = std::make_unique<RecordingUrlOpener>(*engine);
    engine->Provide<UrlOpener>(urls.get());
    sprites = std::make_unique<RuntimeSprites>();
    engine->Provide<RuntimeSprites>(sprites.get());
    CurlPictureDownloaderOptions options;
    options.baseUrl = remoteSource;
    options.connectTimeout = pictureTimeout;
    options.totalTimeout = pictureTimeout;
    options.decoder = &decoder;
    options.calls = &engine->ServiceCalls();
    pictures = std::make_unique<CurlPictureDownloader>(options);
    engine->Provide<PictureDownloader>(pictures.get());
    RegisterGame(*engine, content);
    // The gameplay scene needs a language; the menu finds its own from the device.
    LanguageManager::LANGUAGE_NAME = std::string("EN");
    ASSERT_TRUE(engine->StartWithScene(scene));
    Frames(30);
}

// The condition is checked before each step, so one that already holds costs no frame. The check
// after the loop covers the last step: a limit of 120 means up to 121 checks.
bool EngagementTest::RunUntil(const std::function<bool()>& done, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
        if (done()) {
            return true;
        }
        engine->Step({});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

bool EngagementTest::Tap(const std::string& target) {
    SceneObject* object = Find(target);
    // A miss is only recorded here, and the call goes on; callers that must stop assert on the
    // returned value.
    EXPECT_TRUE(object != nullptr && engine->Ui().WorldRect(*object)) << target << " is not on screen";
    // The qualified name is needed, as the member function of the same name hides the free one.
    return test::Tap(*engine, object);
}

SceneObject* EngagementTest::Find(const std::string& target) const {
    return ResolveTarget(*engine, target).object;
}

bool EngagementTest::Shown(const std::string& target) const {
    // A target that cannot be found counts as not shown.
    const SceneObject* object = Find(target);
    return object != nullptr && object->ActiveInHierarchy();
}

size_t EngagementTest::LogCount(const std::string& text) const {
    const auto lines = engine->GetLog().All();
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) { return line.text == text; }));
}

} // namespace pellmoor::test
