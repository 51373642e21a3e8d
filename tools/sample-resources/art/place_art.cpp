// Drawn art of the stages, the town, the quest board and the full-screen pictures: the drawers of
// this subject and the hook that registers them.
#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/art/screen_art.h"
#include "tools/sample-resources/art/stage_art.h"

namespace art {

void RegisterPlaceArt(ArtRegistry& registry)
{
    registry.Add("backloop", DrawBackLoop);
    registry.Add("field", DrawField);
    registry.Add("ending-backdrop", DrawEndingBackdrop);
    registry.Add("ending-final", DrawEndingFinal);
    registry.Add("message-backdrop", DrawMessageBackdrop);
    registry.Add("team-logo", DrawTeamLogo);
    registry.Add("press-button", DrawPressButton);
    registry.Add("wipe-band", DrawWipeBand);
    registry.Add("opening-particles", DrawOpeningParticles);
    registry.Add("cutin-backdrop", DrawCutInBackdrop);
    registry.Add("story-strip", DrawStoryStrip);
    registry.Add("title-logo", DrawTitleLogo);
    registry.Add("howto", DrawHowToPlay);
}

} // namespace art
