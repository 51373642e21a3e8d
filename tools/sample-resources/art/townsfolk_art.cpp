/*
 * Defines the six townsfolk and draws them onto a sheet. Each factory, Elder through Armourer,
 * returns a Look that overrides a few defaults and hooks in callbacks for hair, headgear, torso
 * detail and held items. The callbacks draw in head or torso coordinates scaled by head_r and
 * torso. kFolk lists the factories for TownsfolkLook, and DrawTownsfolk pairs them, in the same
 * order, with variants of the standing pose and draws one per cell. Keep both lists in the same
 * order so a cell's look matches the figure drawn there.
 */
#include "tools/sample-resources/art/townsfolk_art.h"

#include <array>
#include <cmath>

#include "tools/sample-resources/art/art_player_rows.h"
#include "tools/sample-resources/art/art_shapes.h"

namespace art {
namespace {

    const Ramp kGold = MakeRamp(0xD8B040);
    const Ramp kWood = MakeRamp(0x8A6440);
    const Ramp kSteel = MakeRamp(0xA8B0B8);

    // A moustache under the nose, over the mouth's ends.
    void Moustache(cairo_t* cr, const Look& look)
    {
        const double r = look.head_r;
        const std::array<Pt, 6> tache = { { { r * 0.94, r * 0.3 }, { r * 0.62, r * 0.3 }, { r * 0.3, r * 0.4 },
            { r * 0.36, r * 0.49 }, { r * 0.62, r * 0.44 }, { r * 0.97, r * 0.45 } } };
        Polygon(cr, tache, look.hair, 1.2, true);
    }

    // Grey hair and a long beard.
    void ElderHair(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        // The beard hangs from the chin area to 2.1r below the head's centre.
        const std::array<Pt, 6> beard = { { { r * 0.95, r * 0.1 }, { r * 0.7, r * 1.6 }, { r * 0.1, r * 2.1 },
            { -r * 0.2, r * 1.2 }, { -r * 0.1, r * 0.55 }, { r * 0.3, r * 0.3 } } };
        Polygon(cr, beard, look.hair, kOutline, true);
        const std::array<Pt, 5> top = { { { r * 0.6, -r * 0.8 }, { -r * 0.3, -r * 1.1 }, { -r * 1.05, -r * 0.4 },
            { -r * 0.9, r * 0.5 }, { -r * 0.4, -r * 0.3 } } };
        Polygon(cr, top, look.hair, kOutline, true);
    }
    void WalkingStaff(cairo_t* cr, const Look& /*look*/, const Pose& /*pose*/)
    {
        // The staff runs from 30 above to 50 below the hand, with a knob capping its top at -32.
        Capsule(cr, { 0, -30 }, { 0, 50 }, 2.4, 2.2, kWood, 1.6);
        Ellipse(cr, { 0, -32 }, 4, 4, 0, kWood, 1.6);
    }

    // Hair in a bun, a kerchief.
    void BunHair(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        // The bun is drawn before the hair so the hair shape overlaps its join.
        Ellipse(cr, { -r * 1.0, -r * 0.55 }, r * 0.45, r * 0.45, 0, look.hair);
        const std::array<Pt, 6> hair = { { { r * 0.85, -r * 0.35 }, { r * 0.5, -r * 1.0 }, { -r * 0.4, -r * 1.1 },
            { -r * 1.05, -r * 0.3 }, { -r * 0.8, r * 0.55 }, { -r * 0.3, -r * 0.2 } } };
        Polygon(cr, hair, look.hair, kOutline, true);
    }
    void Kerchief(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        // A band across the crown at about 0.75r to 0.9r above the head's centre.
        Capsule(cr, { -r * 0.8, -r * 0.75 }, { r * 0.6, -r * 0.9 }, 2.6, 2.6, MakeRamp(0xD84848), 1.4);
    }
    void Basket(cairo_t* cr, const Look& /*look*/, const Pose& /*pose*/)
    {
        // The two fruits sit centred on the basket's top edge at y 2, so they poke out above it.
        RoundedBox(cr, -9, 2, 18, 12, 3, MakeRamp(0xC89858), 1.6);
        Ellipse(cr, { -3, 2 }, 4, 3, 0, MakeRamp(0xD04030), 1.2);
        Ellipse(cr, { 4, 2 }, 4, 3, 0, MakeRamp(0x70A040), 1.2);
    }

