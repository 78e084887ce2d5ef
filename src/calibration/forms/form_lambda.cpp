/*
 * Edits the lambda corrector's settings and draws its live input and output signals. A change made
 * by the user takes one path: From_Controls reads the widgets into a setting, a rule may adjust
 * it, and Edited shows it again and hands it to the corrector and the configuration. Show_Setting
 * raises filling_ while it writes the widgets, so their change signals do not start that path
 * again. Showing the dialog loads the configuration, hiding it stores the corrector's setting
 * there. Lambda_Update_Signals adds a point to each trace and is ignored while the dialog is
 * closed.
 */
#include "calibration/forms/form_lambda.h"
#include "platform/forms/cfg_up_down.h"

#include "calibration/lambda_dialog_rules.h"
#include "platform/forms/control_font.h"
#include "platform/forms/named_controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

constexpr int Signal_Width = 500;
constexpr int Signal_Height = 80;
const QColor Aqua(0, 255, 255);
const QColor Purple(128, 0, 128);

// The size is fixed because the drawing methods make their bitmaps exactly as large as the label.
QLabel* Image(QWidget* parent, const char* name, int width, int height)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QLatin1String(name));
    image->setFixedSize(width, height);
    return image;
}

QLabel* Named_Label(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(QLatin1String(text), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Looks like the editable boxes beside it but only displays: it is read-only and cannot take the
// focus.
QLineEdit* Fixed_Edit(QWidget* parent, const char* name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setMaximumWidth(48);
    return edit;
}

// The zone-1 limit is kept in 0.1 ms and shown in ms.
class Tenths_Box : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    // A value of 40 is shown as "4.0".
    QString textFromValue(int value) const override { return QString::number(value / 10.0, 'f', 1); }
    int valueFromText(const QString& text) const override
    {
        // The C locale expects a point, so a typed comma is replaced first: "6,3" becomes 6.3 and
        // then 63. Rounding is needed because a decimal fraction times 10 may land just below the
        // whole number. Text that is no number reads as 0, which the box then raises to its
        // minimum.
        return int(std::lround(QLocale::c().toDouble(QString(text).replace(',', '.')) * 10));
    }
    // The standard check accepts whole numbers only and would refuse the decimal separator while
    // typing.
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
};

} // namespace

