#include "fake_link_timers.h"
#include "platform/forms/key_gate.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_combo_track_bar.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "quiet_map_services.h"
#include "screenshots.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/title_buttons_3d.h"
#include <QDir>
#include <QGraphicsItem>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

class Map_Window : public ::testing::Test
{
protected:
    Map_Window()
    {
        Services.Sent_Map = &Map;
        Services.Main = QRect(100, 50, 638, 569);
        Services.Free = QRect(205, 0, 1161, 640);
        Services.Colours = { { "Color_3D_MapRPM_Select_Cell", 0xFF0000FF }, { "Color_3D_Txt_Not_Default", 0xFFFFA500 },
            { "Color_3D_MapRPM_Gas", 0xFF00FF00 }, { "Color_3D_MapRPM_Pet", 0xFFFFFF00 },
            { "Color_3D_MapRPM_Gas_Tail", 0xFF006E01 }, { "Color_3D_MapRPM_Pet_Tail", 0xFF858500 },
            { "Color_3D_MapRPM_Cell_Corr", 0xFFFF0000 } };
        // The window's keys come through a program's gate, as in Sorvik.
        Gate.Add_Window(
            &Window, [this](const QKeyEvent& key) { return Window.FormKeyDown(key.key(), key.modifiers()); });
    }
    ~Map_Window() override { Window.close(); }
    void Open()
    {
        Window.Open_MapRPM_3D();
        ASSERT_TRUE(Window.MapRPM_Open_3D);
    }
    // One key event as the keyboard sends it (a held Shift is not pressed again with every arrow).
    void Key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&Window, &press);
    }
    void Key_Release(int key)
    {
        QKeyEvent release(QEvent::KeyRelease, key, {});
        QCoreApplication::sendEvent(&Window, &release);
    }
    QPoint At(int i, int j)
    {
        Vector_Label* label = Window.Cell_Label(i, j);
        EXPECT_NE(label, nullptr);
        return label ? Window.mapFromScene(label->mapToScene(label->boundingRect().center())) : QPoint();
    }
    QString Text(int i, int j) { return Window.Cell_Label(i, j) ? Window.Cell_Label(i, j)->Text() : QString("<none>"); }
    Vector_Item* Item(const char* name) { return Window.Find(QString::fromLatin1(name)); }
    bool Frame_Shown(int i, int j) { return Window.Cell_Frame(i, j)->isVisible(); }
    QColor Frame_Colour(int i, int j) { return Window.Cell_Frame(i, j)->Stroke(); }
    Live_State Live(int rpm, int petrol_us, int state = Work_State_Gas)
    {
        Live_State live;
        live.Engine_Speed = rpm;
        live.Average_Petrol_Time = petrol_us;
        live.Average_Gas_Time = petrol_us + 350;
        live.Work_State = state;
        return live;
    }

    Fake_Timer_Clock Clock;
    RPM_Grid_3D_Class Map;
    Quiet_Map_Services Services;
    TForm_3D_MapRPM Window { Map, Services, &Clock };
    Key_Gate Gate;
    bool& Connected = Services.Is_Connected;
    bool& Small = Services.Small;
    const std::vector<QByteArray>& Sent = Services.Sent;
    const std::vector<int>& Font_Kinds = Services.Font_Kinds;
};

} // namespace