    // A tall scholar's cap, a ledger under the arm.
    void ScholarCap(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        // The cap spans 1.75r to 0.65r above the head's centre, and the gold band is drawn over
        // its lower edge at 0.7r.
        RoundedBox(cr, -r * 0.95, -r * 1.75, r * 1.8, r * 1.1, 3, MakeRamp(0x2A4A7A), kOutline);
        Capsule(cr, { -r * 1.05, -r * 0.7 }, { r * 0.9, -r * 0.7 }, 2.2, 2.2, kGold, 1.4);
    }
    void Ledger(cairo_t* cr, const Look& /*look*/, const Pose& /*pose*/)
    {
        RoundedBox(cr, -8, -2, 16, 20, 2, MakeRamp(0x7A2A2A), 1.6);
        // A gold strip along the ledger's spine, drawn with no outline.
        RoundedBox(cr, -6, 0, 3, 16, 1, kGold, 0);
    }

    // A bald smith with a short full beard under a moustache, a leather apron, a hammer in hand.
    // The beard keeps below the mouth, so in a portrait the mouth still speaks.
    void SmithBeard(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        // The beard starts at 0.25r below the head's centre, under the mouth; the moustache is
        // drawn after it so it lies over the beard's top.
        const std::array<Pt, 8> beard
            = { { { -r * 0.3, r * 0.25 }, { r * 0.15, r * 0.62 }, { r * 0.5, r * 0.74 }, { r * 0.92, r * 0.52 },
                { r * 0.82, r * 1.15 }, { r * 0.35, r * 1.42 }, { -r * 0.15, r * 1.2 }, { -r * 0.42, r * 0.7 } } };
        Polygon(cr, beard, look.hair, 1.4, true);
        Moustache(cr, look);
    }
    void SmithApron(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double t = look.torso;
        // The apron runs from 85% of the torso's height above the waist down to 22 below it, and
        // its far edge stops short of the back.
        const std::array<Pt, 4> apron = { { { -look.waist_w * 0.3, -t * 0.85 }, { look.chest_w, -t * 0.85 },
            { look.waist_w + 4, 22 }, { -look.waist_w * 0.2, 22 } } };
        Polygon(cr, apron, MakeRamp(0x5A3A24), 1.6);
    }
    void SmithHammer(cairo_t* cr, const Look& /*look*/, const Pose& /*pose*/)
    {
        Capsule(cr, { 0, -4 }, { 0, 22 }, 2, 2, kWood, 1.4);
        RoundedBox(cr, -7, 20, 14, 9, 2, kSteel, 1.6);
    }

    // Long hair, a circlet and a necklace of stones.
    void LongHair(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        const std::array<Pt, 5> hair = { { { r * 0.3, -r * 0.9 }, { -r * 1.1, -r * 0.6 }, { -r * 1.35, r * 2.0 },
            { -r * 0.3, r * 1.6 }, { r * 0.2, r * 0.4 } } };
        Polygon(cr, hair, look.hair, kOutline, true);
    }
    void Circlet(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        const std::array<Pt, 5> fringe = { { { r * 0.9, -r * 0.3 }, { r * 0.4, -r * 1.05 }, { -r * 0.7, -r * 1.0 },
            { -r * 1.0, -r * 0.2 }, { -r * 0.2, -r * 0.5 } } };
        Polygon(cr, fringe, look.hair, kOutline, true);
        Capsule(cr, { -r * 0.95, -r * 0.55 }, { r * 0.85, -r * 0.6 }, 1.5, 1.5, kGold, 1.2);
        Ellipse(cr, { r * 0.55, -r * 0.62 }, 2.4, 2.4, 0, MakeRamp(0x40B0A0), 1.0);
    }
    void Necklace(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double t = look.torso;
        // Four stones at x -2, 1.2, 4.4 and 7.6. The |i - 1.5| term lifts the outer two 1.5 above
        // the middle two, so the string sags, and the colours alternate.
        for (int i = 0; i < 4; ++i)
            Ellipse(cr, { -2.0 + 3.2 * i, -t + 4 + std::fabs(i - 1.5) * -1.5 + 3 }, 1.8, 1.8, 0,
                MakeRamp(i % 2 ? 0xD04060 : 0x40B0A0), 0.8);
    }

