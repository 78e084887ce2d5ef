// The mini configuration window in the running program: the Configuration page's own controls borrowed for one
// group and given back exactly where they stood.
#include "calibration/forms/general_page.h"
#include "calibration/forms/rpm_grid_editor.h"
#include "config/forms/configuration_page.h"
#include "link/link_session.h"
#include "platform/forms/cfg_up_down.h"
#include "program/forms/form_minicfg.h"
#include "program/program_link.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/viretogas_general.h"
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <map>

namespace
{

// Everything that says where a control stands.
struct Place {
    // Null for a widget without a parent; Place_Of then skips the layout search and leaves the
    // position fields at their defaults.
    QWidget* Parent = nullptr;
    QLayout* Layout = nullptr;
    // Index is used for layouts other than grids, the cell fields for grids only. If Index and Row
    // are both -1, no layout of the parent holds the control.
    int Index = -1, Row = -1, Column = -1, Row_Span = 0, Column_Span = 0;
    // The control's own hidden flag, not its visibility: a control on a tab page that is not in
    // front does not count as hidden.
    bool Hidden = false;
    bool Enabled = true;
    QString Hint;
    // A difference in the layout pointer, the spans, Enabled or Hint also makes two places
    // unequal, though the output operator below prints only parent, index, cell and hidden flag.
    bool operator==(const Place&) const = default;
};

// GoogleTest finds this operator through the namespace of Place and prints both sides of a failed
// comparison with it.
std::ostream& operator<<(std::ostream& out, const Place& p)
{
    return out << (p.Parent ? qPrintable(p.Parent->objectName()) : "-") << " index " << p.Index << " cell " << p.Row
               << "," << p.Column << " hidden " << p.Hidden;
}

class Mini_Configuration : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    // Window(), Mini() and Page() all go through Program->Windows, so the program has to be
    // started before a test uses them.
    void SetUp() override { Start_Program_Plain(); }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    TForm_MiniCFG& Mini() { return *Program->Windows.Form_MiniCFG; }
    Configuration_Page& Page() { return *Window().TabSheet_Configuration; }

    // Records the parent and flags first, then searches the parent's layout tree for the item that
    // holds the control.
    static Place Place_Of(QWidget* w)
    {
        Place p;
        p.Parent = w->parentWidget();
        p.Hidden = w->isHidden();
        // Reads the widget's own disabled mark. isEnabled() would also turn false when an ancestor
        // is disabled, and the main window's panel can change state around an opening.
        p.Enabled = !w->testAttribute(Qt::WA_ForceDisabled);
        p.Hint = w->toolTip();
        if (!p.Parent)
            return p;
        // Nested layouts all serve the same parent widget, so the search starts at its top layout
        // and works down with an explicit stack.
        std::vector<QLayout*> layouts { p.Parent->layout() };
        while (!layouts.empty()) {
            QLayout* layout = layouts.back();
            layouts.pop_back();
            // Null comes from a parent without a layout, and from items that hold a widget or a
            // spacer instead of a nested layout.
            if (!layout)
                continue;
            // indexOf looks only at the layout's own items and gives -1 when the control is not
            // among them, which is why the nested layouts are pushed below.
            if (const int index = layout->indexOf(w); index >= 0) {
                p.Layout = layout;
                p.Index = index;
                // In a grid the cell places the control; the order of the grid's items does not.
                if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
                    grid->getItemPosition(index, &p.Row, &p.Column, &p.Row_Span, &p.Column_Span);
                    // Adding a widget to a grid again appends it to the item list, so a control
                    // returned to its old cell may well have a new index. Resetting it keeps the
                    // comparison to the cell.
                    p.Index = -1;
                }
                break;
            }
            for (int i = 0; i < layout->count(); ++i)
                layouts.push_back(layout->itemAt(i)->layout());
        }
        return p;
    }
    // The places of every named control of the Configuration and Settings pages.
    std::map<QWidget*, Place> Snapshot()
    {
        // Take snapshots only while the mini window is closed: a borrowed control is no descendant
        // of either page and would be missing from the map.
        std::map<QWidget*, Place> places;
        for (QWidget* page : { static_cast<QWidget*>(&Page()), static_cast<QWidget*>(Window().TabSheet_Settings) })
            for (QWidget* w : page->findChildren<QWidget*>())
                if (!w->objectName().isEmpty())
                    places[w] = Place_Of(w);
        return places;
    }
    // Compares in both directions: controls that appeared since the snapshot, then controls that
    // vanished or stand elsewhere. The group number serves the messages only.
    void Expect_Same(const std::map<QWidget*, Place>& before, int group)
    {
        const std::map<QWidget*, Place> after = Snapshot();
        // The RPM table builds its cells when it is first shown; nothing else is new.
        QWidget* table = Page().Control(QStringLiteral("Panel_CFG_Depend"));
        for (const auto& [w, place] : after)
            if (!before.count(w) && !table->isAncestorOf(w))
                ADD_FAILURE() << qPrintable(w->objectName()) << " new, group " << group;
        for (const auto& [w, place] : before) {
            const auto found = after.find(w);
            // Fatal because the iterator is dereferenced next. It ends this helper at the first
            // lost control, but the calling test goes on.
            ASSERT_NE(found, after.end()) << qPrintable(w->objectName()) << " lost, group " << group;
            EXPECT_EQ(found->second, place) << qPrintable(w->objectName()) << ", group " << group;
        }
    }
    // window() gives the top-level ancestor, so this is true however deep in the mini window the
    // control sits. Control() has to find it by name while it is lent out.
    bool In_Mini(const char* name) { return Page().Control(QLatin1String(name))->window() == &Mini(); }
};

} // namespace