// Builds the widgets, connects them, and only then fills them from a default setting, so the start
// values set along the way cause no edits. The object names matter beyond the constructor:
// Apply_Texts finds many of the widgets by them.
TForm_Lambda::TForm_Lambda(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Lambda"));
    setWindowTitle(QStringLiteral("Lambda sensor corrector"));
    auto* column = new QVBoxLayout(this);

    // Live signals.
    auto* signals_box = new QGroupBox(this);
    signals_box->setObjectName(QStringLiteral("Panel_Lambda_Signals"));
    auto* sig = new QGridLayout(signals_box);
    input_label_ = new QLabel(QStringLiteral("Input signal"), signals_box);
    input_label_->setObjectName(QStringLiteral("Label_Lambda_Input"));
    input_period_ = new QLabel(QStringLiteral("Period (s)"), signals_box);
    input_period_->setObjectName(QStringLiteral("Label_Lambda_Input_Period"));
    input_ = Image(signals_box, "Image_Lambda_Input", Signal_Width, Signal_Height);
    output_label_ = new QLabel(QStringLiteral("Output signal"), signals_box);
    output_label_->setObjectName(QStringLiteral("Label_Lambda_Output"));
    output_ = Image(signals_box, "Image_Lambda_Output", Signal_Width, Signal_Height);
    scan_width_ = new QSlider(Qt::Vertical, signals_box);
    scan_width_->setObjectName(QStringLiteral("TrackBar_Lambda_Scan"));
    // The slider's value is the number of points kept for each signal, so a larger one shows a
    // longer stretch of time.
    scan_width_->setRange(10, 500);
    scan_width_->setValue(300);
    sig->addWidget(input_label_, 0, 0);
    sig->addWidget(input_period_, 0, 1, 1, 2, Qt::AlignRight);
    sig->addWidget(input_, 1, 0, 1, 2);
    sig->addWidget(output_label_, 2, 0, 1, 2);
    sig->addWidget(output_, 3, 0, 1, 2);
    sig->addWidget(scan_width_, 1, 2, 3, 1);
    column->addWidget(signals_box);

    auto* toggle = new QPushButton(QStringLiteral("Hide corrector settings"), this);
    toggle->setObjectName(QStringLiteral("Button_Lambda_Correct_CFG"));
    toggle->setCheckable(true);
    settings_toggle_ = toggle;
    column->addWidget(toggle);

    auto* settings = new QWidget(this);
    auto* settings_row = new QHBoxLayout(settings);
    settings_row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* mode = new QGroupBox(QStringLiteral("Corrector work mode"), settings);
    mode->setObjectName(QStringLiteral("GroupBox_Lambda_Mode"));
    auto* mode_box = new QVBoxLayout(mode);
    translation_ = new QRadioButton(QStringLiteral("Translation"), mode);
    translation_->setObjectName(QStringLiteral("RadioButton_Lambda_Translation"));
    emulation_ = new QRadioButton(QStringLiteral("Emulation"), mode);
    emulation_->setObjectName(QStringLiteral("RadioButton_Lambda_Emulation"));
    correction_ = new QRadioButton(QStringLiteral("Correction"), mode);
    correction_->setObjectName(QStringLiteral("RadioButton_Lambda_Correction"));
    // The three buttons share a parent, which makes them exclude each other; the sign buttons
    // further down form their own set inside the correction group.
    translation_->setChecked(true);
    for (QRadioButton* r : { translation_, emulation_, correction_ })
        mode_box->addWidget(r);
    left->addWidget(mode);
    work_ = new QGroupBox(QStringLiteral("Work on"), settings);
    work_->setObjectName(QStringLiteral("GroupBox_Lambda_Work"));
    auto* work_box = new QVBoxLayout(work_);
    gas_ = new QCheckBox(QStringLiteral("Gas"), work_);
    gas_->setObjectName(QStringLiteral("CheckBox_Lambda_Gas"));
    gas_->setChecked(true);
    petrol_ = new QCheckBox(QStringLiteral("Petrol"), work_);
    petrol_->setObjectName(QStringLiteral("CheckBox_Lambda_Petrol"));
    work_box->addWidget(gas_);
    work_box->addWidget(petrol_);
    left->addWidget(work_);
    left->addStretch();
    settings_row->addLayout(left);

    settings_panel_ = new QWidget(settings);
    settings_panel_->setObjectName(QStringLiteral("Panel_Lambda_Settings"));
    auto* panel = new QVBoxLayout(settings_panel_);
    emulation_group_ = new QGroupBox(QStringLiteral("Settings emulation mode"), settings_panel_);
    emulation_group_->setObjectName(QStringLiteral("GroupBox_Lambda_Set_Emulation"));
    auto* emu = new QGridLayout(emulation_group_);
    period_ = new QSpinBox(emulation_group_);
    Typed_Spin_Entry(period_);
    period_->setObjectName(QStringLiteral("UpDown_Lambda_Period"));
    period_->setRange(10, 4000);
    period_->setSingleStep(10);
    period_bar_ = new QSlider(Qt::Horizontal, emulation_group_);
    period_bar_->setObjectName(QStringLiteral("TrackBar_Lambda_Period"));
    // The slider counts in tens of milliseconds: its 1 to 400 covers the box's 10 to 4000.
    period_bar_->setRange(1, 400);
    duty_ = new QSpinBox(emulation_group_);
    Typed_Spin_Entry(duty_);
    duty_->setObjectName(QStringLiteral("UpDown_Lambda_DutyCycle"));
    duty_->setRange(5, 95);
    duty_bar_ = new QSlider(Qt::Horizontal, emulation_group_);
    duty_bar_->setObjectName(QStringLiteral("TrackBar_Lambda_DutyCycle"));
    duty_bar_->setRange(5, 95);
    preview_ = Image(emulation_group_, "Image_Lambda_Emul", 300, 60);
    emu->addWidget(Named_Label(emulation_group_, "Label_Lambda_Set_Emul_Period", "Period (ms)"), 0, 0);
    emu->addWidget(period_, 0, 1);
    emu->addWidget(period_bar_, 0, 2);
    emu->addWidget(Named_Label(emulation_group_, "Label_Lambda_Set_Emul_DutyCycle", "Duty Cycle (%)"), 1, 0);
    emu->addWidget(duty_, 1, 1);
    emu->addWidget(duty_bar_, 1, 2);
    emu->addWidget(preview_, 2, 0, 1, 3);
    panel->addWidget(emulation_group_);

    correction_group_ = new QGroupBox(QStringLiteral("Settings correction mode"), settings_panel_);
    correction_group_->setObjectName(QStringLiteral("GroupBox_Lambda_Set_Correction"));
    auto* cor = new QGridLayout(correction_group_);
    auto* range_label = Named_Label(correction_group_, "Label_Lambda_Set_Corr_Range", "Range (ms)");
    cor->addWidget(range_label, 0, 0, 1, 3);
    cor->addWidget(Named_Label(correction_group_, "Label_Lambda_Set_Corr_Factor", "Factors"), 0, 3);
    limit_1_ = new Tenths_Box(correction_group_);
    Typed_Spin_Entry(limit_1_);
    limit_1_->setObjectName(QStringLiteral("UpDown_Lambda_Range_1"));
    // In tenths this is 1.0 to 6.3 ms, while the second limit below is in whole milliseconds.
    limit_1_->setRange(10, 63);
    limit_2_ = new QSpinBox(correction_group_);
    Typed_Spin_Entry(limit_2_);
    limit_2_->setObjectName(QStringLiteral("UpDown_Lambda_Range_2"));
    limit_2_->setRange(2, 24);
    // These two fields repeat the limit that ends the row above; Show_Setting rewrites them, so
    // the texts given here last only until the constructor ends.
    zone_starts_[0] = Fixed_Edit(correction_group_, "Edit_Lambda_Range_20", QStringLiteral("4.0"));
    zone_starts_[1] = Fixed_Edit(correction_group_, "Edit_Lambda_Range_30", QStringLiteral("8"));
    QLineEdit* start_1 = Fixed_Edit(correction_group_, "Edit_Lambda_Range_10", QStringLiteral("0"));
    QLineEdit* end_3 = Fixed_Edit(correction_group_, "Edit_Lambda_Range_33", QStringLiteral("25"));
    const std::array<QWidget*, 3> starts { start_1, zone_starts_[0], zone_starts_[1] };
    const std::array<QWidget*, 3> ends { limit_1_, limit_2_, end_3 };
    const char* zone_names[3] = { "UpDown_Lambda_Range_ms_1", "UpDown_Lambda_Range_ms_2", "UpDown_Lambda_Range_ms_3" };
    // The rows read 0 to limit 1, limit 1 to limit 2, and limit 2 to 25. Everything in the range
    // columns is also collected in limit_column_, which is hidden when one factor serves all
    // zones.
    for (int i = 0; i < 3; ++i) {
        auto* dash = new QLabel(QStringLiteral("-"), correction_group_);
        cor->addWidget(starts[i], i + 1, 0);
        cor->addWidget(dash, i + 1, 1);
        cor->addWidget(ends[i], i + 1, 2);
        limit_column_ << starts[i] << dash << ends[i];
        zones_[i] = new QSpinBox(correction_group_);
        Typed_Spin_Entry(zones_[i]);
        zones_[i]->setObjectName(QLatin1String(zone_names[i]));
        zones_[i]->setRange(-Lambda_Zone_Value_Max, Lambda_Zone_Value_Max);
        zones_[i]->setSingleStep(32);
        // Lets eventFilter notice a focus or click, which selects the zone the sign buttons work
        // on.
        zones_[i]->installEventFilter(this);
        cor->addWidget(zones_[i], i + 1, 3);
    }
    limit_column_ << range_label;
    same_ = new QCheckBox(QStringLiteral("Same factors"), correction_group_);
    same_->setObjectName(QStringLiteral("CheckBox_Factor_ALL"));
    cor->addWidget(same_, 4, 0, 1, 4);
    auto* signs = new QVBoxLayout;
    rich_ = new QRadioButton(QStringLiteral("\"+\" - make to rich"), correction_group_);
    rich_->setObjectName(QStringLiteral("RadioButton_Lambda_Make_Rich"));
    lean_ = new QRadioButton(QStringLiteral("\"-\" - make to lean"), correction_group_);
    lean_->setObjectName(QStringLiteral("RadioButton_Lambda_Make_Poor"));
    without_ = new QRadioButton(QStringLiteral("\"0\" - without correction"), correction_group_);
    without_->setObjectName(QStringLiteral("RadioButton_Lambda_Make_Without"));
    max_ = new QPushButton(QStringLiteral("MAX"), correction_group_);
    max_->setObjectName(QStringLiteral("Button_Lambda_MAX"));
    for (QWidget* w : std::initializer_list<QWidget*> { rich_, lean_, without_, max_ }) {
        signs->addWidget(w);
        w->setMinimumWidth(w->sizeHint().width() + 8);
        // No zone is selected yet, so these have nothing to act on until Select_Zone enables them.
        w->setEnabled(false);
    }
    cor->addLayout(signs, 0, 4, 5, 1);
    panel->addWidget(correction_group_);
    settings_row->addWidget(settings_panel_, 1);
    column->addWidget(settings);

    // The packed words for the service: shown as four hexadecimal digits; "S" packs the dialog into them.
    service_ = new QWidget(this);
    service_->setObjectName(QStringLiteral("Panel_Lambda_Service"));
    auto* service_row = new QHBoxLayout(service_);
    service_row->setContentsMargins(0, 0, 0, 0);
    const char* word_names[3] = { "Edit_Liambda_Corr_U", "Edit_Liambda_Corr_H", "Edit_Liambda_Corr_L" };
    const char* word_letters[3] = { "U", "H", "L" };
    for (int i = 0; i < 3; ++i) {
        words_[i] = Fixed_Edit(service_, word_names[i], QStringLiteral("0000"));
        words_[i]->setMaximumWidth(64);
        service_row->addWidget(new QLabel(QLatin1String(word_letters[i]), service_));
        service_row->addWidget(words_[i]);
    }
    auto* pack = new QPushButton(QStringLiteral("S"), service_);
    pack->setObjectName(QStringLiteral("Button_Preview_Calc_CFG"));
    pack->setMaximumWidth(40);
    service_row->addWidget(pack);
    service_row->addStretch();
    column->addWidget(service_);
    service_->hide();
    connect(pack, &QPushButton::clicked, this, &TForm_Lambda::Button_Preview_Calc_CFGClick);

    period_timer_ = new QTimer(this);
    period_timer_->setObjectName(QStringLiteral("Timer_Lambda_Period"));
    period_timer_->setInterval(100);
    // Counts steps of 100 ms; Lambda_Update_Signals turns the count into the measured period.
    connect(period_timer_, &QTimer::timeout, this, [this] { ++period_counter_; });

    // Pressed down means hidden. The caption names what the next click does, so the "on" text goes
    // with hidden settings, and adjustSize fits the window to what is left.
    connect(toggle, &QPushButton::toggled, this, [this, settings, toggle](bool down) {
        settings->setVisible(!down);
        toggle->setText(Text(down ? QStringLiteral("Lambda_Settings_On") : QStringLiteral("Lambda_Settings_Off")));
        adjustSize();
    });
    // A change of mode toggles two buttons, one off and one on; acting only on the latter makes it
    // one edit.
    for (QRadioButton* r : { translation_, emulation_, correction_ })
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Controls_Changed();
        });
    for (QCheckBox* b : { gas_, petrol_ })
        connect(b, &QCheckBox::toggled, this, &TForm_Lambda::Controls_Changed);
    // The box holds the exact period and the slider follows in steps of 10 ms. While filling,
    // Show_Setting sets both by itself.
    connect(period_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!filling_)
            period_bar_->setValue(v / 10);
        Controls_Changed();
    });
    // Writes back only when the slider really stands elsewhere. Typing 1234 moves the slider to
    // 123, and as 1234 / 10 is also 123 the box keeps 1234 instead of dropping to 1230.
    connect(period_bar_, &QSlider::valueChanged, this, [this](int v) {
        if (!filling_ && period_->value() / 10 != v)
            period_->setValue(v * 10);
    });
    connect(duty_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!filling_)
            duty_bar_->setValue(v);
        Controls_Changed();
    });
    // Box and slider set each other, but setting an equal value emits no signal, so the exchange
    // ends after one round.
    connect(duty_bar_, &QSlider::valueChanged, this, [this](int v) {
        if (!filling_)
            duty_->setValue(v);
    });
    // The setting passes through the limit rule before Edited puts it back into the widgets, so
    // anything the rule alters becomes visible at once. The second limit works the same way.
    connect(limit_1_, &QSpinBox::valueChanged, this, [this] {
        if (filling_)
            return;
        Lambda_Corrector_Setting s = From_Controls();
        Lambda_Limit_1_Changed(s);
        Edited(s);
    });
    connect(limit_2_, &QSpinBox::valueChanged, this, [this] {
        if (filling_)
            return;
        Lambda_Corrector_Setting s = From_Controls();
        Lambda_Limit_2_Changed(s);
        Edited(s);
    });
    for (int i = 0; i < 3; ++i)
        connect(zones_[i], &QSpinBox::valueChanged, this, [this, i](int v) {
            // Comes before the filling_ test because the step size has to suit the value whoever
            // set it.
            zones_[i]->setSingleStep(Lambda_Zone_Step(v));
            if (filling_)
                return;
            // Changing a value also selects its zone, so the sign buttons then refer to the row
            // just edited.
            Select_Zone(i + 1);
            Lambda_Corrector_Setting s = From_Controls();
            // With one common factor the first box speaks for all: entering 64 there stores 64, 64
            // and 64.
            if (s.Same_Factors)
                s.Zone_Values[1] = s.Zone_Values[2] = s.Zone_Values[0];
            Edited(s);
        });
    connect(same_, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_)
            return;
        Lambda_Corrector_Setting s = From_Controls();
        Lambda_Set_Same_Factors(s, on);
        Edited(s);
        // With a common factor only zone 1 stays visible, so it is selected; otherwise the
        // selection is cleared. This follows Edited so that the sign buttons show the new value.
        Select_Zone(on ? 1 : 0);
    });
    // Takes 1 for rich, -1 for lean and 0 for no correction, and does nothing without a selected
    // zone. Selecting the zone again afterwards makes the buttons match the value the rule
    // produced.
    const auto sign = [this](int value) {
        if (filling_ || zone_ == 0)
            return;
        Lambda_Corrector_Setting s = From_Controls();
        Lambda_Set_Sign(s, zone_, value);
        Edited(s);
        Select_Zone(zone_);
    };
    // Connected to clicked and not to toggled: Select_Zone checks these buttons from code, which
    // must not count as a new choice of sign.
    connect(rich_, &QRadioButton::clicked, this, [sign] { sign(1); });
    connect(lean_, &QRadioButton::clicked, this, [sign] { sign(-1); });
    connect(without_, &QRadioButton::clicked, this, [sign] { sign(0); });
    connect(max_, &QPushButton::clicked, this, [this] {
        if (zone_ == 0)
            return;
        Lambda_Corrector_Setting s = From_Controls();
        Lambda_Set_Max(s, zone_);
        Edited(s);
        Select_Zone(zone_);
    });
    // The distance between points depends on this value, so both traces are emptied and begin
    // again at the left edge.
    connect(scan_width_, &QSlider::valueChanged, this, [this] {
        input_points_.clear();
        output_points_.clear();
    });

    // The pictures are drawn when the dialog opens (most runs never open it).
    Show_Setting(Lambda_Corrector_Setting {});
    // Keeps the window from being made smaller than its contents as groups appear and disappear.
    column->setSizeConstraint(QLayout::SetMinimumSize);
}

