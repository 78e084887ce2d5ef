/*
 * Drives the 3D main window the way a user would and checks the results in its items, settings and
 * map. The fixture tests click buttons, emit mouse signals or write live values into the shared
 * Context, and then read the state back from Program's main views, diagram, placement and traces.
 * Anything that a later call reads, such as a live value, a link flag or a hook, is set before
 * that call. Colour changes during a flip, message closing and mark removal happen on the event
 * loop, so those tests wait for a condition before they compare. The plain TEST cases check the
 * clamping and channel mapping functions with no program started.
 */
#include "config/configuration.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "platform/random_source.h"
#include "sorvik_main_views.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/live_traces_view_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_main_views_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/forms/view_turns_3d.h"
#include "ui3d/view_geometry_3d.h"
#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyleOptionGraphicsItem>
#include <QTest>
#include <QtMath>
#include <deque>
#include <gtest/gtest.h>

// The targets are absolute, not added to the present view: Left gives 20, and Right straight after
// it gives -20, not 0. Left comes again at the end to show that it works from the centred view as
// well.
TEST_F(Sorvik_Main_Views, TheViewButtonsTurnAboutTheVerticalAxisAndPushBack)
{
    // One click and the vertical-axis angle and depth it must end at. Rows run in order on the
    // same window, so each starts from the view the row before left behind.
    struct Case {
        const char* Button;
        qreal Angle_Y, Depth;
    };
    for (const Case& c : { Case { "HudButton_Left", 20, 50 }, Case { "HudButton_Right", -20, 50 },
             Case { "HudButton_Center", 0, 0 }, Case { "HudButton_Left", 20, 50 } }) {
        Click(Button(c.Button));
        EXPECT_EQ(Layer().Angle_Y(), c.Angle_Y) << c.Button;
        EXPECT_EQ(Layer().Depth(), c.Depth) << c.Button;
        EXPECT_EQ(Layer().Angle_X(), 0) << c.Button;
        // The window's transform must agree with the layer's numbers; checking the angles alone
        // would pass even if they were never applied to the HUD.
        EXPECT_EQ(Main().HUD().transform(), Layer_3D_Transform(Main().HUD().Size(), 0, c.Angle_Y, c.Depth));
    }
}

// Flip adds a full turn about the horizontal axis and also undoes the sideways turn and push-back,
// whatever view it started from. The three windows share one new colour.
TEST_F(Sorvik_Main_Views, FlipFromATurnedViewEndsFacingWithANewColourForTheMainControlAndIndicationWindows)
{
    Vector_Fill fill = Main().HUD().Fill();
    // The alpha 0xB0 is given here so that the later checks can tell a kept alpha from one that
    // was replaced together with the colour.
    fill.Colour = QColor(1, 2, 3, 0xB0);
    Main().HUD().Set_Fill(fill);
    Click(Button("HudButton_Right"));
    // The flip has to start from a turned view, otherwise the later zero for Angle_Y would prove
    // nothing.
    ASSERT_EQ(Layer().Angle_Y(), -20);
    Click(Button("HudButton_Flip"));
    EXPECT_EQ(Layer().Angle_X(), 360);
    EXPECT_EQ(Layer().Angle_Y(), 0);
    EXPECT_EQ(Layer().Depth(), 0);
    // A full turn looks like no turn at all.
    const QTransform facing = Main().HUD().transform();
    // Two opposite corners are enough to notice a leftover shift, scale or mirroring: a corner
    // that maps to itself within 1e-6 has not moved.
    for (const QPointF p : { QPointF(0, 0), QPointF(Main().HUD().Width(), Main().HUD().Height()) }) {
        EXPECT_NEAR(facing.map(p).x(), p.x(), 1e-6);
        EXPECT_NEAR(facing.map(p).y(), p.y(), 1e-6);
    }
    // Red, green and blue from the random seam, each 0..255; the old alpha stays.
    EXPECT_EQ(Random.Asked, (std::vector<std::pair<int, int>> { { 0, 255 }, { 0, 255 }, { 0, 255 } }));
    // The three random answers go to red, green and blue in the order they were asked for: 10, 20,
    // 30.
    EXPECT_EQ(Main().HUD().Fill().Colour, QColor(10, 20, 30, 0xB0));
    EXPECT_EQ(Program->Form_3D_Tools->HUD().Fill().Colour, QColor(10, 20, 30, 0xB0));
    EXPECT_EQ(Program->Form_3D_Indic->HUD().Fill().Colour, QColor(10, 20, 30, 0xB0));
    // A second flip turns forward again and ends on a full turn, not on two.
    Click(Button("HudButton_Flip"));
    EXPECT_EQ(Layer().Angle_X(), 360);
    // The second flip takes the next three random answers, 200, 100 and 50, and again leaves the
    // alpha at 0xB0.
    EXPECT_EQ(Main().HUD().Fill().Colour, QColor(200, 100, 50, 0xB0));
}

TEST_F(Sorvik_Main_Views, FlipRunsOnTheEventLoopAndChangesTheColourOnlyWhenTheWindowIsEdgeOn)
{
    // The states half-way through can be seen only if the turn takes time, so the factor is set
    // before the click that starts it.
    Program->Main_Views->Animator.Duration_Factor = 0.2;
    const QColor before = Main().HUD().Fill().Colour;
    Click(Button("HudButton_Flip"));
    // Nothing waited inside the click.
    EXPECT_TRUE(Program->Main_Views->Turns->Busy());
    EXPECT_EQ(Main().HUD().Fill().Colour, before);
    // Below 90 degrees the front still faces the viewer, so the old colour must still be there.
    EXPECT_LT(Layer().Angle_X(), 90);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Main().HUD().Fill().Colour != before; }, 3000));
    // The colour came with the jump to the far side's edge.
    EXPECT_GE(Layer().Angle_X(), 270);
    // Both the turn sequence and the animator must be idle before the end values are compared;
    // with only one of them finished, an angle or the depth could still be changing.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return !Program->Main_Views->Turns->Busy() && !Program->Main_Views->Animator.Any_Running(); }, 3000));
    EXPECT_EQ(Layer().Angle_X(), 360);
    EXPECT_EQ(Layer().Depth(), 0);
}