    // An old guard's open helmet with a cheek guard and a red plume on its crest, a grey
    // moustache; a plated chest and a shield on the far arm.
    void Helmet(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double r = look.head_r;
        // The plume springs from the crest and sweeps back.
        const std::array<Pt, 6> plume = { { { r * 0.05, -r * 1.0 }, { -r * 0.2, -r * 1.55 }, { -r * 0.8, -r * 1.7 },
            { -r * 1.45, -r * 1.3 }, { -r * 0.9, -r * 1.3 }, { -r * 0.45, -r * 0.95 } } };
        Polygon(cr, plume, MakeRamp(0xC03030), 1.4, true);
        // The dome over the brow and the back of the head, with the cheek guard before the ear.
        const std::array<Pt, 10> helm = { { { r * 0.95, -r * 0.45 }, { r * 0.75, -r * 0.95 }, { -r * 0.05, -r * 1.22 },
            { -r * 0.85, -r * 0.9 }, { -r * 1.12, -r * 0.1 }, { -r * 1.0, r * 0.8 }, { -r * 0.45, r * 0.95 },
            { -r * 0.05, r * 0.78 }, { -r * 0.02, -r * 0.2 }, { r * 0.4, -r * 0.4 } } };
        Polygon(cr, helm, kSteel, kOutline, true);
        // The rim along the brow and the rivets of the cheek guard.
        Capsule(cr, { -r * 0.1, -r * 0.35 }, { r * 0.97, -r * 0.48 }, r * 0.09, r * 0.09, Dimmed(kSteel, 0.85), 1.2);
        // Two gold rivets on the cheek guard at x -0.3r, at 0.15r and 0.5r below the head's
        // centre.
        for (double y : { 0.15, 0.5 })
            Ellipse(cr, { -r * 0.3, r * y }, r * 0.06, r * 0.06, 0, kGold, 0.8);
        Moustache(cr, look);
    }
    void Plate(cairo_t* cr, const Look& look, const Pose& /*pose*/)
    {
        const double t = look.torso;
        const std::array<Pt, 5> plate = { { { -look.waist_w, -6 }, { look.waist_w + 1, -6 },
            { look.chest_w + 1, -t * 0.7 }, { 0, -t + 2 }, { -look.chest_w, -t * 0.7 } } };
        Polygon(cr, plate, kSteel, kOutline, true);
    }
    void Shield(cairo_t* cr, const Look& /*look*/, const Pose& /*pose*/)
    {
        const std::array<Pt, 5> shield = { { { -10, -14 }, { 10, -14 }, { 10, 4 }, { 0, 16 }, { -10, 4 } } };
        Polygon(cr, shield, MakeRamp(0x3A5AA0), kOutline);
        Ellipse(cr, { 0, -2 }, 4, 4, 0, kGold, 1.2);
    }

