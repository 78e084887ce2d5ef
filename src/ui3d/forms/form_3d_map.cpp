/*
 * Draws Map as a grid of cells, takes mouse and key edits, frames the cell the engine works in and
 * sends changes while connected. Row 0 and column 0 are headers. Input goes through Editor, which
 * changes Map, and Refresh_After_Input then redraws from both. Editor.Lock keeps handlers quiet
 * while code writes the size controls and while a send starts. Cells exist between opening and
 * closing, so Built_Cols of 0 means there is nothing to draw on. Timers delay the send, gather
 * size changes and fade the trail.
 */
#include "ui3d/forms/form_3d_map.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_combo_track_bar.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "ui3d/forms/title_buttons_3d.h"
#include "ui3d/indic_docking.h"
#include <QCloseEvent>
#include <QGraphicsScene>
#include <QKeyEvent>

namespace
{

// Where the parts sit in the layout (604 x 495 at the design size).
constexpr QRectF Grid_Place { 0, 0, 604, 427 };
// The three strips stack with gaps of 4: 427 + 4 = 431, 431 + 24 + 4 = 459, and 459 + 36 = 495 is
// the layout's height.
constexpr QRectF Indic_Place { 0, 431, 604, 24 };
constexpr QRectF Tools_Place { 0, 459, 604, 36 };
// Applied to a cell's panel. The cell under the cursor is raised to 1.0 until Reset_Opacity
// returns it to these two.
constexpr qreal Value_Opacity = 0.2;
constexpr qreal Header_Opacity = 0.6;

Vector_Label* Add_Text(QGraphicsItem* parent, const char* name, const QRectF& place, Qt::Alignment align)
{
    return Add_Label_3D(parent, name, {}, place.x(), place.y(), place.width(), place.height(), align);
}

// Other marks a key the grid has no use for; FormKeyDown then reports it as not handled.
Map_RPM_3D_Editor::Key Editor_Key(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Map_RPM_3D_Editor::Key::Enter;
    case Qt::Key_Escape:
        return Map_RPM_3D_Editor::Key::Escape;
    case Qt::Key_Shift:
        return Map_RPM_3D_Editor::Key::Shift;
    case Qt::Key_Left:
        return Map_RPM_3D_Editor::Key::Left;
    case Qt::Key_Right:
        return Map_RPM_3D_Editor::Key::Right;
    case Qt::Key_Up:
        return Map_RPM_3D_Editor::Key::Up;
    case Qt::Key_Down:
        return Map_RPM_3D_Editor::Key::Down;
    default:
        return Map_RPM_3D_Editor::Key::Other;
    }
}

// "12.34 ms" from microseconds, the hundredths truncated.
QString Time_Text(int us, QChar separator)
{
    // 5070 us gives 507 hundredths and "5.07"; the padding to two digits keeps it from reading
    // "5.7". Negative times count as 0.
    const int hundredths = std::max(0, us) / 10;
    return QString::number(hundredths / 100) + separator
        + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QChar('0'));
}

} // namespace

