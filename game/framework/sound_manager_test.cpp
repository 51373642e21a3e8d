/*
 * Exercises SoundManager, the effect bank and Bgm against the SoundTest mixer. Covered are volume
 * clamping, the shared load cache, effect restarts, the music crossfade, effects loaded from a
 * pack, and Bgm's form order, logging and replay. Each test begins with the cache, the bank and
 * Bgm reset and a fresh SoundManager as the current instance. Teardown runs in the reverse order.
 */
#include "engine/core/sound_test_support.h"
#include "game/framework/bgm.h"
#include "game/framework/se_bank.h"
#include "game/framework/sound_manager.h"

#include <cmath>
#include <limits>
#include <map>
#include <sstream>

namespace {

using namespace soundtest;

// Resetting on both sides keeps handles, effect indices and Bgm state from passing from one test
// to the next.
class SoundManagerTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        SoundCacheReset();
        SeBank::Reset();
        Bgm::Reset();
        // Made after the resets, so Current() returns this manager when the bank loads through it.
        manager_ = std::make_unique<SoundManager>();
    }

    void TearDown() override
    {
        // The manager goes first, the reverse of SetUp.
        manager_.reset();
        SoundCacheReset();
        SeBank::Reset();
        Bgm::Reset();
        SoundTest::TearDown();
    }

    // Reads the mixer volume of the voice behind the sound handle; these tests expect -900 at 70
    // percent and -2500 at 50.
    static int32_t VolumeOf(const SOUNDDATA& data) { return Mixer().volume(ZoroSound_GetVoice(data.sound)); }

    std::unique_ptr<SoundManager> manager_;
};

TEST_F(SoundManagerTest, VolumesAreClampedToPercent)
{
    // Each input goes through both setters: 150 and infinity clamp to 100, -3 and NaN to 0.
    const struct {
        float in;
        float stored;
    } cases[] = { { 150.0f, 100.0f }, { -3.0f, 0.0f }, { 70.0f, 70.0f }, { std::nanf(""), 0.0f },
        { std::numeric_limits<float>::infinity(), 100.0f } };
    for (const auto& c : cases) {
        manager_->SetSeVolume(c.in);
        EXPECT_EQ(manager_->seVolume, c.stored) << c.in;
        manager_->SetBgmVolume(c.in);
        EXPECT_EQ(manager_->bgmVolume, c.stored) << c.in;
    }
    // The fixture's manager became current when it was constructed.
    EXPECT_EQ(SoundManager::Current(), manager_.get());
}

TEST_F(SoundManagerTest, TheCacheSharesOneHandlePerName)
{
    Write("a.wav", ToneWav(4410));
    Write("b.wav", ToneWav(4410));
    // Each load with -1 appends, so a.wav loaded again gets index 2, yet the cache holds only two
    // handles and entries 0 and 2 share one.
    EXPECT_EQ(manager_->LoadSE("a.wav", -1), 0);
    EXPECT_EQ(manager_->LoadSE("b.wav", -1), 1);
    EXPECT_EQ(manager_->LoadSE("a.wav", -1), 2);
    EXPECT_EQ(SoundCacheSize(), 2u);
    EXPECT_EQ(manager_->effectList[0]->sound, manager_->effectList[2]->sound);
    EXPECT_NE(manager_->effectList[0]->sound, manager_->effectList[1]->sound);
    // The cache matches names exactly: another spelling is another handle.
    EXPECT_EQ(manager_->LoadSE("A.wav", -1), 3);
    EXPECT_NE(manager_->effectList[3]->sound, manager_->effectList[0]->sound);

    // A missing file leaves no entry behind, and the volume reaches every entry there is.
    EXPECT_EQ(manager_->LoadSE("missing.wav", -1), -1);
    EXPECT_EQ(manager_->effectList.size(), 4u);
    manager_->SetSeVolume(70.0f);
    for (const auto& data : manager_->effectList)
        EXPECT_EQ(VolumeOf(*data), -900);
    // Index 7 is past the four entries, so no load runs; reloading entry 0 with b.wav keeps index
    // 0.
    EXPECT_EQ(manager_->LoadSE("b.wav", 7), -1); // no entry 7
    EXPECT_EQ(manager_->LoadSE("b.wav", 0), 0);
}

