/*
 * Lets the user play the part of the controller with sliders. A moved slider reaches
 * Slider_Changed, which stores its value in the Sim_Reply_Builder; Build_And_Decode then builds a
 * whole reply and passes it to the Decode link. The sensor boxes are filled from Live_State after
 * that, so they show decoded values and not slider positions. Set_Links has to supply both a
 * configuration and a map first, since without them there is no builder and slider moves do
 * nothing. A timer can move the common petrol slider by itself.
 */
#include "calibration/forms/form_sim.h"
#include "config/configuration.h"
#include "platform/forms/cfg_up_down.h"
#include "platform/forms/named_controls.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}
} // namespace

TForm_Sim::TForm_Sim(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Sim"));
    setWindowTitle(tr("Simulator"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* layout = new QHBoxLayout(this);
    auto* sensors = Named<QGroupBox>(this, QStringLiteral("GroupBox_Sim_Sensors"), tr("Sensors"));
    auto* sensor_grid = new QGridLayout(sensors);
    auto* petrol = Named<QGroupBox>(this, QStringLiteral("GroupBox_Sim_Petrol"), tr("Petrol (ms)"));
    auto* petrol_grid = new QGridLayout(petrol);

    // Builds one line of caption, slider and read-only box, and returns the slider while the box
    // goes out through edit. The range is set before the value, because a slider's default maximum
    // of 99 would cut a start value such as 10000.
    const auto row = [this](QGridLayout* grid, int r, const QString& caption, const QString& name, int minimum,
                         int maximum, int value, QLineEdit*& edit) {
        auto* label = new QLabel(caption, grid->parentWidget());
        auto* slider = Named<QSlider>(grid->parentWidget(), QStringLiteral("TrackBar_Sim_") + name);
        slider->setOrientation(Qt::Horizontal);
        slider->setRange(minimum, maximum);
        slider->setValue(value);
        slider->setMinimumWidth(180);
        edit = Named<QLineEdit>(grid->parentWidget(), QStringLiteral("Edit_Sim_") + name);
        edit->setReadOnly(true);
        edit->setFixedWidth(70);
        edit->setAlignment(Qt::AlignRight);
        grid->addWidget(label, r, 0);
        grid->addWidget(slider, r, 1);
        grid->addWidget(edit, r, 2);
        // Connected after setValue, so the start value does not call Slider_Changed while the
        // window is still being built. slider is captured by value because the local variable is
        // gone when the signal arrives.
        connect(slider, &QSlider::valueChanged, this, [this, slider] { Slider_Changed(slider); });
        return slider;
    };
    TrackBar_Sim_RPM
        = row(sensor_grid, 0, tr("RPM"), QStringLiteral("RPM"), 3750, Sim_RPM_Stopped, 10000, Edit_Sim_RPM);
    // The slider holds the crankshaft period: the speed rises towards the right.
    TrackBar_Sim_RPM->setInvertedAppearance(true);
    // Turns the keys and the wheel round as well, so that they agree with the reversed drawing.
    TrackBar_Sim_RPM->setInvertedControls(true);
    TrackBar_Sim_T_Vap = row(sensor_grid, 1, tr("Vaporizer (°C)"), QStringLiteral("T_Vap"), 0, 1023, 0, Edit_Sim_T_Vap);
    TrackBar_Sim_T_Gas = row(sensor_grid, 2, tr("Gas (°C)"), QStringLiteral("T_Gas"), 0, 1023, 0, Edit_Sim_T_Gas);
    TrackBar_Sim_T_Inside
        = row(sensor_grid, 3, tr("Inside (°C)"), QStringLiteral("T_Inside"), 0, 1023, 520, Edit_Sim_T_Inside);
    TrackBar_Sim_PressVap
        = row(sensor_grid, 4, tr("Gas pressure (bar)"), QStringLiteral("PressVap"), 0, 1023, 0, Edit_Sim_PressVap);
    TrackBar_Sim_PressCollect
        = row(sensor_grid, 5, tr("Manifold (bar)"), QStringLiteral("PressCollect"), 0, 1023, 0, Edit_Sim_PressCollect);
    // Has a box but no slider: the difference is read from Live_State and cannot be set directly.
    Edit_Sim_PressDiff = Named<QLineEdit>(sensors, QStringLiteral("Edit_Sim_PressDiff"));
    Edit_Sim_PressDiff->setReadOnly(true);
    Edit_Sim_PressDiff->setFixedWidth(70);
    Edit_Sim_PressDiff->setAlignment(Qt::AlignRight);
    sensor_grid->addWidget(new QLabel(tr("Difference (bar)"), sensors), 6, 0);
    sensor_grid->addWidget(Edit_Sim_PressDiff, 6, 2);
    TrackBar_Sim_power = row(sensor_grid, 7, tr("Power (V)"), QStringLiteral("power"), 0, 1023, 600, Edit_Sim_power);
    TrackBar_Sim_Liambda
        = row(sensor_grid, 8, tr("Lambda (V)"), QStringLiteral("Liambda"), 0, 1023, 512, Edit_Sim_Liambda);
    sensor_grid->setRowStretch(9, 1);

    TrackBar_Sim_Petrol
        = row(petrol_grid, 0, tr("All"), QStringLiteral("Petrol"), 0, Sim_Petrol_Max, 0, Edit_Sim_Petrol);
    // Names and captions count from 1 while the arrays count from 0: i = 0 makes Fors1 in grid row
    // 1, below the common slider in row 0.
    for (int i = 0; i < 6; ++i)
        TrackBar_Sim_Fors[size_t(i)] = row(petrol_grid, i + 1, QString::number(i + 1),
            QStringLiteral("Fors%1").arg(i + 1), 0, Sim_Petrol_Max, 0, Edit_Sim_Fors[size_t(i)]);

    auto* automatic = new QGridLayout;
    CheckBox_Sim_Auto = Named<QCheckBox>(petrol, QStringLiteral("CheckBox_Sim_Auto"), tr("Automatic"));
    CheckBox_Sim_Back = Named<QCheckBox>(petrol, QStringLiteral("CheckBox_Sim_Back"), tr("Back"));
    CheckBox_Sim_Back->setChecked(true);
    Edit_Sim_Speed = Named<QSpinBox>(petrol, QStringLiteral("Edit_Sim_Speed"));
    Typed_Spin_Entry(Edit_Sim_Speed);
    Edit_Sim_Speed->setRange(10, 1000);
    Edit_Sim_Speed->setSingleStep(10);
    Edit_Sim_Speed->setValue(50);
    Edit_Sim_Speed->setSuffix(tr(" ms"));
    Edit_Sim_Step = Named<QSpinBox>(petrol, QStringLiteral("Edit_Sim_Step"));
    Typed_Spin_Entry(Edit_Sim_Step);
    Edit_Sim_Step->setRange(10, 1000);
    Edit_Sim_Step->setSingleStep(10);
    Edit_Sim_Step->setValue(100);
    Edit_Sim_Step->setSuffix(tr(" µs"));
    automatic->addWidget(CheckBox_Sim_Auto, 0, 0);
    automatic->addWidget(Edit_Sim_Speed, 0, 1);
    automatic->addWidget(CheckBox_Sim_Back, 1, 0);
    automatic->addWidget(Edit_Sim_Step, 1, 1);
    petrol_grid->addLayout(automatic, 7, 0, 1, 3);
    petrol_grid->setRowStretch(8, 1);

    Button_Sim_Apply = Named<QPushButton>(this, QStringLiteral("Button_Sim_Apply"), tr("Apply"));
    auto* right = new QVBoxLayout;
    right->addWidget(petrol, 1);
    right->addWidget(Button_Sim_Apply, 0, Qt::AlignRight);
    layout->addWidget(sensors, 1);
    layout->addLayout(right, 1);

    Timer_Sim_Auto_Fors = new QTimer(this);
    Timer_Sim_Auto_Fors->setObjectName(QStringLiteral("Timer_Sim_Auto_Fors"));
    connect(Timer_Sim_Auto_Fors, &QTimer::timeout, this, &TForm_Sim::Timer_Sim_Auto_ForsTimer);
    connect(Button_Sim_Apply, &QPushButton::clicked, this, &TForm_Sim::Button_Sim_ApplyClick);
    // Runs for setChecked too, so unticking the box from Sim_Init_From_Config or closeEvent also
    // stops the timer. Ticking it starts the sweep from zero petrol and applies the sensor sliders
    // before the first tick.
    connect(CheckBox_Sim_Auto, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            Timer_Sim_Auto_Fors->stop();
            return;
        }
        TrackBar_Sim_Petrol->setValue(0);
        Timer_Sim_Auto_Fors->setInterval(Edit_Sim_Speed->value());
        Button_Sim_ApplyClick();
        Timer_Sim_Auto_Fors->start();
    });
    resize(760, 420);
}

