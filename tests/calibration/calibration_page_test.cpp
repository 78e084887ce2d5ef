#include "calibration/forms/calibration_page.h"
#include "calibration_page_fixture.h"
#include "map_transmit_words.h"
#include "platform/forms/colour_qt.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
using Page_Fixture = Calibration_Page_Fixture;
} // namespace

TEST(Calibration_Page, DragOnTheChartMovesThePointAndTransmitsNow)
{
    Page_Fixture f;
    f.Services.Now = true;
    const QPoint from = f.At(3);
    const int gas_before = f.Map.CLB_Gas_Points[3];
    f.Drag(from, from + QPoint(0, -40));
    EXPECT_GT(f.Map.CLB_Gas_Points[3], gas_before + 2000);
    EXPECT_EQ(f.Map.CLB_Gas_Points[3] % 50, 0);
    EXPECT_EQ(f.Services.Pending, std::vector<int> { 4 });

    // Without transmit-now, or offline, the release sends nothing.
    f.Services.Pending.clear();
    f.Services.Now = false;
    f.Drag(f.At(3), f.At(3) + QPoint(0, 10));
    f.Services.Now = true;
    f.Services.Is_Connected = false;
    f.Drag(f.At(3), f.At(3) + QPoint(0, 10));
    EXPECT_TRUE(f.Services.Pending.empty());
}

TEST(Calibration_Page, PointsAndLinesHaveTheHoverColours)
{
    Page_Fixture f;
    const QImage& image = f.Page.Image_CLB->Bitmap();
    const QPoint point = f.At(4);
    EXPECT_EQ(Colour_From_QColor(image.pixelColor(point)), 0x000000FFu);
    // The line between points 5 and 6, within its pen width of the ideal line.
    QPoint middle = (f.At(5) + f.At(6)) / 2 + QPoint(3, 0);
    for (int dy : { 0, -1, 1, -2, 2 })
        if (Colour_From_QColor(image.pixelColor(middle + QPoint(0, dy))) == 0x008000FFu) {
            middle += QPoint(0, dy);
            break;
        }
    EXPECT_EQ(Colour_From_QColor(image.pixelColor(middle)), 0x008000FFu);
    // The hover reports the line: the position edits turn lime and yellow.
    QMouseEvent hover(QEvent::MouseMove, middle, f.Page.Image_CLB->mapToGlobal(middle), Qt::NoButton, {}, {});
    QApplication::sendEvent(f.Page.Image_CLB, &hover);
    EXPECT_EQ(f.Page.Edit_y_pos->palette().color(QPalette::Base), QColor(Qt::green));
    EXPECT_EQ(f.Page.Edit_x_pos->palette().color(QPalette::Base), QColor(Qt::yellow));
}

TEST(Calibration_Page, TransferButtonsFollowSaveLoadData)
{
    struct Case {
        bool Save_Load, Connected;
        std::vector<int> Receive_Pending;
        QStringList Transmit_Calls;
    };
    const Case cases[] = {
        { true, true, { 3 }, { "CFG_Transmit" } }, { false, true, { 5, 4 }, { "CLB_Transmit" } },
        { false, false, {}, {} },
        { true, false, {}, { "CFG_Transmit" } }, // the configuration page's transmit checks the link itself
    };
    for (const Case& c : cases) {
        Page_Fixture f;
        f.Services.Save_Load = c.Save_Load;
        f.Services.Is_Connected = c.Connected;
        f.Page.Button_CLB_Receiv->click();
        f.Page.Button_CLB_Transmitt->click();
        EXPECT_EQ(f.Services.Pending, c.Receive_Pending) << c.Save_Load << c.Connected;
        EXPECT_EQ(f.Services.Calls, c.Transmit_Calls) << c.Save_Load << c.Connected;
        f.Services.Calls.clear();
        f.Page.Button_CLB_Save->click();
        f.Page.Button_CLB_Load->click();
        EXPECT_EQ(f.Services.Calls, (QStringList { "Save", "Load" }));
    }
}

