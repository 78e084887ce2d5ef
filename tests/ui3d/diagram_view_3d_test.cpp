#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "quiet_diagram_services.h"
#include "ui3d/forms/diagram_view_3d.h"
#include <QCoreApplication>
#include <QGraphicsScene>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// The map's grid: a time that is not a whole hundred lands on the fifty of its hundred.
int On_Grid(int us)
{
    return us % 100 ? us - us % 100 + 50 : us;
}

// A diagram of 535 x 280 over a nine-node map, with the program's answers recorded.
class Diagram_View_3D_Test : public ::testing::Test
{
protected:
    Diagram_View_3D_Test()
    {
        Area.Set_Size({ 535, 280 });
        Map.CLB_Set_Point_Layout(true);
        Map.CLB_Set_Default_Map({});
        View = std::make_unique<Diagram_View_3D>(Area, Map, Live, Services);
        Services.View = View.get();
        View->Now_Ms = [this] { return Now; };
        View->CLB_3D_Create_Diagram_Objects();
        View->CLB_3D_Redraw_Diagram();
    }
    QPointF Centre(int node) const { return View->Node_Circles[size_t(node)]->pos() + QPointF(7, 7); }
    void Drag(int node, QPointF by)
    {
        Vector_Circle* c = View->Node_Circles[size_t(node)];
        emit c->Mouse_Down(Qt::LeftButton, { 7, 7 });
        emit c->Mouse_Move(Qt::LeftButton, QPointF(7, 7) + by);
        emit c->Mouse_Up(Qt::LeftButton, QPointF(7, 7) + by);
    }
    int Count_Named(const QString& prefix) const
    {
        int n = 0;
        for (QGraphicsItem* child : Area.childItems())
            if (auto* item = dynamic_cast<Vector_Item*>(child); item && item->objectName().startsWith(prefix))
                ++n;
        return n;
    }

    Vector_Layout Area;
    Calibration_Map_Class Map;
    Live_State Live;
    Quiet_Diagram_Services Services;
    long long Now = 0;
    std::unique_ptr<Diagram_View_3D> View;
};

} // namespace

TEST_F(Diagram_View_3D_Test, ObjectsAreBuiltOnceAndPlacedByTheMap)
{
    EXPECT_EQ(Services.Built, std::vector<int> { 7 });
    View->CLB_3D_Create_Diagram_Objects(); // built already: nothing more
    EXPECT_EQ(Services.Built.size(), 1u);
    ASSERT_EQ(View->Node_Circles.size(), 9u);
    EXPECT_EQ(View->Segments.size(), 8u);
    EXPECT_EQ(Count_Named(QStringLiteral("Line_CLB_3D_Grid_V")), Diagram_Vertical_Line_Count(Map.CLB_Petrol_Range));
    EXPECT_EQ(Count_Named(QStringLiteral("Line_CLB_3D_Grid_H")), 8);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(Centre(i).x(), Map.CLB_Petrol_Points[size_t(i)] * 535.0 / Map.CLB_Petrol_Range, 1e-9);
        EXPECT_NEAR(Centre(i).y(), 280 - Map.CLB_Gas_Points[size_t(i)] * 280.0 / Map.CLB_Gas_Range, 1e-9);
        EXPECT_EQ(View->Node_Circles[size_t(i)]->Tag, i + 1);
    }
    // Reading the positions back changes nothing in the map.
    const auto petrol = Map.CLB_Petrol_Points;
    const auto gas = Map.CLB_Gas_Points;
    View->CLB_3D_Positions_To_Values();
    EXPECT_EQ(Map.CLB_Petrol_Points, petrol);
    EXPECT_EQ(Map.CLB_Gas_Points, gas);

    View->CLB_3D_Free_Diagram_Objects();
    EXPECT_TRUE(View->Node_Circles.empty());
    EXPECT_TRUE(Area.childItems().isEmpty());
    View->CLB_3D_Free_Diagram_Objects(); // freed already: nothing happens
}

