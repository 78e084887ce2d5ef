// The fitter's own firmware update over the emulator (firmware_update_run.h) in ViretoGAS, started without its
// start panel.
#include "firmware_update_run.h"
#include "started_viretogas.h"
#include <gtest/gtest.h>

namespace
{

class Firmware_Update_E2E : public ::testing::TestWithParam<bool>, protected Started_ViretoGAS
{
protected:
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
};

} // namespace

TEST_P(Firmware_Update_E2E, TheUpdatedControllerIsNamedWithItsNewVersionNotAsAnotherController)
{
    Run_Firmware_Update(*this, GetParam(), "Show_New_Car True {}\n");
}

INSTANTIATE_TEST_SUITE_P(Order, Firmware_Update_E2E, ::testing::Bool(), Firmware_Update_Order_Name);