TEST_F(Map_Window, OpeningWithoutAMapShowsTheDefaultMapInNamedCells)
{
    Open();
    EXPECT_EQ(Map.Cols(), 13);
    EXPECT_EQ(Map.Rows(), 24);
    EXPECT_EQ(Text(0, 0), "ms\\rpm");
    EXPECT_EQ(Text(13, 0), "6000");
    EXPECT_EQ(Text(0, 24), "23.0");
    EXPECT_EQ(Text(3, 12), "1.00");
    // Every cell's panel, frame and label carry the cell's name.
    EXPECT_EQ(Window.Cell_Label(3, 12)->objectName(), "C3_R12");
    EXPECT_EQ(Window.Cell_Frame(3, 12)->objectName(), "C3_R12");
    EXPECT_EQ(Window.Cell_Panel(3, 12)->objectName(), "C3_R12");
    EXPECT_EQ(Window.Cell_Label(14, 0), nullptr);
    EXPECT_EQ(TForm_3D_MapRPM::Cell_Of_Name("C13_R24"), (RPM_Grid_3D_Point { 13, 24 }));
    EXPECT_FALSE(TForm_3D_MapRPM::Cell_Of_Name("C14_R2"));
    EXPECT_FALSE(TForm_3D_MapRPM::Cell_Of_Name("HudPanel_3D_MapRPM"));
    // Nothing differs from the default: no frame.
    EXPECT_FALSE(Frame_Shown(3, 12));
    EXPECT_EQ(Font_Kinds, std::vector<int> { TForm_3D_MapRPM::Font_Kind });
    // Placed over the main window.
    EXPECT_EQ(Window.Placement().Geometry(), QRect(100, 72, 638, 549));
}

TEST_F(Map_Window, OpeningOfflineShowsTheMapHeldAndMarksWhatDiffers)
{
    Map.Set_Default_Map(9, 10);
    Map.Set_Value(2, 3, 137);
    Map.Set_Value(4, 0, 1600);
    Window.Separator = QLatin1Char(',');
    Open();
    EXPECT_EQ(Map.Cols(), 9);
    EXPECT_EQ(Text(2, 3), "1,37");
    EXPECT_EQ(Text(0, 10), "20,0");
    EXPECT_TRUE(Frame_Shown(2, 3));
    EXPECT_EQ(Frame_Colour(2, 3), QColor(0xFF, 0xA5, 0x00));
    EXPECT_TRUE(Frame_Shown(4, 0));
    EXPECT_FALSE(Frame_Shown(3, 0));
    // A second open offline resets to the default map, without sending.
    Window.Open_MapRPM_3D();
    EXPECT_EQ(Map.Cols(), 13);
    EXPECT_FALSE(Frame_Shown(2, 3));
    EXPECT_TRUE(Sent.empty());
}

TEST_F(Map_Window, KeysMoveTheCursorSelectARectangleAndStepItsValues)
{
    Connected = true;
    Open();
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(Window.Edit_State().Cursor(), (RPM_Grid_3D_Point { 2, 1 }));
    EXPECT_DOUBLE_EQ(Window.Cell_Panel(2, 1)->opacity(), 1.0);
    EXPECT_TRUE(Window.Find_As<Vector_Label>("HudLabel_3D_MapRPM_CellData")
                    ->Text()
                    .startsWith("Factor : 1.00 ; Range = 0.01..1.99"));
    // Shift with the arrows spans 2..3 x 1..2; releasing Shift enters edit mode.
    Key(Qt::Key_Shift, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key_Release(Qt::Key_Shift);
    EXPECT_TRUE(Window.Edit_State().Edit_Mode());
    for (int i = 2; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j)
            EXPECT_EQ(Map.Mark(i, j), Cell_Selected);
    EXPECT_EQ(Map.Mark(4, 1), Cell_Plain);
    EXPECT_EQ(Frame_Colour(3, 2), QColor(0, 0, 0xFF));
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    Key(Qt::Key_Left);
    // Edits enter the map at once; the texts follow the numbers.
    EXPECT_EQ(Map.Value(3, 2), 101);
    EXPECT_EQ(Text(3, 2), "1.01");
    EXPECT_EQ(Map.Value(4, 1), 100);
    // Enter leaves edit mode: the changed cells are marked, the selection dropped.
    Key(Qt::Key_Return);
    EXPECT_FALSE(Window.Edit_State().Edit_Mode());
    EXPECT_EQ(Map.Mark(3, 2), Cell_Changed);
    // A second after the last change the map goes out, once, and the lock holds edits out for two more.
    Clock.Advance(999);
    EXPECT_TRUE(Sent.empty());
    Clock.Advance(1);
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(uint8_t(Sent[0][2 + 26 + 24 + 2 * 24 + 1]), RPM_Grid_3D_Cell_Byte(101)); // column 3, row 2
    EXPECT_TRUE(Window.Locked());
    Key(Qt::Key_Return);
    EXPECT_FALSE(Window.Edit_State().Edit_Mode());
    Clock.Advance(2000);
    EXPECT_FALSE(Window.Locked());
    EXPECT_EQ(Sent.size(), 1u);
}

TEST_F(Map_Window, EveryChangeWithinTheSecondRestartsItAndNothingGoesOffline)
{
    Open();
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    Key(Qt::Key_Up);
    EXPECT_EQ(Map.Value(1, 1), 101);
    Clock.Advance(5000);
    EXPECT_TRUE(Sent.empty());
    Connected = true;
    Key(Qt::Key_Up);
    Clock.Advance(600);
    Key(Qt::Key_Up);
    Clock.Advance(600);
    EXPECT_TRUE(Sent.empty());
    Clock.Advance(400);
    EXPECT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Map.Value(1, 1), 103);
}

