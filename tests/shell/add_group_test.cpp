// The names of the groups a split "vimbral add" goes on in.
#include "shell/add_group.h"
#include <gtest/gtest.h>

TEST(NumberedGroupName, TheNumberGoesBehindTheNameCutToEight)
{
    struct Case {
        const char* base;
        int number;
        const char* name;
    };
    const Case cases[] = {
        {"trip", 2, "trip2"},         {"trip", 10, "trip10"},        {"holidays", 2, "holiday2"},
        {"holidays", 10, "holida10"}, {"HOLIDAYS", 123, "HOLID123"}, {"a", 400, "a400"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numbered_group_name(c.base, c.number), c.name) << c.base << " " << c.number;
    }
}