// Opens and closes each of the 28 groups under both forms of the options list, 56 rounds in all,
// and compares the pages after every one.
TEST_F(Mini_Configuration, EveryGroupGivesEveryControlBackToItsPlace)
{
    for (const bool extended : { false, true }) {
        if (extended)
            Page().CFG_Options_List_Extended();
        else
            Page().CFG_Options_List_Basic();
        for (int group = 1; group <= 28; ++group) {
            // Taken anew for each group, so a control that an earlier group caused to be built
            // counts as already present.
            const auto before = Snapshot();
            Mini().Show_MiniCFG(group);
            // Group 24 exists only with the extended list. Group 26 with that list opens only
            // while the RPM grid is not in use, so this expectation also relies on the state after
            // a plain start.
            const bool opens = !(group == 24 && !extended);
            EXPECT_EQ(Mini().MiniCFG_Shown, opens) << "group " << group << (extended ? " extended" : " basic");
            if (opens) {
                EXPECT_FALSE(Mini().MiniCFG_Places().empty()) << "group " << group;
                for (const Control_Place& place : Mini().MiniCFG_Places()) {
                    EXPECT_EQ(place.Control->window(), &Mini()) << qPrintable(place.Control->objectName());
                    // A control that was hidden on its page has to be unhidden when it is
                    // borrowed; Expect_Same then checks that the hidden flag is back after
                    // closing.
                    EXPECT_FALSE(place.Control->isHidden()) << qPrintable(place.Control->objectName());
                }
            }
            Mini().close();
            EXPECT_TRUE(Mini().MiniCFG_Places().empty());
            Expect_Same(before, group);
        }
    }
}

// There is no close between the two openings, so the second Show_MiniCFG has to return group 1's
// box itself. The single snapshot from before both covers the return of both groups.
TEST_F(Mini_Configuration, OpeningAnotherGroupReturnsTheFirst)
{
    const auto before = Snapshot();
    Mini().Show_MiniCFG(1);
    EXPECT_EQ(Page().Control(QStringLiteral("GroupBox_CFG_SwitchPG"))->window(), &Mini());
    Mini().Show_MiniCFG(23);
    EXPECT_EQ(Mini().MiniCFG_Group, 23);
    // The box is back on its page; only the temperature row is borrowed, out of its box.
    EXPECT_EQ(Page().Control(QStringLiteral("GroupBox_CFG_SwitchPG"))->parentWidget(),
        Page().Control(QStringLiteral("Panel_CFG_Options")));
    EXPECT_TRUE(In_Mini("UpDown_CFG_PG_Temper"));
    // Group 23 takes single rows, so a neighbouring row of the same box must stay behind.
    EXPECT_FALSE(In_Mini("UpDown_CFG_PG_RPM"));
    Mini().close();
    Expect_Same(before, 23);
}