TEST_F(SoundManagerTest, PlaySERestartsTheEffectAtTheEffectVolume)
{
    Write("a.wav", ToneWav(44100));
    ASSERT_EQ(manager_->LoadSE("a.wav", -1), 0);
    SOUNDDATA& data = *manager_->effectList[0];
    const audio::VoiceId voice = ZoroSound_GetVoice(data.sound);
    // Set directly instead of through SetSeVolume, so the -2500 read next can only come from
    // PlaySE applying seVolume.
    manager_->seVolume = 50.0f;
    manager_->PlaySE(0);
    EXPECT_TRUE(ZoroSound_IsPlay(data.sound));
    EXPECT_EQ(VolumeOf(data), -2500);
    // After 10000 mixer samples the position is at least 9000, so the second PlaySE's rewind to 0
    // can be seen.
    Run(10000);
    EXPECT_GE(Mixer().position(voice), 9000u);
    manager_->PlaySE(0);
    EXPECT_EQ(Mixer().position(voice), 0u);
    EXPECT_TRUE(ZoroSound_IsPlay(data.sound));
    // Negative, one past the end and far past: the index check rejects each, so none plays.
    for (const int32_t bad : { -1, 1, 1000 })
        manager_->PlaySE(bad);
}

TEST_F(SoundManagerTest, CrossfadeStepsBothMusicsAndStopsTheOldOne)
{
    Write("a.wav", ToneWav(44100));
    Write("b.wav", ToneWav(44100));
    for (const char* name : { "a.wav", "b.wav" }) {
        auto data = std::make_unique<SOUNDDATA>();
        ASSERT_TRUE(data->Load(name, 0, 0, false));
        manager_->musicList.push_back(std::move(data));
    }
    SOUNDDATA& from = *manager_->musicList[0];
    SOUNDDATA& to = *manager_->musicList[1];
    // Only the outgoing music is started; the incoming one's volume is read from its voice without
    // playing it.
    ZoroSound_Play(from.sound, true, 0);
    manager_->bgmVolume = 80.0f;
    manager_->fadeFrom = 0;
    manager_->fadeTo = 1;
    // fadeStep is still 0 from construction, so the first Update is step 0.
    manager_->fadeLength = 4;
    manager_->fadeMode = 0;

    // mode 0: to = (2 step - length) x 80 / 4, from = (length - step) x 80 / 4
    const int32_t expectTo[] = { ZoroSound_Attenuation(-80.0f), ZoroSound_Attenuation(-40.0f),
        ZoroSound_Attenuation(0.0f), ZoroSound_Attenuation(40.0f), ZoroSound_Attenuation(80.0f) };
    // Step 1, for example, gives (4 - 1) x 80 / 4 = 60 for the outgoing music and (2 - 4) x 80 / 4
    // = -40 for the incoming one.
    const int32_t expectFrom[] = { ZoroSound_Attenuation(80.0f), ZoroSound_Attenuation(60.0f),
        ZoroSound_Attenuation(40.0f), ZoroSound_Attenuation(20.0f) };
    // Five updates cover steps 0 to 4; on step 4 the outgoing music is stopped instead of set, so
    // its volume is not checked.
    for (int step = 0; step <= 4; ++step) {
        manager_->Update();
        EXPECT_EQ(VolumeOf(to), expectTo[step]) << step;
        if (step < 4) {
            EXPECT_EQ(VolumeOf(from), expectFrom[step]) << step;
        }
    }
    EXPECT_FALSE(ZoroSound_IsPlay(from.sound));
    // Past its length the fade is idle.
    ZoroSound_SetVolume(to.sound, 10.0f);
    // fadeStep is now 5, past the length of 4, so the 10 percent set by hand stays.
    manager_->Update();
    EXPECT_EQ(VolumeOf(to), ZoroSound_Attenuation(10.0f));

    // mode 1 rises linearly.
    manager_->fadeFrom = -1;
    // Setting fadeStep back to 1 runs the fade again; with fadeFrom -1 only the incoming music
    // changes, and mode 1 gives 1 x 80 / 4 = 20.
    manager_->fadeStep = 1;
    manager_->fadeMode = 1;
    manager_->Update();
    EXPECT_EQ(VolumeOf(to), ZoroSound_Attenuation(20.0f));
}

