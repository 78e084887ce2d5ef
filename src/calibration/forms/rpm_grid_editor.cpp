/*
 * Shows a grid of values with speeds across the top and times down the side, lets the user change
 * cells, headers and size, and colours the cell where the engine is running. RPM_Grid_Refresh is
 * the centre: it compares the built size with the grid object's, rebuilds headers and items if
 * they differ, then copies the values in and drops a running edit. A single edit line serves
 * columns, rows and cells; Current_Mode says which, and Apply_Edit hands the text to the grid
 * object, shows what came back and requests a transmit. Cell colours are worked out at paint time
 * from Painted, the grid's mark and the selection.
 */
#include "calibration/forms/rpm_grid_editor.h"
#include "platform/forms/cfg_up_down.h"
#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

constexpr int Grid_Request_Code = 25;
constexpr int Tail_Period_Ms = 500;
// Colour items of the grid.
constexpr int Item_Column_Range = 0;
constexpr int Item_Row_Range = 20;
constexpr int Item_Cell_Range = 90;
constexpr int Item_Changed_Cell = 52;
constexpr int Item_Selected = 93;
constexpr int Item_Point_Gas = 12;
constexpr int Item_Point_Petrol = 14;
constexpr int Item_Trail_Gas = 91;
constexpr int Item_Trail_Petrol = 92;
// The largest font the fitting tries, whatever the cell size.
constexpr int Font_Size_Max = 72;

// Cells are held as whole hundredths, so 250 becomes "2.50". Two decimals match what Edit_Decimals
// gives for cells, so the text can be parsed again by the same rule.
QString Cell_Edit_Text(int hundredths)
{
    return QString::number(hundredths / 100.0, 'f', 2);
}

// Draws every cell in the colour the editor gives it: the cell inset by one pixel at the top and left and two at
// the bottom and right, the text centred on one line.
class Cell_Delegate : public QStyledItemDelegate
{
public:
    // Keeps references only, so the editor and the services must outlive any painting done through
    // this delegate.
    Cell_Delegate(const RPM_Grid_Editor& editor, RPM_Grid_Editor_Services& services, QObject* parent)
        : QStyledItemDelegate(parent)
        , Editor(editor)
        , Services(services)
    {
    }

    // The base class is not called, so the style draws no selection or focus frame; a selected
    // cell stands out only through the colour that Cell_Colour returns. The painter is shared
    // between cells, hence the save and restore around the changed pen and font.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect inset = option.rect.adjusted(1, 1, -2, -2);
        painter->save();
        painter->fillRect(inset, Editor.Cell_Colour(index.column(), index.row()));
        painter->setPen(Services.Font_Color());
        painter->setFont(option.font);
        painter->drawText(inset, Qt::AlignCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    const RPM_Grid_Editor& Editor;
    RPM_Grid_Editor_Services& Services;
};

void Set_Text_Colour(QWidget* w, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    w->setPalette(palette);
}

} // namespace

// ------------------------------------------------------------------------------------------------------------
// The table

RPM_Grid_Table::RPM_Grid_Table(QWidget* parent)
    : QTableWidget(parent)
{
}

// The signal goes out before the table handles the press, so a running edit has ended by the time
// the press moves the current cell or the selection.
void RPM_Grid_Table::mousePressEvent(QMouseEvent* event)
{
    emit Mouse_Down();
    QTableWidget::mousePressEvent(event);
}

// Here the table goes first: the listener reads the selection to fix the edited rectangle, and it
// must already be final.
void RPM_Grid_Table::mouseReleaseEvent(QMouseEvent* event)
{
    QTableWidget::mouseReleaseEvent(event);
    emit Mouse_Up();
}

// The listener answers through the reference, which works only with a direct connection, where the
// slot has finished when emit returns. Keys it does not claim keep the table's normal behaviour,
// such as moving with the arrows.
void RPM_Grid_Table::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    emit Key_Down(event->key(), handled);
    if (handled)
        event->accept();
    else
        QTableWidget::keyPressEvent(event);
}

// ------------------------------------------------------------------------------------------------------------
// Construction

RPM_Grid_Editor::RPM_Grid_Editor(RPM_Grid_Class& grid, RPM_Grid_Editor_Services& services, QWidget* panel)
    : QWidget(panel)
    , Grid(grid)
    , Services(services)
    , Panel_CFG_Depend(panel)
{
    Build_Controls();
}

// Services refers to the object held by Owned_Services, so Owned_Services has to be initialised
// first. Members are initialised in the order the class declares them, not in the order of this
// list.
RPM_Grid_Editor::RPM_Grid_Editor(
    RPM_Grid_Class& grid, std::unique_ptr<RPM_Grid_Editor_Services> services, QWidget* panel)
    : QWidget(panel)
    , Grid(grid)
    , Owned_Services(std::move(services))
    , Services(*Owned_Services)
    , Panel_CFG_Depend(panel)
{
    Build_Controls();
}

RPM_Grid_Editor::~RPM_Grid_Editor()
{
    Timer_CFG_RPM_Tail.stop();
    // The children go after this object's own parts: nothing of theirs may reach it any more.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    // The base class destroys the child widgets after this body and after the members are gone. An
    // event reaching the edit line in between would otherwise be sent to a filter whose members no
    // longer exist.
    Edit_CFG_Depend->removeEventFilter(this);
}