// The rows are chosen at each opening from the enabled state of their controls, so every change
// here is followed by another Show_MiniCFG.
TEST_F(Mini_Configuration, DisabledRowsAreLeftOutAndFramesShrink)
{
    // Leaves the window open on purpose, so that the caller can still ask In_Mini about the group
    // it counted.
    const auto frames_of = [this](int group) {
        Mini().Show_MiniCFG(group);
        const int count = int(Mini().MiniCFG_Frames().size());
        return count;
    };
    Page().Control(QStringLiteral("UpDown_CFG_RPM_Sensitiv"))->setEnabled(true);
    Mini().Show_MiniCFG(19);
    EXPECT_TRUE(In_Mini("UpDown_CFG_RPM_Sensitiv"));
    // Disabled while the window still holds the row; the next opening must give it back and not
    // borrow it again.
    Page().Control(QStringLiteral("UpDown_CFG_RPM_Sensitiv"))->setEnabled(false);
    Mini().Show_MiniCFG(19);
    EXPECT_FALSE(In_Mini("UpDown_CFG_RPM_Sensitiv"));
    // The up-down's state decides for its whole row: the label goes with it, while the other rows
    // of the group stay.
    EXPECT_FALSE(In_Mini("Label_CFG_RPM_Sensitiv"));
    EXPECT_TRUE(In_Mini("Edit_CFG_RPM_Source"));

    // The vaporizer view: one frame for each enabled row.
    for (const char* name : { "UpDown_CFG_PG_Temper", "UpDown_CFG_GP_TempVap", "UpDown_CFG_SaveMap_TempVap" })
        Page().Control(QLatin1String(name))->setEnabled(true);
    EXPECT_EQ(frames_of(23), 3);
    Page().Control(QStringLiteral("UpDown_CFG_GP_TempVap"))->setEnabled(false);
    // With one of the three rows disabled its frame goes too, so 3 becomes 2 and no empty frame is
    // left.
    EXPECT_EQ(frames_of(23), 2);
    EXPECT_FALSE(In_Mini("Edit_CFG_GP_TempVap"));
    Mini().close();
}

// Returning a control must restore its place but not an enabled state remembered from the opening,
// or a change made in between would be undone.
TEST_F(Mini_Configuration, CapabilitiesChangingWhileOpenStayWithTheControl)
{
    Page().Control(QStringLiteral("CheckBox_CFG_RPM_AutoFilter"))->setEnabled(true);
    const auto before = Snapshot();
    Mini().Show_MiniCFG(19);
    ASSERT_TRUE(In_Mini("CheckBox_CFG_RPM_AutoFilter"));
    // The capability set-up reaches the control by its name wherever it is.
    Page().Control(QStringLiteral("CheckBox_CFG_RPM_AutoFilter"))->setEnabled(false);
    Mini().close();
    // The old snapshot with one flag altered: everything else about this control, and all other
    // controls, must be as before.
    auto expected = before;
    expected[Page().Control(QStringLiteral("CheckBox_CFG_RPM_AutoFilter"))].Enabled = false;
    Expect_Same(expected, 19);
    EXPECT_FALSE(Page().Control(QStringLiteral("CheckBox_CFG_RPM_AutoFilter"))->isEnabled());
}

TEST_F(Mini_Configuration, ListFormAndGridDecideGroups24And26)
{
    // Group 24 follows the list form. Group 26 opens as itself on the basic list with or without
    // the grid; on the extended list it becomes group 14 without the grid and opens nothing with
    // it.
    const struct {
        bool Extended, Grid;
        int Asked, Opened; // 0: nothing opens
    } table[] = {
        { false, false, 24, 0 },
        { true, false, 24, 24 },
        { false, false, 26, 26 },
        { false, true, 26, 26 },
        { true, false, 26, 14 },
        { true, true, 26, 0 },
    };
    for (const auto& row : table) {
        if (row.Extended)
            Page().CFG_Options_List_Extended();
        else
            Page().CFG_Options_List_Basic();
        // Set before the opening, because Show_MiniCFG decides there which group it shows. For the
        // row { true, false, 26, 14 } it must report shown, with MiniCFG_Group 14.
        Context.Calibration.Grid.RPM_Grid_In_Use = row.Grid;
        Mini().Show_MiniCFG(row.Asked);
        EXPECT_EQ(Mini().MiniCFG_Shown, row.Opened != 0) << row.Asked << " " << row.Extended << row.Grid;
        if (row.Opened != 0) {
            EXPECT_EQ(Mini().MiniCFG_Group, row.Opened);
        }
        Mini().close();
    }
}