TEST_F(Sorvik_Main_Views, TheMaximiseButtonGivesTheDiagramTheTracesRoomAndKeepsTheMap)
{
    // This is a copy, not a reference, so it keeps the points as they were before the view changes
    // and can be compared with the live map afterwards.
    const auto map = Context.Calibration.Map;
    Vector_Item* panel = Item("HudPanel_CLB_3D_Diagram");
    Vector_Item* area = Item("Layout_CLB_3D_Diagram");
    Vector_Button* max = Button("HudButton_CLB_3D_Max");
    ASSERT_TRUE(panel && area && max);
    const qreal design_height = area->Height();
    // A QPointer turns null when its object is destroyed, which is how the test later sees that
    // the node circles were really replaced and not just moved.
    const QPointer<Vector_Circle> old_node = Program->Diagram->View->Node_Circles[0];

    // The view is set by a direct call here, so the button's pressed state and its half-turn must
    // follow the view without a click.
    Program->Main_Views->Set_Max_View(true);
    EXPECT_TRUE(max->Is_Pressed());
    EXPECT_TRUE(Program->Settings_3D.CLB_View_Full_SCR);
    EXPECT_EQ(max->rotation(), 180);
    EXPECT_FALSE(Item("HudPanel_CLB_3D_OSC_Lambda")->isVisible());
    EXPECT_FALSE(Item("HudPanel_CLB_3D_OSC")->isVisible());
    // Down to the view buttons, which sit right above the error line.
    const Main_Panels_3D big = CLB_3D_Main_Panels(true);
    EXPECT_EQ(panel->Height(), big.Diagram.height());
    EXPECT_EQ(Item("HudPanel_CLB_3D_Color")->y(), big.View_Buttons.y());
    EXPECT_EQ(big.View_Buttons.bottom() + 4, Item("HudPanel_CLB_3D_Error")->y());
    // The drawing area grows by exactly what the panel gains over its normal height of 300, so the
    // margins round it stay the same.
    EXPECT_EQ(area->Height(), design_height + big.Diagram.height() - 300);
    // The objects were built again for the taller diagram, and the map did not move.
    EXPECT_TRUE(old_node.isNull());
    const double H = area->Height();
    // CLB_Last_Point is an index, not a count, hence the <= in the loop.
    for (int i = 0; i <= map.CLB_Last_Point; ++i) {
        EXPECT_EQ(Context.Calibration.Map.CLB_Gas_Points[size_t(i)], map.CLB_Gas_Points[size_t(i)]) << i;
        EXPECT_EQ(Context.Calibration.Map.CLB_Petrol_Points[size_t(i)], map.CLB_Petrol_Points[size_t(i)]) << i;
        // A gas value of 0 lies on the bottom edge and CLB_Gas_Range on the top edge, as screen y
        // grows downwards. A value of half the range gives H / 2 for the point, so the circle's
        // own y must be H / 2 - 7; the 7 leads from the circle's top edge to the point.
        EXPECT_NEAR(Program->Diagram->View->Node_Circles[size_t(i)]->y() + 7,
            H - map.CLB_Gas_Points[size_t(i)] * H / map.CLB_Gas_Range, 1e-9);
    }
    // The cluster stays inside the diagram.
    Vector_Item* cluster = Item("Layout_CLB_3D_Control_Point");
    EXPECT_LE(cluster->y() + cluster->Height(), area->y() + area->Height());

    // Going back must restore every size and place exactly, and the map must come through both
    // rebuilds unchanged.
    Program->Main_Views->Set_Max_View(false);
    EXPECT_FALSE(Program->Settings_3D.CLB_View_Full_SCR);
    EXPECT_EQ(max->rotation(), 0);
    EXPECT_FALSE(max->Is_Pressed());
    EXPECT_TRUE(Item("HudPanel_CLB_3D_OSC_Lambda")->isVisible());
    EXPECT_TRUE(Item("HudPanel_CLB_3D_OSC")->isVisible());
    EXPECT_EQ(panel->Height(), 300);
    EXPECT_EQ(area->Height(), design_height);
    EXPECT_EQ(Item("HudPanel_CLB_3D_Color")->y(), 304);
    // The view button row is 32 above the lambda panel, so with the row at 304 that panel starts
    // at 336.
    EXPECT_EQ(Item("HudPanel_CLB_3D_Color")->y(), Item("HudPanel_CLB_3D_OSC_Lambda")->y() - 32);
    EXPECT_EQ(Context.Calibration.Map.CLB_Gas_Points, map.CLB_Gas_Points);
    EXPECT_EQ(Context.Calibration.Map.CLB_Petrol_Points, map.CLB_Petrol_Points);
}

TEST_F(Sorvik_Main_Views, ClickingTheMaximiseButtonTogglesTheView)
{
    Vector_Button* max = Button("HudButton_CLB_3D_Max");
    ASSERT_TRUE(max->Stays_Pressed);
    // The order true, false covers both directions, and the second pass starts from the maximised
    // view that the first one left.
    for (bool expected : { true, false }) {
        // The pressed state is set before the click because the expected view is the one that
        // matches this state: pressed means full view and hidden oscilloscope.
        max->Set_Pressed(expected);
        Click(max);
        EXPECT_EQ(Program->Settings_3D.CLB_View_Full_SCR, expected);
        EXPECT_EQ(Item("HudPanel_CLB_3D_OSC")->isVisible(), !expected);
    }
}