QString TForm_Lambda::Text(const QString& key) const
{
    return text_ ? text_(key) : key;
}

// Either pointer may be null, and its users test for that; without a corrector the dialog still
// reacts but stores nothing. The objects are not owned here.
void TForm_Lambda::Attach(Lambda_Corrector_Class* corrector, Configuration_Class* config)
{
    corrector_ = corrector;
    config_ = config;
}

// The period and duty come from the boxes, not the sliders, because the period slider knows only
// tens. Translation is the result when neither of the other two modes is checked.
Lambda_Corrector_Setting TForm_Lambda::From_Controls() const
{
    using B = Lambda_Corrector_Setting::Button;
    Lambda_Corrector_Setting s;
    s.Mode = emulation_->isChecked() ? B::Emulation : correction_->isChecked() ? B::Correction : B::Translation;
    s.Gas = gas_->isChecked();
    s.Petrol = petrol_->isChecked();
    s.Period = period_->value();
    s.Duty = duty_->value();
    s.Limit_1 = limit_1_->value();
    s.Limit_2 = limit_2_->value();
    for (int i = 0; i < 3; ++i)
        s.Zone_Values[i] = zones_[i]->value();
    s.Same_Factors = same_->isChecked();
    return s;
}

void TForm_Lambda::Show_Setting(const Lambda_Corrector_Setting& s)
{
    using B = Lambda_Corrector_Setting::Button;
    // Each widget set below emits its change signal. Without the flag the first one would read
    // back a mix of new and old values and store it as an edit.
    filling_ = true;
    (s.Mode == B::Emulation ? emulation_ : s.Mode == B::Correction ? correction_ : translation_)->setChecked(true);
    gas_->setChecked(s.Gas);
    petrol_->setChecked(s.Petrol);
    period_->setValue(s.Period);
    period_bar_->setValue(s.Period / 10);
    duty_->setValue(s.Duty);
    duty_bar_->setValue(s.Duty);
    limit_1_->setValue(s.Limit_1);
    limit_2_->setValue(s.Limit_2);
    // Taken from the boxes after they are set, so the next row's start has the same format and is
    // already held within the box's range.
    zone_starts_[0]->setText(limit_1_->text());
    zone_starts_[1]->setText(limit_2_->text());
    for (int i = 0; i < 3; ++i) {
        zones_[i]->setValue(s.Zone_Values[i]);
        zones_[i]->setSingleStep(Lambda_Zone_Step(s.Zone_Values[i]));
        // A positive value shows its sign.
        zones_[i]->setPrefix(s.Zone_Values[i] > 0 ? QStringLiteral("+") : QString());
    }
    same_->setChecked(s.Same_Factors);
    // One common factor needs no ranges, so the limits and the boxes of zones 2 and 3 disappear
    // and only the first box stays.
    for (QWidget* w : limit_column_)
        w->setVisible(!s.Same_Factors);
    zones_[1]->setVisible(!s.Same_Factors);
    zones_[2]->setVisible(!s.Same_Factors);
    filling_ = false;
    Lambda_Show_Mode_Panel();
    Lambda_Draw_Emulation();
}