// Clearing PSW_Access locks the controller. The configuration groups tried here are then refused,
// while group 25, borrowed from the Settings page, still opens.
TEST_F(Mini_Configuration, ALockedControllerOpensOnlyThePortSettings)
{
    Context.Link_Owner->Session()->Lock().PSW_Access = false;
    for (int group : { 1, 5, 19, 27 }) {
        Mini().Show_MiniCFG(group);
        EXPECT_FALSE(Mini().MiniCFG_Shown) << group;
    }
    Mini().Show_MiniCFG(25);
    EXPECT_TRUE(Mini().MiniCFG_Shown);
    // Looks through all descendants of the main window. Null is possible only because the mini
    // window is not one of them.
    EXPECT_EQ(Window().findChild<QWidget*>(QStringLiteral("GroupBox_Setup_Ports")), nullptr)
        << "the port group is in the mini window";
    EXPECT_NE(Mini().findChild<QWidget*>(QStringLiteral("GroupBox_Setup_Ports")), nullptr);
    Mini().close();
    EXPECT_NE(Window().TabSheet_Settings->findChild<QWidget*>(QStringLiteral("GroupBox_Setup_Ports")), nullptr);
}

// Run with the panel enabled and disabled: a closing that simply enabled the panel would pass the
// first round and fail the second.
TEST_F(Mini_Configuration, TheMainWindowGetsBackTheStateItHadAtOpening)
{
    for (const bool enabled : { true, false }) {
        Window().Panel_ViretoGAS->setEnabled(enabled);
        Mini().Show_MiniCFG(1);
        Mini().close();
        EXPECT_EQ(Window().Panel_ViretoGAS->isEnabled(), enabled);
    }
}

TEST_F(Mini_Configuration, RPMPressesAlternateWithAndWithoutTheGrid)
{
    for (const bool grid : { false, true }) {
        Context.Calibration.Grid.RPM_Grid_In_Use = grid;
        // Clears what the previous round requested, so that each round starts its sequence at
        // group 19.
        Window().General->Requested_Group = 0;
        QList<int> shown;
        // The window stays open between presses, so each press replaces the group shown. Four
        // presses are enough to see the three-step sequence with the grid return from 28 to 19.
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(Window().TabSheet_General->Label_GEN_RPM, Qt::RightButton, {}, QPoint(2, 2));
            shown << (Mini().MiniCFG_Shown ? Mini().MiniCFG_Group : 0);
        }
        EXPECT_EQ(shown, grid ? QList<int>({ 19, 20, 28, 19 }) : QList<int>({ 19, 20, 19, 20 })) << grid;
        Mini().close();
    }
}

// A borrowed control keeps its signal connections, so one step in the mini window must change the
// configuration, for example from 40 to 45.
TEST_F(Mini_Configuration, BorrowedControlsKeepWorking)
{
    Mini().Show_MiniCFG(23);
    auto* up_down = Page().Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_Temper"));
    ASSERT_TRUE(In_Mini("UpDown_CFG_PG_Temper"));
    const int before = Context.Configuration->PG_Temper;
    up_down->Step(true);
    EXPECT_EQ(Context.Configuration->PG_Temper, before + 5) << "the page's handler ran";
    Mini().close();
}

