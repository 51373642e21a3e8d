/*
 * Tests for CBaseObject's reference count, its parent/child tree and name cutting, for CBaseList's
 * intrusive links, and for CClassId's identity comparison. Probe writes each destruction into a
 * counter the test owns, so a test can see exactly when Release or a parent's teardown destroys an
 * object. Bag is a plain CBaseList subclass that the tests create lists from. ListTest builds
 * three Probes in one Bag before each test, and releases all of them and then the list afterwards,
 * so each list test starts from the order 0, 1, 2.
 */
#include "engine/render2d/base_object.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Counts its own destruction.
class Probe : public CBaseObject {
public:
    // A null counter lets a test make objects whose destruction it does not count.
    explicit Probe(int* destroyed = nullptr)
        : destroyed_(destroyed)
    {
    }

protected:
    ~Probe() override
    {
        if (destroyed_)
            ++*destroyed_;
    }

private:
    int* destroyed_;
};

// Adds nothing to CBaseList; the tests create their lists as Bags.
class Bag : public CBaseList {
public:
    ~Bag() override = default;
};

TEST(BaseObject, ReferenceCountFromBirthToDestruction)
{
    int destroyed = 0;
    auto* object = new Probe(&destroyed);
    EXPECT_EQ(object->GetRefCount(), 1u);
    EXPECT_EQ(object->GetChildCount(), 0u);
    EXPECT_EQ(object->GetChild(), nullptr);
    EXPECT_STREQ(object->GetName(), "");
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(destroyed, 1);
}

// Pushes the count to 20000, so the first Release leaves 19999, which is above 10000: Release
// answers 0 but the object lives on, as the counter and GetRefCount show.
TEST(BaseObject, ImplausibleCountsReadAsZeroWithoutDestroying)
{
    int destroyed = 0;
    auto* object = new Probe(&destroyed);
    while (object->GetRefCount() < 20000)
        object->AddRef();
    EXPECT_EQ(object->Release(), 0u); // 19999 is above the plausible range
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->GetRefCount(), 19999u);
    // Counting back down to 1 shows that the answer of 0 was only a report, and the last Release
    // still destroys exactly once.
    while (object->GetRefCount() > 1)
        object->Release();
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(destroyed, 1);
}

// The parent holds the references that AddChild took over, so releasing it destroys a and b along
// with itself (3). kept had a second reference, so it survives, cut loose with no parent, no
// sibling and a count of 1.
TEST(BaseObject, ParentDestroysChildrenNobodyElseHolds)
{
    int destroyed = 0;
    auto* parent = new Probe(&destroyed);
    auto* a = new Probe(&destroyed);
    auto* b = new Probe(&destroyed);
    auto* kept = new Probe(&destroyed);
    parent->AddChild(a);
    parent->AddChild(kept);
    parent->AddChild(b);
    EXPECT_EQ(parent->GetChildCount(), 3u);
    EXPECT_EQ(parent->GetChild(), a);
    EXPECT_EQ(a->GetNext(), kept);
    EXPECT_EQ(kept->GetNext(), b);
    EXPECT_EQ(b->GetParent(), parent);

    kept->AddRef(); // a second holder
    parent->Release();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetRefCount(), 1u);
    EXPECT_EQ(kept->GetNext(), nullptr);
    kept->Release();
    EXPECT_EQ(destroyed, 4);
}

// Each kid starts at 2: one reference is the test's and one was handed to the parent. So two
// Releases destroy a kid while the parent is still alive, and the parent's chain must close over
// it.
TEST(BaseObject, DestroyedChildLeavesItsParentsChain)
{
    auto* parent = new Probe;
    std::vector<Probe*> kids { new Probe, new Probe, new Probe };
    for (Probe* kid : kids) {
        kid->AddRef(); // held by the test as well as by the parent
        parent->AddChild(kid);
    }
    // Middle, then first: the chain closes over each gap.
    kids[1]->Release();
    kids[1]->Release();
    EXPECT_EQ(parent->GetChildCount(), 2u);
    EXPECT_EQ(kids[0]->GetNext(), kids[2]);
    kids[0]->Release();
    kids[0]->Release();
    EXPECT_EQ(parent->GetChild(), kids[2]);
    EXPECT_EQ(parent->GetChildCount(), 1u);
    // The parent drops its reference on kids[2] and clears its parent link; the test's own
    // reference keeps it alive until the next line.
    parent->Release();
    EXPECT_EQ(kids[2]->GetParent(), nullptr);
    kids[2]->Release();
}

