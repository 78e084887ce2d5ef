/*
 * Builds the oscilloscope page and runs its two uses: plotting and recording live values, and
 * playing back up to two recordings. OSC_Current_Data feeds the value boxes, Record_Writer and
 * Trace_Sets; Load_Playback fills the same Trace_Sets from files, and Draw_Frame paints them over
 * the cached Axes_Image. Selected (0 for none, else slot 1 or 2), Loaded and Slot_Path say what
 * the slots hold. Geometry has to be current before the axis rows and traces are rebuilt from it.
 * Initialised and Loading_Boxes keep changes made by the code itself from being stored as the
 * user's choice.
 */
#include "calibration/forms/oscilloscope_page.h"
#include "config/settings.h"
#include "platform/forms/cached_look.h"
#include "platform/forms/cfg_up_down.h"
#include "platform/forms/colour_qt.h"
#include "platform/forms/gauges.h"
#include "platform/forms/named_controls.h"
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace
{

// Indexed by channel in step with Channel_Caption and OSC_Channel_Table(), so the orders must
// agree. Channels that name the same group share one group box.
const char* const Group_Of_Channel[OSC_Channel_Count]
    = { "GroupBox_OSC_RPM", "GroupBox_OSC_Injection", "GroupBox_OSC_Injection", "GroupBox_OSC_Temperature",
          "GroupBox_OSC_Temperature", "GroupBox_OSC_Pressure", "GroupBox_OSC_Pressure", "GroupBox_OSC_Voltage" };
const char* const Channel_Caption[OSC_Channel_Count]
    = { "R.P.M.", "Gas", "Petrol", "Vaporizer", "Gas", "Differential", "Manifold", "Lambda" };

void Set_Base(QLineEdit* box, const QColor& colour)
{
    Set_Box_Base(box, colour);
}

// Blocks the toggled signal, so a button can be released from inside its own handler without
// running that handler again.
void Set_Checked_Quietly(QAbstractButton* button, bool on)
{
    const QSignalBlocker block(button);
    button->setChecked(on);
}

// A path the dialogs return must name a folder.
bool Has_Folder(const QString& path)
{
    // Qt paths use forward slashes on every platform, so "/data/a.osc" passes while a bare "a.osc"
    // is refused.
    return path.contains(QLatin1Char('/'));
}

} // namespace

namespace
{
// The channel column scrolls when a large font makes it taller than a small screen leaves for it; it is always as
// wide as the column needs beside a scroll bar, so no box is cut at the side.
class Side_Scroll : public QScrollArea
{
public:
    Side_Scroll(QWidget* column, QWidget* parent)
        : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("ScrollBox_OSC_Channels"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setWidget(column);
    }
    // The small minimum height lets the page shrink below the column's full height, at which point
    // the scroll bar takes over.
    QSize minimumSizeHint() const override { return { Column_Width(), 100 }; }
    QSize sizeHint() const override { return { Column_Width(), widget()->sizeHint().height() }; }

private:
    int Column_Width() const
    {
        // Room for the vertical bar is reserved even while it is hidden; with the horizontal bar
        // switched off, a narrower area would cut the boxes.
        return widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    }
};
} // namespace