TEST_F(Diagram_View_3D_Test, ASixNodeMapRebuildsTheNodes)
{
    Map.CLB_Set_Point_Layout(false);
    Map.CLB_Set_Default_Map({});
    View->Map_Changed();
    EXPECT_EQ(View->Node_Circles.size(), 6u);
    EXPECT_EQ(View->Segments.size(), 5u);
}

TEST_F(Diagram_View_3D_Test, ADragMovesTheNodeAndSendsOneSecondLater)
{
    Services.Is_Connected = true;
    const int petrol = Map.CLB_Petrol_Points[4];
    const int gas = Map.CLB_Gas_Points[4];
    // 10.7 pixels right is 500 us of petrol; 14 pixels up is 1600 us of gas; the node lands on the map's grid.
    Drag(4, { 10.7, -14 });
    EXPECT_EQ(Map.CLB_Petrol_Points[4], On_Grid(petrol + 500));
    EXPECT_EQ(Map.CLB_Gas_Points[4], On_Grid(gas + 1600));
    EXPECT_EQ(View->Selection.Selected, -1); // a moved node loses the selection
    EXPECT_EQ(View->Phases.Current(), Transmit_Phases_3D::Phase::Waiting);
    EXPECT_EQ(View->Timer_CLB_3D_Transmit.interval(), 1000);
    EXPECT_EQ(Services.Transmits, 0);
    View->Transmit_Timer_Fired();
    EXPECT_EQ(Services.Transmits, 1);
    EXPECT_EQ(View->History.Count(), 1);
    EXPECT_TRUE(View->Phases.Input_Locked());
    EXPECT_EQ(View->Timer_CLB_3D_Transmit.interval(), 2000);
    // Locked: a drag does nothing.
    const auto before = Map.CLB_Petrol_Points;
    Drag(5, { 20, 0 });
    EXPECT_EQ(Map.CLB_Petrol_Points, before);
    View->Transmit_Timer_Fired();
    EXPECT_FALSE(View->Phases.Input_Locked());
    EXPECT_EQ(Services.Transmits, 1);
}

TEST_F(Diagram_View_3D_Test, OfflineADragChangesTheMapButSendsNothing)
{
    const int petrol = Map.CLB_Petrol_Points[3];
    Drag(3, { 21.4, 0 });
    EXPECT_EQ(Map.CLB_Petrol_Points[3], petrol + 1000);
    EXPECT_EQ(View->Phases.Current(), Transmit_Phases_3D::Phase::Stopped);
    EXPECT_FALSE(View->Timer_CLB_3D_Transmit.isActive());
}

TEST_F(Diagram_View_3D_Test, ArrowsStepOnlyANodeChosenByDigit)
{
    Services.Is_Connected = true;
    const int petrol = Map.CLB_Petrol_Points[3];
    emit View->Node_Circles[3]->Mouse_Enter(); // chosen by the pointer
    EXPECT_EQ(View->Selection.Selected, 3);
    EXPECT_TRUE(View->Key(Qt::Key_Right));
    EXPECT_EQ(Map.CLB_Petrol_Points[3], petrol);
    EXPECT_TRUE(View->Key(Qt::Key_3));
    EXPECT_TRUE(View->Key(Qt::Key_Right));
    EXPECT_EQ(Map.CLB_Petrol_Points[3], petrol + 50);
    // The position line names the node and its times in ms with two decimals.
    EXPECT_EQ(Services.Shown_Position,
        QStringLiteral("Point = 3 -> Gas, ms = %1;  Petrol, ms = %2;")
            .arg(Map.CLB_Gas_Points[3] / 1000.0, 0, 'f', 2)
            .arg(Map.CLB_Petrol_Points[3] / 1000.0, 0, 'f', 2));
    // A step while the 300 ms timer runs counts twice.
    EXPECT_TRUE(View->Timer_CLB_3D_Btn.isActive());
    View->Key(Qt::Key_Right);
    EXPECT_EQ(Map.CLB_Petrol_Points[3], petrol + 150);
    EXPECT_EQ(View->Phases.Current(), Transmit_Phases_3D::Phase::Waiting);
    EXPECT_TRUE(View->Key(Qt::Key_Escape));
    EXPECT_EQ(View->Selection.Selected, -1);
    EXPECT_FALSE(View->Key(Qt::Key_A));
}

