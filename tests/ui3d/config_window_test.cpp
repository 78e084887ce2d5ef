/*
 * Drives the configuration window through openings, keys, title buttons, splitters, timers and
 * help lines, first alone with fake services and then inside a started program. The first fixture
 * hands the window a recording placement and a services object; a test sets flags on the services,
 * acts on the window, then reads the page model, the pooled items and the recorded geometry. Its
 * tests open the window or a page before anything else. Timer ticks are called by hand, so nothing
 * waits on a real clock.
 */
#include "config_window_placement.h"
#include "fake_ui_settings.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_text_box.h"
#include "program/language.h"
#include "screenshots.h"
#include "started_sorvik.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/quiet_config_3d_services.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_clb_3d.h"
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Layer is built from Settings, and members are initialised in declaration order, so Settings has
// to stay above it. The public fields are switches and counters for the tests.
struct Fake_Config_Services : Quiet_Config_3D_Services {
    Fake_Ui_Settings Settings;
    Language_Layer Layer { Program_Variant::Sorvik, QStringLiteral("/nonexistent"), Settings };
    bool Blocked = false;
    bool Firm = false;
    int Looks_Copied = 0;
    bool UI_Blocked() const override { return Blocked; }
    QRect Main_Window_Geometry() const override { return QRect(100, 50, 664, 597); }
    bool Firm_Box_Show() const override { return Firm; }
    Caption_Inputs Texts() override
    {
        Caption_Inputs in;
        in.Text = [this](const QString& key) { return Layer.Get_Lang_Text(key); };
        in.Exe_Name = QStringLiteral("Sorvik");
        return in;
    }
    void Copy_Look(Vector_Window&) override { ++Looks_Copied; }
    bool Connected = true;
    int Transmissions = 0;
    bool Link_Connected() const override { return Connected; }
    void Request_Transmission() override { ++Transmissions; }
};

// Services is declared before Window and so outlives it, which matters because the window is given
// a pointer to it. Placement only observes: ownership goes with the unique_ptr, and the pointer is
// good while the new owner keeps the object.
class Config_Window : public testing::Test
{
protected:
    Config_Window()
    {
        auto placement = std::make_unique<Recorded_Placement>();
        // Linking the widget makes a recorded geometry resize the real window too, so the window's
        // own handling of a new size runs.
        placement->Window = &Window;
        // The raw pointer must be taken before the move, which leaves the unique_ptr empty.
        Placement = placement.get();
        Window.Set_Placement(std::move(placement));
        Window.Set_Services(&Services);
    }
    QString English(const char* key) { return Services.Layer.Get_English_Text(QString::fromLatin1(key)); }

    Fake_Config_Services Services;
    TForm_3D_CFG Window;
    Recorded_Placement* Placement = nullptr;
};

} // namespace

TEST_F(Config_Window, ConfigOpensTheMenuOfSixteenCategoriesBesideTheMainWindow)
{
    Window.Open_3D_CFG_Window(true, true, 1);
    EXPECT_TRUE(Window.isVisible());
    EXPECT_TRUE(Placement->On_Top);
    ASSERT_EQ(Window.Menu_Item_Count(), 16);
    EXPECT_EQ(Window.Menu_Label(1)->Text(), English("CFG_RPM_Source_Hint"));
    EXPECT_EQ(Window.Menu_Label(16)->Text(), English("CFG_DTB_Comments_Hint"));
    EXPECT_TRUE(Window.Menu_Highlight(1)->isVisible());
    EXPECT_FALSE(Window.Menu_Highlight(2)->isVisible());
    // Compressed: the items share the menu's height.
    const Vector_Panel* last = Window.Menu_Highlight(16);
    // Height is the unscaled size, so it has to be multiplied by Scale_Y before the item's bottom
    // edge can be compared with its parent's height.
    EXPECT_LE(
        last->y() + last->Height() * last->Scale_Y(), Window.Menu_Highlight(1)->parentItem()->boundingRect().height());
    // Worked from the fake main window at 100, 50 with size 664 x 597: the left edge is kept, the
    // top is 50 + 22, the width 664 + 3 and the height 597 - 20.
    EXPECT_EQ(Placement->Place, QRect(100, 72, 667, 577));
    EXPECT_EQ(
        Window.HUD().Title(), English("Window_3D_CFG") + QStringLiteral(" - ") + English("GroupBox_CFG_RPM_Source"));
    // Page 1's caption of element 1 sits in its label.
    const auto* caption = dynamic_cast<Vector_Label*>(
        Window.Item_Of(Pool_Kind::Labels, Window.Model().Table.Find_Object(1, Object_Kind::Caption_Label)));
    // Find_Object turns element 1 and its caption role into an index of the label pool. The cast
    // gives null for a missing item or one of another type, so the test stops here before reading
    // through it.
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Text(), English("Label_CFG_RPM_Source"));
    EXPECT_EQ(caption->toolTip(), English("RPM_Source_Hint"));
    EXPECT_EQ(Window.Range_Label().Text(), English("Label_3D_CFG_Help_Exit1") + QStringLiteral(" - <Enter>"));
    EXPECT_EQ(Window.Help_Label().Text(),
        English("Label_3D_CFG_Help_Select") + QStringLiteral("\n\r") + English("Label_3D_CFG_Help_Edit"));
}