TEST_F(Map_Window, ClosingWithAChangeWaitingSendsItAndKeepsTheMap)
{
    Connected = true;
    Open();
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    Key(Qt::Key_Right);
    Window.close();
    EXPECT_FALSE(Window.MapRPM_Open_3D);
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Map.Value(1, 1), 101);
    Clock.Advance(5000);
    EXPECT_EQ(Sent.size(), 1u);
    // Reopened, the window shows the map held.
    Open();
    EXPECT_EQ(Text(1, 1), "1.01");
}

TEST_F(Map_Window, TheMouseSelectsByDragAndAHeaderByPress)
{
    Open();
    QTest::mousePress(Window.viewport(), Qt::LeftButton, {}, At(2, 2));
    EXPECT_TRUE(Window.Edit_State().Dragging());
    QTest::mouseMove(Window.viewport(), At(4, 5));
    QTest::mouseRelease(Window.viewport(), Qt::LeftButton, {}, At(4, 5));
    EXPECT_FALSE(Window.Edit_State().Dragging());
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 6; ++j)
            EXPECT_EQ(Map.Mark(i, j), i >= 2 && i <= 4 && j >= 2 && j <= 5 ? Cell_Selected : Cell_Plain)
                << i << "," << j;
    // Stepping down the rectangle, then Clear with the selection resets only it.
    Key(Qt::Key_Down);
    EXPECT_EQ(Map.Value(4, 5), 99);
    Map.Set_Value(7, 7, 150);
    emit Item("HudButton_3D_MapRPM_Clear")->Clicked();
    EXPECT_EQ(Map.Value(4, 5), 100);
    EXPECT_EQ(Map.Value(7, 7), 150);
    // The selected cells go without a question.
    EXPECT_TRUE(Services.Questions.empty());
    EXPECT_EQ(Text(4, 5), "1.00");
    // A right press leaves edit mode; a press on a header selects that header.
    QTest::mouseClick(Window.viewport(), Qt::RightButton, {}, At(3, 3));
    EXPECT_FALSE(Window.Edit_State().Edit_Mode());
    QTest::mouseClick(Window.viewport(), Qt::LeftButton, {}, At(5, 0));
    EXPECT_EQ(Window.Edit_State().Cursor(), (RPM_Grid_3D_Point { 5, 0 }));
    EXPECT_EQ(Map.Mark(5, 0), Cell_Selected);
    EXPECT_TRUE(Window.Edit_State().Edit_Mode());
    Key(Qt::Key_Up);
    EXPECT_EQ(Map.Value(5, 0), 2100);
    // Clear without a selection would reset every factor: it asks first, and No keeps the map.
    Key(Qt::Key_Return);
    Services.Answer = false;
    const int sends = Services.Sends;
    emit Item("HudButton_3D_MapRPM_Clear")->Clicked();
    ASSERT_EQ(Services.Questions.size(), 1u);
    EXPECT_EQ(Services.Questions[0], "MSG_MapRPM_Clear_All");
    EXPECT_EQ(Map.Value(7, 7), 150);
    Services.Answer = true;
    emit Item("HudButton_3D_MapRPM_Clear")->Clicked();
    EXPECT_EQ(Map.Value(7, 7), 100);
    EXPECT_GE(Services.Sends, sends);
    EXPECT_EQ(Map.Value(5, 0), 2100);
}