TEST(Calibration_Page, MapViewClearButtonsAndSounds)
{
    Page_Fixture f;
    f.Map.CLB_MAP_Gas[0] = 300;
    f.Map.CLB_MAP_Petrol[1] = 400;
    f.Page.Button_CLB_Mapa->click();
    EXPECT_TRUE(f.Page.Panel_Map->isVisible());
    EXPECT_TRUE(f.Page.Button_CLB_Map_Ctrl->isEnabled()); // firmware 300 has MAP pairs
    EXPECT_EQ(f.Services.Pending, std::vector<int> { 11 });
    EXPECT_EQ(f.Services.Sounds, (std::vector<int> { 1, 2 }));
    f.Map.CLB_MAP_Gas[0] = 310;
    f.Page.CLB_Draw_Map();
    EXPECT_EQ(f.Services.Sounds.back(), 3);

    f.Services.Pending.clear();
    f.Page.Button_MAP_Clear_Gas->click();
    f.Page.Button_MAP_Clear_Petrol->click();
    EXPECT_EQ(f.Services.Pending, (std::vector<int> { 12, 13 }));
    f.Services.Is_Connected = false;
    f.Services.Pending.clear();
    f.Page.Button_MAP_Clear_Gas->click();
    EXPECT_TRUE(f.Services.Pending.empty());
    EXPECT_EQ(f.Map.CLB_MAP_Gas_Shown[0], 310) << "the next drawing shows the bins again";

    f.Page.Button_CLB_Mapa->click();
    EXPECT_FALSE(f.Page.Panel_Map->isVisible());
    EXPECT_FALSE(f.Page.Button_CLB_Map_Ctrl->isEnabled());
}

TEST(Calibration_Page, MapControlAsksByThePetrolLabelAndSendsOnlyWhenConnected)
{
    for (const bool connected : { true, false }) {
        Page_Fixture f;
        f.Services.Is_Connected = connected;
        f.Map.CLB_MAP_Gas[0] = 540;
        f.Map.CLB_MAP_Petrol[0] = 420;
        f.Page.Button_CLB_Mapa->click();
        f.Services.Pending.clear();
        f.Page.Button_CLB_Map_Ctrl->click();
        EXPECT_EQ(f.Services.Calls, (QStringList { "Ask Error_MAP_Ctrl", "Ask Error_MAP_Ctrl_Transmit" }));
        EXPECT_NE(f.Map.CLB_Gas_Points[2], 5680);
        EXPECT_EQ(f.Services.Pending, connected ? std::vector<int> { 23 } : std::vector<int> {});
        const QPoint label = f.Page.Label_CLB_Petrol->mapToGlobal(QPoint(0, 35));
        EXPECT_EQ(f.Services.Asked_At.y(), label.y());
    }
}

TEST(Calibration_Page, KeysFromTheMainWindow)
{
    Page_Fixture f;
    emit f.Page.Map_Key(int(Calibration_Map_Key::Select), 2);
    EXPECT_EQ(f.Page.Label_CLB_Point_Num->text(), QStringLiteral("2"));
    emit f.Page.Map_Key(int(Calibration_Map_Key::Move), Qt::Key_Right);
    EXPECT_EQ(f.Map.CLB_Petrol_Points[2], 4050);
    EXPECT_EQ(f.Page.Edit_CLB_Petrol->text(), QStringLiteral("4.05"));
    emit f.Page.Map_Key(int(Calibration_Map_Key::Release), 0);
    EXPECT_EQ(f.Map.Selected_Point, -1);

    emit f.Page.Map_Key(int(Calibration_Map_Key::Hold_P), 0);
    emit f.Page.Map_Key(int(Calibration_Map_Key::Select_Keypad), 4);
    emit f.Page.Map_Key(int(Calibration_Map_Key::Hold_P), 1);
    EXPECT_EQ(f.Page.Editor().CLB_Break_Point, 4);

    f.Page.Button_CLB_Default->click();
    EXPECT_EQ(f.Map.CLB_Petrol_Points[2], 4000);
}

TEST(Calibration_Page, LiveValuesFollowTheReply)
{
    Page_Fixture f;
    Live_State live;
    live.Valid = true;
    live.Average_Petrol_Time = 4560;
    live.Average_Gas_Time = 5120;
    live.Engine_Speed = 2150;
    live.Manifold_Pressure = 87;
    live.Lambda_Input = 45;
    f.Page.Show_Live_Values(live, false);
    const auto value = [&](const char* name) {
        return f.Page.findChild<QLabel*>(QStringLiteral("Label_CLB_%1_Value").arg(QLatin1String(name)))->text();
    };
    EXPECT_EQ(value("Petrol"), QStringLiteral("4.56"));
    EXPECT_EQ(value("Gas"), QStringLiteral("5.12"));
    EXPECT_EQ(value("RPM"), QStringLiteral("2150"));
    EXPECT_EQ(value("Lambda"), QString()) << "no lambda sensor";
    f.Page.Show_Live_Values(live, true);
    EXPECT_FALSE(value("Lambda").isEmpty());
}