TForm_3D_MapRPM::TForm_3D_MapRPM(
    RPM_Grid_3D_Class& map, Map_RPM_3D_Services& services, Link_Timer_Factory* timers, QWidget* parent)
    : Window_3D(QStringLiteral("3D_MapRPM"), QStringLiteral("Map"), Design_Client, parent)
    , Map(map)
    , Services(services)
    , Editor(map)
{
    // The window makes a timer factory when the caller gives none, and keeps it in a member so
    // that it lasts beyond the constructor.
    if (!timers) {
        Own_Timers = std::make_unique<Qt_Link_Timer_Factory>();
        timers = Own_Timers.get();
    }
    Timer_3D_MapRPM_Resize = timers->Make_Timer(200, [this] { Timer_3D_MapRPM_ResizeTimer(); });
    // This timer's interval doubles as its state: 1000 while an edit waits to be sent, 2000 while
    // the lock after a send runs.
    Timer_3D_MapRPM_Transmit = timers->Make_Timer(1000, [this] { Timer_3D_MapRPM_TransmitTimer(); });
    Timer_3D_MapRPM_Tail = timers->Make_Timer(500, [this] { Timer_3D_MapRPM_TailTimer(); });

    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Smallest_Size = QSize(400, 300);
    Vector_Layout& layout = Layout();
    layout.setObjectName(QStringLiteral("Layout_3D_MapRPM"));

    HudPanel_3D_MapRPM = new Vector_Panel(&layout, QStringLiteral("HudPanel_3D_MapRPM"));
    HudPanel_3D_MapRPM->Set_Bounds(Grid_Place.x(), Grid_Place.y(), Grid_Place.width(), Grid_Place.height());

    auto* indic = new Vector_Panel(&layout, QStringLiteral("HudPanel_3D_MapRPM_Indic"));
    indic->Set_Bounds(Indic_Place.x(), Indic_Place.y(), Indic_Place.width(), Indic_Place.height());
    HudLabel_3D_MapRPM_CellData
        = Add_Text(indic, "HudLabel_3D_MapRPM_CellData", { 6, 2, 290, 20 }, Qt::AlignLeft | Qt::AlignVCenter);
    HudLabel_3D_MapRPM_Current
        = Add_Text(indic, "HudLabel_3D_MapRPM_Current", { 300, 2, 298, 20 }, Qt::AlignRight | Qt::AlignVCenter);

    auto* tools = new Vector_Panel(&layout, QStringLiteral("HudPanel_3D_MapRPM_Tools"));
    tools->Set_Bounds(Tools_Place.x(), Tools_Place.y(), Tools_Place.width(), Tools_Place.height());
    HudButton_3D_MapRPM_Clear = new Vector_Button(tools, QStringLiteral("HudButton_3D_MapRPM_Clear"), "Clear");
    HudButton_3D_MapRPM_Clear->Set_Bounds(6, 7, 76, 22);
    connect(HudButton_3D_MapRPM_Clear, &Vector_Item::Clicked, this, [this] { HudButton_3D_MapRPM_ClearClick(); });
    HudButton_3D_MapRPM_Default = new Vector_Button(tools, QStringLiteral("HudButton_3D_MapRPM_Default"), "Default");
    HudButton_3D_MapRPM_Default->Set_Bounds(88, 7, 76, 22);
    connect(HudButton_3D_MapRPM_Default, &Vector_Item::Clicked, this, [this] { HudButton_3D_MapRPM_DefaultClick(); });
    HudLabel_3D_MapRPM_Cols
        = Add_Text(tools, "HudLabel_3D_MapRPM_Cols", { 172, 7, 58, 22 }, Qt::AlignRight | Qt::AlignVCenter);
    HudComboTrackBar_3D_MapRPM_Cols
        = new Vector_Combo_Track_Bar(tools, QStringLiteral("HudComboTrackBar_3D_MapRPM_Cols"));
    HudComboTrackBar_3D_MapRPM_Cols->Set_Bounds(234, 7, 52, 22);
    HudComboTrackBar_3D_MapRPM_Cols->Set_Range(RPM_Grid_Cols_Min, RPM_Grid_Cols_Max);
    HudComboTrackBar_3D_MapRPM_Cols->Frequency = 1;
    HudLabel_3D_MapRPM_Rows
        = Add_Text(tools, "HudLabel_3D_MapRPM_Rows", { 290, 7, 58, 22 }, Qt::AlignRight | Qt::AlignVCenter);
    HudComboTrackBar_3D_MapRPM_Rows
        = new Vector_Combo_Track_Bar(tools, QStringLiteral("HudComboTrackBar_3D_MapRPM_Rows"));
    HudComboTrackBar_3D_MapRPM_Rows->Set_Bounds(352, 7, 52, 22);
    HudComboTrackBar_3D_MapRPM_Rows->Set_Range(RPM_Grid_Rows_Min, RPM_Grid_Rows_Max);
    HudComboTrackBar_3D_MapRPM_Rows->Frequency = 2;
    // Connected after the ranges are set, so a value moved by Set_Range cannot run the handlers
    // while the window is half built.
    connect(HudComboTrackBar_3D_MapRPM_Cols, &Vector_Track_Bar::Changed, this,
        [this](qreal) { HudComboTrackBar_3D_MapRPM_ColsChange(); });
    connect(HudComboTrackBar_3D_MapRPM_Rows, &Vector_Track_Bar::Changed, this,
        [this](qreal) { HudComboTrackBar_3D_MapRPM_RowsChange(); });
    auto* cell_data = new Vector_Panel(tools, QStringLiteral("HudPanel_3D_MapRPM_CellData"));
    cell_data->Set_Bounds(412, 4, 188, 28);
    HudLabel_3D_MapRPM_CurrGas
        = Add_Text(cell_data, "HudLabel_3D_MapRPM_CurrGas", { 6, 2, 176, 24 }, Qt::AlignLeft | Qt::AlignVCenter);

    Maximise = std::make_unique<Title_Button_3D>(HUD(), QStringLiteral("Circle_3D_MapRPM_Maximise"),
        Title_Button_3D::Kind::Maximise, [this] { Toggle_Maximised(); });
    Maximise->Set_Look(false);
    HUD().Set_Close_Button(true);
    connect(&HUD(), &Vector_HUD_Window::Close_Clicked, this, [this] { close(); });
}

TForm_3D_MapRPM::~TForm_3D_MapRPM()
{
    Maximise.reset();
    Free_Cells();
}

// ---------------------------------------------------------------- cells

std::optional<RPM_Grid_3D_Point> TForm_3D_MapRPM::Cell_Of_Name(const QString& name)
{
    // "C" column "_R" row, both decimal.
    if (!name.startsWith(QLatin1Char('C')))
        return std::nullopt;
    // In "C12_R3" the split is at 3: the column is the 2 characters after "C", the row is what
    // follows "_R". A split below 2 means that "_R" is missing or, as in "C_R3", that the column
    // is.
    const int split = int(name.indexOf(QLatin1String("_R")));
    if (split < 2)
        return std::nullopt;
    bool col_ok = false;
    bool row_ok = false;
    const int col = name.mid(1, split - 1).toInt(&col_ok);
    const int row = name.mid(split + 2).toInt(&row_ok);
    // The limits are those of the largest table, not of the grid now built.
    if (!col_ok || !row_ok || col < 0 || col >= Table_Cols || row < 0 || row >= Table_Rows)
        return std::nullopt;
    return RPM_Grid_3D_Point { col, row };
}

// Gives nullptr outside the table, and also for a place inside it whose cell Free_Cells has
// removed, so callers test the result.
Vector_Label* TForm_3D_MapRPM::Cell_Label(int i, int j) const
{
    return i >= 0 && i < Table_Cols && j >= 0 && j < Table_Rows ? Labels[size_t(i)][size_t(j)] : nullptr;
}

