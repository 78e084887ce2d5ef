#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "program/program_link.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include <QFile>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// Sorvik over the emulator: the adjustment rows and the windows' reaction to the controller model.
class Sorvik_Adjustment_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
    // Sorvik connected over the emulator to a controller of `model` and `firmware`; `adjust` changes its state
    // before it starts.
    void Connect(const QString& model, int firmware, const std::function<void(Controller_State&)>& adjust = {})
    {
        Controller_State state = Controller_State::Defaults(model, firmware, Protocol_Class::Scripted);
        if (adjust)
            adjust(state);
        Controller = std::make_unique<Controller_Emulator>(state);
        QString error;
        ASSERT_TRUE(Controller->Open(&error)) << error.toStdString();
        const QString port = Base.filePath(QStringLiteral("ttyUSB0"));
        QFile::remove(port);
        ASSERT_TRUE(QFile::link(Controller->Device_Path(), port));
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), "Port_Name  " + port.toLocal8Bit() + " {}\n"));
        Context.Serial_Port_List = [port] { return QFile::exists(port) ? QStringList { port } : QStringList {}; };
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    }
    // A four-cylinder controller whose factor of cylinder 3 is 140 (1.09).
    void Connect_Four_Cylinders()
    {
        Connect(QStringLiteral("Dunmar"), 448, [](Controller_State& s) { s.Injector_Factors[2] = 140; });
        ASSERT_TRUE(test_support::Wait_Until([&] { return Program->Injectors_3D->Rows_Built() == 4; }, 10000));
    }
    bool Indic_Visible(const char* name) const
    {
        return Program->Form_3D_Indic->Find_As<Vector_Item>(QString::fromLatin1(name))->isVisible();
    }
    void Toggle_Mode()
    {
        auto* button = Program->Form_3D_Tools->Find_As<Vector_Button>(QStringLiteral("Button_3D_Tools_ADJ"));
        ASSERT_TRUE(button);
        button->Set_Pressed(!button->Is_Pressed());
        emit button->Clicked();
    }
    QString Gas_Text(int row) const { return Program->Injectors_3D->Row_At(row).Gas_Label->Text(); }
    // The factor writes as they reached the controller: code and the two factor bytes of each triple of the
    // chained write frames ('4').
    std::vector<std::array<int, 3>> Factor_Writes() const
    {
        std::vector<std::array<int, 3>> writes;
        for (const QByteArray& frame : Controller->Received_Frames()) {
            if (frame.size() < 5 || frame.at(1) != '4')
                continue;
            for (int i = 2; i + 2 < frame.size(); i += 3) {
                const int code = uint8_t(frame.at(i));
                if (code != 's' && code != 't' && code != 'u' && code != 0x7F)
                    break;
                writes.push_back({ code, uint8_t(frame.at(i + 1)), uint8_t(frame.at(i + 2)) });
            }
        }
        return writes;
    }
    std::unique_ptr<Controller_Emulator> Controller;
};

} // namespace