// The changes made in the widgets end here. The work-on flags are settled first, then the widgets
// are rewritten, and last the corrector and the configuration receive the same setting.
void TForm_Lambda::Edited(const Lambda_Corrector_Setting& raw)
{
    Lambda_Corrector_Setting s = raw;
    Lambda_Set_Work(s, s.Gas, s.Petrol);
    // If neither fuel is left after the rule, gas is chosen, so the setting never leaves here with
    // both off.
    if (!s.Gas && !s.Petrol)
        s.Gas = true;
    Show_Setting(s);
    if (corrector_) {
        corrector_->Edit(s);
        if (config_)
            corrector_->Lambda_Controls_To_Config(*config_);
    }
    Show_Words();
}

void TForm_Lambda::Show_Words()
{
    if (!config_)
        return;
    const int words[3] = { config_->Lambda_Corr_U, config_->Lambda_Corr_H, config_->Lambda_Corr_L };
    // The mask keeps 16 bits, so even a negative number fits four digits: 255 appears as "00FF"
    // and -1 as "FFFF".
    for (int i = 0; i < 3; ++i)
        words_[i]->setText(QStringLiteral("%1").arg(words[i] & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper());
}

void TForm_Lambda::Set_Service_Mode(bool on)
{
    service_->setVisible(on);
}

void TForm_Lambda::Button_Preview_Calc_CFGClick()
{
    // The service packs what the dialog shows, edited or not.
    if (corrector_) {
        // Sends the widgets' state as it stands, without the work-on rule or the refill that
        // Edited performs.
        corrector_->Edit(From_Controls());
        if (config_)
            corrector_->Lambda_Controls_To_Config(*config_);
    }
    Show_Words();
}

void TForm_Lambda::Lambda_Translation_Only(bool only)
{
    // Checking the button emits its signal and so runs a normal edit: the corrector and the
    // configuration change to translation too. Lifting the restriction later enables the other
    // modes but does not bring back the earlier choice.
    if (only && !translation_->isChecked())
        translation_->setChecked(true);
    emulation_->setEnabled(!only);
    correction_->setEnabled(!only);
}

void TForm_Lambda::Controls_Changed()
{
    if (filling_)
        return;
    Lambda_Corrector_Setting s = From_Controls();
    // The corrector still holds the setting from before this click. If only gas was on and the
    // user clears it, both boxes are now off, and the old values tick gas again.
    if (!s.Gas && !s.Petrol && corrector_) {
        // The last work-on box stays ticked.
        s.Gas = corrector_->Setting.Gas;
        s.Petrol = corrector_->Setting.Petrol;
    }
    Edited(s);
}

void TForm_Lambda::Lambda_Config_To_Controls()
{
    if (!corrector_ || !config_)
        return;
    // The corrector decodes the configuration first and the widgets then show its setting. This
    // path does not pass through Edited, so loading writes nothing back.
    corrector_->Config_To_Controls(*config_);
    Show_Setting(corrector_->Setting);
    Show_Words();
}

// Translation has no settings of its own, so the panel disappears and the choice of fuel is
// disabled.
void TForm_Lambda::Lambda_Show_Mode_Panel()
{
    const bool emulation = emulation_->isChecked();
    const bool correction = correction_->isChecked();
    settings_panel_->setVisible(emulation || correction);
    emulation_group_->setVisible(emulation);
    correction_group_->setVisible(correction);
    work_->setEnabled(emulation || correction);
}

// Zone 0 means none and 1 to 3 are the rows; other numbers are clamped. The chosen box turns aqua,
// and the sign buttons are enabled and set from its value, so the value must be in the box before
// this is called.
void TForm_Lambda::Select_Zone(int zone)
{
    zone_ = std::clamp(zone, 0, 3);
    for (int i = 0; i < 3; ++i) {
        QPalette palette = zones_[i]->palette();
        palette.setColor(QPalette::Base, i + 1 == zone_ ? Aqua : QColor(Qt::white));
        zones_[i]->setPalette(palette);
    }
    for (QWidget* w : std::initializer_list<QWidget*> { rich_, lean_, without_, max_ })
        w->setEnabled(zone_ != 0);
    if (zone_ == 0)
        return;
    const int v = zones_[zone_ - 1]->value();
    (v > 0 ? rich_ : v < 0 ? lean_ : without_)->setChecked(true);
    rich_->setEnabled(true);
    lean_->setEnabled(true);
}

// Only observes: the event still goes on to the box. With a common factor the selection stays on
// zone 1.
bool TForm_Lambda::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 3; ++i)
            if (watched == zones_[i])
                Select_Zone(same_->isChecked() ? 1 : i + 1);
    return QDialog::eventFilter(watched, event);
}