Oscilloscope_Page::Oscilloscope_Page(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet_Oscilloscope"));
    auto* grid = new QGridLayout(this);

    // Left: the image and below it the recordings with their sliders.
    Panel_OSC = Named<QFrame>(this, QStringLiteral("Panel_OSC"));
    Panel_OSC->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QVBoxLayout(Panel_OSC);
    panel->setContentsMargins(2, 2, 2, 2);
    Image_OSC = Named<QLabel>(Panel_OSC, QStringLiteral("Image_OSC"), QStringLiteral(" "));
    // The label shows a pixmap made to its own size. With the usual policy that pixmap would
    // become the label's size hint and hold the page at its largest size.
    Image_OSC->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Image_OSC->setMinimumSize(400, 200);
    Image_OSC->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Resizes of the label reach eventFilter, which recomputes the geometry from it.
    Image_OSC->installEventFilter(this);
    panel->addWidget(Image_OSC, 1);
    auto* files = new QGridLayout;
    for (int s = 0; s < 2; ++s) {
        File_Name_Boxes[s] = Named<QLineEdit>(Panel_OSC, QStringLiteral("Edit_OSC_FileName_%1").arg(s + 1), {});
        File_Name_Boxes[s]->clear(); // empty until a recording is named
        File_Name_Boxes[s]->setReadOnly(true);
        File_Name_Boxes[s]->setFocusPolicy(Qt::NoFocus);
        File_Name_Boxes[s]->setMaximumWidth(220);
        File_Name_Boxes[s]->installEventFilter(this);
        File_Sliders[s] = Named<QSlider>(Panel_OSC, QStringLiteral("TrackBar_OSC_%1").arg(s + 1));
        File_Sliders[s]->setOrientation(Qt::Horizontal);
        // An enabled slider also marks a slot that plays a file: OSC_Redraw tests this to decide
        // whether to read the recordings again.
        File_Sliders[s]->setEnabled(false);
        files->addWidget(File_Name_Boxes[s], s, 0);
        files->addWidget(File_Sliders[s], s, 1);
        // Moving a slider makes its slot the selected one and reads both recordings again. Code
        // that resets a slider blocks its signals to avoid this.
        connect(File_Sliders[s], &QSlider::valueChanged, this, [this, s] {
            Select_Slot(s + 1);
            Load_Playback();
            OSC_Draw();
        });
    }
    CheckBox_OSC_File_Both = Named<QCheckBox>(Panel_OSC, QStringLiteral("CheckBox_OSC_File_Both"), tr("Both files"));
    CheckBox_OSC_File_Both->setEnabled(false);
    files->addWidget(CheckBox_OSC_File_Both, 2, 0);
    files->setColumnStretch(1, 1);
    panel->addLayout(files);
    grid->addWidget(Panel_OSC, 0, 0);

    // Right: the channels with their value boxes and scales, the grid, the buttons.
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    std::map<QString, QGridLayout*> groups;
    for (int c = 0; c < OSC_Channel_Count; ++c) {
        const QString group_name = QLatin1String(Group_Of_Channel[c]);
        if (!groups.count(group_name)) {
            // The value boxes inside change at every reply: the group's frame and title are kept as a picture.
            QGroupBox* box = new Cached_Look<QGroupBox>(Caption_From_Name(group_name), side);
            box->setObjectName(group_name);
            groups[group_name] = new QGridLayout(box);
            groups[group_name]->setContentsMargins(4, 2, 4, 2);
            groups[group_name]->setVerticalSpacing(1);
            column->addWidget(box);
        }
        QGridLayout* layout = groups[group_name];
        const QString name = QLatin1String(OSC_Channel_Table()[c].Name);
        // A new QGridLayout already reports one row, so the channels start in row 1 and row 0
        // stays free for the scale box that add_scale puts there.
        const int row = layout->rowCount();
        Channel_Labels[c] = Named<QLabel>(side, QStringLiteral("Label_OSC_") + name, QStringLiteral(" "));
        Channel_Labels[c]->setFixedSize(14, 14);
        Channel_Labels[c]->setAutoFillBackground(true);
        // A press on the colour swatch toggles the channel's check box, through eventFilter.
        Channel_Labels[c]->installEventFilter(this);
        Channel_Boxes[c] = Named<QCheckBox>(side, QStringLiteral("CheckBox_OSC_") + name, tr(Channel_Caption[c]));
        Value_Boxes[c] = Named<QLineEdit>(side, QStringLiteral("Edit_OSC_") + name, {});
        Value_Boxes[c]->clear(); // empty until a value arrives
        Value_Boxes[c]->setReadOnly(true);
        Value_Boxes[c]->setFocusPolicy(Qt::NoFocus);
        Value_Boxes[c]->setFixedWidth(60);
        Value_Boxes[c]->setAlignment(Qt::AlignRight);
        layout->addWidget(Channel_Labels[c], row, 0);
        layout->addWidget(Channel_Boxes[c], row, 1);
        layout->addWidget(Value_Boxes[c], row, 2);
        connect(Channel_Boxes[c], &QCheckBox::toggled, this, [this] { Store_Channel_Choice(); });
    }
    GroupBox_OSC_Pressure = side->findChild<QGroupBox*>(QStringLiteral("GroupBox_OSC_Pressure"));
    // Captures the local group map by reference, so it is usable only inside this constructor, and
    // only after the loop above has made the groups.
    const auto add_scale = [&](const char* group, QAbstractSpinBox* box) {
        QGridLayout* layout = groups[QLatin1String(group)];
        box->setFixedWidth(70);
        box->setToolTip(tr("Top of the axis"));
        layout->addWidget(box, 0, 3, Qt::AlignRight);
    };
    UpDown_OSC_Scale_RPM = Named<QSpinBox>(side, QStringLiteral("UpDown_OSC_Scale_RPM"));
    Typed_Spin_Entry(UpDown_OSC_Scale_RPM);
    UpDown_OSC_Scale_RPM->setRange(500, 8000);
    UpDown_OSC_Scale_RPM->setSingleStep(100);
    add_scale("GroupBox_OSC_RPM", UpDown_OSC_Scale_RPM);
    UpDown_OSC_Scale_mls = Named<QSpinBox>(side, QStringLiteral("UpDown_OSC_Scale_mls"));
    Typed_Spin_Entry(UpDown_OSC_Scale_mls);
    UpDown_OSC_Scale_mls->setRange(1, 32);
    add_scale("GroupBox_OSC_Injection", UpDown_OSC_Scale_mls);
    UpDown_OSC_Scale_Degree = Named<QDoubleSpinBox>(side, QStringLiteral("UpDown_OSC_Scale_Degree"));
    Typed_Spin_Entry(UpDown_OSC_Scale_Degree);
    UpDown_OSC_Scale_Degree->setRange(0.1, 154.0);
    UpDown_OSC_Scale_Degree->setDecimals(1);
    UpDown_OSC_Scale_Degree->setSingleStep(1.0);
    add_scale("GroupBox_OSC_Temperature", UpDown_OSC_Scale_Degree);
    UpDown_OSC_Scale_Bar = Named<QDoubleSpinBox>(side, QStringLiteral("UpDown_OSC_Scale_Bar"));
    Typed_Spin_Entry(UpDown_OSC_Scale_Bar);
    UpDown_OSC_Scale_Bar->setRange(0.01, 2.55);
    UpDown_OSC_Scale_Bar->setDecimals(2);
    UpDown_OSC_Scale_Bar->setSingleStep(0.1);
    add_scale("GroupBox_OSC_Pressure", UpDown_OSC_Scale_Bar);
    // Connected after the ranges are set: a spin box starts at 0, and raising it to the minimum
    // would otherwise already run the handlers.
    connect(UpDown_OSC_Scale_RPM, &QSpinBox::valueChanged, this, [this](int v) {
        Values.Scales.Max_RPM = v;
        Store_Settings();
        OSC_Redraw();
    });
    connect(UpDown_OSC_Scale_mls, &QSpinBox::valueChanged, this, [this](int v) {
        Values.Scales.Max_mls = v;
        Store_Settings();
        OSC_Redraw();
    });
    connect(UpDown_OSC_Scale_Degree, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        // The scale is kept in tenths of a degree: 15.3 in the box is stored as 153.
        Values.Scales.Max_Deg = qRound(v * 10);
        Store_Settings();
        OSC_Redraw();
    });
    connect(UpDown_OSC_Scale_Bar, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        // Kept in hundredths of a bar. Rounding matters here, since 2.55 * 100 comes out just
        // below 255 in floating point and truncation would store 254.
        Values.Scales.Max_Bar = qRound(v * 100);
        Store_Settings();
        OSC_Redraw();
    });

    auto* grid_box = new QGridLayout;
    CheckBox_OSC_View_Grid = Named<QCheckBox>(side, QStringLiteral("CheckBox_OSC_View_Grid"), tr("Grid"));
    auto* step_label = Named<QLabel>(side, QStringLiteral("Label_OSC_Step_Grid"), tr("Grid step"));
    TrackBar_OSC_Step_Grid = Named<QSlider>(side, QStringLiteral("TrackBar_OSC_Step_Grid"));
    TrackBar_OSC_Step_Grid->setOrientation(Qt::Horizontal);
    TrackBar_OSC_Step_Grid->setRange(1, OSC_Grid_Positions);
    TrackBar_OSC_Step_Grid->setPageStep(1);
    TrackBar_OSC_Step_Grid->setTickPosition(QSlider::TicksBelow);
    Edit_OSC_One_Pixel = Named<QLineEdit>(side, QStringLiteral("Edit_OSC_One_Pixel"), {});
    Edit_OSC_One_Pixel->setReadOnly(true);
    Edit_OSC_One_Pixel->setFocusPolicy(Qt::NoFocus);
    Edit_OSC_One_Pixel->setFixedWidth(84);
    Edit_OSC_One_Pixel->setToolTip(tr("Time per division"));
    Edit_OSC_One_Pixel->installEventFilter(this);
    grid_box->addWidget(CheckBox_OSC_View_Grid, 0, 0);
    grid_box->addWidget(step_label, 0, 1);
    grid_box->addWidget(Edit_OSC_One_Pixel, 0, 2);
    grid_box->addWidget(TrackBar_OSC_Step_Grid, 1, 0, 1, 3);
    column->addLayout(grid_box);
    connect(CheckBox_OSC_View_Grid, &QCheckBox::toggled, this, [this](bool on) {
        Values.View_Grid = on;
        Store_Settings();
        // The grid is painted into the axes image, so dropping that image is enough to have it
        // drawn anew; the traces do not change.
        Axes_Image = QImage();
        OSC_Draw();
    });
    connect(TrackBar_OSC_Step_Grid, &QSlider::valueChanged, this, [this](int v) {
        Values.Step_Grid = v;
        Store_Settings();
        Apply_Grid_Step();
        OSC_Redraw();
    });

    auto* buttons = new QGridLayout;
    Button_OSC_StartStop = Named<QPushButton>(side, QStringLiteral("Button_OSC_StartStop"), tr("&Start"));
    Button_OSC_StartStop->setCheckable(true);
    Button_OSC_Record = Named<QPushButton>(side, QStringLiteral("Button_OSC_Record"), tr("Record"));
    Button_OSC_Record->setCheckable(true);
    Button_OSC_Clear = Named<QPushButton>(side, QStringLiteral("Button_OSC_Clear"), tr("Clear"));
    Button_OSC_FromFile = Named<QPushButton>(side, QStringLiteral("Button_OSC_FromFile"), tr("From file"));
    Button_OSC_Test_Drive = Named<QPushButton>(side, QStringLiteral("Button_OSC_Test_Drive"), tr("Test drive"));
    Button_OSC_Test_Drive->setEnabled(false);
    Label_OSC_Record = Named<QLabel>(side, QStringLiteral("Label_OSC_Record"), tr("REC"));
    Label_OSC_Record->setAlignment(Qt::AlignCenter);
    Label_OSC_Record->setAutoFillBackground(true);
    Label_OSC_Record->setVisible(false);
    buttons->addWidget(Button_OSC_StartStop, 0, 0);
    buttons->addWidget(Button_OSC_Record, 0, 1);
    buttons->addWidget(Button_OSC_Clear, 1, 0);
    buttons->addWidget(Button_OSC_FromFile, 1, 1);
    buttons->addWidget(Button_OSC_Test_Drive, 2, 0);
    buttons->addWidget(Label_OSC_Record, 2, 1);
    column->addLayout(buttons);
    column->addStretch(1);
    // Listens to toggled rather than clicked, so From_File also stops the live view through
    // Start_Stop when it releases the button in code.
    connect(Button_OSC_StartStop, &QPushButton::toggled, this, [this](bool down) { Start_Stop(down); });
    connect(Button_OSC_Record, &QPushButton::toggled, this, [this](bool down) { Record_Pressed(down); });
    connect(Button_OSC_Clear, &QPushButton::clicked, this, [this] { Clear(); });
    connect(Button_OSC_FromFile, &QPushButton::clicked, this, [this] { From_File(); });
    connect(Button_OSC_Test_Drive, &QPushButton::clicked, this, [this] {
        if (Seams.Show_Test_Drive)
            Seams.Show_Test_Drive();
    });
    // Ticking the box copies the selected slot's channel choice to the other slot at once.
    connect(CheckBox_OSC_File_Both, &QCheckBox::toggled, this, [this] { Store_Channel_Choice(); });

    Timer_OSC_Record = new QTimer(this);
    Timer_OSC_Record->setSingleShot(true);
    // Two seconds of flash; a block written in the meantime starts the time again.
    Timer_OSC_Record->setInterval(2000);
    // After the lime flash of a written block the label shows the recording again while it goes on.
    connect(Timer_OSC_Record, &QTimer::timeout, this, &Oscilloscope_Page::Show_Recording_Label);
    Steady_Clock.start();

    grid->addWidget(new Side_Scroll(side, this), 0, 1);
    grid->setColumnStretch(0, 1);
    // The geometry comes first, because Show_Settings computes the axis rows and traces from it.
    Apply_Geometry();
    Show_Settings();
}

