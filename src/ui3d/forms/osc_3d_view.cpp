/*
 * Builds the oscilloscope window in code and keeps its controls, the trace engine and the stored
 * settings in step. Live replies, playback files and the pointer change the traces, which are then
 * drawn again into one diagram picture and two scale strips. Controls write their values to the
 * settings first and redraw afterwards, while the Laying_Out flag mutes their handlers when code
 * sets them. Live running and file playback exclude each other through the enabled state of Start
 * and the file buttons. Recording runs beside the live traces: samples go to a block writer, whose
 * results drive the record button, bar and label.
 */
#include "ui3d/forms/osc_3d_view.h"
#include "config/settings.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_scroll_bar.h"
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_window.h"
#include "ui3d/forms/title_buttons_3d.h"
#include "ui3d/forms/window_3d.h"
#include <QDir>
#include <QFileInfo>
#include <QGraphicsSceneHoverEvent>

namespace
{

// The diagram follows the pointer without a button held.
class OSC_Diagram_Image : public Vector_Image
{
public:
    using Vector_Image::Vector_Image;
    // Receives the pointer's x in the image's own coordinates, the same ones the cursor line is
    // drawn in. It may stay empty.
    std::function<void(qreal x)> Hover;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override
    {
        if (Hover)
            Hover(event->pos().x());
        Vector_Image::hoverMoveEvent(event);
    }
};

Vector_Label* Small_Label(Vector_Item* parent, const QString& name, const QString& text, QRectF box,
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new Vector_Label(parent, name, text);
    l->Set_Bounds(box.x(), box.y(), box.width(), box.height());
    QFont font = l->Font();
    font.setPixelSize(10);
    l->Set_Font(font);
    l->Set_Alignment(align);
    return l;
}

Vector_Button* Button(Vector_Item* parent, const QString& name, const QString& text, QRectF box)
{
    auto* b = new Vector_Button(parent, name, text);
    b->Set_Bounds(box.x(), box.y(), box.width(), box.height());
    QFont font = b->Font();
    font.setPixelSize(11);
    b->Set_Font(font);
    return b;
}

// Check box texts by channel.
const std::array<const char*, OSC_3D_Channels> Check_Keys { "GroupBox_OSC_RPM", "CheckBox_OSC_Gas",
    "CheckBox_OSC_Petrol", "CheckBox_OSC_TempVap", "CheckBox_OSC_TempGas", "CheckBox_OSC_Differential",
    "CheckBox_OSC_Liambda", "CheckBox_OSC_Collector" };

// The channel boxes' places: column 0 alone, columns 1..3 in the groups; row 0 or 1.
const std::array<std::pair<int, int>, OSC_3D_Channels> Channel_Cell { { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 3, 0 },
    { 3, 1 }, { 2, 1 }, { 0, 1 }, { 2, 0 } } };
// Entry g is the box for column g + 1 of Channel_Cell, so the order here decides which channels
// land in which group. Apply_KR_Model also relies on index 1 being the pressure group.
const std::array<const char*, 3> Group_Names { "HudGroupBox_3D_OSC_Injection", "HudGroupBox_3D_OSC_Pressure",
    "HudGroupBox_3D_OSC_Temperature" };
// Text keys in the same order as Group_Names. Build uses them first, and Apply_OSC_3D_Texts uses
// them again when the texts are refreshed.
const std::array<const char*, 3> Group_Keys { "GroupBox_OSC_Injection", "GroupBox_OSC_Pressure",
    "GroupBox_OSC_Temperature" };

} // namespace

// The initialiser is positional, so its order must follow the fields of OSC_3D_Options. Clamping
// works on the copy: out-of-range settings don't reach the traces, but the stored settings keep
// their values.
OSC_3D_Options OSC_3D_Options_Of(const Sorvik_Settings& s)
{
    OSC_3D_Options o { s.OSC_Array_Step_Num, s.OSC_Scale_Step, s.OSC_Grid_Opacity, s.OSC_Diagram_Width,
        s.OSC_Auto_Scaled };
    o.Clamp();
    return o;
}

// Gives a reference into the settings, so callers both read and write the flag through it. The
// list must keep the channel order: channel 1 is gas, channel 2 petrol. The index is not checked
// and must lie in 0..OSC_3D_Channels - 1.
bool& OSC_3D_View_Setting(Settings_Class& s, int channel)
{
    std::array<bool*, OSC_3D_Channels> flags { &s.OSC_View_RPM, &s.OSC_View_Gas, &s.OSC_View_Petrol, &s.OSC_View_DegVap,
        &s.OSC_View_DegGas, &s.OSC_View_PressDiff, &s.OSC_View_Liamb, &s.OSC_View_PressColl };
    return *flags[size_t(channel)];
}

namespace
{
// The open flag comes first, then left, top, width and height. Saving and loading both address the
// four numbers as index i + 1, and OSC_3D_Reopen_Place reads them in this order.
const std::array<QByteArray, 5> Place_Keys { "Form_3D_OSC_Flag", "Form_3D_OSC_Left", "Form_3D_OSC_Top",
    "Form_3D_OSC_Width", "Form_3D_OSC_Height" };
}

// A closed window leaves no trace in the file: its flag and bounds are deleted rather than written
// as false. An open one writes the flag and four decimal numbers.
void OSC_3D_Save_Window(Key_File& file, bool open, const QRect& place)
{
    if (!open) {
        for (const QByteArray& key : Place_Keys)
            file.Key_File_Delete(key);
        return;
    }
    file.Key_File_Write(Place_Keys[0], "True", {});
    const std::array<int, 4> values { place.left(), place.top(), place.width(), place.height() };
    for (size_t i = 0; i < values.size(); ++i)
        file.Key_File_Write(Place_Keys[i + 1], QByteArray::number(values[i]), {});
}

// The reads report success by their result and leave the value in a member of the file object, so
// both are checked for the flag. A bound that cannot be read stays empty and is filled in by
// OSC_3D_Reopen_Place.
OSC_3D_Saved_Place OSC_3D_Load_Window(Key_File& file)
{
    OSC_3D_Saved_Place saved;
    saved.Open = file.Key_File_Read_Bool(Place_Keys[0]) && file.Key_File_Bool;
    if (!saved.Open)
        return saved;
    for (size_t i = 0; i < saved.Bounds.size(); ++i)
        if (file.Key_File_Read_Int(Place_Keys[i + 1]))
            saved.Bounds[i] = file.Key_File_Int;
    return saved;
}

