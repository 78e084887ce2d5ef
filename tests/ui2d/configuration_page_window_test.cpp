/*
 * These tests drive the Configuration page inside the ViretoGAS main window and read the outcome
 * back from its controls, from the shared Context or from widget geometry. Most use a window the
 * fixture holds directly; the last one starts the whole program, since it needs typed input to be
 * taken over. Where a test writes the configuration itself, it calls CFG_Show so that the controls
 * take the values before anything is clicked. The layout tests depend on order: show the window,
 * open the tab, resize, apply the fonts, select an option, let events run, then measure.
 */
#include "calibration/influence_table.h"
#include "calibration/rpm_grid.h"
#include "config/cfg_page_rules.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "platform/forms/cfg_up_down.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/main_window_fonts.h"
#include "viretogas_window.h"
#include "window_fit.h"
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
struct Window_Fixture : ::testing::Test, ViretoGAS_Window {
    // The base class ViretoGAS_Window is constructed before this member, so Window already exists
    // when the reference is bound.
    Configuration_Page& Page = *Window.TabSheet_Configuration;
    // The configured font at the window's text scale, as the started program gives it at every change of scale.
    void Take_Fonts_At_Window_Scale()
    {
        Font_Full_Apply() = true;
        Apply_Font_Main_Window(&Window, Configured_Control_Font(*Context.Settings), false);
        // Font changes post layout work; it has to run before a caller selects a group or measures
        // one.
        QApplication::processEvents();
    }
};
} // namespace

// The test sets nothing itself, so the expected texts and the chosen entry are those the fixture
// brings.
TEST_F(Window_Fixture, TheConfigurationPageShowsTheConfigurationWithItsTexts)
{
    EXPECT_EQ(Page.Control_As<QLineEdit>("Edit_CFG_PG_Temper")->text(), "30");
    EXPECT_EQ(Page.Control_As<QLabel>("Label_CFG_PG_Temper")->text(), "Vaporizer temperature (°C)");
    EXPECT_FALSE(Page.Control("Label_CFG_PG_Temper")->toolTip().isEmpty());
    EXPECT_EQ(Page.Options_List().Current(), 4);
}

TEST_F(Window_Fixture, UpAndDownKeysMoveThroughTheOptionsList)
{
    // Index 1 is the Configuration tab. The key handler is called directly, so neither keyboard
    // focus nor a shown window is needed.
    Window.PageControl_ViretoGAS->setCurrentIndex(1);
    Window.FormKeyDown(Qt::Key_Down, Qt::NoModifier);
    // Entry numbers are not in list order: entry 1 stands just below entry 4, so Down goes from 4
    // to 1 and Up returns to 4.
    EXPECT_EQ(Page.Options_List().Current(), 1);
    Window.FormKeyDown(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(Page.Options_List().Current(), 4);
}

// On a large screen a group fills a good part of the options area instead of sitting as a small panel in an
// empty field, and stays inside it; a short group's rows move apart.
TEST_F(Window_Fixture, AShownGroupUsesTheOptionsAreaAtBothScreenSizes)
{
    // isVisible() is true only when the ancestors are shown too, so without this the group checks
    // below would fail.
    Window.show();
    Window.Hide_New_Car_Panel();
    Window.PageControl_ViretoGAS->setCurrentIndex(1);
    double small_text = 0;
    // The small size must come first: its pass stores the text size that the second pass compares
    // against.
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        SCOPED_TRACE(size.width());
        Window.resize(size);
        Take_Fonts_At_Window_Scale();
        Page.CFG_Select_Option(4); // the R.P.M. signal: seven rows
        QApplication::processEvents();
        const QRect area = Page.Panel_CFG_Options->rect();
        QWidget* group = Page.Control("GroupBox_CFG_RPM_Source");
        ASSERT_TRUE(group->isVisible());
        // On the large screen the texts and controls grow with the area (not a 1366 group in a wide field).
        const double text = Page.Control("Label_CFG_RPM_Source")->fontInfo().pointSizeF();
        // Both sides of the screen grow about 1.4 times, so 1.3 leaves room for rounding: 10 pt
        // text on the small screen has to reach 13 pt on the large one.
        if (size.width() == 1366)
            small_text = text;
        else
            EXPECT_GE(text, small_text * 1.3);
        EXPECT_GE(group->height(), area.height() / 3) << "the group keeps to a strip of the area";
        // Three quarters of the area is asked for, but no more than 960, less one pixel for
        // rounding: an area 1000 wide needs 749, one 1600 wide needs 959.
        EXPECT_GE(group->width(), std::min(area.width() * 3 / 4, 960) - 1);
        // The short group's rows stand further apart than the group's own spacing.
        EXPECT_GT(static_cast<QGridLayout*>(group->layout())->verticalSpacing(), 3);
        // The panel's rect and the group's geometry compare directly only while the group is a
        // direct child of the panel.
        EXPECT_TRUE(area.contains(group->geometry())) << group->geometry().x() << "," << group->geometry().y();
        EXPECT_LE(std::abs(group->geometry().center().x() - area.center().x()), 1);
    }
}