Oscilloscope_Page::~Oscilloscope_Page()
{
    OSC_Exit();
}

// Keeps a pointer to the settings, which must therefore stay alive as long as the page uses them.
// Values is read before Show_Settings, which copies it into the controls, and the selection goes
// back to slot 1.
void Oscilloscope_Page::OSC_Attach(Settings_Class& settings, Oscilloscope_Seams seams)
{
    Settings = &settings;
    Seams = std::move(seams);
    Values = OSC_Settings_Of(settings);
    Button_OSC_Test_Drive->setEnabled(bool(Seams.Show_Test_Drive));
    Initialised = false;
    Apply_Geometry();
    Selected = 1;
    Loaded = {};
    Show_Settings();
    Mark_Current_File();
}

// Swaps the seams and leaves Values alone. The controls are shown again because swatch colours and
// texts come from the seams.
void Oscilloscope_Page::OSC_Attach_Seams(Oscilloscope_Seams seams)
{
    Seams = std::move(seams);
    Button_OSC_Test_Drive->setEnabled(bool(Seams.Show_Test_Drive));
    Show_Settings();
}

void Oscilloscope_Page::OSC_Settings_Reloaded()
{
    // Nothing to read until OSC_Attach has supplied the settings.
    if (!Settings)
        return;
    Values = OSC_Settings_Of(*Settings);
    Show_Settings();
}

