/*
 * Builds the settings window, passes edits of the settings on to services_ and plots the RPM
 * recorded along a sensitivity scan. Replies drive the scan: RPM_Scan_Tick and Current_Data feed
 * scan_, which answers through the Scan_ overrides, and these update the controls and services_.
 * Code that fills the controls sets filling_ first, so the change handlers do not send the values
 * back. RPM_Draw_Chart paints into chart_, and Chart_Press tests the colour of a pixel there to
 * find the column under the mouse. RPM_Form_Init loads the settings and belongs before an opening.
 */
#include "calibration/forms/form_rpm.h"
#include "platform/forms/cfg_up_down.h"

#include "platform/forms/control_font.h"
#include "platform/forms/gauges.h"
#include "platform/forms/named_controls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace
{

constexpr int Chart_Width = 640;
constexpr int Chart_Height = 360;
// The measuring time (ms) that RPM_Form_Init puts back on every call, whatever was entered before.
// At the initial period_ of 160 ms it spans 6 polls.
constexpr int Designed_Change_Time = 960;

// An up-down that shows its position divided by a scale; the sensitivity's steps depend on the direction.
class Scaled_Spin_Box : public QSpinBox
{
public:
    Scaled_Spin_Box(int scale, bool sensitivity_steps, QWidget* parent)
        : QSpinBox(parent)
        , scale_(scale)
        , sensitivity_steps_(sensitivity_steps)
    {
    }
    // With sensitivity_steps_ the step size is looked up again after every single step, because it
    // depends on the value reached. A multiple step, such as Page Up, therefore cannot be one
    // multiplication. The sum may leave the range on the way, so it is clamped before it is set.
    void stepBy(int steps) override
    {
        if (!sensitivity_steps_)
            return QSpinBox::stepBy(steps);
        int v = value();
        for (int i = 0; i < std::abs(steps); ++i)
            v = steps > 0 ? v + RPM_Sensitivity_Step_Up(v) : v - RPM_Sensitivity_Step_Down(v);
        setValue(std::clamp(v, minimum(), maximum()));
    }

protected:
    QString textFromValue(int value) const override
    {
        // The box holds whole numbers and only its text is scaled: 250 at scale 100 shows "2.50",
        // 10 at scale 10 shows "1.0".
        return QString::number(double(value) / scale_, 'f', scale_ == 100 ? 2 : 1);
    }
    int valueFromText(const QString& text) const override
    {
        // Takes a comma or a point, whatever the system's language: "2,5" at scale 100 gives 250.
        // Rounding matters, since 0.29 * 100 is slightly below 29 in floating point and would be
        // cut to 28. Text that is no number gives 0.
        return int(std::lround(QLocale::c().toDouble(QString(text).replace(',', '.')) * scale_));
    }
    // The base class checks for whole numbers and would refuse the decimal separator while typing.
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }

private:
    int scale_;
    bool sensitivity_steps_;
};

