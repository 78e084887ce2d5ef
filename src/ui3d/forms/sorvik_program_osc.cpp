// The oscilloscope window's wiring to the program: settings, colours, texts, file dialogs and live replies.
#include "platform/forms/vector_window.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/window_3d.h"
#include <QColorDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>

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
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            Closed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> Closed;
};

const std::array<const char*, OSC_3D_Channels> Colour_Items { "Color_3D_OSC_RPM", "Color_3D_OSC_Gas",
    "Color_3D_OSC_Petrol", "Color_3D_OSC_TempVap", "Color_3D_OSC_TempGas", "Color_3D_OSC_PressDiff",
    "Color_3D_OSC_Lambda", "Color_3D_OSC_PressColl" };

} // namespace

void Sorvik_Program::Connect_OSC_3D(Window_3D& window)
{
    OSC_3D = std::make_unique<OSC_3D_View>(window, Settings_3D);
    OSC_3D_View& view = *OSC_3D;
    view.Channel_Colour = [this](int c) { return QColor::fromRgba(Colours.Value(Colour_Items[size_t(c)])); };
    view.Colour_Item = [this](const char* item) { return QColor::fromRgba(Colours.Value(item)); };
    view.Set_Channel_Colour = [this](int c, QColor colour) {
        const int index = Colors_3D_Index(Colour_Items[size_t(c)]);
        if (index >= 0)
            Colours.Values[size_t(index)] = colour.rgba();
    };
    view.Pick_Colour = [&window](QColor initial) { return QColorDialog::getColor(initial, &window); };
    view.Text = [this](const QString& key) { return Context.Lang_Text(key); };
    view.Default_Folder = [this] { return QDir(Context.Paths.Base_Folder).filePath(QStringLiteral("Oscilloscope")); };
    view.Choose_File = [&window](bool save, const QString& folder) {
        QDir().mkpath(folder);
        const QString filter = QStringLiteral("oscilloscope(*.osc)");
        QFileDialog dialog(&window, QString(), folder, filter);
        dialog.setDefaultSuffix(QStringLiteral("osc"));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Blocks are appended to an existing recording: no overwrite question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    view.Report_Error = [this](const QString& text) { Tools_3D_Show_Status_Message(text, 0); };
    auto shown = window.Shown;
    window.Shown = [this, shown] {
        if (shown)
            shown();
        OSC_3D->Layout_OSC_3D_Window();
        Font_3D_Queue_Update(12);
    };
    window.installEventFilter(new OSC_Close_Watch(&window, [this] { OSC_3D->Window_Closed(); }));
}