QColor Oscilloscope_Page::Colour(int item) const
{
    return Seams.Colour ? Seams.Colour(item) : QColor(Qt::black);
}

QString Oscilloscope_Page::Text(const char* key, const char* english) const
{
    return Seams.Text ? Seams.Text(QLatin1String(key), QString::fromUtf8(english)) : QString::fromUtf8(english);
}

QString Oscilloscope_Page::Lambda_Type() const
{
    return Seams.Lambda_Type ? Seams.Lambda_Type() : QString();
}

// Does nothing before settings are attached or while Show_Settings is filling the controls, so a
// half-loaded state is not written back.
void Oscilloscope_Page::Store_Settings()
{
    if (Settings && Initialised)
        OSC_Store_Settings(*Settings, Values);
}

void Oscilloscope_Page::Apply_Geometry()
{
    Geometry = OSC_Geometry::From_Image(Image_OSC->width(), Image_OSC->height());
}

void Oscilloscope_Page::Apply_Grid_Step()
{
    const OSC_Time_Grid grid = OSC_Time_Grid::Of(Values.Step_Grid, Geometry.Width);
    const QString text
        = OSC_Division_Text(grid, Spacing, Text("Text_OSC_Sample", "sample"), Text("Text_OSC_Samples", "samples"));
    // This runs at every live reply, and the text is mostly unchanged between two of them; leaving
    // early saves the repaint and the width check.
    if (Edit_OSC_One_Pixel->text() == text)
        return;
    Edit_OSC_One_Pixel->setText(text);
    Fit_One_Pixel_Width();
}

// The box widens but does not shrink back, so it keeps still while texts of different length
// follow each other. The 16 pixels leave room beside the text.
void Oscilloscope_Page::Fit_One_Pixel_Width()
{
    const int needed = Edit_OSC_One_Pixel->fontMetrics().horizontalAdvance(Edit_OSC_One_Pixel->text()) + 16;
    if (Edit_OSC_One_Pixel->width() < needed)
        Edit_OSC_One_Pixel->setFixedWidth(needed);
}

void Oscilloscope_Page::Show_Recording_Label()
{
    // Recording needs both buttons down: Record chooses the file and Start lets the samples flow.
    // The palette is built from the page's own, which also removes a lime flash.
    const bool recording = Button_OSC_Record->isChecked() && Button_OSC_StartStop->isChecked();
    QPalette colours = palette();
    if (recording)
        colours.setColor(QPalette::Window, Qt::red);
    Label_OSC_Record->setPalette(colours);
    Label_OSC_Record->setVisible(recording);
}

void Oscilloscope_Page::Show_Settings()
{
    Initialised = false;
    // Slot 2's channel choice is not kept in the settings; it starts as a copy of slot 1's
    // whenever the settings are shown.
    Set_2_Flags = Values.View;
    for (int c = 0; c < OSC_Channel_Count; ++c) {
        Set_Checked_Quietly(Channel_Boxes[c], Values.View[c]);
        QPalette swatch = Channel_Labels[c]->palette();
        swatch.setColor(QPalette::Window, Colour(OSC_Channel_Table()[c].Colour_Item));
        Channel_Labels[c]->setPalette(swatch);
    }
    {
        // Without the blockers every setValue would run its handler, with a store attempt and a
        // full redraw for each control. One OSC_Redraw at the end covers them together.
        const QSignalBlocker a(UpDown_OSC_Scale_mls), b(UpDown_OSC_Scale_RPM), c(UpDown_OSC_Scale_Degree),
            d(UpDown_OSC_Scale_Bar), e(CheckBox_OSC_View_Grid), f(TrackBar_OSC_Step_Grid);
        UpDown_OSC_Scale_mls->setValue(Values.Scales.Max_mls);
        UpDown_OSC_Scale_RPM->setValue(Values.Scales.Max_RPM);
        UpDown_OSC_Scale_Degree->setValue(Values.Scales.Max_Deg / 10.0);
        UpDown_OSC_Scale_Bar->setValue(Values.Scales.Max_Bar / 100.0);
        CheckBox_OSC_View_Grid->setChecked(Values.View_Grid);
        TrackBar_OSC_Step_Grid->setValue(Values.Step_Grid);
    }
    Initialised = true;
    Apply_Grid_Step();
    OSC_Redraw();
}

OSC_Flags Oscilloscope_Page::Flags_Of(int slot) const
{
    return slot == 2 ? Set_2_Flags : Values.View;
}

// Slot 2's flags live in the page alone; those of the other slots are Values.View and go to the
// settings.
void Oscilloscope_Page::Set_Flags(int slot, const OSC_Flags& flags)
{
    if (slot == 2)
        Set_2_Flags = flags;
    else {
        Values.View = flags;
        Store_Settings();
    }
}

void Oscilloscope_Page::Mark_File_Boxes()
{
    // While the live view runs or Record is down the boxes keep their colours, which is why
    // From_File marks them again after releasing the buttons. With Selected at 0 both turn white.
    if (!Button_OSC_StartStop->isChecked() && !Button_OSC_Record->isChecked())
        for (int s = 0; s < 2; ++s)
            Set_Base(File_Name_Boxes[s], s + 1 == Selected ? QColor(Qt::green) : QColor(Qt::white));
}

