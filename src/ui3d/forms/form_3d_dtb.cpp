/*
 * Lists car records as a flat grid of cells and drives the window through a queue of delayed
 * steps. Show_DTB queues the font step and the wait step; the wait step queues the scan, which
 * fills Table, pushes its cells into ListBox_DTB and ends the wait. Clicks and arrow keys turn a
 * flat item index into a row and a column, select the row's cells and rewrite the two text boxes.
 * Attach belongs before Show_DTB, since a link that is still empty when its step runs is skipped.
 */
#include "ui3d/forms/form_3d_dtb.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_list_box.h"
#include "ui3d/forms/title_buttons_3d.h"
#include <QCloseEvent>
#include <QCursor>

namespace
{
constexpr int Step_Delay_Ms = 100;
// The group box's height. Its panel is 8 higher (83), a margin of 4 above and below; its label is
// 20 lower (55) to clear the caption.
constexpr qreal Group_Height = 75;
constexpr qreal Item_Height = 19;
// Font size 8 in points as the layer lays out in pixels.
constexpr int Small_Pixels = 11;
// The wait indicator's side.
constexpr int Wait_Size = 150;
} // namespace

// The order is the column order: entry c names list column c, which is column c + 1 of the table.
const std::array<const char*, TForm_3D_DTB::Columns> TForm_3D_DTB::Caption_Keys { "DTB_Numer", "DTB_Model",
    "DTB_Engine", "DTB_Jet", "DTB_Save", "DTB_Mounting", "DTB_Name", "DTB_Phone", "DTB_Address", "DTB_eMail" };

