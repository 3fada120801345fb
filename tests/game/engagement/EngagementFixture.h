// Launches of the real game, both scenes built from the shipped content, with the engagement
// services in place: a scripted review service, the simulated share sheet with a recording
// clipboard, the URL opener, and the picture download over libcurl decoded by SDL_image. Each
// launch is a new engine over the same data folder, so stored settings carry over as on a phone.
#pragma once

#include "engine/core/FrameInput.h"
#include "game/content/Content.h"
#include "platform/device/Device.h"
#include "platform/links/UrlOpener.h"
#include "platform/pictures/CurlPictureDownloader.h"
#include "platform/pictures/RuntimeSprites.h"
#include "platform/sdl/render/SdlPictureDecoder.h"
#include "platform/share/Clipboard.h"
#include "platform/share/SimulatedShareSheet.h"
#include "tests/support/ScriptedReviewService.h"
#include "tests/support/TestEngine.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace pellmoor::test {

class EngagementTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { Close(); }
    // A new launch starting in `scene`, run until its opening wipe has gone. Picture addresses
    // resolve against `remoteSource`, as if the remote parameters had come from there.
    void Launch(int scene, const std::string& remoteSource = {});
    void Close();

    void Frames(int count) { RunFrames(*engine, count); }
    // Frames until `done` holds, at most `limit` of them, letting real time pass for the download
    // threads; whether it held.
    bool RunUntil(const std::function<bool()>& done, int limit = 10000);
    bool Tap(const std::string& target);
    SceneObject* Find(const std::string& target) const;
    bool Shown(const std::string& target) const;
    // Log lines with exactly this text, over the whole launch.
    size_t LogCount(const std::string& text) const;

    TempDir dir;
    GameContent content;
    sdl::SdlPictureDecoder decoder;
    std::chrono::milliseconds pictureTimeout{2000};
    // How the review service of the next launch answers; unset: each operation waits for the test.
    std::optional<ReviewErrorCode> requestAnswer;
    std::optional<ReviewErrorCode> launchAnswer;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HostDevice> device;
    std::unique_ptr<ScriptedReviewService> review;
    std::unique_ptr<RecordingClipboard> clipboard;
    std::unique_ptr<SimulatedShareSheet> share;
    std::unique_ptr<RecordingUrlOpener> urls;
    std::unique_ptr<RuntimeSprites> sprites;
    std::unique_ptr<CurlPictureDownloader> pictures;
};

} // namespace pellmoor::test
