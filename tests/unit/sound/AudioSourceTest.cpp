// Audio sources heard through the loopback device: a decoded effect plays once and stops by itself,
// streamed music loops past its end without a gap, pause holds the place and stop silences, a new clip
// stops the old one, the application's pause holds what plays. Without a device the same state and
// time are kept silently; a corrupt clip is refused with its file named; music that arrives late
// is waited for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "tests/support/Listening.h"

namespace loom {
namespace {

using testing::kSilence;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        LOOM_SKIP_WITHOUT_LOOPBACK_AUDIO();
        Time::Reset();
        engine.AddSystem(&audio);
    }
    void TearDown() override { engine.RemoveSystem(&audio); }

    AudioSource* Source(const char* clipPath) {
        auto* s = scene.CreateGameObject("Speaker")->AddComponent<AudioSource>();
        s->clip = AssetDatabase::Main().Load<AudioClip>(clipPath);
        return s;
    }

    Scene scene;
    Engine engine{scene};
    AudioSystem audio{scene};
    testing::Listener ears;
};

TEST_F(AudioSourceTest, AnEffectIsHeardOnceAndStopsByItselfAtItsEnd) {
    ASSERT_TRUE(ears.Open());
    AudioSource* s = Source("audio/sfx/Yarn.ogg");
    ASSERT_NE(s->clip, nullptr);
    EXPECT_EQ(s->clip->loadType(), AudioClipLoadType::DecompressOnLoad);
    EXPECT_LT(ears.Seconds(engine, 0.2), kSilence);  // nothing before Play
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(ears.Seconds(engine, 0.2), 0.01);
    ears.Seconds(engine, s->clip->length());
    EXPECT_FALSE(s->isPlaying());
    ears.Settle(engine);
    EXPECT_LT(ears.Seconds(engine, 0.2), kSilence);
}

TEST_F(AudioSourceTest, StreamedMusicLoopsPastItsEndWithoutAGap) {
    ASSERT_TRUE(ears.Open());
    AudioSource* s = Source("audio/music/Paused.ogg");
    EXPECT_EQ(s->clip->loadType(), AudioClipLoadType::Streaming);
    s->loop = true;
    s->Play();
    const double length = s->clip->length();
    ears.Seconds(engine, length - 0.5);
    // Across the loop point every frame carries sound: the ring was refilled from the start in time.
    for (int f = 0; f < 60; ++f) EXPECT_GT(ears.Frames(engine, 1), kSilence) << "frame " << f << " past the end";
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 1.0f);  // counted from the start again
}

TEST_F(AudioSourceTest, StreamedMusicWithoutLoopEndsAtItsLastSample) {
    ASSERT_TRUE(ears.Open());
    AudioSource* s = Source("audio/music/Finished.ogg");
    s->Play();
    ears.Seconds(engine, s->clip->length() + 0.5);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_LT(ears.Seconds(engine, 0.2), kSilence);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceStopSilencesAndANewClipStopsTheOld) {
    ASSERT_TRUE(ears.Open());
    AudioSource* s = Source("audio/music/Menu.ogg");
    s->loop = true;
    s->Play();
    ears.Seconds(engine, 1.0);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    const float held = s->time();
    ears.Settle(engine);
    EXPECT_LT(ears.Seconds(engine, 0.5), kSilence);
    EXPECT_FLOAT_EQ(s->time(), held);
    s->Play();  // on a paused source: resumes
    EXPECT_GT(ears.Seconds(engine, 0.5), 0.01);
    EXPECT_GT(s->time(), held);

    s->clip = AssetDatabase::Main().Load<AudioClip>("audio/music/Run.ogg");
    EXPECT_FALSE(s->isPlaying());  // another clip: stopped until played
    ears.Settle(engine);
    EXPECT_LT(ears.Seconds(engine, 0.3), kSilence);
    s->Play();
    EXPECT_LT(s->time(), 0.1f);
    EXPECT_GT(ears.Seconds(engine, 0.3), 0.01);
    s->Stop();
    ears.Settle(engine);
    EXPECT_LT(ears.Seconds(engine, 0.3), kSilence);
}

TEST_F(AudioSourceTest, TheApplicationsPauseHoldsWhatPlaysAndResumesIt) {
    ASSERT_TRUE(ears.Open());
    AudioSource* s = Source("audio/music/Run.ogg");
    s->loop = true;
    s->Play();
    ears.Seconds(engine, 0.5);
    scene.SendApplicationPause(true);
    std::vector<std::int16_t> mix(735 * 2);
    AudioDevice::RenderLoopback(mix);  // the fade-out
    AudioDevice::RenderLoopback(mix);
    double sum = 0;
    for (std::int16_t v : mix) sum += (v / 32768.0) * (v / 32768.0);
    EXPECT_LT(std::sqrt(sum / static_cast<double>(mix.size())), kSilence);
    EXPECT_TRUE(s->isPlaying());  // held, not stopped
    scene.SendApplicationPause(false);
    EXPECT_GT(ears.Seconds(engine, 0.3), 0.01);
}