void Oscilloscope_Page::Mark_Current_File()
{
    Mark_File_Boxes();
    // The boxes are set one by one with their signals live. Without this flag the first toggle
    // would make Store_Channel_Choice save a mix of the old and new slot's flags.
    Loading_Boxes = true;
    const OSC_Flags flags = Flags_Of(Selected);
    for (int c = 0; c < OSC_Channel_Count; ++c)
        Channel_Boxes[c]->setChecked(flags[c]);
    Loading_Boxes = false;
}

void Oscilloscope_Page::Store_Channel_Choice()
{
    if (Loading_Boxes || !Initialised)
        return;
    OSC_Flags flags {};
    for (int c = 0; c < OSC_Channel_Count; ++c)
        flags[c] = Channel_Boxes[c]->isChecked();
    // With no slot selected the choice goes to slot 1. The other slot is 3 - slot: 2 for 1, and 1
    // for 2.
    const int slot = Selected == 2 ? 2 : 1;
    Set_Flags(slot, flags);
    if (CheckBox_OSC_File_Both->isChecked())
        Set_Flags(3 - slot, flags);
    OSC_Draw();
}

void Oscilloscope_Page::Select_Slot(int slot)
{
    Selected = slot;
    Mark_Current_File();
}

void Oscilloscope_Page::Update_Both()
{
    // The shared choice makes sense only with two loaded slots. The tick itself is left as it
    // stands.
    const bool both = Loaded[0] && Loaded[1];
    CheckBox_OSC_File_Both->setEnabled(both);
}

// A null pointer blanks the boxes of all channels; unknown temperatures blank just the two
// temperature channels.
void Oscilloscope_Page::Show_Values(const OSC_Values* values, bool temperatures_known)
{
    // A line edit repaints on every setText, the same text too; most channels keep their value between replies.
    for (int c = 0; c < OSC_Channel_Count; ++c) {
        const bool temperature = c == OSC_Temp_Vap || c == OSC_Temp_Gas;
        Show_Box_Text(*Value_Boxes[c],
            values && (temperatures_known || !temperature) ? OSC_Value_Text(c, (*values)[c]) : QString());
    }
}

// Returns the page to no selection and no recordings, and unlocks Start and Record, which playback
// had disabled. Both Start_Stop and Record_Pressed begin with it.
void Oscilloscope_Page::Clear()
{
    Selected = 0;
    Loaded = {};
    Spacing.Reset();
    Slot_Path = {};
    for (int s = 0; s < 2; ++s) {
        // Blocked, because a slider going back to 0 would select its slot and start a playback
        // load in the middle of the reset.
        const QSignalBlocker block(File_Sliders[s]);
        File_Sliders[s]->setValue(0);
        File_Sliders[s]->setEnabled(false);
        Set_Base(File_Name_Boxes[s], Qt::white);
    }
    // While Record is down, the first box names the file about to be written; Start also comes
    // through here and must not wipe it.
    if (!Button_OSC_Record->isChecked())
        File_Name_Boxes[0]->clear();
    File_Name_Boxes[1]->clear();
    Button_OSC_StartStop->setEnabled(true);
    Button_OSC_Record->setEnabled(true);
    CheckBox_OSC_File_Both->setEnabled(false);
    Show_Values(nullptr);
    OSC_Redraw();
}

void Oscilloscope_Page::Start_Stop(bool down)
{
    if (down) {
        // Clear has to come first, as it sets Selected and Loaded back to empty, and slot 1 is
        // then claimed for the live view.
        Clear();
        Selected = 1;
        // The live view is what slot 1 shows: after Stop its traces stay drawn.
        Loaded[0] = true;
        Apply_Grid_Step();
        Button_OSC_StartStop->setText(Text("Button_OSC_Stop", "&Stop"));
    } else {
        // The samples since the last block are kept in the recording.
        Flush_Recording();
        // The flush may just have begun a lime flash. Its timer is stopped, and
        // Show_Recording_Label below hides the label because Start is already up.
        Timer_OSC_Record->stop();
        Button_OSC_StartStop->setText(Text("Button_OSC_Start", "&Start"));
    }
    Show_Recording_Label();
    // Record is locked when the live view starts, so the file is chosen before Start; the first
    // block written unlocks it again.
    Button_OSC_Record->setEnabled(!down);
}

void Oscilloscope_Page::Store_File_Setting(const QString& path)
{
    if (!Settings)
        return;
    const QFileInfo info(path);
    // encodeName turns the path into the bytes of the platform's file name encoding; decodeName
    // reverses it when the path is offered in a dialog again.
    Settings->OSC_File_Path = QFile::encodeName(info.path());
    Settings->OSC_File_Name = QFile::encodeName(info.fileName());
    // The second key is not tried once the first has failed, and one report covers both. The
    // settings object holds the new names either way.
    const bool ok = Settings->Settings_Set_Key("OSC_File_Path", Settings->OSC_File_Path)
        && Settings->Settings_Set_Key("OSC_File_Name", Settings->OSC_File_Name);
    if (!ok && Seams.Report)
        Seams.Report(tr("The settings file could not be written: %1").arg(Settings->Settings_Error));
}