TEST_F(Sorvik_Adjustment_E2E, ModeReadsTheFactorsAndAPlusGoesOutASecondLater)
{
    Connect_Four_Cylinders();
    Toggle_Mode();
    ASSERT_TRUE(Program->In_Adjustment_Mode());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Gas_Text(2) == "1.09"; }, 10000)) << Gas_Text(2).toStdString();
    EXPECT_EQ(Gas_Text(0), "1.00");
    EXPECT_FALSE(Program->Form_CLB_3D->Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB"))->isEnabled());

    Controller->Clear_Records();
    Injector_Adjust_View_3D& view = *Program->Adjust_3D;
    emit view.Factor_Row_At(0).Plus->Clicked();
    EXPECT_EQ(Gas_Text(0), "1.01");
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Injector_Factors[0] == 129; }, 10000));
    // Cylinders 1 and 2, then 3 and 4: the read value of cylinder 3 goes back unchanged.
    const auto writes = Factor_Writes();
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0], (std::array<int, 3> { 's', 129, 128 }));
    EXPECT_EQ(writes[1], (std::array<int, 3> { 't', 140, 128 }));
    // The factor buttons rest after the send.
    EXPECT_FALSE(view.Factor_Row_At(1).Plus->isEnabled());
    ASSERT_TRUE(test_support::Wait_Until([&] { return view.Factor_Row_At(1).Plus->isEnabled(); }, 5000));

    emit view.Clear_Button()->Clicked();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            return Controller->State().Injector_Factors[0] == 128 && Controller->State().Injector_Factors[2] == 128;
        },
        10000));
    EXPECT_EQ(Gas_Text(2), "1.00");

    Toggle_Mode();
    EXPECT_FALSE(Program->In_Adjustment_Mode());
    EXPECT_EQ(view.Factor_Rows(), 0);
    EXPECT_TRUE(Program->Form_CLB_3D->Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB"))->isEnabled());
}

// Not run by default: the adjustment rows for the eye (/tmp/sorvik_adjustment_*.png).
TEST_F(Sorvik_Adjustment_E2E, DISABLED_Screenshots)
{
    Connect_Four_Cylinders();
    Toggle_Mode();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Gas_Text(2) == "1.09"; }, 10000));
    Program->Form_3D_Tools->grab().save(QStringLiteral("/tmp/sorvik_adjustment_rows.png"));
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        Program->Window_3D_Size_Main(size);
        QCoreApplication::processEvents();
        Program->Form_3D_Tools->grab().save(QStringLiteral("/tmp/sorvik_adjustment_tools_%1.png").arg(size.width()));
    }
}

TEST_F(Sorvik_Adjustment_E2E, ReducedModelHidesItsMissingReadingsAndAnotherBringsThemBack)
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
    const auto& available = Program->Form_3D_CFG->Model().Table.Element_Available;
    EXPECT_EQ(available[10], 0);
    EXPECT_EQ(available[114], 0);
    EXPECT_EQ(available[14], 1); // firmware 1.99 can use them
    EXPECT_EQ(available[15], 1);

    // Another controller on the same program: everything comes back.
    Context.Link.KR_Model = false;
    Context.Link.Firmware_Version = 448;
    Program->KR_3D_Apply_Model();
    EXPECT_TRUE(map_points->isEnabled());
    EXPECT_TRUE(Program->Form_CLB_3D->Find_As<Vector_Item>(QStringLiteral("Label_CLB_3D_PressColl"))->isVisible());
    EXPECT_EQ(Program->Form_CLB_3D->HUD().Title(), Context.Lang_Text(QStringLiteral("Form_CLB_3D")));
    EXPECT_EQ(available[10], 1);
    EXPECT_EQ(available[14], 0);
}

TEST_F(Sorvik_Adjustment_E2E, FullControllerShowsEverything)
{
    Connect(QStringLiteral("Dunmar"), 448);
    ASSERT_FALSE(Context.Link.KR_Model);
    EXPECT_TRUE(Program->Form_CLB_3D->Find_As<Vector_Item>(QStringLiteral("Button_CLB_3D_Count"))->isEnabled());
    EXPECT_EQ(Program->Form_CLB_3D->HUD().Title(), Context.Lang_Text(QStringLiteral("Form_CLB_3D")));
    EXPECT_EQ(Program->Form_3D_CFG->Model().Table.Element_Available[10], 1);
}

// Not run by default: the main window for the reduced model (/tmp/sorvik_kr_main_*.png).
TEST_F(Sorvik_Adjustment_E2E, DISABLED_KR_Screenshots)
{
    Connect(QStringLiteral("DunmarKR"), 199);
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        Program->Window_3D_Size_Main(size);
        QCoreApplication::processEvents();
        Program->Form_CLB_3D->grab().save(QStringLiteral("/tmp/sorvik_kr_main_%1.png").arg(size.width()));
    }
}
