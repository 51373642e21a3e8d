/*
 * Checks AnimTrack evaluation, easing, the integer and step forms, the degree trig helpers and
 * event collection. It then checks AnimObject trees built from text: how a child composes with a
 * turned parent, and how clips and their events play. On a rendering device it also checks draw
 * order by priority and the pixels of a turned child.
 */
#include "game/framework/anim_object.h"

#include <gtest/gtest.h>

#include "engine/render2d/render2d_test_support.h"

namespace {

// Builds a track from a key list, with its loop time set from loop.
AnimTrack Track(std::initializer_list<AnimKey> keys, float loop = 0)
{
    AnimTrack track;
    track.keys = keys;
    track.loopTime = loop;
    return track;
}

float At(const AnimTrack& track, float time, float base = 0)
{
    float c = time;
    // Works on a copy of the time, so each row starts exactly where it says, with dt 1.
    return track.EvaluateFloat(base, c, 1);
}

TEST(AnimTrackTest, FloatEvaluation)
{
    const AnimTrack ramp = Track({ { 0, 0, 0, 0 }, { 10, 100, 0, 0 } });
    const AnimTrack looped = Track({ { 0, 0, 0, 0 }, { 10, 100, 0, 0 } }, 10);
    const AnimTrack late = Track({ { 20, 100, 0, 0 } });
    const AnimTrack held = Track({ { 0, 0, 0, 0 }, { 10, 100, 0, kAnimStep } });
    const AnimTrack odd = Track({ { 0, 0, 0, 0 }, { 10, 100, 0, 7 } });
    const struct {
        const AnimTrack* track;
        float time;
        float base;
        float expected;
    } cases[] = {
        { &ramp, 5, 0, 50 }, { &ramp, 20, 0, 100 }, // after the last key the value holds
        { &ramp, 10, 0, 100 }, { &looped, 15, 0, 50 }, { &looped, 10, 0, 0 },
        { &late, 10, 40, 70 }, // from the base value at time 0 to the first key
        { &held, 9.9f, 0, 0 }, { &odd, 5, 0, 0 }, // unknown modes hold the earlier value
    };
    // ramp at 5 is halfway, 50, and holds 100 from its last key on. looped wraps 15 to 5 and 10 to
    // 0. late rises from base 40 at time 0 to 100 at 20, so it reads 70 at 10. In step mode held
    // keeps 0 until its key; mode 7 keeps the earlier value.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(At(*c.track, c.time, c.base), c.expected) << c.time;

    // The time steps after the evaluation; a track without keys neither moves nor advances.
    float c = 5;
    // The value is read at 5, then the time moves by dt 2 to 7.
    EXPECT_FLOAT_EQ(ramp.EvaluateFloat(0, c, 2), 50);
    EXPECT_FLOAT_EQ(c, 7);
    const AnimTrack empty;
    // A keyless track returns base 3 and leaves the time at 7.
    EXPECT_FLOAT_EQ(empty.EvaluateFloat(3, c, 2), 3);
    EXPECT_FLOAT_EQ(c, 7);
}

TEST(AnimTrackTest, EaseModesAndIntegerForms)
{
    EXPECT_FLOAT_EQ(AnimInterpolate(0.5f, 0, 100, kAnimLinear), 50);
    // Ease-in at half gives a quarter of the way, ease-out three quarters, and the unknown mode 9
    // gives the start.
    EXPECT_FLOAT_EQ(AnimInterpolate(0.5f, 0, 100, kAnimEaseIn), 25);
    EXPECT_FLOAT_EQ(AnimInterpolate(0.5f, 0, 100, kAnimEaseOut), 75);
    EXPECT_FLOAT_EQ(AnimInterpolate(0.5f, 0, 100, 9), 0);
    // The integer form truncates toward zero, so 4.5 gives 4 and -4.5 gives -4; the full int32
    // span does not overflow.
    EXPECT_EQ(AnimInterpolateInt(0.5f, 0, 9, kAnimLinear), 4);
    EXPECT_EQ(AnimInterpolateInt(0.5f, 0, -9, kAnimLinear), -4);
    EXPECT_EQ(AnimInterpolateInt(1.0f, INT32_MIN, INT32_MAX, kAnimLinear), INT32_MAX);

    // The third key field carries the integer values.
    const AnimTrack pattern = Track({ { 0, 0, 0, 0 }, { 10, 0, 9, 0 } });
    const AnimTrack blend = Track({ { 0, 0, 1, 0 }, { 10, 0, 5, 0 } });
    float c = 5;
    EXPECT_EQ(pattern.EvaluateInt(0, c, 1), 4);
    c = 5;
    // The step form holds the first key's 1 until the key at 10.
    EXPECT_EQ(blend.EvaluateStep(0, c, 1), 1);
    c = 10;
    EXPECT_EQ(blend.EvaluateStep(0, c, 1), 5);
}

TEST(AnimTrackTest, SineAndCosineAreExactAtQuarterTurns)
{
    const double angles[] = { 90, 180, 270, 360 };
    const double sines[] = { 1, 0, -1, 0 };
    const double cosines[] = { 0, -1, 0, 1 };
    for (size_t i = 0; i < 4; ++i) {
        // EXPECT_EQ rather than a tolerance, so quarter turns must come out exact.
        EXPECT_EQ(SinDeg(angles[i]), sines[i]);
        EXPECT_EQ(CosDeg(angles[i]), cosines[i]);
    }
    EXPECT_NEAR(SinDeg(30), 0.5, 1e-12);
}

TEST(AnimTrackTest, EventsFireStrictlyAfterTheChannelTime)
{
    AnimTrack map;
    map.events = { { 0, "start", 0 }, { 30, "jump", 0 }, { 31, "land", 0 } };
    float c = 0;
    // Over 0 to 29, "start" at 0 is not after the time and "jump" at 30 is not yet reached.
    EXPECT_TRUE(map.CollectEvents(c, 29).empty());
    // Stepping from 29 to 30 takes in "jump" at exactly 30.
    EXPECT_EQ(map.CollectEvents(c, 1), std::vector<std::string> { "jump" });
    c = 0;
    // One long step collects both in key order and moves the time to 40.
    EXPECT_EQ(map.CollectEvents(c, 40), (std::vector<std::string> { "jump", "land" }));
    EXPECT_FLOAT_EQ(c, 40);
}

// A parent with one child and two clips; "move" drives posx, and its animmap fires "wave" at time
// 5.
constexpr const char* kTree = "<object>\n"
                              "<name>parent</name><pos>100,50</pos><rot>90</rot><alpha>0.5</alpha>\n"
                              "<priority>2</priority>\n"
                              "<object>\n<name>child</name><pos>10,0</pos><rot>5</rot><alpha>0.5</alpha>\n"
                              "<priority>1</priority><scl>2,1</scl>\n</object>\n"
                              "<animation>\n<name>move</name>\n<posx>10,200,0</posx>\n"
                              "<animmap>5,wave,0</animmap>\n</animation>\n"
                              "<animation>\n<name>wave</name>\n<rot>0,180,0</rot>\n</animation>\n"
                              "</object>\n";

TEST(AnimObjectTest, ChildFollowsItsParentTurned90Degrees)
{
    AnimObjectSet set;
    AnimObject* parent = set.LoadText(kTree, nullptr);
    ASSERT_NE(parent, nullptr);
    parent->Init(true);
    // One step composes the child: offset (10, 0) turned 90 onto (100, 50) gives (100, 60),
    // rotation 90 + 5, alpha 0.5 × 0.5, priority 2 + 1 and scale 2 × 1.
    set.Update(1);
    const AnimObject& child = *parent->children[0];
    EXPECT_FLOAT_EQ(child.composed.x, 100);
    EXPECT_FLOAT_EQ(child.composed.y, 60);
    EXPECT_FLOAT_EQ(child.composed.rotation, 95);
    EXPECT_FLOAT_EQ(child.composed.alpha, 0.25f);
    EXPECT_FLOAT_EQ(child.composed.priority, 3);
    EXPECT_FLOAT_EQ(child.composed.scaleX, 2);

    // Without the flags the child keeps its own values.
    AnimObject& free = *parent->children[0];
    // With every flag off, composed equals animated.
    free.inherit.fill(false);
    set.Update(1);
    EXPECT_FLOAT_EQ(free.composed.x, 10);
    EXPECT_FLOAT_EQ(free.composed.rotation, 5);
}

TEST(AnimObjectTest, PlayingClipsAndTheirEvents)
{
    AnimObjectSet set;
    AnimObject* parent = set.LoadText(kTree, nullptr);
    ASSERT_NE(parent, nullptr);
    parent->Init(true);
    set.Update(1);

    // A name no clip has changes nothing.
    EXPECT_FALSE(parent->Play("nothing", true, false));
    EXPECT_EQ(parent->channels[kChanPosX].track, nullptr);

    // The clip starts from where the object stands (x 100) and reaches 200 at time 10.
    ASSERT_TRUE(parent->Play("move", true, false));
    // The first step evaluates at time 0, so x is still the starting 100.
    set.Update(4);
    EXPECT_FLOAT_EQ(parent->animated.x, 100);
    EXPECT_FLOAT_EQ(parent->animated.rotation, 90);
    // The event at time 5 passes during this step: "wave" turns the object at once, and keep left
    // posx running.
    set.Update(1);
    // posx at time 4 is 100 + (200 - 100) × 4 / 10. "wave", fired at 5, binds rot, whose key at
    // time 0 gives 180 at once.
    EXPECT_FLOAT_EQ(parent->animated.x, 140);
    EXPECT_FLOAT_EQ(parent->animated.rotation, 180);
    set.Update(1);
    // At time 5 posx reads 150.
    EXPECT_FLOAT_EQ(parent->animated.x, 150);
    EXPECT_NE(parent->channels[kChanRot].track, nullptr);

    // A null name stops every channel.
    EXPECT_TRUE(parent->Play(nullptr, false, false));
    for (const AnimBinding& b : parent->channels)
        EXPECT_EQ(b.track, nullptr);
}

using namespace r2dtest;

// Runs on a rendering device so drawn pixels can be read back.
class AnimDrawTest : public DeviceTest { };

TEST_F(AnimDrawTest, LowerPriorityUnderneathAndEqualPrioritiesInLoadOrder)
{
    Image red { 4, 4, Pixels(16, 0xFFFF0000u) };
    Image green { 4, 4, Pixels(16, 0xFF00FF00u) };
    Image blue { 4, 4, Pixels(16, 0xFF0000FFu) };
    WriteFile("red.png", EncodePng(red));
    WriteFile("green.png", EncodePng(green));
    WriteFile("blue.png", EncodePng(blue));
    // Scale 4 turns each 4-pixel picture into a 16-pixel square: red spans 10 to 26 across, green
    // 18 to 34, and blue 14 to 30 both ways.
    AnimObjectSet set;
    // red and green share a priority: green, loaded later, lies on top; blue is drawn first.
    ASSERT_NE(set.LoadText("<object>\n<texpath>red.png</texpath><texloadrect>0,0,4,4</texloadrect>"
                           "<pos>10,10</pos><scl>4,4</scl><priority>1</priority>\n</object>\n",
                  nullptr),
        nullptr);
    ASSERT_NE(set.LoadText("<object>\n<texpath>green.png</texpath><texloadrect>0,0,4,4</texloadrect>"
                           "<pos>18,10</pos><scl>4,4</scl><priority>1</priority>\n</object>\n",
                  nullptr),
        nullptr);
    ASSERT_NE(set.LoadText("<object>\n<texpath>blue.png</texpath><texloadrect>0,0,4,4</texloadrect>"
                           "<pos>14,14</pos><scl>4,4</scl><priority>2</priority>\n</object>\n",
                  nullptr),
        nullptr);
    // Priority -1 sorts this object first; alpha 0 makes its quad invisible.
    ASSERT_NE(set.LoadText("<object>\n<texpath>blue.png</texpath><texloadrect>0,0,4,4</texloadrect>"
                           "<pos>60,60</pos><scl>2,2</scl><priority>-1</priority><visible>1</visible>\n"
                           "<alpha>0</alpha>\n</object>\n",
                  nullptr),
        nullptr);
    for (const auto& top : set.Tops())
        top->Init(true);
    set.Update(1);
    BeginFrame();
    set.Draw();
    EndFrame();
    EXPECT_EQ(Pixel(12, 12), 0xFFFF0000u); // red alone
    EXPECT_EQ(Pixel(20, 12), 0xFF00FF00u); // green over red
    EXPECT_EQ(Pixel(16, 16), 0xFF0000FFu); // blue over both
    // Red and green end at 26 downward, so only blue covers (28, 28).
    EXPECT_EQ(Pixel(28, 28), 0xFF0000FFu);
    EXPECT_EQ(Pixel(61, 61), kBackground); // alpha 0
    // After sorting, the draw list starts with the priority -1 object.
    EXPECT_EQ(set.DrawList()[0]->composed.priority, -1);

    // Removes the red tree and its object's pointer in the draw list; index 7 below is ignored.
    set.RemoveTop(0);
    EXPECT_EQ(set.Tops().size(), 3u);
    EXPECT_EQ(set.DrawList().size(), 3u);
    set.RemoveTop(7);
    EXPECT_EQ(set.Tops().size(), 3u);
}

TEST_F(AnimDrawTest, ChildOfATurnedParentIsDrawnTurnedBelowIt)
{
    Image white { 8, 2, Pixels(16, 0xFFFFFFFFu) };
    WriteFile("bar.png", EncodePng(white));
    AnimObjectSet set;
    // The parent has no picture, only a transform.
    AnimObject* top = set.LoadText("<object>\n<pos>100,50</pos><rot>90</rot>\n"
                                   "<object>\n<texpath>bar.png</texpath><texloadrect>0,0,8,2</texloadrect>"
                                   "<pos>20,0</pos>\n</object>\n</object>\n",
        nullptr);
    ASSERT_NE(top, nullptr);
    top->Init(true);
    set.Update(1);
    BeginFrame();
    set.Draw();
    EndFrame();
    // The bar's quad starts 20 pixels below the parent (100, 70) and, 8 wide and 2 high, turns
    // upright about its middle (104, 71).
    EXPECT_EQ(Pixel(104, 68), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(104, 74), 0xFFFFFFFFu);
    // The ends of the unturned bar stay empty.
    EXPECT_EQ(Pixel(101, 71), kBackground);
    EXPECT_EQ(Pixel(107, 71), kBackground);
}

} // namespace