TEST_F(Diagram_View_3D_Test, DiagonalButtonsNotOnTheEnds)
{
    View->Key(Qt::Key_0);
    const auto gas = Map.CLB_Gas_Points;
    View->Button_Step(Map_Arrow::Up, int(Map_Arrow::Left));
    EXPECT_EQ(Map.CLB_Gas_Points, gas);
    View->Button_Step(Map_Arrow::Up);
    EXPECT_EQ(Map.CLB_Gas_Points[0], gas[0] + 50);
    View->Timer_CLB_3D_Btn.stop();
    View->Editor.Step_Timer_Expired();
    View->Key(Qt::Key_4);
    const int p4 = Map.CLB_Petrol_Points[4];
    const int g4 = Map.CLB_Gas_Points[4];
    View->Button_Step(Map_Arrow::Up, int(Map_Arrow::Right));
    EXPECT_EQ(Map.CLB_Gas_Points[4], On_Grid(g4 + 50));
    EXPECT_EQ(Map.CLB_Petrol_Points[4], p4 + 100); // the second step of the pair already counts as a repeat
}

TEST_F(Diagram_View_3D_Test, HistoryBackSendsThePreviousCurve)
{
    Services.Is_Connected = true;
    View->CLB_3D_Save_Diagram_History();
    const auto first = Map.CLB_Gas_Points;
    Drag(2, { 0, -14 });
    View->Transmit_Timer_Fired(); // sent and saved
    ASSERT_EQ(View->History.Count(), 2);
    ASSERT_NE(Map.CLB_Gas_Points, first);
    View->CLB_3D_Open_History_Popup(100, 100);
    ASSERT_NE(View->History_Popup(), nullptr);
    auto* back = View->History_Popup()->Find_As<Vector_Button>(QStringLiteral("Button_CLB_3D_History_Back"));
    auto* forward = View->History_Popup()->Find_As<Vector_Button>(QStringLiteral("Button_CLB_3D_History_Forward"));
    ASSERT_TRUE(back && forward);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_EQ(View->History_Popup()->pos(), QPointF(100 - 51.5, 100 - 34));
    const int sent = Services.Transmits;
    View->CLB_3D_History_Back();
    EXPECT_EQ(Map.CLB_Gas_Points, first);
    EXPECT_EQ(Services.Transmits, sent + 1);
    EXPECT_EQ(View->History_Popup(), nullptr);
    // Offline the history does nothing.
    Services.Is_Connected = false;
    View->CLB_3D_History_Forward();
    EXPECT_EQ(Map.CLB_Gas_Points, first);
}

