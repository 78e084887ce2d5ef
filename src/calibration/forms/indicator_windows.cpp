/*
 * Creates, places, refreshes and forgets the floating indicator windows, one slot per kind, kind n
 * at index n - 1. ICO_Show and ICO_Load_Settings both build a window through ICO_Open, which hangs
 * callbacks on it that lead back to ICO_Layout and Window_Closed. Ready is shared by the windows:
 * it is false while one is being built or restored, and they read it through their own Ready
 * callback. The seams are tested before they are called, so a manager without them falls back to
 * fixed values or does nothing.
 */
#include "calibration/forms/indicator_windows.h"
#include "calibration/indicator_kinds.h"
#include "config/key_file.h"
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

ICO_Windows_Manager::ICO_Windows_Manager(QWidget* main_window, ICO_Seams seams)
    : QObject(main_window)
    , Main_Window(main_window)
    , Seams(std::move(seams))
{
}

ICO_Windows_Manager::~ICO_Windows_Manager()
{
    // The windows go with the program; their keys stay in the settings file for the next start.
    for (QPointer<TForm_ICO>& window : ICO_Windows)
        if (window) {
            // Detached before the delete, so that taking the window down cannot run Window_Closed,
            // which would remove the kind's keys from the settings file.
            window->Closed = nullptr;
            delete window.data();
        }
}

// A kind outside 1 to ICO_Kind_Count gives null just like a closed window, so callers need one
// test for both.
TForm_ICO* ICO_Windows_Manager::Window(int n) const
{
    return n >= 1 && n <= ICO_Kind_Count ? ICO_Windows[size_t(n - 1)].data() : nullptr;
}

bool ICO_Windows_Manager::ICO_Any_Open() const
{
    return Open_Count() > 0;
}

int ICO_Windows_Manager::Open_Count() const
{
    int count = 0;
    for (const QPointer<TForm_ICO>& window : ICO_Windows)
        count += window ? 1 : 0;
    return count;
}

void ICO_Windows_Manager::ICO_Show(int n)
{
    if (!ICO_Kind(n))
        return;
    if (!Window(n)) {
        ICO_Open(n);
        ICO_Layout(n);
    }
    Ready = true;
}

// With a 100 x 60 window, offset 4 and a 1366 x 768 area at 0,0, the pitch is 94 and 764 / 94
// gives 8 rows. With 9 windows open the next one gets column 1, row 1: x = 1366 - 2 * 104 = 1158
// and y = 34 + 94 = 128. At least one row is assumed, so the division by rows holds on a tiny
// area, and columns that would pass the left edge stay at it.
QPoint ICO_New_Window_Place(int open, QSize size, int offset, const QRect& area)
{
    const int pitch_y = size.height() + 30 + offset; // the title bar lies above the window's own top
    const int rows = std::max(1, (area.height() - offset) / std::max(1, pitch_y));
    const int column = std::max(0, open) / rows;
    const int row = std::max(0, open) % rows;
    const int x = area.right() + 1 - (column + 1) * (size.width() + offset);
    const int y = area.top() + 30 + offset + row * pitch_y;
    return { std::max(area.left(), x), y };
}

// The kind must exist, since its table row is dereferenced unchecked. Ready is left false on
// return; the caller sets it again once the layout is done.
TForm_ICO* ICO_Windows_Manager::ICO_Open(int n)
{
    const ICO_Kind_Row& row = *ICO_Kind(n);
    Ready = false;
    auto* window = new TForm_ICO(Main_Window);
    window->setObjectName(QStringLiteral("Form_ICO_%1").arg(n));
    window->setAttribute(Qt::WA_DeleteOnClose);
    const int offset = Seams.Offset ? Seams.Offset() : 4;
    const QSize size(TForm_ICO::Design_Width - 2 * offset, TForm_ICO::Design_Height - 2 * offset);
    // A new window takes the next free place in columns down the screen's right edge, so that windows opened one
    // after the other neither cover each other nor the page tabs.
    int open = 0;
    // The new window is not in ICO_Windows yet, so it does not count itself and the first one gets
    // place 0.
    for (const QPointer<TForm_ICO>& w : ICO_Windows)
        open += w ? 1 : 0;
    const QScreen* screen = Main_Window ? Main_Window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    // Every new window is as wide as the widest caption needs, so that the columns line up and no title is cut.
    const auto text = [this](const QString& key) { return Seams.Text ? Seams.Text(key) : key; };
    int caption_width = ICO_Min_Width;
    for (const ICO_Kind_Row& kind : ICO_Kind_Table())
        caption_width = std::max(caption_width, window->Caption_Width(text(QLatin1String(kind.Caption_Key))));
    QRect frame(QPoint(), size.expandedTo(QSize(caption_width, ICO_Min_Height)));
    frame.moveTopLeft(ICO_New_Window_Place(open, frame.size(), offset, area));
    if (Seams.Place_On_Screen)
        frame = Seams.Place_On_Screen(frame);
    window->resize(frame.size());
    window->move(frame.topLeft());
    window->Accept_Size(window->size());
    window->Set_Kind(n);
    window->Set_Font_Sizes(ICO_Digit_Font, ICO_Unit_Font);
    // The callbacks capture this, so the manager has to outlive the windows; its destructor
    // deletes those still open. Ready is read at call time, not copied.
    window->Ready = [this] { return Ready; };
    window->Relayout = [this, n] { ICO_Layout(n); };
    window->Right_Press = [this, n] {
        const int group = ICO_Mini_Group(n, Seams.MiniCFG_Group ? Seams.MiniCFG_Group() : 0);
        if (group != 0 && Seams.Show_MiniCFG)
            Seams.Show_MiniCFG(group);
    };
    window->Closed = [this, n] { Window_Closed(n); };
    ICO_Windows[size_t(n - 1)] = window;
    ICO_Last_Kind = n;

    window->Set_Caption(text(QLatin1String(row.Caption_Key)));
    window->Set_Unit_Line(ICO_Unit_Line(row, text));
    // A negative Colour_Item marks a kind with a fixed colour from the table; the same colour
    // serves when the seam is not set.
    const QColor colour
        = row.Colour_Item >= 0 && Seams.Colour_Item ? Seams.Colour_Item(row.Colour_Item) : QColor(QRgb(row.Colour_RGB));
    window->Set_Colour(colour);
    window->show();
    return window;
}