TForm_Sim::~TForm_Sim() = default;

// The builder exists only when both pointers are set, and the other methods test Sim before using
// it. The Configuration and Live pointers are kept in L and read later, so their objects must
// outlive their use here.
void TForm_Sim::Set_Links(Sim_Window_Links links)
{
    L = std::move(links);
    Sim = L.Configuration && L.Map ? std::make_unique<Sim_Reply_Builder>(*L.Configuration, *L.Map, L.Decoders)
                                   : nullptr;
}

// The order matters: Sim_Init_From_Config moves the sliders with their signals blocked, so the
// loop after it has to call Slider_Changed by hand to bring the builder and the boxes into line.
// The six cylinder sliders are not in the loop because the common petrol slider sets them. The
// window is shown first, since its frame size, used below for placing it, is not known before
// that.
void TForm_Sim::Open(QWidget* main_window)
{
    show();
    if (L.Opened)
        L.Opened();
    Sim_Init_From_Config();
    // The manifold goes with the gas pressure, so that the first reply already holds what the sliders show.
    for (QSlider* slider :
        { TrackBar_Sim_RPM, TrackBar_Sim_T_Gas, TrackBar_Sim_T_Vap, TrackBar_Sim_T_Inside, TrackBar_Sim_PressCollect,
            TrackBar_Sim_PressVap, TrackBar_Sim_power, TrackBar_Sim_Liambda, TrackBar_Sim_Petrol })
        Slider_Changed(slider);
    if (!main_window)
        return;
    const QRect main = main_window->frameGeometry();
    if (main_window->isMaximized()) {
        if (const QScreen* screen = main_window->screen())
            move(screen->availableGeometry().center() - rect().center());
    } else {
        // Below the main window where there is room; otherwise as low as the screen lets the whole window show.
        QPoint at(main.left(), main.bottom() + 1);
        // The largest allowed position is the screen edge less the window size. With a screen area
        // from 0 to 1079 and a window 460 high, the limit is 1079 + 1 - 460 = 620, so a main
        // window ending at 899 gives 900, cut to 620. std::max keeps the upper limit from falling
        // below the lower one when the window is larger than the screen, which std::clamp does not
        // allow.
        if (const QScreen* screen = main_window->screen()) {
            const QRect area = screen->availableGeometry();
            const QSize size = frameGeometry().size();
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
            at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
        }
        move(at);
    }
}

