/*
 * Plays short sounds and home music through an AudioMgr and checks what can be heard: which
 * sources play, for how long, through which mixer group and at what level. A sound is played in
 * one of two ways, by a cached player per path that restarts, or by pooled copies that overlap.
 * The fixture supplies a silent clip under "Sounds/blip", and Run moves the world's time on so
 * that clips end and loads finish. Switches stored in PrefsMgr are shared state: the manager takes
 * them up when it is built and follows them afterwards.
 */
#include <memory>
#include <string>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Debug.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "MainGame/Scripts/Config/AudioConfig.h"
#include "MainGame/Scripts/Manager/AudioMgr.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/PrefsMgr.h"
#include "Tests/MainGame/WorldFixture.h"

namespace {

using Engine::AudioSource;
using Engine::GameObject;

// Gives the tests a world with one known sound. Pooled copies are told from cached players by
// their PoolMember component, which the player does not carry.
class AudioMgrTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::RegisterPresentation();
        // Emptying the cache must come before the Insert below, which would otherwise be thrown
        // away with the rest.
        Engine::Resources::UnloadAll();
        // A one-second blip, so that the tests can tell playing copies apart.
        auto prefab = GameObject::CreateTemplate("blip");
        auto* source = prefab->AddComponent<AudioSource>();
        source->clip = Engine::AudioClip::Silent(1.0f, "blip");
        Engine::Resources::Insert<GameObject>("Sounds/blip", prefab);
    }
    void TearDown() override {
        // The world goes first, so that objects made from the templates are gone before the
        // templates are unloaded.
        WorldFixture::TearDown();
        Engine::Resources::UnloadAll();
    }
    static float Level(const AudioMgr& audio, const std::string& parameter) {
        // A start value no test expects: if GetFloat fails and leaves it alone, 1234 fails both
        // the "at most -80" and the "equals 0" comparisons, besides the failed expectation here.
        float db = 1234;
        EXPECT_TRUE(audio.mainMixed->GetFloat(parameter, db));
        return db;
    }
    // Pooled copies: all of them, or those playing now.
    static int Copies(bool playingOnly) {
        int n = 0;
        // Only root objects are looked at, so a copy parented under another object would not be
        // counted. Copies lying idle in the pool count too when playingOnly is false.
        for (GameObject* go : Engine::SceneManager::GetActiveScene()->GetRootGameObjects()) {
            if (!go->GetComponent<SimplePool::PoolMember>()) continue;
            if (!playingOnly || (go->activeInHierarchy() && go->GetComponent<AudioSource>()->isPlaying())) ++n;
        }
        return n;
    }
    static int PlayingCopies() { return Copies(true); }
};

TEST_F(AudioMgrTest, IgnoreDuplicateRestartsTheOnePlayerAndOtherwiseCopiesOverlap) {
    AudioMgr audio(nullptr);
    audio.PlaySound("Sounds/blip", true);
    AudioSource* player = audio.GetAudioSource("Sounds/blip");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isPlaying());
    Run(0.6);
    audio.PlaySound("Sounds/blip", true);
    EXPECT_EQ(audio.GetAudioSource("Sounds/blip"), player) << "one cached player per sound";
    EXPECT_LT(player->time(), 0.01f) << "restarted from the beginning";
    // The cached player is sounding at this point, so zero shows that it did not come from the
    // pool.
    EXPECT_EQ(PlayingCopies(), 0);

    audio.PlaySound("Sounds/blip", false);
    Run(0.5);
    audio.PlaySound("Sounds/blip", false);
    EXPECT_EQ(PlayingCopies(), 2) << "copies sound together";
    Run(0.6);
    EXPECT_EQ(PlayingCopies(), 1) << "the first copy went back after the clip's length";
    Run(0.5);
    EXPECT_EQ(PlayingCopies(), 0);
    // The next copy comes from the pool rather than a new object.
    audio.PlaySound("Sounds/blip", false);
    EXPECT_EQ(PlayingCopies(), 1);
    // Two copies exist in all though three were asked for: the third request took back one of the
    // two that had finished.
    EXPECT_EQ(Copies(false), 2);
}

// Both ways of playing must set the output group, or the sound switch would silence one and leave
// the other audible.
TEST_F(AudioMgrTest, CopiesAndThePlayerPlayThroughTheirMixerGroup) {
    AudioMgr audio(nullptr);
    // Stops the test here on failure, since the lines below dereference the mixer.
    ASSERT_TRUE(audio.mainMixed);
    audio.PlaySound("Sounds/blip", false);
    audio.PlaySound("Sounds/blip", true);
    Engine::AudioMixerGroup* sound = audio.mainMixed->FindGroup("Sound");
    EXPECT_EQ(audio.GetAudioSource("Sounds/blip")->outputAudioMixerGroup, sound);
    for (GameObject* go : Engine::SceneManager::GetActiveScene()->GetRootGameObjects()) {
        if (go->GetComponent<SimplePool::PoolMember>()) {
            EXPECT_EQ(go->GetComponent<AudioSource>()->outputAudioMixerGroup, sound);
        }
    }
    audio.PlayRandomMusicHome();
    EXPECT_EQ(audio.GetAudioSource("AudioSources/Musics/music_home")->outputAudioMixerGroup,
              audio.mainMixed->FindGroup("Music"));
    EXPECT_TRUE(audio.GetAudioSource("AudioSources/Musics/music_home")->isPlaying());
    audio.StopAllMusicHome();
    EXPECT_FALSE(audio.GetAudioSource("AudioSources/Musics/music_home")->isPlaying());
}

