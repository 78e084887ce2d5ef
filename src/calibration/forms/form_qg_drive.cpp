/*
 * Builds the test drive window in code and keeps its controls in step with the Drive object, which
 * holds the state and decides what is enabled. User input and incoming engine speeds are passed to
 * Drive, and Show_State then copies the result back into the controls. The Showing flag keeps that
 * copying from being taken for typing. Language texts come from the function given to Set_Text and
 * are applied each time the window is shown; until then the captions set in the constructor stand.
 */
#include "calibration/forms/form_qg_drive.h"
#include "platform/forms/cfg_up_down.h"
#include "platform/forms/colour_qt.h"
#include "platform/forms/named_controls.h"
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
QSpinBox* Spin(QWidget* parent, const char* name, const Drive_Spin& spin)
{
    auto* box = Named<QSpinBox>(parent, QLatin1String(name));
    Typed_Spin_Entry(box);
    // The range goes in before the value, because a spin box clamps to its current range: with
    // Qt's default of 0 to 99, a start value of 3000 would end up as 99.
    box->setRange(spin.Minimum, spin.Maximum);
    box->setSingleStep(spin.Step);
    box->setValue(spin.Value);
    box->setMinimumWidth(80);
    return box;
}
} // namespace

TForm_QG_Drive::TForm_QG_Drive(QWidget* parent, Link_Timer_Factory* timers)
    : QDialog(parent)
    , Drive(timers ? *timers : static_cast<Link_Timer_Factory&>(Qt_Timers))
{
    setObjectName(QStringLiteral("Form_QG_Drive"));
    setWindowTitle(QStringLiteral("Test drive"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The radio buttons carry only a blank, as their captions are separate labels beside them; the
    // event filter makes those labels clickable. Both buttons share one parent, so Qt keeps them
    // mutually exclusive.
    RadioButton_Drive_RPM = Named<QRadioButton>(this, QStringLiteral("RadioButton_Drive_RPM"), QStringLiteral(" "));
    RadioButton_Drive_Speed = Named<QRadioButton>(this, QStringLiteral("RadioButton_Drive_Speed"), QStringLiteral(" "));
    RadioButton_Drive_RPM->setChecked(true);
    Label_Drive_RPM = Named<QLabel>(this, QStringLiteral("Label_Drive_RPM"), QStringLiteral("R.P.M."));
    Label_Drive_Speed = Named<QLabel>(this, QStringLiteral("Label_Drive_Speed"), QStringLiteral("Speed (Km/h)"));
    SpinEdit_Drive_RPM_From = Spin(this, "SpinEdit_Drive_RPM_From", Drive.RPM_From);
    SpinEdit_Drive_RPM_To = Spin(this, "SpinEdit_Drive_RPM_To", Drive.RPM_To);
    SpinEdit_Drive_Speed_From = Spin(this, "SpinEdit_Drive_Speed_From", Drive.Speed_From);
    SpinEdit_Drive_Speed_To = Spin(this, "SpinEdit_Drive_Speed_To", Drive.Speed_To);
    Button_Drive_Set = Named<QPushButton>(this, QStringLiteral("Button_Drive_Set"), QStringLiteral("Set"));
    auto* from = Named<QLabel>(this, QStringLiteral("Label_Drive_From"), QStringLiteral("From"));
    auto* to = Named<QLabel>(this, QStringLiteral("Label_Drive_To"), QStringLiteral("To"));
    grid->addWidget(from, 0, 2, Qt::AlignCenter);
    grid->addWidget(to, 0, 3, Qt::AlignCenter);
    grid->addWidget(RadioButton_Drive_RPM, 1, 0);
    grid->addWidget(Label_Drive_RPM, 1, 1);
    grid->addWidget(SpinEdit_Drive_RPM_From, 1, 2);
    grid->addWidget(SpinEdit_Drive_RPM_To, 1, 3);
    grid->addWidget(RadioButton_Drive_Speed, 2, 0);
    grid->addWidget(Label_Drive_Speed, 2, 1);
    grid->addWidget(SpinEdit_Drive_Speed_From, 2, 2);
    grid->addWidget(SpinEdit_Drive_Speed_To, 2, 3);
    grid->addWidget(Button_Drive_Set, 2, 4);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    Label_Drive_RPM_Current = Named<QLabel>(this, QStringLiteral("Label_Drive_RPM_Current"), QStringLiteral("0"));
    Label_Drive_RPM_Current->setAlignment(Qt::AlignCenter);
    QFont big = Label_Drive_RPM_Current->font();
    big.setPointSize(big.pointSize() * 2);
    Label_Drive_RPM_Current->setFont(big);
    layout->addWidget(Label_Drive_RPM_Current);

    Panel_Drive_Time = Named<QFrame>(this, QStringLiteral("Panel_Drive_Time"));
    Panel_Drive_Time->setFrameShape(QFrame::StyledPanel);
    // Without this the panel would not paint its own background, and the window colour that
    // Show_State puts into its palette would not show.
    Panel_Drive_Time->setAutoFillBackground(true);
    auto* panel = new QVBoxLayout(Panel_Drive_Time);
    Label_Drive_Time
        = Named<QLabel>(Panel_Drive_Time, QStringLiteral("Label_Drive_Time"), QStringLiteral("Dispersal time (sec)"));
    Label_Drive_Time->setAlignment(Qt::AlignCenter);
    Label_Drive_Current_Time
        = Named<QLabel>(Panel_Drive_Time, QStringLiteral("Label_Drive_Current_Time"), QStringLiteral("0.0"));
    Label_Drive_Current_Time->setAlignment(Qt::AlignCenter);
    QFont huge = Label_Drive_Current_Time->font();
    huge.setPointSize(huge.pointSize() * 4);
    huge.setBold(true);
    Label_Drive_Current_Time->setFont(huge);
    panel->addWidget(Label_Drive_Time);
    panel->addWidget(Label_Drive_Current_Time);
    // The stretch of 1 gives this panel the spare height when the window grows.
    layout->addWidget(Panel_Drive_Time, 1);

    for (QLabel* label : { Label_Drive_RPM, Label_Drive_Speed })
        label->installEventFilter(this);
    // The clicked signal comes from the user's click and not from setChecked, so code that checks
    // a button itself must also call Choose_Mode.
    connect(RadioButton_Drive_RPM, &QRadioButton::clicked, this, [this] {
        Drive.Choose_Mode(false);
        Show_State();
    });
    connect(RadioButton_Drive_Speed, &QRadioButton::clicked, this, [this] {
        Drive.Choose_Mode(true);
        Show_State();
    });
    // One helper wires all four boxes, each with its own Test_Drive setter. The setter pointer is
    // captured by value because the connection outlives this constructor.
    const auto spin = [this](QSpinBox* box, void (Test_Drive::*set)(int)) {
        connect(box, &QSpinBox::valueChanged, this, [this, set](int value) {
            // setValue emits valueChanged too, so without this test a refresh would feed its own
            // values back into Drive and call Show_State again from inside itself.
            if (Showing)
                return;
            (Drive.*set)(value);
            Show_State();
        });
    };
    spin(SpinEdit_Drive_RPM_From, &Test_Drive::Set_RPM_From);
    spin(SpinEdit_Drive_RPM_To, &Test_Drive::Set_RPM_To);
    spin(SpinEdit_Drive_Speed_From, &Test_Drive::Set_Speed_From);
    spin(SpinEdit_Drive_Speed_To, &Test_Drive::Set_Speed_To);
    connect(Button_Drive_Set, &QPushButton::clicked, this, [this] {
        Drive.Button_Drive_Set();
        Show_State();
    });
    resize(460, 300);
    // Has to come last, since Show_State uses nearly all the controls created above.
    Show_State();
}

TForm_QG_Drive::~TForm_QG_Drive() = default;

// Only stores the functions; the texts change at the next Apply_Texts, which runs when the window
// is shown.
void TForm_QG_Drive::Set_Text(std::function<QString(const QString&)> text, std::function<bool()> show_hints)
{
    Text = std::move(text);
    Show_Hints = std::move(show_hints);
}

void TForm_QG_Drive::Apply_Texts()
{
    if (!Text)
        return;
    setWindowTitle(Text(QStringLiteral("Form_Drive")));
    // Each key serves both as language key and as object name, so it must match the name given to
    // the control in the constructor.
    for (const char* key : { "Label_Drive_Time", "Label_Drive_Speed", "Label_Drive_RPM", "Label_Drive_From",
             "Label_Drive_To", "Button_Drive_Set" })
        Set_Named_Caption(this, QLatin1String(key), Text(QLatin1String(key)));
    // An empty Show_Hints counts as hints off; it is tested first because calling an empty
    // std::function throws. The setting is asked again on each activation.
    const bool hints = Show_Hints && Show_Hints();
    // The paragraph tag makes Qt treat the hint as rich text, which wraps long lines; escaping
    // keeps characters such as < in the translation visible. With hints off, the empty string
    // removes an earlier tooltip.
    Button_Drive_Set->setToolTip(hints
            ? QStringLiteral("<p>%1</p>").arg(Text(QStringLiteral("Button_Drive_Set_Hint")).toHtmlEscaped())
            : QString());
}

void TForm_QG_Drive::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Drive is activated before Show_State, so the controls show the state it has after activation.
void TForm_QG_Drive::FormActivate()
{
    Drive.Activate();
    Apply_Texts();
    Show_State();
}

void TForm_QG_Drive::closeEvent(QCloseEvent* event)
{
    Drive.Close();
    QDialog::closeEvent(event);
}

// Lets a press on a caption label act like a click on its radio button. The mode is passed on
// directly because setChecked emits no clicked signal, and returning true ends the handling of
// that press.
bool TForm_QG_Drive::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == Label_Drive_RPM || watched == Label_Drive_Speed)) {
        QRadioButton* radio = watched == Label_Drive_RPM ? RadioButton_Drive_RPM : RadioButton_Drive_Speed;
        radio->setChecked(true);
        Drive.Choose_Mode(radio == RadioButton_Drive_Speed);
        Show_State();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_QG_Drive::Drive_Update(int rpm)
{
    // Speeds that arrive while Drive is not open are dropped, leaving state and display as they
    // were.
    if (!Drive.Open)
        return;
    Drive.Drive_Update(rpm);
    Show_State();
}

// Copies the whole state of Drive into the window; called after every change, so it must not
// change Drive itself.
void TForm_QG_Drive::Show_State()
{
    Showing = true;
    // Every reply refreshes the window: a value that did not change leaves what the fitter is typing.
    Show_Spin_Value(SpinEdit_Drive_RPM_From, Drive.RPM_From.Value);
    Show_Spin_Value(SpinEdit_Drive_RPM_To, Drive.RPM_To.Value);
    Show_Spin_Value(SpinEdit_Drive_Speed_From, Drive.Speed_From.Value);
    Show_Spin_Value(SpinEdit_Drive_Speed_To, Drive.Speed_To.Value);
    Showing = false;

    SpinEdit_Drive_Speed_From->setEnabled(Drive.Speed_From_Enabled());
    Button_Drive_Set->setEnabled(Drive.Speed_From_Enabled());
    SpinEdit_Drive_Speed_To->setEnabled(Drive.Speed_To_Enabled());
    SpinEdit_Drive_RPM_From->setEnabled(Drive.RPM_Enabled());
    SpinEdit_Drive_RPM_To->setEnabled(Drive.RPM_Enabled());
    Panel_Drive_Time->setEnabled(Drive.Time_Enabled());

    Label_Drive_RPM_Current->setText(QString::number(Drive.Current_RPM));
    Label_Drive_Current_Time->setText(Drive.Time_Text());
    // The palette is copied, altered in one role and set again, so the panel's other colours stay
    // as they are.
    QPalette palette = Panel_Drive_Time->palette();
    palette.setColor(QPalette::Window, Colour_To_QColor(Drive.Panel_Colour));
    Panel_Drive_Time->setPalette(palette);
    // Indexed by the enum's numeric value, so the order here must follow Drive_Text_Colour, and a
    // new enumerator needs an entry or the index runs past the end.
    static const char* const Colours[] = { "green", "red", "aqua" };
    // Aqua text on the light panel needs a dark outline to read; a darker cyan does that.
    const char* colour = Colours[int(Drive.Text_Colour)];
    if (Drive.Text_Colour == Drive_Text_Colour::Aqua)
        colour = "darkcyan";
    // For aqua the style becomes "color: darkcyan;". It sets the text colour alone, so the large
    // bold font from the constructor stays.
    Label_Drive_Current_Time->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
}