TForm_3D_DTB::TForm_3D_DTB(QWidget* parent)
    : Window_3D(QStringLiteral("DTB"), QStringLiteral("Clients database"), Design_Client, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Smallest_Size = Smallest;
    HUD().Set_Size_Grip(true);
    Make_Closable_3D();
    // Timer is declared before Queue_, so it is built before the queue that uses it and destroyed
    // after it.
    Queue_ = std::make_unique<Window_Action_Queue_3D>(Timer, [this](uint8_t action) { Run_Action(action); });
    Timer.Timer().setObjectName(QStringLiteral("Timer_DTB"));
    connect(&Timer.Timer(), &QTimer::timeout, this, [this] { Queue_->Run_Queued_Action(); });

    const qreal w = Design_Layout().width();
    const qreal h = Design_Layout().height();
    Panel_DTB = new Vector_Panel(&Layout(), QStringLiteral("Panel_DTB"));
    Panel_DTB->Set_Bounds(4, 4, w - 8, h - 8);
    const qreal pw = Panel_DTB->Width();
    const qreal ph = Panel_DTB->Height();
    // Two boxes side by side: 4 left, 2 between and 4 right make the 10. A panel 600 wide gives
    // 295 each, as 4 + 295 + 2 + 295 + 4 = 600.
    const qreal box_w = std::floor((pw - 10) / 2);
    const qreal box_h = Group_Height + 8;
    const auto add_box = [&](const char* panel_name, const char* box_name, const char* label_name, qreal x,
                             Vector_Panel*& panel, Vector_Group_Box*& box, Vector_Label*& label) {
        panel = new Vector_Panel(Panel_DTB, QString::fromLatin1(panel_name));
        panel->Set_Bounds(x, ph - box_h - 4, box_w, box_h);
        box = new Vector_Group_Box(panel, QString::fromLatin1(box_name));
        box->Set_Bounds(4, 4, box_w - 8, Group_Height);
        label = new Vector_Label(box, QString::fromLatin1(label_name));
        // Below the box's caption, which its top line carries.
        label->Set_Bounds(6, 16, box_w - 8 - 12, Group_Height - 16 - 4);
        label->Set_Word_Wrap(true);
        label->Set_Alignment(Qt::AlignLeft | Qt::AlignTop);
    };
    add_box("Panel_DTB_Comments", "GroupBox_DTB_Comments", "Label_DTB_Comments", 4, Panel_DTB_Comments,
        GroupBox_DTB_Comments, Label_DTB_Comments);
    add_box("Panel_DTB_Details", "GroupBox_DTB_Details", "Label_DTB_Details", 4 + box_w + 2, Panel_DTB_Details,
        GroupBox_DTB_Details, Label_DTB_Details);

    ListBox_DTB = new Vector_List_Box(Panel_DTB, QStringLiteral("ListBox_DTB"));
    // The list ends at ph - 89 (26 + ph - 83 - 32) and the boxes begin at ph - 87, which leaves a
    // gap of 2.
    ListBox_DTB->Set_Bounds(4, 26, pw - 8, ph - box_h - 32);
    ListBox_DTB->Set_Columns(Columns);
    ListBox_DTB->Set_Item_Height(Item_Height);
    QFont mono(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint makes Qt look for another fixed-width font, so
    // the columns stay aligned.
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(Small_Pixels);
    ListBox_DTB->Set_Font(mono);
    ListBox_DTB->setCursor(Qt::PointingHandCursor);
    ListBox_DTB->Header_Height = 22;
    ListBox_DTB->Header_Gap = 0;
    QStringList keys;
    for (const char* key : Caption_Keys)
        keys << QString::fromLatin1(key);
    // The keys stand in as captions until Apply_Texts puts the language texts on the header
    // buttons.
    ListBox_DTB->Set_Header_Captions(keys);
    for (int c = 0; c < Columns; ++c)
        if (Vector_Button* header = ListBox_DTB->Header_Button(c)) {
            QFont f = header->Font();
            f.setPixelSize(Small_Pixels);
            header->Set_Font(f);
            header->setCursor(Qt::PointingHandCursor);
        }
    // Header buttons count from 0 and the table's columns from 1, so header 0 sorts by column 1.
    connect(
        ListBox_DTB, &Vector_List_Box::Header_Clicked, this, [this](int column) { DTB_Sort_By_Column(column + 1); });
    // DTB_Select_Row leaves multiple selection on to mark a whole row. A key or mouse press turns
    // it off, so the next selection starts from a single cell.
    connect(ListBox_DTB, &Vector_List_Box::Key_Down, this,
        [this](int, Qt::KeyboardModifiers) { ListBox_DTB->Multi_Select = false; });
    connect(ListBox_DTB, &Vector_Item::Mouse_Down, this,
        [this](Qt::MouseButton, QPointF) { ListBox_DTB->Multi_Select = false; });
    connect(ListBox_DTB, &Vector_List_Box::Item_Clicked, this, [this](int index) { List_Clicked(index); });
    connect(ListBox_DTB, &Vector_List_Box::Key_Up, this, [this](int key, Qt::KeyboardModifiers) { List_Key_Up(key); });

    // The click queues the toggle, so the window changes its geometry from the timer and not
    // inside the button's own click. Key_Down toggles directly.
    Maximise = std::make_unique<Title_Button_3D>(HUD(), QStringLiteral("Circle_DTB_Maximise"),
        Title_Button_3D::Kind::Maximise, [this] { Queue_->Queue_Action(Toggle_Maximised, Step_Delay_Ms); });
    Maximise->Set_Look(false);
}

bool TForm_3D_DTB::Key_Down(int key)
{
    if (key != Qt::Key_F)
        return false;
    Set_Maximised(!Maximised_);
    return true;
}

// Defined here because the header only declares Title_Button_3D, and the unique_ptr needs the
// complete type to delete it.
TForm_3D_DTB::~TForm_3D_DTB() = default;

void TForm_3D_DTB::Attach(DTB_3D_Links links)
{
    Links = std::move(links);
}

// Without a text source the key itself is returned, so the title would read "DTB_Form".
QString TForm_3D_DTB::Text(const char* key) const
{
    const QString k = QString::fromLatin1(key);
    return Links.Text ? Links.Text(k) : k;
}

void TForm_3D_DTB::Apply_Texts()
{
    HUD().Set_Title(Text("DTB_Form"));
    setWindowTitle(HUD().Title());
    GroupBox_DTB_Details->Set_Text(Text("DTB_Details"));
    GroupBox_DTB_Comments->Set_Text(Text("DTB_Comments"));
    for (int c = 0; c < Columns; ++c) {
        // Kept as well as shown, because Show_Details hands the captions to the table.
        Captions[size_t(c)] = Text(Caption_Keys[size_t(c)]);
        if (Vector_Button* header = ListBox_DTB->Header_Button(c))
            header->Set_Text(Captions[size_t(c)]);
    }
}

void TForm_3D_DTB::Show_DTB()
{
    // Steps left over from an earlier show must not mix with the ones queued below.
    Queue_->Reset();
    Open_ = true;
    // Always opens at its designed size, centred.
    Maximised_ = true;
    // Set_Maximised does not compare with the old state, so a window that was moved or resized is
    // placed anew too.
    Set_Maximised(false);
    Apply_Texts();
    show();
    raise();
    activateWindow();
    Queue_->Queue_Action(Fonts, Step_Delay_Ms);
    Queue_->Queue_Action(Show_Wait, Step_Delay_Ms);
}

void TForm_3D_DTB::Run_Action(uint8_t action)
{
    switch (action) {
    case Show_Wait:
        if (Links.Show_Wait)
            Links.Show_Wait();
        // Queued and not called, so the event loop gets a turn to paint the wait indicator before
        // the scan holds the thread.
        Queue_->Queue_Action(Scan_Fill, Step_Delay_Ms);
        break;
    case Toggle_Maximised:
        Set_Maximised(!Maximised_);
        break;
    case Fonts:
        if (Links.Apply_Fonts)
            Links.Apply_Fonts();
        break;
    case Rescale:
        // The layer scales the layout on every resize; a forced pass does the same.
        resize(size());
        break;
    case Scan_Fill:
        DTB_Scan_Files();
        break;
    default:
        break;
    }
}

void TForm_3D_DTB::DTB_Scan_Files()
{
    if (Links.Scan)
        Links.Scan(Table);
    // The list is filled before the wait ends, so the indicator also covers the filling.
    DTB_Fill_List();
    if (Links.Close_Wait)
        Links.Close_Wait();
}

void TForm_3D_DTB::DTB_Fill_List()
{
    Table.Fill();
    Show_Rows();
}

// Cells go in row by row, so row r, column c (from 1) becomes item r * 10 + c - 1: row 2, column 3
// is item 22. The selection code divides by Columns on the strength of this order. Both labels are
// emptied because the row they described may have moved.
void TForm_3D_DTB::Show_Rows()
{
    QStringList cells;
    cells.reserve(Table.Row_Count() * Columns);
    for (int row = 0; row < Table.Row_Count(); ++row)
        for (int c = 1; c <= Columns; ++c)
            cells << Table.Cell(row, c);
    ListBox_DTB->Begin_Update();
    ListBox_DTB->Set_Items(cells);
    ListBox_DTB->End_Update();
    Label_DTB_Comments->Set_Text({});
    Label_DTB_Details->Set_Text({});
}

void TForm_3D_DTB::DTB_Sort_By_Column(int column)
{
    if (column < 1 || column > Columns)
        return;
    Table.Sort_By_Column(column);
    Show_Rows();
}

// Item 37 belongs to row 3, so items 30 to 39 are selected. Multiple selection has to be on first,
// or each Set_Item_Index would replace the one before.
void TForm_3D_DTB::DTB_Select_Row(int item_index)
{
    if (item_index < 0 || item_index >= ListBox_DTB->Count())
        return;
    const int row = item_index / Columns;
    Label_DTB_Comments->Set_Text(Table.Comments(row));
    ListBox_DTB->Multi_Select = true;
    ListBox_DTB->Clear_Selection();
    for (int c = 0; c < Columns; ++c)
        ListBox_DTB->Set_Item_Index(row * Columns + c);
}

// Describes the table's current selection, so Table.Select_Item has to run first.
void TForm_3D_DTB::Show_Details()
{
    Label_DTB_Details->Set_Text(Table.Details(Captions));
}

void TForm_3D_DTB::List_Clicked(int index)
{
    if (index < 0 || index >= ListBox_DTB->Count())
        return;
    Table.Select_Item(index);
    Show_Details();
    DTB_Select_Row(index);
}

// Up and Down keep the table's column: with item 47 current and column 3 chosen, the cell is (47 /
// 10) * 10 + 3 - 1 = 42. Left and Right take the column from the list's own index.
void TForm_3D_DTB::List_Key_Up(int key)
{
    const int index = ListBox_DTB->Item_Index();
    if (index < 0)
        return;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // The row follows the key; the details stay on the column chosen last.
        const int cell = (index / Columns) * Columns + Table.Current_Column() - 1;
        Table.Select_Item(cell);
        Show_Details();
        DTB_Select_Row(cell);
        // Selecting the row went through its ten cells, so the current item is put back on the
        // chosen one for the next key.
        ListBox_DTB->Set_Item_Index(cell);
    } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
        Table.Select_Item(index);
        Show_Details();
    }
}