Vector_Callout* TForm_3D_MapRPM::Cell_Frame(int i, int j) const
{
    return i >= 0 && i < Table_Cols && j >= 0 && j < Table_Rows ? Frames[size_t(i)][size_t(j)] : nullptr;
}

Vector_Panel* TForm_3D_MapRPM::Cell_Panel(int i, int j) const
{
    return i >= 0 && i < Table_Cols && j >= 0 && j < Table_Rows ? Panels[size_t(i)][size_t(j)] : nullptr;
}

// Walks the whole table and not just the built part; deleting a null pointer does nothing.
// Clearing the pointers lets it run again without harm, as Build_MapRPM_3D_Grid, closeEvent and
// the destructor may follow one another.
void TForm_3D_MapRPM::Free_Cells()
{
    for (int i = 0; i < Table_Cols; ++i)
        for (int j = 0; j < Table_Rows; ++j) {
            delete Labels[size_t(i)][size_t(j)];
            delete Frames[size_t(i)][size_t(j)];
            delete Panels[size_t(i)][size_t(j)];
            Panels[size_t(i)][size_t(j)] = nullptr;
            Frames[size_t(i)][size_t(j)] = nullptr;
            Labels[size_t(i)][size_t(j)] = nullptr;
        }
    Built_Cols = 0;
    Built_Rows = 0;
}

// Makes (cols + 1) x (rows + 1) cells, headers included. The value labels are left empty, so the
// caller has to run Show_Values afterwards. A map without columns or rows leaves the panel without
// cells.
void TForm_3D_MapRPM::Build_MapRPM_3D_Grid()
{
    Free_Cells();
    // The map's counts: the size controls only ask for a size.
    const int cols = Map.Cols();
    const int rows = Map.Rows();
    if (cols <= 0 || rows <= 0)
        return;
    const qreal width = HudPanel_3D_MapRPM->Width() - 6;
    const qreal height = HudPanel_3D_MapRPM->Height() - 6;
    // One cell of the largest grid, scaled so that this grid fills the panel, centred.
    const qreal w0 = width / Table_Cols;
    const qreal h0 = height / Table_Rows;
    // This comes to Table_Cols / (cols + 1): a cell of the largest table is stretched to its share
    // of the panel, and its text grows along with it.
    const qreal sx = (width / (cols + 1)) / w0;
    const qreal sy = (height / (rows + 1)) / h0;
    // The scaled cells add up to the panel's width less 6, so the grid starts 3 in from the edge;
    // the same holds for the height.
    const qreal x0 = (HudPanel_3D_MapRPM->Width() - (cols + 1) * w0 * sx) / 2;
    const qreal y0 = (HudPanel_3D_MapRPM->Height() - (rows + 1) * h0 * sy) / 2;
    QFont font;
    font.setPixelSize(10);
    for (int i = 0; i <= cols; ++i)
        for (int j = 0; j <= rows; ++j) {
            // The panel, frame and label of a cell share this name, and Cell_Of_Name reads the
            // position back from it. A new format has to change both.
            const QString name = QStringLiteral("C%1_R%2").arg(i).arg(j);
            // Siblings, so that the panel's opacity dims its fill only, not the text or the frame.
            const qreal x = x0 + i * w0 * sx;
            const qreal y = y0 + j * h0 * sy;
            // Siblings stack in the order they are made: the fill lies lowest, the frame above it
            // and the label on top, where it takes the mouse.
            auto* panel = new Vector_Panel(HudPanel_3D_MapRPM, name);
            panel->Set_Bounds(x, y, w0, h0);
            panel->Set_Scale(sx, sy);
            panel->Set_Hit_Test(false);
            panel->setOpacity(i == 0 || j == 0 ? Header_Opacity : Value_Opacity);
            auto* frame = new Vector_Callout(HudPanel_3D_MapRPM, name);
            frame->Set_Bounds(x, y, w0, h0);
            frame->Set_Scale(sx, sy);
            // Grids of more than 10 rows get thinner frames. This white is provisional, since the
            // frame stays hidden until Draw_MapRPM_3D_Marks gives it a colour.
            frame->Set_Stroke(Qt::white, rows <= 10 ? 2 : 1);
            frame->setVisible(false);
            auto* label = new Vector_Label(HudPanel_3D_MapRPM, name);
            label->Set_Bounds(x, y, w0, h0);
            label->Set_Scale(sx, sy);
            label->Set_Alignment(Qt::AlignCenter);
            label->Set_Word_Wrap(true);
            label->Set_Font(font);
            label->Set_Hit_Test(true);
            // Needs the label's name, which the constructor call above has set. The connections
            // end when Free_Cells deletes the label.
            Connect_Cell(label);
            Panels[size_t(i)][size_t(j)] = panel;
            Frames[size_t(i)][size_t(j)] = frame;
            Labels[size_t(i)][size_t(j)] = label;
        }
    // The corner holds no value, and Show_Values skips it, so this text stays.
    Labels[0][0]->Set_Text(QStringLiteral("ms\\rpm"));
    Built_Cols = cols;
    Built_Rows = rows;
    ++Builds;
    // New labels carry the plain 10-pixel font, so the configured fonts are applied again after a
    // build.
    Services.Apply_Fonts(Font_Kind);
}

