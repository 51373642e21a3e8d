#include "tests/support/game_reset.h"

#include "game/framework/bgm.h"
#include "game/framework/game_callbacks.h"
#include "game/framework/key_config_table.h"
#include "game/framework/scene_globals.h"
#include "game/framework/window_config.h"
#include "game/scenes/key_config_scene.h"
#include "game/scenes/option_overlay.h"
#include "game/scenes/scene_dispatcher.h"

#include <memory>

namespace scenario {

namespace {

    // A picture whose texture went with the engine: made anew, so that its next load does not
    // release the stale texture.
    void Renew(CellImage& image)
    {
        std::destroy_at(&image);
        std::construct_at(&image);
    }

} // namespace

void ResetGameState()
{
    ResetSceneDispatcher();
    for (CellImage& sprite : SceneSprites)
        Renew(sprite);

    OptionOverlay& overlay = GetOptionOverlay();
    overlay.Reset();
    Renew(overlay.windowImage);
    Renew(overlay.arrowImage);
    Renew(overlay.gaugeImage);

    KeyConfigPads = {};
    KeyConfig.Reset();
    Bgm::Reset();
    GetWindowConfig().quitting = 0;
    CurrentMouse = {};
    PreviousMouse = {};
}

} // namespace scenario