// A controller that takes no map from here: each way the diagram would write a map (a drag, the arrow keys, a
// point-move button, the history, the corrected curve, clearing the MAP points) sends nothing; a moved node goes
// back where it was when its send is refused, and the curve is drawn from the map again.
TEST_F(Diagram_View_3D_Test, ARefusedMapWritePutsTheCurveBack)
{
    Services.Is_Connected = true;
    Services.Refuse_Map = true;
    const auto petrol = Map.CLB_Petrol_Points;
    const auto gas = Map.CLB_Gas_Points;
    std::vector<QPointF> centres;
    for (int i = 0; i < 9; ++i)
        centres.push_back(Centre(i));
    const std::vector<std::pair<const char*, std::function<void()>>> changes {
        { "drag",
            [&] {
                Drag(4, { 10.7, -14 });
            } },
        { "arrow keys",
            [&] {
                View->Key(Qt::Key_5);
                View->Key(Qt::Key_Up);
                View->Key(Qt::Key_Right);
            } },
        { "point-move button",
            [&] {
                View->Key(Qt::Key_6);
                View->Button_Step(Map_Arrow::Up, int(Map_Arrow::Left));
            } },
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        ASSERT_TRUE(Map.CLB_Petrol_Points != petrol || Map.CLB_Gas_Points != gas);
        ASSERT_EQ(View->Phases.Current(), Transmit_Phases_3D::Phase::Waiting);
        const int refusals = Services.Refusals;
        View->Transmit_Timer_Fired();
        EXPECT_EQ(Services.Refusals, refusals + 1);
        EXPECT_EQ(Services.Transmits, 0);
        EXPECT_EQ(Map.CLB_Petrol_Points, petrol);
        EXPECT_EQ(Map.CLB_Gas_Points, gas);
        EXPECT_EQ(View->History.Count(), 0);
        EXPECT_EQ(View->Selection.Selected, -1);
        for (int i = 0; i < 9; ++i) {
            EXPECT_NEAR(Centre(i).x(), centres[size_t(i)].x(), 1e-9) << i;
            EXPECT_NEAR(Centre(i).y(), centres[size_t(i)].y(), 1e-9) << i;
        }
        View->Transmit_Timer_Fired(); // the lock ends
        ASSERT_FALSE(View->Phases.Input_Locked());
        View->Timer_CLB_3D_Btn.stop();
        View->Editor.Step_Timer_Expired();
    }

    // The history and the corrected curve are refused before they change the map.
    View->CLB_3D_Save_Diagram_History();
    View->CLB_3D_Save_Diagram_History();
    View->CLB_3D_History_Back();
    EXPECT_EQ(View->History.Position, 2);
    Map.CLB_MAP_Count = 32;
    const int p1 = Map.CLB_Petrol_Points[1], p2 = Map.CLB_Petrol_Points[2];
    Map.CLB_MAP_Gas[5] = std::min(p1 + 1500, p2 - 10) / 10;
    Map.CLB_MAP_Petrol[5] = (p1 + 100) / 10;
    View->CLB_3D_Map_Control_Count();
    View->Message_Yes();
    ASSERT_EQ(View->Corrected_Circles.size(), 9u);
    View->Message_Yes();
    EXPECT_FALSE(View->Message_Open());
    EXPECT_TRUE(View->Corrected_Circles.empty());
    View->Clear_MAP_Gas();
    View->Clear_MAP_Petrol();
    EXPECT_TRUE(Services.Pending.empty());
    EXPECT_EQ(Map.CLB_Gas_Points, gas);
    EXPECT_EQ(Services.Transmits, 0);
}

TEST_F(Diagram_View_3D_Test, CountShowsTheCorrectedCurveAndSendsOnTheSecondYes)
{
    Services.Is_Connected = true;
    Map.CLB_MAP_Count = 32;
    // One MAP point whose gas lies inside the band of nodes 1 and 2, 1400 us from its petrol time.
    const int p1 = Map.CLB_Petrol_Points[1], p2 = Map.CLB_Petrol_Points[2];
    const int petrol = p1 + 100;
    const int gas_time = std::min(petrol + 1400, p2 - 10);
    ASSERT_GT(gas_time - petrol, 1000);
    Map.CLB_MAP_Gas[5] = gas_time / 10;
    Map.CLB_MAP_Petrol[5] = petrol / 10;
    View->CLB_3D_Map_Control_Count();
    ASSERT_TRUE(View->Message_Open());
    EXPECT_EQ(View->Message_Key, QStringLiteral("Error_MAP_Ctrl"));
    View->CLB_3D_Map_Control_Count(); // a second count while the panel is open is refused
    const auto gas = Map.CLB_Gas_Points;
    View->Message_Yes();
    EXPECT_EQ(View->Corrected_Circles.size(), 9u);
    EXPECT_EQ(Map.CLB_Gas_Points, gas); // only shown so far
    EXPECT_TRUE(Services.Pending.empty());
    View->Message_Yes();
    EXPECT_EQ(Services.Pending, std::vector<int> { 23 });
    EXPECT_TRUE(View->Corrected_Circles.empty());
    EXPECT_NE(Map.CLB_Gas_Points, gas);
    const int shift = (gas_time / 10 * 10) - (petrol / 10 * 10);
    EXPECT_EQ(Map.CLB_Gas_Points[1], gas[1] + shift);
    EXPECT_EQ(Map.CLB_Gas_Points[0], gas[0]);
}

