#include "engine/core/slot_table.h"

#include <gtest/gtest.h>

namespace {

struct Counted {
    static inline int alive = 0;
    int value = 0;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};

TEST(SlotTableTest, HandsOutTheFirstEmptyPlaceAndReadsBadHandlesAsEmpty)
{
    SlotTable<Counted, 3> table;
    for (uint32_t handle : { 0u, 1u, 3u, 0xFFFFFFFFu })
        EXPECT_EQ(table.Find(handle), nullptr) << handle;

    EXPECT_EQ(table.Alloc(), 0u);
    EXPECT_EQ(table.Alloc(), 1u);
    EXPECT_EQ(table.Alloc(), 2u);
    EXPECT_EQ(table.Alloc(), std::nullopt); // full
    EXPECT_EQ(Counted::alive, 3);
    table.Find(1)->value = 7;

    // A freed place is the next one handed out, as new; the others keep what they hold.
    table.Free(1);
    table.Free(3); // out of range: nothing happens
    EXPECT_EQ(Counted::alive, 2);
    EXPECT_EQ(table.Find(1), nullptr);
    EXPECT_EQ(table.Alloc(), 1u);
    ASSERT_NE(table.Find(1), nullptr);
    EXPECT_EQ(table.Find(1)->value, 0);
    EXPECT_NE(table.Find(0), nullptr);
    EXPECT_EQ(table.Find(3), nullptr);

    table.Clear();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_EQ(table.Alloc(), 0u);
}

} // namespace