// Every group, grown on the large screen, holds its controls and their texts whole, inside the options area.
TEST_F(Window_Fixture, EveryGroupFitsItsTextsAtBothScreenSizes)
{
    Window.show();
    Window.Hide_New_Car_Panel();
    Window.PageControl_ViretoGAS->setCurrentIndex(1);
    int checked = 0;
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        Window.resize(size);
        Take_Fonts_At_Window_Scale();
        for (int n = 1; n <= 18; ++n) {
            // The list is switched before the selection: entry 13 is selected with the basic list,
            // the others with the extended one.
            n == 13 ? Page.CFG_Options_List_Basic() : Page.CFG_Options_List_Extended();
            Page.CFG_Select_Option(n);
            QApplication::processEvents();
            const CFG_Option_Entry* entry = CFG_Option_Entry_Of(n);
            ASSERT_TRUE(entry);
            QWidget* group = Page.Control(QLatin1String(entry->Group));
            ASSERT_TRUE(group) << n;
            // A group the controller lacks stays hidden.
            if (!group->isVisible())
                continue;
            ++checked;
            EXPECT_TRUE(Page.Panel_CFG_Options->rect().contains(group->geometry()))
                << entry->Group << " at " << size.width();
            // The findings are joined into one string, so a failure prints all of them; an empty
            // string means none.
            EXPECT_EQ(Window_Fit_Findings(*group).join(QLatin1String("; ")), QString())
                << entry->Group << " at " << size.width();
        }
    }
    // Hidden groups are skipped, so this keeps the test from passing with nothing checked: of 36
    // passes, at least 30 must have measured a group.
    EXPECT_GE(checked, 2 * 15);
}

// The headers Smaller, Bigger and Support stand over the first, second and third value of the boxes below them.
TEST_F(Window_Fixture, TheSecondInfluenceTableHeadersStandOverTheirColumns)
{
    Window.resize(1366, 768);
    Window.show();
    Window.Hide_New_Car_Panel();
    Window.PageControl_ViretoGAS->setCurrentIndex(1);
    Page.CFG_Options_List_Extended();
    Page.CFG_Select_Option(15);
    QApplication::processEvents();
    QWidget* group = Page.Control("GroupBox_CFG_Infl_Supp2");
    ASSERT_TRUE(group->isVisible());
    // Positions are mapped to the group, because x() alone is relative to each widget's own
    // parent.
    const auto left_in_group = [group](QWidget* w) { return w->mapTo(group, QPoint(0, 0)).x(); };
    const std::pair<const char*, const char*> columns[] = {
        { "Label_CFG_Infl_Smaller2", "Edit_CFG_Infl_DiffPress_S" },
        { "Label_CFG_Infl_Bigger2", "Edit_CFG_Infl_DiffPress_B" },
        { "Label_CFG_Support2", "Edit_CFG_Supp_DiffPress" },
    };
    for (const auto& [header, edit] : columns) {
        SCOPED_TRACE(header);
        EXPECT_LE(std::abs(left_in_group(Page.Control(header)) - left_in_group(Page.Control(edit))), 3);
        EXPECT_LT(
            Page.Control(header)->mapTo(group, QPoint(0, 0)).y(), Page.Control(edit)->mapTo(group, QPoint(0, 0)).y());
    }
}

TEST_F(Window_Fixture, TheCarNumberIsTheProgramsCurrentCarFile)
{
    Context.Settings->CFG_File_Name = "AB123.cfg";
    Page.Client().CFG_Show_Client_Data();
    EXPECT_EQ(Page.Control_As<QLineEdit>("Edit_Car_Num")->text(), "AB123");
    auto* number = Page.Control_As<QLineEdit>("Edit_Car_Num");
    number->setText("XY9");
    // setText() does not emit textEdited, so the signal a typing user would cause is sent by hand.
    emit number->textEdited("XY9");
    EXPECT_EQ(Context.Settings->CFG_File_Name, "XY9.cfg");
    // isHidden() reads the label's own state; isVisible() would also require the window to be
    // shown.
    EXPECT_FALSE(Page.Label_Car_File->isHidden());
}