// Pressing the button only chooses and prepares the file; samples are added later by
// OSC_Current_Data. Releasing it writes what is still buffered. Each way out without a usable file
// releases the button again.
void Oscilloscope_Page::Record_Pressed(bool down)
{
    if (!down) {
        Flush_Recording();
        setFocus();
        return;
    }
    Clear();
    Button_OSC_StartStop->setEnabled(true);
    // Released quietly, since a normal release would re-enter this method with down false and
    // flush.
    const auto release = [this] { Set_Checked_Quietly(Button_OSC_Record, false); };
    QString folder, name;
    if (Settings) {
        folder = QFile::decodeName(Settings->OSC_File_Path);
        name = QFile::decodeName(Settings->OSC_File_Name);
        const QString own = Settings->Environment().Program_Folder + QStringLiteral("/Oscilloscope");
        const QFileInfo stored(OSC_Stored_Path(folder, name, own));
        folder = stored.path();
        name = stored.fileName();
    }
    const QString path = Seams.Ask_Save_Path ? Seams.Ask_Save_Path(folder, name) : QString();
    if (path.isEmpty() || !Has_Folder(path)) {
        release();
        return;
    }
    // Whatever an earlier recording left in the writer is dropped before the new path is set.
    Record_Writer.Clear();
    Record_Writer.Set_Path(path);
    Store_File_Setting(path);
    File_Name_Boxes[0]->setText(OSC_Shown_Name(QFileInfo(path).fileName()));
    // A new file needs no question, so the button stays down and recording is prepared.
    if (!QFile::exists(path))
        return;
    // Without the seam the answer is Cancel, so an existing file is not touched unasked.
    const Oscilloscope_Seams::Answer answer = Seams.Ask_Exists
        ? Seams.Ask_Exists(Text("Text_Save_In_File", "File Exist. (Yes - create new file, No - save in old file)"))
        : Oscilloscope_Seams::Answer::Cancel;
    if (answer == Oscilloscope_Seams::Answer::Cancel)
        release();
    else if (answer == Oscilloscope_Seams::Answer::Yes && !QFile::remove(path)) {
        if (Seams.Report)
            Seams.Report(tr("The oscilloscope file %1 could not be deleted. Choose another file.").arg(path));
        release();
    }
}

// Turns the writer's result into what the page shows. Nothing and Written return from the switch;
// Full and Failed break out of it to the shared end, which stops the recording but leaves the live
// view running.
void Oscilloscope_Page::Write_Block(OSC_Writer::Result result)
{
    switch (result) {
    case OSC_Writer::Result::Nothing:
        return;
    case OSC_Writer::Result::Written: {
        Button_OSC_Record->setEnabled(true);
        QPalette lime = Label_OSC_Record->palette();
        lime.setColor(QPalette::Window, Qt::green);
        Label_OSC_Record->setPalette(lime);
        Label_OSC_Record->setVisible(true);
        // Starting a running timer begins its interval again, so blocks close together keep the
        // label lime.
        Timer_OSC_Record->start();
        return;
    }
    case OSC_Writer::Result::Full:
        if (Seams.Report)
            Seams.Report(Text("Text_Full_File", "Too big oscilloscope file. Record is stoped"));
        break;
    case OSC_Writer::Result::Failed:
        if (Seams.Report)
            Seams.Report(tr("The oscilloscope file %1 could not be written (%2). Recording has stopped; "
                            "press Record to choose another file.")
                             .arg(Record_Writer.File_Path(), Record_Writer.Error));
        break;
    }
    // Quiet, so that Record_Pressed does not try another flush into the writer that has just
    // refused one.
    Set_Checked_Quietly(Button_OSC_Record, false);
    Button_OSC_Record->setEnabled(!Button_OSC_StartStop->isChecked());
    Label_OSC_Record->setVisible(false);
}

void Oscilloscope_Page::Flush_Recording()
{
    if (Button_OSC_Record->isChecked() && Record_Writer.Buffered() > 0)
        Write_Block(Record_Writer.Flush());
}

// Writes the buffered rest directly and ignores the result: going through Write_Block could raise
// a report or start the label timer while the page is being destroyed.
void Oscilloscope_Page::OSC_Exit()
{
    if (Button_OSC_Record->isChecked() && Record_Writer.Buffered() > 0)
        Record_Writer.Flush();
}

void Oscilloscope_Page::From_File()
{
    QString folder, name;
    if (Settings) {
        const QString own = Settings->Environment().Program_Folder + QStringLiteral("/Oscilloscope");
        const QFileInfo stored(OSC_Stored_Path(
            QFile::decodeName(Settings->OSC_File_Path), QFile::decodeName(Settings->OSC_File_Name), own));
        folder = stored.path();
        name = stored.fileName();
    }
    const QString path = Seams.Ask_Open_Path ? Seams.Ask_Open_Path(folder, name) : QString();
    if (path.isEmpty() || !Has_Folder(path)) {
        Button_OSC_StartStop->setEnabled(true);
        return;
    }
    // This reader only proves that the file opens and counts its samples; Load_Playback opens it
    // again by its path at each load.
    OSC_Reader reader;
    if (!reader.Open(path)) {
        if (Seams.Report)
            Seams.Report(tr("The oscilloscope file %1 could not be opened (%2).").arg(path, reader.Error));
        Button_OSC_StartStop->setEnabled(true);
        return;
    }
    const qint64 samples = reader.Samples();
    reader.Close();
    Set_Playback_File(path, samples);
    Store_File_Setting(path);
    // If the live view was running, this runs Start_Stop, which flushes the recording. Record must
    // still be down at that point, so it is released only afterwards.
    Button_OSC_StartStop->setChecked(false);
    Button_OSC_StartStop->setText(Text("Button_OSC_Start", "&Start"));
    // Start stays disabled until the page is cleared. OSC_Current_Data and OSC_Blank_Live_Values
    // read this state as playback and leave the value boxes alone.
    Button_OSC_StartStop->setEnabled(false);
    Set_Checked_Quietly(Button_OSC_Record, false);
    // Has to follow the release of Start, because Start_Stop enables Record when the live view
    // ends.
    Button_OSC_Record->setEnabled(false);
    // Opened while the live view ran, the box was not marked when it was selected.
    Mark_File_Boxes();
    Load_Playback();
    OSC_Draw();
}

