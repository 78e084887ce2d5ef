// Sorvik's rows of the table of another controller at the port (see another_controller_table.h).
#include "another_controller_table.h"
#include "answered_file_dialogs.h"
#include "screenshots.h"
#include "started_sorvik.h"
#include "ui3d/config_window/element_ids.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"

namespace
{

class Sorvik_Another_Controller_E2E : public ::testing::TestWithParam<another_controller::Case>,
                                      protected another_controller::Table<Started_Sorvik>
{
protected:
    void TearDown() override { TearDown_Program(); }
    void Start(const QByteArray& port) override
    {
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"),
            another_controller::Line("Port_Name", port) + another_controller::Line("Search_Port", "False")));
        Start_Program();
    }
    // On the configuration window's second page, as the fitter selects the value and steps it.
    void Step_RPM() override
    {
        TForm_3D_CFG& window = *Program->Form_3D_CFG;
        window.Open_3D_CFG_Window(true, false, 1);
        window.Select_Menu_Item(2);
        ASSERT_TRUE(
            test_support::Wait_Until([&] { return window.isVisible() && window.Model().Current_Page_Id == 2; }, 2000));
        const int position = window.Model().Table.Find_Element(Element_PG_RPM);
        ASSERT_GT(position, 0);
        window.Select_3D_CFG_Element(position, 0);
        window.Step_3D_CFG_Value(+1);
    }
    // The configuration window writes a change at once while a controller answers.
    bool Changes_Wait_For_Transmit() const override { return false; }
    // The Control window's Save, its dialog answered with the car file.
    void Save_While_Connected(const QString& path) override
    {
        Dialogs.Save_Path = path;
        Program->Tools_3D->Dialog_Answers = &Dialogs;
        Program->Tools_3D->Save_Car_File_As();
    }
    Key_File_Variant File_Variant() const override { return Key_File_Variant::Sorvik; }
    Answered_File_Dialogs Dialogs;
};

class Sorvik_Diagram_Swap_E2E : public ::testing::Test, protected another_controller::Table<Started_Sorvik>
{
protected:
    void TearDown() override { TearDown_Program(); }
    void Start(const QByteArray& port) override
    {
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"),
            another_controller::Line("Port_Name", port) + another_controller::Line("Search_Port", "False")));
        Start_Program();
    }
    void Step_RPM() override { }
    bool Changes_Wait_For_Transmit() const override { return false; }
    void Save_While_Connected(const QString&) override { }
    // The diagram's nodes where the curve of a map would put them.
    int Nodes_Shown() const
    {
        int shown = 0;
        for (const auto* node : Program->Diagram->View->Node_Circles)
            shown += node->isVisible();
        return shown;
    }
};

} // namespace

// Sorvik reads no map of a class-0x35 controller: the curve read from the controller before is not shown for it,
// nor can a node of it be taken; a car file loaded then shows its own curve.
TEST_F(Sorvik_Diagram_Swap_E2E, AControllerWhoseMapIsNotReadShowsNoCurveOfTheOneBefore)
{
    Plug_At_Port(another_controller::Scripted_448, "TT1", false);
    ASSERT_FALSE(HasFatalFailure());
    Start(Port_Name.toLocal8Bit());
    Diagram_View_3D& diagram = *Program->Diagram->View;
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Controller->Count_Received('%') > 0 && Context.Link.Pending_Request == 0; }, 20000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Nodes_Shown() == 9; }, 20000)) << Nodes_Shown();
    // A car file of this map, for the load below.
    const QString path = Base.filePath(QStringLiteral("TT1.cfg"));
    Answered_File_Dialogs dialogs;
    dialogs.Save_Path = dialogs.Open_Path = path;
    Program->Tools_3D->Dialog_Answers = &dialogs;
    Program->Tools_3D->Save_Car_File_As();
    ASSERT_TRUE(test_support::Wait_Until([&] { return QFileInfo::exists(path); }, 20000));

    Controller.reset();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 20000));
    Plug_At_Port(another_controller::Chained_6_450, {}, true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Context.Link.Controller_Name.contains(QStringLiteral("6")); },
        20000));
    const int replies = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= replies + 2; }, 20000));
    EXPECT_EQ(Nodes_Shown(), 0);
    EXPECT_TRUE(diagram.Curve_Hidden());
    test_support::Keep_Screen("no_curve_of_the_controller_before");
    // No node of the hidden curve is taken by a digit and moved by an arrow.
    const auto gas = Context.Calibration.Map.CLB_Gas_Points;
    diagram.Key(Qt::Key_3);
    diagram.Key(Qt::Key_Up);
    EXPECT_EQ(Context.Calibration.Map.CLB_Gas_Points, gas);

    Program->Tools_3D->Open_Car_File();
    EXPECT_FALSE(diagram.Curve_Hidden());
    EXPECT_GT(Nodes_Shown(), 0);
}

TEST_P(Sorvik_Another_Controller_E2E, SaveWritesTheFirstControllersFileWithTheChangesAndDiscardLeavesIt)
{
    Run_Case(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Swaps, Sorvik_Another_Controller_E2E,
    ::testing::Values(another_controller::Case { "other_model_Save", another_controller::Scripted_448,
                          another_controller::Scripted_6_448, QMessageBox::Save },
        another_controller::Case { "other_firmware_Save", another_controller::Scripted_448,
            another_controller::Scripted_450, QMessageBox::Save },
        another_controller::Case { "other_firmware_Discard", another_controller::Scripted_448,
            another_controller::Scripted_450, QMessageBox::Discard }),
    another_controller::Case_Name);