// Called once by each constructor. The controls and connections must all exist before the closing
// RPM_Grid_Refresh, which finds no headers yet and therefore builds the grid for the first time.
void RPM_Grid_Editor::Build_Controls()
{
    setObjectName(QStringLiteral("RPM_Grid_Editor"));
    if (Panel_CFG_Depend) {
        auto* panel_layout = Panel_CFG_Depend->layout();
        if (!panel_layout) {
            panel_layout = new QVBoxLayout(Panel_CFG_Depend);
            panel_layout->setContentsMargins(0, 0, 0, 0);
        }
        panel_layout->addWidget(this);
    }

    Grid_RPM = new RPM_Grid_Table(this);
    Grid_RPM->setObjectName(QStringLiteral("Grid_RPM"));
    Grid_RPM->setFrameShape(QFrame::NoFrame);
    Grid_RPM->horizontalHeader()->hide();
    Grid_RPM->verticalHeader()->hide();
    // The headers' default minimum would stop narrow cells from shrinking as far as
    // RPM_Grid_Layout calculates, and the cells would then no longer line up with the header
    // buttons.
    Grid_RPM->horizontalHeader()->setMinimumSectionSize(1);
    Grid_RPM->verticalHeader()->setMinimumSectionSize(1);
    Grid_RPM->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid_RPM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Values are typed in Edit_CFG_Depend, not in the cell itself, so the table must never open
    // its own editor.
    Grid_RPM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Contiguous selection keeps the selected cells in one block, which fits the single rectangle
    // that Selection returns and Apply_Edit fills.
    Grid_RPM->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid_RPM->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid_RPM->setTabKeyNavigation(false);
    Grid_RPM->setItemDelegate(new Cell_Delegate(*this, Services, Grid_RPM));
    QFont grid_font = Grid_RPM->font();
    grid_font.setPointSize(8);
    Grid_RPM->setFont(grid_font);

    Edit_Strip = new QWidget(this);
    auto* strip = new QHBoxLayout(Edit_Strip);
    strip->setContentsMargins(4, 2, 4, 2);
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    Label_CFG_Depend = named(new QLabel(Edit_Strip), "Label_CFG_Depend");
    Label_CFG_Depend->setMinimumWidth(90);
    Label_CFG_Depend->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit_CFG_Depend = named(new QLineEdit(Edit_Strip), "Edit_CFG_Depend");
    Edit_CFG_Depend->setFixedWidth(70);
    Edit_CFG_Depend->setAlignment(Qt::AlignRight);
    Edit_CFG_Depend->setReadOnly(true);
    Label_CFG_Grid_RPM_Cols = named(new QLabel(QStringLiteral("RPM"), Edit_Strip), "Label_CFG_Grid_RPM_Cols");
    Edit_CFG_Grid_RPM_Cols = named(new QLineEdit(Edit_Strip), "Edit_CFG_Grid_RPM_Cols");
    UpDown_CFG_Grid_RPM_Cols = named(new CFG_Up_Down(Edit_Strip), "UpDown_CFG_Grid_RPM_Cols");
    Label_CFG_Grid_RPM_Rows = named(new QLabel(QStringLiteral("ms"), Edit_Strip), "Label_CFG_Grid_RPM_Rows");
    Edit_CFG_Grid_RPM_Rows = named(new QLineEdit(Edit_Strip), "Edit_CFG_Grid_RPM_Rows");
    UpDown_CFG_Grid_RPM_Rows = named(new CFG_Up_Down(Edit_Strip), "UpDown_CFG_Grid_RPM_Rows");
    for (QLineEdit* size_edit : { Edit_CFG_Grid_RPM_Cols, Edit_CFG_Grid_RPM_Rows }) {
        size_edit->setFixedWidth(36);
        size_edit->setAlignment(Qt::AlignRight);
    }
    const auto number = [](int position) { return QString::number(position); };
    UpDown_CFG_Grid_RPM_Cols->Associate(Edit_CFG_Grid_RPM_Cols, number);
    UpDown_CFG_Grid_RPM_Rows->Associate(Edit_CFG_Grid_RPM_Rows, number);
    UpDown_CFG_Grid_RPM_Cols->setRange(RPM_Grid_Cols_Min, RPM_Grid_Cols_Max);
    UpDown_CFG_Grid_RPM_Cols->Set_Increment(1);
    // The positions set here are only starting values; Show_Size replaces them with the grid's
    // real size during the refresh at the end.
    UpDown_CFG_Grid_RPM_Cols->Set_Position(RPM_Grid_Cols_Max);
    UpDown_CFG_Grid_RPM_Rows->setRange(RPM_Grid_Rows_Min, RPM_Grid_Rows_Max);
    UpDown_CFG_Grid_RPM_Rows->Set_Increment(2);
    UpDown_CFG_Grid_RPM_Rows->Set_Position(RPM_Grid_Rows_Max);
    strip->addStretch();
    strip->addWidget(Label_CFG_Depend);
    strip->addWidget(Edit_CFG_Depend);
    strip->addSpacing(24);
    for (QWidget* w : { static_cast<QWidget*>(Label_CFG_Grid_RPM_Cols), static_cast<QWidget*>(Edit_CFG_Grid_RPM_Cols),
             static_cast<QWidget*>(UpDown_CFG_Grid_RPM_Cols) })
        strip->addWidget(w);
    strip->addSpacing(12);
    for (QWidget* w : { static_cast<QWidget*>(Label_CFG_Grid_RPM_Rows), static_cast<QWidget*>(Edit_CFG_Grid_RPM_Rows),
             static_cast<QWidget*>(UpDown_CFG_Grid_RPM_Rows) })
        strip->addWidget(w);
    strip->addStretch();

    // Only the period is set here. RPM_Grid_Show starts the timer, and hiding, freeing or
    // destroying the editor stops it.
    Timer_CFG_RPM_Tail.setObjectName(QStringLiteral("Timer_CFG_RPM_Tail"));
    Timer_CFG_RPM_Tail.setInterval(Tail_Period_Ms);

    connect(&Timer_CFG_RPM_Tail, &QTimer::timeout, this, &RPM_Grid_Editor::Timer_CFG_RPM_TailTimer);
    connect(Grid_RPM, &RPM_Grid_Table::Mouse_Down, this, &RPM_Grid_Editor::Grid_RPMMouseDown);
    connect(Grid_RPM, &RPM_Grid_Table::Mouse_Up, this, &RPM_Grid_Editor::Grid_RPMMouseUp);
    // The lambda writes its answer into the sender's variable, so this connection must stay direct
    // and not be queued.
    connect(
        Grid_RPM, &RPM_Grid_Table::Key_Down, this, [this](int key, bool& handled) { handled = Grid_RPMKeyDown(key); });
    // The signal reports row first, while the handler takes column first, so the two are swapped
    // here.
    connect(Grid_RPM, &QTableWidget::currentCellChanged, this,
        [this](int row, int col, int, int) { Grid_RPMSelectCell(col, row); });
    connect(Edit_CFG_Depend, &QLineEdit::textChanged, this, &RPM_Grid_Editor::Edit_CFG_DependChange);
    // The filter lets Edit_CFG_DependKeyDown see keys before the line edit uses them for typing or
    // cursor movement.
    Edit_CFG_Depend->installEventFilter(this);
    connect(UpDown_CFG_Grid_RPM_Cols, &CFG_Up_Down::Clicked, this, &RPM_Grid_Editor::UpDown_CFG_Grid_RPM_ColsClick);
    connect(UpDown_CFG_Grid_RPM_Rows, &CFG_Up_Down::Clicked, this, &RPM_Grid_Editor::UpDown_CFG_Grid_RPM_RowsClick);

    RPM_Grid_Refresh();
}

