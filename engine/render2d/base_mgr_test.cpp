/*
 * Tests the manager base. They cover list order and the manager's reference count as objects come
 * and go, the logged creation pattern, sharing by name that ignores ASCII case but keeps Shift-JIS
 * double bytes exact, device loss and reset passed on in creation order, finalisation that
 * destroys unheld objects and detaches held ones, managers without a device, and a device object's
 * own error text. Widget records lost, reset and destroyed events by name in g_events. WidgetMgr
 * offers a file creation shared by name and a plain logged creation. Each ManagerTest makes a
 * headless 64 x 64 device, puts a WidgetMgr in g_widgets, and checks the device count going 2 then
 * back to 1.
 */
#include "engine/render2d/base_mgr.h"

#include "engine/render2d/log_capture_test_support.h"
#include "engine/render2d/zoro3d_texts.h"
#include "engine/render2d/zoro_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests only compare this value with what GetWindowHandle returns.
void* const kWindow = reinterpret_cast<void*>(0x1234);

// A small headless software device created for kWindow.
ZoroDevice* MakeDevice()
{
    ZoroDirect3D direct3d(plat::gfx::System::create());
    plat::gfx::PresentParams params;
    params.back_buffer_width = 64;
    params.back_buffer_height = 64;
    ZoroDevice* device = nullptr;
    // The result is not checked here; the callers assert that the device is not null.
    direct3d.create_device(0, plat::gfx::DeviceType::Hal, kWindow, 0, &params, &device);
    return device;
}

// Cleared in SetUp and before each sequence a test checks.
std::vector<std::string> g_events;

class Widget : public CDeviceObject {
public:
    explicit Widget(CBaseMgr* manager)
        : CDeviceObject(manager)
    {
    }
    void OnLostDevice() override { g_events.push_back(std::string("lost ") + GetName()); }
    void OnResetDevice() override { g_events.push_back(std::string("reset ") + GetName()); }
    // Returns its argument, so a test chooses whether the creation succeeds or fails.
    bool Create(bool ok) { return ok; }

protected:
    // Protected as in the base, so a Widget is ended by Release or by its manager, not by an
    // outside delete.
    ~Widget() override { g_events.push_back(std::string("destroyed ") + GetName()); }
};

class WidgetMgr : public CDeviceObjectMgr {
public:
    using CDeviceObjectMgr::CDeviceObjectMgr;

    // A creation shared by name, as the image managers do it.
    Widget* CreateFromFile(const char* file, bool ok)
    {
        // FindShared adds a reference, so a second creation under the same name returns the same
        // pointer and logs nothing.
        if (Widget* shared = FindShared<Widget>(this, file))
            return shared;
        Widget* widget = NewObject<Widget>(this);
        if (!widget)
            return nullptr;
        LogCreateFromFile("CWidget::CreateFromFile", file);
        // The file name is set only on success, so a failed widget can never be found by name.
        return FinishCreate(widget, widget->Create(ok), file);
    }
    Widget* Create(bool ok)
    {
        return CreateLogged<Widget>(this, "CWidget::Create", [ok](Widget& widget) { return widget.Create(ok); });
    }
};

// Keeps CBaseMgr's no-op device loss and reset.
class PlainMgr : public CBaseMgr {
public:
    using CBaseMgr::CBaseMgr;
};

WidgetMgr* g_widgets = nullptr;

class ManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_events.clear();
        device_ = MakeDevice();
        ASSERT_NE(device_, nullptr);
        ASSERT_TRUE(ManagerInitialize(g_widgets, device_));
        // Two references: the test's own plus the manager's.
        EXPECT_EQ(device_->ref_count(), 2u);
    }
    void TearDown() override
    {
        ManagerFinalize(g_widgets);
        EXPECT_EQ(g_widgets, nullptr);
        // Falls back to 1 once the manager's destructor releases the device.
        EXPECT_EQ(device_->ref_count(), 1u);
        device_->release();
    }
    Widget* Named(const char* name)
    {
        Widget* widget = g_widgets->Create(true);
        // Create leaves the name empty, so the name is set afterwards.
        widget->SetName(name);
        return widget;
    }
    ZoroDevice* device_ = nullptr;
    LogCapture log_;
};