TEST_F(Config_Window, ToolsOpensSixOrSevenItemsAndBlockedOpeningsAreIgnored)
{
    Window.Open_3D_CFG_Window(true, false, 2);
    EXPECT_EQ(Window.Menu_Item_Count(), 6);
    EXPECT_EQ(Window.Menu_Label(1)->Text(), English("GroupBox_Setup_Ports"));
    Window.close();
    Services.Firm = true;
    Window.Open_3D_CFG_Window(true, false, 2);
    EXPECT_EQ(Window.Menu_Item_Count(), 7);
    Window.close();

    // The window has just been closed, so its staying invisible shows that both the menu opening
    // and the opening by page id were turned away.
    Services.Blocked = true;
    Window.Open_3D_CFG_Window(true, true, 1);
    Window.Open_3D_CFG_Page(17);
    EXPECT_FALSE(Window.isVisible());
    // The message window's password opening goes through while blocked.
    Window.Open_3D_CFG_Page_Now(41);
    EXPECT_TRUE(Window.isVisible());
    EXPECT_EQ(Window.Model().Current_Page_Id, 41);
}

TEST_F(Config_Window, KeysWalkThePagesAndEnterSwitchesToTheElements)
{
    Window.Open_3D_CFG_Window(true, true, 1);
    std::vector<int> moves;
    Window.Move_Selection = [&moves](int delta) { moves.push_back(delta); };
    std::vector<int> steps;
    Window.Step_Value = [&steps](int delta) { steps.push_back(delta); };
    std::vector<int> typed;
    Window.Type_Key = [&typed](int key) { typed.push_back(key); };

    // The selection wraps round: Up from page 1 lands on 16, and of the two Down presses that
    // follow, the first returns to 1 and the second reaches 2.
    QTest::keyClick(&Window, Qt::Key_Up);
    EXPECT_EQ(Window.Model().Current_Page_Id, 16);
    QTest::keyClick(&Window, Qt::Key_Down);
    QTest::keyClick(&Window, Qt::Key_Down);
    EXPECT_EQ(Window.Model().Current_Page_Id, 2);
    EXPECT_TRUE(Window.Menu_Highlight(2)->isVisible());
    EXPECT_FALSE(Window.Menu_Highlight(1)->isVisible());
    QTest::keyClick(&Window, Qt::Key_5);
    EXPECT_TRUE(typed.empty()) << "no typing while the arrows walk the pages";
    // Esc keeps a window with a menu open.
    QTest::keyClick(&Window, Qt::Key_Escape);
    EXPECT_TRUE(Window.isVisible());

    // Enter turns the edit mode on and calls the move hook once with +1, so the list holds an
    // entry before an arrow is pressed.
    QTest::keyClick(&Window, Qt::Key_Return);
    EXPECT_TRUE(Window.Model().Edit_Mode);
    EXPECT_EQ(moves, (std::vector<int> { +1 }));
    QTest::keyClick(&Window, Qt::Key_Down);
    QTest::keyClick(&Window, Qt::Key_Up);
    EXPECT_EQ(moves, (std::vector<int> { +1, +1, -1 }));
    EXPECT_EQ(Window.Model().Current_Page_Id, 2);
    QTest::keyClick(&Window, Qt::Key_Left);
    QTest::keyClick(&Window, Qt::Key_Right);
    EXPECT_EQ(steps, (std::vector<int> { -1, +1 }));
    QTest::keyClick(&Window, Qt::Key_7);
    QTest::keyClick(&Window, Qt::Key_Backspace);
    EXPECT_EQ(typed, (std::vector<int> { Qt::Key_7, Qt::Key_Backspace }));
    QTest::keyClick(&Window, Qt::Key_Return);
    EXPECT_FALSE(Window.Model().Edit_Mode);

    // F switches the maximised placement, except on a text page.
    QTest::keyClick(&Window, Qt::Key_F);
    EXPECT_TRUE(Window.Maximised());
    EXPECT_EQ(Placement->Place, Services.Free_Work_Area());
    QTest::keyClick(&Window, Qt::Key_F);
    EXPECT_FALSE(Window.Maximised());
    // Page 14 holds a text box, where F is a letter to type. Key_Down is called directly because
    // its return value tells whether the key was taken.
    Window.Select_Menu_Item(14);
    EXPECT_FALSE(Window.Key_Down(Qt::Key_F));
    // Enter on a text page steps to the next page while the selection is off.
    QTest::keyClick(&Window, Qt::Key_Return);
    EXPECT_EQ(Window.Model().Current_Page_Id, 15);
}

