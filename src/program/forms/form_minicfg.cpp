/*
 * Shows one group of a page's controls in a small dialog by moving the very widgets into it
 * instead of copying them. Show_MiniCFG resolves the group, Build_Group notes each widget's place
 * in Places before reparenting it, and closing or destroying the window runs Return_All, which
 * puts the widgets back in reverse order. Contact with the rest of the program goes through the
 * callbacks in Seams, so Set_Seams has to come before the first Show_MiniCFG for controls to be
 * found.
 */
#include "program/forms/form_minicfg.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

TForm_MiniCFG::TForm_MiniCFG(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_MiniCFG"));
    setWindowTitle(QStringLiteral("Mini configuration"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    // Ties the window to the size its layout asks for, so it grows and shrinks with the group it
    // holds and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Panel_MiniCFG = new QFrame(this);
    Panel_MiniCFG->setObjectName(QStringLiteral("Panel_MiniCFG"));
    Panel_Layout = new QVBoxLayout(Panel_MiniCFG);
    Panel_Layout->setContentsMargins(10, 10, 10, 0);
    Panel_Layout->setSpacing(7);
    layout->addWidget(Panel_MiniCFG);
    GroupBox_MiniCFG_Help = new QGroupBox(this);
    GroupBox_MiniCFG_Help->setObjectName(QStringLiteral("GroupBox_MiniCFG_Help"));
    auto* help = new QVBoxLayout(GroupBox_MiniCFG_Help);
    Label_MiniCFG_Help = new QLabel(GroupBox_MiniCFG_Help);
    Label_MiniCFG_Help->setObjectName(QStringLiteral("Label_MiniCFG_Help"));
    Label_MiniCFG_Help->setWordWrap(true);
    Label_MiniCFG_Help->setAlignment(Qt::AlignCenter);
    Label_MiniCFG_Help->setMinimumHeight(50);
    help->addWidget(Label_MiniCFG_Help);
    layout->addWidget(GroupBox_MiniCFG_Help);
    auto* tick = new QHBoxLayout;
    CheckBox_MiniCFG = new QCheckBox(this);
    CheckBox_MiniCFG->setObjectName(QStringLiteral("CheckBox_MiniCFG"));
    Label_MiniCFG = new QLabel(this);
    Label_MiniCFG->setObjectName(QStringLiteral("Label_MiniCFG"));
    tick->addWidget(CheckBox_MiniCFG);
    tick->addWidget(Label_MiniCFG, 1);
    layout->addLayout(tick);
}

TForm_MiniCFG::~TForm_MiniCFG()
{
    // Destroying a window that still shows does not reach this class's closeEvent, so the filter
    // comes off here as well; removing one that is not installed does nothing.
    qApp->removeEventFilter(this);
    // The page owns what was borrowed: it goes back before this window's children are destroyed.
    Return_All();
}

// Each callback may be left empty, since it is tested before use.
void TForm_MiniCFG::Set_Seams(MiniCFG_Seams seams)
{
    Seams = std::move(seams);
}

QWidget* TForm_MiniCFG::Find(const QString& name) const
{
    return Seams.Find_Control ? Seams.Find_Control(name) : nullptr;
}

namespace
{

// The RPM table lays its cells out by the room it is given, not by a size of its own: it keeps the size it had
// on its page, within a window that fits the smallest screen (a table the page never showed gets a usual one).
QSize RPM_Table_Size(const QSize& on_page)
{
    // A page size of 399 x 300 fails the width test and gives 640 x 400.
    if (on_page.width() < 400 || on_page.height() < 250)
        return { 640, 400 };
    // Each side is capped on its own: 1200 x 500 becomes 900 x 500.
    return on_page.boundedTo(QSize(900, 560));
}

} // namespace

// An empty name sets no condition and passes, while a name that finds no control fails, so its row
// or frame is left out.
bool TForm_MiniCFG::Enabled_On_Page(const QString& name) const
{
    if (name.isEmpty())
        return true;
    const QWidget* control = Find(name);
    // Its own state: the main window may be disabled meanwhile (the wizard), which says nothing of the firmware.
    return control && !control->testAttribute(Qt::WA_ForceDisabled);
}

void TForm_MiniCFG::Show_MiniCFG(int group)
{
    // An earlier group goes back first; otherwise its controls would be recorded at a place inside
    // this window instead of on their page.
    if (MiniCFG_Shown || !Places.empty())
        close();
    const MiniCFG_Conditions conditions = Seams.Conditions ? Seams.Conditions() : MiniCFG_Conditions();
    // Group 0, or a group without a description, ends the call with the window closed and nothing
    // borrowed.
    group = MiniCFG_Resolve_Group(group, conditions);
    if (group == 0)
        return;
    const MiniCFG_View* description = MiniCFG_Group_Of(group, conditions.Extended_List);
    if (!description)
        return;
    MiniCFG_Group = group;
    CheckBox_MiniCFG->setChecked(true);
    const QString tick_text = Seams.Text ? Seams.Text(QStringLiteral("Mini_CFG_CheckBox")) : QString();
    if (Seams.Tick_Box_Caption) {
        CheckBox_MiniCFG->setText(tick_text);
        Label_MiniCFG->hide();
    } else {
        Label_MiniCFG->setText(tick_text);
    }
    QWidget* main = Seams.Main_Window ? Seams.Main_Window() : nullptr;
    // Read before this window shows and handed to Enable_Main_Window on closing; without the
    // callback the main window counts as enabled.
    Main_Was_Enabled = !Seams.Main_Window_Enabled || Seams.Main_Window_Enabled();
    Label_MiniCFG_Help->clear();
    setWindowTitle(Seams.Text ? Seams.Text(description->Caption_Key) : description->Caption_Key);
    Build_Group(*description);
    GroupBox_MiniCFG_Help->setVisible(group != MiniCFG_Group_RPM_Table);
    if (main)
        setFont(main->font());
    MiniCFG_Shown = true;
    // Installed on the application because a filter on this window alone would not see events sent
    // to the child controls.
    qApp->installEventFilter(this);
    show();
    Place_Against_Main();
    if (group == MiniCFG_Group_RPM_Table && Seams.RPM_Table_Shown)
        Seams.RPM_Table_Shown();
}

// A null control is passed over. The place has to be taken before setParent, which pulls the
// control out of its old layout, and show() is needed because setParent hides a widget.
void TForm_MiniCFG::Borrow(QWidget* control, QWidget* into, QGridLayout* layout, int row, int column, int column_span)
{
    if (!control)
        return;
    Places.push_back(Take_Control_Place(control));
    control->setParent(into);
    layout->addWidget(control, row, column, 1, column_span);
    control->show();
}

void TForm_MiniCFG::Build_Group(const MiniCFG_View& group)
{
    auto* boxes = new QWidget(Panel_MiniCFG);
    boxes->setObjectName(QStringLiteral("Panel_MiniCFG_Boxes"));
    auto* box_layout = new QGridLayout(boxes);
    box_layout->setContentsMargins(0, 0, 0, 0);
    int box_row = 0;
    for (const QString& name : group.Boxes) {
        QWidget* box = Find(name);
        if (!box)
            continue;
        // Read before borrowing, while the box still has the size its page gave it.
        const QSize on_page = box->size();
        Borrow(box, boxes, box_layout, box_row, 0, 1);
        if (group.Group == MiniCFG_Group_RPM_Table)
            box->setMinimumSize(RPM_Table_Size(on_page));
        box->adjustSize();
        int side_row = 0;
        if (!group.Side_Controls.isEmpty()) {
            auto* side = new QVBoxLayout;
            box_layout->addLayout(side, box_row, 1, Qt::AlignTop);
            for (const QString& side_name : group.Side_Controls)
                if (QWidget* control = Find(side_name)) {
                    // The same steps as Borrow, but into a box layout; side_row counts only
                    // controls that were found, so no slot is skipped.
                    Places.push_back(Take_Control_Place(control));
                    control->setParent(boxes);
                    side->insertWidget(side_row++, control);
                    control->show();
                }
            side->addStretch();
        }
        ++box_row;
    }
    Panel_Layout->addWidget(boxes);
    Frames.clear();
    for (const MiniCFG_Frame& frame : group.Frames) {
        if (!Enabled_On_Page(frame.Enabled_By))
            continue;
        // Rows are chosen before the group box is made, so a frame whose rows are all switched off
        // leaves no empty caption behind.
        std::vector<const MiniCFG_Row*> rows;
        for (const MiniCFG_Row& row : frame.Rows)
            if (Enabled_On_Page(row.Enabled_By))
                rows.push_back(&row);
        if (rows.empty())
            continue;
        auto* box = new QGroupBox(Seams.Text ? Seams.Text(frame.Caption_Key) : frame.Caption_Key, Panel_MiniCFG);
        // Numbered from 1 by the frames really built, so a dropped frame leaves no gap in the
        // names.
        box->setObjectName(QStringLiteral("GroupBox_MiniCFG_Frame%1").arg(Frames.size() + 1));
        Frames.push_back(box);
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(3);
        int row_index = 0;
        for (const MiniCFG_Row* row : rows) {
            int column = 0;
            // Column 0 is kept for check boxes and radio buttons. A label with an edit field goes
            // to columns 1 and 2, while a row of five controls starts at 0 to use the full width.
            // Each row needs at least one name, as front() is read unchecked.
            const bool leading_box = row->Controls.front().startsWith(QLatin1String("CheckBox_"))
                || row->Controls.front().startsWith(QLatin1String("RadioButton_"));
            if (!leading_box && row->Controls.size() <= 4)
                column = 1;
            // The column advances even when a name finds no control, so the rest of the row stays
            // aligned.
            for (const QString& name : row->Controls)
                Borrow(Find(name), box, grid, row_index, column++);
            ++row_index;
        }
        grid->setColumnStretch(1, 1);
        Panel_Layout->addWidget(box);
    }
    // The frames shrink to their rows: no stretch between them.
    Panel_Layout->addStretch();
}

void TForm_MiniCFG::Return_All()
{
    if (Returning)
        return;
    Returning = true;
    // Last borrowed goes back first, so every slot is free again when its control returns.
    while (!Places.empty()) {
        // Copied and taken off the list before restoring, so an entry is never restored twice.
        const Control_Place place = Places.back();
        Places.pop_back();
        Restore_Control_Place(place);
    }
    // Only now are the frames empty of borrowed controls; deleted earlier, they would destroy
    // those controls as their children.
    for (auto it = Frames.rbegin(); it != Frames.rend(); ++it)
        delete *it;
    Frames.clear();
    // What is left is the boxes panel and the stretch; the stretch has no widget, and deleting
    // null does nothing.
    while (QLayoutItem* item = Panel_Layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    Returning = false;
}

bool TForm_MiniCFG::eventFilter(QObject* watched, QEvent* event)
{
    // No hint pops up over the borrowed controls: the help box shows the hint texts instead.
    if (event->type() == QEvent::ToolTip)
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == this)
            return true;
    return QDialog::eventFilter(watched, event);
}

void TForm_MiniCFG::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    MiniCFG_Shown = true;
}

void TForm_MiniCFG::closeEvent(QCloseEvent* event)
{
    CheckBox_MiniCFG->setChecked(false);
    MiniCFG_Shown = false;
    qApp->removeEventFilter(this);
    // Kept in a local because a callback below may open another group and change MiniCFG_Group.
    const int group = MiniCFG_Group;
    Return_All();
    if (Seams.Enable_Main_Window)
        Seams.Enable_Main_Window(Main_Was_Enabled);
    if (Seams.Returned)
        Seams.Returned(group);
    QDialog::closeEvent(event);
}

void TForm_MiniCFG::Place_Against_Main()
{
    QWidget* main = Seams.Main_Window ? Seams.Main_Window() : nullptr;
    if (!main)
        return;
    adjustSize();
    const QRect owner = main->frameGeometry();
    QRect frame = frameGeometry();
    // With a main window 600 high at the top of the screen, a dialog 540 high is centred on rows
    // 30 to 569, then moved up to 18 to 557.
    frame.moveCenter(owner.center());
    // Never below 42 pixels above the main window's bottom, never past its right edge.
    if (frame.bottom() > owner.bottom() - 42)
        frame.moveBottom(owner.bottom() - 42);
    if (frame.right() > owner.right())
        frame.moveLeft(owner.left() + (owner.width() - frame.width()) / 2);
    move(frame.topLeft());
}
