#include "platform/forms/key_gate.h"
#include "quiet_clb_services.h"
#include "zendar/forms/form_clb.h"
#include "zendar/zendar_map_control.h"
#include <QCheckBox>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

TEST(Zendar_Map_Keys, EachKeyHasItsCommand)
{
    struct Case {
        int Key;
        CLB_Key_Action Action;
        int Point;
    };
    const Case cases[] = {
        { Qt::Key_0, CLB_Key_Action::Select, 0 },
        { Qt::Key_5, CLB_Key_Action::Select, 5 },
        { Qt::Key_8, CLB_Key_Action::Select, 8 },
        { Qt::Key_9, CLB_Key_Action::None, -1 },
        { Qt::Key_Escape, CLB_Key_Action::Release, -1 },
        { Qt::Key_Left, CLB_Key_Action::Move, -1 },
        { Qt::Key_P, CLB_Key_Action::Hold_P, -1 },
        { Qt::Key_O, CLB_Key_Action::Arm_Left_Click, -1 },
        { Qt::Key_D, CLB_Key_Action::Default, -1 },
        { Qt::Key_L, CLB_Key_Action::Load, -1 },
        { Qt::Key_R, CLB_Key_Action::Receive, -1 },
        { Qt::Key_S, CLB_Key_Action::Save, -1 },
        { Qt::Key_T, CLB_Key_Action::Transmit, -1 },
        { Qt::Key_A, CLB_Key_Action::None, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        const CLB_Key_Command command = Zendar_CLB_Key(c.Key);
        EXPECT_EQ(command.Action, c.Action);
        EXPECT_EQ(command.Point, c.Point);
    }
    EXPECT_EQ(Zendar_CLB_Key(Qt::Key_Up).Arrow, Map_Arrow::Up);
    EXPECT_EQ(Zendar_CLB_Key(Qt::Key_Right).Arrow, Map_Arrow::Right);
    EXPECT_EQ(Zendar_CLB_Key(Qt::Key_Down).Arrow, Map_Arrow::Down);
}

namespace
{

// The map window's program that keeps the proposal the window showed when it asked to transmit it.
class Map_Control_Watch : public Quiet_CLB_Services
{
public:
    explicit Map_Control_Watch(const TForm_CLB& window)
        : Window(window)
    {
    }
    bool Ask(const QString& key) override
    {
        if (key == "Error_MAP_Ctrl_Transmit")
            Proposal_Seen = Window.CLB_Ctrl_Proposal;
        return Quiet_CLB_Services::Ask(key);
    }
    const TForm_CLB& Window;
    std::array<int, CLB_Points_Max> Proposal_Seen {};
};

// The map window on its own map, with the link and the questions answered by the test.
struct Zendar_Map_Window : ::testing::Test {
    Zendar_Map_Window()
    {
        Map.CLB_Set_Point_Layout(true);
        Map.CLB_Petrol_Points = { 0, 2000, 4000, 6000, 8000, 10000, 12000, 16000, 20000 };
        Map.CLB_Gas_Points = Map.CLB_Petrol_Points;
        auto services = std::make_unique<Map_Control_Watch>(Window);
        Links = services.get();
        Links->Is_Connected = true;
        Links->Firmware_Version = 448;
        Links->Range_Ms = 32;
        Links->Injectors = 6;
        Links->Answer = true;
        Window.Set_Services(std::move(services));
        Window.resize(780, 460);
        Window.show();
        // The window's keys come through a program's gate, as in Zendar.
        Gate.Add_Window(&Window, [this](const QKeyEvent& key) { return Window.Key_Down(key.key()); });
    }
    // A MAP pair in the controller's 10 us units.
    void Pair(int bin, int gas_mode_petrol_us, int petrol_mode_petrol_us)
    {
        Map.CLB_MAP_Gas[size_t(bin)] = gas_mode_petrol_us / 10;
        Map.CLB_MAP_Petrol[size_t(bin)] = petrol_mode_petrol_us / 10;
    }
    Calibration_Map_Class Map;
    TForm_CLB Window { Map };
    Key_Gate Gate;
    Map_Control_Watch* Links = nullptr;
};

using Points = std::array<int, CLB_Points_Max>;

} // namespace

TEST_F(Zendar_Map_Window, DigitsSelectAndReleaseArrowsMoveByFiftyEscReleases)
{
    QTest::keyClick(&Window, Qt::Key_5);
    EXPECT_EQ(Map.Selected_Point, 5);
    QTest::keyClick(&Window, Qt::Key_5);
    EXPECT_EQ(Map.Selected_Point, -1);
    QTest::keyClick(&Window, Qt::Key_3, Qt::KeypadModifier);
    ASSERT_EQ(Map.Selected_Point, 3);
    QTest::keyClick(&Window, Qt::Key_Up);
    EXPECT_EQ(Map.CLB_Gas_Points[3], 6050);
    QTest::keyClick(&Window, Qt::Key_Down);
    QTest::keyClick(&Window, Qt::Key_Down);
    EXPECT_EQ(Map.CLB_Gas_Points[3], 5950);
    QTest::keyClick(&Window, Qt::Key_Left);
    EXPECT_EQ(Map.CLB_Petrol_Points[3], 5950);
    QTest::keyClick(&Window, Qt::Key_Escape);
    EXPECT_EQ(Map.Selected_Point, -1);
    EXPECT_TRUE(Window.isVisible()); // Esc releases the point, it does not close the window
    // Without a selected point an arrow moves nothing.
    const Points gas = Map.CLB_Gas_Points;
    QTest::keyClick(&Window, Qt::Key_Up);
    EXPECT_EQ(Map.CLB_Gas_Points, gas);
}

TEST_F(Zendar_Map_Window, TransferKeysNeedAConnectedController)
{
    QTest::keyClick(&Window, Qt::Key_T);
    QTest::keyClick(&Window, Qt::Key_R);
    EXPECT_EQ(Links->Transmits, 1);
    EXPECT_EQ(Links->Requests, std::vector<int> { 5 });
    Links->Is_Connected = false;
    QTest::keyClick(&Window, Qt::Key_T);
    QTest::keyClick(&Window, Qt::Key_R);
    EXPECT_EQ(Links->Transmits, 1);
    EXPECT_EQ(Links->Requests.size(), 1u);
    // D: the default map, without a controller too.
    Map.CLB_Gas_Points[4] = 1234;
    QTest::keyClick(&Window, Qt::Key_D);
    EXPECT_NE(Map.CLB_Gas_Points[4], 1234);
}

TEST_F(Zendar_Map_Window, TheMapAndTraceViewsShareTheirPlace)
{
    Links->In_Gas_Mode = true;
    Window.Button_CLB_Mapa->click();
    EXPECT_TRUE(Window.Panel_Map->isVisible());
    EXPECT_FALSE(Window.Panel_Trace->isVisible());
    EXPECT_TRUE(Window.CLB_Map_View);
    EXPECT_TRUE(Window.RadioButton_MAP_TopLayer1->isChecked()); // gas on top in gas mode
    EXPECT_TRUE(Window.Button_CLB_Map_Ctrl->isEnabled());
    EXPECT_EQ(Links->Requests, std::vector<int> { 11 });
    Window.Button_CLB_Trace->click();
    EXPECT_FALSE(Window.Panel_Map->isVisible());
    EXPECT_TRUE(Window.Panel_Trace->isVisible());
    EXPECT_EQ(Window.UpDown_TRC_Inject->maximum(), 6);
    EXPECT_EQ(Links->Trace, std::make_pair(true, 1));
    Window.UpDown_TRC_Inject->setValue(4);
    EXPECT_EQ(Links->Trace, std::make_pair(true, 4));
    Window.Button_CLB_Trace->click();
    EXPECT_TRUE(Window.Panel_Map->isVisible());
    EXPECT_FALSE(Window.Panel_Trace->isVisible());
    EXPECT_FALSE(Links->Trace.first);
    Window.Button_CLB_Mapa->click();
    EXPECT_FALSE(Window.Panel_Map->isVisible());
    EXPECT_FALSE(Window.Button_CLB_Map_Ctrl->isEnabled());
    // The clear buttons choose the top layer and ask only a connected controller.
    Window.Button_MAP_Clear_Petrol->click();
    EXPECT_TRUE(Window.RadioButton_MAP_TopLayer0->isChecked());
    Links->Is_Connected = false;
    Window.Button_MAP_Clear_Gas->click();
    EXPECT_TRUE(Window.RadioButton_MAP_TopLayer1->isChecked());
    EXPECT_EQ(Links->Requests, (std::vector<int> { 11, 13 }));
}

TEST_F(Zendar_Map_Window, MapControlWarnsWhenThePairsGiveNothingToCorrect)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<int, int>> Pairs; // gas-mode, petrol-mode petrol time (us)
        const char* Warning;
    };
    const Case cases[] = {
        { "no pair", {}, "Error_MAP_Ctrl_No_Pair" },
        { "within 1000 us", { { 7000, 7900 }, { 3000, 2500 } }, "Error_MAP_Ctrl_No_Calc" },
        // 5500 lies outside 6000..8000 (the segment of 7000); the nearer end 6000 is within 1000 of 7000.
        { "outside its segment", { { 5500, 7000 } }, "Error_MAP_Ctrl_No_Pair" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Map.CLB_MAP_Gas.fill(0);
        Map.CLB_MAP_Petrol.fill(0);
        for (size_t k = 0; k < c.Pairs.size(); ++k)
            Pair(int(k), c.Pairs[k].first, c.Pairs[k].second);
        Links->Messages.clear();
        Window.Button_CLB_Map_CtrlClick();
        EXPECT_EQ(Links->Messages, std::vector<QString> { c.Warning });
        EXPECT_TRUE(Window.CheckBox_CLB_Map_Ctrl->isChecked());
    }
}

