/*
 * Tests the camera and light module against a recording test device. The fixture starts the camera
 * and lights after the device. Each test then checks one behaviour: the starting state, slot
 * indices that hold no camera, applying a slot, a device reset re-applying the current camera, and
 * the layout of the light shader parameter block. The expected numbers come from the one camera
 * that NewSlot builds.
 */
#include "engine/model3d/camera.h"

#include "engine/model3d/animation.h"
#include "engine/model3d/model3d_test_support.h"

#include <vector>

namespace {

// SetUp brings the camera and lights up only after the base fixture's device exists. TearDown
// reverses this, setting the camera apply hook back to null before the device goes away.
class CameraTest : public Model3DDeviceTest {
protected:
    void SetUp() override
    {
        Model3DDeviceTest::SetUp();
        ASSERT_TRUE(CameraInitialize());
        ASSERT_TRUE(LightInitialize());
    }
    void TearDown() override
    {
        CameraFinalize();
        Zoro3D_SetCameraApply(nullptr);
        Model3DDeviceTest::TearDown();
    }

    // A camera at (1, 2, 3) whose view moves the world back by its position and whose
    // projection halves x.
    static CameraSlot* NewSlot()
    {
        // The view keeps its translation in row 3, and viewProjection is view * projection. A
        // point therefore maps as x' = 0.5(x - 1), y' = y - 2, z' = z - 3, and the tests below
        // invert this.
        auto* slot = new CameraSlot;
        slot->view.Identity();
        slot->view.m[3][0] = -1;
        slot->view.m[3][1] = -2;
        slot->view.m[3][2] = -3;
        slot->projection.Scaling(0.5f, 1, 1);
        slot->viewProjection = slot->view * slot->projection;
        slot->position = { 1, 2, 3 };
        return slot;
    }
};

void ExpectIdentity(const CMatrix& m)
{
    // Each element is compared with EXPECT_FLOAT_EQ, so small rounding still counts as identity.
    CMatrix identity;
    identity.Identity();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(identity.m[r][c], m.m[r][c]);
}

TEST_F(CameraTest, StartsWithIdentitiesAtTheOrigin)
{
    CMatrix p, v, vp, ivp;
    CameraGetMatrices(&p, &v, &vp, &ivp);
    for (const CMatrix* m : { &p, &v, &vp, &ivp })
        ExpectIdentity(*m);
    // The 9s show that the call writes the origin rather than leaving the buffer untouched.
    float position[3] = { 9, 9, 9 };
    CameraGetPosition(-1, position);
    EXPECT_EQ((std::vector<float> { 0, 0, 0 }), std::vector<float>(position, position + 3));
    EXPECT_TRUE(CameraIsVisible(nullptr));
    EXPECT_EQ(-1, Zoro3D_GetCurrentCamera());
}

TEST_F(CameraTest, SlotsThatAreNoneOrEmptyChangeNothing)
{
    ASSERT_TRUE(CameraSetSlot(4, NewSlot()));
    // Only slot 4 holds a camera after this, so every index in the loop below is either empty or
    // out of range.
    EXPECT_FALSE(CameraSetSlot(kCameraSlotCount, NewSlot())); // freed, not kept
    for (int32_t slot : { -1, 0, 31, 32, -7, 1000 }) {
        CameraApply(slot);
        // With no camera applied there is no current position either, so each of these reads gives
        // 0.
        EXPECT_TRUE(device_->calls.empty()) << slot;
        float position[3] = { 9, 9, 9 };
        CameraGetPosition(slot, position);
        EXPECT_FLOAT_EQ(0, position[0]) << slot;
    }
}

TEST_F(CameraTest, ApplyMakesTheSlotCurrentAndSetsTheDevice)
{
    ASSERT_TRUE(CameraSetSlot(4, NewSlot()));
    CameraApply(4);
    // Applying a slot sets two transform states, 2 and 3, in that order. The view read back keeps
    // the slot's -2 translation in y.
    const std::vector<DeviceCall> expected { { "set_transform", 2, 0, 0 }, { "set_transform", 3, 0, 0 } };
    EXPECT_EQ(expected, device_->calls);
    plat::gfx::Matrix view {};
    Zoro3D_GetDevice()->get_transform(plat::gfx::TransformState::View, &view);
    EXPECT_FLOAT_EQ(-2, FromDeviceMatrix(view).m[3][1]);

    const CameraState& s = CameraGetState();
    // Inverting x' = 0.5(x - 1) gives x = 2x' + 1, so m[0][0] is 2 and m[3][0] is 1. The same
    // inverse takes clip (1, 1, 1) to (3, 3, 4).
    EXPECT_FLOAT_EQ(2, s.inverseViewProjection.m[0][0]);
    EXPECT_FLOAT_EQ(1, s.inverseViewProjection.m[3][0]);
    // The frustum's far top-right corner: clip (1, 1, 1) back into the world.
    EXPECT_FLOAT_EQ(3, s.volume.corners[7][0]);
    EXPECT_FLOAT_EQ(3, s.volume.corners[7][1]);
    EXPECT_FLOAT_EQ(4, s.volume.corners[7][2]);

    // An empty slot answers with the current position, not zeros.
    float position[3] = {};
    CameraGetPosition(9, position);
    EXPECT_FLOAT_EQ(2, position[1]);
    // CameraGetPosition reads a filled slot's own position directly, so editing it takes effect
    // without another apply.
    CameraGetSlot(4)->position = { 7, 8, 9 };
    CameraGetPosition(4, position);
    EXPECT_FLOAT_EQ(8, position[1]);
}

TEST_F(CameraTest, AResetPutsTheCurrentCameraBack)
{
    ASSERT_TRUE(CameraSetSlot(2, NewSlot()));
    Zoro3D_ResetDevice(true);
    EXPECT_EQ(0u, device_->Count("set_transform")); // no current camera yet
    Zoro3D_SetCurrentCamera(2);
    // The calls are cleared so that the count covers only the second reset.
    device_->calls.clear();
    Zoro3D_ResetDevice(true);
    EXPECT_EQ(2u, device_->Count("set_transform"));
    plat::gfx::Matrix projection {};
    Zoro3D_GetDevice()->get_transform(plat::gfx::TransformState::Projection, &projection);
    EXPECT_FLOAT_EQ(0.5f, FromDeviceMatrix(projection).m[0][0]);
}

TEST_F(CameraTest, LightsStartDarkAndOff)
{
    float block[kLightParameterFloats];
    LightShaderParameter(block);
    std::vector<float> expected(kLightParameterFloats, 0.0f);
    for (uint32_t i = 0; i < kLightCount; ++i)
        expected[4 * i] = 1;
    expected[35] = 1; // specular alpha
    expected[39] = 1; // ambient alpha
    EXPECT_EQ(expected, std::vector<float>(block, block + kLightParameterFloats));
    EXPECT_EQ(kLightDirectional, LightGetSet().lights[2].type);
    EXPECT_FLOAT_EQ(1, LightGetSet().lights[2].ambient[0]);

    LightSet& set = LightGetSet();
    set.lights[1].direction = { 0, -1, 0.5f };
    set.lights[1].diffuse = { 0.2f, 0.4f, 0.6f, 1 };
    set.enabled[1] = 1;
    set.ambient = { 0.1f, 0.1f, 0.1f, 1 };
    LightShaderParameter(block);
    // The fourth float of the light's direction and diffuse entries comes out as 0, even though
    // the diffuse alpha was set to 1.
    EXPECT_EQ((std::vector<float> { 0, -1, 0.5f, 0 }), std::vector<float>(block + 4, block + 8));
    EXPECT_EQ((std::vector<float> { 0.2f, 0.4f, 0.6f, 0 }), std::vector<float>(block + 20, block + 24));
    EXPECT_FLOAT_EQ(0.1f, block[36]);
    LightInitialize();
    LightShaderParameter(block);
    // Initialising again zeroes light 1's diffuse green, which had been set to 0.4.
    EXPECT_FLOAT_EQ(0, block[21]);
    EXPECT_FLOAT_EQ(0.1f, block[36]); // the colours' r, g, b are left as they were
}

} // namespace
