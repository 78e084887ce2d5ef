/*
 * Shows the client data of the car files in a sortable table and hands a chosen file back to the
 * program. Each show runs FormActivate, which reads the folder through Links into Rows, sorts
 * them, fills the table and then sizes and places the window. Rows holds the data and the widget
 * is only a copy, so a click on a header sorts Rows and rebuilds the items. Selecting a row copies
 * its hidden comments cell to the label. Load builds the file name from the first cell, calls
 * Links.Load_File and closes the dialog.
 */
#include "config/forms/form_dtb.h"
#include "platform/forms/named_controls.h"
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

// A null Key marks a caption that is not looked up in the language texts; English is then used as
// it stands.
struct Column {
    const char* Key;
    const char* English;
    int Width;
};

// The order is shared with the cells Fill_Table writes and the index passed to Sort_Client_Table,
// so a column moved here must move there too. Index 10 is the hidden one and needs no width.
const Column Columns[11] = {
    { "DTB_Numer", "Number", 80 },
    { "DTB_Model", "Model", 85 },
    { "DTB_Engine", "Engine", 40 },
    { "DTB_Jet", "Jets", 40 },
    { "DTB_Save", "Save", 79 },
    { "DTB_Mounting", "Mounting", 79 },
    { "DTB_Name", "Name", 110 },
    { "DTB_Phone", "Phone", 80 },
    { "DTB_Address", "Address", 110 },
    { "DTB_eMail", "eMail", 53 },
    { nullptr, "Comments", 0 },
};

// FormActivate puts the folder in place of %1, in a translated DTB_Empty text as well.
const char* const Empty_Text = "No client yet: the folder %1 holds no car file. A car's configuration saved with Save "
                               "lists its client here.";

} // namespace

TForm_DTB::TForm_DTB(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_DTB"));
    setWindowTitle(QStringLiteral("Clients database"));
    resize(820, 420);
    auto* layout = new QVBoxLayout(this);
    ListView_DTB = Named<QTreeWidget>(this, QStringLiteral("ListView_DTB"));
    ListView_DTB->setRootIsDecorated(false);
    ListView_DTB->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView_DTB->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView_DTB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView_DTB->setColumnCount(11);
    for (int i = 0; i < 11; ++i)
        ListView_DTB->setColumnWidth(i, Columns[i].Width);
    // Hidden, but still filled: ListView_DTBSelectItem reads the comments from this column.
    ListView_DTB->setColumnHidden(10, true);
    ListView_DTB->header()->setSectionsClickable(true);
    layout->addWidget(ListView_DTB, 1);
    auto* bottom = new QHBoxLayout;
    Label_DTB_Comments = Named<QLabel>(this, QStringLiteral("Label_DTB_Comments"), QStringLiteral("Comments"));
    Label_DTB_Comment = Named<QLabel>(this, QStringLiteral("Label_DTB_Comment"));
    Label_DTB_Comment->clear();
    Label_DTB_Comment->setWordWrap(true);
    Button_DTB_Load = Named<QPushButton>(this, QStringLiteral("Button_DTB_Load"), QStringLiteral("Load"));
    Button_DTB_Load->setEnabled(false);
    bottom->addWidget(Label_DTB_Comments);
    bottom->addWidget(Label_DTB_Comment, 1);
    bottom->addWidget(Button_DTB_Load);
    layout->addLayout(bottom);

    connect(ListView_DTB->header(), &QHeaderView::sectionClicked, this, &TForm_DTB::ListView_DTBColumnClick);
    connect(ListView_DTB, &QTreeWidget::itemSelectionChanged, this, &TForm_DTB::ListView_DTBSelectItem);
    connect(ListView_DTB, &QTreeWidget::itemDoubleClicked, this, [this] { Button_DTB_LoadClick(); });
    connect(Button_DTB_Load, &QPushButton::clicked, this, &TForm_DTB::Button_DTB_LoadClick);
}

// The English text serves only while no Text link is set; with a link, its answer is taken
// unchanged.
QString TForm_DTB::Text(const char* key, const char* english) const
{
    return Links.Text ? Links.Text(QLatin1String(key)) : QLatin1String(english);
}