// The object name matters: Apply_Texts addresses the captions by it when it sets the language
// texts.
QLabel* Caption(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(QLatin1String(text), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QLineEdit* Read_Only(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setMaximumWidth(90);
    return edit;
}

// The window's answers before its program sets its own: the keys as texts, nothing sent, nothing set.
class Unattached_RPM_Window_Services : public RPM_Window_Services
{
public:
    void Send_Item(int) override { }
    void Send_Item_By_Rule(int) override { }
    void Set_Pending(Request_Code, Request_Cause) override { }
    void Set_Sensitivity(int) override { }
    void Set_Auto_Filter(bool) override { }
    void Set_Filter(int) override { }
    void Set_Source(const QString&) override { }
    void Enable_Main_Controls(bool) override { }
    void Scan_Running(bool) override { }
    void Transmit() override { }
    void Open_Scaler() override { }
    void Closed() override { }
    QString Text(const QString& key) override { return key; }
    void Apply_Font(QWidget*, unsigned) override { }
};

} // namespace

// services_ starts with the unattached set, so no call through it needs a null check. Initial
// values are set before the signals are connected, so building the window reaches no change
// handler.
TForm_RPM::TForm_RPM(Program_Variant variant, QWidget* parent)
    : QDialog(parent)
    , services_(std::make_unique<Unattached_RPM_Window_Services>())
    , stage_ms_(variant == Program_Variant::Zendar ? 5000 : 4000)
{
    setObjectName(QStringLiteral("Form_RPM"));
    setWindowTitle(QStringLiteral("R.P.M. Diagnostics"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("Panel_RPM"));
    outer->addWidget(panel_);
    auto* top = new QHBoxLayout(panel_);
    auto* left = new QVBoxLayout;
    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("Image_RPM"));
    // The label has exactly the chart's size, so a mouse position on it is also a pixel position
    // in chart_.
    image_->setFixedSize(Chart_Width, Chart_Height);
    // A QLabel has no signal for mouse presses; eventFilter picks them up instead.
    image_->installEventFilter(this);
    left->addWidget(image_);
    auto* progress = new QHBoxLayout;
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("Gauge_RPM_Diagnistics"));
    gauge_->setTextVisible(false);
    gauge_count_ = Read_Only(this, "Edit_RPM_Gauge_Cnt");
    progress->addWidget(gauge_, 1);
    progress->addWidget(gauge_count_);
    left->addLayout(progress);
    prompt_ = new QLabel(this);
    prompt_->setObjectName(QStringLiteral("Label_RPM_Prompt"));
    prompt_->setWordWrap(true);
    prompt_->hide();
    left->addWidget(prompt_);
    top->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    start_stop_ = new QPushButton(QStringLiteral("Start"), this);
    start_stop_->setObjectName(QStringLiteral("Button_RPM_StartStop"));
    // Being checkable, the button reports its new state with clicked, which becomes the argument
    // of Start_Stop_Clicked.
    start_stop_->setCheckable(true);
    start_stop_->setMinimumHeight(36);
    connect(start_stop_, &QPushButton::clicked, this, &TForm_RPM::Start_Stop_Clicked);
    right->addWidget(start_stop_);

    auto* settings = new QGroupBox(QStringLiteral("Current"), this);
    settings->setObjectName(QStringLiteral("Label_RPM_Current"));
    auto* form = new QFormLayout(settings);
    current_ = Read_Only(settings, "Edit_RPM_Current");
    form->addRow(Caption(settings, "Label_RPM_RPM", "R.P.M."), current_);
    source_ = new QComboBox(settings);
    source_->setObjectName(QStringLiteral("ComboBox_RPM_Source"));
    form->addRow(Caption(settings, "Label_RPM_Prescaler", "Prescaler"), source_);
    sensitivity_ = new Scaled_Spin_Box(100, true, settings);
    Typed_Spin_Entry(sensitivity_);
    sensitivity_->setObjectName(QStringLiteral("UpDown_RPM_Sensitiv"));
    sensitivity_->setRange(1, RPM_Sensitiv_Max);
    form->addRow(Caption(settings, "Label_RPM_Sensitiv", "Sensitivity level (V)"), sensitivity_);
    filter_ = new Scaled_Spin_Box(10, false, settings);
    Typed_Spin_Entry(filter_);
    filter_->setObjectName(QStringLiteral("UpDown_RPM_Filter"));
    // Stored in tenths: 1 to 100 shows as 0.1 to 10.0.
    filter_->setRange(1, 100);
    filter_->setValue(10);
    form->addRow(Caption(settings, "Label_RPM_Filter", "Filter"), filter_);
    auto_filter_ = new QCheckBox(settings);
    auto_filter_->setObjectName(QStringLiteral("CheckBox_RPM_AutoFilter"));
    auto* auto_filter_label = Caption(settings, "Label_RPM_AutoFilter", "Auto filter");
    // The label toggles its box, as the page's labels do.
    auto_filter_label->installEventFilter(this);
    auto_filter_label_ = auto_filter_label;
    form->addRow(auto_filter_label, auto_filter_);
    timer_ = new QSpinBox(settings);
    Typed_Spin_Entry(timer_);
    timer_->setObjectName(QStringLiteral("UpDown_RPM_Timer"));
    timer_->setRange(300, 10000);
    auto* time_row = new QHBoxLayout;
    time_row->addWidget(timer_, 1);
    time_row->addWidget(Caption(settings, "Label_RPM_Time_ms", "ms"));
    form->addRow(Caption(settings, "Label_RPM_Time", "Measuring time"), time_row);
    right->addWidget(settings);

    auto* selected = new QGroupBox(QStringLiteral("Selected"), this);
    selected->setObjectName(QStringLiteral("Label_RPM_Selected"));
    auto* sel = new QFormLayout(selected);
    cursor_rpm_ = Read_Only(selected, "Edit_RPM_Cursor");
    cursor_sensitivity_ = Read_Only(selected, "Edit_RPM_Sensitiv_Cursor");
    level_min_ = new QLabel(QStringLiteral("0"), selected);
    level_min_->setObjectName(QStringLiteral("Label_RPM_New_Sensitiv_Min"));
    level_max_ = new QLabel(QStringLiteral("0"), selected);
    level_max_->setObjectName(QStringLiteral("Label_RPM_New_Sensitiv_Max"));
    sel->addRow(Caption(selected, "Label_RPM_RPM_Selected", "R.P.M."), cursor_rpm_);
    sel->addRow(Caption(selected, "Label_RPM_Sensitiv_Selected", "Sensitivity level (V)"), cursor_sensitivity_);
    sel->addRow(Caption(selected, "Label_RPM_Level_From", "From"), level_min_);
    sel->addRow(Caption(selected, "Label_RPM_Level_To", "To"), level_max_);
    auto* rule = new QHBoxLayout;
    tolerance_ = new QSpinBox(selected);
    Typed_Spin_Entry(tolerance_);
    tolerance_->setObjectName(QStringLiteral("UpDown_RPM_Proc"));
    tolerance_->setRange(1, 100);
    tolerance_->setValue(5);
    tolerance_->setSuffix(QStringLiteral(" %"));
    // The two radio buttons share a parent, so Qt lets only one be checked. RPM_Auto_Select
    // therefore reads min_diff_ alone.
    min_point_ = new QRadioButton(QStringLiteral("P"), selected);
    min_point_->setObjectName(QStringLiteral("RadioButton_RPM_Min_Point"));
    min_point_->setChecked(true);
    min_diff_ = new QRadioButton(QStringLiteral("Diff"), selected);
    min_diff_->setObjectName(QStringLiteral("RadioButton_RPM_Min_Diff"));
    rule->addWidget(tolerance_);
    rule->addWidget(min_point_);
    rule->addWidget(min_diff_);
    sel->addRow(rule);
    auto* auto_select = new QPushButton(QStringLiteral("AutoSelect"), selected);
    auto_select->setObjectName(QStringLiteral("Button_RPM_AutoSelect"));
    connect(auto_select, &QPushButton::clicked, this, [this] { RPM_Auto_Select(1, RPM_Scan_Columns); });
    sel->addRow(auto_select);
    right->addWidget(selected);

    auto* transmit = new QPushButton(QStringLiteral("Transmit"), this);
    transmit->setObjectName(QStringLiteral("Button_RPM_Transmitt"));
    connect(transmit, &QPushButton::clicked, this, [this] { services_->Transmit(); });
    auto* scaler = new QPushButton(QStringLiteral("Prescaler"), this);
    scaler->setObjectName(QStringLiteral("Button_RPM_Scaler"));
    connect(scaler, &QPushButton::clicked, this, [this] {
        // close() leads to closeEvent, so services_ gets Open_Scaler() before Closed().
        services_->Open_Scaler();
        close();
    });
    right->addWidget(transmit);
    right->addWidget(scaler);
    right->addStretch();
    top->addLayout(right);
    // Disabled as a set during a scan. start_stop_ is left out because it must stay usable for
    // stopping.
    scan_disabled_ = { settings, selected, transmit, scaler };

    connect(sensitivity_, &QSpinBox::valueChanged, this, &TForm_RPM::Sensitivity_Edited);
    connect(filter_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!filling_)
            services_->Set_Filter(v);
    });
    connect(auto_filter_, &QCheckBox::toggled, this, [this](bool on) {
        // Stands before the filling_ test on purpose: the filter box must follow the check mark
        // even when the program sets it.
        filter_->setEnabled(!on);
        if (filling_)
            return;
        services_->Set_Auto_Filter(on);
        services_->Send_Item_By_Rule(92);
    });
    connect(source_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // Only a ratio of the list is taken; the box holds nothing else.
        if (filling_ || !ratios_.contains(text))
            return;
        services_->Set_Source(text);
        services_->Send_Item(69);
    });
    connect(timer_, &QSpinBox::valueChanged, this, [this] {
        if (!filling_)
            Compute_Counts();
    });
    // Plot area inside the image. In whole numbers x0_ = 44, x1_ = 621, y0_ = 25 and y1_ = 335,
    // which leaves 577 by 310 pixels. Column 0 lies on the vertical axis and the last column at
    // x1_. Drawing and mouse handling both use these values, so they must change together.
    x0_ = Chart_Width * 7 / 100;
    x1_ = Chart_Width - Chart_Width * 3 / 100;
    y0_ = Chart_Height * 7 / 100;
    y1_ = Chart_Height - Chart_Height * 7 / 100;
    pitch_ = double(x1_ - x0_) / RPM_Scan_Columns;
    // The chart is drawn when the window opens (most runs never open it).
    scan_.Clear_Chart();
}