// A press on one of the cluster's buttons can start a drag or a step, depending on the mouse
// button and on whether a node is chosen. While dragging, the whole cluster moves with the pointer
// but never leaves the diagram.
TEST_F(Sorvik_Main_Views, ThePointMoveClusterIsDraggedWithTheRightButtonOrWithNoNodeChosenAndStaysInTheDiagram)
{
    Vector_Item* cluster = Item("Layout_CLB_3D_Control_Point");
    Vector_Item* area = Item("Layout_CLB_3D_Diagram");
    Vector_Button* up = Button("Button_CLB_3D_Up");
    ASSERT_TRUE(cluster && area && up);
    const QPointF start = cluster->pos();
    // The cluster and the diagram area are compared in the same coordinates, so the area's
    // position and size give the limits directly.
    const QRectF inside(area->pos(), area->Size());

    // Right button: moved by the pointer's movement.
    emit up->Mouse_Down(Qt::RightButton, { 5, 5 });
    EXPECT_TRUE(Program->Main_Views->Cluster_Dragging);
    // The press was at (5, 5), so a pointer at (-95, -35) has moved by (-100, -40), and the
    // cluster must move by the same amount.
    emit up->Mouse_Move(Qt::RightButton, { 5 - 100, 5 - 40 });
    EXPECT_EQ(cluster->pos(), start + QPointF(-100, -40));
    // Far beyond the top-left corner: held at the diagram's edges.
    emit up->Mouse_Move(Qt::RightButton, { -5000, -5000 });
    EXPECT_EQ(cluster->pos(), inside.topLeft());
    emit up->Mouse_Move(Qt::RightButton, { 5000, 5000 });
    // For a QRectF the bottom right corner is x + width and y + height with nothing taken off, so
    // subtracting the cluster's size gives the last place where it still fits.
    EXPECT_EQ(cluster->pos(), inside.bottomRight() - QPointF(cluster->Width(), cluster->Height()));
    emit up->Mouse_Up(Qt::RightButton, { 5000, 5000 });
    EXPECT_FALSE(Program->Main_Views->Cluster_Dragging);
    // The place on the diagram is kept for the settings file.
    EXPECT_EQ(Program->Placement->Positions.Ctrl_X, int(area->Width() - cluster->Width()));
    EXPECT_EQ(Program->Placement->Positions.Ctrl_Y, int(area->Height() - cluster->Height()));
    const QPointF left_at = cluster->pos();
    // After the release, a move with no button held must not go on dragging.
    emit up->Mouse_Move(Qt::NoButton, { 0, 0 });
    EXPECT_EQ(cluster->pos(), left_at);

    // The left button drags too while no node is chosen; with a node chosen it steps instead.
    ASSERT_LT(Program->Diagram->View->Selection.Selected, 0);
    emit up->Mouse_Down(Qt::LeftButton, { 5, 5 });
    EXPECT_TRUE(Program->Main_Views->Cluster_Dragging);
    emit up->Mouse_Up(Qt::LeftButton, { 5, 5 });
    Program->Diagram->View->CLB_3D_Select_Node(3, 0);
    ASSERT_EQ(Program->Diagram->View->Selection.Selected, 3);
    emit up->Mouse_Down(Qt::LeftButton, { 5, 5 });
    // With node 3 chosen, the same left press must leave the cluster where it is, so that the
    // button can step the node.
    EXPECT_FALSE(Program->Main_Views->Cluster_Dragging);
    emit up->Mouse_Up(Qt::LeftButton, { 5, 5 });
}

// The left button is left for the normal click, so a left press, move and release must neither
// shift the button nor store a place for it.
TEST_F(Sorvik_Main_Views, TheAutoCalibrationButtonIsDraggedWithTheRightButtonOnly)
{
    Vector_Button* acb = Button("HudButton_3D_ACB");
    Vector_Item* area = Item("Layout_CLB_3D_Diagram");
    const QPointF start = acb->pos();
    // The pointer in the panel's coordinates, as the moving button sees it.
    auto at = [acb](QPointF in_panel) { return acb->mapFromParent(in_panel); };
    const QPointF grab = start + QPointF(5, 5);
    emit acb->Mouse_Down(Qt::LeftButton, at(grab));
    emit acb->Mouse_Move(Qt::LeftButton, at(grab + QPointF(0, 100)));
    emit acb->Mouse_Up(Qt::LeftButton, at(grab + QPointF(0, 100)));
    EXPECT_EQ(acb->pos(), start);
    // The place has no value until a drag has ended, which is different from a stored 0.
    EXPECT_FALSE(Program->Placement->Positions.ACB_X.has_value());
    emit acb->Mouse_Down(Qt::RightButton, at(grab));
    EXPECT_TRUE(Program->Main_Views->ACB_Dragging);
    emit acb->Mouse_Move(Qt::RightButton, at(grab + QPointF(30, 100)));
    EXPECT_EQ(acb->pos(), start + QPointF(30, 100));
    emit acb->Mouse_Move(Qt::RightButton, at(grab + QPointF(30, 5000)));
    // Each axis is held separately: y stops at the diagram's bottom edge while x keeps the 30 it
    // was moved by.
    EXPECT_EQ(acb->pos(), QPointF(start.x() + 30, area->y() + area->Height() - acb->Height()));
    emit acb->Mouse_Up(Qt::RightButton, at(grab + QPointF(30, 5000)));
    EXPECT_FALSE(Program->Main_Views->ACB_Dragging);
    // The stored place is an optional value, so this comparison also fails if nothing was stored.
    // Like the cluster's place, it counts from the diagram's corner.
    EXPECT_EQ(Program->Placement->Positions.ACB_X, int(start.x() + 30 - area->x()));
    EXPECT_EQ(Program->Placement->Positions.ACB_Y, int(area->Height() - acb->Height()));
}

// The test covers the whole way out and back: dragging, saving, ending the program, and starting a
// new one that reads the places again.
TEST_F(Sorvik_Main_Views, TheClusterAndTheAutoCalibrationButtonComeBackWhereTheyWereLeft)
{
    Vector_Item* cluster = Item("Layout_CLB_3D_Control_Point");
    emit Button("Button_CLB_3D_Left")->Mouse_Down(Qt::RightButton, { 0, 0 });
    emit Button("Button_CLB_3D_Left")->Mouse_Move(Qt::RightButton, { -300, -100 });
    emit Button("Button_CLB_3D_Left")->Mouse_Up(Qt::RightButton, { -300, -100 });
    Vector_Button* acb = Button("HudButton_3D_ACB");
    // The grab point is the button's own corner, so the pointer is at (0, 0) on it and the drag
    // distance equals the change of position.
    const QPointF grab = acb->pos();
    emit acb->Mouse_Down(Qt::RightButton, acb->mapFromParent(grab));
    emit acb->Mouse_Move(Qt::RightButton, acb->mapFromParent(grab + QPointF(-150, 120)));
    emit acb->Mouse_Up(Qt::RightButton, acb->mapFromParent(grab + QPointF(-150, 120)));
    ASSERT_EQ(acb->pos(), grab + QPointF(-150, 120));
    const QPointF cluster_at = cluster->pos();
    const QPointF acb_at = acb->pos();
    // Saving must come before the reset, because the placement object belongs to the program that
    // is about to be destroyed.
    ASSERT_TRUE(Program->CLB_3D_Save_Positions());
    Program.reset();
    Start_Program();
    // The items are looked up again because the old pointers belonged to the program that has
    // ended.
    EXPECT_EQ(Item("Layout_CLB_3D_Control_Point")->pos(), cluster_at);
    EXPECT_EQ(Item("HudButton_3D_ACB")->pos(), acb_at);
}