void TForm_3D_MapRPM::Connect_Cell(Vector_Label* label)
{
    const std::optional<RPM_Grid_3D_Point> own = Cell_Of_Name(label->objectName());
    if (!own)
        return;
    // The position is copied into the handlers, so they need not parse the name again.
    const RPM_Grid_3D_Point cell = *own;
    connect(label, &Vector_Item::Mouse_Enter, this, [this, cell] {
        // During a drag the move handler below follows the mouse; entering a cell counts only
        // without one.
        if (Editor.Lock || Editor.Dragging())
            return;
        Editor.Mouse_Move(cell);
        Refresh_After_Input(false);
    });
    // While a button is held, Qt keeps sending moves to the label where the press began. The cell
    // is therefore looked up by scene position and not taken from the label.
    connect(label, &Vector_Item::Mouse_Move, this, [this, label](Qt::MouseButtons, QPointF position) {
        activateWindow();
        if (const auto under = Cell_At_Scene(label->mapToScene(position))) {
            Editor.Mouse_Move(*under);
            Refresh_After_Input(false);
        }
    });
    connect(label, &Vector_Item::Mouse_Down, this, [this, cell](Qt::MouseButton button, QPointF) {
        if (button == Qt::LeftButton)
            Editor.Left_Down(cell);
        else if (button == Qt::RightButton)
            Editor.Right_Down();
        // False, as the mouse moves the cursor and the selection but starts no send.
        Refresh_After_Input(false);
    });
    connect(label, &Vector_Item::Mouse_Up, this, [this, label, cell](Qt::MouseButton, QPointF position) {
        // A release outside the grid counts as one on the cell where the press began.
        Editor.Mouse_Up(Cell_At_Scene(label->mapToScene(position)).value_or(cell));
        Refresh_After_Input(false);
    });
}

std::optional<RPM_Grid_3D_Point> TForm_3D_MapRPM::Cell_At_Scene(QPointF scene_position) const
{
    // The scene lists the items at a point from the top down, and this may include labels that are
    // no cells; their names do not parse and they are passed over.
    for (QGraphicsItem* item : scene()->items(scene_position))
        if (auto* label = dynamic_cast<Vector_Label*>(item))
            if (const auto cell = Cell_Of_Name(label->objectName()))
                return cell;
    return std::nullopt;
}

// Row 0 shows engine speeds as whole numbers, column 0 petrol times, and the rest factors. The
// texts matter beyond the grid: Show_MapRPM_3D_Cell_Info copies the cursor cell's label.
void TForm_3D_MapRPM::Show_Values()
{
    for (int i = 0; i <= Built_Cols; ++i)
        for (int j = 0; j <= Built_Rows; ++j) {
            if (i == 0 && j == 0)
                continue;
            QString text;
            if (j == 0)
                text = QString::number(Map.Value(i, 0));
            else if (i == 0)
                text = RPM_Grid_3D_Row_Text(Map.Value(0, j), Separator);
            else
                text = RPM_Grid_3D_Cell_Text(Map.Value(i, j), Separator);
            Labels[size_t(i)][size_t(j)]->Set_Text(text);
        }
}

// Needs a built grid. The loops include Built_Cols and Built_Rows, so even counts of 0 reach cell
// 0,0; FormKeyDown and the working point test Built_Cols for this reason.
void TForm_3D_MapRPM::Reset_Opacity()
{
    for (int i = 0; i <= Built_Cols; ++i)
        for (int j = 0; j <= Built_Rows; ++j)
            Panels[size_t(i)][size_t(j)]->setOpacity(i == 0 || j == 0 ? Header_Opacity : Value_Opacity);
}

// Draws in rising priority on one frame per cell: the map's marks, then the trail, then the
// working point. The first pass sets each frame anew, which also removes the trail and working
// point of the last drawing.
void TForm_3D_MapRPM::Draw_MapRPM_3D_Marks()
{
    const QColor selected = Item_Colour("Color_3D_MapRPM_Select_Cell");
    const QColor changed = Item_Colour("Color_3D_Txt_Not_Default");
    for (int i = 0; i <= Built_Cols; ++i)
        for (int j = 0; j <= Built_Rows; ++j) {
            Vector_Callout* frame = Frames[size_t(i)][size_t(j)];
            const uint8_t mark = Map.Mark(i, j);
            frame->setVisible(mark != Cell_Plain);
            if (mark != Cell_Plain)
                frame->Set_Stroke(mark == Cell_Selected ? selected : changed, Built_Rows <= 10 ? 2 : 1);
        }
    const bool gas = Work_State == Work_State_Gas;
    const qreal thickness = Built_Rows <= 10 ? 2 : 1;
    if (Map.Trail_Count() > 1) {
        const QColor tail = Item_Colour(gas ? "Color_3D_MapRPM_Gas_Tail" : "Color_3D_MapRPM_Pet_Tail");
        for (int k = 0; k < Map.Trail_Count(); ++k) {
            const RPM_Grid_3D_Point p = Map.Trail(k);
            // The trail may hold points from a larger grid, so each is checked against the built
            // size.
            if (Vector_Callout* frame
                = p.Col <= Built_Cols && p.Row <= Built_Rows ? Cell_Frame(p.Col, p.Row) : nullptr) {
                frame->setVisible(true);
                frame->Set_Stroke(tail, thickness);
            }
        }
    }
    // Column 0 or row 0 is a header, so a working point there gets no frame.
    if (Working.Col > 0 && Working.Row > 0 && Working.Col <= Built_Cols && Working.Row <= Built_Rows) {
        Vector_Callout* frame = Frames[size_t(Working.Col)][size_t(Working.Row)];
        frame->setVisible(true);
        frame->Set_Stroke(Item_Colour(gas ? "Color_3D_MapRPM_Gas" : "Color_3D_MapRPM_Pet"), thickness);
    }
}