// ------------------------------------------------------------------------------------------------------------
// Build, layout and font

void RPM_Grid_Editor::Free_Headers()
{
    // Empty header lists and a null corner label are the signs that nothing is built:
    // RPM_Grid_Layout and RPM_Grid_Fit_Font return early on them, and RPM_Grid_Refresh builds
    // again. Deleting the widgets without clearing these would leave dangling pointers behind.
    for (QPushButton* b : Column_Headers)
        delete b;
    for (QPushButton* b : Row_Headers)
        delete b;
    Column_Headers.clear();
    Row_Headers.clear();
    delete Panel_CFG_Grid_RPM;
    Panel_CFG_Grid_RPM = nullptr;
    RPM_Grid_Header_Index = 0;
}

// Replaces all header buttons, but keeps the table and the items that still fit the new size. The
// cells and headers come out without text, so Show_Texts has to follow, as it does in
// RPM_Grid_Refresh.
void RPM_Grid_Editor::RPM_Grid_Build()
{
    Free_Headers();
    Built_Cols = Grid.Cols();
    Built_Rows = Grid.Rows();
    Show_Size();
    {
        // Moving the current cell would otherwise run Grid_RPMSelectCell in the middle of the
        // build. The blocker restores the earlier state when it ends, so signals stay blocked if
        // the caller had already blocked them.
        const QSignalBlocker block(Grid_RPM);
        Grid_RPM->clearSelection();
        Grid_RPM->setColumnCount(Built_Cols);
        Grid_RPM->setRowCount(Built_Rows);
        // Growing the table leaves the new cells without items, and Show_Texts uses item() without
        // a null check. The table owns the items and deletes those cut off when it shrinks.
        for (int i = 0; i < Built_Cols; ++i)
            for (int j = 0; j < Built_Rows; ++j)
                if (!Grid_RPM->item(j, i))
                    Grid_RPM->setItem(j, i, new QTableWidgetItem);
        Grid_RPM->setCurrentCell(0, 0);
    }
    QFont font = this->font();
    font.setPointSize(8);
    font.setBold(true);
    const auto make = [this, &font](bool column, int number) {
        auto* b = new QPushButton(this);
        b->setObjectName((column ? QStringLiteral("RPM_Col_") : QStringLiteral("RPM_Row_")) + QString::number(number));
        // Tag carries the number counted from 1, which Header_Clicked reads back; the header lists
        // themselves are indexed from 0.
        b->setProperty("Tag", number);
        b->setCheckable(true);
        b->setFont(font);
        // Without this a click would move the keyboard focus to the button, while the handlers
        // want it in the edit line or the table.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, b, column] { Header_Clicked(b, column); });
        // A child created after its parent is already visible stays hidden until it is shown
        // explicitly.
        b->show();
        return b;
    };
    for (int i = 1; i <= Built_Cols; ++i)
        Column_Headers.push_back(make(true, i));
    for (int j = 1; j <= Built_Rows; ++j)
        Row_Headers.push_back(make(false, j));
    Panel_CFG_Grid_RPM = new QLabel(this);
    Panel_CFG_Grid_RPM->setObjectName(QStringLiteral("Panel_CFG_Grid_RPM"));
    Panel_CFG_Grid_RPM->setAlignment(Qt::AlignCenter);
    Panel_CFG_Grid_RPM->setFrameShape(QFrame::Panel);
    Panel_CFG_Grid_RPM->setFrameShadow(QFrame::Raised);
    Panel_CFG_Grid_RPM->show();
    RPM_Grid_Layout();
    RPM_Grid_Fit_Font();
}

