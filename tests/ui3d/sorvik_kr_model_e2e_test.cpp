/*
 * Runs the started program against an emulated controller and checks which 3D readings and
 * controls are offered for a reduced model and for a full one. Connect builds the emulator,
 * publishes its device under a fixed port name, writes that name to the settings and starts the
 * program. The tests then read the link state in Context and the resulting state of the forms.
 * Connect has to come first in a test, because the forms are reached through Program.
 */
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "program/program_link.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_clb_3d.h"
#include <QFile>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Sorvik_KR_Model_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    // Program is inherited, and base members outlive those of this class. Without this reset, the
    // emulator would be destroyed while the program was still using its port.
    void TearDown() override { Program.reset(); }
    void Connect(const QString& model, int firmware)
    {
        Controller = std::make_unique<Controller_Emulator>(
            Controller_State::Defaults(model, firmware, Protocol_Class::Scripted));
        QString error;
        ASSERT_TRUE(Controller->Open(&error)) << error.toStdString();
        const QString port = Base.filePath(QStringLiteral("ttyUSB0"));
        // QFile::link does not overwrite an existing name, so a leftover link would make the next
        // assertion fail.
        QFile::remove(port);
        ASSERT_TRUE(QFile::link(Controller->Device_Path(), port));
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), "Port_Name  " + port.toLocal8Bit() + " {}\n"));
        // Set before Start_Program so the program finds this port from the beginning.
        // QFile::exists follows the link, so the list becomes empty when the emulated device goes
        // away.
        Context.Serial_Port_List = [port] { return QFile::exists(port) ? QStringList { port } : QStringList {}; };
        Start_Program();
        // The connection completes some time after startup. Waiting up to 20 seconds keeps the
        // tests from reading the model flag and firmware version too early.
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    }
    bool Indic_Visible(const char* name) const
    {
        return Program->Form_3D_Indic->Find_As<Vector_Item>(QString::fromLatin1(name))->isVisible();
    }
    std::unique_ptr<Controller_Emulator> Controller;
};

} // namespace

TEST_F(Sorvik_KR_Model_E2E, ReducedModelHidesItsMissingReadingsAndAnotherBringsThemBack)
{
    Connect(QStringLiteral("DunmarKR"), 199);
    ASSERT_TRUE(Context.Link.KR_Model);
    EXPECT_FALSE(Indic_Visible("HudLabel_3D_Indic_PressColl_Data"));
    EXPECT_FALSE(Indic_Visible("HudLabel_3D_Indic_TempInside_Text"));
    auto* map_points = Program->Form_CLB_3D->Find_As<Vector_Check_Box>(QStringLiteral("CheckBox_CLB_3D_Map_Points"));
    ASSERT_TRUE(map_points);
    EXPECT_FALSE(map_points->isEnabled());
    EXPECT_FALSE(map_points->Is_Checked());
    EXPECT_FALSE(Program->Form_CLB_3D->Find_As<Vector_Item>(QStringLiteral("Button_CLB_3D_Count"))->isEnabled());
    EXPECT_FALSE(Program->Form_CLB_3D->Find_As<Vector_Item>(QStringLiteral("Label_CLB_3D_PressColl"))->isVisible());
    EXPECT_EQ(Program->Form_CLB_3D->HUD().Title(), Context.Lang_Text(QStringLiteral("Form_CLB_3D_KR")));
    // Held by reference, so the checks after KR_3D_Apply_Model see the updated table.
    const auto& available = Program->Form_3D_CFG->Model().Table.Element_Available;
    EXPECT_EQ(available[10], 0);
    EXPECT_EQ(available[114], 0);
    EXPECT_EQ(available[14], 1); // firmware 1.99 can use them
    EXPECT_EQ(available[15], 1);

    // Another controller on the same program: everything comes back.
    Context.Link.KR_Model = false;
    // The emulator still plays the reduced model; only the link fields change. Both must be set
    // before KR_3D_Apply_Model, which brings the existing forms in line with them. Element 10 goes
    // from 0 to 1, while element 14 goes from 1 to 0.
    Context.Link.Firmware_Version = 448;
    Program->KR_3D_Apply_Model();
    EXPECT_TRUE(map_points->isEnabled());
    EXPECT_TRUE(Program->Form_CLB_3D->Find_As<Vector_Item>(QStringLiteral("Label_CLB_3D_PressColl"))->isVisible());
    EXPECT_EQ(Program->Form_CLB_3D->HUD().Title(), Context.Lang_Text(QStringLiteral("Form_CLB_3D")));
    EXPECT_EQ(available[10], 1);
    EXPECT_EQ(available[14], 0);
}

// Covers a full controller from startup, where the previous test reaches that state by switching.
TEST_F(Sorvik_KR_Model_E2E, FullControllerShowsEverything)
{
    Connect(QStringLiteral("Dunmar"), 448);
    ASSERT_FALSE(Context.Link.KR_Model);
    EXPECT_TRUE(Program->Form_CLB_3D->Find_As<Vector_Item>(QStringLiteral("Button_CLB_3D_Count"))->isEnabled());
    EXPECT_EQ(Program->Form_CLB_3D->HUD().Title(), Context.Lang_Text(QStringLiteral("Form_CLB_3D")));
    EXPECT_EQ(Program->Form_3D_CFG->Model().Table.Element_Available[10], 1);
}

// Not run by default: the main window for the reduced model (/tmp/sorvik_kr_main_*.png).
TEST_F(Sorvik_KR_Model_E2E, DISABLED_Screenshots)
{
    Connect(QStringLiteral("DunmarKR"), 199);
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        Program->Window_3D_Size_Main(size);
        // Delivers pending resize and layout events before the grab. The width then names the
        // image, for example sorvik_kr_main_1366.png.
        QCoreApplication::processEvents();
        Program->Form_CLB_3D->grab().save(QStringLiteral("/tmp/sorvik_kr_main_%1.png").arg(size.width()));
    }
}