TEST(Diagram_3D_Clamp_Object, KeepsTheWholeObjectInsideTheArea)
{
    const QRectF area(36, 8, 535, 280);
    struct Case {
        QPointF Proposed, Expected;
    };
    // For a 66 x 66 object the largest allowed corner is (36 + 535 - 66, 8 + 280 - 66) = (505,
    // 222). The proposal (600, 300) is pulled back to it, and (505, 222) itself stays unchanged,
    // so the limit is inclusive.
    for (const Case& c : { Case { { 100, 100 }, { 100, 100 } }, Case { { 0, 0 }, { 36, 8 } },
             Case { { 600, 300 }, { 36 + 535 - 66, 8 + 280 - 66 } }, Case { { 505, 222 }, { 505, 222 } } })
        EXPECT_EQ(Diagram_3D_Clamp_Object(c.Proposed, QSizeF(66, 66), area), c.Expected);
    // Larger than the area: its top-left corner is on the area's.
    EXPECT_EQ(Diagram_3D_Clamp_Object({ 50, 50 }, QSizeF(600, 300), area), QPointF(36, 8));
}

// The first pick sets the channel and cuts the list down to its possible partners; the second pick
// takes a partner from that short list and brings the full list back. A channel without partners
// skips the second step.
TEST_F(Sorvik_Main_Views, TheMiniOscilloscopeComboPicksAChannelAndItsPartner)
{
    Live_Traces_View_3D& t = Traces();
    const QStringList full = Combo_Items();
    ASSERT_EQ(full.size(), 9);
    // The show picked gas and then its partner petrol; the box names the channel picked last.
    EXPECT_EQ(t.Mini.First, 0);
    EXPECT_EQ(t.Mini.Second, 1);
    EXPECT_EQ(t.Combo_Mini_OSC->Unlisted_Text, full[1]);
    // One pick and the state it must leave. The rows form one sequence: Position counts in
    // whatever list the row before left, so position 1 in the second row means the second partner,
    // not petrol. A Second of -1 means no partner yet.
    struct Pick {
        int Position;
        int First, Second;
        int List_Size; // the combo's entries afterwards
    };
    const Pick picks[] = {
        { 4, 4, -1, 2 }, // vaporizer pressure: its partners manifold and differential pressure
        { 1, 4, 6, 9 }, // the second partner: differential pressure, then the full list again
        { 7, 7, -1, 9 }, // RPM has no partner
        { 2, 2, -1, 1 }, // gas temperature: vaporizer temperature only
        { 0, 2, 3, 9 },
    };
    for (const Pick& p : picks) {
        // The name is read before the pick, since the pick may replace the list and the same
        // position would then name another entry.
        const QString picked = Combo_Items().value(p.Position);
        t.Combo_Mini_OSC->Set_Item_Index(p.Position);
        EXPECT_EQ(t.Combo_Mini_OSC->Unlisted_Text, picked) << p.Position;
        EXPECT_EQ(t.Mini.First, p.First) << p.Position;
        EXPECT_EQ(t.Mini.Second, p.Second) << p.Position;
        EXPECT_EQ(Combo_Items().size(), p.List_Size) << p.Position;
    }
    t.Combo_Mini_OSC->Set_Item_Index(5);
    // Pressure channel 5 is offered 4 and 6. It starts a new choice because the last row above
    // ended with a complete pair.
    EXPECT_EQ(Combo_Items(), (QStringList { full[4], full[6] }));
    // "S" drops the choice and its maximum text and offers the full list.
    t.Label_Mini_Max->Set_Text(QStringLiteral("Max = 1"));
    Click(t.Button_Mini_OSC_Set);
    EXPECT_EQ(t.Mini.First, -1);
    EXPECT_EQ(t.Mini.Second, -1);
    EXPECT_TRUE(t.Label_Mini_Max->Text().isEmpty());
    EXPECT_EQ(Combo_Items(), full);
    EXPECT_EQ(t.Combo_Mini_OSC->Text(), QString());
    EXPECT_EQ(t.Combo_Mini_OSC->Unlisted_Text, QString());
}

// The list opens under the box with every name whole, and above the box where the screen ends below it.
TEST_F(Sorvik_Main_Views, TheMiniOscilloscopeListShowsEveryNameInsideTheScreen)
{
    Vector_Combo_Box& box = *Traces().Combo_Mini_OSC;
    const QRect screen = Main().screen()->availableGeometry();
    for (const bool at_bottom : { false, true }) {
        QRect place = Main().geometry();
        // QRect::bottom() is top + height - 1, so the + 1 puts the window's last row exactly on
        // the last row of the screen.
        place.moveTop(at_bottom ? screen.bottom() - place.height() + 1 : screen.top());
        Main().setGeometry(place);
        // The new window place has to be processed first, because the popup chooses its side from
        // where the box is on the screen.
        QApplication::processEvents();
        box.Open_Popup();
        const QListWidget* list = box.Popup();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 9);
        EXPECT_TRUE(screen.contains(list->geometry())) << at_bottom;
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
        // The viewport is measured and not the list, as a frame or a scroll bar would take room
        // away from the names.
        EXPECT_GE(list->viewport()->width(), widest) << "every name whole";
        box.Close_Popup();
    }
}