TEST_F(Config_Window, PagesOpenedByIdCloseWithEscAndKeepTheirFitState)
{
    // An opening by id builds no side menu. It starts in edit mode at once, as there are no
    // categories for the arrows to walk, and Esc closes it, so the exit text names Esc instead of
    // Enter.
    Window.Open_3D_CFG_Page(17);
    ASSERT_TRUE(Window.isVisible());
    EXPECT_EQ(Window.Menu_Item_Count(), 0);
    EXPECT_EQ(Services.Looks_Copied, 1);
    EXPECT_TRUE(Window.Model().Edit_Mode);
    EXPECT_EQ(Window.HUD().Title(), English("Window_3D_CFG") + QStringLiteral(" - ") + English("RPM"));
    EXPECT_EQ(Window.Range_Label().Text(), English("Label_3D_CFG_Help_Exit2") + QStringLiteral(" - <Esc>"));
    // The page-only window is as wide as the page and its margins.
    EXPECT_EQ(Placement->Place.width(), Window.Design_Size().width());
    EXPECT_EQ(Window.Design_Layout().width(), 384 + 6);

    Window.Toggle_Fit_Mode();
    EXPECT_TRUE(Window.Model().Fit_Mode);
    EXPECT_EQ(Window.Model().Current_Page_Id, 17);
    EXPECT_TRUE(Window.isVisible());
    // The fit scale is the height left after 6 units, 359 - 6 = 353, divided by the height the
    // page's layout works out. A layout height of 706 would give 0.5.
    const double scale_y = Window.Model().Table.Place.Scale_Y;
    EXPECT_DOUBLE_EQ(scale_y, (359.0 - 6) / Configuration_Layout(17)->Height(Make_Layout_Values(378, 359, {})));

    // Closing clears the element table and the panel pool, so an item pointer from Item_Of must
    // not be kept beyond it.
    QTest::keyClick(&Window, Qt::Key_Escape);
    EXPECT_FALSE(Window.isVisible());
    EXPECT_EQ(Window.Model().Table.Element_Count, 0);
    EXPECT_EQ(Window.Item_Of(Pool_Kind::Panels, 1), nullptr);
    // A fresh opening from the menu ends the fit mode.
    Window.Open_3D_CFG_Window(true, true, 1);
    EXPECT_FALSE(Window.Model().Fit_Mode);
}