TEST_F(ManagerTest, ObjectsJoinInCreationOrderAndHoldTheManager)
{
    Widget* a = Named("a");
    Widget* b = Named("b");
    Widget* c = Named("c");
    EXPECT_EQ(g_widgets->GetCount(), 3u);
    // One base reference plus one for each of the three live objects.
    EXPECT_EQ(g_widgets->GetRefCount(), 4u);
    EXPECT_EQ(g_widgets->GetTop(), a);
    EXPECT_EQ(a->GetManager(), g_widgets);
    EXPECT_EQ(a->GetDevicePointer(), device_);
    EXPECT_EQ(a->GetWindowHandle(), kWindow);

    b->Release();
    EXPECT_EQ(g_widgets->GetCount(), 2u);
    EXPECT_EQ(g_widgets->GetRefCount(), 3u);
    // Erasing b links a straight to c.
    EXPECT_EQ(CBaseList::GetNext(a), c);
    a->Release();
    c->Release();
    EXPECT_EQ(g_widgets->GetRefCount(), 1u);
}

TEST_F(ManagerTest, CreationLogsAroundTheObjectsCreate)
{
    Widget* good = g_widgets->Create(true);
    ASSERT_NE(good, nullptr);
    // A creation without a name leaves the name empty.
    EXPECT_STREQ(good->GetName(), "");
    EXPECT_EQ(g_widgets->Create(false), nullptr);
    EXPECT_EQ(g_widgets->GetCount(), 1u);
    // The operation and its result share one line, ended by a single line break.
    EXPECT_EQ(log_.Take(),
        "[blue]CWidget::Create[/][green]Success![/]\n"
        "[blue]CWidget::Create[/][red]Failed![/]\n");
    good->Release();
}

TEST_F(ManagerTest, FilesAreSharedByNameWithoutRegardToCase)
{
    Widget* first = g_widgets->CreateFromFile("Resource/BMP/Title.png", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(log_.Take(), "[blue]CWidget::CreateFromFile[/] : [ Resource/BMP/Title.png ] : [green]Success![/]\n");

    Widget* again = g_widgets->CreateFromFile("resource/bmp/TITLE.PNG", true);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->GetRefCount(), 2u);
    EXPECT_EQ(g_widgets->GetCount(), 1u);
    // A shared hit creates nothing and so writes no log line.
    EXPECT_EQ(log_.Take(), "");

    // A failed creation is released and leaves no name behind to be found.
    EXPECT_EQ(g_widgets->CreateFromFile("missing.png", false), nullptr);
    EXPECT_EQ(g_widgets->GetCount(), 1u);
    EXPECT_EQ(g_widgets->SearchByName("missing.png"), nullptr);
    // The base reference plus first's; the failed widget took its reference away with it.
    EXPECT_EQ(g_widgets->GetRefCount(), 2u);
    first->Release();
    // Two releases to match the creation and the shared hit.
    first->Release();
}