void TForm_Lambda::Lambda_Draw_Emulation()
{
    // The fit is computed even while the dialog is hidden, so preview_periods_ stays current; only
    // the drawing is skipped.
    const Lambda_Preview fit = Lambda_Preview_Periods(preview_->width(), period_->value(), duty_->value());
    preview_periods_ = fit.Periods;
    if (!isVisible())
        return;
    QImage image(preview_->size(), QImage::Format_RGB32);
    image.fill(Aqua);
    QPainter p(&image);
    p.setPen(QPen(Purple, 2));
    const int top = 5;
    const int bottom = image.height() - 5;
    QPolygon line;
    int x = 5;
    line << QPoint(x, bottom);
    // Each period rises, stays high for High pixels and then low until Width. With High 30 and
    // Width 100 the first one runs through (5,5), (35,5), (35,55) and (105,55) on the 60-pixel
    // image, and the next begins at x = 105.
    for (int i = 0; i < fit.Periods; ++i) {
        line << QPoint(x, top) << QPoint(x + fit.High, top) << QPoint(x + fit.High, bottom)
             << QPoint(x + fit.Width, bottom);
        x += fit.Width;
    }
    p.drawPolyline(line);
    p.end();
    preview_->setPixmap(QPixmap::fromImage(image));
}

// The points are already pixel rows, converted when they were added; only the horizontal position
// is worked out here.
void TForm_Lambda::Draw_Signal(QLabel* image, const QVector<int>& points)
{
    QImage bitmap(image->size(), QImage::Format_RGB32);
    bitmap.fill(Aqua);
    QPainter p(&bitmap);
    p.setPen(QPen(Purple, 2));
    // The points of a full scan span the image's whole width, whatever the scan width.
    const double step = double(image->width()) / std::max(1, scan_width_->value() - 1);
    QPolygon line;
    // With 300 points the step is 500 / 299, about 1.67, so the last point, index 299, falls at
    // about 500 and is held at 499, the last column.
    for (int i = 0; i < points.size(); ++i)
        line << QPoint(std::min(int(i * step), image->width() - 1), points[i]);
    p.drawPolyline(line);
    p.end();
    image->setPixmap(QPixmap::fromImage(bitmap));
}