TEST_F(Config_Window, ItemsFollowTheElementTable)
{
    Window.Open_3D_CFG_Window(true, true, 1);
    Window.Select_Menu_Item(8);
    const Element_Table_3D& table = Window.Model().Table;
    ASSERT_EQ(Window.Model().Current_Page_Id, 8);
    // The table is the model and the pools hold the items drawn from it. A control names its item
    // by pool and index, and both sides must agree in tag and position.
    for (const Page_Control& control : table.Controls) {
        const Vector_Item* item = Window.Item_Of(control.Pool, control.Pool_Index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Tag, control.Tag);
        EXPECT_EQ(item->pos(), control.Box.topLeft());
    }
    const auto* track = dynamic_cast<Vector_Track_Bar*>(Window.Item_Of(Pool_Kind::Tracks, 1));
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->Vertical);
    // Element 72 leads to its background in steps: Find_Element gives the record's index, the
    // record holds Panel_Index, and that index is looked up in the panel pool.
    const auto* background = Window.Item_Of(Pool_Kind::Panels, table.Record(table.Find_Element(72)).Panel_Index);
    EXPECT_DOUBLE_EQ(background->opacity(), 0.2);

    Window.Select_Menu_Item(16);
    const auto* memo = dynamic_cast<Vector_Memo*>(Window.Item_Of(Pool_Kind::Memos, 1));
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->Multi_Line());
    EXPECT_EQ(memo->toolTip(), English("Car_Comments_Hint"));
    Window.Select_Menu_Item(14);
    auto* car_number = dynamic_cast<Vector_Text_Box*>(Window.Item_Of(Pool_Kind::Text_Boxes, 1));
    ASSERT_NE(car_number, nullptr);
    QStringList changes;
    QObject::connect(car_number, &Vector_Text_Box::Text_Changed, [&changes](const QString& text) { changes << text; });
    // Typing reports through Text_Changed, a line break is dropped from this single-line box, and
    // Set_Text stays silent, so values filled in by the program are not taken for the user's
    // edits.
    car_number->Type_Text(QStringLiteral("AB"));
    car_number->Type_Text(QStringLiteral("\n"));
    EXPECT_EQ(car_number->Text(), QStringLiteral("AB"));
    car_number->Set_Text(QStringLiteral("quiet"));
    EXPECT_EQ(changes.front(), QStringLiteral("AB"));
    EXPECT_FALSE(changes.contains(QStringLiteral("quiet")));
}

TEST_F(Config_Window, SplittersStopAtTheirLimits)
{
    Window.Open_3D_CFG_Window(true, true, 1);
    Vector_Panel& page = Window.Page_Panel();
    const qreal page_x = page.x();
    // The menu may not shrink to 70 units or less, nor push the page within 150 of the layout's end.
    EXPECT_FALSE(Window.Drag_Menu_Splitter(-(page_x - 3 - 5) + 70));
    EXPECT_EQ(page.x(), page_x);
    // The page would start at page_x plus the drag, which is the layout's width minus 145, and so
    // lie inside the last 150 units.
    EXPECT_FALSE(Window.Drag_Menu_Splitter(Window.Design_Layout().width() - 150 - (page_x - 5)));
    EXPECT_TRUE(Window.Drag_Menu_Splitter(-20));
    EXPECT_EQ(page.x(), page_x - 20);
    EXPECT_GT(page.Scale_X(), 1);

    // The bottom edge is taken from the scaled height, because the splitter changes the page's
    // scale. The first drag would leave a page exactly 150 high and is refused, while the second
    // takes 30 off.
    const qreal page_bottom = page.y() + page.Height() * page.Scale_Y();
    EXPECT_FALSE(Window.Drag_Help_Splitter(-(page_bottom - page.y()) + 150));
    EXPECT_TRUE(Window.Drag_Help_Splitter(-30));
    EXPECT_DOUBLE_EQ(page.y() + page.Height() * page.Scale_Y(), page_bottom - 30);
    EXPECT_FALSE(Window.Drag_Help_Splitter(200));
    EXPECT_TRUE(Window.Drag_Range_Splitter(-5));
    EXPECT_FALSE(Window.Drag_Range_Splitter(-200));
}

TEST_F(Config_Window, ResizingBelowTheSmallestSizeIsPutBack)
{
    Window.Open_3D_CFG_Window(true, true, 1);
    // The placement records 300 x 200 and resizes the widget, which is how the window learns of
    // the new size. The event loop then handles what the resize may have queued, before the
    // corrected size is read from the same placement.
    Placement->Set_Geometry(QRect(0, 0, 300, 200));
    QApplication::processEvents();
    EXPECT_EQ(Placement->Place.size(), QSize(400, 300));
    EXPECT_EQ(Window.Smallest_Size, QSize(400, 300));
}