// Lights the cursor's cell and writes its name, value, unit and allowed range. It has to follow
// Reset_Opacity, which would otherwise dim the cell again.
void TForm_3D_MapRPM::Show_MapRPM_3D_Cell_Info()
{
    const RPM_Grid_3D_Point c = Editor.Cursor();
    if (Vector_Panel* panel = c.Col <= Built_Cols && c.Row <= Built_Rows ? Cell_Panel(c.Col, c.Row) : nullptr)
        panel->setOpacity(1.0);
    // The corner has neither a value nor a range.
    if (c.Col == 0 && c.Row == 0) {
        HudLabel_3D_MapRPM_CellData->Set_Text({});
        return;
    }
    const RPM_Grid_Range range = Map.Cell_Range(c.Col, c.Row);
    QString name;
    QString unit;
    QString lower;
    QString upper;
    if (c.Col > 0 && c.Row > 0) {
        name = Factor_Text + QStringLiteral(" : ");
        lower = RPM_Grid_3D_Cell_Text(range.Lower, Separator);
        upper = RPM_Grid_3D_Cell_Text(range.Upper, Separator);
    } else if (c.Row == 0) {
        name = Services.Lang_Text(QStringLiteral("Label_CLB_3D_RPM")) + QStringLiteral(" = ");
        unit = Services.Lang_Text(QStringLiteral("Dim_RPM_Short"));
        lower = QString::number(range.Lower);
        upper = QString::number(range.Upper);
    } else {
        name = Services.Lang_Text(QStringLiteral("Label_CLB_3D_Petrol")) + QStringLiteral(" : ");
        unit = Services.Lang_Text(QStringLiteral("Dim_MS_Short"));
        // A lower limit below zero is shown as 0, since a time cannot be negative.
        lower = RPM_Grid_3D_Row_Text(std::max(0, range.Lower), Separator);
        upper = RPM_Grid_3D_Row_Text(std::max(0, range.Upper), Separator);
    }
    // Takes the text as the grid shows it, so Show_Values has to run first after a change.
    const QString text = Cell_Label(c.Col, c.Row) ? Cell_Label(c.Col, c.Row)->Text() : QString();
    HudLabel_3D_MapRPM_CellData->Set_Text(name + text + QLatin1Char(' ') + unit + QStringLiteral("; ") + Range_Text
        + QStringLiteral(" = ") + lower + QStringLiteral("..") + upper + QStringLiteral("  "));
}

// The common end of an input. `values_changed` rewrites the numbers and starts the delayed send;
// without it just the cursor and the marks are redrawn.
void TForm_3D_MapRPM::Refresh_After_Input(bool values_changed)
{
    if (values_changed)
        Show_Values();
    Reset_Opacity();
    Draw_MapRPM_3D_Marks();
    Show_MapRPM_3D_Cell_Info();
    if (values_changed)
        Start_MapRPM_3D_Transmit();
}

// ---------------------------------------------------------------- operations

void TForm_3D_MapRPM::Open_MapRPM_3D()
{
    // Showing a hidden window is enough, because showEvent prepares the map and the cells.
    if (!isVisible()) {
        show();
        raise();
        return;
    }
    if (Services.Connected()) {
        raise();
        activateWindow();
        return;
    }
    // The window is already open and there is no connection: the call puts the default map back.
    const RPM_Grid_3D_Point size = RPM_Grid_3D_Class::Default_Size(Services.Small_Grid());
    Map.Set_Default_Map(size.Col, size.Row);
    Apply_MapRPM_3D_Mode();
}

void TForm_3D_MapRPM::Apply_MapRPM_3D_Mode()
{
    // showEvent sets this flag before it calls here; on a closed window there are no cells to
    // bring up to date.
    if (!MapRPM_Open_3D)
        return;
    const bool small = Services.Small_Grid();
    for (Vector_Item* item : std::initializer_list<Vector_Item*> { HudLabel_3D_MapRPM_Cols, HudLabel_3D_MapRPM_Rows,
             HudComboTrackBar_3D_MapRPM_Cols, HudComboTrackBar_3D_MapRPM_Rows })
        item->setVisible(!small);
    // A narrower range can move a control's value. Without the lock its change handler would
    // replace the map with a default one.
    Editor.Lock = true;
    HudComboTrackBar_3D_MapRPM_Cols->Set_Range(RPM_Grid_Cols_Min, small ? RPM_Grid_Small_Cols : RPM_Grid_Cols_Max);
    HudComboTrackBar_3D_MapRPM_Rows->Set_Range(RPM_Grid_Rows_Min, small ? RPM_Grid_Small_Rows : RPM_Grid_Rows_Max);
    Editor.Lock = false;
    // A map already held is kept, with its own size.
    if (!Map.Held()) {
        const RPM_Grid_3D_Point size = RPM_Grid_3D_Class::Default_Size(small);
        Map.Set_Default_Map(size.Col, size.Row);
    }
    Apply_MapRPM_3D_Size(Map.Cols(), Map.Rows());
    // Old marks go first; the other way round this would wipe what Mark_Changed sets.
    Map.Clear_Marks();
    Show_Values();
    Map.Mark_Changed();
    Reset_Opacity();
    Draw_MapRPM_3D_Marks();
    Show_MapRPM_3D_Cell_Info();
}