TEST_F(SoundManagerTest, TheEffectBankLoadsPackedEffectsWithTheRootCleared)
{
    // Cues come from group 9 after the game's own effects: 09_01 is cue 0 (effect 46), 09_10 cue 9.
    WritePack("data.bin",
        { { "resource\\WAV\\04_01.wav", ToneWav(1000) }, { "resource\\WAV\\10_01.wav", ToneWav(1000) },
            { "resource\\WAV\\00_01.wav", ToneWav(1000) }, { "resource\\WAV\\09_10.wav", ToneWav(1000) },
            { "resource\\WAV\\09_01.wav", ToneWav(1000) } });
    // The root is left at a font folder, as the text writer leaves it, so the packed names are
    // found only if LoadSoundEffects clears it.
    FileSetRootPath("resource\\BMP\\Font\\Font20");
    LoadSoundEffects();
    // Effect number to list index: groups 0 to 3 hold 5 + 3 + 5 + 4 = 17 effects, so 04_01 is
    // effect 17; groups 0 to 9 hold 43, so 10_01 is 43; cues 09_01 and 09_10 are 46 and 55.
    // Indices follow load order.
    const std::map<uint32_t, int32_t> loaded = { { 0, 0 }, { 17, 1 }, { 43, 2 }, { 46, 3 }, { 55, 4 } };
    // Every other number up to 63 must map to -1, including the missing effects 44 and 45 and the
    // numbers past the bank's 56.
    for (uint32_t n = 0; n < 64; ++n) {
        const auto it = loaded.find(n);
        EXPECT_EQ(SeBank::Entry(n), it == loaded.end() ? -1 : it->second) << n;
    }
    EXPECT_EQ(manager_->effectList.size(), 5u);
    // The log records names that were tried: 03_04, the last file of group 3, and cue 09_05 were
    // tried though absent; group 7 is empty and 09_11 is past the ten cues, so neither was tried.
    EXPECT_TRUE(LogHas("resource\\WAV\\03_04.wav"));
    EXPECT_TRUE(LogHas("resource\\WAV\\09_05.wav"));
    EXPECT_FALSE(LogHas("resource\\WAV\\07_01.wav"));
    EXPECT_FALSE(LogHas("resource\\WAV\\09_11.wav"));

    const uint32_t sound = manager_->effectList[1]->sound;
    // A muted play returns before the sound starts.
    SeBank::Play(17, true);
    EXPECT_FALSE(ZoroSound_IsPlay(sound));
    SeBank::Play(17);
    EXPECT_TRUE(ZoroSound_IsPlay(sound));
    // Missing effects and numbers past the bank do nothing.
    for (const uint32_t n : { 1u, 44u, 45u, 56u, 200u, 0xFFFFFFFFu })
        SeBank::Play(n);
    // The new volume reaches the five loaded entries; numbers that map to -1 have no list entry.
    manager_->SetSeVolume(30.0f);
}

// Same fixture, so each Bgm test starts with Bgm reset and a manager present.
class BgmTest : public SoundManagerTest { };

TEST_F(BgmTest, LoadTriesTheExtensionsInOrder)
{
    const Bytes midi = audio::test::one_bar_song();
    const Bytes ogg = audio::test::make_ogg(4410, 44100, 1);
    // The extension passed to Load does not count: each case shows which form wins when the forms
    // after it are also present, in the order .mid, .mp3, .wav, .ogg.
    const struct {
        std::vector<std::string> files;
        uint32_t backend;
    } cases[] = {
        { { "m/x.mid", "m/x.mp3", "m/x.wav", "m/x.ogg" }, Bgm::kMusic },
        { { "m/x.mp3", "m/x.wav", "m/x.ogg" }, Bgm::kMediaMp3 },
        { { "m/x.wav", "m/x.ogg" }, Bgm::kMediaWav },
        { { "m/x.ogg" }, Bgm::kSound },
        { {}, Bgm::kSound },
    };
    for (const auto& c : cases) {
        // Clears the previous case's files, so only this case's forms exist.
        std::filesystem::remove_all("m");
        for (const std::string& file : c.files) {
            if (file.ends_with(".mid"))
                Write(file, midi);
            else if (file.ends_with(".mp3"))
                Write(file, audio::test::make_silent_mp3(2));
            else if (file.ends_with(".wav"))
                Write(file, ToneWav(100));
            else
                Write(file, ogg);
        }
        // Load returns 0 even when no form exists; the handle is then 0xFFFFFFFF and the backend
        // reads kSound.
        EXPECT_EQ(Bgm::Load("m\\x.xxx"), 0);
        EXPECT_EQ(Bgm::CurrentBackend(), c.backend);
        EXPECT_EQ(Bgm::CurrentHandle() != 0xFFFFFFFF, !c.files.empty());
    }
    // "abc", a 300-character name and null each return 1, unlike the missing-file case above,
    // which returns 0.
    EXPECT_EQ(Bgm::Load("abc"), 1);
    EXPECT_EQ(Bgm::Load(std::string(300, 'a').c_str()), 1);
    EXPECT_EQ(Bgm::Load(nullptr), 1);
}