void TForm_RPM::showEvent(QShowEvent* event)
{
    // RPM_Form_Init already draws; this covers a window shown without it.
    if (chart_.isNull())
        RPM_Draw_Chart();
    QDialog::showEvent(event);
}

// Takes ownership and destroys the previous services. The pointer must not be null, as it is used
// everywhere without a check.
void TForm_RPM::Set_Services(std::unique_ptr<RPM_Window_Services> services)
{
    services_ = std::move(services);
}

QString TForm_RPM::Text(const QString& key) const
{
    return services_->Text(key);
}

void TForm_RPM::Set_Poll_Period(int period_ms)
{
    period_ = std::max(period_ms, 1);
    Compute_Counts();
}

// Turns period and measuring time into the scan's step counts, then writes the resulting time back
// into the box, so the user sees the time in use. The arrows move it by one poll period. filling_
// stops the write-back from calling this method again through valueChanged.
void TForm_RPM::Compute_Counts()
{
    const RPM_Step_Counts counts = RPM_Compute_Step_Counts(period_, timer_->value(), stage_ms_);
    scan_.Set_Step_Counts(counts);
    filling_ = true;
    timer_->setSingleStep(period_);
    timer_->setValue(counts.Change_Time);
    filling_ = false;
    // During a scan the gauge belongs to Scan_Changed.
    if (!scan_.Running()) {
        gauge_->setMaximum(counts.Gauge_Max);
        gauge_->setValue(0);
        gauge_count_->setText(QString::number(counts.Gauge_Max));
    }
}