// Changing a scale empties the trace and spreads the new capacity over the image's width. The
// clear buttons empty the trace too, but they keep the capacity.
TEST_F(Sorvik_Main_Views, TheClearButtonsAndScaleTracksResetTheTraces)
{
    Live_Traces_View_3D& t = Traces();
    // The first reset turned the tracks' range to 10..200 and shows the capacity.
    EXPECT_EQ(t.Track_Lambda_Scale->Max, 200);
    EXPECT_EQ(t.Track_Mini_OSC_Scale->Max, 200);
    EXPECT_EQ(t.Track_Lambda_Scale->Value(), 150);
    EXPECT_EQ(t.Track_Mini_OSC_Scale->Value(), 150);
    // 250 is above the 100 that a cleared lambda trace starts from, so the maximum has to rise
    // with the samples.
    Context.Live.Lambda_Input = 250;
    Context.Live.Average_Gas_Time = 4000;
    for (int i = 0; i < 5; ++i)
        t.Add_Samples();
    ASSERT_EQ(t.Lambda.Maximum, 250);
    ASSERT_GT(t.Mini.Maximum, 0);
    // Count is the index of the last point, not the number of points: five samples give 4, and an
    // empty trace has -1.
    ASSERT_EQ(t.Mini.Trace1.Count, 4);

    t.Track_Mini_OSC_Scale->Set_Value(50);
    EXPECT_EQ(t.Mini.Trace1.Capacity, 50);
    EXPECT_EQ(t.Mini.Trace2.Capacity, 50);
    EXPECT_EQ(t.Mini.Trace1.Count, -1);
    // With a capacity of 50, each sample takes a fiftieth of the image's width.
    EXPECT_DOUBLE_EQ(t.Mini.Trace1.Step, t.Image_Mini_OSC->Width() / 50);
    t.Track_Lambda_Scale->Set_Value(30);
    EXPECT_EQ(t.Lambda.Trace.Capacity, 30);
    EXPECT_EQ(t.Lambda.Trace.Count, -1);
    EXPECT_DOUBLE_EQ(t.Lambda.Trace.Step, t.Image_Lambda->Width() / 30);

    for (int i = 0; i < 3; ++i)
        t.Add_Samples();
    // Mini "C": the maximum goes to 0, the next sample sets it again.
    Click(t.Button_Mini_OSC_Clr);
    EXPECT_EQ(t.Mini.Maximum, 0);
    EXPECT_EQ(t.Mini.Trace1.Count, -1);
    EXPECT_EQ(t.Mini.Trace1.Capacity, 50);
    // Lambda "C": maximum 100 again.
    Click(t.Button_Lambda_Clr);
    EXPECT_EQ(t.Lambda.Maximum, 100);
    // The lambda trace is emptied as well, while its track and capacity stay at the 30 chosen
    // before.
    EXPECT_EQ(t.Lambda.Trace.Count, -1);
    EXPECT_EQ(t.Lambda.Trace.Capacity, 30);
    EXPECT_EQ(t.Track_Lambda_Scale->Value(), 30);
}

