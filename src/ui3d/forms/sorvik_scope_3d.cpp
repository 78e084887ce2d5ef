/*
 * Connects the oscilloscope window and the floating value indicators to the rest of the program.
 * Two service classes answer what those windows ask for, such as colours, texts, files and screen
 * places, and are handed by reference to the view and the indicator set. On a live reply the
 * oscilloscope view gets the live data itself, while the indicators get the texts already standing
 * in the Indication window's labels. Style_Switch and Skip_Next_Activate_3D are raised around
 * stay-on-top changes, so that a re-shown window does not count as newly opened or activated.
 */
#include "ui3d/forms/sorvik_scope_3d.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_window.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/dialogs_3d.h"
#include "ui3d/forms/floating_indicator_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/window_3d.h"
#include "ui3d/forms/window_3d_look.h"
#include "ui3d/indication_values.h"
#include <QColorDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

namespace
{

// The window's close ends a recording; nothing else about the window needs it.
class OSC_Close_Watch : public QObject
{
public:
    OSC_Close_Watch(QObject* parent, std::function<void()> closed)
        : QObject(parent)
        , Closed(std::move(closed))
    {
    }

protected:
    // The base class's answer is passed on, so the close is only observed here and still reaches
    // the window.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            Closed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> Closed;
};

// The position in this array is the channel number: Channel_Colour and Set_Channel_Colour index it
// directly, so a reordering would swap the channels' colours.
const std::array<const char*, OSC_3D_Channels> Colour_Items { "Color_3D_OSC_RPM", "Color_3D_OSC_Gas",
    "Color_3D_OSC_Petrol", "Color_3D_OSC_TempVap", "Color_3D_OSC_TempGas", "Color_3D_OSC_PressDiff",
    "Color_3D_OSC_Lambda", "Color_3D_OSC_PressColl" };

// Asked anew on each call, so a screen plugged in or removed meanwhile is taken into account. The
// available geometry leaves out areas such as a task bar.
QList<QRect> Screen_Areas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

} // namespace