// Levels are in decibels, where 0 leaves the sound as it is and -80 or less counts as off. The
// first switch is stored before the manager exists, the later ones after, so both the reading at
// start and the following of changes are covered.
TEST_F(AudioMgrTest, StoredSwitchesReachTheMixerAtStartAndOnEveryChange) {
    PrefsMgr::SetMusicOn(false);
    AudioMgr audio(nullptr);
    EXPECT_LE(Level(audio, "MusicVolume"), -80.0f) << "music stored off is silent from the start";
    EXPECT_EQ(Level(audio, "SoundVolume"), 0.0f);
    PrefsMgr::SetSoundOn(false);
    EXPECT_LE(Level(audio, "SoundVolume"), -80.0f);
    // The gain must be exactly zero. Plain conversion of -80 dB would give 10^(-80/20) = 0.0001,
    // which is faint but not silent.
    EXPECT_EQ(audio.mainMixed->FindGroup("Sound")->Gain(), 0.0f);
    PrefsMgr::SetMusicOn(true);
    EXPECT_EQ(Level(audio, "MusicVolume"), 0.0f);

    audio.SetSoundVolume(-20.0f);
    EXPECT_EQ(Level(audio, "SoundVolume"), -20.0f);
    audio.SetSoundVolume(AudioConfig::MIN_MUSIC_VOLUME);
    EXPECT_LE(Level(audio, "SoundVolume"), -80.0f);
}

// A failed PlaySound logs and returns, in both modes, and leaves no player behind. StopSound
// accepts an unknown path, while GetAudioSource throws for it, so callers must have played or
// loaded the sound first.
TEST_F(AudioMgrTest, MissingSoundsAndUnknownPathsAreErrorsThatStopNothing) {
    AudioMgr audio(nullptr);
    Engine::LogCapture log;
    audio.PlaySound("Sounds/none", true);
    audio.PlaySound("Sounds/none", false);
    // One message per attempt: the second failure is reported again rather than remembered.
    EXPECT_EQ(log.Count("no sound template \"Sounds/none\""), 2);
    audio.StopSound("Sounds/none");
    EXPECT_THROW(audio.GetAudioSource("Sounds/none"), std::out_of_range);
}

// The counter `done` goes up by one for each load, so 1, 2 and 3 show that no callback is lost or
// repeated. An empty path list still calls back, before LoadAudioAsync returns.
TEST_F(AudioMgrTest, AdvanceLoadsMakeThePlayersThenCallBackOnce) {
    GameMgr* host = Engine::GameObject::Create("GameMgr")->AddComponent<GameMgr>();
    AudioMgr audio(host);
    int done = 0;
    audio.LoadAudioAsync([&] { ++done; });
    EXPECT_EQ(done, 1) << "nothing to load: done at once";

    audio.pathsAudiosource = {"Sounds/blip", std::string(AudioConfig::Sound_pop)};
    audio.LoadAudioAsync([&] { ++done; });
    // The maximum is known as soon as the load starts, and falls back to 0 once it is over.
    EXPECT_EQ(audio.MaxObjectLoadAsync(), 2);
    Run(0.3);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(audio.MaxObjectLoadAsync(), 0);
    EXPECT_NE(audio.GetAudioSource("Sounds/blip"), nullptr);
    EXPECT_NE(audio.GetAudioSource(std::string(AudioConfig::Sound_pop)), nullptr);

    // A second manager starts with no players, and without a host, so the synchronous load has to
    // make the player by itself and call back before returning.
    AudioMgr sync(nullptr);
    sync.pathsAudiosource = {"Sounds/blip"};
    sync.LoadAudioSync([&] { ++done; });
    EXPECT_EQ(done, 3);
    EXPECT_NE(sync.GetAudioSource("Sounds/blip"), nullptr);
}

TEST_F(AudioMgrTest, EveryConfiguredSoundHasATemplateWithAClip) {
    AudioMgr audio(nullptr);
    for (std::string_view path : {AudioConfig::Music_bghome, AudioConfig::Music_bggameplay, AudioConfig::Music_LevelWin,
                                  AudioConfig::Music_LevelLose, AudioConfig::Sound_DropBlock,
                                  AudioConfig::Sound_cannon_explosion, AudioConfig::Sound_break_jewel,
                                  AudioConfig::Sound_explosion_firework, AudioConfig::Sound_ting,
                                  AudioConfig::Sound_buttonTick, AudioConfig::Sound_pop, AudioConfig::Sound_whistle,
                                  AudioConfig::Sound_ting2, AudioConfig::Sound_Good, AudioConfig::Sound_Great,
                                  AudioConfig::Sound_Excellent, AudioConfig::Sound_Laser_Charge,
                                  AudioConfig::Sound_Laser_Beam, AudioConfig::Sound_Thunder_Strike,
                                  AudioConfig::Sound_EarthQuake}) {
        // Playing comes first because GetAudioSource throws for a path that has no player yet.
        audio.PlaySound(std::string(path), true);
        AudioSource* s = audio.GetAudioSource(std::string(path));
        ASSERT_NE(s, nullptr) << path;
        ASSERT_TRUE(s->clip) << path;
        EXPECT_GT(s->clip->length(), 0.0f) << path;
    }
}

} // namespace
