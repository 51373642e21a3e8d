/*
 * Switches the field's sub-state; game over and game clear also load their pictures, play their
 * tune and spawn a particle of their kind that lives 240 frames. The pictures stay in globals for
 * the particle code to draw, and ResetFieldScenePictures rebuilds those globals in place.
 */
#include "game/field/interface/field_sub_state.h"

#include <memory>

#include "game/field/interface/particles.h"
#include "game/field/stage/field_state.h"
#include "game/framework/bgm.h"

CellImage GameOverPicture;
CellImage GameClearPicture;
std::array<CellImage, 3> FireworkSheets;

namespace {

constexpr int32_t kScreenParticleLife = 240;

// The channel now holds a tune of its own: the next field loads its music whatever its name.
void PlayEventMusic(const char* name)
{
    StopMusic();
    Bgm::Load(name);
    CurrentMusicName.fill(0);
}

} // namespace

void SetFieldSubState(int32_t n)
{
    // Values outside 1..7 leave the stored sub-state unchanged, but they still reset the timer and
    // are still compared below.
    if (n >= 1 && n <= 7)
        FieldSubState = n;
    FieldSubStateTimer = 0;
    if (n == kFieldGameOver) {
        GameOverPicture.Load("resource\\BMP\\EFFECT\\GAMEOVER.bmp", 1, 1, 0, 0, false);
        PlayEventMusic("resource\\BGM\\\\gameover.mp3");
        SpawnParticle(kParticleGameOver, kScreenParticleLife, 0, 205, 0, 0, 0, 0, 0, 0, 0, 1, 0);
    } else if (n == kFieldGameClear) {
        PlayEventMusic("resource\\BGM\\\\gameclear.mp3");
        GameClearPicture.Load("resource\\BMP\\EFFECT\\GAMECLEAR.bmp", 1, 1, 0, 0, false);
        constexpr std::array<const char*, 3> kFireworks = { "resource\\BMP\\EFFECT\\hanabi_red.bmp",
            "resource\\BMP\\EFFECT\\hanabi_green.bmp", "resource\\BMP\\EFFECT\\hanabi_blue.bmp" };
        // Each firework sheet is a grid of 4 x 4 cells.
        for (size_t i = 0; i < kFireworks.size(); ++i)
            FireworkSheets[i].Load(kFireworks[i], 4, 4, 0, 0, false);
        SpawnParticle(kParticleGameClear, kScreenParticleLife, 0, 205, 0, 0, 0, 0, 0, 0, 0, 1, 0);
    }
}

void ResetFieldScenePictures()
{
    // Rebuilds the image in place, so any pointer to these globals stays valid.
    auto renew = [](CellImage& image) {
        std::destroy_at(&image);
        std::construct_at(&image);
    };
    renew(GameOverPicture);
    renew(GameClearPicture);
    for (CellImage& sheet : FireworkSheets)
        renew(sheet);
}