void TForm_3D_MapRPM::Apply_MapRPM_3D_Size(int cols, int rows)
{
    // Writing the values must not run the change handlers, which would load a default map.
    Editor.Lock = true;
    HudComboTrackBar_3D_MapRPM_Cols->Set_Value(cols);
    HudComboTrackBar_3D_MapRPM_Rows->Set_Value(rows);
    // The cells are built again only for another size.
    if (cols != Built_Cols || rows != Built_Rows) {
        Build_MapRPM_3D_Grid();
        // The cursor may point at a cell that the new size no longer has.
        Editor.Reset();
    }
    Editor.Lock = false;
}

// Shows a newly loaded map and sends it after the usual delay. While the window is closed it does
// nothing, and the next opening shows the map.
void TForm_3D_MapRPM::Map_Loaded()
{
    if (!MapRPM_Open_3D)
        return;
    Apply_MapRPM_3D_Mode();
    Start_MapRPM_3D_Transmit();
}

// Starts the second over at each change, so a run of edits goes out once: changes at 0, 0.4 and
// 0.9 s are sent at 1.9 s. The interval is set again because the last send left it at 2000.
void TForm_3D_MapRPM::Start_MapRPM_3D_Transmit()
{
    if (!Services.Connected())
        return;
    Timer_3D_MapRPM_Transmit->Stop();
    Timer_3D_MapRPM_Transmit->Set_Interval(1000);
    Timer_3D_MapRPM_Transmit->Start();
}

// Runs twice per send. The first tick, at 1000, sends the map, sets the lock and starts over with
// 2000; the second finds 2000 and releases the lock. Other code that sets this interval has to
// keep to these two values.
void TForm_3D_MapRPM::Timer_3D_MapRPM_TransmitTimer()
{
    Timer_3D_MapRPM_Transmit->Stop();
    if (Timer_3D_MapRPM_Transmit->Interval() == 1000) {
        Timer_3D_MapRPM_Transmit->Set_Interval(2000);
        Timer_3D_MapRPM_Transmit->Start();
        // The map already holds every edit; the lock keeps edits out while the send program starts.
        Editor.Lock = true;
        Services.Send_Map();
        return;
    }
    Editor.Lock = false;
}

void TForm_3D_MapRPM::HudButton_3D_MapRPM_ClearClick()
{
    if (Editor.Lock)
        return;
    // Selected cells are cleared at once; without a selection the whole map would go on one click.
    if (!Map.Any_Selected() && !Services.Ask_Yes_No(Services.Lang_Text(QStringLiteral("MSG_MapRPM_Clear_All"))))
        return;
    Clear_MapRPM_3D_Cells();
}

// Called by the Clear button and by the resize timer. Passing true shows the result and starts the
// send.
void TForm_3D_MapRPM::Clear_MapRPM_3D_Cells()
{
    Map.Clear_Cells();
    Refresh_After_Input(true);
}

void TForm_3D_MapRPM::HudButton_3D_MapRPM_DefaultClick()
{
    if (Editor.Lock)
        return;
    const RPM_Grid_3D_Point size = RPM_Grid_3D_Class::Default_Size(Services.Small_Grid());
    Map.Set_Default_Map(size.Col, size.Row);
    Apply_MapRPM_3D_Size(size.Col, size.Row);
    // Apply_MapRPM_3D_Size resets the editor only when it rebuilds the cells; with an unchanged
    // size the old cursor would stay.
    Editor.Reset();
    Refresh_After_Input(true);
}

// A new size replaces the map with the default one of that size and shows it at once. The send is
// left to the timer, which starts over on each step, so dragging a control through several sizes
// leads to one send.
void TForm_3D_MapRPM::HudComboTrackBar_3D_MapRPM_ColsChange()
{
    if (Editor.Lock)
        return;
    Map.Set_Default_Map(int(HudComboTrackBar_3D_MapRPM_Cols->Value()), int(HudComboTrackBar_3D_MapRPM_Rows->Value()));
    Build_MapRPM_3D_Grid();
    Editor.Reset();
    Refresh_After_Input(false);
    Show_Values();
    Resize_Mode = 1;
    Timer_3D_MapRPM_Resize->Stop();
    Timer_3D_MapRPM_Resize->Set_Interval(200);
    Timer_3D_MapRPM_Resize->Start();
}

// The handler reads both controls, so one serves for columns and rows.
void TForm_3D_MapRPM::HudComboTrackBar_3D_MapRPM_RowsChange()
{
    HudComboTrackBar_3D_MapRPM_ColsChange();
}

// Clearing the cells starts the one-second send delay, so a new size goes out about 1200 ms after
// the last step (200 + 1000). Resize_Mode is 1 while such a change waits.
void TForm_3D_MapRPM::Timer_3D_MapRPM_ResizeTimer()
{
    Timer_3D_MapRPM_Resize->Stop();
    if (Resize_Mode == 1) {
        Resize_Mode = 0;
        if (!Editor.Lock)
            Clear_MapRPM_3D_Cells();
    }
}