void TForm_Lambda::Lambda_Update_Signals(int input_hundredths, int output_hundredths, int scale_factor)
{
    if (!open_)
        return;
    // The signals come in hundredths of a volt. A factor of 1 gives a full scale of 500, that is 5
    // V, and a factor of 5 gives 100, that is 1 V; a factor of 0 counts as 1.
    const int full_scale = std::max(1, 500 / std::max(1, scale_factor));
    const double scale = double(Signal_Height - 4) / full_scale;
    // Larger values lie higher, with 2 pixels left free at the edges. At a full scale of 100 the
    // scale is 0.76, so 0 lands on row 78, 45 on row 80 - 34 - 2 = 44, and 100 on row 2.
    const auto row = [&](int hundredths) { return Signal_Height - int(hundredths * scale) - 2; };
    // Once the buffer is full the oldest point goes, which makes the trace move to the left.
    const auto push = [this](QVector<int>& buffer, int value) {
        buffer << value;
        while (buffer.size() > scan_width_->value())
            buffer.removeFirst();
    };
    push(input_points_, row(input_hundredths));
    push(output_points_, row(output_hundredths));
    const QString volts = Text(QStringLiteral("Dim_Volt_Short"));
    input_label_->setText(Text(QStringLiteral("Label_Lambda_Input")) + " "
        + QString::number(input_hundredths / 100.0, 'f', 2) + " " + volts);
    output_label_->setText(Text(QStringLiteral("Label_Lambda_Output")) + " "
        + QString::number(output_hundredths / 100.0, 'f', 2) + " " + volts);
    Draw_Signal(input_, input_points_);
    Draw_Signal(output_, output_points_);
    // A period runs from one rise above 0.40 V to the next; above_ keeps a signal that stays high
    // from counting again. The count restarts at 1, so 11 ticks later it is 12 and shows 12 * 100
    // / 1000 = 1.2 s.
    if (input_hundredths > 40 && !above_) {
        input_period_->setText(Text(QStringLiteral("Label_Lambda_Period")) + " "
            + QString::number(period_counter_ * 100 / 1000.0, 'f', 1) + " " + Text(QStringLiteral("Dim_Sec_Long")));
        period_counter_ = 1;
        if (!period_timer_->isActive())
            period_timer_->start();
    }
    // Updated only after the test above, which needs the state of the previous sample.
    above_ = input_hundredths > 40;
}