// Only single-byte letters fold: the second byte of a double-byte character is compared as it is,
// so "\x83\x41" (a katakana) and "\x83\x61" (another one) are two names, while the letters
// around them still match without regard to case.
TEST_F(ManagerTest, DoubleByteCharactersAreNamesOfTheirOwn)
{
    Widget* a = g_widgets->CreateFromFile("Chara/\x83\x41.png", true);
    Widget* other = g_widgets->CreateFromFile("Chara/\x83\x61.png", true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(a, other);
    EXPECT_EQ(g_widgets->GetCount(), 2u);
    EXPECT_EQ(g_widgets->SearchByName("CHARA/\x83\x41.PNG"), a);
    EXPECT_EQ(g_widgets->SearchByName("chara/\x83\x61.png"), other);
    // A lead byte at the very end is a character of its own, and a text that stops there is shorter.
    EXPECT_EQ(g_widgets->SearchByName("Chara/\x83"), nullptr);
    // Each widget holds two references, its creation plus one SearchByName hit.
    for (int i = 0; i < 2; ++i) {
        a->Release();
        other->Release();
    }
}

TEST_F(ManagerTest, LossAndResetVisitObjectsInCreationOrder)
{
    Widget* a = Named("a");
    Widget* b = Named("b");
    g_events.clear();
    g_widgets->OnLostDevice();
    g_widgets->OnResetDevice();
    // Loss visits every object before reset visits any, each pass in creation order.
    EXPECT_EQ(g_events, (std::vector<std::string> { "lost a", "lost b", "reset a", "reset b" }));
    a->Release();
    b->Release();
}

TEST_F(ManagerTest, PlainManagersIgnoreDeviceLoss)
{
    PlainMgr* plain = nullptr;
    ASSERT_TRUE(ManagerInitialize(plain, device_));
    // Constructed directly; the constructor alone lists it on the manager, as its destruction in
    // ManagerFinalize shows.
    auto* widget = new Widget(plain);
    widget->SetName("w");
    g_events.clear();
    plain->OnLostDevice();
    plain->OnResetDevice();
    EXPECT_TRUE(g_events.empty());
    void* window = plain->GetWindowHandle();
    EXPECT_EQ(window, kWindow);
    ZoroDevice* held = nullptr;
    ASSERT_TRUE(plain->GetDevice(&held));
    EXPECT_EQ(held, device_);
    // Four references: the test, g_widgets, plain and held.
    EXPECT_EQ(device_->ref_count(), 4u);
    held->release();
    ManagerFinalize(plain);
    EXPECT_EQ(g_events, std::vector<std::string> { "destroyed w" });
}

TEST_F(ManagerTest, FinaliseDestroysUnheldObjectsAndDetachesHeldOnes)
{
    // a and c keep only their creation reference, so the finaliser's single release ends them;
    // kept has a second one.
    Named("a");
    Widget* kept = Named("kept");
    Named("c");
    kept->AddRef();
    g_events.clear();
    ManagerFinalize(g_widgets);
    EXPECT_EQ(g_events, (std::vector<std::string> { "destroyed a", "destroyed c" }));
    // The survivor no longer points at the dead manager and goes quietly later.
    EXPECT_EQ(kept->GetManager(), nullptr);
    EXPECT_EQ(kept->GetDevicePointer(), nullptr);
    EXPECT_EQ(kept->GetWindowHandle(), nullptr);
    EXPECT_EQ(kept->GetRefCount(), 1u);
    // The last release touches no manager and no list.
    EXPECT_EQ(kept->Release(), 0u);
    EXPECT_EQ(g_events.back(), "destroyed kept");
}

TEST(ManagerGlobals, FinaliseWithoutInitialiseIsSafe)
{
    PlainMgr* none = nullptr;
    ManagerFinalize(none);
    EXPECT_EQ(none, nullptr);
    // A manager without a device answers as such.
    ASSERT_TRUE(ManagerInitialize(none, nullptr));
    ZoroDevice* device = nullptr;
    EXPECT_FALSE(none->GetDevice(&device));
    EXPECT_EQ(none->GetWindowHandle(), nullptr);
    ManagerFinalize(none);
}

TEST(DeviceObject, ErrorTextUsesItsOwnBuffer)
{
    ZoroDevice* device = MakeDevice();
    PlainMgr* manager = nullptr;
    ASSERT_TRUE(ManagerInitialize(manager, device));
    auto* widget = new Widget(manager);
    // The object writes its text into its own buffer, so the pointer differs from the module-wide
    // Zoro3D_GetError text.
    const char* own = widget->GetErrorText(0x88760868);
    const char* shared = Zoro3D_GetError(0x1234);
    EXPECT_NE(own, shared);
    EXPECT_STREQ(own, "デバイスが失われていて、現時点では復元できないため、レンダリングは不可能である。");
    EXPECT_STREQ(shared, "未知のエラー。");
    widget->Release();
    ManagerFinalize(manager);
    device->release();
}

} // namespace
