// The oscilloscope window's and the floating indicators' wiring to the program: settings, colours, texts, file
// dialogs and live replies.
#include "platform/forms/hot_keys.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_window.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/dialogs_3d.h"
#include "ui3d/forms/floating_indicator_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/window_3d.h"
#include "ui3d/forms/window_3d_look.h"
#include "ui3d/indication_values.h"
#include <QColorDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace
{

// The window's close ends a recording; nothing else about the window needs it.
class OSC_Close_Watch : public QObject
{
public:
    // The watched window is passed as parent, so Qt deletes the filter together with it. The
    // callback is called unchecked and must not be empty.
    OSC_Close_Watch(QObject* parent, std::function<void()> closed)
        : QObject(parent)
        , Closed(std::move(closed))
    {
    }

protected:
    // A filter sees the event before the window does, so the callback runs ahead of the window's
    // own close handling. The event is then passed on, so the close itself is not held up.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            Closed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> Closed;
};

// The position is the channel number: channel 0 takes Color_3D_OSC_RPM, channel 7
// Color_3D_OSC_PressColl. Reading and setting a channel's colour both index this list, so
// reordering it would swap the colours of the traces.
const std::array<const char*, OSC_3D_Channels> Colour_Items { "Color_3D_OSC_RPM", "Color_3D_OSC_Gas",
    "Color_3D_OSC_Petrol", "Color_3D_OSC_TempVap", "Color_3D_OSC_TempGas", "Color_3D_OSC_PressDiff",
    "Color_3D_OSC_Lambda", "Color_3D_OSC_PressColl" };

// Asked anew at each call, so a screen plugged in or removed meanwhile is taken into account. The
// available geometry leaves out task bars and docks.
QList<QRect> Screen_Areas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

} // namespace