// Prepares the builder and the slider positions but sends no reply; Open does that afterwards. The
// speed, inside temperature, power and lambda sliders keep their last values.
void TForm_Sim::Sim_Init_From_Config()
{
    if (Sim)
        Sim->Reset();
    // Done before the sliders move, so that no sweep tick works on them afterwards.
    CheckBox_Sim_Auto->setChecked(false);
    // Blocks the slider's signals for one call, as each change would otherwise build and decode a
    // reply from half-set values.
    const auto place = [](QSlider* slider, int value) {
        const QSignalBlocker block(slider);
        slider->setValue(value);
    };
    const Sim_Decoders& d = L.Decoders;
    // The sliders hold sensor codes; where the code falls as the value rises (a temperature table usually does),
    // the slider is turned round so that every value rises towards the right.
    const auto follow = [](QSlider* slider, bool falling) {
        slider->setInvertedAppearance(falling);
        slider->setInvertedControls(falling);
    };
    if (d.Temperature_Code) {
        // Two points are enough to find the direction: a code of 200 at 1000 and 800 at 0 counts
        // as falling. Equal codes leave the slider unturned.
        const bool falling = d.Temperature_Code(1000) < d.Temperature_Code(0);
        for (QSlider* slider : { TrackBar_Sim_T_Vap, TrackBar_Sim_T_Gas, TrackBar_Sim_T_Inside })
            follow(slider, falling);
    }
    if (d.Pressure_Code) {
        const bool falling = d.Pressure_Code(200) < d.Pressure_Code(0);
        for (QSlider* slider : { TrackBar_Sim_PressVap, TrackBar_Sim_PressCollect })
            follow(slider, falling);
    }
    if (L.Configuration) {
        const Configuration_Class& c = *L.Configuration;
        if (d.Temperature_Code) {
            place(TrackBar_Sim_T_Vap, d.Temperature_Code(500));
            place(TrackBar_Sim_T_Gas, d.Temperature_Code(c.Sup_Temp_Gas * 10));
        }
        if (d.Pressure_Code) {
            // The gas pressure is placed above the manifold by the configured difference. With
            // Sup_Coll_Press 10 and Sup_Diff_Press 12, the sliders get the codes for 220 and 100.
            place(TrackBar_Sim_PressVap, d.Pressure_Code((c.Sup_Coll_Press + c.Sup_Diff_Press) * 10));
            place(TrackBar_Sim_PressCollect, d.Pressure_Code(c.Sup_Coll_Press * 10));
        }
    }
    place(TrackBar_Sim_Petrol, 0);
}

