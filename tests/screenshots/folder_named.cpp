// The program draws for a person to look at and nothing else: without a folder named for the pictures it has
// nothing to do, and says so instead of drawing into nowhere.
#include "screenshots.h"
#include <gtest/gtest.h>

namespace
{
class Folder_Named : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!test_support::Screenshots_Wanted())
            GTEST_SKIP() << "no folder named for the pictures: tools/screenshots.sh FOLDER names one";
    }
};

[[maybe_unused]] const ::testing::Environment* const Registered = ::testing::AddGlobalTestEnvironment(new Folder_Named);
} // namespace