void TForm_Lambda::Apply_Texts()
{
    // The font goes on before the texts. These captions replace the English ones from the
    // constructor, and without a text source they become the bare keys.
    if (apply_font_)
        apply_font_(this, Font_Part_Name_Charset);
    setWindowTitle(Text(QStringLiteral("Form_Lambda")));
    const auto set
        = [this](const char* name, const QString& text) { Set_Named_Caption(this, QLatin1String(name), text); };
    // Captions under their own keys; the mode buttons say what the corrector button says of each mode.
    for (const char* name : { "GroupBox_Lambda_Mode", "GroupBox_Lambda_Work", "GroupBox_Lambda_Set_Emulation",
             "GroupBox_Lambda_Set_Correction", "Label_Lambda_Set_Corr_Factor" })
        set(name, Text(QLatin1String(name)));
    set("CheckBox_Lambda_Gas", Text(QStringLiteral("Label_Lambda_Gas")));
    set("CheckBox_Lambda_Petrol", Text(QStringLiteral("Label_Lambda_Petrol")));
    set("CheckBox_Factor_ALL", Text(QStringLiteral("Label_Lambda_Set_Corr_Same")));
    set("RadioButton_Lambda_Translation", Text(QStringLiteral("Button_CFG_Lambda_Translation")));
    set("RadioButton_Lambda_Emulation", Text(QStringLiteral("Button_CFG_Lambda_Emulation")));
    set("RadioButton_Lambda_Correction", Text(QStringLiteral("Button_CFG_Lambda_Correction")));
    // The same word labels the measured period in seconds and the emulation period in
    // milliseconds, so only the unit differs. Setting the first also wipes the last measurement
    // when the dialog is shown again.
    const QString period = Text(QStringLiteral("Label_Lambda_Period"));
    input_period_->setText(period + " (" + Text(QStringLiteral("Dim_Sec_Long")) + ")");
    set("Label_Lambda_Set_Emul_Period", period + " (" + Text(QStringLiteral("Dim_MS_Short")) + ")");
    set("Label_Lambda_Set_Emul_DutyCycle", Text(QStringLiteral("Label_Lambda_Set_Emul_DutyCycle")) + " (%)");
    set("Label_Lambda_Set_Corr_Range", Text(QStringLiteral("Label_CFG_Inject_Range")));
    rich_->setText("\"+\" - " + Text(QStringLiteral("Label_Lambda_Set_Corr_Rich")));
    lean_->setText("\"-\" - " + Text(QStringLiteral("Label_Lambda_Set_Corr_Poor")));
    without_->setText("\"0\" - " + Text(QStringLiteral("Label_Lambda_Set_Corr_Without")));
    input_label_->setText(Text(QStringLiteral("Label_Lambda_Input")));
    output_label_->setText(Text(QStringLiteral("Label_Lambda_Output")));
    // The button keeps its state while the dialog is closed, so the caption has to follow that
    // state.
    settings_toggle_->setText(Text(
        settings_toggle_->isChecked() ? QStringLiteral("Lambda_Settings_On") : QStringLiteral("Lambda_Settings_Off")));
}