// Needs the built grid. The state and the cell are stored in members because the tail timer
// redraws them between two calls.
void TForm_3D_MapRPM::Show_MapRPM_3D_Working_Point(const Live_State& live)
{
    if (!MapRPM_Open_3D || Built_Cols == 0)
        return;
    Work_State = live.Work_State;
    Working = Map.Working_Cell(live.Engine_Speed, live.Average_Petrol_Time);
    // The fade timer is started when the trail reports a change, and it stops itself in its
    // handler.
    if (Map.Trail_Add(Working))
        Timer_3D_MapRPM_Tail->Start();
    Draw_MapRPM_3D_Marks();
    const bool gas = live.Work_State == Work_State_Gas;
    // A cell whose factor differs from the default counts as corrected. The petrol text then
    // changes colour on either fuel, the gas text just while running on gas.
    const bool corrected = Working.Row > 0 && Map.Value(Working.Col, Working.Row) != RPM_Grid_Cell_Default;
    const QColor corr = Item_Colour("Color_3D_MapRPM_Cell_Corr");
    const QColor font = QColor::fromRgba(Services.Font_Colour());
    HudLabel_3D_MapRPM_Current->Set_Colour(corrected ? corr : font);
    HudLabel_3D_MapRPM_CurrGas->Set_Colour(corrected && gas ? corr : font);
    const QString ms = Services.Lang_Text(QStringLiteral("Dim_MS_Short"));
    HudLabel_3D_MapRPM_Current->Set_Text(Services.Lang_Text(QStringLiteral("Label_CLB_3D_Petrol"))
        + QStringLiteral(" = ") + Time_Text(live.Average_Petrol_Time, Separator) + QLatin1Char(' ') + ms
        + QStringLiteral("; ") + Services.Lang_Text(QStringLiteral("Label_CLB_3D_RPM")) + QStringLiteral(" = ")
        + QString::number(live.Engine_Speed) + QLatin1Char(' ') + Services.Lang_Text(QStringLiteral("Dim_RPM_Short"))
        + QStringLiteral("; "));
    HudLabel_3D_MapRPM_CurrGas->Set_Text(Services.Lang_Text(QStringLiteral("Label_CLB_3D_Gas")) + QStringLiteral(" = ")
        + Time_Text(live.Average_Gas_Time, Separator) + QLatin1Char(' ') + ms);
}

// Fades the trail a step per tick until Trail_Fade reports nothing left; the next change of the
// trail starts the timer again.
void TForm_3D_MapRPM::Timer_3D_MapRPM_TailTimer()
{
    if (!Map.Trail_Fade()) {
        Timer_3D_MapRPM_Tail->Stop();
        return;
    }
    Draw_MapRPM_3D_Marks();
}

// ---------------------------------------------------------------- place

void TForm_3D_MapRPM::Save_MapRPM_3D_Window(Key_File& file) const
{
    // The code below picks the keys by index: flag, left, top, width, height.
    static const std::array<QByteArray, 5> Keys { "Form_3D_MapRPM_Flag", "Form_3D_MapRPM_Left", "Form_3D_MapRPM_Top",
        "Form_3D_MapRPM_Width", "Form_3D_MapRPM_Height" };
    // A closed window removes its keys, so Load_MapRPM_3D_Window finds no flag and does not ask
    // for it to be reopened.
    if (!MapRPM_Open_3D) {
        for (const QByteArray& key : Keys)
            file.Key_File_Delete(key);
        return;
    }
    // Placement() is not const; the cast is there to read the geometry.
    const QRect place = const_cast<TForm_3D_MapRPM*>(this)->Placement().Geometry();
    file.Key_File_Write(Keys[0], "True", {});
    file.Key_File_Write(Keys[1], QByteArray::number(place.left()), {});
    file.Key_File_Write(Keys[2], QByteArray::number(place.top()), {});
    file.Key_File_Write(Keys[3], QByteArray::number(place.width()), {});
    file.Key_File_Write(Keys[4], QByteArray::number(place.height()), {});
}

// Stores the place without moving the window; the next showEvent uses it. A missing flag and a
// False flag both mean that the window was closed.
bool TForm_3D_MapRPM::Load_MapRPM_3D_Window(Key_File& file)
{
    if (!file.Key_File_Read_Bool("Form_3D_MapRPM_Flag") || !file.Key_File_Bool)
        return false;
    Reopen = true;
    // A missing number stays empty, and Reopen_Place fills it from the main window.
    const auto value = [&file](const char* key) {
        return file.Key_File_Read_Int(key) ? std::optional<int>(file.Key_File_Int) : std::nullopt;
    };
    Saved_Bounds = { value("Form_3D_MapRPM_Left"), value("Form_3D_MapRPM_Top"), value("Form_3D_MapRPM_Width"),
        value("Form_3D_MapRPM_Height") };
    return true;
}

QRect TForm_3D_MapRPM::Reopen_Place() const
{
    // Over the main window as it is placed by then, unless the keys say otherwise; a size from the file is held
    // to the window's smallest size.
    const QRect main = Services.Main_Place();
    const std::array<std::optional<int>, 4>& b = Saved_Bounds;
    // With the main window at (100, 50), 640 x 480 and no numbers stored, this gives (100, 72),
    // 640 x 460. A stored width of 300 is raised to 400.
    return QRect(b[0].value_or(main.left()), b[1].value_or(main.top() + 22),
        std::max(Smallest_Size.width(), b[2].value_or(main.width())),
        std::max(Smallest_Size.height(), b[3].value_or(main.height() - 20)));
}