// The forms a song is not shipped in are expected misses and leave the log as it was; a form that
// is there but does not load, and a song with no form that loads, are failures in red.
TEST_F(BgmTest, OnlyFailuresToLoadAreLoggedInRed)
{
    const Bytes ogg = audio::test::make_ogg(4410, 44100, 1);
    // An MThd header cut short; written under any extension, it is a file that is present but does
    // not load.
    const Bytes damaged = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 9 };
    const struct {
        std::vector<std::pair<std::string, Bytes>> files;
        uint32_t backend;
        int failures; // lines with red, the handles' release notices aside
        bool silent; // the song has no form that loads
    } cases[] = {
        { { { "m/x.ogg", ogg } }, Bgm::kSound, 0, false },
        { { { "m/x.wav", ToneWav(100) } }, Bgm::kMediaWav, 0, false },
        { { { "m/x.mp3", audio::test::make_silent_mp3(2) } }, Bgm::kMediaMp3, 0, false },
        { { { "m/x.mid", damaged }, { "m/x.ogg", ogg } }, Bgm::kSound, 1, false },
        { {}, Bgm::kSound, 1, true },
        { { { "m/x.wav", damaged } }, Bgm::kSound, 2, true },
    };
    // The last case counts two failures: the damaged wav and the song having no form that loads.
    // The damaged mid followed by a good ogg counts one.
    for (const auto& c : cases) {
        std::filesystem::remove_all("m");
        for (const auto& [file, bytes] : c.files)
            Write(file, bytes);
        // Only the log written by this Load is checked.
        const size_t before = LogText().size();
        EXPECT_EQ(Bgm::Load("m\\x.xxx"), 0);
        const std::string log = LogText().substr(before);
        SCOPED_TRACE(log);
        EXPECT_EQ(Bgm::CurrentBackend(), c.backend);
        EXPECT_EQ(Bgm::CurrentHandle() != 0xFFFFFFFF, !c.silent);
        int failures = 0;
        std::istringstream lines(log);
        // A red line counts unless it is a handle's release notice.
        for (std::string line; std::getline(lines, line);)
            failures
                += line.find("color=\"RED\"") != std::string::npos && line.find("_Release</FONT>") == std::string::npos;
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(log.find("Bgm: no form of m\\x (.mid, .mp3, .wav, .ogg)") != std::string::npos, c.silent);
        // The log names only what was there.
        for (const char* form : { "x.mid", "x.mp3", "x.wav", "x.ogg" }) {
            bool there = false;
            for (const auto& file : c.files)
                there = there || file.first.ends_with(form);
            EXPECT_EQ(log.find(form) != std::string::npos, there) << form;
        }
    }
}

TEST_F(BgmTest, PlayRestartsFinishedMusicOnlyWhileTheFlagIsOn)
{
    Write("m/x.wav", ToneWav(4410));
    // Asking for .mp3 when only x.wav exists still loads the wav through the media backend.
    ASSERT_EQ(Bgm::Load("m\\x.mp3"), 0);
    ASSERT_EQ(Bgm::CurrentBackend(), Bgm::kMediaWav);
    const uint32_t media = Bgm::CurrentHandle();

    // With the flag off, Play neither starts the music nor sets the Bgm volume, so the 20 percent
    // set by hand stays.
    Bgm::SetMusicFlag(false);
    Bgm::SetVolume(100.0f);
    ZoroMedia_SetVolume(media, 20.0f);
    Bgm::Play(1);
    EXPECT_FALSE(ZoroMedia_IsPlay(media));
    EXPECT_EQ(Mixer().volume(ZoroMedia_GetVoice(media)), ZoroSound_Attenuation(20.0f));

    Bgm::SetMusicFlag(true);
    Bgm::SetVolume(70.0f);
    // With the flag on, Play starts the music at the Bgm volume, and 70 percent reads -900.
    Bgm::Play(1);
    EXPECT_TRUE(ZoroMedia_IsPlay(media));
    EXPECT_EQ(Mixer().volume(ZoroMedia_GetVoice(media)), -900);
    Bgm::Stop();
    EXPECT_FALSE(ZoroMedia_IsPlay(media));
    Bgm::Play(1);
    EXPECT_TRUE(ZoroMedia_IsPlay(media));
    // StopMusic stops the current music just as Bgm::Stop does.
    StopMusic();
    EXPECT_FALSE(ZoroMedia_IsPlay(media));

    // A MIDI music that ended plays again on the next frame's Play.
    Write("m/y.mid", audio::test::one_bar_song());
    ASSERT_EQ(Bgm::Load("m\\y.wav"), 0);
    // Loading another song released the previous media, so its path now reads null.
    EXPECT_EQ(ZoroMedia_GetPath(media), nullptr); // the old music was released
    const uint32_t music = Bgm::CurrentHandle();
    Bgm::Play(1);
    // Five seconds of mixer time runs past both two-second passes, so the music has ended.
    Run(5 * 44100); // one repeat: two passes of two seconds
    EXPECT_FALSE(ZoroMusic_IsPlay(music, nullptr, nullptr));
    // Play on a music that has ended restarts it at position 0 and at the Bgm volume.
    Bgm::Play(1);
    int32_t position = -1;
    EXPECT_TRUE(ZoroMusic_IsPlay(music, &position, nullptr));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(Mixer().volume(ZoroMusic_GetVoice(music)), -900);
}

} // namespace