// The values of the open windows are set first, so the layout runs with the current text in place.
void ICO_Windows_Manager::ICO_Layout(int n)
{
    TForm_ICO* window = Window(n);
    if (!window)
        return;
    ICO_Update_Values();
    window->ICO_Layout(Seams.Offset ? Seams.Offset() : 4);
}

void ICO_Windows_Manager::ICO_Update_Values()
{
    for (int n = 1; n <= ICO_Kind_Count; ++n)
        if (TForm_ICO* window = Window(n)) {
            const ICO_Seams::Value value = Seams.Value_Of ? Seams.Value_Of(n) : ICO_Seams::Value();
            window->Set_Value(
                value.Text, value.From_Recording, value.From_Recording ? Recording_Title(value.Recording) : QString());
        }
}

QString ICO_Windows_Manager::Recording_Title(const QString& name) const
{
    QString words = Seams.Text ? Seams.Text(QStringLiteral("ICO_Recording")) : QString();
    // A translation without the placeholder would lose the name, so the English wording replaces
    // it; an empty name shows as "recording ?".
    if (!words.contains(QLatin1String("%1")))
        words = QStringLiteral("recording %1");
    return words.arg(name.isEmpty() ? QStringLiteral("?") : name);
}

void ICO_Windows_Manager::ICO_Layout_All()
{
    for (int n = 1; n <= ICO_Kind_Count; ++n)
        ICO_Layout(n);
}

// Only open windows are written, as Window_Closed takes a closed one's keys out by itself. The
// position is passed top first, then left.
void ICO_Windows_Manager::ICO_Save_Settings(Key_File& file)
{
    for (int n = 1; n <= ICO_Kind_Count; ++n)
        if (const TForm_ICO* window = Window(n))
            ICO_Write_Keys(file, n, window->y(), window->x(), window->width(), window->height(), window->Digit_Size(),
                window->Unit_Size());
}

void ICO_Windows_Manager::ICO_Load_Settings(Key_File& file)
{
    for (int n = 1; n <= ICO_Kind_Count; ++n) {
        const ICO_Saved_Window saved = ICO_Read_Keys(file, n);
        if (!saved.Open)
            continue;
        // A window that is open already is reused and moved. A key that the file lacks leaves the
        // window's present value, which for a new window is the place and size from ICO_Open.
        TForm_ICO* window = Window(n) ? Window(n) : ICO_Open(n);
        // Set here too, because a reused window does not pass through ICO_Open.
        Ready = false;
        QRect frame(window->pos(), window->size());
        if (saved.Left)
            frame.moveLeft(*saved.Left);
        if (saved.Top)
            frame.moveTop(*saved.Top);
        // A size from the file is kept between the smallest window and one no larger than a large screen.
        if (saved.Width)
            frame.setWidth(std::clamp(*saved.Width, std::max(ICO_Min_Width, window->minimumWidth()), 4096));
        if (saved.Height)
            frame.setHeight(std::clamp(*saved.Height, ICO_Min_Height, 4096));
        // Comes after the size limits, so the frame is placed with the size it will really have.
        if (Seams.Place_On_Screen)
            frame = Seams.Place_On_Screen(frame);
        window->resize(frame.size());
        window->move(frame.topLeft());
        window->Set_Font_Sizes(
            saved.Digit_Size.value_or(window->Digit_Size()), saved.Unit_Size.value_or(window->Unit_Size()));
        window->Label_ICO_Width->setText(QString::number(window->Digit_Size()));
        window->Accept_Size(window->size().expandedTo(QSize(ICO_Min_Width, ICO_Min_Height)));
        ICO_Layout(n);
    }
    Ready = true;
}

bool ICO_Windows_Manager::ICO_Load_Settings_File()
{
    if (!Seams.Settings_Path)
        return false;
    Key_File file;
    if (!file.Key_File_Load(Seams.Settings_Path()))
        return false;
    ICO_Load_Settings(file);
    file.Key_File_Release();
    return true;
}

void ICO_Windows_Manager::Window_Closed(int n)
{
    // The slot is emptied first, so the window counts as closed even when the settings file cannot
    // be changed.
    ICO_Windows[size_t(n - 1)] = nullptr;
    if (!Seams.Settings_Path)
        return;
    // The window's keys leave the settings file now, whether or not the rest of the settings is saved.
    const QString path = Seams.Settings_Path();
    Key_File file;
    if (!file.Key_File_Open(path) || !ICO_Delete_Keys(file, n))
        return;
    if (!file.Key_File_Save(path) && Seams.Report)
        Seams.Report(tr("The closed indicator window could not be removed from the settings file %1 (%2); it will "
                        "open again at the next start. Check that the file can be written.")
                         .arg(path, file.Key_File_Error));
}