void TForm_3D_MapRPM::Place_Over_Main()
{
    const QRect main = Services.Main_Place();
    // The offsets 22 and 20 are the same as the fallback in Reopen_Place; change them together.
    Placement().Set_Geometry(QRect(main.left(), main.top() + 22, main.width(), main.height() - 20));
}

void TForm_3D_MapRPM::Toggle_Maximised()
{
    // The state flips before the geometry does, because resizeEvent reads it during the change.
    // Switching back goes to the place over the main window, not to where the window was before.
    Maximised_ = !Maximised_;
    if (Maximised_)
        Placement().Set_Geometry(Services.Free_Area());
    else
        Place_Over_Main();
    Maximise->Set_Look(Maximised_);
}

void TForm_3D_MapRPM::Apply_Texts()
{
    HUD().Set_Title(Services.Lang_Text(QStringLiteral("Window_3D_MapRPM")));
    setWindowTitle(HUD().Title());
    HudButton_3D_MapRPM_Clear->Set_Text(Services.Lang_Text(QStringLiteral("Clear")));
    HudButton_3D_MapRPM_Default->Set_Text(Services.Lang_Text(QStringLiteral("Default")));
    HudLabel_3D_MapRPM_Cols->Set_Text(Services.Lang_Text(QStringLiteral("Label_3D_MapRPM_Cols")));
    HudLabel_3D_MapRPM_Rows->Set_Text(Services.Lang_Text(QStringLiteral("Label_3D_MapRPM_Rows")));
    // Kept in members for the cell info, which is rebuilt on each mouse move; a new language
    // reaches them when this runs again.
    Range_Text = Services.Lang_Text(QStringLiteral("Range"));
    Factor_Text = Services.Lang_Text(QStringLiteral("Factor"));
}

// ---------------------------------------------------------------- events

void TForm_3D_MapRPM::showEvent(QShowEvent* event)
{
    // Qt may send further show events while the window is open, for instance after it was
    // minimised. The flag limits the preparation to the first one, and closeEvent clears it.
    if (!Shown_Since_Open) {
        Shown_Since_Open = true;
        Apply_Texts();
        if (!Map.Held()) {
            const RPM_Grid_3D_Point size = RPM_Grid_3D_Class::Default_Size(Services.Small_Grid());
            Map.Set_Default_Map(size.Col, size.Row);
        }
        if (Reopen) {
            // The stored place serves once; a later opening goes over the main window.
            Reopen = false;
            Placement().Set_Geometry(Reopen_Place());
        } else {
            Place_Over_Main();
        }
        // Has to be set before Apply_MapRPM_3D_Mode, which returns at once without it.
        MapRPM_Open_3D = true;
        Maximised_ = false;
        Maximise->Set_Look(false);
        // The trail and the working cell from the last opening no longer say where the engine
        // runs.
        Map.Trail_Clear();
        Working = {};
        Apply_MapRPM_3D_Mode();
    }
    Window_3D::showEvent(event);
}

void TForm_3D_MapRPM::closeEvent(QCloseEvent* event)
{
    // A change still waiting for its second goes out now: the map already holds it.
    const bool change_waiting
        = Timer_3D_MapRPM_Transmit->Enabled() && Timer_3D_MapRPM_Transmit->Interval() == 1000 && Services.Connected();
    // Read above, before the timers stop. From here on the live data and a loaded map leave the
    // window alone.
    MapRPM_Open_3D = false;
    Shown_Since_Open = false;
    Timer_3D_MapRPM_Tail->Stop();
    Timer_3D_MapRPM_Transmit->Stop();
    Timer_3D_MapRPM_Resize->Stop();
    Editor.Lock = false;
    Editor.Reset();
    Resize_Mode = 0;
    // The next opening finds Built_Cols at 0 and builds the cells again.
    Free_Cells();
    if (change_waiting)
        Services.Send_Map();
    Window_3D::closeEvent(event);
}

void TForm_3D_MapRPM::resizeEvent(QResizeEvent* event)
{
    Window_3D::resizeEvent(event);
    const QMargins m = HUD_Margins();
    Maximise->Place(QPointF(width() - 55 - m.left(), 15 - m.top()));
    // Dragged smaller than the free area, the window counts as normal again, so the next toggle
    // maximises it.
    if (Maximised_) {
        const QSize free = Services.Free_Area().size();
        if (width() < free.width() || height() < free.height()) {
            Maximised_ = false;
            Maximise->Set_Look(false);
        }
    }
}

// Returns whether the key was used. While the lock is on, F is not taken and falls through to
// Other, which gives false.
bool TForm_3D_MapRPM::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_F && !Editor.Lock) {
        Toggle_Maximised();
        return true;
    }
    const Map_RPM_3D_Editor::Key k = Editor_Key(key);
    if (k == Map_RPM_3D_Editor::Key::Other || Built_Cols == 0)
        return false;
    // Shift comes from the modifiers of this press. The grid is redrawn even when no value
    // changed, as the cursor may have moved.
    const bool changed = Editor.Key_Down(k, modifiers.testFlag(Qt::ShiftModifier));
    Refresh_After_Input(changed);
    return true;
}

// Presses come in through FormKeyDown, but the release of Shift arrives here as a Qt event and has
// to reach the editor too.
void TForm_3D_MapRPM::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift)
        Editor.Key_Up(Map_RPM_3D_Editor::Key::Shift);
    Window_3D::keyReleaseEvent(event);
}