TEST_F(AudioSourceTest, WithoutADeviceStateAndTimeAreKeptSilently) {
    ASSERT_FALSE(AudioDevice::isOpen());
    AudioSource* effect = Source("audio/sfx/Hit.ogg");
    AudioSource* music = Source("audio/music/Run.ogg");
    music->loop = true;
    effect->Play();
    music->Play();
    engine.RunFrames(30);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_NEAR(music->time(), 0.5f, 0.02f);
    engine.RunFrames(static_cast<int>(effect->clip->length() * 60) + 2);
    EXPECT_FALSE(effect->isPlaying());  // a clip without loop ends at its length
    engine.RunFrames(static_cast<int>(music->clip->length() * 60));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->time(), music->clip->length());
}

// The browser fetches the music after the first frame: a track not there yet loads as an awaited
// clip, the game is told its path, a looping source waits on it silently at its start and starts it
// from its beginning the frame it arrives; a track that does not loop is missed instead; bytes that
// are no sound, or a path nothing awaits, are refused and the clip stays silent.
TEST_F(AudioSourceTest, AwaitedMusicWaitsSilentlyAndStartsFromItsBeginningWhenItArrives) {
    ASSERT_TRUE(ears.Open());
    std::vector<std::string> told;
    AudioClip::AwaitMissingMusic([&](const std::string& path) { told.push_back(path); });
    AudioSource* music = Source("audio/music/OnItsWay.ogg");
    AudioSource* once = Source("audio/music/OnItsWayOnce.ogg");
    AudioClip::AwaitMissingMusic({});
    ASSERT_NE(music->clip, nullptr);
    EXPECT_EQ(told, (std::vector<std::string>{"audio/music/OnItsWay.ogg", "audio/music/OnItsWayOnce.ogg"}));
    EXPECT_FALSE(music->clip->ready());
    EXPECT_EQ(music->clip->loadType(), AudioClipLoadType::Streaming);

    music->loop = true;
    music->Play();
    once->Play();
    EXPECT_LT(ears.Seconds(engine, 1.0), kSilence);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->time(), 0.0f);
    EXPECT_FALSE(once->isPlaying());

    std::string error;
    EXPECT_FALSE(AudioClip::Arrive("audio/music/OnItsWay.ogg", {'n', 'o', 'p', 'e'}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(AudioClip::Arrive("audio/music/Elsewhere.ogg", {}, error));
    EXPECT_EQ(error, "no clip awaits audio/music/Elsewhere.ogg");
    EXPECT_LT(ears.Seconds(engine, 0.2), kSilence);

    const AudioClip* paused = AssetDatabase::Main().Load<AudioClip>("audio/music/Paused.ogg");
    const auto bytes = paused->encoded();
    ASSERT_TRUE(AudioClip::Arrive("audio/music/OnItsWay.ogg", {bytes.begin(), bytes.end()}, error)) << error;
    ASSERT_TRUE(AudioClip::Arrive("audio/music/OnItsWayOnce.ogg", {bytes.begin(), bytes.end()}, error)) << error;
    EXPECT_TRUE(music->clip->ready());
    EXPECT_NEAR(music->clip->length(), paused->length(), 1e-4f);
    ears.Frames(engine, 1);  // the frame it arrives in starts it
    EXPECT_GT(ears.Frames(engine, 1), kSilence);
    EXPECT_LT(music->time(), 0.05f);
    EXPECT_GT(ears.Seconds(engine, 1.0), kSilence);
    EXPECT_NEAR(music->time(), 1.0f + 1.0f / 60.0f, 0.02f);
    EXPECT_FALSE(once->isPlaying()) << "a missed sound is not played late";
}

TEST(AudioClipTest, ACorruptFileIsRefusedWithItsNameAndAGoodOneDescribesItself) {
    std::string error;
    EXPECT_EQ(AudioClip::FromOgg({'O', 'g', 'g', 'S', 0, 1, 2, 3}, "Bad", AudioClipLoadType::Streaming, error), nullptr);
    EXPECT_EQ(error, "offset 0: not an Ogg page");

    const auto dir = std::filesystem::temp_directory_path() / "loom_audio_assets";
    std::filesystem::create_directories(dir / "audio");
    std::ofstream(dir / "audio" / "Broken.ogg", std::ios::binary) << "not a sound at all";
    AssetDatabase db(dir);
    // A sound is something the game can do without: the damaged one is said once and left out.
    Log::ClearRecord();
    EXPECT_EQ(db.Load<AudioClip>("audio/Broken.ogg"), nullptr);
    EXPECT_EQ(db.Load<AudioClip>("audio/Broken.ogg"), nullptr);
    ASSERT_EQ(Log::Record().size(), 1u);
    EXPECT_EQ(Log::Record()[0].text, (dir / "audio/Broken.ogg").generic_string() +
                                         ": offset 0: not an Ogg page; the game goes on without it");
    std::filesystem::remove_all(dir);

    AudioClip* run = AssetDatabase::Main().Load<AudioClip>("audio/music/Run.ogg");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->channels(), 1);
    EXPECT_EQ(run->frequency(), 22050);
    EXPECT_NEAR(run->length(), 30.0f, 0.01f);
}

}  // namespace
}  // namespace loom
