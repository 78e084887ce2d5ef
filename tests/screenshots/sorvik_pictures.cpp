// Sorvik's vector windows.
#include "platform/forms/vector_button.h"
#include "screenshots.h"
#include "sorvik_adjustment_e2e.h"
#include "sorvik_diagram_e2e.h"
#include "sorvik_main_views.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_adjust_run.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_main_views_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include <QCoreApplication>
#include <algorithm>
#include <gtest/gtest.h>

using test_support::Keep_Picture;
using test_support::Keep_Rendering;

namespace
{
// Sorvik started without a controller.
class Sorvik_Offline : public ::testing::Test, protected Started_Sorvik
{
protected:
    // The program goes at the end of the test, while the rest of the fixture is still whole,
    // instead of waiting for the destructors.
    void TearDown() override { Program.reset(); }
};
} // namespace

// The main window at three sizes, maximised and not, turned, flipped part way and with the traces' list open.
TEST_F(Sorvik_Main_Views, MainWindow)
{
    Context.Live.Lambda_Input = 80;
    // The multipliers make the values jump about within fixed ranges, so the traces are not
    // straight lines. Lambda_Input stays within 40 to 99: i = 8 gives 40 + 56 = 96, and i = 9
    // wraps to 40 + 3 = 43.
    for (int i = 0; i < 120; ++i) {
        Context.Live.Lambda_Input = 40 + (i * 7) % 60;
        Context.Live.Average_Gas_Time = 3000 + (i * 37) % 1500;
        Context.Live.Average_Petrol_Time = 2500 + (i * 53) % 1200;
        Program->CLB_3D_Update_Live_Views();
    }
    for (const QSize size : { QSize(638, 569), QSize(1366, 768), QSize(1920, 1080) }) {
        Main().Placement().Set_Geometry(QRect(QPoint(0, 0), size));
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        EXPECT_TRUE(Keep_Rendering(Main(), QStringLiteral("sorvik_views_%1.png").arg(tag)));
        Program->Main_Views->Set_Max_View(true);
        EXPECT_TRUE(Keep_Rendering(Main(), QStringLiteral("sorvik_views_%1_max.png").arg(tag)));
        // The maximised view is switched off again before the next size, so each size starts from
        // the normal view.
        Program->Main_Views->Set_Max_View(false);
    }
    Main().Placement().Set_Geometry(QRect(0, 0, 638, 569));
    Click(Button("HudButton_Left"));
    EXPECT_TRUE(Keep_Rendering(Main(), QStringLiteral("sorvik_views_left.png")));
    Click(Button("HudButton_Center"));
    // Depth and angle are set directly, which holds the layer at 60 degrees for the picture with
    // no animation to catch in time.
    Layer().Set_Depth(300);
    Layer().Set_Angle_X(60);
    EXPECT_TRUE(Keep_Rendering(Main(), QStringLiteral("sorvik_views_flip60.png")));
    // Angle and depth return to 0 first, so that the picture of the open list shows the layer
    // flat.
    Layer().Set_Angle_X(0);
    Layer().Set_Depth(0);
    Traces().Combo_Mini_OSC->Open_Popup();
    EXPECT_TRUE(Keep_Rendering(Main(), QStringLiteral("sorvik_views_combo.png")));
}