TEST_F(Config_Window, APendingTransmissionHoldsTheArrowsAndTheLockHoldsEveryKey)
{
    Window.Open_3D_CFG_Window(true, true, 1);
    // The armed timer stands for a change waiting to be sent. Down then leaves page 1 selected, so
    // the page cannot be left before its change goes out.
    Window.Restart_3D_CFG_Timer();
    ASSERT_TRUE(Window.Timers().Transmit_Running());
    QTest::keyClick(&Window, Qt::Key_Down);
    EXPECT_EQ(Window.Model().Current_Page_Id, 1);
    // The first tick sends and locks the page, showing the transmission text in place of the help.
    // The second tick unlocks it and brings the help back.
    Window.Timers().Transmit_Tick();
    EXPECT_TRUE(Window.Page_Locked());
    EXPECT_EQ(Services.Transmissions, 1);
    EXPECT_TRUE(Window.Indicator_Label().isVisible());
    EXPECT_FALSE(Window.Help_Label().isVisible());
    EXPECT_EQ(Window.Indicator_Label().Text(), English("Label_3D_CFG_Help_Tr"));
    // Here false means the key was not handled, and the edit mode staying off confirms that Enter
    // had no effect during the lock.
    EXPECT_FALSE(Window.Key_Down(Qt::Key_Return));
    EXPECT_FALSE(Window.Model().Edit_Mode);
    Window.Timers().Transmit_Tick();
    EXPECT_FALSE(Window.Page_Locked());
    EXPECT_TRUE(Window.Help_Label().isVisible());
    QTest::keyClick(&Window, Qt::Key_Down);
    EXPECT_EQ(Window.Model().Current_Page_Id, 2);

    // The controller's unsaved flag shows its text; offline nothing is armed.
    Window.Show_3D_CFG_Save_State(true);
    Window.Timers().Save_Tick();
    EXPECT_EQ(Window.Indicator_Label().Text(), English("Label_3D_CFG_Help_NoSave"));
    EXPECT_TRUE(Window.Indicator_Label().isVisible());
    Services.Connected = false;
    // With the timers stopped first, a running one afterwards could come from the restart alone,
    // which must arm nothing without a link.
    Window.Timers().Stop_All();
    Window.Restart_3D_CFG_Timer();
    EXPECT_FALSE(Window.Timers().Transmit_Running());
}

TEST_F(Config_Window, TitleButtonsMaximiseAndFit)
{
    Window.Open_3D_CFG_Window(true, true, 1);
    ASSERT_NE(Window.Fit_Button().Second_Line(), nullptr);
    EXPECT_TRUE(Window.Fit_Button().Second_Line()->isVisible());
    emit Window.Fit_Button().Circle()->Mouse_Down(Qt::LeftButton, QPointF(5, 5));
    EXPECT_TRUE(Window.Model().Fit_Mode);
    EXPECT_FALSE(Window.Fit_Button().Second_Line()->isVisible()) << "a minus while the page fills the panel";
    emit Window.Max_Button().Circle()->Mouse_Down(Qt::LeftButton, QPointF(5, 5));
    EXPECT_TRUE(Window.Maximised());
    EXPECT_TRUE(Window.Max_Button().Shows_Restore());
    EXPECT_EQ(Placement->Place, Services.Free_Work_Area());
    emit Window.Max_Button().Circle()->Mouse_Down(Qt::LeftButton, QPointF(5, 5));
    EXPECT_FALSE(Window.Max_Button().Shows_Restore());
}

TEST_F(Config_Window, HelpAndRangeLines)
{
    Window.Open_3D_CFG_Window(true, true, 1);
    // The range line is joined from the parts that are given: 0, 5 and 10 become Min, the fact
    // text and Max. An empty string leaves its part out, as the next call shows.
    Window.Show_3D_CFG_Help_Range(
        true, QStringLiteral("element help"), QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("10"));
    EXPECT_EQ(Window.Help_Label().Text(), QStringLiteral("element help"));
    EXPECT_EQ(Window.Range_Label().Text(),
        QStringLiteral("Min = 0    ") + English("Label_3D_CFG_Help_Fact") + QStringLiteral(" = 5    Max = 10"));
    Window.Show_3D_CFG_Help_Range(true, QStringLiteral("element help"), {}, {}, QStringLiteral("10"));
    // The four blanks lead the part they come before, even when nothing stands ahead of them.
    EXPECT_EQ(Window.Range_Label().Text(), QStringLiteral("    Max = 10"));
    // Without any range the element's help stays and the range line shows the exit text.
    Window.Show_3D_CFG_Help_Range(true, QStringLiteral("element help"));
    EXPECT_EQ(Window.Help_Label().Text(), QStringLiteral("element help"));
    EXPECT_EQ(Window.Range_Label().Text(), Window.Help.Exit);
    Window.Show_3D_CFG_Help_Range(false);
    EXPECT_EQ(Window.Help_Label().Text(), Window.Help.General);
}

