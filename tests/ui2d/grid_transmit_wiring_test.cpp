#include "link/transmit_now.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_link_host.h"
#include "ui2d/forms/viretogas_program.h"
#include "ui2d/program_context.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// ViretoGAS started in an empty base folder; its link host answers for the grid and the immediate transmission.
class Grid_Transmit_Wiring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Old_Current = QDir::currentPath();
        QDir::setCurrent(Base.path());
        QDir(Base.path()).mkpath("Config");
        QFile ini(Base.filePath("ViretoGAS.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("Show_New_Car   False {}\n");
        ini.close();
        Context.Install_Folder = Base.path();
        Program = std::make_unique<ViretoGAS_Program>(Context, QStringList { Base.filePath("ViretoGAS") });
        Program->Start();
    }
    void TearDown() override
    {
        Program.reset();
        QDir::setCurrent(Old_Current);
    }

    QTemporaryDir Base;
    QString Old_Current;
    Program_Context Context;
    std::unique_ptr<ViretoGAS_Program> Program;
};

} // namespace

TEST_F(Grid_Transmit_Wiring, Grid_Goes_Only_To_Firmware_That_Has_It)
{
    ViretoGAS_Link_Host& host = *Program->Host();
    Context.Calibration.Grid.RPM_Grid_In_Use = true;
    Context.Link.Link_Connected = false;
    EXPECT_TRUE(host.Grid_In_Use());
    Context.Link.Link_Connected = true;
    Context.Link.Firmware_Version = 201; // no grid
    EXPECT_FALSE(host.Grid_In_Use());
    Context.Link.Firmware_Version = 450;
    EXPECT_TRUE(host.Grid_In_Use());
    EXPECT_EQ(host.Grid_Send_Image().size(), 364);
    Context.Link.Firmware_Version = 350;
    Context.Calibration.Grid.RPM_Grid_Default(true);
    const QByteArray image = host.Grid_Send_Image();
    ASSERT_EQ(image.size(), 126);
    // A received image of a size the grid cannot hold leaves it as it was.
    host.Grid_From_Image(14, 24, QByteArray(400, char(1)));
    EXPECT_EQ(Context.Calibration.Grid.Cols(), 8);
    host.Grid_From_Image(8, 12, image.mid(2));
    EXPECT_EQ(host.Grid_Send_Image(), image);
}

TEST_F(Grid_Transmit_Wiring, The_Page_Sends_Through_The_Immediate_Transmission)
{
    ViretoGAS_Link_Host& host = *Program->Host();
    ASSERT_EQ(Context.Transmit_Now, &host.Transmit_Now());
    Context.Link.Link_Connected = true;
    Context.Settings->Transmit_Now = false;
    Context.Transmit_Now->Transmit_Item_Now(66);
    EXPECT_FALSE(host.Transmit_Now_Running());
    Context.Settings->Transmit_Now = true;
    EXPECT_TRUE(host.CFG_Changes_Enabled());
    // The window as it is with a controller answering.
    Program->Windows.Form_ViretoGAS->Panel_ViretoGAS->setEnabled(true);
    EXPECT_TRUE(host.Main_Window_Enabled());
    EXPECT_TRUE(host.Link_Connected());
    Context.Transmit_Now->Transmit_Item_Now(66);
    EXPECT_TRUE(host.Transmit_Now_Running());
    EXPECT_EQ(host.Transmit_Now().Transmit_Now_Code, 66);
    // A disabled main window sends nothing.
    Program->Windows.Form_ViretoGAS->Panel_ViretoGAS->setEnabled(false);
    EXPECT_FALSE(host.Main_Window_Enabled());
}