void TForm_Lambda::showEvent(QShowEvent* event)
{
    open_ = true;
    Apply_Texts();
    period_counter_ = 1;
    // The dialog shows the words the configuration holds now.
    Lambda_Config_To_Controls();
    // Loading the configuration normally draws the preview already; this covers a dialog without a
    // corrector or configuration.
    if (preview_->pixmap().isNull())
        Lambda_Draw_Emulation();
    for (QLabel* image : { input_, output_ })
        if (image->pixmap().isNull())
            Draw_Signal(image, image == input_ ? input_points_ : output_points_);
    // Comes after the values are loaded, so the dialog opens with no row highlighted and the sign
    // buttons disabled.
    Select_Zone(0);
    QDialog::showEvent(event);
}

void TForm_Lambda::hideEvent(QHideEvent* event)
{
    // However the dialog goes (its close box, Escape, the program), an edited choice stays in the configuration
    // for the next Transmit or car file, and the corrector button names it.
    open_ = false;
    // Nothing is measured while hidden; the next rise of the input after reopening starts the
    // timer again.
    period_timer_->stop();
    if (corrector_ && config_)
        corrector_->Lambda_Controls_To_Config(*config_);
    // Called after the configuration has been written, so the receiver finds the final words in
    // it.
    if (closed_)
        closed_();
    QDialog::hideEvent(event);
}