TEST_F(Diagram_View_3D_Test, CountWithoutPairsEndsWithOK)
{
    Map.CLB_MAP_Gas.fill(0);
    Map.CLB_MAP_Petrol.fill(0);
    View->CLB_3D_Map_Control_Count();
    ASSERT_TRUE(View->Message_Open());
    EXPECT_EQ(View->Message_Key, QStringLiteral("OK"));
    View->Message_No();
    EXPECT_FALSE(View->Message_Open());
    EXPECT_TRUE(Services.Pending.empty());
}

TEST_F(Diagram_View_3D_Test, RecordsBuildTheirMarksAndTheResetRemovesThem)
{
    View->View_MAP = false;
    View->Set_Max_RPM_View(true);
    View->Set_Min_Petrol_View(true);
    // A decoded reply.
    Live.Valid = true;
    Live.Average_Petrol_Time = 12000;
    Live.Average_Gas_Time = 16000;
    Live.Work_State = Work_State_Gas;
    View->CLB_3D_Draw_Diagram();
    ASSERT_NE(View->Max_RPM_Mark, nullptr);
    ASSERT_NE(View->Min_Petrol_Mark, nullptr);
    EXPECT_EQ(View->Max_RPM.RPM_Text, QStringLiteral("7500")); // 120000000 / 16000
    const int builds = int(Services.Built.size());
    View->CLB_3D_Draw_Diagram(); // the same reply: nothing is built again
    EXPECT_EQ(int(Services.Built.size()), builds);
    // Connected, the reset waits for the next reply's drawing (offline it redraws at once and records again).
    Services.Is_Connected = true;
    View->Set_Max_RPM_View(true);
    EXPECT_EQ(View->Max_RPM_Mark, nullptr);
    EXPECT_TRUE(View->Max_RPM.RPM_Text.isEmpty());
    EXPECT_EQ(View->Max_RPM.Shown, -32000);
    // The live marks: the vacuum mark only with "Map points".
    EXPECT_TRUE(View->Gas_Mark->isVisible());
    EXPECT_FALSE(View->Vacuum_Mark->isVisible());
    // Without current data there is no reply to mark.
    Live = Live_State {};
    View->CLB_3D_Draw_Diagram();
    EXPECT_FALSE(View->Gas_Mark->isVisible());
    View->View_MAP = true;
    View->CLB_3D_Draw_Diagram();
    EXPECT_FALSE(View->Vacuum_Mark->isVisible());
}

TEST_F(Diagram_View_3D_Test, MAPPointsAndPairBars)
{
    Map.CLB_MAP_Count = 32;
    Map.CLB_MAP_Gas[0] = 300;
    Map.CLB_MAP_Petrol[0] = 350; // 500 us apart: a black bar
    Map.CLB_MAP_Gas[1] = 400;
    Map.CLB_MAP_Petrol[1] = 600; // 2000 us apart: the gas colour
    Map.CLB_MAP_Gas[2] = 500;
    View->CLB_3D_Draw_Diagram();
    EXPECT_EQ(View->MAP_Gas_Points.size(), 3u);
    EXPECT_EQ(View->MAP_Petrol_Points.size(), 2u);
    EXPECT_EQ(View->MAP_Gas_Lines.size(), 2u);
    ASSERT_EQ(View->MAP_Pair_Lines.size(), 2u);
    EXPECT_EQ(View->MAP_Pair_Lines[0]->Height(), 2);
    EXPECT_NEAR(View->MAP_Pair_Lines[0]->Width(), 535.0 / Map.CLB_Petrol_Range * 500, 1e-9);
    View->View_MAP = false;
    View->CLB_3D_Draw_Diagram();
    EXPECT_TRUE(View->MAP_Gas_Points.empty());
    EXPECT_TRUE(View->MAP_Pair_Lines.empty());
}