TEST_F(Map_Window, ASizeChangeFillsTheDefaultAxesAndSendsAfterAboutASecondAndAFifth)
{
    Connected = true;
    Open();
    const int builds = Window.Grid_Builds();
    Map.Set_Value(1, 1, 150);
    auto* rows = Window.Find_As<Vector_Combo_Track_Bar>("HudComboTrackBar_3D_MapRPM_Rows");
    rows->Set_Value(10);
    EXPECT_EQ(Window.Grid_Builds(), builds + 1);
    EXPECT_EQ(Map.Rows(), 10);
    const std::vector<int> ten_rows { 0, 10, 20, 30, 40, 50, 70, 100, 150, 200 };
    for (int j = 1; j <= 10; ++j)
        EXPECT_EQ(Map.Value(0, j), ten_rows[size_t(j - 1)]);
    EXPECT_EQ(Text(0, 10), "20.0");
    EXPECT_EQ(Map.Value(1, 1), 100);
    EXPECT_EQ(Window.Cell_Label(1, 11), nullptr);
    Clock.Advance(1199);
    EXPECT_TRUE(Sent.empty());
    Clock.Advance(1);
    ASSERT_EQ(Sent.size(), 1u);
    EXPECT_EQ(Sent[0].left(2), QByteArray("\x0D\x0A", 2));
    // Edits and a refresh of the same size build nothing again.
    Clock.Advance(2000);
    Window.Apply_MapRPM_3D_Mode();
    Key(Qt::Key_Right);
    EXPECT_EQ(Window.Grid_Builds(), builds + 1);
    // Default brings back 13 x 24 and sends it.
    emit Item("HudButton_3D_MapRPM_Default")->Clicked();
    EXPECT_EQ(Map.Rows(), 24);
    EXPECT_EQ(rows->Value(), 24);
    Clock.Advance(1000);
    EXPECT_EQ(Sent.size(), 2u);
}

TEST_F(Map_Window, FixedSizeFirmwareHidesTheSizeControls)
{
    Small = true;
    Open();
    EXPECT_EQ(Map.Cols(), 8);
    EXPECT_EQ(Map.Rows(), 12);
    for (const char* name : { "HudComboTrackBar_3D_MapRPM_Cols", "HudComboTrackBar_3D_MapRPM_Rows",
             "HudLabel_3D_MapRPM_Cols", "HudLabel_3D_MapRPM_Rows" })
        EXPECT_FALSE(Item(name)->isVisible()) << name;
    EXPECT_EQ(Window.Find_As<Vector_Combo_Track_Bar>("HudComboTrackBar_3D_MapRPM_Cols")->Max, 8);
    EXPECT_EQ(Text(8, 0), "4000");
    EXPECT_EQ(Text(0, 12), "22.0");
}