TEST(Calibration_Page, TraceMarksByInjectionKind)
{
    struct Case {
        bool Non_Sequential, Petrol_Pass, Mono;
        QString Text;
    };
    // Gas time 10000 us: K / 10000.
    const Case cases[] = { { false, false, false, "Max R.P.M. = 12000" }, { true, true, false, "Max R.P.M. = 6000" },
        { true, false, false, "Max R.P.M. = 30000" }, { false, false, true, "Max R.P.M. = 3000" },
        { false, true, true, "Max R.P.M. = 3000" } };
    for (const Case& c : cases) {
        Page_Fixture f;
        f.Services.Non_Seq = c.Non_Sequential;
        f.Services.Pass = c.Petrol_Pass;
        f.Services.Mono = c.Mono;
        f.Page.Button_CLB_Trace->click();
        f.Page.Show_Live_Point(9000, 12000, 0); // petrol not above 10000 us: no mark
        EXPECT_TRUE(f.Page.Image_CLB->Max_RPM_Text.isEmpty());
        f.Page.Show_Live_Point(12000, 10000, 0);
        f.Page.Show_Live_Point(15000, 9000, 0); // lower: the highest stays
        EXPECT_EQ(f.Page.Image_CLB->Max_RPM_Text, c.Text);
        EXPECT_EQ(f.Page.Image_CLB->Min_Petrol_Seen, 9000);
    }
}

// The trace follows the cylinder chosen beside it: the choice is bounded by the cylinder count, starts at 1 each
// time the trace is switched on, and the link is told whether to trace and whose gas time.
TEST(Calibration_Page, TraceCylinderChoiceGoesToTheLink)
{
    Page_Fixture f;
    f.Services.Cylinders = 6;
    f.Page.UpDown_TRC_Inject->setValue(1);
    EXPECT_TRUE(f.Services.Trace.empty()) << "no trace, nothing to tell";
    f.Page.Button_CLB_Trace->click();
    EXPECT_EQ(f.Page.UpDown_TRC_Inject->maximum(), 6);
    f.Page.UpDown_TRC_Inject->setValue(5);
    f.Page.UpDown_TRC_Inject->setValue(9); // above the count: held at 6
    f.Page.Button_CLB_Trace->click();
    f.Services.Cylinders = 4;
    f.Page.Button_CLB_Trace->click();
    EXPECT_EQ(f.Page.UpDown_TRC_Inject->maximum(), 4);
    const std::vector<std::pair<bool, int>> expected { { true, 1 }, { true, 5 }, { true, 6 }, { false, 6 },
        { true, 1 } };
    EXPECT_EQ(f.Services.Trace, expected);
}

// The chart's caption names its axes: petrol against gas, against pressure in the map view, against the factor
// in the factor view.
TEST(Calibration_Page, ChartCaptionByView)
{
    Page_Fixture f;
    EXPECT_EQ(f.Page.Image_CLB->accessibleName(), "Image_CLB_Petrol_Gas");
    f.Page.Button_CLB_Mapa->click();
    EXPECT_EQ(f.Page.Image_CLB->accessibleName(), "Image_CLB_Petrol_Press");
    f.Page.Button_CLB_Mapa->click();
    f.Page.CheckBox_CLB_Diagram->click();
    EXPECT_EQ(f.Page.Image_CLB->accessibleName(), "Image_CLB_Petrol_Gas_Factor");
    f.Page.CheckBox_CLB_Diagram->click();
    EXPECT_EQ(f.Page.Image_CLB->accessibleName(), "Image_CLB_Petrol_Gas");
}