// The diagram over a live controller: the MAP points, a chosen node, the history, the MAP-points message and the
// corrected curve.
TEST_F(Sorvik_Diagram_E2E, DiagramStates)
{
    TForm_CLB_3D& w = *Program->Form_CLB_3D;
    auto shot = [&](const char* name) {
        // Pending events are handled first, so that repaints asked for by the previous step are in
        // the picture.
        QCoreApplication::processEvents();
        EXPECT_TRUE(Keep_Picture(w, QStringLiteral("sorvik_diagram_%1.png").arg(QLatin1String(name))));
    };
    Controller->State().Live_Frozen = false;
    // These waits are real time for the controller's live data to arrive; the second one lets the
    // two views just switched on gather theirs.
    QTest_Wait(3000);
    Diagram().Set_Min_Petrol_View(true);
    Diagram().Set_Max_RPM_View(true);
    QTest_Wait(3000);
    shot("marks_map_points");
    Diagram().Key(Qt::Key_4);
    shot("selected");
    Diagram().CLB_3D_Open_History_Popup(200, 150);
    shot("history");
    // The history is closed and Escape sent before the map is changed, so the message is not
    // pictured on top of the earlier states.
    Diagram().CLB_3D_Close_History_Popup();
    Diagram().Key(Qt::Key_Escape);
    auto& map = Context.Calibration.Map;
    // The MAP arrays hold a tenth of the unit used by the petrol points. With points 1 and 2 at
    // 2500 and 3500, petrol becomes 2600 / 10 = 260, and gas becomes min(4100, 3490) / 10 = 349.
    // The minimum keeps the gas value short of point 2.
    map.CLB_MAP_Petrol[3] = (map.CLB_Petrol_Points[1] + 100) / 10;
    map.CLB_MAP_Gas[3] = std::min(map.CLB_Petrol_Points[1] + 1600, map.CLB_Petrol_Points[2] - 10) / 10;
    // The map was changed behind the diagram's back, so the count is called by hand; the message
    // pictured next is then answered with Yes.
    Diagram().CLB_3D_Map_Control_Count();
    shot("message");
    Diagram().Message_Yes();
    shot("corrected");
}

// The Control window's rows and switch panel and the main window in full screen.
TEST_F(Sorvik_Offline, InjectorRowsAndSwitch)
{
    // The empty port list has to be in place before Start_Program, so that the start finds no real
    // port of the machine.
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    Live_State& live = Context.Live;
    // Fills the live state as a controller's answer would, then refreshes the rows and lamps
    // itself, since no controller is there to trigger it.
    const auto reply = [&](int work_state, int cylinders) {
        live.Work_State = work_state;
        live.Level_Input = 600;
        for (int i = 0; i < cylinders; ++i) {
            const auto k = size_t(i);
            live.Petrol_Time[k] = 3200 + 150 * i;
            // Outside the gas state the gas times are zero, so the rows show petrol injection
            // alone.
            live.Gas_Time[k] = work_state == Work_State_Gas ? 4100 + 170 * i : 0;
            live.Shown_Petrol_Time[k] = live.Petrol_Time[k];
            live.Shown_Gas_Time[k] = live.Gas_Time[k];
            // Starts are spread evenly over 16000: four cylinders get 16000, 4000, 8000 and 12000.
            // The first gets 16000 where the formula would give 0.
            live.Injection_Start[k] = i == 0 ? 16000 : uint32_t(i * 16000 / cylinders);
        }
        Program->Injectors->Live();
        Program->Injectors->Show_Mode_Lamps();
    };
    TForm_3D_Tools& tools = *Program->Form_3D_Tools;
    Injector_Panels_3D& rows = *Program->Injectors->Rows;
    for (int cylinders : { 4, 8 }) {
        // The cylinder count is set before the reply, so that the rows are refreshed for the
        // number of cylinders being filled in.
        Context.Configuration->Inject_Num = cylinders;
        reply(Work_State_Gas, cylinders);
        EXPECT_TRUE(Keep_Picture(tools, QStringLiteral("sorvik_injectors_%1_D.png").arg(cylinders)));
        rows.Inject_3D_Toggle_Petrol_View();
        rows.Inject_3D_Toggle_Gas_View();
        // The reply is repeated so that the rows are filled again in the switched view before the
        // picture.
        reply(Work_State_Gas, cylinders);
        EXPECT_TRUE(Keep_Picture(tools, QStringLiteral("sorvik_injectors_%1_V.png").arg(cylinders)));
        // A second toggle of both views undoes the first, so the next cylinder count starts from
        // the same view.
        rows.Inject_3D_Toggle_Petrol_View();
        rows.Inject_3D_Toggle_Gas_View();
    }
    // Rows count from 0, so index 2 is the third. It exists because the loop ended with eight
    // cylinders.
    Vector_Button* third = rows.Row_At(2).Cylinder;
    // No mouse is involved: the pressed state is set first and the signal emitted after it, so
    // that a handler reading the state finds it already changed.
    third->Set_Pressed(true);
    emit third->Clicked();
    rows.Inject_3D_Apply_Buttons();
    rows.Inject_3D_Show_Big_Button();
    EXPECT_TRUE(Keep_Picture(tools, QStringLiteral("sorvik_injectors_big_button.png")));
    // The big button is removed here so that it does not appear in the pictures of the modes.
    rows.Inject_3D_Remove_Big_Button();
    for (int mode : { Work_State_Petrol, Work_State_Automatic, Work_State_Gas }) {
        reply(mode, 8);
        EXPECT_TRUE(Keep_Picture(tools, QStringLiteral("sorvik_injectors_pult_%1.png").arg(mode)));
    }
    Program->Placement->Toggle_Full_Screen();
    EXPECT_TRUE(Keep_Picture(*Program->Form_CLB_3D, QStringLiteral("sorvik_injectors_full_screen.png")));
}