void RPM_Grid_Editor::RPM_Grid_Layout()
{
    // Resize events can arrive before the first build or after RPM_Grid_Free, when there is
    // nothing to place.
    if (Column_Headers.empty())
        return;
    // The edit row lies below the grid's area.
    const int strip_height = Edit_Strip->sizeHint().height();
    Edit_Strip->setGeometry(0, std::max(0, height() - strip_height), width(), strip_height);
    const int area_width = width();
    const int area_height = std::max(0, height() - strip_height);
    const int cols = Built_Cols;
    const int rows = Built_Rows;
    // The cells share the area as if there were two more rows and columns, while the block really
    // takes one and a half more and is centred in what is left. With 10 rows in 600 pixels, h is
    // 50, the block is 11 * 50 + 25 = 575 high, top is 12 and the cells start at 12 + 50 + 25 =
    // 87. The lower limit of 1 keeps the sizes positive in a tiny window.
    const int h = std::max(1, area_height / (rows + 2));
    const int c = std::max(1, area_width / (cols + 2));
    const int top = (area_height - ((rows + 1) * h + h / 2)) / 2;
    const int left = (area_width - ((cols + 1) * c + c / 2)) / 2;
    // Each header is centred on the leading edge of its column or row: the grid starts 1.5 cells in.
    Grid_RPM->setGeometry(left + c + c / 2, top + h + h / 2, cols * c, rows * h);
    Grid_RPM->horizontalHeader()->setDefaultSectionSize(c);
    Grid_RPM->verticalHeader()->setDefaultSectionSize(h);
    // Changing the default size is followed by setting every section, so that columns and rows
    // with a size of their own also take the new one.
    for (int i = 0; i < cols; ++i)
        Grid_RPM->setColumnWidth(i, c);
    for (int j = 0; j < rows; ++j)
        Grid_RPM->setRowHeight(j, h);
    for (int j = 1; j <= cols; ++j)
        Column_Headers[std::size_t(j - 1)]->setGeometry(left + j * c, top, c, h);
    for (int i = 1; i <= rows; ++i)
        Row_Headers[std::size_t(i - 1)]->setGeometry(left, top + i * h, c, h);
    Panel_CFG_Grid_RPM->setGeometry(left, top, c, h);
    for (QPushButton* b : Column_Headers)
        b->raise();
    for (QPushButton* b : Row_Headers)
        b->raise();
    if (Services.MiniCFG_Grid_Shown())
        Services.Reopen_MiniCFG_Grid();
}

// Picks one point size for headers and cells by growing it until the height is used up, then
// shrinking it until the widest speed fits. It measures the corner label, which has the same size
// as a header button, so RPM_Grid_Layout must have run first.
void RPM_Grid_Editor::RPM_Grid_Fit_Font()
{
    if (!Panel_CFG_Grid_RPM)
        return;
    const QString widest = QStringLiteral("8000");
    // The header buttons' bold text must fit inside the button's own margins and frame.
    const int inset
        = 2 * (style()->pixelMetric(QStyle::PM_ButtonMargin) / 2 + style()->pixelMetric(QStyle::PM_DefaultFrameWidth))
        + 2;
    const int full_height = Panel_CFG_Grid_RPM->height() - 6;
    const int full_width = Panel_CFG_Grid_RPM->width() - std::max(6, inset);
    QFont font = Panel_CFG_Grid_RPM->font();
    font.setBold(true);
    int size = 8;
    font.setPointSize(size);
    // Above the base size text takes at most two thirds of a cell's height and leaves a margin beside the widest
    // speed, so that a small grid on a large window is not written in letters that fill every button.
    const QFontMetrics base(font);
    // The inner minimum keeps small cells readable by letting them use more than two thirds of the
    // height. A usable height of 60 with a base font 13 high gives max(40, min(60, 14)) = 40,
    // while a usable height of 15 gives max(10, min(15, 14)) = 14.
    const int room_height = std::max(full_height * 2 / 3, std::min(full_height, base.height() + 1));
    const int room_width = std::max(full_width * 4 / 5, std::min(full_width, base.horizontalAdvance(widest)));
    while (QFontMetrics(font).height() < room_height && size < Font_Size_Max)
        font.setPointSize(++size);
    // The loop stops at the first size that reaches the room, so the one below it is taken: if 20
    // is the first to reach it, 19 is used. If 8 is already too high the result is 7, and stopping
    // at the upper limit gives 71.
    font.setPointSize(--size);
    // The test on size comes before the decrement, so width alone never pushes the font below 7,
    // even if the speed still does not fit.
    while (QFontMetrics(font).horizontalAdvance(widest) > room_width && size >= 8)
        font.setPointSize(--size);
    size = std::max(size, 1);
    for (auto* headers : { &Column_Headers, &Row_Headers })
        for (QPushButton* b : *headers) {
            QFont f = b->font();
            f.setPointSize(size);
            b->setFont(f);
        }
    QFont grid_font = Grid_RPM->font();
    grid_font.setPointSize(size);
    Grid_RPM->setFont(grid_font);

    const QString corner = QStringLiteral("ms\\RPM");
    QFont corner_font = Panel_CFG_Grid_RPM->font();
    corner_font.setPointSize(size);
    // The corner text is longer than a speed and may shrink further, down to 6. The headers and
    // cells already have their font, so reusing size here does not affect them.
    while (QFontMetrics(corner_font).horizontalAdvance(corner) > room_width && size >= 7)
        corner_font.setPointSize(--size);
    Panel_CFG_Grid_RPM->setFont(corner_font);
    Panel_CFG_Grid_RPM->setText(corner);
}

void RPM_Grid_Editor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The order matters, because the font is fitted to the corner label's new geometry.
    RPM_Grid_Layout();
    RPM_Grid_Fit_Font();
}

// ------------------------------------------------------------------------------------------------------------
// Showing

void RPM_Grid_Editor::Show_Size()
{
    // Reads the size from the grid object, not from the controls, so calling this after a refused
    // resize puts the old numbers back.
    UpDown_CFG_Grid_RPM_Cols->Set_Position(Grid.Cols());
    UpDown_CFG_Grid_RPM_Rows->Set_Position(Grid.Rows());
    Edit_CFG_Grid_RPM_Cols->setText(QString::number(Grid.Cols()));
    Edit_CFG_Grid_RPM_Rows->setText(QString::number(Grid.Rows()));
}

// The built size must equal the grid's size here, or items and headers would be missing. Note the
// index order: the table takes row then column, the grid object column then row.
void RPM_Grid_Editor::Show_Texts()
{
    for (int i = 0; i < Built_Cols; ++i) {
        Column_Headers[std::size_t(i)]->setText(RPM_Grid_Column_Text(Grid.Column(i)));
        for (int j = 0; j < Built_Rows; ++j)
            Grid_RPM->item(j, i)->setText(RPM_Grid_Cell_Text(Grid.Cell(i, j)));
    }
    for (int j = 0; j < Built_Rows; ++j)
        Row_Headers[std::size_t(j)]->setText(RPM_Grid_Row_Text(Grid.Row(j)));
}