// Ticking "Alternative diagram" on and off is a view switch: the map and what a Transmit then writes stay as read,
// also when the map's point 0 lies off the origin (its factor is shown as point 1's).
TEST(Calibration_Page, FactorViewOnAndOffKeepsTheMap)
{
    Page_Fixture f;
    Calibration_Map_Class sent;
    test_support::Controller_Map_Off_Origin(sent);
    CLB_Block_Values reply;
    for (std::size_t i = 0; i < 9; ++i) {
        reply.Points[i].Present = true;
        reply.Points[i].Petrol = sent.CLB_Petrol_Points[i];
        reply.Points[i].Gas = sent.CLB_Gas_Points[i];
        reply.Points[i].Slope = sent.CLB_Slopes[i];
    }
    reply.Idle_Point = 2;
    f.Map.Store_CLB_Reply(reply);
    f.Page.Map_Changed();
    const auto read = f.Map.CLB_Gas_Points;
    const std::vector<int> words = test_support::Map_Transmit_Words(f.Map);

    for (int round = 0; round < 2; ++round) {
        f.Page.CheckBox_CLB_Diagram->click();
        ASSERT_TRUE(f.Map.Factor_View);
        f.Page.CheckBox_CLB_Diagram->click();
        ASSERT_FALSE(f.Map.Factor_View);
        EXPECT_EQ(f.Map.CLB_Gas_Points, read) << "round " << round;
        EXPECT_EQ(f.Map.CLB_Gas_Points[0], 2400);
        EXPECT_EQ(test_support::Map_Transmit_Words(f.Map), words) << "round " << round;
    }

    // An edit in the view changes its point and no other.
    f.Page.CheckBox_CLB_Diagram->click();
    emit f.Page.Map_Key(int(Calibration_Map_Key::Select), 4);
    emit f.Page.Map_Key(int(Calibration_Map_Key::Move), Qt::Key_Up);
    f.Page.CheckBox_CLB_Diagram->click();
    auto expected = read;
    expected[4] = 9000 * (11500 * 10000 / 9000 + 100) / 10000;
    EXPECT_EQ(f.Map.CLB_Gas_Points, expected);
}

// The Idling box and the editor's idle marking are one state, however the box is ticked: by the fitter, by a map
// reply or the automatic calibration (which tick it in code), or left as it was by a car-file load. While it is
// ticked the idle point and the one before it cannot be dragged, so a Transmit writes them as read.
TEST(Calibration_Page, IdlingBoxAndMarkingFollowOneState)
{
    enum class Route { User_Click, Map_Reply, Automatic_Calibration, Car_File_Load };
    for (const Route route :
        { Route::User_Click, Route::Map_Reply, Route::Automatic_Calibration, Route::Car_File_Load }) {
        Page_Fixture f;
        f.Map.CLB_Idle_Point = 3;
        switch (route) {
        case Route::User_Click:
            f.Page.CheckBox_CLB_Idling->click();
            break;
        case Route::Map_Reply:
        case Route::Automatic_Calibration:
            // What the link host and the automatic calibration's page services do.
            f.Page.CheckBox_CLB_Idling->setChecked(true);
            f.Page.Map_Changed();
            break;
        case Route::Car_File_Load:
            f.Page.CheckBox_CLB_Idling->setChecked(true);
            f.Map.CLB_Set_Default_Map({});
            f.Page.Map_Changed();
            break;
        }
        const int at = int(route);
        ASSERT_TRUE(f.Page.CheckBox_CLB_Idling->isChecked()) << at;
        EXPECT_TRUE(f.Page.Editor().Idle_Marking) << at;

        const std::vector<int> words = test_support::Map_Transmit_Words(f.Map);
        const auto gas = f.Map.CLB_Gas_Points;
        f.Drag(f.At(3), f.At(3) + QPoint(0, -40));
        f.Drag(f.At(2), f.At(2) + QPoint(0, -40));
        EXPECT_EQ(f.Map.CLB_Gas_Points[3], gas[3]) << at << ": the idle point stays";
        EXPECT_EQ(f.Map.CLB_Gas_Points[2], gas[2]) << at << ": and the one before it";
        EXPECT_EQ(test_support::Map_Transmit_Words(f.Map), words) << at;

        // Unticked in code, the marking ends too and the point moves again.
        f.Page.CheckBox_CLB_Idling->setChecked(false);
        EXPECT_FALSE(f.Page.Editor().Idle_Marking) << at;
        f.Drag(f.At(3), f.At(3) + QPoint(0, -40));
        EXPECT_NE(f.Map.CLB_Gas_Points[3], gas[3]) << at;
    }
}