namespace
{

// The item as a window at the given scale paints it, on a clear surface.
QImage Painted(Vector_Item& item, qreal scale)
{
    QImage image(QSize(qCeil(item.Width() * scale), qCeil(item.Height() * scale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    QStyleOptionGraphicsItem option;
    // The option is built by hand and its exposed rectangle starts empty, so the whole item is
    // declared exposed here.
    option.exposedRect = item.boundingRect();
    item.paint(&painter, &option, nullptr);
    return image;
}

} // namespace

TEST_F(Sorvik_Main_Views, TheTracesAreLinesOfWidthTwoThroughTheirPointsInTheChannelsColours)
{
    Live_Traces_View_3D& t = Traces();
    const QColor lambda = t.Colour("Color_3D_OSC_Lambda");
    const QColor gas = t.Colour("Color_3D_OSC_Gas");
    const QColor petrol = t.Colour("Color_3D_OSC_Petrol");
    ASSERT_NE(gas, petrol);
    // Lambda 0.50 V under the maximum of 1.00 V: y = height - 2 - 50 x (height - 4) / 100, from x = 0 to the
    // fifth point at 4 steps. The gas time stays above the petrol time on the oscilloscope.
    Context.Live.Lambda_Input = 50;
    Context.Live.Average_Petrol_Time = 2000;
    Context.Live.Average_Gas_Time = 4000;
    for (int i = 0; i < 5; ++i)
        t.Add_Samples();
    const double h = t.Image_Lambda->Height();
    // With a height of 104, for example, this would be 104 - 2 - 50 = 52, the middle of the image:
    // two units stay free at the top and at the bottom.
    const double y = h - 2 - 50 * (h - 4) / 100;
    ASSERT_DOUBLE_EQ(t.Lambda.Trace.Y.back(), y);
    // Five points span four steps, as the first one lies at x = 0.
    const double end = 4 * t.Lambda.Trace.Step;
    const double mini_gas = t.Mini.Trace1.Y.back(), mini_petrol = t.Mini.Trace2.Y.back();
    // Smaller y is higher up. The gap of more than 4 keeps the two lines of width two apart, so
    // each sampled pixel can belong to only one of them.
    ASSERT_LT(mini_gas + 4, mini_petrol);
    // At 1.5 the line's edges no longer fall on whole pixels, so the width and the colour are
    // checked there too.
    for (qreal scale : { 1.0, 1.5 }) {
        SCOPED_TRACE(scale);
        const QImage traces = Painted(*t.Image_Lambda, scale);
        auto at = [scale](const QImage& image, double x, double y) {
            return image.pixelColor(int(x * scale), int(y * scale));
        };
        for (double x : { 1.0, end / 2, end - 1 }) {
            // The line reaches one unit to each side of y, so the centre has the pure colour while
            // the points 2.5 above and below must be untouched.
            EXPECT_EQ(at(traces, x, y), lambda) << x;
            // Two pixels wide: a line's width, no more.
            EXPECT_EQ(at(traces, x, y - 2.5).alpha(), 0) << x;
            EXPECT_EQ(at(traces, x, y + 2.5).alpha(), 0) << x;
        }
        // Nothing after the last point.
        EXPECT_EQ(at(traces, end + 4, y).alpha(), 0);
        const QImage mini = Painted(*t.Image_Mini_OSC, scale);
        EXPECT_EQ(at(mini, end / 2, mini_gas), gas);
        EXPECT_EQ(at(mini, end / 2, mini_petrol), petrol);
    }
    // A channel taken away leaves its trace out; the trace that stays is drawn as before.
    t.Combo_Mini_OSC->Set_Item_Index(7);
    ASSERT_EQ(t.Mini.Second, -1);
    for (int i = 0; i < 3; ++i)
        t.Add_Samples();
    const QImage mini = Painted(*t.Image_Mini_OSC, 1.0);
    int coloured = 0;
    for (int py = 0; py < mini.height(); ++py)
        for (int px = 0; px < mini.width(); ++px)
            if (mini.pixelColor(px, py).alpha() != 0) {
                ++coloured;
                // Every painted pixel must have exactly the remaining channel's colour. This also
                // rules out blended edge pixels at scale 1 and anything left of the former second
                // trace.
                EXPECT_EQ(mini.pixelColor(px, py), t.Colour(Mini_OSC_Colour_Item(t.Mini.First))) << px << ' ' << py;
            }
    // An empty image would pass the loop above without one comparison, so something must have been
    // drawn.
    EXPECT_GT(coloured, 0);
}

// Switching the model keeps the choice if the new model has all its channels, and drops it
// otherwise. Channels are kept by their kind, not by their position in the list.
TEST_F(Sorvik_Main_Views, TheReducedModelOffersFiveChannelsWithoutPartnersForTheVaporizerTemperature)
{
    Live_Traces_View_3D& t = Traces();
    t.Set_KR_Model(true);
    ASSERT_EQ(Combo_Items().size(), 5);
    // The start's gas and petrol are the reduced model's channels too: the oscilloscope goes on showing them.
    EXPECT_EQ(t.Mini.First, 0);
    EXPECT_EQ(t.Mini.Second, 1);
    t.Mini_OSC_Set();
    EXPECT_EQ(t.Mini.First, -1);
    t.Combo_Mini_OSC->Set_Item_Index(2);
    // Position 2 of the short list is kind 3, the vaporizer temperature. The full list of five
    // stays because this channel is offered no partner.
    EXPECT_EQ(t.Mini.First, 3);
    EXPECT_EQ(t.Mini.Second, -1);
    EXPECT_EQ(Combo_Items().size(), 5);
    t.Combo_Mini_OSC->Set_Item_Index(4);
    EXPECT_EQ(t.Mini.First, 8);
    // Another controller: the full list again.
    t.Set_KR_Model(false);
    EXPECT_EQ(Combo_Items().size(), 9);
    EXPECT_EQ(t.Mini.First, 8);
    // Pressures chosen, then the reduced model, which has none: the choice starts again.
    t.Mini_OSC_Set();
    t.Combo_Mini_OSC->Set_Item_Index(5);
    t.Combo_Mini_OSC->Set_Item_Index(0);
    ASSERT_EQ(t.Mini.First, 5);
    // The pair keeps the order of picking: kind 5 first, then position 0 of its partners 4 and 6,
    // which is 4.
    ASSERT_EQ(t.Mini.Second, 4);
    t.Set_KR_Model(true);
    EXPECT_EQ(t.Mini.First, -1);
    EXPECT_EQ(t.Mini.Second, -1);
    EXPECT_EQ(Combo_Items().size(), 5);
}

// One refresh passes the link's model flag on to the oscilloscope and adds samples. The lambda
// trace is always fed here, whereas the oscilloscope stands still while the auto-calibration panel
// is open.
TEST_F(Sorvik_Main_Views, TheLiveRefreshFollowsTheReducedModelAndSkipsTheOscilloscopeWhileAutoCalibrationIsOpen)
{
    Context.Link.KR_Model = true;
    Context.Live.Average_Gas_Time = 3000;
    // The program asks this hook during the refresh, so it must be in place before the first
    // update.
    Program->ACB_Panel_Open = [] { return true; };
    const int mini_count = Traces().Mini.Trace1.Count;
    const int lambda_count = Traces().Lambda.Trace.Count;
    Program->CLB_3D_Update_Live_Views();
    EXPECT_TRUE(Traces().Mini.KR_Model);
    EXPECT_EQ(Combo_Items().size(), 5);
    EXPECT_EQ(Traces().Mini.Trace1.Count, mini_count);
    EXPECT_EQ(Traces().Lambda.Trace.Count, lambda_count + 1);
    int injector_views = 0;
    Program->Tools_Update_Injector_Views = [&] { ++injector_views; };
    Program->CLB_3D_Update_Live_Views();
    EXPECT_EQ(injector_views, 1);
    Program->In_Adjustment_Mode = [] { return true; };
    Program->CLB_3D_Update_Live_Views();
    // The count stays at 1: in the adjustment mode the refresh leaves the injector views alone.
    EXPECT_EQ(injector_views, 1);
}

// The full list maps each position to itself. The reduced list skips kinds 2, 4, 5 and 6, so its
// positions 0 to 4 become 0, 1, 3, 7 and 8. Positions outside either list, 9 or 5 at the upper end
// and -1 below, give -1.
TEST(KR_3D_Map_Channel, ListPositionsToChannelKinds)
{
    struct Case {
        int Position;
        bool KR;
        int Kind;
    };
    for (const Case& c : { Case { -1, false, -1 }, Case { 0, false, 0 }, Case { 5, false, 5 }, Case { 8, false, 8 },
             Case { 9, false, -1 }, Case { -1, true, -1 }, Case { 0, true, 0 }, Case { 1, true, 1 },
             Case { 2, true, 3 }, Case { 3, true, 7 }, Case { 4, true, 8 }, Case { 5, true, -1 } })
        EXPECT_EQ(KR_3D_Map_Channel(c.Position, c.KR), c.Kind) << c.Position << " " << c.KR;
}

TEST_F(Sorvik_Main_Views, AWorkStateChangeRestartsTheAveragingOutsideTheAdjustmentModeAndShowsTheLamps)
{
    std::vector<bool> restarts;
    std::vector<int> lamps;
    bool adjusting = false;
    Program->Tools_Restart_Averaging = [&](bool gas) { restarts.push_back(gas); };
    Program->Tools_Show_Lamps = [&](int state) { lamps.push_back(state); };
    Program->In_Adjustment_Mode = [&] { return adjusting; };
    // The state is written before the call because the lamps are expected to show the live state,
    // while the call itself carries only the panel's name and two zeros.
    Context.Live.Work_State = Work_State_Gas;
    Program->Host()->Show_Work_Mode(QStringLiteral("Panel_WorkMode_Gas"), 0, 0);
    Context.Live.Work_State = Work_State_Petrol;
    Program->Host()->Show_Work_Mode(QStringLiteral("Panel_WorkMode_Petrol"), 0, 0);
    adjusting = true;
    Context.Live.Work_State = Work_State_Automatic;
    Program->Host()->Show_Work_Mode(QStringLiteral("Panel_WorkMode_Automat"), 0, 0);
    // The third change happens in the adjustment mode and restarts nothing. True stands for gas
    // and false for petrol.
    EXPECT_EQ(restarts, (std::vector<bool> { true, false }));
    // The lamps follow all three changes, the adjustment mode included.
    EXPECT_EQ(lamps, (std::vector<int> { Work_State_Gas, Work_State_Petrol, Work_State_Automatic }));
}

TEST_F(Sorvik_Main_Views, TheIndicationWindowKeepsAHiddenCopyOfTheZoneBarSizedLikeTheControlWindows)
{
    int low = 0;
    int high = 0;
    QString type;
    // Takes the first injector type with a usable idle range, so the test does not depend on a
    // certain entry. The range function counts types from 1 and the list from 0, hence the i - 1.
    for (int i = 1; i <= Injector_Type_List().size() && type.isEmpty(); ++i) {
        Injector_Idle_Time_Range(i, low, high);
        if (low > 0 && high > low)
            type = Injector_Type_List()[i - 1];
    }
    ASSERT_FALSE(type.isEmpty());
    Context.Configuration->Inject_Type = type;
    // The middle of the range is used as the injector time, so the value lies inside the range
    // that the bar is built from.
    Program->Control_Zone_Bar(800, (low + high) / 2);
    auto* copy = Program->Form_3D_Indic->Find(QStringLiteral("Image_GEN_Jets"));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isVisible());
    // The expected rectangles come from the same preparation function at the control window's
    // width, so a copy scaled to another width would fail.
    const Zone_Bar_3D bar = GEN_Jets_3D_Prepare(low, high, TForm_3D_Tools::Zone_Bar_Width);
    EXPECT_EQ(copy->Width(), TForm_3D_Tools::Zone_Bar_Width);
    const char* names[] = { "Rectangle_JET_Red_L", "Rectangle_JET_Yellow_L", "Rectangle_JET_Green",
        "Rectangle_JET_Yellow_R", "Rectangle_JET_Red_R" };
    const Zone_Bar_3D::Rect rects[] = { bar.Red_L, bar.Yellow_L, bar.Green, bar.Yellow_R, bar.Red_R };
    for (int i = 0; i < 5; ++i) {
        Vector_Item* r = copy->Find(QString::fromLatin1(names[i]));
        ASSERT_TRUE(r) << names[i];
        EXPECT_EQ(r->x(), rects[i].Left) << names[i];
        EXPECT_EQ(r->Width(), rects[i].Width) << names[i];
    }
    ASSERT_TRUE(copy->Find(QStringLiteral("Rectangle_JET_Current")));
    EXPECT_EQ(copy->Find(QStringLiteral("Rectangle_JET_Current"))->Width(), Zone_Bar_3D::Marker_Width);
}

TEST_F(Sorvik_Main_Views, TheMessagePanelAndTheRecordMarksGoThroughTheDeferredActions)
{
    Diagram_View_3D& d = *Program->Diagram->View;
    // Reads the newest entry, so the queue must hold at least one; with an empty queue the index
    // would be -1.
    auto last_queued = [&] { return int(Program->Queue().Action_At(Program->Queue().Count() - 1)); };
    d.CLB_3D_Map_Control_Count();
    ASSERT_TRUE(d.Message_Open());
    d.Message_Yes(); // OK
    // Answering does not close the panel inside the call; it only queues the closing, and the
    // panel is still open until the queue runs.
    EXPECT_TRUE(d.Message_Open());
    EXPECT_EQ(last_queued(), Action_Queue_3D::Close_Message_Panel);
    ASSERT_TRUE(test_support::Wait_Until([&] { return !d.Message_Open(); }, 4000));

    d.View_MAP = false;
    d.Set_Max_RPM_View(true);
    d.Set_Min_Petrol_View(true);
    Context.Live.Average_Petrol_Time = 12000;
    Context.Live.Average_Gas_Time = 16000;
    Context.Live.Work_State = Work_State_Gas;
    d.CLB_3D_Draw_Diagram();
    ASSERT_TRUE(d.Max_RPM_Mark && d.Min_Petrol_Mark);
    // Waits until nothing is pending and then draws again, so that both marks exist and no earlier
    // queued removal can take them away during the checks below.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Program->Queue().Count() == 0; }, 4000));
    d.CLB_3D_Draw_Diagram();
    ASSERT_TRUE(d.Max_RPM_Mark && d.Min_Petrol_Mark);
    Context.Live.Average_Petrol_Time = 0;
    Context.Live.Average_Gas_Time = 0;
    // "C" of the maximum-RPM mark: the record resets at once, the mark goes with action 3.
    d.Set_Max_RPM_View(true);
    EXPECT_TRUE(d.Max_RPM.RPM_Text.isEmpty());
    EXPECT_EQ(last_queued(), Action_Queue_3D::Remove_Max_RPM_Mark);
    d.Set_Min_Petrol_View(true);
    // The minimum starts again from 32000 and not from 0, because no later time could be lower
    // than 0.
    EXPECT_EQ(d.Min_Petrol.Min, 32000);
    EXPECT_EQ(last_queued(), Action_Queue_3D::Remove_Min_Petrol_Mark);
    // Both records are already reset, but the marks themselves stay until their queued actions
    // run.
    EXPECT_TRUE(d.Max_RPM_Mark && d.Min_Petrol_Mark);
    ASSERT_TRUE(test_support::Wait_Until([&] { return !d.Max_RPM_Mark && !d.Min_Petrol_Mark; }, 4000));
}

// A chosen colour has one of three effects: the diagram's objects are built again, nothing is
// rebuilt or queued, or a mark's removal is queued. The last happens only while connected, as the
// two rows for item 21 show.
TEST_F(Sorvik_Main_Views, AChosenDiagramColourRebuildsRedrawsOrQueuesTheMarksRemoval)
{
    Diagram_View_3D& d = *Program->Diagram->View;
    ASSERT_TRUE(test_support::Wait_Until([&] { return Program->Queue().Count() == 0; }, 4000));
    // One colour item with the link state it is chosen in. Rebuilt tells whether the node circles
    // are replaced, and Queued names the action added.
    struct Case {
        int Item;
        bool Connected;
        bool Rebuilt;
        int Queued; // -1: nothing
    };
    const Case cases[] = {
        { 13, false, true, -1 },
        { 17, true, true, -1 },
        { 12, true, false, -1 },
        { 18, true, false, -1 },
        { 21, true, false, Action_Queue_3D::Remove_Min_Petrol_Mark },
        { 22, true, false, Action_Queue_3D::Remove_Max_RPM_Mark },
        { 21, false, false, -1 },
        { 26, false, false, -1 },
    };
    for (const Case& c : cases) {
        Context.Link.Link_Connected = c.Connected;
        const QPointer<Vector_Circle> node = d.Node_Circles[0];
        // The count before the call is also the index where a new action would land. The event
        // loop does not run inside this loop, so entries from earlier rows stay queued and only
        // the difference matters.
        const int queued = Program->Queue().Count();
        d.Colour_Chosen(c.Item);
        EXPECT_EQ(node.isNull(), c.Rebuilt) << c.Item;
        if (c.Queued < 0) {
            EXPECT_EQ(Program->Queue().Count(), queued) << c.Item;
        } else {
            ASSERT_EQ(Program->Queue().Count(), queued + 1) << c.Item;
            EXPECT_EQ(Program->Queue().Action_At(queued), c.Queued) << c.Item;
        }
    }
    // All colours set back while connected: rebuilt, and both marks go later.
    Context.Link.Link_Connected = true;
    // The circles may have been replaced in the loop above, so a pointer to a present one is taken
    // again.
    const QPointer<Vector_Circle> node = d.Node_Circles[0];
    const int queued = Program->Queue().Count();
    d.Refresh_Colours();
    EXPECT_TRUE(node.isNull());
    ASSERT_EQ(Program->Queue().Count(), queued + 2);
    EXPECT_EQ(Program->Queue().Action_At(queued), Action_Queue_3D::Remove_Min_Petrol_Mark);
    EXPECT_EQ(Program->Queue().Action_At(queued + 1), Action_Queue_3D::Remove_Max_RPM_Mark);
    Context.Link.Link_Connected = false;
}

// MAP points and the curve pass under the diagram's legends: a point lying under a legend's text does not show
// between its letters, whatever the text is.
TEST_F(Sorvik_Main_Views, TheDiagramsLegendsStayReadableOverTheMAPPoints)
{
    Vector_Item* area = Item("Layout_CLB_3D_Diagram");
    ASSERT_NE(area, nullptr);
    // A null Text keeps the legend's own text; otherwise the text is replaced first, to show that
    // the cover grows with the text.
    struct Legend {
        const char* Name;
        const char* Text;
    };
    for (const Legend& l : { Legend { "HudLabel_CLB_3D_Gas", nullptr },
             Legend { "CheckBox_CLB_3D_Min_Petrol", nullptr }, Legend { "HudLabel_CLB_3D_Clear_MAP", nullptr },
             Legend { "CheckBox_CLB_3D_Max_RPM", "A longer text of another language" } }) {
        Vector_Item* legend = Item(l.Name);
        ASSERT_NE(legend, nullptr) << l.Name;
        // The rectangle the text really takes up, in the legend's own coordinates. The legend may
        // be wider than its text, and a point showing through beside the text is no failure.
        QRectF ink;
        if (auto* label = dynamic_cast<Vector_Label*>(legend)) {
            const qreal width = QFontMetricsF(label->Font()).horizontalAdvance(label->Text());
            // Right-aligned text ends at the label's right edge: in a label 100 wide, a text of 30
            // begins at 70.
            ink = label->Alignment_Of() & Qt::AlignRight ? QRectF(label->Width() - width, 0, width, label->Height())
                                                         : QRectF(0, 0, width, label->Height());
        } else if (auto* box = dynamic_cast<Vector_Check_Box*>(legend)) {
            if (l.Text)
                box->Set_Text(QString::fromLatin1(l.Text));
            // The check box's text begins at x = 17, so the part to the left of it is not tested.
            ink = QRectF(17, 0, QFontMetricsF(box->Font()).horizontalAdvance(box->Text()), box->Height());
        }
        ASSERT_FALSE(ink.isEmpty()) << l.Name;
        const QRectF scene_ink = legend->mapRectToScene(ink);
        // A MAP point as large as the text, right under it.
        auto* point = new Vector_Rectangle(area, QStringLiteral("Rectangle_Test_Point"));
        // The bounds are given in the parent's coordinates, so the scene position is mapped back
        // into the diagram area to put the point exactly under the text.
        point->Set_Bounds(area->mapFromScene(scene_ink.topLeft()).x(), area->mapFromScene(scene_ink.topLeft()).y(),
            scene_ink.width(), scene_ink.height());
        point->Set_Fill(QColor(255, 0, 255));
        point->Set_Stroke(Qt::transparent, 0);
        QImage image(scene_ink.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        {
            // The inner block ends the painter before the image's pixels are read.
            QPainter painter(&image);
            Main().scene()->render(&painter, QRectF(QPointF(0, 0), image.size()), scene_ink);
        }
        // The point is removed before the next legend is tested, as it would otherwise stay in the
        // shared scene.
        delete point;
        int shown = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                // Counts pixels that are clearly magenta. The point's (255, 0, 255) counts, white
                // letters fail on green, and a point covered so that half of it shows over black,
                // about (127, 0, 127), stays under the limit of 150.
                shown += c.red() > 150 && c.blue() > 150 && c.green() < 100;
            }
        EXPECT_EQ(shown, 0) << l.Name << ": the point shows through the legend";
    }
}