// With the fallback area of 1366 x 728, maximised means 1390 x 752 from (-12, -12), and the design
// size of 640 x 480 lands at (363, 124). Resizing keeps resizeEvent from judging this change.
void TForm_3D_DTB::Set_Maximised(bool on)
{
    const QRect work = Links.Work_Area ? Links.Work_Area() : QRect(0, 0, 1366, 728);
    Resizing = true;
    if (on) {
        Placement().Set_Geometry(work.adjusted(-12, -12, 12, 12));
    } else {
        QRect place(QPoint(), Design_Client);
        place.moveTopLeft(QPoint(
            work.left() + (work.width() - place.width()) / 2, work.top() + (work.height() - place.height()) / 2));
        Placement().Set_Geometry(place);
    }
    Maximised_ = on;
    Maximise->Set_Look(on);
    Resizing = false;
}

void TForm_3D_DTB::resizeEvent(QResizeEvent* event)
{
    Window_3D::resizeEvent(event);
    // The button is made last in the constructor; a resize before that has nothing to place.
    if (Maximise) {
        const QMargins m = HUD_Margins();
        Maximise->Place(QPointF(width() - 54 - m.left(), 15 - m.top()));
    }
    if (Resizing)
        return;
    if (width() < Smallest.width() || height() < Smallest.height()) {
        // The corrected size brings its own resize event, which does the remaining checks.
        resize(std::max(width(), Smallest.width()), std::max(height(), Smallest.height()));
        return;
    }
    if (Maximised_ && Links.Work_Area) {
        // The 24 is twice the 12 that Set_Maximised adds on each side; the two must change
        // together. A smaller window no longer counts as maximised.
        const QSize full = Links.Work_Area().size() + QSize(24, 24);
        if (width() < full.width() || height() < full.height()) {
            Maximised_ = false;
            Maximise->Set_Look(false);
        }
    }
}

void TForm_3D_DTB::closeEvent(QCloseEvent* event)
{
    Open_ = false;
    // A scan still queued must not run after closing, and a wait indicator already shown must not
    // stay behind.
    Queue_->Reset();
    if (Links.Close_Wait)
        Links.Close_Wait();
    Window_3D::closeEvent(event);
}