void TForm_RPM::RPM_Form_Init(
    int period_ms, int sensitivity, int filter, bool auto_filter, const QStringList& ratios, const QString& source)
{
    period_ = std::max(1, period_ms);
    filling_ = true;
    timer_->setValue(Designed_Change_Time);
    sensitivity_->setValue(sensitivity);
    // Set directly as well, because a box that already holds this number emits no valueChanged.
    last_sensitivity_ = sensitivity;
    filter_->setValue(filter);
    auto_filter_->setChecked(auto_filter);
    // Needed besides the toggled handler, which does not run when the check mark stays the same.
    filter_->setEnabled(!auto_filter);
    ratios_ = ratios;
    source_->clear();
    source_->addItems(ratios);
    // The box is not editable, so this only selects an existing entry. If none matches, the first
    // ratio stays selected.
    source_->setCurrentText(source);
    // Must be cleared before Compute_Counts, which sets and clears the same flag itself and so
    // cannot be nested in a guarded block.
    filling_ = false;
    Compute_Counts();
    Apply_Texts();
    cursor_on_ = selection_on_ = false;
    scan_.Window_Opened();
    RPM_Draw_Chart();
}

void TForm_RPM::Apply_Texts()
{
    services_->Apply_Font(this, Font_Part_All);
    services_->Apply_Font(panel_, Font_Part_All);
    setWindowTitle(Text(QStringLiteral("Form_RPM")));
    // Control name -> language key; the selected column's captions repeat the current ones.
    static const std::pair<const char*, const char*> captions[] = {
        { "Label_RPM_Current", "Label_RPM_Current" },
        { "Label_RPM_Selected", "Label_RPM_Selected" },
        { "Label_RPM_RPM", "Label_RPM_RPM" },
        { "Label_RPM_RPM_Selected", "Label_RPM_RPM" },
        { "Label_RPM_Sensitiv", "Label_RPM_Sensitiv" },
        { "Label_RPM_Sensitiv_Selected", "Label_RPM_Sensitiv" },
        { "Label_RPM_Level_From", "Label_RPM_Level_From" },
        { "Label_RPM_Level_To", "Label_RPM_Level_To" },
        { "Label_RPM_Prescaler", "Label_RPM_Prescaler" },
        { "Label_RPM_Filter", "Label_RPM_Filter" },
        { "Label_RPM_AutoFilter", "Label_RPM_AutoFilter" },
        { "Label_RPM_Time", "Label_RPM_Time" },
        { "Label_RPM_Time_ms", "Label_RPM_Time_ms" },
        { "Button_RPM_Transmitt", "Button_RPM_Transmitt" },
        { "Button_RPM_Scaler", "Button_RPM_Scaler" },
    };
    for (const auto& [name, key] : captions)
        Set_Named_Caption(this, QLatin1String(name), Text(QLatin1String(key)));
    // The caption follows the button's state, so a language change during a scan keeps the Stop
    // text.
    start_stop_->setText(
        Text(start_stop_->isChecked() ? QStringLiteral("Button_RPM_Stop") : QStringLiteral("Button_RPM_Start")));
}

