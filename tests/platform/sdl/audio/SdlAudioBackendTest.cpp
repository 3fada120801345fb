// Test labels: threads
// The SDL_mixer backend against SDL's dummy audio driver, which mixes to nowhere: what plays on
// which channel, what loops, what mute does, and the silent fallback when there is no device.
#include "platform/sdl/audio/SdlAudioBackend.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace pellmoor::test {
namespace {

// A mono 16-bit PCM WAV of a quiet tone.
void WriteWav(const std::string& path, double seconds, int rate = 22050) {
    // Two seconds at 22050 give 44100 samples, so 88200 bytes of data at two bytes each.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    // Values are written in the host's byte order, which matches WAV's little-endian fields on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 36 bytes of headers plus the data, so
    // 88236 for the two-second file.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The 16-byte format chunk follows: PCM, one channel, the rate, bytes per second, bytes per
    // sample frame and bits per sample. Changing the sample width or the channel count means
    // changing these fields and both size fields together.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // Goes through a signed type first, because converting a negative floating-point value
        // straight to an unsigned type is undefined.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(i * 0.05))));
    }
}

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio starts, so it has to be set before any backend
        // opens the device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WriteWav(dir.Path() + "/music.wav", 2.0);
        WriteWav(dir.Path() + "/click.wav", 0.5);
        // A file that exists but does not decode, as opposed to a name with no file at all.
        std::ofstream(dir.Path() + "/broken.wav") << "not a sound";
        engine = MakeEngine(dir.Path());
    }
    // The engine takes ownership of the backend, so the reference is taken before the move and is
    // good only while the engine keeps this backend.
    sdl::SdlAudioBackend& Install(bool acceptDummy, sdl::DeviceOpening opening = sdl::DeviceOpening::AtOnce) {
        auto backend = std::make_unique<sdl::SdlAudioBackend>(dir.Path(), engine->GetLog(), acceptDummy,
                                                              sdl::MixFormat{}, opening);
        sdl::SdlAudioBackend& raw = *backend;
        engine->SetAudioBackend(std::move(backend));
        return raw;
    }
    AudioSource* MakeSource(const char* name) {
        SceneObject* object = engine->CreateObject(name);
        object->SetActive(true);
        return object->AddComponent<AudioSource>();
    }
    TempDir dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(SdlAudio, WithNoDeviceTheGameRunsSilentAndSaysSoOnce) {
    // The dummy driver is the one SetUp selects, so refusing it stands in for a machine with no
    // audio device.
    sdl::SdlAudioBackend& audio = Install(false);
    EXPECT_FALSE(audio.IsOpen());
    AudioSource* music = MakeSource("Music");
    music->clip = audio.LoadClip("music");
    ASSERT_TRUE(music->clip);
    EXPECT_NEAR(music->clip->lengthSeconds, 2.0, 0.01) << "clip lengths still come from the files";
    music->loop = true;
    music->Play();
    music->PlayOneShot(audio.LoadClip("click"));
    music->SetMute(true);
    EXPECT_TRUE(music->IsPlaying());
    // Play, PlayOneShot and SetMute have all run by now, so a warning given per call would be
    // counted more than once.
    int warnings = 0;
    for (const LogLine& line : engine->GetLog().All()) {
        warnings += line.text.find("runs silent") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(SdlAudio, LoopsKeepTheirChannelWhileOneShotsMixOnFreeOnes) {
    sdl::SdlAudioBackend& audio = Install(true);
    ASSERT_TRUE(audio.IsOpen());
    AudioSource* music = MakeSource("Music");
    music->clip = audio.LoadClip("music");
    EXPECT_NEAR(music->clip->lengthSeconds, 2.0, 0.01);
    EXPECT_EQ(audio.LoadClip("music"), music->clip) << "one clip per name";
    music->loop = true;
    music->Play();
    // Channels are split in two ranges: sources hold those from 0 up to kSourceChannels, and
    // one-shots use the ones from kSourceChannels upwards. That split is what keeps a burst of
    // clicks from taking the music's channel.
    const int loopChannel = audio.SourceChannel(*music);
    ASSERT_GE(loopChannel, 0);
    ASSERT_LT(loopChannel, sdl::SdlAudioBackend::kSourceChannels);
    EXPECT_NE(Mix_Playing(loopChannel), 0);

    AudioSource* ui = MakeSource("Ui");
    const auto click = audio.LoadClip("click");
    // More one-shots than there are channels: the extra ones are dropped, never the loop.
    for (int i = 0; i < sdl::SdlAudioBackend::kOneShotChannels + 4; ++i) {
        ui->PlayOneShot(click);
    }
    const std::vector<int> shots = audio.OneShotChannels(*ui);
    // Four more were asked for than fit, and the count stops at the limit.
    EXPECT_EQ(shots.size(), static_cast<size_t>(sdl::SdlAudioBackend::kOneShotChannels));
    for (int channel : shots) {
        EXPECT_GE(channel, sdl::SdlAudioBackend::kSourceChannels);
    }
    EXPECT_NE(Mix_Playing(loopChannel), 0);
    EXPECT_EQ(audio.SourceChannel(*music), loopChannel);

    music->Stop();
    EXPECT_EQ(Mix_Playing(loopChannel), 0);
    // Stopping also releases the source's channel; -1 means it holds none.
    EXPECT_EQ(audio.SourceChannel(*music), -1);
}

TEST_F(SdlAudio, MuteSilencesASourceAndItsOneShotsOnly) {
    sdl::SdlAudioBackend& audio = Install(true);
    ASSERT_TRUE(audio.IsOpen());
    AudioSource* music = MakeSource("Music");
    music->clip = audio.LoadClip("music");
    music->loop = true;
    music->Play();
    music->PlayOneShot(audio.LoadClip("click"));
    AudioSource* other = MakeSource("Other");
    other->PlayOneShot(audio.LoadClip("click"));
    // Channel numbers are read while the sounds still play, because a finished one-shot would no
    // longer be listed and at(0) would throw.
    const int loop = audio.SourceChannel(*music);
    const int shot = audio.OneShotChannels(*music).at(0);
    const int otherShot = audio.OneShotChannels(*other).at(0);

    music->SetMute(true);
    // A volume of -1 asks SDL_mixer for the current volume without changing it.
    EXPECT_EQ(Mix_Volume(loop, -1), 0);
    EXPECT_EQ(Mix_Volume(shot, -1), 0);
    EXPECT_EQ(Mix_Volume(otherShot, -1), MIX_MAX_VOLUME);
    EXPECT_NE(Mix_Playing(loop), 0) << "muted, not stopped";

    // A one-shot started while muted starts silent.
    music->PlayOneShot(audio.LoadClip("click"));
    // Covers the click started before the mute, if it is still playing, as well as the new one.
    for (int channel : audio.OneShotChannels(*music)) {
        EXPECT_EQ(Mix_Volume(channel, -1), 0);
    }
    music->SetMute(false);
    EXPECT_EQ(Mix_Volume(loop, -1), MIX_MAX_VOLUME);
}

TEST_F(SdlAudio, MissingOrBrokenFilesStaySilentWithAWarning) {
    sdl::SdlAudioBackend& audio = Install(true);
    AudioSource* source = MakeSource("Source");
    for (const char* name : {"nothing", "broken"}) {
        source->clip = audio.LoadClip(name);
        ASSERT_TRUE(source->clip);
        // A failed load still hands out a clip, only without sound data, so callers can assign and
        // play it without a null check. Playing it claims no channel.
        EXPECT_EQ(source->clip->data, nullptr);
        source->Play();
        source->PlayOneShot(source->clip);
        EXPECT_EQ(audio.SourceChannel(*source), -1);
    }
    EXPECT_TRUE(engine->GetLog().Contains("\"nothing\" not found"));
    EXPECT_TRUE(engine->GetLog().Contains("broken.wav cannot be decoded"));
}

TEST_F(SdlAudio, ADeviceOpenedLaterStartsWhatWasStartedMeanwhile) {
    sdl::SdlAudioBackend& audio = Install(true, sdl::DeviceOpening::Later);
    EXPECT_FALSE(audio.IsOpen());
    // Checked before any clip is loaded, so it covers the backend's construction and installation
    // alone.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing of the device is touched before it is wanted";
    AudioSource* music = MakeSource("Music");
    music->clip = audio.LoadClip("music");
    EXPECT_NEAR(music->clip->lengthSeconds, 2.0, 0.01) << "lengths from the files while waiting";
    music->loop = true;
    music->Play();
    // The next three sources must stay silent when the device opens: one stopped, one destroyed
    // and one whose file does not exist. The first two loop, so their silence cannot come from a
    // clip that simply ran out.
    AudioSource* stopped = MakeSource("Stopped");
    stopped->clip = audio.LoadClip("click");
    stopped->loop = true;
    stopped->Play();
    stopped->Stop();
    AudioSource* gone = MakeSource("Gone");
    gone->clip = audio.LoadClip("click");
    gone->loop = true;
    gone->Play();
    engine->Destroy(&gone->Object());
    // One step after the destroy, so that the source is gone before the device opens.
    engine->Step({});
    AudioSource* silent = MakeSource("Missing");
    silent->clip = audio.LoadClip("missing");
    silent->Play();

    audio.OpenDevice();
    ASSERT_TRUE(audio.IsOpen());
    // This is the clip object handed out earlier, now filled in place, so sources holding it need
    // no new assignment.
    ASSERT_NE(music->clip->data, nullptr) << "clips handed out while waiting are decoded on opening";
    EXPECT_NEAR(music->clip->lengthSeconds, 2.0, 0.01);
    const int channel = audio.SourceChannel(*music);
    ASSERT_GE(channel, 0);
    EXPECT_NE(Mix_Playing(channel), 0) << "a source started while waiting plays once the device opens";
    EXPECT_EQ(audio.SourceChannel(*stopped), -1) << "stopped before the device opened";
    // Passing -1 counts the playing channels across the whole mixer, so 1 also rules out the
    // destroyed source and the missing clip.
    EXPECT_EQ(Mix_Playing(-1), 1) << "only the music plays";
    EXPECT_EQ(audio.LoadClip("music"), music->clip) << "still one clip per name";

    audio.OpenDevice(); // a second call changes nothing
    EXPECT_EQ(audio.SourceChannel(*music), channel);
}

TEST_F(SdlAudio, ADestroyedSourceStopsItsSounds) {
    sdl::SdlAudioBackend& audio = Install(true);
    AudioSource* music = MakeSource("Music");
    music->clip = audio.LoadClip("music");
    music->loop = true;
    music->Play();
    music->PlayOneShot(audio.LoadClip("click"));
    // Both numbers are kept before the destroy, since the source must not be used afterwards. The
    // checks then ask the mixer itself about those channels.
    const int loop = audio.SourceChannel(*music);
    const int shot = audio.OneShotChannels(*music).at(0);
    engine->Destroy(&music->Object());
    engine->Step({});
    EXPECT_EQ(Mix_Playing(loop), 0);
    EXPECT_EQ(Mix_Playing(shot), 0);
}

} // namespace
} // namespace pellmoor::test