// Calls Slider_Changed even though nothing moved, so each slider listed gives a fresh reply. The
// petrol sliders are left out: applying the common one would overwrite times set for single
// cylinders.
void TForm_Sim::Button_Sim_ApplyClick()
{
    for (QSlider* slider : { TrackBar_Sim_RPM, TrackBar_Sim_Liambda, TrackBar_Sim_PressVap, TrackBar_Sim_PressCollect,
             TrackBar_Sim_T_Vap, TrackBar_Sim_T_Gas })
        Slider_Changed(slider);
}

void TForm_Sim::Timer_Sim_Auto_ForsTimer()
{
    if (!Sim)
        return;
    // Moving the slider is what sends the reply, through valueChanged and Slider_Changed. If
    // Sweep_Tick returns the present value, no signal is emitted and no reply is built.
    TrackBar_Sim_Petrol->setValue(
        Sim->Sweep_Tick(TrackBar_Sim_Petrol->value(), Edit_Sim_Step->value(), CheckBox_Sim_Back->isChecked()));
    // Read again on each tick, so a new speed typed during the sweep takes effect from the next
    // one.
    Timer_Sim_Auto_Fors->setInterval(Edit_Sim_Speed->value());
}

// Work_State has to be set before Sim_Build_Reply. A missing link counts as state 0 and so gives
// gas as well.
void TForm_Sim::Build_And_Decode()
{
    if (!Sim)
        return;
    const int state = L.Work_State ? L.Work_State() : 0;
    // Before the first reply the controller has no work state yet: the simulator starts on gas.
    Sim->Work_State = state == 0 ? Work_State_Gas : state;
    Sim->Sim_Build_Reply();
    if (L.Decode)
        L.Decode(Sim->Reply);
}

// Pressures are held in hundredths, so 125 is shown as 1.25.
void TForm_Sim::Show_Pressures()
{
    if (!L.Live)
        return;
    Edit_Sim_PressVap->setText(Fixed(L.Live->Vaporizer_Pressure / 100.0, 2));
    Edit_Sim_PressCollect->setText(Fixed(L.Live->Manifold_Pressure / 100.0, 2));
    Edit_Sim_PressDiff->setText(Fixed(L.Live->Pressure_Difference / 100.0, 2));
}

// Takes the times from the sliders and not from Live_State. They are in microseconds: 2500 is
// shown as 2.50 ms.
void TForm_Sim::Show_Petrol()
{
    Edit_Sim_Petrol->setText(Fixed(TrackBar_Sim_Petrol->value() / 1000.0, 2));
    for (size_t i = 0; i < TrackBar_Sim_Fors.size(); ++i)
        Edit_Sim_Fors[i]->setText(Fixed(TrackBar_Sim_Fors[i]->value() / 1000.0, 2));
}