// The petrol axis reads what the header says of a node: a controller of another petrol range gets its scale again.
TEST_F(Diagram_View_3D_Test, TheAxisFollowsThePetrolRangeOfTheNodes)
{
    const auto bottom_labels = [this] {
        std::vector<std::pair<QString, qreal>> labels;
        for (QGraphicsItem* child : Area.childItems())
            if (auto* label = dynamic_cast<Vector_Label*>(child);
                label && label->objectName() == QLatin1String("Label_CLB_3D_Scale") && label->y() >= Area.Height() - 1)
                labels.push_back({ label->Text(), label->x() });
        return labels;
    };
    for (const int range : { 25000, 20000, 30000 }) {
        SCOPED_TRACE(range);
        Map.CLB_Petrol_Range = range;
        View->CLB_3D_Redraw_Diagram();
        const auto labels = bottom_labels();
        EXPECT_EQ(int(labels.size()), Diagram_Bottom_Label_Count(range));
        for (const auto& [text, x] : labels) {
            // The label's left edge stands 10 px before its time; the node of that time sits on it.
            const int ms = text.toInt();
            const double node_x = Area.Width() * ms * 1000 / range;
            EXPECT_NEAR(x + 10, node_x, 0.5) << text.toStdString();
        }
    }
}

// The controller's map is read again and again while the diagram is shown: a read that repeats what is shown keeps
// the items and repaints nothing; the MAP points stay above a curve that is built anew.
TEST_F(Diagram_View_3D_Test, ARepeatedMapReadKeepsTheItemsAndRepaintsNothing)
{
    Map.CLB_MAP_Count = 32;
    Map.CLB_MAP_Gas[0] = 300;
    Map.CLB_MAP_Petrol[0] = 350;
    Map.CLB_MAP_Gas[1] = 400;
    Map.CLB_MAP_Petrol[1] = 600;
    Map.CLB_MAP_Gas[2] = 500;
    emit View->Node_Circles[3]->Mouse_Enter(); // a selected node shows the frame to its neighbours
    View->Map_Changed();
    ASSERT_EQ(View->Frame_Lines.size(), 4u);
    const auto gas = View->MAP_Gas_Points;
    const auto joins = View->MAP_Gas_Lines;
    const auto pairs = View->MAP_Pair_Lines;
    const auto frame = View->Frame_Lines;

    QGraphicsScene scene;
    scene.addItem(&Area);
    QList<QRectF> changed;
    QObject::connect(&scene, &QGraphicsScene::changed, [&](const QList<QRectF>& rects) { changed += rects; });
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    changed.clear();
    View->Map_Changed();
    View->CLB_3D_Draw_Diagram(); // and a reply
    settle();
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(View->MAP_Gas_Points, gas);
    EXPECT_EQ(View->MAP_Gas_Lines, joins);
    EXPECT_EQ(View->MAP_Pair_Lines, pairs);
    EXPECT_EQ(View->Frame_Lines, frame);

    // A point that moved is drawn where it is now, and only the MAP items near it repaint.
    Map.CLB_MAP_Gas[1] = 450;
    View->Map_Changed();
    settle();
    EXPECT_EQ(View->MAP_Gas_Points, gas);
    EXPECT_NEAR(gas[1]->pos().x() + 5, 535.0 / Map.CLB_Petrol_Range * 4500, 1e-9);
    QRectF repainted;
    for (const QRectF& r : changed)
        repainted |= r;
    EXPECT_FALSE(repainted.isEmpty());
    EXPECT_LT(repainted.width(), 535.0 / 2);

    // The other layout builds the curve again: the MAP points come back above its nodes.
    Map.CLB_Set_Point_Layout(false);
    Map.CLB_Set_Default_Map({});
    View->Map_Changed();
    const QList<QGraphicsItem*> order = Area.childItems();
    ASSERT_FALSE(View->MAP_Gas_Points.empty());
    const qsizetype first_point = order.indexOf(View->MAP_Gas_Points.front());
    for (Vector_Circle* node : View->Node_Circles)
        EXPECT_LT(order.indexOf(node), first_point);
    scene.removeItem(&Area);
}
