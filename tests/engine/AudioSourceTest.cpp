/*
 * Checks how audio sources drive the output device, and how a WAV header is turned into a
 * duration. The fixture's tests play through a source on a headless engine, move time on with
 * Frames where a length matters, and then look at what the recording device noted. Its list of
 * plays counts from 0 but its voices count from 1, so the order of the play calls in a test
 * decides which number each check uses.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Headless: sounds go to the recording device and last as long as their
// files say, on the engine's unscaled clock (60 frames = 1 s).
class AudioSourceTest : public ::testing::Test {
protected:
    // The engine is declared first because the two members below are initialised from it, and it
    // is destroyed after them.
    Engine engine_;
    Ref<AudioSource> source_ = engine_.GetScene().Create("Sfx")->AddComponent<AudioSource>();
    RecordingAudioDevice& device_ = *engine_.GetAudio().GetRecording();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Step();
    }
};

TEST_F(AudioSourceTest, ClipsPlayForTheirLengthAndLoopsUntilStopped) {
    ASSERT_TRUE(source_->SetClip("Audio/BallUp"));  // 0.3 s
    EXPECT_NEAR(engine_.GetAudio().GetInfo(source_->GetClip())->duration, 0.3, 1e-3);
    Frames(1);
    source_->Play();
    EXPECT_TRUE(source_->IsPlaying());
    Frames(12);  // 0.2 s
    EXPECT_TRUE(source_->IsPlaying());
    // The two runs add up to 24 frames, or 0.4 s, which is past the clip's 0.3 s.
    Frames(12);
    EXPECT_FALSE(source_->IsPlaying());

    source_->SetLoop(true);
    source_->Play();
    // Two seconds is more than six times the clip's length, so only looping can keep it playing.
    Frames(120);
    EXPECT_TRUE(source_->IsPlaying());
    source_->Stop();
    EXPECT_FALSE(source_->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndFollowItsVolume) {
    AudioClip click = engine_.GetAudio().LoadClip("Audio/click");
    ASSERT_TRUE(source_->SetClip("Audio/Bgm"));
    source_->SetLoop(true);
    source_->SetVolume(0.8f);
    source_->Play();
    source_->PlayOneShot(click, 0.5f);
    EXPECT_TRUE(source_->IsPlaying());  // the one-shot did not replace the music
    ASSERT_EQ(device_.GetPlays().size(), 2u);
    // The one-shot's own scale is multiplied by the source's volume: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(device_.GetPlays()[1].volume, 0.4f);
    EXPECT_FALSE(device_.GetPlays()[1].loop);

    source_->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(device_.VoiceVolume(1), 0.5f);
    // A new volume reaches voices already playing, and the one-shot keeps its scale: 0.5 * 0.5 =
    // 0.25.
    EXPECT_FLOAT_EQ(device_.VoiceVolume(2), 0.25f);
    source_->SetMute(true);
    EXPECT_FLOAT_EQ(device_.VoiceVolume(1), 0.0f);
    EXPECT_FLOAT_EQ(source_->GetVolume(), 0.5f);  // muting keeps the setting

    // Restarting stops the old voice instead of stacking a second copy.
    source_->Play();
    EXPECT_FALSE(device_.IsPlaying(1));
    EXPECT_TRUE(source_->IsPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingSilencesEverything) {
    ASSERT_TRUE(source_->SetClip("Audio/Bgm"));
    source_->SetLoop(true);
    source_->Play();
    source_->PlayOneShot(source_->GetClip());
    source_->GetGameObject().SetActive(false);
    EXPECT_FALSE(device_.IsPlaying(1));
    EXPECT_FALSE(device_.IsPlaying(2));

    // The first source used voices 1 and 2, so this one gets voice 3. No frame is stepped after
    // Destroy, so the silence must be immediate.
    Ref<AudioSource> music = engine_.GetScene().Create("Music")->AddComponent<AudioSource>();
    music->SetClip("Audio/Bgm");
    music->SetLoop(true);
    music->Play();
    engine_.GetScene().Destroy(Ref<GameObject>(&music->GetGameObject()));
    EXPECT_FALSE(device_.IsPlaying(3));
}

TEST_F(AudioSourceTest, MissingOrUnsafeClipsPlayNothing) {
    LogCapture log;
    const char* bad[] = {"Audio/NoSuchSound", "../assets/Audio/click", "/etc/passwd"};
    for (const char* path : bad) {
        EXPECT_FALSE(source_->SetClip(path)) << path;
        source_->Play();
        source_->PlayOneShot(source_->GetClip());
        EXPECT_FALSE(source_->IsPlaying()) << path;
    }
    EXPECT_TRUE(device_.GetPlays().empty());
    // Three bad paths give three lines in all, although each is also followed by Play and
    // PlayOneShot.
    EXPECT_EQ(log.Count("audio: clip"), 3);
}

TEST(AudioWav, DurationFromTheHeader) {
    // Builds a header with no samples behind it, so the duration can only come from the byte rate
    // and the data size it states.
    auto wav = [](uint32_t byteRate, uint32_t dataSize, bool withList) {
        auto le = [](uint32_t v) {
            return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        };
        // The explicit length of 4 is needed because these literals contain zero bytes, which
        // would otherwise end the string early. The sample rate is half the byte rate, as mono
        // 16-bit sound takes two bytes a sample.
        std::string fmt = "fmt " + le(16) + std::string("\x01\x00\x01\x00", 4) + le(byteRate / 2) +
                          le(byteRate) + std::string("\x02\x00\x10\x00", 4);
        // RIFF chunks start on even offsets, so a reader that trusts the size of 3 and skips no
        // padding would miss the data chunk.
        std::string list =
            withList ? "LIST" + le(3) + "abc" + std::string(1, '\0') : "";  // odd size, padded
        return "RIFF" + le(0) + "WAVE" + fmt + list + "data" + le(dataSize);
    };
    EXPECT_NEAR(WavDuration(wav(88200, 44100, false)), 0.5, 1e-9);
    EXPECT_NEAR(WavDuration(wav(88200, 88200 * 3, true)), 3.0, 1e-9);
    // A byte rate of zero must give 0 rather than a division by zero.
    EXPECT_EQ(WavDuration(wav(0, 100, false)), 0);
    EXPECT_EQ(WavDuration("RIFF0000AVI "), 0);
    EXPECT_EQ(WavDuration(wav(88200, 44100, false).substr(0, 30)), 0);  // cut before the data chunk
}

}  // namespace
}  // namespace engine