// The auto-calibration panel open in the main window at both screen sizes.
TEST_F(Sorvik_Adjustment_E2E, AutoCalibrationPanel)
{
    Connect(QStringLiteral("Dunmar"), 448);
    auto* acb = Program->Form_CLB_3D->Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB"));
    acb->Set_Pressed(true);
    emit acb->Clicked();
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        Program->Placement->Size_Main(size);
        // The new size reaches the layout through events, which must run before the picture is
        // taken.
        QCoreApplication::processEvents();
        EXPECT_TRUE(Keep_Picture(*Program->Form_CLB_3D, QStringLiteral("sorvik_acb_panel_%1.png").arg(size.width())));
    }
}

// The adjustment rows of a four-cylinder controller, and the Control window at both screen sizes.
TEST_F(Sorvik_Adjustment_E2E, AdjustmentRows)
{
    Connect_Four_Cylinders();
    // A fatal failure inside a helper leaves just that helper; this wrapper ends the test too, so
    // no picture is taken outside the mode.
    ASSERT_NO_FATAL_FAILURE(Enter_Mode());
    // The expected text in row 2 is the sign that the controller's values have arrived; a picture
    // taken earlier could show unfilled rows.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Gas_Text(2) == "1.09"; }, 10000));
    EXPECT_TRUE(Keep_Picture(*Program->Form_3D_Tools, QStringLiteral("sorvik_adjustment_rows.png")));
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        Program->Placement->Size_Main(size);
        QCoreApplication::processEvents();
        EXPECT_TRUE(
            Keep_Picture(*Program->Form_3D_Tools, QStringLiteral("sorvik_adjustment_tools_%1.png").arg(size.width())));
    }
}

// The adjustment rows during a run on an idling engine and after it.
TEST_F(Sorvik_Adjustment_E2E, AdjustmentRun)
{
    Connect_Idle_Engine();
    Press_Run();
    // A test value above zero proves that the run has got somewhere, so the first picture shows it
    // under way and not just started.
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return Program->Injectors->Adjust_Run->Engine()->ADJ_Test[1] > 0; }, 60000));
    EXPECT_TRUE(Keep_Picture(*Program->Form_3D_Tools, QStringLiteral("sorvik_adjustment_run_running.png")));
    // A run still going after two minutes ends the test here, so the picture named done is not
    // taken of an unfinished run.
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Program->Injectors->Adjust_Run->Running(); }, 120000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Keep_Picture(*Program->Form_3D_Tools, QStringLiteral("sorvik_adjustment_run_done.png")));
}

// The main window for the reduced model at both screen sizes.
TEST_F(Sorvik_Adjustment_E2E, ReducedModelMainWindow)
{
    Connect(QStringLiteral("DunmarKR"), 199);
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        Program->Placement->Size_Main(size);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Keep_Picture(*Program->Form_CLB_3D, QStringLiteral("sorvik_kr_main_%1.png").arg(size.width())));
    }
}