void TForm_RPM::Mirror_Page(int sensitivity, int filter, bool auto_filter, const QString& source)
{
    filling_ = true;
    if (!scan_.Running()) {
        sensitivity_->setValue(sensitivity);
        // Read back from the box, so the value is the one after limiting to 1..RPM_Sensitiv_Max.
        last_sensitivity_ = sensitivity_->value();
    }
    filter_->setValue(filter);
    auto_filter_->setChecked(auto_filter);
    filter_->setEnabled(!auto_filter);
    if (ratios_.contains(source))
        source_->setCurrentText(source);
    filling_ = false;
}

void TForm_RPM::Sensitivity_Edited(int value)
{
    // Tracked even while filling_ is set; only the call to the services is held back.
    last_sensitivity_ = value;
    if (!filling_)
        services_->Set_Sensitivity(value);
}

// Runs on user clicks only: setChecked does not emit clicked, so the scan can release the button
// without causing a stop here. A press while the scan is still running starts nothing.
void TForm_RPM::Start_Stop_Clicked(bool down)
{
    if (down && !scan_.Running()) {
        Compute_Counts();
        cursor_on_ = selection_on_ = false;
        start_stop_->setText(Text(QStringLiteral("Button_RPM_Stop")));
        services_->Scan_Running(true);
        // The present sensitivity and auto-filter state are handed over now, because the scan
        // changes both controls through Scan_Set_Sensitivity and Scan_Set_Auto_Filter.
        scan_.Start(last_sensitivity_, auto_filter_->isChecked());
    } else if (!down) {
        scan_.Stop();
    }
    RPM_Draw_Chart();
}