TEST_F(Mini_Configuration, HoveringABorrowedRowShowsItsHelpInTheWindow)
{
    Mini().Show_MiniCFG(1);
    QWidget* edit = Page().Control(QStringLiteral("Edit_CFG_PG_Temper"));
    ASSERT_EQ(edit->window(), &Mini());
    // Sent straight to the edit, so the test does not depend on where the real mouse pointer is.
    // The help text comes from the row's label, not from the edit.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(edit, &enter);
    const QString hint = Page().Control(QStringLiteral("Label_CFG_PG_Temper"))->toolTip();
    // Without this check, an empty hint would equal an empty help text and the next line would
    // prove nothing.
    EXPECT_FALSE(hint.isEmpty());
    EXPECT_EQ(Mini().Label_MiniCFG_Help->text(), hint);
    // The hint does not pop up over the window as well.
    QWidget* label = Page().Control(QStringLiteral("Label_CFG_PG_Temper"));
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(label, &tip);
    EXPECT_FALSE(QToolTip::isVisible());
    Mini().close();
    EXPECT_EQ(Page().Control(QStringLiteral("Label_CFG_PG_Temper"))->toolTip(), hint) << "the hint stays";
}

TEST_F(Mini_Configuration, TheRPMTableShowsItsGridAtAUsableSizeAndGivesItBack)
{
    Context.Calibration.Grid.RPM_Grid_In_Use = true;
    QWidget* panel = Page().Control(QStringLiteral("Panel_CFG_Depend"));
    // The panel may get a larger minimum size while it is lent; the value from before is compared
    // after closing.
    const QSize minimum_on_page = panel->minimumSize();
    RPM_Grid_Editor& editor = *Window().Grid_Editor;
    Mini().Show_MiniCFG(28);
    // Showing and laying out are finished by events, so the sizes below are only meaningful after
    // this.
    QApplication::processEvents();
    ASSERT_EQ(panel->window(), &Mini());
    // The table lays its cells out in the room it gets: a handful of pixels would hide it.
    EXPECT_GE(panel->width(), 400);
    EXPECT_GE(panel->height(), 250);
    EXPECT_TRUE(editor.Grid_RPM->isVisible());
    EXPECT_GE(editor.Grid_RPM->width(), 200);
    EXPECT_GE(editor.Grid_RPM->height(), 100);
    EXPECT_TRUE(editor.Timer_CFG_RPM_Tail.isActive()) << "the operating point's trail runs";
    EXPECT_LE(Mini().frameGeometry().height(), 728);
    Mini().close();
    EXPECT_NE(panel->window(), &Mini());
    EXPECT_EQ(panel->minimumSize(), minimum_on_page);
}

// The page rebuilds its options list (a language change, the look switched at start) while the mini window holds
// the RPM table: the table stays shown there.
TEST_F(Mini_Configuration, RebuildingTheOptionsListLeavesTheLentTableShown)
{
    Context.Calibration.Grid.RPM_Grid_In_Use = true;
    QWidget* panel = Page().Control(QStringLiteral("Panel_CFG_Depend"));
    RPM_Grid_Editor& editor = *Window().Grid_Editor;
    Mini().Show_MiniCFG(28);
    QApplication::processEvents();
    // Makes sure the table was visible before the rebuild, so that the checks afterwards speak
    // about the rebuild.
    ASSERT_TRUE(editor.Grid_RPM->isVisible());
    Page().CFG_Build_Options_List();
    QApplication::processEvents();
    EXPECT_TRUE(Mini().isVisible());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(editor.Grid_RPM->isVisible());
    EXPECT_TRUE(editor.Timer_CFG_RPM_Tail.isActive());
    // Given back, the page shows it only on its own option.
    Mini().close();
    EXPECT_NE(panel->window(), &Mini());
}

// The tick decides what happens when the main window is activated: ticked closes the mini window,
// unticked leaves it open until the explicit close.
TEST_F(Mini_Configuration, TheTickBoxSaysTheWindowClosesWhenTheMainWindowIsUsed)
{
    for (const bool ticked : { true, false }) {
        SCOPED_TRACE(ticked);
        Mini().Show_MiniCFG(1);
        ASSERT_TRUE(Mini().MiniCFG_Shown);
        EXPECT_EQ(Mini().Label_MiniCFG->text(), QStringLiteral("Close, if another window is active"));
        EXPECT_TRUE(Mini().CheckBox_MiniCFG->isChecked()) << "ticked at every opening";
        Mini().CheckBox_MiniCFG->setChecked(ticked);
        // Called directly, so the result does not depend on a window manager passing activation
        // between the windows.
        Window().FormActivate();
        EXPECT_EQ(Mini().MiniCFG_Shown, !ticked) << "the box does what its label says";
        Mini().close();
    }
}