// Loads into the selected slot, or into slot 1 after a clear. Clicking the other file name box
// first is what directs a second recording to slot 2.
void Oscilloscope_Page::Set_Playback_File(const QString& path, qint64 samples)
{
    if (Selected == 0) {
        Selected = 1;
        Mark_Current_File();
    }
    const int s = Selected - 1;
    Loaded[s] = true;
    Slot_Path[s] = path;
    // A recording keeps no times: its divisions are counted in samples.
    Spacing.Reset();
    Apply_Grid_Step();
    File_Name_Boxes[s]->setText(OSC_Shown_Name(QFileInfo(path).fileName()));
    {
        const QSignalBlocker block(File_Sliders[s]);
        File_Sliders[s]->setEnabled(true);
        // Slider positions are int, so a larger sample count is cut to the int maximum. Signals
        // are blocked because the caller loads the playback itself once everything is set.
        File_Sliders[s]->setRange(0, int(std::min<qint64>(samples, std::numeric_limits<int>::max())));
        File_Sliders[s]->setValue(0);
    }
    Update_Both();
}

// Reads both slots afresh from their slider positions. The boxes are blanked first and filled only
// if the selected recording gives a sample, so a value from an earlier position does not linger.
void Oscilloscope_Page::Load_Playback()
{
    Show_Values(nullptr);
    Axes = OSC_Axis_Rows(Geometry, Values.Scales);
    // The trace sets take the new geometry, scales and step before the recordings are read into
    // them.
    Trace_Sets.Rebuild(Geometry, Values.Scales, Values.Step_Grid, Axes.Lambda_Scale);
    // The slots below hold pointers into this array, so the readers have to live until
    // OSC_Load_Playback returns.
    std::array<OSC_Reader, 2> readers;
    std::array<OSC_Playback_Slot, 2> recordings {};
    for (int s = 0; s < 2; ++s) {
        // The live view's slot has no file: its traces give way to the recording.
        if (Loaded[s] && Slot_Path[s].isEmpty())
            Loaded[s] = false;
        if (!Loaded[s])
            continue;
        // A recording that went away ends as if it had run out.
        readers[s].Open(Slot_Path[s]);
        recordings[s] = { &readers[s], File_Sliders[s]->value() };
    }
    const OSC_Playback_Result shown = OSC_Load_Playback(Trace_Sets, recordings, Selected, Lambda_Type());
    if (shown.Has_Shown_Sample)
        Show_Values(&shown.Shown);
}

// The full refresh after a change of size, scale or grid step: axis rows, axes image and traces
// are computed again. Changes that leave the traces as they are call OSC_Draw alone.
void Oscilloscope_Page::OSC_Redraw()
{
    Axes = OSC_Axis_Rows(Geometry, Values.Scales);
    // The frame and scales are drawn again with the next frame (at the first show for a hidden page).
    Axes_Image = QImage();
    Trace_Sets.Rebuild(Geometry, Values.Scales, Values.Step_Grid, Axes.Lambda_Scale);
    if (File_Sliders[0]->isEnabled() || File_Sliders[1]->isEnabled())
        Load_Playback();
    OSC_Draw();
}

// Takes one set of live values. The boxes are filled only on a visible page that is not in
// playback, but recording and tracing do not depend on visibility, so switching to another page
// leaves no gap.
void Oscilloscope_Page::OSC_Current_Data(const OSC_Values& values, bool temperatures_known)
{
    if (isVisible() && Button_OSC_StartStop->isEnabled())
        Show_Values(&values, temperatures_known);
    if (Recording())
        Write_Block(Record_Writer.Add(values));
    if (Button_OSC_StartStop->isChecked()) {
        // The arrival time goes into Spacing before the grid text is made, so the text already
        // counts this reply. The page's own steady clock serves when no time seam is set.
        Spacing.Add(Seams.Now_Ms ? Seams.Now_Ms() : Steady_Clock.elapsed());
        Apply_Grid_Step();
        Trace_Sets.Add_Live(OSC_Plotted_Live(values, Lambda_Type()));
        OSC_Draw();
    }
}

void Oscilloscope_Page::OSC_Blank_Live_Values()
{
    // During playback the boxes belong to the recording and stay filled.
    if (Button_OSC_StartStop->isEnabled())
        Show_Values(nullptr);
}

QColor Oscilloscope_Page::Background() const
{
    // The button face colour is used while a skin is on and Colors_ON is off; otherwise the image
    // is transparent and what lies behind the label shows through.
    const bool face = Settings && Settings->Skin_On && !Settings->Colors_ON;
    return face ? palette().color(QPalette::Button) : QColor(Qt::transparent);
}

// Paints what stays the same from frame to frame: border, captions, scale labels and grid.
// Draw_Frame copies the result, so this runs again only after the image was dropped or its size
// changed.
void Oscilloscope_Page::Draw_Axes()
{
    const int w = Geometry.Width;
    const int h = Geometry.Height;
    Axes_Image = QImage(Geometry.Image_Width, Geometry.Image_Height, QImage::Format_ARGB32_Premultiplied);
    Axes_Image.fill(Background());
    QPainter p(&Axes_Image);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(QPen(Qt::black, 2));
    // Left side, bottom and right side; the top stays open.
    const QPoint frame[] = { { 20, 20 }, { 20, h + 30 }, { w + 80, h + 30 }, { w + 80, 20 } };
    p.drawPolyline(frame, 4);

    const auto text = [&](int x, int y, int colour_item, const QString& s) {
        p.setPen(Colour(colour_item));
        p.drawText(QRect(x, y, 60, 12), Qt::AlignLeft | Qt::AlignTop, s);
    };
    // Colour items: Color_Pet_Gas, Color_RPM, Color_Pressure, Color_Temperature.
    text(1, 1, 21, Text("Text_mls", "ms"));
    text(24, 1, 0, Text("Text_RPM", "RPM"));
    text(w + 57, 1, 4, Text("Text_Bar", "Bar"));
    text(w + 84, 1, 8, Text("Text_Degree", "°C"));
    const QString lean = Text("Text_Lean", "Lean");
    const QString rich = Text("Text_Rich", "Rich");
    for (const OSC_Axis_Row& row : Axes.Rows) {
        p.setPen(QPen(Qt::black, 1));
        // The ticks cross the border by 3 pixels on both sides, around x = 20 on the left and x =
        // w + 80 on the right.
        p.drawLine(17, row.Y, 23, row.Y);
        p.drawLine(w + 77, row.Y, w + 83, row.Y);
        // Half of the 12-pixel text cell, so the label is centred on its tick.
        const int y = row.Y - 6;
        text(1, y, 21, row.Mls);
        text(24, y, 0, row.RPM);
        text(w + 57, y, 4, row.Bar);
        // The last column is shared: a row marked lean or rich shows that word in place of the
        // temperature.
        text(w + 84, y, 8, row.Lean ? lean : row.Rich ? rich : row.Degree);
    }
    if (Values.View_Grid) {
        // From here the coordinates are those of the trace area, the same origin that Draw_Frame
        // uses for the traces.
        p.translate(OSC_Trace_Left, OSC_Trace_Top);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // Counted from the bottom up, so the first line lies on the zero line of the area, at y =
        // h.
        for (int k = 0; k <= Geometry.Divisions; ++k)
            p.drawLine(0, h - OSC_Division_Pixels * k, w - 1, h - OSC_Division_Pixels * k);
        p.drawLine(0, 0, 0, h);
        // Nine inner lines between the two borders drawn before and after the loop.
        for (int i = 1; i <= 9; ++i)
            p.drawLine(OSC_Time_Grid::Line_X(w, i), 0, OSC_Time_Grid::Line_X(w, i), h);
        p.drawLine(w - 1, 0, w - 1, h);
    }
}