TEST_F(Config_Window, ScreenshotsOfPagesOneEightAndTwelve)
{
    Window.Open_3D_CFG_Window(true, true, 1);
    for (int page : { 1, 8, 12 }) {
        Window.Select_Menu_Item(page);
        const QImage image = Window.Render();
        EXPECT_FALSE(image.isNull());
        test_support::Keep_Picture(image, QStringLiteral("config_window_page_%1.png").arg(page));
    }
}

namespace
{

// Protected inheritance still lets the test bodies use Program and Context, because TEST_F derives
// its class from this one.
class Config_Window_In_Sorvik : public testing::Test, protected Started_Sorvik
{
};

} // namespace

TEST_F(Config_Window_In_Sorvik, TheProgramsWindowOpensBesideTheMainWindowUnlessBlocked)
{
    Start_Program();
    TForm_3D_CFG* window = Program->Form_3D_CFG;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Program->Windows_3D[1], window);
    window->Open_3D_CFG_Window(true, true, 1);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->Menu_Item_Count(), 16);
    EXPECT_EQ(window->HUD().Title(),
        Context.Lang_Text(QStringLiteral("Window_3D_CFG")) + QStringLiteral(" - ")
            + Context.Lang_Text(QStringLiteral("GroupBox_CFG_RPM_Source")));
    // No icon files in the base folder: each category's drawn icon stands left of its label.
    EXPECT_GT(window->Menu_Label(1)->x(), 6);
    // The expected place is worked from the program's own main window with the same +22, +3 and
    // -20 as in the fake case, so it holds for whatever size that window has.
    const QRect main = Program->Form_CLB_3D->Placement().Geometry();
    EXPECT_EQ(
        window->Placement().Geometry(), QRect(main.left(), main.top() + 22, main.width() + 3, main.height() - 20));
    window->close();

    // The block now comes from the program: a disabled main window turns the opening away, and the
    // same call works once it is enabled.
    Context.Enable_Main_Window(false);
    window->Open_3D_CFG_Page(17);
    EXPECT_FALSE(window->isVisible());
    Context.Enable_Main_Window(true);
    window->Open_3D_CFG_Page(17);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(Program->Form_CLB_3D->isHidden());

    // Right presses on the Indication window's readings open their pages; a left press and a reading without
    // page do nothing.
    struct Reading {
        int Index;
        Qt::MouseButton Button;
        int Page;
    };
    // The order of the rows counts. Reading 8 opens page 6, and the last two rows expect 6 because
    // they must change nothing; placed elsewhere they would need other page numbers.
    for (const Reading r :
        { Reading { 0, Qt::RightButton, 17 }, Reading { 1, Qt::RightButton, 21 }, Reading { 3, Qt::RightButton, 20 },
            Reading { 5, Qt::RightButton, 18 }, Reading { 6, Qt::RightButton, 19 }, Reading { 7, Qt::RightButton, 5 },
            Reading { 8, Qt::RightButton, 6 }, Reading { 2, Qt::RightButton, 6 }, Reading { 0, Qt::LeftButton, 6 } }) {
        emit Program->Form_3D_Indic->Data_Label(r.Index)->Mouse_Down(r.Button, QPointF(1, 1));
        EXPECT_EQ(window->Model().Current_Page_Id, r.Page) << r.Index;
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->Model().Side_Menu_Built);
    }
    // Back on the main window, a page opened by id closes; the menu window stays. An activation the program
    // skips (after the Indication window's show, a combo choice) keeps it.
    Program->Skip_Next_Activate_3D = true;
    // The skip flag serves one activation: this call uses it up and keeps the window, and the next
    // closes the page opened by id.
    Program->CLB_3D_Activate();
    EXPECT_TRUE(window->isVisible());
    Program->CLB_3D_Activate();
    EXPECT_FALSE(window->isVisible());
    window->Open_3D_CFG_Window(true, true, 1);
    Program->CLB_3D_Activate();
    EXPECT_TRUE(window->isVisible());
}
