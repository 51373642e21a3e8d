// The pictures' textures over a whole run: the field's icon sheets and the shop pictures load the
// same files, so those textures have more than one holder. The engine's stop releases each listed
// texture once; whatever the game still holds then would outlive the engine. The game gives its
// references back before the stop, and entering the field again and again keeps the count flat.
#include "engine/render2d/base_mgr.h"
#include "engine/render2d/texture.h"
#include "game/field/interface/field_sprites.h"
#include "game/field/records/shop_images.h"
#include "game/scenes/game_entry.h"
#include "tests/support/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct TextureCensus {
    int64_t listed = 0; // textures the manager lists
    int64_t references = 0; // their counts together
    std::vector<std::string> held; // names of those with more than the manager's one reference
};

TextureCensus CountTextures()
{
    TextureCensus census;
    CTextureMgr* manager = TextureGetManager();
    if (!manager)
        return census;
    for (CBaseObject* t = manager->GetTop(); t; t = CBaseList::GetNext(t)) {
        census.listed += 1;
        census.references += t->GetRefCount();
        if (t->GetRefCount() > 1)
            census.held.push_back(t->GetName());
    }
    return census;
}

// What is left for the engine's stop, taken when the game's main callback has returned and the
// stop has not begun.
TextureCensus AtStop;

void GameMainThenCount(int argc, char** argv)
{
    GameCallbacks().main(argc, argv);
    AtStop = CountTextures();
}

scenario::FieldParty Party() { return scenario::FieldParty { 1, -1, { scenario::PartyMember {} } }; }

TEST(TextureLifetime, TheStopFindsTheSharedPicturesWithTheManagersReferenceOnly)
{
    AtStop = {};
    scenario::Script script;
    script.frame_limit = 40;
    script.game.main = GameMainThenCount;
    script.enter_field(5, Party());
    std::vector<std::string> shared;
    script.on_frame(30, [&](const scenario::FrameView&) {
        const std::pair<const CellImage*, const CellImage*> pairs[] = {
            { &FieldSheets.weaponIcons, &ShopPictures.weaponIcons },
            { &FieldSheets.armourIcons, &ShopPictures.armourIcons },
            { &FieldSheets.accessoryIcons, &ShopPictures.accessoryIcons },
        };
        for (const auto& [field, shop] : pairs) {
            CTexture* texture = field->GetTexture();
            if (texture && texture == shop->GetTexture() && texture->GetRefCount() >= 2)
                shared.push_back(texture->GetName());
        }
    });
    scenario::Scenario run(script);
    run.run();

    // In the field the icon sheets are one texture each with the shops' pictures.
    ASSERT_EQ(shared.size(), 3u);
    EXPECT_GT(AtStop.listed, 0);
    for (const std::string& name : shared)
        EXPECT_EQ(std::count(AtStop.held.begin(), AtStop.held.end(), name), 0) << name << " is still held at the stop";
}

TEST(TextureLifetime, EnteringTheFieldAgainKeepsTheCountFlat)
{
    scenario::Script script;
    script.frame_limit = 100;
    for (uint64_t frame : { 5, 30, 55, 80 })
        script.enter_field(frame, Party());
    script.watch("listed", [] { return CountTextures().listed; });
    script.watch("references", [] { return CountTextures().references; });
    scenario::Scenario run(script);
    const scenario::Result& result = run.run();

    // Frame 29 settles the first entry; 54, 79 and 99 the later ones.
    for (size_t after : { 53u, 78u, 98u }) {
        EXPECT_EQ(result.watch("listed")[after], result.watch("listed")[28]) << "after frame " << after + 1;
        EXPECT_EQ(result.watch("references")[after], result.watch("references")[28]) << "after frame " << after + 1;
    }
}

} // namespace