void TForm_RPM::RPM_Scan_Tick(bool connected)
{
    scan_.Tick(connected);
}

void TForm_RPM::Current_Data(int rpm, int sensitivity)
{
    if (!scan_.Running())
        return;
    current_->setText(QString::number(rpm));
    scan_.Record(rpm, sensitivity);
    // A hidden window skips the drawing; RPM_Form_Init redraws from scan_.
    if (isVisible())
        RPM_Draw_Chart();
}

void TForm_RPM::Scan_Send_Item(int item)
{
    services_->Send_Item(item);
}

void TForm_RPM::Scan_Set_Pending(Request_Code code, Request_Cause cause)
{
    services_->Set_Pending(code, cause);
}

void TForm_RPM::Scan_Set_Sensitivity(int hundredths)
{
    // With the handler silenced, the services get the value exactly once, from the call below,
    // even if the box already showed it.
    filling_ = true;
    sensitivity_->setValue(hundredths);
    filling_ = false;
    last_sensitivity_ = hundredths;
    services_->Set_Sensitivity(hundredths);
}

void TForm_RPM::Scan_Set_Auto_Filter(bool on)
{
    // The toggled handler still switches the filter box but returns before sending item 92;
    // sending is left to the scan.
    filling_ = true;
    auto_filter_->setChecked(on);
    filling_ = false;
    services_->Set_Auto_Filter(on);
}

void TForm_RPM::Scan_Enable_Controls(bool enabled)
{
    // Enabling a group box again does not enable a child that was disabled by itself, so filter_
    // stays disabled under auto filter.
    for (QWidget* w : scan_disabled_)
        w->setEnabled(enabled);
    services_->Enable_Main_Controls(enabled);
    // Enabling marks the end of the scan. It also undoes the lock that Scan_Changed put on the
    // button during the restore.
    if (enabled) {
        start_stop_->setChecked(false);
        start_stop_->setEnabled(true);
        start_stop_->setText(Text(QStringLiteral("Button_RPM_Start")));
        services_->Scan_Running(false);
    }
}

void TForm_RPM::Scan_Changed()
{
    // At least 1, because a QProgressBar with range 0 to 0 shows a busy animation instead of a
    // value.
    gauge_->setMaximum(std::max(1, scan_.Gauge_Max()));
    Show_Gauge_Value(*gauge_, scan_.Gauge_Progress());
    gauge_count_->setText(QString::number(scan_.Remaining()));
    if (scan_.State() >= 5 && scan_.Running()) {
        // The restore runs: the scan can no longer be started or stopped.
        start_stop_->setChecked(false);
        start_stop_->setEnabled(false);
        // Can be repeated on further changes and again in Scan_Enable_Controls, so the service
        // must accept false more than once.
        services_->Scan_Running(false);
    }
}

void TForm_RPM::closeEvent(QCloseEvent* event)
{
    // The scan steps on to its end without recording and restores the saved values.
    scan_.Window_Closed();
    services_->Closed();
    QDialog::closeEvent(event);
}