// Missing bounds are taken one by one from a place over the main window, and the size is raised to
// the smallest allowed. If the result touches none of the screens, for example after a monitor was
// removed, the saved bounds are dropped altogether.
QRect OSC_3D_Reopen_Place(
    const OSC_3D_Saved_Place& saved, const QRect& main, const QList<QRect>& screens, QSize smallest)
{
    // A main window at 100, 50 of 1200 x 800 gives 100, 72 of 1200 x 780. Toggle_Maximised uses
    // the same offsets when it restores the window.
    const QRect over_main(main.left(), main.top() + 22, main.width(), main.height() - 20);
    const auto& b = saved.Bounds;
    const QRect place(b[0].value_or(over_main.left()), b[1].value_or(over_main.top()),
        std::max(smallest.width(), b[2].value_or(over_main.width())),
        std::max(smallest.height(), b[3].value_or(over_main.height())));
    // A partial overlap with one screen is enough to keep the place. An empty screen list leads to
    // the fallback below.
    for (const QRect& screen : screens)
        if (screen.intersects(place))
            return place;
    return QRect(over_main.topLeft(), over_main.size().expandedTo(smallest));
}

// The window hooks are set after Build because they reach controls that Build creates. The timers
// are members of the view, so their connections end with it.
OSC_3D_View::OSC_3D_View(
    TForm_3D_OSC& window, Settings_Class& shared, Sorvik_Settings& settings, OSC_3D_Services& services)
    : Window(window)
    , Form(window)
    , Shared(shared)
    , Setup(settings)
    , Services_(&services)
    , Form_Alive(&window)
{
    Timer_3D_OSC_Record.setInterval(100);
    QObject::connect(&Timer_3D_OSC_Record, &QTimer::timeout, [this] { Record_Fade_Tick(); });
    // Each resize or move starts this timer again, which restarts its countdown. The layout is
    // therefore scaled once the window has been quiet for 100 ms, not at each step of a drag.
    Timer_3D_Resize_OSC.setInterval(100);
    QObject::connect(&Timer_3D_Resize_OSC, &QTimer::timeout, [this] { Resize_Tick(); });
    Window.Smallest_Size = Smallest;
    Build();
    Form.Maximise_Pressed = [this] { Toggle_Maximised(); };
    Form.Resized = [this] { Window_Resized(); };
    Form.Moved = [this] {
        if (Window.isActiveWindow())
            Timer_3D_Resize_OSC.start();
    };
    Form.Activated = [this] { Apply_OSC_3D_Texts(); };
}

OSC_3D_View::~OSC_3D_View()
{
    // The program lets its windows go first; a window still there must not call back into this view.
    if (Form_Alive) {
        Form.Maximise_Pressed = nullptr;
        Form.Resized = nullptr;
        Form.Moved = nullptr;
        Form.Activated = nullptr;
    }
}