TEST_F(Window_Fixture, InfluenceButtonsChangeTheConfigurationAndTheGridOfTheShownEntry)
{
    Configuration_Class& cfg = *Context.Configuration;
    cfg.Infl_DiffPress_S = 45;
    cfg.Inf_Temp_Gas = 15;
    Page.Editor().CFG_Show();
    Page.CFG_Options_List_Extended();
    Page.CFG_Select_Option(15);
    // The entry shown decides what the button clears: with 15 it is configuration values, with 14
    // and the grid in use it is the grid.
    Page.Button_CFG_Infl_ClearClick();
    EXPECT_EQ(cfg.Infl_DiffPress_S, 0);
    EXPECT_EQ(cfg.Inf_Temp_Gas, 0);
    EXPECT_EQ(Page.Control_As<QLineEdit>("Edit_CFG_Infl_DiffPress_S")->text(), "0");

    // While the grid is in use the collector entry's buttons act on the grid, and its editor is told.
    RPM_Grid_Class& grid = Context.Calibration.Grid;
    grid.RPM_Grid_In_Use = true;
    grid.Set_Cell(2, 3, 150);
    int refreshed = 0;
    QObject::connect(&Window, &TForm_ViretoGAS::RPM_Grid_Data_Changed, [&refreshed] { ++refreshed; });
    Page.CFG_Select_Option(14);
    cfg.Infl_CollPress_S0 = 35;
    Page.Button_CFG_Infl_ClearClick();
    // A cleared cell holds 100, not 0, and the configuration's own collector value stays at 35.
    EXPECT_EQ(grid.Cell(2, 3), 100);
    EXPECT_EQ(cfg.Infl_CollPress_S0, 35);
    // The counter is connected before entry 14 is selected, so selection and click together may
    // send just one signal.
    EXPECT_EQ(refreshed, 1);
}

TEST_F(Window_Fixture, ASupportChangeGivesItsFactorTheControllersLimit)
{
    Configuration_Class& cfg = *Context.Configuration;
    cfg.Inf_Coll_Press_Big = 100;
    Page.Editor().CFG_Show();
    auto* support = Page.Control_As<CFG_Up_Down>("UpDown_CFG_Support_CollectorPressure");
    support->Set_Position(1);
    Page.Editor().Member_Changed("UpDown_CFG_Support_CollectorPressure");
    // The copy is taken after the change, so it carries the new support value; its factor is put
    // back to 100 so that the limit function starts from the same input as the page did.
    Configuration_Class expected = cfg;
    expected.Inf_Coll_Press_Big = 100;
    const Influence_Limit limit = CFG_Limit_Inf_Coll_Press_Big(expected, Context.Link.Firmware_Version);
    auto* factor = Page.Control_As<CFG_Up_Down>("UpDown_CFG_Influence_CollectorPressure_Big");
    EXPECT_EQ(factor->maximum(), limit.Max);
    EXPECT_EQ(cfg.Inf_Coll_Press_Big, expected.Inf_Coll_Press_Big);
    // Without this the equality above would also hold if neither side had been limited.
    EXPECT_LT(cfg.Inf_Coll_Press_Big, 100);
}

TEST_F(Window_Fixture, TheGasAccidentClearAsksTheConnectedController)
{
    Context.Link.Link_Connected = true;
    Page.Editor().Button_CFG_GAS_Accident_CurrentClick();
    // The mask tests one bit and leaves the others of the command free.
    EXPECT_EQ(Context.Link.Special_Command & 0x02, 0x02);
    EXPECT_EQ(Context.Link.Pending_Request, 28);
}

namespace
{
class Started_Page : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void SetUp() override { Start_Program_Plain(); }
};
} // namespace

TEST_F(Started_Page, ATypedValueBeyondAnEditorsRangeSaysTheRangeAndWhatIsSet)
{
    Configuration_Page& page = *Program->Windows.Form_ViretoGAS->TabSheet_Configuration;
    auto* help = page.findChild<QLabel*>(QStringLiteral("Label_CFG_Help"));
    auto* up_down = page.Control_As<CFG_Up_Down>("UpDown_CFG_PG_Temper");
    ASSERT_TRUE(help && up_down && up_down->isEnabled());
    QLineEdit* edit = up_down->Associated();
    ASSERT_TRUE(edit);
    // The limits are taken as the editor writes them, because a position and its text need not be
    // the same number.
    const QString low = up_down->Text_At(up_down->minimum());
    const QString high = up_down->Text_At(up_down->maximum());
    const struct {
        QString Typed;
        int Position;
        bool Said;
    } cases[] = {
        { QString::number(high.toDouble() + 15), up_down->maximum(), true },
        { QString::number(low.toDouble() - 1), up_down->minimum(), true },
        { up_down->Text_At(up_down->minimum() + 1), up_down->minimum() + 1, false },
    };
    // Too high sets the maximum, too low the minimum, and one step above the minimum is taken as
    // typed without a message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        // A message left from the case before would otherwise count for this one.
        help->clear();
        edit->setFocus();
        edit->setText(c.Typed);
        // setText() resets the modified flag, so it is set by hand to make the text look typed
        // before Return is pressed.
        edit->setModified(true);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(up_down->Position(), c.Position);
        EXPECT_EQ(edit->text(), up_down->Text_At(c.Position));
        if (c.Said) {
            // With a range of 20 to 60, typing 75 would give "75 is outside the range 20 - 60: 60
            // is set".
            EXPECT_EQ(help->text(),
                QStringLiteral("%1 is outside the range %2 - %3: %4 is set")
                    .arg(c.Typed, low, high, up_down->Text_At(c.Position)));
        } else {
            EXPECT_FALSE(help->text().contains(QStringLiteral("outside"))) << help->text().toStdString();
        }
    }
}