void TForm_RPM::RPM_Draw_Chart()
{
    if (chart_.isNull())
        chart_ = QImage(Chart_Width, Chart_Height, QImage::Format_RGB32);
    chart_.fill(Qt::white);
    QPainter p(&chart_);
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    const RPM_Chart_Values& values = scan_.Values();
    const int last_column = std::clamp(scan_.Current_Column(), 0, RPM_Scan_Columns);
    // Column 0 is not plotted, so the maximum skips it. The highest value reaches the top of the
    // plot: with m = 3100 the scale is 0.1, so 1000 lies at y = 335 - 100 = 235 and 3100 at 25.
    // With no values yet m is 0, and the scale 0 avoids a division by zero.
    const int m = *std::max_element(values.begin() + 1, values.end());
    const double y_scale = m ? double(y1_ - y0_) / m : 0;
    const auto x_of = [this](int column) { return int(column * pitch_) + x0_; };
    const auto y_of = [&](int value) { return y1_ - int(value * y_scale); };

    // Painted first, so that the curve stays on top of the frame.
    if (selection_on_) {
        p.setPen(QPen(Qt::red, 1));
        p.drawRect(QRect(QPoint(std::min(selection_from_, selection_to_), y0_),
            QPoint(std::max(selection_from_, selection_to_), y1_)));
    }
    // Axes.
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(x0_, y1_, x1_, y1_);
    p.drawLine(x0_, y1_, x0_, y0_);
    p.drawText(x0_ - 41, y0_ - 20 + 12, QStringLiteral("R.P.M."));
    p.drawText(x0_ - 12, y1_ + 14, QStringLiteral("0"));
    p.drawText(x1_ + 4, y1_ + 4, QStringLiteral("V"));
    // Column and caption. The scale is not even: columns 10 to 19 cover 0.1 to 1 V, columns 43 to
    // 53 cover 5 to 10 V. The captions must agree with RPM_Column_Hundredths.
    const std::pair<int, const char*> labels[] = { { 10, "0.1" }, { 19, "1" }, { 29, "2" }, { 39, "3" }, { 43, "5" },
        { 53, "10" }, { 63, "15" }, { 73, "20" } };
    p.setPen(QPen(Qt::black, 1));
    for (int column = 1; column <= RPM_Scan_Columns; ++column)
        p.drawLine(x_of(column), y1_, x_of(column), y1_ + 3);
    for (auto [column, text] : labels) {
        p.drawLine(x_of(column), y1_, x_of(column), y1_ + 6);
        p.drawText(x_of(column) - 8, y1_ + 18, QLatin1String(text));
    }
    if (m) {
        // Ten marks, each a tenth of the maximum. Captions are cut to whole numbers, so a small
        // maximum repeats some: m = 5 gives 0, 1, 1, 2.
        const double tick = m / 10.0;
        for (int i = 1; i <= 10; ++i) {
            const int y = y1_ - int(i * y_scale * tick);
            const QString label = QString::number(int(i * tick));
            p.drawLine(x0_ - 3, y, x0_, y);
            // Right-aligned by assuming 7 pixels per digit: "3100" starts at 44 - 6 - 28 - 6 = 4.
            p.drawText(x0_ - 6 - 7 * int(label.size()) - 6, y + 5, label);
        }
    }
    // The values and their points.
    QPolygon line;
    for (int column = 1; column <= last_column; ++column)
        line << QPoint(x_of(column), y_of(values[column]));
    // Pure blue is reserved for the curve and its points. Anything else painted in it would react
    // to Chart_Press.
    p.setPen(QPen(Qt::blue, 2));
    p.drawPolyline(line);
    p.setPen(QPen(Qt::blue, 4));
    // The dots make a single recorded column visible, for which the polyline draws nothing, and
    // give the mouse a larger target.
    for (const QPoint& point : line)
        p.drawEllipse(point, 2, 2);
    // Dotted guides to the current column and the cursor.
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // 0 stands for no column and is skipped.
    for (int column : { last_column, cursor_on_ ? cursor_ : 0 }) {
        if (column < 1)
            continue;
        const QPoint point(x_of(column), y_of(values[column]));
        p.drawLine(point.x(), y1_, point.x(), point.y());
        p.drawLine(point.x(), point.y(), x0_, point.y());
    }
    // Painting must be finished before the image is converted for the label.
    p.end();
    image_->setPixmap(QPixmap::fromImage(chart_));
}