TEST_F(Map_Window, TheWorkingPointShowsWithAFadingTrailAndTheCurrentLabels)
{
    Open();
    Map.Set_Value(3, 4, 120);
    Window.Apply_MapRPM_3D_Mode();
    // 1100 rpm lies in column 3 (1000), 3.25 ms in row 4 (3.0 ms).
    Window.Show_MapRPM_3D_Working_Point(Live(1100, 3250));
    EXPECT_EQ(Window.Working_Point(), (RPM_Grid_3D_Point { 3, 4 }));
    EXPECT_TRUE(Frame_Shown(3, 4));
    EXPECT_EQ(Frame_Colour(3, 4), QColor(0, 0xFF, 0));
    auto* current = Window.Find_As<Vector_Label>("HudLabel_3D_MapRPM_Current");
    auto* gas = Window.Find_As<Vector_Label>("HudLabel_3D_MapRPM_CurrGas");
    EXPECT_EQ(current->Text(), "Label_CLB_3D_Petrol = 3.25 Dim_MS_Short; Label_CLB_3D_RPM = 1100 Dim_RPM_Short; ");
    EXPECT_EQ(gas->Text(), "Label_CLB_3D_Gas = 3.60 Dim_MS_Short");
    // A corrected cell colours both labels in gas mode.
    EXPECT_EQ(current->Colour(), QColor(0xFF, 0, 0));
    EXPECT_EQ(gas->Colour(), QColor(0xFF, 0, 0));
    // Three more cells: the older ones show in the trail colour.
    Window.Show_MapRPM_3D_Working_Point(Live(1600, 3250));
    Window.Show_MapRPM_3D_Working_Point(Live(2100, 4100));
    Window.Show_MapRPM_3D_Working_Point(Live(2100, 5100, Work_State_Petrol));
    EXPECT_EQ(Map.Trail_Count(), 4);
    EXPECT_EQ(Frame_Colour(3, 4), QColor(0x85, 0x85, 0));
    EXPECT_EQ(Frame_Colour(5, 6), QColor(0xFF, 0xFF, 0));
    // On the factor 1.00 the labels go back to the font colour.
    EXPECT_EQ(current->Colour(), QColor::fromRgba(0xFFDFE560));
    // Staying in one cell, the trail loses one entry every 500 ms down to one.
    Clock.Advance(499);
    EXPECT_EQ(Map.Trail_Count(), 4);
    Clock.Advance(1);
    EXPECT_EQ(Map.Trail_Count(), 3);
    // Out of the trail, the corrected cell keeps only its not-default mark.
    EXPECT_EQ(Frame_Colour(3, 4), QColor(0xFF, 0xA5, 0));
    Clock.Advance(1000);
    EXPECT_EQ(Map.Trail_Count(), 1);
    EXPECT_FALSE(Frame_Shown(4, 4));
    EXPECT_FALSE(Frame_Shown(5, 5));
    Clock.Advance(500);
    EXPECT_FALSE(Window.Timer_Tail().Enabled());
    EXPECT_TRUE(Frame_Shown(5, 6)); // the working point itself stays
    // Nothing while the window is closed.
    Window.close();
    Window.Show_MapRPM_3D_Working_Point(Live(500, 500));
    EXPECT_EQ(Map.Trail_Count(), 1);
}

// The 14 x 25 cells of a 13 x 24 map at a scaled size come in a few sizes of whole pixels: their panels are copied
// from a few pictures, not drawn one by one.
TEST_F(Map_Window, CellsAtAScaledSizeShareAFewPanelPictures)
{
    Open();
    Window.Placement().Set_Geometry(QRect(0, 0, 1161, 690));
    Window.viewport()->grab();
    const int made = Vector_Panel::Pictures_Made();
    Map.Set_Default_Map(13, 22);
    Window.Apply_MapRPM_3D_Mode();
    Map.Set_Default_Map(13, 24);
    Window.Apply_MapRPM_3D_Mode();
    Window.viewport()->grab();
    EXPECT_LE(Vector_Panel::Pictures_Made() - made, 8);
}