TEST(BaseObject, LongNamesAreCutAtACharacterBoundary)
{
    auto* object = new Probe;
    object->SetName("texture.png");
    EXPECT_STREQ(object->GetName(), "texture.png");

    // 258 single bytes and then a double-byte character that does not fit whole.
    std::string name(258, 'a');
    name += "表";
    ASSERT_EQ(name.size(), 260u);
    object->SetName(name.c_str());
    EXPECT_EQ(std::string(object->GetName()), std::string(258, 'a'));

    // Plain single bytes are cut at the full 259.
    object->SetName(std::string(400, 'b').c_str());
    EXPECT_EQ(std::string(object->GetName()).size(), 259u);
    object->Release();
}

class ListTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (auto*& object : objects_) {
            object = new Probe;
            list_->InsertEnd(object);
        }
    }
    void TearDown() override
    {
        for (auto* object : objects_)
            object->Release();
        list_->Release();
    }
    // Walks head to tail and checks the backward links and the count on the way.
    std::vector<CBaseObject*> Walk() const
    {
        std::vector<CBaseObject*> order;
        CBaseObject* prev = nullptr;
        for (CBaseObject* object = list_->GetTop(); object; object = CBaseList::GetNext(object)) {
            EXPECT_EQ(CBaseList::GetPrev(object), prev);
            order.push_back(object);
            prev = object;
        }
        EXPECT_EQ(list_->GetTail(), prev);
        EXPECT_EQ(list_->GetCount(), order.size());
        return order;
    }
    Bag* list_ = new Bag;
    std::array<Probe*, 3> objects_ {};
};

TEST_F(ListTest, InsertEndKeepsOrder)
{
    EXPECT_EQ(Walk(), (std::vector<CBaseObject*> { objects_[0], objects_[1], objects_[2] }));
}

// Erases the middle, then the head, then a freshly appended tail, and finally the only element,
// checking head, tail and count after each step.
TEST_F(ListTest, EraseHeadTailMiddleAndOnly)
{
    list_->Erase(objects_[1]);
    EXPECT_EQ(Walk(), (std::vector<CBaseObject*> { objects_[0], objects_[2] }));
    list_->Erase(objects_[0]);
    EXPECT_EQ(Walk(), (std::vector<CBaseObject*> { objects_[2] }));
    list_->InsertEnd(objects_[1]);
    list_->Erase(objects_[1]);
    EXPECT_EQ(Walk(), (std::vector<CBaseObject*> { objects_[2] }));
    list_->Erase(objects_[2]);
    EXPECT_EQ(Walk(), std::vector<CBaseObject*> {});
    EXPECT_EQ(list_->GetTop(), nullptr);
}

// The list held no references, so the counts stay 2 and 1 after Clear. The cleared object can then
// join another list, and destroying that list leaves it at 1 as well.
TEST_F(ListTest, ClearAndDestructionLeaveTheObjectsAlone)
{
    objects_[0]->AddRef();
    list_->Clear();
    EXPECT_EQ(list_->GetCount(), 0u);
    EXPECT_EQ(list_->GetTop(), nullptr);
    EXPECT_EQ(objects_[0]->GetRefCount(), 2u);
    EXPECT_EQ(objects_[1]->GetRefCount(), 1u);
    objects_[0]->Release();

    auto* other = new Bag;
    other->InsertEnd(objects_[1]);
    other->Release();
    EXPECT_EQ(objects_[1]->GetRefCount(), 1u);
}

// copy has the same text as ClassIdFrame but is a different instance, so it does not compare
// equal; only the instance itself matches.
TEST(ClassId, ComparesByIdentityNotText)
{
    const CClassId copy("VozIruri::CFrame");
    EXPECT_TRUE(ClassIdFrame.IsEqual(ClassIdFrame));
    EXPECT_FALSE(ClassIdFrame.IsEqual(copy));
    EXPECT_FALSE(ClassIdFrame.IsEqual(ClassIdBaseMesh));
    EXPECT_STREQ(copy.GetText(), "VozIruri::CFrame");
    EXPECT_STREQ(ClassIdAnimationSet.GetText(), "VozIruri::AnimasionSet");
    EXPECT_STREQ(ClassIdMaterial.GetText(), "VozIruri::CMaterial");
}

} // namespace