void TForm_DTB::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TForm_DTB::FormActivate()
{
    setWindowTitle(Text("DTB_Form", "Clients database"));
    QStringList captions;
    for (const Column& c : Columns)
        captions << (c.Key ? Text(c.Key, c.English) : QLatin1String(c.English));
    ListView_DTB->setHeaderLabels(captions);
    // A column is at least as wide as its caption and the sort mark, in the language and font of the day.
    const QFontMetrics header(ListView_DTB->header()->font());
    // The 24 pixels leave room for the sort mark: a caption 50 pixels wide in a column designed
    // for 40 gives 74. Fit_Columns_And_Place uses these widths as minimums, so they must be
    // computed before it runs.
    for (int i = 0; i < 10; ++i)
        Caption_Widths[size_t(i)] = std::max(Columns[i].Width, header.horizontalAdvance(captions[i]) + 24);
    Label_DTB_Comments->setText(Text("DTB_Comments", "Comments"));
    Button_DTB_Load->setText(Text("DTB_Load", "Load"));

    Label_DTB_Comment->clear();
    const QString folder = Links.Folder ? Links.Folder() : QString();
    const Client_Table table = Links.Read_Table ? Links.Read_Table(folder) : Client_Table {};
    Rows = table.Rows;
    Skipped = table.Skipped;
    Listed = !Rows.empty();
    // The sort column outlives the activation, so a window shown again keeps the order last
    // chosen.
    Sort_Client_Table(Rows, Sort_Column_);
    Fill_Table();
    // Enabled by the presence of rows, not by a selection; Button_DTB_LoadClick checks the
    // selection itself.
    Button_DTB_Load->setEnabled(Listed);
    // Files that could not be listed are named, so that none is missed without a word; an empty table says why.
    if (!Skipped.isEmpty())
        Label_DTB_Comment->setText(Skipped.join(QStringLiteral("; ")));
    else if (!Listed)
        Label_DTB_Comment->setText(Text("DTB_Empty", Empty_Text).arg(QDir::toNativeSeparators(folder)));
    Fit_Columns_And_Place();
}

void TForm_DTB::Fit_Columns_And_Place()
{
    // Every column holds its caption and its longest cell (a date with its time is wider than the designed 79
    // pixels); the window widens for the columns as far as the screen lets it, the table scrolls beyond that.
    int columns = 0;
    for (int i = 0; i < 10; ++i) {
        ListView_DTB->resizeColumnToContents(i);
        const int width = std::max(Caption_Widths[size_t(i)], ListView_DTB->columnWidth(i) + 8);
        ListView_DTB->setColumnWidth(i, width);
        columns += width;
    }
    // Without a main window the dialog's own screen limits the width, and the position is left
    // alone.
    const QWidget* main = Links.Main_Window ? Links.Main_Window() : nullptr;
    const QScreen* where = main && main->screen() ? main->screen() : screen();
    const QRect area = where ? where->availableGeometry() : QRect();
    // Equal sizes mean that no window frame is known, and the margins are then zero.
    const QMargins frame_margins = frameGeometry().size() != size()
        ? QMargins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
            frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom())
        : QMargins();
    // Everything beside the table's viewport: layout margins, borders and a vertical scroll bar if
    // shown. With a width of 820, a viewport of 796 and columns adding up to 900, the window
    // becomes 900 + 24 + 2 = 926 wide. The current width is the lower limit, but the screen limit
    // is applied last and wins over it.
    const int chrome = width() - ListView_DTB->viewport()->width();
    int wide = std::max(width(), columns + chrome + 2);
    if (!area.isNull())
        wide = std::min(wide, area.width() - frame_margins.left() - frame_margins.right());
    resize(wide, height());
    // Placed at the main window's left edge below its page tabs (55 pixels below its top where it has none), and
    // kept on the screen whole.
    if (!main)
        return;
    QPoint at(main->x(), main->y() + 55);
    // The lower of the two positions is taken, so the tabs stay uncovered even when they end more
    // than 55 pixels down.
    if (const auto* tabs = main->findChild<QTabBar*>(); tabs && tabs->isVisible())
        at.setY(std::max(at.y(), tabs->mapToGlobal(QPoint(0, tabs->height())).y()));
    if (!area.isNull()) {
        const QSize outer = size().grownBy(frame_margins);
        // QRect::right() is left + width - 1, hence the + 1: on an area 1920 wide starting at 0, a
        // window 900 wide gets x of at most 1020. The inner max keeps the upper bound from falling
        // below the lower one, which std::clamp does not allow; a window too large starts at the
        // area's left edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    }
    move(at);
}

void TForm_DTB::Fill_Table()
{
    // Deletes the old items and with them the selection, so a row must be chosen again before Load
    // does anything.
    ListView_DTB->clear();
    for (const Client_Row& row : Rows) {
        QStringList cells { row.Number };
        for (const QString& value : row.Values)
            cells << value;
        ListView_DTB->addTopLevelItem(new QTreeWidgetItem(cells));
    }
}

void TForm_DTB::ListView_DTBColumnClick(int column)
{
    Sort_Column_ = std::clamp(column, 0, 10);
    Sort_Client_Table(Rows, Sort_Column_);
    Fill_Table();
}

void TForm_DTB::ListView_DTBSelectItem()
{
    const QTreeWidgetItem* item = ListView_DTB->currentItem();
    Label_DTB_Comment->setText(item ? item->text(10) : QString());
}

void TForm_DTB::Button_DTB_LoadClick()
{
    const QTreeWidgetItem* item = ListView_DTB->currentItem();
    // An item can be current without being selected, and Load must not act on a row that is not
    // highlighted.
    if (!item || !item->isSelected())
        return;
    // The number cell doubles as the file's base name: a row numbered 123 loads "123.cfg".
    const QString file_name = item->text(0) + QStringLiteral(".cfg");
    if (Links.Load_File)
        Links.Load_File(Links.Folder ? Links.Folder() : QString(), file_name);
    close();
}