// Brings the whole display in line with the grid object. Any edit in progress is dropped without
// being applied, and the trail colours are cleared.
void RPM_Grid_Editor::RPM_Grid_Refresh()
{
    {
        const QSignalBlocker block(Grid_RPM);
        // The test for empty headers covers the first call and any call after RPM_Grid_Free.
        if (Built_Cols != Grid.Cols() || Built_Rows != Grid.Rows() || Column_Headers.empty())
            RPM_Grid_Build();
        Show_Texts();
        Show_Size();
    }
    Release_Header();
    Current_Mode = Edit_Mode::None;
    Edit_CFG_Depend->setReadOnly(true);
    // Two empty limits clear the range label, as no edit is active.
    Set_Range({}, {}, Item_Cell_Range);
    // Signals were blocked while the table changed, so the current cell's text has to be copied to
    // the edit line by hand.
    if (const QTableWidgetItem* current = Grid_RPM->currentItem())
        Set_Edit_Text(current->text().trimmed());
    if (RPM_Grid_Shown()) {
        const bool sizes = !Services.Small_Grid();
        for (QWidget* w :
            { static_cast<QWidget*>(Label_CFG_Grid_RPM_Cols), static_cast<QWidget*>(Edit_CFG_Grid_RPM_Cols),
                static_cast<QWidget*>(UpDown_CFG_Grid_RPM_Cols), static_cast<QWidget*>(Label_CFG_Grid_RPM_Rows),
                static_cast<QWidget*>(Edit_CFG_Grid_RPM_Rows), static_cast<QWidget*>(UpDown_CFG_Grid_RPM_Rows) })
            w->setVisible(sizes);
    }
    Clear_Paints();
}

bool RPM_Grid_Editor::RPM_Grid_Shown() const
{
    // isHidden is true only if this very widget was hidden, whereas isVisible would also be false
    // when some parent, such as another page, is not showing.
    return Panel_CFG_Depend ? !Panel_CFG_Depend->isHidden() : !isHidden();
}

void RPM_Grid_Editor::RPM_Grid_Show(bool on)
{
    // A request to hide is ignored while the mini grid is shown, which leaves the timer, the mode
    // and the widgets as they are.
    if (!on && Services.MiniCFG_Grid_Shown())
        return;
    if (on) {
        RPM_Grid_Refresh();
        Timer_CFG_RPM_Tail.start();
    } else {
        Timer_CFG_RPM_Tail.stop();
    }
    Edit_CFG_Depend->setReadOnly(true);
    if (Panel_CFG_Depend)
        Panel_CFG_Depend->setVisible(on);
    else
        setVisible(on);
    Edit_CFG_Depend->setVisible(on);
    Label_CFG_Depend->setVisible(on);
    // RPM_Grid_Refresh sets the same visibility, but only if the panel was already shown. It ran
    // before the panel became visible, so the size controls are handled again here.
    const bool sizes = on && !Services.Small_Grid();
    for (QWidget* w : { static_cast<QWidget*>(Label_CFG_Grid_RPM_Cols), static_cast<QWidget*>(Edit_CFG_Grid_RPM_Cols),
             static_cast<QWidget*>(UpDown_CFG_Grid_RPM_Cols), static_cast<QWidget*>(Label_CFG_Grid_RPM_Rows),
             static_cast<QWidget*>(Edit_CFG_Grid_RPM_Rows), static_cast<QWidget*>(UpDown_CFG_Grid_RPM_Rows) })
        w->setVisible(sizes);
    Release_Header();
    Current_Mode = Edit_Mode::None;
    if (on)
        RPM_Grid_Layout();
    else
        Has_Keys = false;
}

// Takes the headers down but leaves the table. With the built size at 0, Paint_Cell ignores every
// point and the next RPM_Grid_Refresh builds from scratch.
void RPM_Grid_Editor::RPM_Grid_Free()
{
    Timer_CFG_RPM_Tail.stop();
    if (Panel_CFG_Depend)
        Panel_CFG_Depend->hide();
    Current_Mode = Edit_Mode::None;
    Edit_CFG_Depend->setReadOnly(true);
    Has_Keys = false;
    Free_Headers();
    Built_Cols = 0;
    Built_Rows = 0;
}

// ------------------------------------------------------------------------------------------------------------
// Colours

bool RPM_Grid_Editor::Gas_Mode() const
{
    return Services.Work_State() == 4;
}

// The colour without any mark or trail: selection comes first, then a changed value, then the
// plain window colour for a default value. Indexes count from 0.
QColor RPM_Grid_Editor::Normal_Colour(int col, int row) const
{
    const QModelIndex index = Grid_RPM->model()->index(row, col);
    if (index.isValid() && Grid_RPM->selectionModel()->isSelected(index))
        return Services.Color_Item(Item_Selected);
    return Grid.Cell_Is_Default(col, row) ? Services.Window_Color() : Services.Color_Item(Item_Changed_Cell);
}

// Decides in a fixed order: a colour in Painted, then the operating point, then the normal colour.
// Anything in Painted therefore hides the mark, which is why RPM_Grid_Mark_Point clears the entry
// of the cell it marks.
QColor RPM_Grid_Editor::Cell_Colour(int col, int row) const
{
    // Painted has a fixed size for the largest grid, so an index outside it must be stopped before
    // the lookup.
    if (col < 0 || row < 0 || col >= RPM_Grid_Cols_Max || row >= RPM_Grid_Rows_Max)
        return Services.Window_Color();
    if (const auto& painted = Painted[std::size_t(col)][std::size_t(row)])
        return *painted;
    const RPM_Grid_Point mark = Grid.Mark();
    // The mark counts from 1 and the arguments from 0, so a mark at column 3, row 2 matches col 2,
    // row 1.
    if (mark.Col == col + 1 && mark.Row == row + 1)
        return Services.Color_Item(Gas_Mode() ? Item_Point_Gas : Item_Point_Petrol);
    return Normal_Colour(col, row);
}

