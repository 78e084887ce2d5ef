// The fitter's own firmware update over the emulator (firmware_update_run.h) in Zendar.
#include "firmware_update_run.h"
#include "started_zendar.h"
#include <gtest/gtest.h>

namespace
{

class Zendar_Firmware_Update_E2E : public ::testing::TestWithParam<bool>, protected Started_Zendar
{
protected:
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
};

} // namespace

TEST_P(Zendar_Firmware_Update_E2E, TheUpdatedControllerIsNamedWithItsNewVersionNotAsAnotherController)
{
    Run_Firmware_Update(*this, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Order, Zendar_Firmware_Update_E2E, ::testing::Bool(), Firmware_Update_Order_Name);