TEST_F(Zendar_Map_Window, MapControlProposesTheCorrectedMap)
{
    struct Case {
        const char* Name;
        Points Petrol;
        Points Gas;
        std::pair<int, int> Pair_Us;
        int Range_Ms;
        bool Idle_Two;
        Points Expected;
    };
    const Points petrol { 0, 2000, 4000, 6000, 8000, 10000, 12000, 16000, 20000 };
    const Case cases[] = {
        // -1400 us averaged into points 3 and 4; e = 6 (12 ms), mean slope 1.0 reaches 20000 within the limit.
        { "averaged, tail kept", petrol, petrol, { 6500, 7900 }, 32, false,
            { 0, 2000, 4000, 4600, 6600, 10000, 12000, 16000, 20000 } },
        // The tail would end at 20000 above the 18 ms limit: it is bent onto it, 0.75 us per us.
        { "tail onto the limit", petrol, petrol, { 6500, 7900 }, 18, false,
            { 0, 2000, 4000, 4600, 6600, 10000, 12000, 15000, 18000 } },
        // A flat map projects 10457 at the end, below 12 ms: the tail rises to 12000 instead.
        { "tail up to 12 ms", petrol, { 0, 1000, 2000, 3000, 4000, 5000, 6000, 8000, 10000 }, { 6500, 7900 }, 32, false,
            { 0, 1000, 2000, 1600, 2600, 5000, 6000, 9000, 12000 } },
        // Idle point 2 held: its deviation is not applied, points 0..2 keep their gas times.
        { "idle point 2", petrol, petrol, { 4500, 5900 }, 32, true,
            { 0, 2000, 4000, 4600, 8000, 10000, 12000, 16000, 20000 } },
        // A deviation in the last segment makes it the end: averaging only.
        { "last segment", petrol, petrol, { 17500, 19000 }, 32, false,
            { 0, 2000, 4000, 6000, 8000, 10000, 12000, 14500, 18500 } },
        // Equal petrol times from point 6 on leave nothing to extrapolate over: averaging only.
        { "equal petrol times", { 0, 2000, 4000, 6000, 8000, 10000, 12000, 12000, 12000 },
            { 0, 2000, 4000, 6000, 8000, 10000, 12000, 16000, 20000 }, { 6500, 7900 }, 32, false,
            { 0, 2000, 4000, 4600, 6600, 10000, 12000, 16000, 20000 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Map.CLB_Petrol_Points = c.Petrol;
        Map.CLB_Gas_Points = c.Gas;
        Map.CLB_MAP_Gas.fill(0);
        Map.CLB_MAP_Petrol.fill(0);
        Pair(3, c.Pair_Us.first, c.Pair_Us.second);
        Links->Range_Ms = c.Range_Ms;
        Map.CLB_Idle_Point = 0;
        Window.CheckBox_CLB_Idling->setChecked(c.Idle_Two);
        Window.CheckBox_CLB_IdlingClick();
        if (c.Idle_Two) {
            ASSERT_EQ(Map.CLB_Idle_Point, 2); // two-point idle firmware
        }
        Links->Messages.clear();
        Links->Requests.clear();
        Window.Button_CLB_Map_CtrlClick();
        EXPECT_EQ(Links->Messages, (std::vector<QString> { "Error_MAP_Ctrl", "Error_MAP_Ctrl_Transmit" }));
        EXPECT_EQ(Links->Proposal_Seen, c.Expected); // drawn before the second question
        EXPECT_EQ(Map.CLB_Gas_Points, c.Expected);
        EXPECT_EQ(Links->Requests, std::vector<int> { 23 });
        EXPECT_EQ(Window.CLB_Ctrl_Proposal, Points {});
    }
}

TEST_F(Zendar_Map_Window, MapControlAnsweredNoOrWithoutAControllerChangesNothing)
{
    Pair(0, 6500, 7900);
    const Points gas = Map.CLB_Gas_Points;
    Links->Answer = false;
    Window.Button_CLB_Map_CtrlClick();
    EXPECT_EQ(Links->Messages, std::vector<QString> { "Error_MAP_Ctrl" });
    Links->Answer = true;
    Links->Is_Connected = false;
    Links->Messages.clear();
    Window.Button_CLB_Map_CtrlClick();
    EXPECT_EQ(Links->Messages, (std::vector<QString> { "Error_MAP_Ctrl", "Error_MAP_Ctrl_Transmit" }));
    EXPECT_NE(Links->Proposal_Seen, Points {}); // the proposal was shown
    EXPECT_EQ(Map.CLB_Gas_Points, gas);
    EXPECT_TRUE(Links->Requests.empty());
    EXPECT_EQ(Window.CLB_Ctrl_Proposal, Points {});
}

TEST_F(Zendar_Map_Window, ARightClickSetsTheBreakPointAndLatchesTheMouseForTheRun)
{
    Zendar_CLB_Chart* chart = Window.Image_CLB;
    const auto send = [chart](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), chart->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &event);
    };
    const QPoint point_3 = chart->Pixel_Of(Map.CLB_Petrol_Points[3], Map.CLB_Gas_Points[3]);
    send(QEvent::MouseMove, point_3, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(Map.Selected_Point, 3);
    EXPECT_FALSE(chart->Latch_On());
    send(QEvent::MouseButtonPress, point_3, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, point_3, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(Window.Editor.CLB_Break_Point, 3);
    EXPECT_TRUE(chart->Latch_On());
    // From now on the mouse no longer picks or drags points while it moves, also long after the press.
    const QPoint point_5 = chart->Pixel_Of(Map.CLB_Petrol_Points[5], Map.CLB_Gas_Points[5]);
    const Points gas = Map.CLB_Gas_Points;
    send(QEvent::MouseButtonPress, point_5, Qt::LeftButton, Qt::LeftButton);
    // The latch's timer never runs out in a fitter's session: no later moment drops the latch.
    EXPECT_GT(chart->Timer_KnikPoint->interval(), 24 * 3600 * 1000);
    QCoreApplication::processEvents();
    send(QEvent::MouseMove, point_5 - QPoint(0, 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Map.CLB_Gas_Points, gas);
    EXPECT_TRUE(chart->Latch_On());
}

// The Idling box and the editor's idle marking are one state, whether the fitter or the program ticks it.
TEST_F(Zendar_Map_Window, IdlingBoxAndMarkingFollowOneState)
{
    Window.CheckBox_CLB_Idling->setChecked(true);
    EXPECT_TRUE(Window.Editor.Idle_Marking);
    EXPECT_FALSE(Window.Editor.Pickable(Map.CLB_Idle_Point));
    Window.CheckBox_CLB_Idling->setChecked(false);
    EXPECT_FALSE(Window.Editor.Idle_Marking);
    Window.CheckBox_CLB_Idling->click();
    EXPECT_TRUE(Window.Editor.Idle_Marking);
}