// Sets a cell's override colour, or removes it when given no colour, and repaints just that cell.
// Points count from 1; a 0, meaning no point, or a point beyond the built grid is ignored.
void RPM_Grid_Editor::Paint_Cell(const RPM_Grid_Point& point, std::optional<QColor> colour)
{
    if (point.Col < 1 || point.Row < 1 || point.Col > Built_Cols || point.Row > Built_Rows)
        return;
    Painted[std::size_t(point.Col - 1)][std::size_t(point.Row - 1)] = colour;
    Grid_RPM->viewport()->update(Grid_RPM->visualRect(Grid_RPM->model()->index(point.Row - 1, point.Col - 1)));
}

void RPM_Grid_Editor::Clear_Paints()
{
    for (auto& column : Painted)
        column.fill(std::nullopt);
    Grid_RPM->viewport()->update();
}

// ------------------------------------------------------------------------------------------------------------
// Operating point

void RPM_Grid_Editor::RPM_Grid_Mark_Point()
{
    // Moves the mark to the current operating point. The repaints asked for along the way are only
    // scheduled, so although the grid object learns of the new mark in the last step, the cells
    // are drawn with it already in place.
    const RPM_Grid_Point marked = Grid.Mark();
    if (marked.Col != 0 && marked.Row != 0) {
        const QColor trail = Services.Color_Item(Gas_Mode() ? Item_Trail_Gas : Item_Trail_Petrol);
        for (int k = 1; k <= Grid.Trail_Count(); ++k) {
            const RPM_Grid_Point p = Grid.Trail(k);
            if (p.Col != 0 && p.Row != 0)
                Paint_Cell(p, trail);
        }
        // The trail may pass through the marked cell, and its colour would then cover the mark, so
        // the override is taken off again after the trail is painted.
        Paint_Cell(marked, std::nullopt);
    }
    const RPM_Grid_Point point = Grid.Operating_Point(Services.Engine_Speed(), Services.Average_Petrol_Time());
    // The marked cell is drawn in the operating point's colour.
    if (point.Col != 0 && point.Row != 0)
        Paint_Cell(point, std::nullopt);
    // Called even when the point is 0, so the grid object is also told when there is no operating
    // point.
    Grid.RPM_Grid_Mark(point);
}

void RPM_Grid_Editor::RPM_Grid_Trail_Fade()
{
    // The grid object reports the point that dropped out of the trail, if there was one, and that
    // cell goes back to its normal colour.
    if (const auto faded = Grid.RPM_Grid_Trail_Fade())
        Paint_Cell(*faded, std::nullopt);
}

// ------------------------------------------------------------------------------------------------------------
// Editing

RPM_Grid_Rect RPM_Grid_Editor::Selection() const
{
    // Returns the box around everything selected, counted from 0 with both ends included. With no
    // selection it falls back to the current cell, and to cell 0, 0 if there is none, because Qt
    // then reports -1.
    const QList<QTableWidgetSelectionRange> ranges = Grid_RPM->selectedRanges();
    if (ranges.isEmpty()) {
        const int col = std::max(0, Grid_RPM->currentColumn());
        const int row = std::max(0, Grid_RPM->currentRow());
        return { col, row, col, row };
    }
    RPM_Grid_Rect rect { ranges.first().leftColumn(), ranges.first().topRow(), ranges.first().rightColumn(),
        ranges.first().bottomRow() };
    for (const QTableWidgetSelectionRange& r : ranges) {
        rect.Left = std::min(rect.Left, r.leftColumn());
        rect.Top = std::min(rect.Top, r.topRow());
        rect.Right = std::max(rect.Right, r.rightColumn());
        rect.Bottom = std::max(rect.Bottom, r.bottomRow());
    }
    return rect;
}

QPushButton* RPM_Grid_Editor::Column_Header(int number) const
{
    // Numbers count from 1; 0 or a number past the last header gives null, which callers must
    // check.
    return number >= 1 && number <= int(Column_Headers.size()) ? Column_Headers[std::size_t(number - 1)] : nullptr;
}

QPushButton* RPM_Grid_Editor::Row_Header(int number) const
{
    return number >= 1 && number <= int(Row_Headers.size()) ? Row_Headers[std::size_t(number - 1)] : nullptr;
}

QPushButton* RPM_Grid_Editor::Pressed_Header() const
{
    for (const auto* headers : { &Column_Headers, &Row_Headers })
        for (QPushButton* b : *headers)
            if (b->isChecked())
                return b;
    return nullptr;
}

void RPM_Grid_Editor::Release_Header()
{
    if (QPushButton* b = Pressed_Header())
        b->setChecked(false);
}

// A click has already flipped the button when this runs, so clicking a header that is down lets it
// up and starts no edit. Calling setChecked on the others emits toggled but not clicked, so this
// method does not call itself again.
void RPM_Grid_Editor::Header_Clicked(QPushButton* button, bool column)
{
    // One group: at most one header is down, and all may be up.
    if (button->isChecked())
        for (const auto* headers : { &Column_Headers, &Row_Headers })
            for (QPushButton* b : *headers)
                if (b != button)
                    b->setChecked(false);
    const int number = button->property("Tag").toInt();
    if (column)
        RPM_Grid_Column_Header_Pressed(number);
    else
        RPM_Grid_Row_Header_Pressed(number);
}

void RPM_Grid_Editor::RPM_Grid_Column_Header_Pressed(int number)
{
    RPM_Grid_Header_Index = number;
    if (number == 0)
        return;
    if (QPushButton* b = Column_Header(number); b && b->isChecked())
        RPM_Grid_Edit_Column();
    else
        Grid_RPM->setFocus();
}

void RPM_Grid_Editor::RPM_Grid_Row_Header_Pressed(int number)
{
    RPM_Grid_Header_Index = number;
    if (number == 0)
        return;
    if (QPushButton* b = Row_Header(number); b && b->isChecked())
        RPM_Grid_Edit_Row();
    else
        Grid_RPM->setFocus();
}