// Creates the controls from top to bottom in design coordinates; values are filled in later by
// Layout_OSC_3D_Window. Below the diagram the panels start at 4, 64, 124 and 170 and are 58, 56,
// 44 and 40 high, so the last ends at 210, the height taken from H above. A change to one height
// has to be carried through the offsets below it and that 210.
void OSC_3D_View::Build()
{
    Vector_Item& layout = Window.Layout();
    const qreal W = layout.Width(), H = layout.Height();
    const qreal diagram_h = H - 210;

    auto* panel = new Vector_Item(&layout, QStringLiteral("HudPanel_3D_OSC_Diagram"));
    panel->Set_Bounds(4, 0, W - 8, diagram_h);
    Contrast = new Vector_Rectangle(panel, QStringLiteral("HudPanel_3D_OSC_Contrast"));
    Contrast->Set_Bounds(0, 0, W - 8, diagram_h);
    Contrast->Set_Corner_Radius(4);
    Contrast->Set_Fill(QColor(0x20, 0x28, 0x30, 0xC0));
    Contrast->Set_Hit_Test(false);
    const qreal pw = W - 8;
    // Each strip takes 15 percent of the panel less its margins. With a panel 800 wide a strip is
    // 118.8, the diagram runs from 122.8 to 677.2, and the right strip starts exactly there.
    const qreal side = 0.15 * (pw - 8);
    Image_Dim_Left = new Vector_Image(panel, QStringLiteral("Image_3D_OSC_Dim_Left"));
    Image_Dim_Left->Set_Bounds(4, 4, side, diagram_h - 8);
    auto* diagram = new OSC_Diagram_Image(panel, QStringLiteral("Image_3D_OSC_Diagram"));
    // The scale strips beside it reach higher, for the unit texts over its top line.
    diagram->Set_Bounds(
        side + 4, 4 + OSC_3D_Scale_Top_Room, pw - 2 * (side + 4), diagram_h - 8 - OSC_3D_Scale_Top_Room);
    diagram->Hover = [this](qreal x) { Move_Cursor(x); };
    Image_Diagram = diagram;
    Image_Dim_Right = new Vector_Image(panel, QStringLiteral("Image_3D_OSC_Dim_Right"));
    Image_Dim_Right->Set_Bounds(pw - side - 4, 4, side, diagram_h - 8);
    Image_Dim_Left->Set_Hit_Test(false);
    Image_Dim_Right->Set_Hit_Test(false);

    // Scale steps, grid and auto scale.
    auto* control = new Vector_Item(&layout, QStringLiteral("HudPanel_3D_OSC_Control"));
    control->Set_Bounds(4, diagram_h + 4, W - 8, 58);
    // The first part of each pair goes into the control names, the second selects the scale to
    // step. The unit texts in the next array must stay in the same order.
    const std::array<std::pair<const char*, OSC_3D_Group>, 4> steps { { { "mls", OSC_3D_Group::Injection },
        { "rpm", OSC_3D_Group::RPM }, { "bar", OSC_3D_Group::Pressure }, { "degree", OSC_3D_Group::Temperature } } };
    const std::array<const char*, 4> step_units { "ms", "rpm", "bar", "\u00B0C" };
    for (size_t i = 0; i < steps.size(); ++i) {
        const qreal x = 2 + qreal(i) * 44;
        Vector_Label* unit
            = Small_Label(control, QStringLiteral("Label_3D_OSC_Clr_%1").arg(QLatin1String(steps[i].first)),
                QString::fromUtf8(step_units[i]), { x, 0, 42, 12 }, Qt::AlignCenter);
        const OSC_3D_Group group = steps[i].second;
        // The pressure unit and its two buttons are remembered so that Apply_KR_Model can disable
        // them together.
        if (group == OSC_3D_Group::Pressure)
            Pressure_Scale.push_back(unit);
        for (int d : { +1, -1 }) {
            auto* b = Button(control,
                QStringLiteral("HudButton_3D_OSC_Clr_%1_%2").arg(QLatin1String(steps[i].first), d > 0 ? "P" : "M"),
                d > 0 ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC"), { x + (d > 0 ? 0 : 22), 14, 20, 20 });
            b->Repeat = true;
            QObject::connect(b, &Vector_Button::Clicked, b, [this, group, d] { Step_OSC_3D_Scale(group, d); });
            if (group == OSC_3D_Group::Pressure)
                Pressure_Scale.push_back(b);
        }
    }
    for (size_t i = 0; i < Grid.size(); ++i) {
        const int step = std::array { 5, 10, 20 }[i];
        Grid[i] = Button(control, QStringLiteral("HudButton_3D_OSC_Grid_%1").arg(step), QString::number(step),
            { 2 + qreal(i) * 30, 38, 28, 18 });
        Grid[i]->Stays_Pressed = true;
        Grid[i]->Group_Name = QStringLiteral("OSC_Grid");
        // The handler acts for the button that ends up pressed; a click that leaves its button
        // released changes no step.
        QObject::connect(Grid[i], &Vector_Button::Clicked, Grid[i], [this, i, step] {
            if (Grid[i]->Is_Pressed())
                Set_OSC_3D_Grid_Step(step);
        });
    }
    Auto_Scale = Button(
        control, QStringLiteral("HudButton_3D_OSC_Auto_Scale"), Text("Button_3D_OSC_Auto_Scale"), { 94, 38, 80, 18 });
    Auto_Scale->Stays_Pressed = true;
    QObject::connect(Auto_Scale, &Vector_Button::Clicked, Auto_Scale, [this] { Switch_OSC_3D_Auto_Scale(); });

    // Control name, label name, smallest and largest value. The position in this list is the case
    // number in the handler below and the index Layout_OSC_3D_Window uses to set the values. The
    // label name doubles as its text key.
    const std::array<std::tuple<const char*, const char*, int, int>, 4> bars { {
        { "HudScrollBar_3D_OSC_Diagram", "Label_3D_OSC_Diagram", 10, 500 },
        { "HudScrollBar_3D_OSC_Diagram_Opacity", "Label_3D_OSC_Diagram_Opacity", 1, 100 },
        { "HudScrollBar_3D_OSC_Diagram_Width", "Label_3D_OSC_Diagram_Width", 1, 10 },
        { "HudScrollBar_3D_OSC_Grid_Opacity", "Label_3D_OSC_Grid_Opacity", 1, 100 },
    } };
    // The four bars stand in two columns and two rows. With W = 808 a bar is 303 wide, the second
    // column starts at 497 and ends at 800, the panel's right edge.
    const qreal bars_x = 186, bar_w = (W - 8 - bars_x - 8) / 2;
    for (size_t i = 0; i < bars.size(); ++i) {
        const auto& [name, label, min, max] = bars[i];
        const qreal x = bars_x + qreal(i % 2) * (bar_w + 8), y = qreal(i / 2) * 29;
        Small_Label(control, QString::fromLatin1(label), Text(QString::fromLatin1(label)), { x, y, bar_w, 12 });
        Bars[i] = new Vector_Scroll_Bar(control, QString::fromLatin1(name));
        Bars[i]->Set_Bounds(x, y + 13, bar_w, 13);
        Bars[i]->Min = min;
        Bars[i]->Max = max;
        // Without the Laying_Out test, filling the bars from the settings would write those
        // settings back and redraw the diagram for each bar.
        QObject::connect(Bars[i], &Vector_Track_Bar::Changed, Bars[i], [this, i](qreal value) {
            if (Laying_Out)
                return;
            const int v = int(value);
            switch (i) {
            case 0:
                Set_Samples_Per_Trace(v);
                break;
            case 1:
                // The opacity belongs to the backing rectangle alone, so the traces need no new
                // picture.
                Setup.OSC_Diagram_Opacity = v;
                Contrast->setOpacity(v / 100.0);
                break;
            case 2:
                Setup.OSC_Diagram_Width = v;
                // The options are rebuilt from the settings as a whole, which sends the new value
                // through the same clamping as at start.
                Traces.Set_Options(OSC_3D_Options_Of(Setup));
                Draw_OSC_3D_Diagram();
                break;
            default:
                Setup.OSC_Grid_Opacity = v;
                Traces.Set_Options(OSC_3D_Options_Of(Setup));
                Draw_OSC_3D_Diagram();
            }
        });
    }

    // Channels: check box and value label, a right press picks the colour.
    // RPM and lambda stand alone; the two gas and petrol times, the two pressures and the two temperatures are
    // grouped, so that the two "gas" boxes read apart.
    auto* indic = new Vector_Item(&layout, QStringLiteral("HudPanel_3D_OSC_Indic"));
    indic->Set_Bounds(4, diagram_h + 64, W - 8, 56);
    // Four equal columns. With W = 808 a cell is 200 wide, and a channel inside a group gets 200 -
    // 4 - 12 = 184: 136 for the check box and the rest for its value.
    const qreal cell = (W - 8) / 4;
    QFont group_font;
    group_font.setPixelSize(10);
    for (size_t g = 0; g < Groups.size(); ++g) {
        Groups[g] = new Vector_Group_Box(indic, QString::fromLatin1(Group_Names[g]), Text(Group_Keys[g]));
        Groups[g]->Set_Bounds(qreal(g + 1) * cell, 0, cell - 4, 56);
        Groups[g]->Set_Font(group_font);
        Groups[g]->Set_Hit_Test(false);
    }
    for (int c = 0; c < OSC_3D_Channels; ++c) {
        const auto [column, row] = Channel_Cell[size_t(c)];
        // Column 0 channels sit directly on the panel; the others become children of their group
        // box, so their coordinates count from that box and are inset by 6.
        Vector_Item* parent = column == 0 ? indic : Groups[size_t(column - 1)];
        const qreal x = column == 0 ? 0 : 6, y = 14 + row * 21, w = cell - 4 - 2 * x;
        const QString suffix = QString::fromLatin1(OSC_3D_Channel(c).Name);
        Check[size_t(c)]
            = new Vector_Check_Box(parent, QStringLiteral("HudCheckBox_3D_OSC_") + suffix, Text(Check_Keys[size_t(c)]));
        Check[size_t(c)]->Set_Bounds(x, y, w - 48, 18);
        Value[size_t(c)] = Small_Label(parent, QStringLiteral("HudLabel_3D_OSC_") + suffix, QString(),
            { x + w - 48, y, 46, 18 }, Qt::AlignRight | Qt::AlignVCenter);
        // Show_OSC_3D_Channel_Choice ticks these boxes from the traces under Laying_Out; only a
        // change outside that guard may be stored as a new choice.
        QObject::connect(Check[size_t(c)], &Vector_Check_Box::Changed, Check[size_t(c)], [this, c](bool on) {
            if (!Laying_Out)
                Set_OSC_3D_Channel_Visible(c, on);
        });
        // Both the box and its value react to the right button, so the colour can be picked from
        // either.
        for (Vector_Item* item :
            { static_cast<Vector_Item*>(Check[size_t(c)]), static_cast<Vector_Item*>(Value[size_t(c)]) })
            QObject::connect(item, &Vector_Item::Mouse_Down, item, [this, c](Qt::MouseButton button, QPointF) {
                if (button == Qt::RightButton)
                    Pick_OSC_3D_Colour(c);
            });
    }

    // Playback rows.
    auto* files = new Vector_Item(&layout, QStringLiteral("HudPanel3D_OSC_From_File"));
    files->Set_Bounds(4, diagram_h + 124, W - 8, 44);
    for (int row = 0; row < 2; ++row) {
        const qreal y = row * 22;
        File_Button[size_t(row)] = Button(files, QStringLiteral("HudButton_3D_OSC_From_File_%1").arg(row + 1),
            Text("Button_OSC_FromFile"), { 0, y, 140, 19 });
        File_Bar[size_t(row)]
            = new Vector_Scroll_Bar(files, QStringLiteral("HudScrollBar_3D_OSC_From_File_%1").arg(row + 1));
        File_Bar[size_t(row)]->Set_Bounds(146, y + 3, W - 8 - 148, 13);
        File_Bar[size_t(row)]->setEnabled(false);
        QObject::connect(File_Button[size_t(row)], &Vector_Button::Clicked, File_Button[size_t(row)],
            [this, row] { From_File(row); });
        QObject::connect(
            File_Bar[size_t(row)], &Vector_Track_Bar::Changed, File_Bar[size_t(row)], [this, row](qreal value) {
                // A row without an assigned set has no file position to read. The Laying_Out test
                // keeps the resets in From_File and Clear from reading the file.
                if (Laying_Out || Row_Set[size_t(row)] == 0)
                    return;
                Show_OSC_3D_Channel_Choice();
                Traces.Read_File(Row_Set[size_t(row)], qint64(value));
                Draw_OSC_3D_Diagram();
            });
    }

    // Run row.
    auto* run = new Vector_Item(&layout, QStringLiteral("HudPanel_3D_OSC_Run"));
    run->Set_Bounds(4, diagram_h + 170, W - 8, 40);
    const qreal rw = W - 8, start_w = 0.12 * rw;
    Start = Button(run, QStringLiteral("HudButton_3D_OSC_Start"), Text("Start"), { rw - start_w, 4, start_w, 30 });
    Start->Stays_Pressed = true;
    Clear_Button = Button(
        run, QStringLiteral("HudButton_3D_OSC_Clear"), Text("Clear"), { rw - 2 * start_w - 6, 4, start_w, 30 });
    Both = new Vector_Check_Box(run, QStringLiteral("HudCheckBox_3D_OSC_Both"), Text("CheckBox_OSC_File_Both"));
    Both->Set_Bounds(rw - 2 * start_w - 126, 10, 114, 18);
    // Ticked before its handler is connected further down, so this does not load the channel
    // choice while the window is still being built.
    Both->Set_Checked(true);
    Both->setEnabled(false);
    Record = Button(run, QStringLiteral("HudButton_3D_OSC_Record"), Text("Button_OSC_Record"), { 0, 4, 160, 30 });
    Record->Stays_Pressed = true;
    Record_Bar = new Vector_Progress_Bar(run, QStringLiteral("ProgressBar_3D_OSC_Record"));
    Record_Bar->Set_Bounds(166, 8, rw - 2 * start_w - 300, 22);
    // Live_Reply sets eight units per buffered sample, so the bar is full at 100 samples.
    Record_Bar->Max = 800;
    Record_Bar->hide();
    Record_Label = Small_Label(Record_Bar, QStringLiteral("HudLabel_3D_OSC_Record"), QString(),
        { 0, 0, Record_Bar->Width(), 22 }, Qt::AlignCenter);
    // A pressed Start or Record is framed, so the running state shows from a distance.
    const auto frame = [run](Vector_Button* button, const QString& name) {
        auto* f = new Vector_Callout(run, name);
        // The frame lies 2 units outside the button on each side, which is why it is made after
        // the button has its bounds. It takes no hits, so the button beneath stays clickable.
        f->Set_Bounds(button->x() - 2, button->y() - 2, button->Width() + 4, button->Height() + 4);
        f->Set_Corner_Radii(4, 4);
        f->Set_Hit_Test(false);
        f->hide();
        return f;
    };
    Start_Frame = frame(Start, QStringLiteral("Callout_3D_OSC_Start"));
    Record_Frame = frame(Record, QStringLiteral("Callout_3D_OSC_Record"));
    QObject::connect(Start, &Vector_Button::Clicked, Start, [this] { Switch_OSC_3D_Start(); });
    QObject::connect(Clear_Button, &Vector_Button::Clicked, Clear_Button, [this] { Clear(); });
    QObject::connect(Record, &Vector_Button::Clicked, Record, [this] { Choose_OSC_3D_Record_File(); });
    // Ticking the box loads the stored choice into the traces again. Unticking changes nothing by
    // itself; later channel changes then go to the current set alone.
    QObject::connect(Both, &Vector_Check_Box::Changed, Both, [this](bool on) {
        if (on && !Laying_Out)
            Load_OSC_3D_Channel_Choice();
    });
}

// Colours are fetched anew for each drawing, so a changed colour shows with the next picture. The
// font's 9 pixels are the upper limit from which the scale strips choose a smaller size when
// divisions are narrow.
OSC_3D_Look OSC_3D_View::Look() const
{
    OSC_3D_Look look;
    for (int c = 0; c < OSC_3D_Channels; ++c)
        look.Channel[size_t(c)] = Services_->Channel_Colour(c);
    look.Grid = Services_->Colour_Item("Color_3D_Diagram_Grid");
    look.Font.setPixelSize(9);
    return look;
}

// Each showing starts unmaximised, and the maximise button is reset to match. The order matters:
// OSC_Open_3D is read as the restore flag before it is set to say that the window is open.
void OSC_3D_View::Window_Shown()
{
    Maximised_ = false;
    Form.Maximise_Button().Set_Look(false);
    // A restored flag places the window at its saved bounds; an open from the Control window over the main one.
    const OSC_3D_Saved_Place place = OSC_Open_3D ? Saved : OSC_3D_Saved_Place {};
    Window.Placement().Set_Geometry(
        OSC_3D_Reopen_Place(place, Services_->Main_Place(), Services_->Screens(), Window.Smallest_Size));
    // The saved place serves one showing. Later openings start over the main window.
    Saved = {};
    OSC_Open_3D = true;
    Layout_OSC_3D_Window();
}

// Puts the window back to its starting state: fresh traces, no files assigned, controls filled
// from the settings. Options and image size go into the new traces before scales and channels, and
// the guard stays up until the controls agree with them.
void OSC_3D_View::Layout_OSC_3D_Window()
{
    Apply_OSC_3D_Texts();
    Laying_Out = true;
    Traces = OSC_3D_Traces();
    Traces.Set_Options(OSC_3D_Options_Of(Setup));
    Traces.Set_Image(Image_Diagram->Width(), Image_Diagram->Height());
    Row_Set = { 0, 0 };
    Traces.Reset_Scales();
    Load_OSC_3D_Channel_Choice();
    Show_OSC_3D_Channel_Choice();
    Set_OSC_3D_Grid_Step(Traces.Options.Scale_Step);
    Auto_Scale->Set_Pressed(Traces.Options.Auto_Scaled);
    // This reads the button rather than toggling it, so calling it straight after Set_Pressed
    // applies the stored setting.
    Switch_OSC_3D_Auto_Scale();
    Bars[0]->Set_Value(Traces.Options.Samples_Per_Trace);
    // This value is not part of the traces' options, so their clamping does not cover it and it is
    // limited here and below.
    Bars[1]->Set_Value(std::clamp(Setup.OSC_Diagram_Opacity, 1, 100));
    Bars[2]->Set_Value(Traces.Options.Line_Width);
    Bars[3]->Set_Value(Traces.Options.Grid_Opacity);
    Contrast->setOpacity(std::clamp(Setup.OSC_Diagram_Opacity, 1, 100) / 100.0);
    for (int row = 0; row < 2; ++row) {
        // The texts were applied above while a row could still count as holding a file and so keep
        // its file name; this puts the neutral text back.
        File_Button[size_t(row)]->Set_Text(Text("Button_OSC_FromFile"));
        File_Bar[size_t(row)]->setEnabled(false);
    }
    Both->setEnabled(false);
    // Start may still be pressed from before the window was closed. The file buttons then stay
    // disabled, as they are during any live run.
    const bool live = Start->Is_Pressed();
    Start->setEnabled(true);
    for (auto* b : File_Button)
        b->setEnabled(!live);
    Apply_OSC_3D_Colours();
    Laying_Out = false;
    Compute_OSC_3D_Scales();
    Draw_OSC_3D_Diagram();
}

// Takes one sample per reply while Start is down. The traces also grow while the window is hidden,
// but recording needs it visible.
void OSC_3D_View::Live_Reply(const Live_State& live)
{
    if (!Start->Is_Pressed() || Traces.Current_Set < 1)
        return;
    Traces.Capture_Live(live);
    Traces.Append_Sample(true);
    Draw_OSC_3D_Diagram();
    if (!Record->Is_Pressed() || !Window.isVisible())
        return;
    Write_Result(Writer.Add(OSC_3D_To_Values(Traces.Current[size_t(Traces.Current_Set - 1)])));
    Record_Bar->Set_Value(Writer.Buffered() * 8);
    // The label brightens as the block fills: half a block gives opacity 0.5. While the fade timer
    // runs the label shows the message of the last written block, so it is left alone.
    if (!Timer_3D_OSC_Record.isActive())
        Record_Label->setOpacity(Writer.Buffered() / qreal(OSC_Block_Samples));
}

// Handles the outcome of both adding a sample and flushing. Nothing leaves the controls untouched,
// a written block starts the fading message, and a full file or an error ends the recording.
void OSC_3D_View::Write_Result(OSC_Writer::Result result)
{
    if (result == OSC_Writer::Result::Nothing)
        return;
    if (result == OSC_Writer::Result::Written) {
        // Switch_OSC_3D_Start disables the button when a recorded run begins; a written block
        // makes it available again.
        Record->setEnabled(true);
        Record_Label->Set_Text(Text("Label_3D_Write_Data"));
        Record_Label->setOpacity(1);
        Fade = 0;
        Timer_3D_OSC_Record.start();
        return;
    }
    // A recording that cannot go on stops, so the fitter sees it at once. The reason is taken first: showing
    // the stopped state flushes the writer again, which has nothing left to write and no error to tell.
    const QString error = result == OSC_Writer::Result::Full ? Text("OSC_File_Full") : Writer.Error;
    // The button must be released first, because Show_OSC_3D_Record_State decides by it whether to
    // tidy up.
    Record->Set_Pressed(false);
    Show_OSC_3D_Record_State();
    Services_->Report_Error(error);
}

// Each tick of 100 ms takes 0.025 off the opacity: tick 20 gives 0.5 and tick 40 gives 0. Tick 41
// stops the timer and puts the waiting text back, still invisible until the next samples raise its
// opacity.
void OSC_3D_View::Record_Fade_Tick()
{
    ++Fade;
    if (Fade <= 40) {
        Record_Label->setOpacity(1 - Fade * 0.025);
        return;
    }
    Timer_3D_OSC_Record.stop();
    Record_Label->setOpacity(0);
    Record_Label->Set_Text(Text("Label_3D_Save_Data"));
}

// What is buffered is written out so that a recording does not lose its last, incomplete block.
// Start is not released here, and the next layout takes its state into account.
void OSC_3D_View::Window_Closed()
{
    OSC_Open_3D = false;
    Timer_3D_Resize_OSC.stop();
    if (Record->Is_Pressed())
        Write_Result(Writer.Flush());
}

// Works from the button's state after the click, in both directions. Starting empties the traces
// and loads the channel choice; stopping writes out the rest of a recording and hides its bar and
// label.
void OSC_3D_View::Switch_OSC_3D_Start()
{
    const bool down = Start->Is_Pressed();
    // Applying a choice to both sets has a meaning only with two sets drawn and no live run.
    Both->setEnabled(!down && Traces.Sets_Drawn == 2);
    for (auto* b : File_Button)
        b->setEnabled(!down);
    Start_Frame->Set_Stroke(Services_->Colour_Item("Color_3D_Pressed_Button"), 2);
    Start_Frame->setVisible(down);
    if (!down) {
        Start->Set_Text(Text("Start"));
        if (Record->Is_Pressed()) {
            Write_Result(Writer.Flush());
            Record->setEnabled(true);
            // Comes after the flush, because a written block starts this timer again.
            Timer_3D_OSC_Record.stop();
            Record_Label->hide();
            Record_Bar->hide();
        }
        return;
    }
    // No sample is present yet; the diagram draws a trace from the second sample on, when Last
    // reaches 1.
    Traces.Last = -1;
    Start->Set_Text(Text("Stop"));
    // The boxes show the flags just loaded from the settings.
    Load_OSC_3D_Channel_Choice();
    Show_OSC_3D_Channel_Choice();
    if (Record->Is_Pressed()) {
        Writer.Set_Path(Record_Path());
        Record->setEnabled(false);
        Record_Label->show();
        Record_Bar->show();
        Record_Bar->Set_Value(0);
        Record_Label->setOpacity(0);
        Record_Label->Set_Text(Text("Label_3D_Save_Data"));
    }
}

// Built from the two settings each time, with the default folder handed over as well. The local
// 8-bit decoding matches the encoding in Choose_OSC_3D_Record_File.
QString OSC_3D_View::Record_Path() const
{
    return OSC_Stored_Path(QString::fromLocal8Bit(Shared.OSC_File_Path), QString::fromLocal8Bit(Shared.OSC_File_Name),
        Services_->Default_Folder());
}

// The click has already changed the button. Released means the recording ends; pressed asks for a
// file, and an empty answer releases the button again.
void OSC_3D_View::Choose_OSC_3D_Record_File()
{
    if (!Record->Is_Pressed()) {
        Show_OSC_3D_Record_State();
        return;
    }
    const QString path = Services_->Choose_File(true, Services_->Default_Folder());
    if (path.isEmpty()) {
        Record->Set_Pressed(false);
        Show_OSC_3D_Record_State();
        return;
    }
    Show_OSC_3D_Record_State();
    const QFileInfo info(path);
    // The default folder may not exist yet; the writer only appends.
    QDir().mkpath(info.absolutePath());
    Shared.OSC_File_Path = info.absolutePath().toLocal8Bit();
    Shared.OSC_File_Name = info.fileName().toLocal8Bit();
    Writer.Clear();
    // The path is read back through the settings, so the writer gets the same one here as when a
    // run starts.
    Writer.Set_Path(Record_Path());
    Record->Set_Text(info.fileName());
}

void OSC_3D_View::Show_OSC_3D_Record_State()
{
    Record_Frame->Set_Stroke(Services_->Colour_Item("Color_3D_Pressed_Button"), 2);
    Record_Frame->setVisible(Record->Is_Pressed());
    if (Record->Is_Pressed())
        return;
    Write_Result(Writer.Flush());
    // Stopped after the flush, whose written block would otherwise leave the fade running on a
    // hidden label.
    Timer_3D_OSC_Record.stop();
    Record_Label->hide();
    Record_Bar->hide();
    Record->Set_Text(Text("Button_OSC_Record"));
}

// Opens a recording into the set belonging to this row and shows it from its beginning. Returns
// false when no file was chosen or it could not be opened; the latter is also reported.
bool OSC_3D_View::From_File(int row)
{
    const size_t r = size_t(row), other = size_t(1 - row);
    // The row used first gets set 1 and the other set 2, whichever row that is. Opening the lower
    // row first gives 0, 1 and then the upper row 2. A row keeps its set until Clear or a new
    // layout.
    if (Row_Set[r] == 0)
        Row_Set[r] = Row_Set[other] != 0 ? 2 : 1;
    Traces.Sets_Drawn = Row_Set[r];
    Both->setEnabled(Traces.Sets_Drawn == 2);
    const QString path = Services_->Choose_File(false, Services_->Default_Folder());
    if (path.isEmpty())
        return false;
    QString error;
    if (!Traces.Open_File(Row_Set[r], path, &error)) {
        Start->setEnabled(true);
        Services_->Report_Error(error);
        return false;
    }
    // A disabled Start also marks file playback: Set_Samples_Per_Trace tests it to decide whether
    // the file must be read again.
    Start->setEnabled(false);
    Laying_Out = true;
    File_Bar[r]->setEnabled(true);
    // The bar counts in samples, so its value is passed on as the file position. Sets are numbered
    // from 1, the file array from 0.
    File_Bar[r]->Max = qreal(Traces.Files[size_t(Row_Set[r] - 1)].Samples);
    File_Bar[r]->Set_Value(0);
    Laying_Out = false;
    File_Button[r]->Set_Text(QFileInfo(path).fileName());
    Traces.Read_File(Traces.Current_Set, 0);
    Compute_OSC_3D_Scales();
    Draw_OSC_3D_Diagram();
    return true;
}

// Returns to a single set with no files assigned and makes Start available again. The bars go back
// to 0 under the guard, so their handlers do not run.
void OSC_3D_View::Clear()
{
    Row_Set = { 0, 0 };
    Traces.Current_Set = 1;
    Traces.Sets_Drawn = 1;
    Traces.Reset_Scales();
    Both->setEnabled(false);
    Laying_Out = true;
    for (int row = 0; row < 2; ++row) {
        File_Button[size_t(row)]->Set_Text(Text("Button_OSC_FromFile"));
        File_Bar[size_t(row)]->setEnabled(false);
        File_Bar[size_t(row)]->Set_Value(0);
    }
    Laying_Out = false;
    Start->setEnabled(true);
    Compute_OSC_3D_Scales();
    Draw_OSC_3D_Diagram();
}

void OSC_3D_View::Set_OSC_3D_Grid_Step(int step)
{
    Traces.Set_Grid_Step(step);
    // Read back from the traces, so the setting holds the step they really use. A step other than
    // 10 or 20 presses the first button.
    Setup.OSC_Scale_Step = Traces.Options.Scale_Step;
    const int index = Setup.OSC_Scale_Step == 10 ? 1 : Setup.OSC_Scale_Step == 20 ? 2 : 0;
    Grid[size_t(index)]->Set_Pressed(true);
    Compute_OSC_3D_Scales();
    Draw_OSC_3D_Diagram();
}

void OSC_3D_View::Switch_OSC_3D_Auto_Scale()
{
    Setup.OSC_Auto_Scaled = Auto_Scale->Is_Pressed();
    Traces.Switch_Auto_Scale(Setup.OSC_Auto_Scaled);
    Compute_OSC_3D_Scales();
    Draw_OSC_3D_Diagram();
}

// A step that the traces refuse changes nothing, not even auto scale. A successful manual step
// switches auto scale off, in the button and in the setting, since the two would compete.
void OSC_3D_View::Step_OSC_3D_Scale(OSC_3D_Group group, int direction)
{
    if (!Traces.Step_Scale(group, direction))
        return;
    Auto_Scale->Set_Pressed(false);
    Setup.OSC_Auto_Scaled = false;
    Compute_OSC_3D_Scales();
    Draw_OSC_3D_Diagram();
}

// The choice goes to the settings and to the current set, or to both sets when the box for both is
// enabled and ticked. During a live run no drawing is needed here, as the next reply draws.
void OSC_3D_View::Set_OSC_3D_Channel_Visible(int channel, bool shown)
{
    OSC_3D_View_Setting(Shared, channel) = shown;
    auto& flags = Traces.Channels[size_t(channel)].Shown;
    if (Both->isEnabled() && Both->Is_Checked())
        flags = { shown, shown };
    else
        flags[size_t(Traces.Current_Set - 1)] = shown;
    if (!Start->Is_Pressed())
        Draw_OSC_3D_Diagram();
}

void OSC_3D_View::Pick_OSC_3D_Colour(int channel)
{
    const QColor chosen = Services_->Pick_Colour(Services_->Channel_Colour(channel));
    // An invalid colour means that nothing was picked. A valid one is made opaque before it is
    // stored.
    if (!chosen.isValid())
        return;
    QColor solid = chosen;
    solid.setAlpha(0xFF);
    Services_->Set_Channel_Colour(channel, solid);
    Apply_OSC_3D_Colours();
    Draw_OSC_3D_Diagram();
}

// In live mode a redraw is enough. With a file open the stretch on show has a new length, so it is
// read again from the file's present position.
void OSC_3D_View::Set_Samples_Per_Trace(int samples)
{
    Setup.OSC_Array_Step_Num = samples;
    Traces.Set_Options(OSC_3D_Options_Of(Setup));
    Compute_OSC_3D_Scales();
    if (Start->isEnabled()) {
        Draw_OSC_3D_Diagram();
        return;
    }
    const int set = Traces.Current_Set;
    Traces.Read_File(set, Traces.Files[size_t(set - 1)].Position);
    Draw_OSC_3D_Diagram();
}

void OSC_3D_View::Show_OSC_3D_Channel_Choice()
{
    // The earlier value is restored instead of false, because Layout_OSC_3D_Window calls this with
    // the guard already up and still needs it afterwards.
    const bool was = Laying_Out;
    Laying_Out = true;
    for (int c = 0; c < OSC_3D_Channels; ++c)
        Check[size_t(c)]->Set_Checked(Traces.Channels[size_t(c)].Shown[size_t(Traces.Current_Set - 1)]);
    Laying_Out = was;
}

// Carries the choice from the settings to the traces; Show_OSC_3D_Channel_Choice then carries it
// from the traces to the boxes. Callers that need both run them in that order.
void OSC_3D_View::Load_OSC_3D_Channel_Choice()
{
    std::array<bool, OSC_3D_Channels> shown {};
    for (int c = 0; c < OSC_3D_Channels; ++c)
        shown[size_t(c)] = OSC_3D_View_Setting(Shared, c);
    Traces.Load_Channel_Choice(shown);
}

void OSC_3D_View::Apply_OSC_3D_Colours()
{
    for (int c = 0; c < OSC_3D_Channels; ++c) {
        Check[size_t(c)]->Set_Text_Colour(Services_->Channel_Colour(c));
        Value[size_t(c)]->Set_Colour(Services_->Channel_Colour(c));
    }
    Record_Label->Set_Colour(Services_->Colour_Item("Color_3D_Txt_Information"));
}

// The image size is handed over first because the scale lines are placed by it. Both strips take
// the left one's size, and the units must come in the order milliseconds, RPM, bar, degrees.
void OSC_3D_View::Compute_OSC_3D_Scales()
{
    Traces.Set_Image(Image_Diagram->Width(), Image_Diagram->Height());
    const auto images = OSC_3D_Draw_Scales(Traces, Image_Dim_Left->Size().toSize(),
        { Text("Dim_MS_Short"), Text("Dim_RPM_Short"), Text("Dim_Bar_Long"), Text("Dim_Degree_Short") }, Look());
    Image_Dim_Left->Set_Image(images[0]);
    Image_Dim_Right->Set_Image(images[1]);
}

// Refreshes the value labels and the picture together. Before the traces know their width there is
// nothing to draw. A channel hidden in the current set is skipped, so its label keeps its last
// text.
void OSC_3D_View::Draw_OSC_3D_Diagram()
{
    if (Traces.Width <= 0)
        return;
    // Beyond the traces' end there is no sample to read: the boxes show the newest, and nothing before the first.
    const int i = Traces.Shown_Index();
    const size_t set = size_t(Traces.Current_Set - 1);
    for (int c = 0; c < OSC_3D_Channels; ++c)
        if (Traces.Channels[size_t(c)].Shown[set])
            Value[size_t(c)]->Set_Text(
                i < 0 ? QString() : OSC_3D_Value_Text(c, Traces.Channels[size_t(c)].Samples[set][size_t(i)]));
    Image_Diagram->Set_Image(OSC_3D_Draw_Diagram(Traces, Look()));
}

void OSC_3D_View::Move_Cursor(qreal x)
{
    Traces.Cursor_X = x;
    Draw_OSC_3D_Diagram();
}

// Runs again whenever the window is activated, so texts that depend on a state are chosen by that
// state and not simply reset.
void OSC_3D_View::Apply_OSC_3D_Texts()
{
    Window.HUD().Set_Title(Text(QStringLiteral("Oscilloscope")));
    Window.setWindowTitle(Window.HUD().Title());
    Auto_Scale->Set_Text(Text(QStringLiteral("Button_3D_OSC_Auto_Scale")));
    // Build keeps no pointers to these labels, so they are found by name, which is also their text
    // key.
    for (const char* key : { "Label_3D_OSC_Diagram", "Label_3D_OSC_Diagram_Opacity", "Label_3D_OSC_Diagram_Width",
             "Label_3D_OSC_Grid_Opacity" })
        if (auto* label = Window.Find_As<Vector_Label>(QString::fromLatin1(key)))
            label->Set_Text(Text(QString::fromLatin1(key)));
    for (int c = 0; c < OSC_3D_Channels; ++c) {
        QString text = Text(QString::fromLatin1(Check_Keys[size_t(c)]));
        // The lambda value is a voltage, so its unit is added to the name.
        if (c == OSC_3D_Lambda)
            text += QStringLiteral(", ") + Text(QStringLiteral("Dim_Volt_Short"));
        Check[size_t(c)]->Set_Text(text);
    }
    for (size_t g = 0; g < Groups.size(); ++g)
        Groups[g]->Set_Text(Text(QString::fromLatin1(Group_Keys[g])));
    Both->Set_Text(Text(QStringLiteral("CheckBox_OSC_File_Both")));
    Clear_Button->Set_Text(Text(QStringLiteral("Clear")));
    // A row with a recording open and a chosen recording file keep showing their file's name.
    for (int row = 0; row < 2; ++row)
        if (Row_Set[size_t(row)] == 0 || !File_Bar[size_t(row)]->isEnabled())
            File_Button[size_t(row)]->Set_Text(Text(QStringLiteral("Button_OSC_FromFile")));
    if (!Record->Is_Pressed())
        Record->Set_Text(Text(QStringLiteral("Button_OSC_Record")));
    Start->Set_Text(Text(Start->Is_Pressed() ? QStringLiteral("Stop") : QStringLiteral("Start")));
    // While the fade timer runs the label tells of a written block, and that message is not
    // replaced.
    if (Record_Label->isVisible() && !Timer_3D_OSC_Record.isActive())
        Record_Label->Set_Text(Text(QStringLiteral("Label_3D_Save_Data")));
}

// The flag changes before the geometry, because Window_Resized reads it. Going back places the
// window over the main one, not at the bounds it had before.
void OSC_3D_View::Toggle_Maximised()
{
    Maximised_ = !Maximised_;
    const QRect main = Services_->Main_Place();
    Window.Placement().Set_Geometry(
        Maximised_ ? Services_->Free_Area() : QRect(main.left(), main.top() + 22, main.width(), main.height() - 20));
    Form.Maximise_Button().Set_Look(Maximised_);
}

// Returns true when the key was used here. F switches between the free screen area and the normal
// place.
bool OSC_3D_View::Key_Down(int key)
{
    if (key != Qt::Key_F)
        return false;
    Toggle_Maximised();
    return true;
}

// Raises an undersized window to the smallest size and leaves the rest undone for that call.
// Otherwise it checks the maximised state and lets the timer scale the layout.
void OSC_3D_View::Window_Resized()
{
    const QRect place = Window.Placement().Geometry();
    if (place.width() < Smallest.width() || place.height() < Smallest.height()) {
        Window.Placement().Set_Geometry(QRect(place.topLeft(), place.size().expandedTo(Smallest)));
        return;
    }
    if (Maximised_) {
        const QSize free = Services_->Free_Area().size();
        // Being smaller in one direction is enough: with a free area of 1920 x 1040, a window of
        // 1900 x 1040 no longer counts as maximised.
        if (place.width() < free.width() || place.height() < free.height()) {
            Maximised_ = false;
            Form.Maximise_Button().Set_Look(false);
        }
    }
    if (Window.isActiveWindow())
        Timer_3D_Resize_OSC.start();
}

void OSC_3D_View::Resize_Tick()
{
    // The timer repeats by nature, so it is stopped here to act once per pause in resizing.
    Timer_3D_Resize_OSC.stop();
    const QPointF scale = Vector_Layout_Scale(Window.Design_Size(), Window.Design_Layout().size(), Window.size());
    Window.Layout().Set_Scale(scale.x(), scale.y());
}

// For the reduced model the gas temperature and both pressures are disabled and unticked.
// Switching back enables the boxes but does not tick them again.
void OSC_3D_View::Apply_KR_Model(bool kr)
{
    for (const OSC_3D_Channel_Id id :
        { OSC_3D_Channel_Id::Temp_Gas, OSC_3D_Channel_Id::Press_Coll, OSC_3D_Channel_Id::Press_Diff }) {
        const int c = int(id);
        Check[size_t(c)]->setEnabled(!kr);
        Value[size_t(c)]->setEnabled(!kr);
        if (kr)
            Check[size_t(c)]->Set_Checked(false);
    }
    // The pressure group is disabled as a whole because both its channels are. The temperature
    // group stays enabled, as its other channel remains in use.
    Groups[1]->setEnabled(!kr);
    for (Vector_Item* item : Pressure_Scale)
        item->setEnabled(!kr);
}