// Tells the sliders apart by pointer, stores the value, then sends one reply and refreshes the
// boxes. A slider that is not one of this window's is ignored.
void TForm_Sim::Slider_Changed(QSlider* slider)
{
    if (!Sim)
        return;
    const int v = slider->value();
    const Live_State* live = L.Live;
    if (slider == TrackBar_Sim_RPM) {
        Sim->Set_RPM(v);
    } else if (slider == TrackBar_Sim_T_Vap) {
        Sim->Set_T_Vap(v);
    } else if (slider == TrackBar_Sim_T_Gas) {
        Sim->Set_T_Gas(v);
    } else if (slider == TrackBar_Sim_T_Inside) {
        Sim->Set_T_Inside(v);
    } else if (slider == TrackBar_Sim_PressVap) {
        Sim->Set_Press_Vap(v);
    } else if (slider == TrackBar_Sim_PressCollect) {
        Sim->Set_Press_Collect(v);
    } else if (slider == TrackBar_Sim_power) {
        Sim->Set_Power(v);
    } else if (slider == TrackBar_Sim_Liambda) {
        Sim->Set_Lambda(v);
    } else if (slider == TrackBar_Sim_Petrol) {
        // Each setValue calls this method again at once for that cylinder, and the flag makes the
        // nested call return before it builds a reply.
        Copying_Petrol = true;
        for (QSlider* cylinder : TrackBar_Sim_Fors)
            cylinder->setValue(v);
        Copying_Petrol = false;
        // A cylinder slider already standing at v emits no signal, so the builder is given all six
        // values here whatever the sliders did.
        for (int i = 0; i < 6; ++i)
            Sim->Set_Petrol(i + 1, v);
    } else {
        const auto at = std::find(TrackBar_Sim_Fors.begin(), TrackBar_Sim_Fors.end(), slider);
        if (at == TrackBar_Sim_Fors.end())
            return;
        // The builder counts cylinders from 1: the third slider is at offset 2 and becomes
        // cylinder 3.
        Sim->Set_Petrol(int(at - TrackBar_Sim_Fors.begin()) + 1, v);
        if (Copying_Petrol)
            return;
    }
    Build_And_Decode();
    // Without live data the reply has still been sent, but no box is refreshed, the petrol ones
    // included.
    if (!live)
        return;
    // Read only after Build_And_Decode, so that what the Decode link writes to the live state is
    // shown in the same call.
    Edit_Sim_RPM->setText(QString::number(live->Engine_Speed));
    Edit_Sim_T_Vap->setText(Fixed(live->Vaporizer_Temperature / 10.0, 1));
    Edit_Sim_T_Gas->setText(Fixed(live->Gas_Temperature / 10.0, 1));
    Edit_Sim_T_Inside->setText(Fixed(live->Controller_Temperature / 10.0, 1));
    Edit_Sim_power->setText(Fixed(live->Power_Input / 100.0, 2));
    Edit_Sim_Liambda->setText(Fixed(live->Lambda_Input / 100.0, 2));
    Show_Pressures();
    Show_Petrol();
}

// The sweep is stopped before Closed is called, so no further tick sends a reply once the program
// has been told.
void TForm_Sim::closeEvent(QCloseEvent* event)
{
    Timer_Sim_Auto_Fors->stop();
    CheckBox_Sim_Auto->setChecked(false);
    if (L.Closed)
        L.Closed();
    QDialog::closeEvent(event);
}

// True means the key is used up, even when its link is not set; false leaves the key to the
// caller.
bool TForm_Sim::Key_Command(int key)
{
    if (key == Qt::Key_F) {
        if (L.Toggle_Main_Maximised)
            L.Toggle_Main_Maximised();
        return true;
    }
    if (key == Qt::Key_F10) {
        if (L.Main_F10)
            L.Main_F10();
        return true;
    }
    return false;
}