void RPM_Grid_Editor::Set_Range(const QString& lower, const QString& upper, int colour_item)
{
    Range_Lower = lower;
    Range_Upper = upper;
    Label_CFG_Depend->setText(lower.isEmpty() && upper.isEmpty() ? QString() : lower + QStringLiteral(" .. ") + upper);
    Set_Text_Colour(Label_CFG_Depend, Services.Color_Item(colour_item));
}

// Shared by column and row edits: ends the old edit, shows the permitted range and puts the
// header's text, selected, into the edit line. If the header number does not exist, the editor
// stays in mode None.
void RPM_Grid_Editor::Start_Header_Edit(bool column)
{
    RPM_Grid_End_Edit();
    QPushButton* header = column ? Column_Header(RPM_Grid_Header_Index) : Row_Header(RPM_Grid_Header_Index);
    if (!header)
        return;
    if (column) {
        const RPM_Grid_Range range = Grid.Column_Edit_Range(RPM_Grid_Header_Index);
        Set_Range(RPM_Grid_Column_Text(range.Lower), RPM_Grid_Column_Text(range.Upper), Item_Column_Range);
    } else {
        const RPM_Grid_Range range = Grid.Row_Edit_Range(RPM_Grid_Header_Index);
        Set_Range(RPM_Grid_Row_Text(range.Lower), RPM_Grid_Row_Text(range.Upper), Item_Row_Range);
    }
    // The mode follows the button: if the header is not down the mode stays None, and Apply_Edit
    // then does nothing.
    if (header->isChecked())
        Current_Mode = column ? Edit_Mode::Column : Edit_Mode::Row;
    Edit_CFG_Depend->setReadOnly(false);
    Set_Edit_Text(header->text());
    Edit_CFG_Depend->setFocus();
    Edit_CFG_Depend->selectAll();
}

void RPM_Grid_Editor::RPM_Grid_Edit_Column()
{
    Start_Header_Edit(true);
}

void RPM_Grid_Editor::RPM_Grid_Edit_Row()
{
    Start_Header_Edit(false);
}

// Starts an edit of the selected cells. The text is left as it is, so callers load the edit line
// first.
void RPM_Grid_Editor::RPM_Grid_Edit_Cells()
{
    Has_Keys = true;
    Current_Mode = Edit_Mode::Cells;
    Edit_CFG_Depend->setReadOnly(false);
    // The rectangle is fixed now, so Apply_Edit writes to the cells chosen at the start and does
    // not look at the selection again.
    Edit_Rect = Selection();
    const RPM_Grid_Range range = RPM_Grid_Class::Cell_Edit_Range();
    Set_Range(Cell_Edit_Text(range.Lower), Cell_Edit_Text(range.Upper), Item_Cell_Range);
    Release_Header();
    Edit_CFG_Depend->setFocus();
    Edit_CFG_Depend->selectAll();
}

// Ends the edit without applying it; a caller that wants to keep the typed text must call
// Apply_Edit first, while the mode is still set.
void RPM_Grid_Editor::RPM_Grid_End_Edit()
{
    Current_Mode = Edit_Mode::None;
    Has_Keys = true;
    Edit_CFG_Depend->setReadOnly(true);
}

// The decimals also set the unit of a parsed value: whole numbers for columns, tenths for rows and
// hundredths for cells.
int RPM_Grid_Editor::Edit_Decimals() const
{
    switch (Current_Mode) {
    case Edit_Mode::Column:
        return 0;
    case Edit_Mode::Row:
        return 1;
    default:
        return 2;
    }
}

void RPM_Grid_Editor::Set_Edit_Text(const QString& text)
{
    // setText emits textChanged at once, and the flag keeps Edit_CFG_DependChange from treating
    // the program's own text as typing. The text also becomes the one to fall back to.
    Setting_Text = true;
    Edit_CFG_Depend->setText(text);
    Setting_Text = false;
    Last_Good_Text = text;
}

// Checks each change as it is typed. Text that does not parse is replaced by the last good one,
// with the cursor put at its end because setText loses the old position.
void RPM_Grid_Editor::Edit_CFG_DependChange()
{
    if (Setting_Text)
        return;
    const QString text = Edit_CFG_Depend->text();
    if (RPM_Grid_Parse_Edit(text, Edit_Decimals())) {
        Last_Good_Text = text;
        return;
    }
    Set_Edit_Text(Last_Good_Text);
    Edit_CFG_Depend->setCursorPosition(int(Last_Good_Text.size()));
}

// Writes the edit line into the grid object according to the mode. The value the grid object
// returns goes back into the edit line, so the user sees that instead of the raw typing.
void RPM_Grid_Editor::Apply_Edit()
{
    const QString text = Edit_CFG_Depend->text();
    switch (Current_Mode) {
    case Edit_Mode::None:
        return;
    case Edit_Mode::Column: {
        const int value = Grid.Apply_Column_Edit(RPM_Grid_Header_Index, text);
        Set_Edit_Text(RPM_Grid_Column_Text(value));
        // The header number counts from 1 but Column counts from 0: header 3 shows Column(2). The
        // row case works the same way.
        if (QPushButton* b = Column_Header(RPM_Grid_Header_Index))
            b->setText(RPM_Grid_Column_Text(Grid.Column(RPM_Grid_Header_Index - 1)));
        break;
    }
    case Edit_Mode::Row: {
        const int value = Grid.Apply_Row_Edit(RPM_Grid_Header_Index, text);
        Set_Edit_Text(RPM_Grid_Row_Text(value));
        if (QPushButton* b = Row_Header(RPM_Grid_Header_Index))
            b->setText(RPM_Grid_Row_Text(Grid.Row(RPM_Grid_Header_Index - 1)));
        break;
    }
    case Edit_Mode::Cells: {
        const int value = Grid.Apply_Cell_Edit(Edit_Rect, text);
        Set_Edit_Text(Cell_Edit_Text(value));
        // The rectangle is clipped to the built grid, since item() returns null for cells outside
        // it.
        for (int i = std::max(0, Edit_Rect.Left); i <= std::min(Built_Cols - 1, Edit_Rect.Right); ++i)
            for (int j = std::max(0, Edit_Rect.Top); j <= std::min(Built_Rows - 1, Edit_Rect.Bottom); ++j) {
                Grid_RPM->item(j, i)->setText(RPM_Grid_Cell_Text(Grid.Cell(i, j)));
                // A leftover trail colour would hide the colour of a changed value, so the
                // override is removed.
                Painted[std::size_t(i)][std::size_t(j)].reset();
            }
        break;
    }
    }
    // Reached in all modes but None, whether or not the value really changed.
    Services.Transmit_Item_Now(Grid_Request_Code);
}