// The oscilloscope's answers from Sorvik: the 3D colours, the language, the recording folder beside the program,
// the status line, and the main window's and the screens' places.
class Sorvik_Scope_3D::OSC_Services : public OSC_3D_Services
{
public:
    OSC_Services(Sorvik_Program& program, TForm_3D_OSC& window)
        : Program(program)
        , Window(window)
    {
    }
    // The channel counts from 0 and must be below OSC_3D_Channels, as the index is not checked.
    QColor Channel_Colour(int c) const override
    {
        return QColor::fromRgba(Program.Look->Colours.Value(Colour_Items[size_t(c)]));
    }
    QColor Colour_Item(const char* item) const override { return QColor::fromRgba(Program.Look->Colours.Value(item)); }
    void Set_Channel_Colour(int c, QColor colour) override
    {
        // A name missing from the colour table gives a negative index, and the new colour is then
        // dropped. Otherwise the change goes into the shared colours in memory; nothing is written
        // to a file here.
        const int index = Colors_3D_Index(Colour_Items[size_t(c)]);
        if (index >= 0)
            Program.Look->Colours.Values[size_t(index)] = colour.rgba();
    }
    QColor Pick_Colour(QColor initial) override { return Dialog_3D_Get_Colour(&Window, initial); }
    QString Text(const QString& key) const override { return Program.Context.Lang_Text(key); }
    QString Default_Folder() const override
    {
        return QDir(Program.Context.Paths.Base_Folder).filePath(QStringLiteral("Oscilloscope"));
    }
    // Returns an empty string when the dialog is cancelled or nothing is selected. The folder is
    // created first, for saving and opening alike, so the dialog has a place to start in.
    QString Choose_File(bool save, const QString& folder) override
    {
        QDir().mkpath(folder);
        const QString filter = QStringLiteral("oscilloscope(*.osc)");
        QFileDialog dialog(nullptr, QString(), folder, filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDefaultSuffix(QStringLiteral("osc"));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Blocks are appended to an existing recording: no overwrite question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (Dialog_3D_Exec(dialog, &Window) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }
    void Report_Error(const QString& text) override
    {
        // The status field holds a fragment of it: the whole reason goes to the message window, as for a car file.
        Program.Tools_3D_Show_Status_Message(text, 0);
        Program.Show_Message(13, text, 0);
    }
    QRect Main_Place() const override { return Program.Form_CLB_3D->geometry(); }
    QList<QRect> Screens() const override { return Screen_Areas(); }
    QRect Free_Area() const override { return Program.Placement->Full_Screen_Place(); }

private:
    Sorvik_Program& Program;
    TForm_3D_OSC& Window;
};

// The indicators' answers from Sorvik: the language, the oscilloscope's or the font's colour, the settings file,
// and each new window in the main window's look and the 3D font.
class Sorvik_Scope_3D::Indicator_Services : public Indicators_3D_Services
{
public:
    Indicator_Services(Sorvik_Program& program, Sorvik_Scope_3D& scope)
        : Program(program)
        , Scope(scope)
    {
    }
    QString Text(const QString& key) const override { return Program.Context.Lang_Text(key); }
    // Date_OSC_S chooses the source: set, the indicator starts in the colour item of its kind;
    // clear, in the 3D font's colour.
    QColor Start_Colour(int kind) const override
    {
        return QColor::fromRgba(Program.Look->Colours.Date_OSC_S
                ? Program.Look->Colours.Value(IND_3D_Kind_Of(kind).Colour_Item)
                : Program.Look->Font_3D.Colour);
    }
    QColor Pick_Colour(QColor initial) override { return Dialog_3D_Get_Colour(Program.Form_CLB_3D, initial); }
    QRect Main_Place() const override { return Program.Form_CLB_3D->geometry(); }
    QList<QRect> Screens() const override { return Screen_Areas(); }
    // Reads the file, lets the caller change it in memory and writes it back in one go. If it
    // cannot be opened, the change is not called and nothing is reported; a failed save is logged
    // and shown.
    void Change_Settings_File(const std::function<void(Key_File&)>& change) override
    {
        const QString path = Program.Context.Settings->Settings_File_Path();
        Key_File file(Key_File_Variant::Sorvik);
        if (!file.Key_File_Open(path))
            return;
        change(file);
        if (!file.Key_File_Save(path, Program.Context.Paths.Base_Folder)) {
            qWarning().noquote() << "Sorvik: indicator keys not removed:" << file.Key_File_Error;
            Program.Show_Message(13, file.Key_File_Error, 0);
        }
    }
    void Drop_Stay_On_Top() override { Scope.Drop_Stay_On_Top(); }
    void Created(Floating_Indicator_3D& window) override
    {
        // The flag is left raised here, while Drop_Stay_On_Top lowers it at its end. Dropping the
        // style after this point would therefore cancel the skip.
        Program.Skip_Next_Activate_3D = true;
        Window_3D_Copy_Look(Program.Form_CLB_3D->HUD(), window.HUD());
        Font_3D_Apply_Indicator(window, Program.Look->Font_3D);
    }

private:
    Sorvik_Program& Program;
    Sorvik_Scope_3D& Scope;
};

Sorvik_Scope_3D::Sorvik_Scope_3D(Sorvik_Program& program, TForm_3D_OSC& window)
    : Program(program)
{
    Connect_OSC(window);
    Connect_Indicators();
}

// Defined here because the header only forward-declares the classes held by the unique_ptr
// members, and deleting them needs their full definitions.
Sorvik_Scope_3D::~Sorvik_Scope_3D() = default;

void Sorvik_Scope_3D::Connect_OSC(TForm_3D_OSC& window)
{
    // The answers must exist before the view that refers to them. They are also declared before it
    // in the class, so the view is destroyed first.
    OSC_Answers = std::make_unique<OSC_Services>(Program, window);
    OSC_View = std::make_unique<OSC_3D_View>(window, *Program.Context.Settings, Program.Settings_3D, *OSC_Answers);
    // A handler already set on the window is kept and runs before the view's own, instead of being
    // replaced.
    auto shown = window.Shown;
    window.Shown = [this, shown] {
        // Switching the window's style shows it again: that is no new opening, the traces and the place stay.
        if (Style_Switch)
            return;
        if (shown)
            shown();
        OSC_View->Window_Shown();
        Program.Look->Font_3D_Queue_Update(12);
    };
    Program.Add_Window_3D_Keys(&window, [this](const QKeyEvent& key) { return OSC_View->Key_Down(key.key()); });
    // The window is the filter's parent and deletes it.
    window.installEventFilter(new OSC_Close_Watch(&window, [this] { OSC_View->Window_Closed(); }));
}

void Sorvik_Scope_3D::Load_Windows(Key_File& file)
{
    if (Indicator_Windows)
        Indicator_Windows->Load(file);
    if (!OSC_View)
        return;
    // Saved holds the state as read, while OSC_Open_3D is the running flag that Save_Windows looks
    // at later.
    OSC_View->Saved = OSC_3D_Load_Window(file);
    OSC_View->OSC_Open_3D = OSC_View->Saved.Open;
    // It was open at the last exit: it opens again after the main window.
    if (OSC_View->Saved.Open)
        QTimer::singleShot(
            500, Program.Form_CLB_3D, [this] { Program.Show_Later_Window(QStringLiteral("TForm_3D_OSC")); });
}

// The oscilloscope counts as open only if its flag is set and the window is visible. Its geometry
// is saved in both cases, so a closed window keeps its place.
void Sorvik_Scope_3D::Save_Windows(Key_File& file) const
{
    if (Indicator_Windows)
        Indicator_Windows->Save(file);
    if (OSC_View)
        OSC_3D_Save_Window(
            file, OSC_View->OSC_Open_3D && OSC_View->Window.isVisible(), OSC_View->Window.Placement().Geometry());
}

void Sorvik_Scope_3D::Program_Ending()
{
    if (Indicator_Windows)
        Indicator_Windows->Program_Ending = true;
}

void Sorvik_Scope_3D::Connect_Indicators()
{
    Indicator_Answers = std::make_unique<Indicator_Services>(Program, *this);
    Indicator_Windows = std::make_unique<Floating_Indicators_3D>(*Indicator_Answers);
    const auto& values = Indication_Values();
    for (size_t i = 0; i < values.size(); ++i) {
        // Rows count from 0 and kinds from 1: row 0 opens kind 1, row 3 opens kind 4.
        const int kind = int(i) + 1;
        // A row's name opens its indicator as its number does.
        for (Vector_Label* label :
            { Program.Form_3D_Indic->Data_Label(int(i)), Program.Form_3D_Indic->Text_Label(int(i)) })
            QObject::connect(label, &Vector_Item::Mouse_Down, label, [this, kind](Qt::MouseButton button, QPointF) {
                if (button == Qt::LeftButton)
                    Open_Indicator(kind);
            });
    }
}

void Sorvik_Scope_3D::Open_Indicator(int kind)
{
    if (Indicator_Windows)
        Indicator_Windows->Open(kind);
}

void Sorvik_Scope_3D::Drop_Stay_On_Top()
{
    // Switching a style re-shows the window; its show must not count as the main window's activation.
    Program.Skip_Next_Activate_3D = true;
    Style_Switch = true;
    Program.Form_CLB_3D->Placement().Set_Stay_On_Top(false);
    // The list may hold null pointers, which the loop skips. Hidden windows keep their style,
    // since changing it could show them.
    for (Vector_Window* window : { static_cast<Vector_Window*>(Program.Form_3D_CFG),
             static_cast<Vector_Window*>(Program.Form_3D_MapRPM), OSC_View ? &OSC_View->Window : nullptr })
        if (window && window->isVisible())
            window->Placement().Set_Stay_On_Top(false);
    // Both flags go back to false, not to their earlier values, so these switches must not be
    // nested: the inner one would end the protection of the outer.
    Style_Switch = false;
    Program.Skip_Next_Activate_3D = false;
}

// Unlike the drop, this also works on a hidden window, because the style is set before the window
// is opened.
void Sorvik_Scope_3D::Raise_Stay_On_Top(Vector_Window* window)
{
    if (!window)
        return;
    Program.Skip_Next_Activate_3D = true;
    Style_Switch = true;
    window->Placement().Set_Stay_On_Top(true);
    Style_Switch = false;
    Program.Skip_Next_Activate_3D = false;
}

void Sorvik_Scope_3D::Apply_Font()
{
    if (!Indicator_Windows)
        return;
    // Kinds run from 1 to IND_3D_Kinds inclusive; a kind without a window gives null and is passed
    // over.
    for (int kind = 1; kind <= IND_3D_Kinds; ++kind)
        if (Floating_Indicator_3D* window = Indicator_Windows->Window(kind))
            Font_3D_Apply_Indicator(*window, Program.Look->Font_3D);
}

void Sorvik_Scope_3D::Live_Data_Lost()
{
    if (Indicator_Windows && Program.Form_3D_Indic) {
        // The strings stay empty, which is what blanks the indicators; the work state is still
        // passed along.
        std::array<QString, 10> texts;
        Indicator_Windows->Update(texts, Program.Context.Live.Work_State);
    }
}

void Sorvik_Scope_3D::Live_Reply()
{
    // The oscilloscope takes its sample before the checks below, so it works without the
    // indicators.
    if (OSC_View)
        OSC_View->Live_Reply(Program.Context.Live);
    if (!Indicator_Windows || !Program.Form_3D_Indic)
        return;
    std::array<QString, 10> texts;
    for (int i = 0; i < Indication_Value_Count; ++i)
        texts[size_t(i) + 1] = Program.Form_3D_Indic->Data_Label(i)->Text();
    Indicator_Windows->Update(texts, Program.Context.Live.Work_State);
}
