#include "engine/core/RecentEntries.h"

#include <gtest/gtest.h>

using engine::RecentEntries;

// Up to twice the kept count everything stays; past that the oldest kept-count go at once, the
// rest stays in order, and clearing starts the count again.
TEST(RecentEntriesTest, KeepsAtLeastTheLastEntriesAndCountsTheDropped) {
    constexpr size_t kKept = RecentEntries<size_t>::kKept;
    RecentEntries<size_t> record;
    for (size_t i = 0; i < 2 * kKept; ++i) record.push_back(i);
    EXPECT_EQ(record.entries().size(), 2 * kKept);
    EXPECT_EQ(record.dropped(), 0u);
    for (size_t i = 2 * kKept; i < 2 * kKept + 5; ++i) record.push_back(i);
    EXPECT_EQ(record.dropped(), kKept);
    ASSERT_EQ(record.entries().size(), kKept + 5);
    EXPECT_EQ(record.entries().front(), kKept);
    EXPECT_EQ(record.entries().back(), 2 * kKept + 4);
    record.clear();
    EXPECT_TRUE(record.entries().empty());
    EXPECT_EQ(record.dropped(), 0u);
}