// Finishes an edit and goes straight on to editing the selected cells, reloading their text from
// the top left cell. Without apply the typed text is lost, but steps made with the arrow keys were
// applied at once and remain.
void RPM_Grid_Editor::Edit_Key_Enter(bool apply)
{
    Release_Header();
    if (apply)
        Apply_Edit();
    RPM_Grid_End_Edit();
    const RPM_Grid_Rect selection = Selection();
    if (const QTableWidgetItem* item = Grid_RPM->item(selection.Top, selection.Left))
        Set_Edit_Text(item->text().trimmed());
    RPM_Grid_Edit_Cells();
}

void RPM_Grid_Editor::Step_Edit(bool up)
{
    if (Current_Mode == Edit_Mode::None)
        return;
    const int decimals = Edit_Decimals();
    const int step = Current_Mode == Edit_Mode::Column ? 100 : 1;
    // A step is 100 for a column and one unit of the last decimal otherwise: "2000" goes up to
    // "2100", a row's "2.5" is 25 tenths and becomes "2.6", and a cell's "1.00" becomes "1.01".
    // Text that does not parse counts as 0. No limit is checked here; the result goes to the grid
    // object at once.
    const int value = RPM_Grid_Parse_Edit(Edit_CFG_Depend->text(), decimals).value_or(0) + (up ? step : -step);
    Set_Edit_Text(decimals == 0 ? QString::number(value)
            : decimals == 1     ? QString::number(value / 10.0, 'f', 1)
                                : Cell_Edit_Text(value));
    Apply_Edit();
}

// Returns true for keys used up here, so that the line edit does not see them; the letter F
// therefore never becomes text. Remember_Page is called for every key, handled or not.
bool RPM_Grid_Editor::Edit_CFG_DependKeyDown(int key)
{
    bool handled = true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Edit_Key_Enter(true);
        break;
    case Qt::Key_Escape:
        Edit_Key_Enter(false);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        Step_Edit(key == Qt::Key_Up);
        break;
    case Qt::Key_F:
        Services.Toggle_Maximized();
        break;
    default:
        handled = false;
        break;
    }
    Services.Remember_Page();
    return handled;
}

void RPM_Grid_Editor::Edit_CFG_DependClick()
{
    // With no edit active, a click in the line sends the keyboard back to the table.
    if (Current_Mode != Edit_Mode::None)
        return;
    Edit_CFG_Depend->setReadOnly(true);
    Grid_RPM->setFocus();
}

bool RPM_Grid_Editor::Grid_RPMKeyDown(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F8) {
        // Qt numbers the function keys consecutively, so F1 gives page 0 and F3 gives page 2.
        Services.Select_Page(key - Qt::Key_F1);
        return true;
    }
    switch (key) {
    case Qt::Key_F10:
        Services.Exit_Steps();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter in the table starts a cell edit and applies nothing; a header edit left open is
        // dropped here.
        RPM_Grid_End_Edit();
        const RPM_Grid_Rect selection = Selection();
        if (const QTableWidgetItem* item = Grid_RPM->item(selection.Top, selection.Left))
            Set_Edit_Text(item->text().trimmed());
        RPM_Grid_Edit_Cells();
        return true;
    }
    case Qt::Key_F:
        Services.Toggle_Maximized();
        return true;
    default:
        return false;
    }
}

void RPM_Grid_Editor::Grid_RPMMouseDown()
{
    RPM_Grid_End_Edit();
}

void RPM_Grid_Editor::Grid_RPMMouseUp()
{
    RPM_Grid_Edit_Cells();
}

// Loads the new current cell into the edit line. A mouse press ends the old edit, this supplies
// the text, and the release starts the cell edit with it; during a drag the text follows the
// current cell.
void RPM_Grid_Editor::Grid_RPMSelectCell(int col, int row)
{
    if (col < 0 || row < 0)
        return;
    RPM_Grid_End_Edit();
    if (const QTableWidgetItem* item = Grid_RPM->item(row, col))
        Set_Edit_Text(item->text().trimmed());
}

void RPM_Grid_Editor::UpDown_CFG_Grid_RPM_ColsClick()
{
    // When the grid object refuses the size, the controls already show the new number, so
    // Show_Size sets them back.
    if (Grid.RPM_Grid_Resize(UpDown_CFG_Grid_RPM_Cols->Position(), Grid.Rows()))
        RPM_Grid_Refresh();
    else
        Show_Size();
}

void RPM_Grid_Editor::UpDown_CFG_Grid_RPM_RowsClick()
{
    if (Grid.RPM_Grid_Resize(Grid.Cols(), UpDown_CFG_Grid_RPM_Rows->Position()))
        RPM_Grid_Refresh();
    else
        Show_Size();
}

bool RPM_Grid_Editor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit_CFG_Depend) {
        if (event->type() == QEvent::KeyPress) {
            // The text before the key is the one a bad change falls back to.
            Last_Good_Text = Edit_CFG_Depend->text();
            // Returning true stops the event here. Other keys go on to the line edit, and their
            // effect is then checked in Edit_CFG_DependChange.
            if (Edit_CFG_DependKeyDown(static_cast<QKeyEvent*>(event)->key()))
                return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            Edit_CFG_DependClick();
        }
    }
    return QWidget::eventFilter(watched, event);
}