// Any column outside 1..RPM_Scan_Columns switches the cursor off and sets the fields to 0; callers
// pass 0 for that. It does not redraw, so callers do that afterwards.
void TForm_RPM::Show_Cursor(int column)
{
    cursor_ = column;
    cursor_on_ = column >= 1 && column <= RPM_Scan_Columns;
    if (!cursor_on_) {
        for (QLineEdit* e : { cursor_rpm_, cursor_sensitivity_ })
            e->setText(QStringLiteral("0"));
        level_min_->setText(QStringLiteral("0"));
        level_max_->setText(QStringLiteral("0"));
        return;
    }
    cursor_rpm_->setText(QString::number(scan_.Values()[column]));
    cursor_sensitivity_->setText(RPM_Level_Text(RPM_Column_Hundredths(column)));
    // The limits are the levels of the neighbouring columns. At the ends this asks for column 0
    // and RPM_Scan_Columns + 1, which RPM_Column_Hundredths must accept.
    level_min_->setText(RPM_Level_Text(RPM_Column_Hundredths(column - 1)));
    level_max_->setText(RPM_Level_Text(RPM_Column_Hundredths(column + 1)));
}

void TForm_RPM::Chart_Press(int x, int y)
{
    // Only a press on the drawn curve picks a column; the chart is drawn without antialiasing, so its colour is exact.
    const bool on_curve = chart_.valid(x, y) && chart_.pixelColor(x, y) == QColor(Qt::blue);
    // Reverses x_of; adding 0.5 picks the nearer column for a press on the line between two
    // points.
    Show_Cursor(on_curve ? int((x - x0_) / pitch_ + 0.5) : 0);
    RPM_Draw_Chart();
}

void TForm_RPM::RPM_Auto_Select(int first, int last)
{
    // The leading :: calls the free function; without it the name would mean this method.
    const RPM_Stretch_Result r = ::RPM_Auto_Select(scan_.Values(), first, last, tolerance_->value(),
        min_diff_->isChecked() ? RPM_Stretch_Rule::Smallest_Difference : RPM_Stretch_Rule::Longest);
    prompt_->setText(r.Prompt);
    selection_on_ = r.Found;
    if (!r.Found) {
        Show_Cursor(0);
    } else {
        Show_Cursor(r.Cursor);
        // Must follow Show_Cursor, which has just filled both labels with the cursor's neighbours;
        // here they become the ends of the stretch found.
        level_min_->setText(RPM_Level_Text(RPM_Column_Hundredths(r.First)));
        level_max_->setText(RPM_Level_Text(RPM_Column_Hundredths(r.Last)));
        // The frame is 2 pixels wider on each side, so it does not cover the end points.
        selection_from_ = int(r.First * pitch_) + x0_ - 2;
        selection_to_ = int(r.Last * pitch_) + x0_ + 2;
    }
    RPM_Draw_Chart();
}

bool TForm_RPM::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees presses on the label even while its group is disabled, so the box's own
    // state is checked to keep a scan undisturbed.
    if (watched == auto_filter_label_ && event->type() == QEvent::MouseButtonPress && auto_filter_->isEnabled()) {
        auto_filter_->toggle();
        return true;
    }
    if (watched == image_ && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton) {
            Chart_Press(at.x(), at.y());
        } else if (mouse->button() == Qt::RightButton) {
            // Holds the start of a right-button drag until release. If a stretch is found,
            // RPM_Auto_Select replaces it with the frame's left edge.
            selection_from_ = at.x();
        }
        return true;
    }
    if (watched == image_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // Min and max allow dragging in either direction. Qt sends the release to the pressed
            // label even when the pointer has left it, so the columns are limited afterwards: x =
            // 44 gives int(0.5) = 0, which is raised to 1.
            const int a = int((std::min(selection_from_, mouse->position().toPoint().x()) - x0_) / pitch_ + 0.5);
            const int b = int((std::max(selection_from_, mouse->position().toPoint().x()) - x0_) / pitch_ + 0.5);
            RPM_Auto_Select(std::max(1, a), std::min(RPM_Scan_Columns, b));
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