void Oscilloscope_Page::OSC_Draw()
{
    // A hidden page notes the debt instead of painting. However many changes come in meanwhile,
    // showEvent then pays with a single frame.
    if (!isVisible()) {
        Draw_Pending = true;
        return;
    }
    Draw_Frame();
}

QImage Oscilloscope_Page::OSC_Image()
{
    // Brings a postponed frame up to date even while the page is hidden, so the caller does not
    // get an outdated picture.
    if (Draw_Pending)
        Draw_Frame();
    return Image_OSC->pixmap().toImage();
}

void Oscilloscope_Page::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (Draw_Pending)
        Draw_Frame();
}

void Oscilloscope_Page::Draw_Frame()
{
    Draw_Pending = false;
    // A dropped Axes_Image is null and has an empty size, so this one test catches both an
    // explicit reset and a resized label.
    if (Axes_Image.size() != QSize(Geometry.Image_Width, Geometry.Image_Height))
        Draw_Axes();
    // QImage shares its data until written to; the painter detaches this copy, and the cached axes
    // stay free of traces.
    QImage frame = Axes_Image;
    QPainter t(&frame);
    // Set before the translation, so it is given in image coordinates; the extra row keeps a trace
    // on the zero line visible.
    t.setClipRect(OSC_Trace_Left, OSC_Trace_Top, Geometry.Width, Geometry.Height + 1);
    t.translate(OSC_Trace_Left, OSC_Trace_Top);
    const auto draw_set = [&](int set, const OSC_Flags& shown, bool dashed) {
        if (Trace_Sets.Count < 1)
            return;
        // Count steps need Count + 1 points, and with Count below 1 there is no line to draw. The
        // same polygon is refilled for each channel.
        QPolygon line(Trace_Sets.Count + 1);
        for (int c = 0; c < OSC_Channel_Count; ++c) {
            if (!shown[c])
                continue;
            const QColor colour = Colour(OSC_Channel_Table()[c].Colour_Item);
            for (int k = 0; k <= Trace_Sets.Count; ++k)
                line[k] = QPoint(Trace_Sets.X[k], Trace_Sets.Set[set].Rows[c][k]);
            if (dashed) {
                t.setPen(QPen(colour, 1, Qt::DashDotLine));
                t.drawPolyline(line);
                continue;
            }
            // A solid trace is two pixels wide: the thin line drawn at the four corners of a 2 x 2 square gives
            // the same pixels as a wide pen at a small part of the cost of stroking it.
            t.setPen(QPen(colour, 1));
            for (const QPoint offset : { QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1) })
                t.drawPolyline(line.translated(offset));
        }
    };
    // The live view draws set 0 alone. Two loaded recordings are told apart by dashing the second,
    // while a recording that stands alone in slot 2 is drawn solid.
    if (Button_OSC_StartStop->isChecked())
        draw_set(0, Values.View, false);
    else if (Loaded[0] && Loaded[1]) {
        draw_set(0, Values.View, false);
        draw_set(1, Set_2_Flags, true);
    } else if (Loaded[0])
        draw_set(0, Values.View, false);
    else if (Loaded[1])
        draw_set(1, Set_2_Flags, false);
    // The painter must let go of the image before it is moved into the pixmap.
    t.end();
    Image_OSC->setPixmap(QPixmap::fromImage(std::move(frame)));
}

bool Oscilloscope_Page::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image_OSC && event->type() == QEvent::Resize) {
        const OSC_Geometry before = Geometry;
        Apply_Geometry();
        // Traces and grid text depend on the trace area alone, so a resize that leaves it
        // unchanged costs nothing here.
        if (before.Width != Geometry.Width || before.Height != Geometry.Height) {
            Apply_Grid_Step();
            OSC_Redraw();
        }
    } else if (watched == Edit_OSC_One_Pixel && event->type() == QEvent::FontChange) {
        // The configured font reaches the page after the text was set: the box widens for it.
        Fit_One_Pixel_Width();
    } else if (event->type() == QEvent::MouseButtonPress) {
        for (int c = 0; c < OSC_Channel_Count; ++c)
            if (watched == Channel_Labels[c] && Channel_Boxes[c]->isEnabled())
                Channel_Boxes[c]->toggle();
        for (int s = 0; s < 2; ++s)
            if (watched == File_Name_Boxes[s]) {
                // Selecting works on an empty slot too: it makes that slot the target of the next
                // From file.
                Select_Slot(s + 1);
                if (Loaded[s]) {
                    Load_Playback();
                    OSC_Draw();
                }
            }
    }
    // The event is passed on rather than consumed, so the watched controls still handle it
    // themselves.
    return QWidget::eventFilter(watched, event);
}