    // Each factory starts from a default Look, so any field it leaves unset keeps its default.
    Look Elder()
    {
        Look l;
        l.top = MakeRamp(0x7A5A8A);
        // Sleeve and top share one ramp, so the robe reads as a single garment.
        l.sleeve = l.top;
        l.hair = MakeRamp(0xD8D8D0);
        l.skin = MakeRamp(0xE0B890);
        l.robe = true;
        l.belt = kGold;
        l.hair_front = ElderHair;
        l.item_front = WalkingStaff;
        return l;
    }
    Look Grocer()
    {
        Look l;
        l.head_r = 12;
        l.torso = 30;
        l.chest_w = 10.5;
        l.top = MakeRamp(0x6AA05A);
        l.sleeve = MakeRamp(0xE8E0D0);
        l.bottom = MakeRamp(0xB06A3A);
        l.hair = MakeRamp(0x9A4A2A);
        l.robe = true;
        l.hair_front = BunHair;
        l.headgear = Kerchief;
        l.item_front = Basket;
        return l;
    }
    Look Scribe()
    {
        Look l;
        l.top = MakeRamp(0x3A5A8A);
        l.sleeve = l.top;
        l.hair = MakeRamp(0x3A3030);
        l.robe = true;
        l.belt = kGold;
        l.headgear = ScholarCap;
        l.item_front = Ledger;
        return l;
    }
    Look Smith()
    {
        Look l;
        l.torso = 35;
        l.chest_w = 14;
        l.waist_w = 12;
        l.arm_w = 5.6;
        l.top = MakeRamp(0xA84A30);
        l.sleeve = MakeRamp(0xE0A880);
        l.skin = MakeRamp(0xE0A880);
        l.bottom = MakeRamp(0x4A4040);
        l.hair = MakeRamp(0x8A4E2A);
        l.hair_front = SmithBeard;
        l.torso_detail = SmithApron;
        l.item_front = SmithHammer;
        return l;
    }
    Look Jeweller()
    {
        Look l;
        l.head_r = 12;
        l.chest_w = 10;
        l.waist_w = 8.5;
        l.top = MakeRamp(0xB04A8A);
        l.sleeve = l.top;
        l.hair = MakeRamp(0x2A2A4A);
        l.robe = true;
        l.belt = kGold;
        l.hair_back = LongHair;
        l.hair_front = Circlet;
        l.torso_detail = Necklace;
        return l;
    }
    Look Armourer()
    {
        Look l;
        l.chest_w = 13;
        l.hair = MakeRamp(0xB8B8B0);
        l.top = MakeRamp(0x5A6A7A);
        l.sleeve = MakeRamp(0x5A6A7A);
        l.bottom = MakeRamp(0x4A4038);
        l.headgear = Helmet;
        l.torso_detail = Plate;
        l.item_back = Shield;
        return l;
    }

    // Holds the factory itself rather than a built Look, so the look is built fresh at each draw.
    struct Townsperson {
        Look (*look)();
        Pose pose;
    };

    // Cell order: elder, grocer, scribe, smith, jeweller, armourer.
    constexpr std::array<Look (*)(), 6> kFolk = { Elder, Grocer, Scribe, Smith, Jeweller, Armourer };

} // namespace

// at() throws std::out_of_range for any cell outside 0 to 5; a negative cell wraps to a huge
// size_t and is caught the same way.
Look TownsfolkLook(int cell) { return kFolk.at(static_cast<size_t>(cell))(); }

void DrawTownsfolk(ArtSheet& sheet, const SheetJob& /*job*/)
{
    // The stand row's common pose is dereferenced directly and is the base for every variant
    // below.
    const Pose standing = *CommonRowPose({ kRowStand, 0, 1, 0, 6 });
    Pose leaning = standing;
    leaning.lean = 6;
    leaning.arm_front = 30;
    leaning.elbow_front = 20;
    // 180 - 50 + 6 gives 136.
    leaning.item = 180 - 50 + 6;
    Pose holding = standing;
    holding.arm_front = 20;
    holding.elbow_front = 80;
    holding.item = 0;
    Pose shield = standing;
    shield.arm_back = 30;
    shield.elbow_back = 70;
    // The shield variant moves only the back arm, which holds the armourer's item_back.
    shield.item_back = 0;
    const std::array<Townsperson, 6> folk = { {
        { Elder, leaning },
        { Grocer, holding },
        { Scribe, holding },
        { Smith, standing },
        { Jeweller, standing },
        { Armourer, shield },
    } };
    // Stops at the smaller of six and the sheet's cell count, so a smaller sheet drops the later
    // townsfolk.
    for (uint32_t i = 0; i < folk.size() && i < sheet.cols() * sheet.rows(); ++i)
        sheet.DrawCell(
            i, [&](cairo_t* cr) { DrawFigure(cr, folk[i].look(), folk[i].pose, kPlayerCentreX, kPlayerGroundY); });
}

} // namespace art