// The view is made first, then its callbacks are filled in. They hold this program and the window
// by reference, so both must outlive the view's use of them.
void Sorvik_Program::Connect_OSC_3D(TForm_3D_OSC& window)
{
    OSC_3D = std::make_unique<OSC_3D_View>(window, Settings_3D);
    OSC_3D_View& view = *OSC_3D;
    view.Channel_Colour = [this](int c) { return QColor::fromRgba(Colours.Value(Colour_Items[size_t(c)])); };
    view.Colour_Item = [this](const char* item) { return QColor::fromRgba(Colours.Value(item)); };
    view.Set_Channel_Colour = [this](int c, QColor colour) {
        // An item the colour table does not know gives a negative index, and the choice is then
        // dropped. Otherwise the colour is stored as alpha, red, green, blue, the form
        // QColor::fromRgba takes back: opaque red becomes 0xFFFF0000.
        const int index = Colors_3D_Index(Colour_Items[size_t(c)]);
        if (index >= 0)
            Colours.Values[size_t(index)] = colour.rgba();
    };
    view.Pick_Colour = [&window](QColor initial) { return Dialog_3D_Get_Colour(&window, initial); };
    view.Text = [this](const QString& key) { return Context.Lang_Text(key); };
    view.Default_Folder = [this] { return QDir(Context.Paths.Base_Folder).filePath(QStringLiteral("Oscilloscope")); };
    view.Choose_File = [&window](bool save, const QString& folder) {
        // The folder is made before the dialog opens, so the dialog can start in it even when
        // nothing has been recorded yet.
        QDir().mkpath(folder);
        const QString filter = QStringLiteral("oscilloscope(*.osc)");
        QFileDialog dialog(nullptr, QString(), folder, filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // A name typed without an ending gets this one: "drive" is saved as "drive.osc".
        dialog.setDefaultSuffix(QStringLiteral("osc"));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Blocks are appended to an existing recording: no overwrite question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // An empty string tells the view that no file was chosen, whether the dialog was cancelled
        // or returned no name.
        if (Dialog_3D_Exec(dialog, &window) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    // The text goes to the Control window's status line. Before the main window is ready it is
    // dropped, and an empty text would bring up the status ring's message or the work hours
    // instead.
    view.Report_Error = [this](const QString& text) { Tools_3D_Show_Status_Message(text, 0); };
    view.Main_Place = [this] { return Form_CLB_3D->geometry(); };
    view.Screens = Screen_Areas;
    view.Free_Area = [this] { return Full_Screen_Place(); };
    // The handler already set is kept, since the next assignment replaces it; it runs first at
    // each real opening.
    auto shown = window.Shown;
    window.Shown = [this, shown] {
        // Switching the window's style shows it again: that is no new opening, the traces and the place stay.
        if (Style_Switch_3D)
            return;
        if (shown)
            shown();
        OSC_3D->Window_Shown();
        Font_3D_Queue_Update(12);
    };
    // The shared keys go first, and the oscilloscope gets a key only when Window_3D_Hotkey did not
    // take it. A new oscilloscope key that is also a shared one would therefore never arrive.
    window.Key_Preview = [this](int key, Qt::KeyboardModifiers) {
        // A text typed into a configuration page is no command.
        if (CLB_3D_Is_CFG_Text_Page() || !Hot_Keys_Allowed())
            return false;
        return Window_3D_Hotkey(key) || OSC_3D->Key_Down(key);
    };
    window.installEventFilter(new OSC_Close_Watch(&window, [this] { OSC_3D->Window_Closed(); }));
}

void Sorvik_Program::Load_OSC_3D_Window(Key_File& file)
{
    // The indicators are loaded before the check for the oscilloscope, so they get their settings
    // even without it.
    if (Indicators_3D)
        Indicators_3D->Load(file);
    if (!OSC_3D)
        return;
    OSC_3D->Saved = OSC_3D_Load_Window(file);
    OSC_3D->OSC_Open_3D = OSC_3D->Saved.Open;
    // It was open at the last exit: it opens again after the main window.
    if (OSC_3D->Saved.Open)
        QTimer::singleShot(500, Form_CLB_3D, [this] { Show_Later_Window(QStringLiteral("TForm_3D_OSC")); });
}

void Sorvik_Program::Save_OSC_3D_Window(Key_File& file)
{
    if (Indicators_3D)
        Indicators_3D->Save(file);
    // Stored as open only when the flag is set and the window is really visible, so a hidden
    // window does not come back at the next start.
    if (OSC_3D)
        OSC_3D_Save_Window(
            file, OSC_3D->OSC_Open_3D && OSC_3D->Window.isVisible(), OSC_3D->Window.Placement().Geometry());
}

void Sorvik_Program::Connect_Indicators_3D()
{
    Indicators_3D = std::make_unique<Floating_Indicators_3D>();
    Floating_Indicators_3D& ind = *Indicators_3D;
    ind.Text = [this](const QString& key) { return Context.Lang_Text(key); };
    // Date_OSC_S decides between the colour item of the indicator's own kind and the common 3D
    // font colour.
    ind.Start_Colour = [this](int kind) {
        return QColor::fromRgba(Colours.Date_OSC_S ? Colours.Value(IND_3D_Kind_Of(kind).Colour_Item) : Font_3D.Colour);
    };
    ind.Pick_Colour = [this](QColor initial) { return Dialog_3D_Get_Colour(Form_CLB_3D, initial); };
    ind.Main_Place = [this] { return Form_CLB_3D->geometry(); };
    ind.Screens = Screen_Areas;
    // The file is read afresh, changed and written back, so the change works on what is on disk
    // now. If it cannot be opened, the change is not called and nothing is shown; a failed save is
    // logged and shown to the fitter.
    ind.Change_Settings_File = [this](const std::function<void(Key_File&)>& change) {
        const QString path = Context.Settings->Settings_File_Path();
        Key_File file(Key_File_Variant::Sorvik);
        if (!file.Key_File_Open(path))
            return;
        change(file);
        if (!file.Key_File_Save(path, Context.Paths.Base_Folder)) {
            qWarning().noquote() << "Sorvik: indicator keys not removed:" << file.Key_File_Error;
            Show_Message(13, file.Key_File_Error, 0);
        }
    };
    ind.Drop_Stay_On_Top = [this] { Drop_3D_Stay_On_Top(); };
    ind.Created = [this](Floating_Indicator_3D& window) {
        // Set before the new window takes its look. Unlike in Drop_3D_Stay_On_Top, the flag is
        // still set when this handler ends.
        Skip_Next_Activate_3D = true;
        Window_3D_Copy_Look(Form_CLB_3D->HUD(), window.HUD());
        Font_3D_Apply_Indicator(window, Font_3D);
    };
    const auto& values = Indication_Values();
    for (size_t i = 0; i < values.size(); ++i) {
        Vector_Label* label = Form_3D_Indic->Data_Label(int(i));
        // Labels count from 0 and indicator kinds from 1: a left click on label 0 opens kind 1.
        // The label is also the connection's context, so the connection ends with it.
        const int kind = int(i) + 1;
        QObject::connect(label, &Vector_Item::Mouse_Down, label, [this, kind](Qt::MouseButton button, QPointF) {
            if (button == Qt::LeftButton)
                Open_IND_3D(kind);
        });
    }
}

void Sorvik_Program::Open_IND_3D(int kind)
{
    if (Indicators_3D)
        Indicators_3D->Open(kind);
}

void Sorvik_Program::Drop_3D_Stay_On_Top()
{
    // Switching a style re-shows the window; its show must not count as the main window's activation.
    Skip_Next_Activate_3D = true;
    // While this is set, the oscilloscope's Shown handler returns at once. It has to stay set over
    // all the calls below, or the re-shown window would be treated as newly opened.
    Style_Switch_3D = true;
    Form_CLB_3D->Placement().Set_Stay_On_Top(false);
    // Hidden windows are left as they are. The oscilloscope counts only once its view exists, and
    // the casts give the three pointers one common type for the list.
    for (Vector_Window* window : { static_cast<Vector_Window*>(Form_3D_CFG),
             static_cast<Vector_Window*>(Form_3D_MapRPM), OSC_3D ? &OSC_3D->Window : nullptr })
        if (window && window->isVisible())
            window->Placement().Set_Stay_On_Top(false);
    Style_Switch_3D = false;
    Skip_Next_Activate_3D = false;
}

void Sorvik_Program::Raise_3D_Stay_On_Top(Vector_Window* window)
{
    if (!window)
        return;
    // Both flags go up before the change and down after it, for the same reason as in
    // Drop_3D_Stay_On_Top: setting the style shows the window again.
    Skip_Next_Activate_3D = true;
    Style_Switch_3D = true;
    window->Placement().Set_Stay_On_Top(true);
    Style_Switch_3D = false;
    Skip_Next_Activate_3D = false;
}

void Sorvik_Program::Font_3D_Apply_Indicators()
{
    if (!Indicators_3D)
        return;
    // Kinds run from 1 up to and including IND_3D_Kinds; a kind without a window is passed over.
    for (int kind = 1; kind <= IND_3D_Kinds; ++kind)
        if (Floating_Indicator_3D* window = Indicators_3D->Window(kind))
            Font_3D_Apply_Indicator(*window, Font_3D);
}

void Sorvik_Program::Refresh_OSC_And_Indicators()
{
    // The oscilloscope gets the reply before the checks for the indicators, so its traces do not
    // depend on them.
    if (OSC_3D)
        OSC_3D->Live_Reply(Context.Live);
    if (!Indicators_3D || !Form_3D_Indic)
        return;
    // Indexed by indicator kind: label 0 goes to texts[1], and texts[0] stays empty. Ten places
    // therefore hold at most nine values; a tenth value needs a larger array.
    std::array<QString, 10> texts;
    for (int i = 0; i < Indication_Value_Count; ++i)
        texts[size_t(i) + 1] = Form_3D_Indic->Data_Label(i)->Text();
    Indicators_3D->Update(texts, Context.Live.Work_State);
}