TEST_F(Map_Window, WindowKeysReopenItWhereItWasAndFMaximisesIt)
{
    Open();
    Window.Placement().Set_Geometry(QRect(300, 200, 500, 400));
    Key_File file;
    Window.Save_MapRPM_3D_Window(file);
    EXPECT_EQ(file.Key_File_Keys,
        (QList<QByteArray> { "Form_3D_MapRPM_Flag", "Form_3D_MapRPM_Left", "Form_3D_MapRPM_Top", "Form_3D_MapRPM_Width",
            "Form_3D_MapRPM_Height" }));
    EXPECT_EQ(file.Key_File_Values, (QList<QByteArray> { "True", "300", "200", "500", "400" }));
    Key(Qt::Key_F);
    EXPECT_TRUE(Window.Maximised());
    EXPECT_EQ(Window.Placement().Geometry(), QRect(205, 0, 1161, 640));
    EXPECT_TRUE(Window.Maximise_Button().Shows_Restore());
    Key(Qt::Key_F);
    EXPECT_FALSE(Window.Maximised());
    EXPECT_EQ(Window.Placement().Geometry(), QRect(100, 72, 638, 549));
    Window.close();
    Key_File closed;
    closed.Key_File_Parse(file.Key_File_Text());
    Window.Save_MapRPM_3D_Window(closed);
    EXPECT_TRUE(closed.Key_File_Keys.isEmpty());

    Key_File saved;
    saved.Key_File_Parse(file.Key_File_Text());
    Quiet_Map_Services other_services;
    other_services.Main = QRect(0, 0, 638, 569);
    TForm_3D_MapRPM other(Map, other_services, &Clock);
    ASSERT_TRUE(other.Load_MapRPM_3D_Window(saved));
    other.Open_MapRPM_3D();
    EXPECT_EQ(other.Placement().Geometry(), QRect(300, 200, 500, 400));
    other.close();
    // Without the place keys the window goes over the main window; a false flag opens nothing.
    Key_File flag_only;
    flag_only.Key_File_Parse("Form_3D_MapRPM_Flag True\nForm_3D_MapRPM_Width 10\n");
    ASSERT_TRUE(other.Load_MapRPM_3D_Window(flag_only));
    EXPECT_EQ(other.Reopen_Place(), QRect(0, 22, 400, 549));
    Key_File off;
    off.Key_File_Parse("Form_3D_MapRPM_Flag False\n");
    EXPECT_FALSE(other.Load_MapRPM_3D_Window(off));
}

// Pictures to look at (kept when a screenshot folder is named): 13 x 24 at the design size and over the free
// area of a 1920 x 1080 screen, and 8 x 12 on a 1366 x 768 screen, each with changed cells, a selection, the working
// point and its trail.
TEST_F(Map_Window, ScreenshotsShowMarksWorkingPointAndTrail)
{
    struct Shot {
        const char* Name;
        bool Small;
        QSize Size;
    };
    const QHash<QString, QString> texts { { "Window_3D_MapRPM", "RPM correction map" }, { "Clear", "Clear" },
        { "Default", "Default" }, { "Label_3D_MapRPM_Cols", "Columns" }, { "Label_3D_MapRPM_Rows", "Rows" },
        { "Label_CLB_3D_RPM", "RPM" }, { "Label_CLB_3D_Petrol", "Petrol" }, { "Label_CLB_3D_Gas", "Gas" },
        { "Dim_MS_Short", "ms" }, { "Dim_RPM_Short", "rpm" } };
    Services.Texts = texts;
    for (const Shot shot : { Shot { "map_3d_13x24", false, TForm_3D_MapRPM::Design_Client },
             Shot { "map_3d_13x24_1920", false, QSize(1715, 1000) },
             Shot { "map_3d_8x12_1366", true, QSize(1161, 690) } }) {
        Small = shot.Small;
        Map.Clear_Map();
        Open();
        Window.Placement().Set_Geometry(QRect(QPoint(0, 0), shot.Size));
        Map.Set_Value(3, 0, 1100);
        Map.Set_Value(2, 3, 112);
        Map.Set_Value(3, 4, 87);
        Window.Apply_MapRPM_3D_Mode();
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);
        Key(Qt::Key_Shift, Qt::ShiftModifier);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        Key(Qt::Key_Down, Qt::ShiftModifier);
        for (const auto& [rpm, petrol] : { std::pair { 600, 1500 }, { 1200, 2200 }, { 1700, 3100 }, { 2300, 4200 } })
            Window.Show_MapRPM_3D_Working_Point(Live(rpm, petrol));
        const QImage image = Window.Render();
        EXPECT_EQ(image.size(), shot.Size);
        test_support::Keep_Picture(image, QStringLiteral("%1.png").arg(QLatin1String(shot.Name)));
        Window.close();
    }
}
