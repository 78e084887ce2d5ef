/*
 * Runs a dialog that searches for a prescaler, and optionally a sensitivity threshold, and shows
 * the progress. The search itself lives in RPM_Scaler_Class: the button starts or stops it, and
 * each RPM_Scaler_Tick hands it one speed reading. The scaler answers through the RPM_Scaler_Host
 * overrides, which update the labels and pass the new setting on through links_. After each of
 * these steps Show_State reads the scaler back and redraws the button, panels, countdown and
 * comment.
 */
#include "calibration/forms/form_rpm_scaler.h"

#include "calibration/forms/wait_spinner.h"
#include "platform/forms/control_font.h"

#include <QFrame>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{

// Colours of the panels are kept as 0x00BBGGRR.
QColor From_BGR(unsigned c)
{
    // The lowest byte is red, so 0xFFF75B gives red 0x5B = 91, green 0xF7 = 247 and blue 0xFF =
    // 255. QColor's own integer form is 0xRRGGBB and would swap red and blue.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Hands both labels back through the reference parameters, so that the caller can name them and
// set their text. The panel owns the labels and the layout, and parent owns the panel.
QFrame* Data_Panel(
    QWidget* parent, const QString& name, QLabel*& caption, QLabel*& data, const QColor& colour, int pixels)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    // Needed for Paint: without it the Window colour set there would not be filled in behind the
    // labels.
    panel->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(panel);
    caption = new QLabel(panel);
    data = new QLabel(panel);
    QFont font = data->font();
    font.setBold(true);
    font.setPixelSize(pixels);
    data->setFont(font);
    QPalette palette = data->palette();
    palette.setColor(QPalette::WindowText, colour);
    data->setPalette(palette);
    data->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(caption);
    row->addWidget(data, 1);
    return panel;
}

void Paint(QFrame* panel, const QColor& colour)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
}

} // namespace

// The cast to the host is made here because RPM_Scaler_Host is a private base, which
// std::make_unique could not convert to by itself. options_ is declared before scaler_ in the
// class, so it is already constructed when the scaler receives it.
TForm_RPM_Scaler::TForm_RPM_Scaler(QWidget* parent)
    : QDialog(parent)
    , scaler_(std::make_unique<RPM_Scaler_Class>(static_cast<RPM_Scaler_Host&>(*this), options_))
{
    setObjectName(QStringLiteral("Form_RPM_Scaler"));
    setWindowTitle(QStringLiteral("Threshold of sensitivity and prescaler"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(13);
    setFont(bold);

    auto* grid = new QGridLayout(this);
    // Reused for the first two captions, which Prepare finds again by object name.
    QLabel* caption = nullptr;
    panel_rpm_ = Data_Panel(this, QStringLiteral("Panel_RPM_RPM"), caption, rpm_data_, Qt::blue, 32);
    caption->setObjectName(QStringLiteral("Label_RPM_RPM"));
    caption->setText(QStringLiteral("R.P.M."));
    panel_scaler_ = Data_Panel(this, QStringLiteral("Panel_RPM_Scaler"), caption, scaler_data_, Qt::magenta, 24);
    caption->setObjectName(QStringLiteral("Label_RPM_Scaler"));
    caption->setText(QStringLiteral("Prescaler"));
    panel_sensitiv_ = Data_Panel(
        this, QStringLiteral("Panel_RPM_Sensitiv"), sensitiv_label_, sensitiv_data_, QColor(128, 0, 0), 24);
    sensitiv_label_->setObjectName(QStringLiteral("Label_RPM_Sensitiv"));
    sensitiv_label_->setText(QStringLiteral("Threshold of sensetivity (V)"));
    rpm_data_->setObjectName(QStringLiteral("Label_RPM_RPM_Data"));
    scaler_data_->setObjectName(QStringLiteral("Label_RPM_Scaler_Data"));
    sensitiv_data_->setObjectName(QStringLiteral("Label_RPM_Sensitiv_Data"));

    auto* time_box = new QWidget(this);
    time_box->setFixedSize(89, 89);
    spinner_image_ = new QLabel(time_box);
    spinner_image_->setObjectName(QStringLiteral("Image_RPM_Scaler_Time"));
    spinner_image_->setGeometry(0, 0, 89, 89);
    spinner_image_->hide();
    interval_ = new QLabel(time_box);
    interval_->setObjectName(QStringLiteral("Label_RPM_Timer_Interval"));
    interval_->setGeometry(60, 0, 29, 16);
    interval_->setAlignment(Qt::AlignRight);
    QPalette red = interval_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    interval_->setPalette(red);
    interval_->hide();

    button_ = new QPushButton(QStringLiteral("Start"), this);
    button_->setObjectName(QStringLiteral("Button_RPM_StartStop"));
    button_->setCheckable(true);
    button_->setCursor(Qt::PointingHandCursor);
    button_->setMinimumSize(89, 41);
    // clicked, unlike toggled, is not emitted by setChecked, so Show_State can correct the button
    // without starting or stopping the search again.
    connect(button_, &QPushButton::clicked, this, &TForm_RPM_Scaler::Start_Stop_Clicked);

    panel_comments_ = new QFrame(this);
    panel_comments_->setObjectName(QStringLiteral("Panel_RPM_Comments"));
    panel_comments_->setFrameShape(QFrame::StyledPanel);
    panel_comments_->setAutoFillBackground(true);
    panel_comments_->setMinimumHeight(57);
    auto* comment_box = new QVBoxLayout(panel_comments_);
    comments_ = new QLabel(panel_comments_);
    comments_->setObjectName(QStringLiteral("Label_RPM_Comments"));
    comments_->setAlignment(Qt::AlignCenter);
    comments_->setWordWrap(true);
    comment_box->addWidget(comments_);

    grid->addWidget(panel_rpm_, 0, 0);
    grid->addWidget(panel_scaler_, 1, 0);
    grid->addWidget(panel_sensitiv_, 2, 0);
    grid->addWidget(time_box, 0, 1, 2, 1, Qt::AlignCenter);
    grid->addWidget(button_, 2, 1);
    grid->addWidget(panel_comments_, 3, 0, 1, 2);
    grid->setColumnMinimumWidth(0, 257);
    grid->setColumnStretch(0, 1);
    // The dialog takes its size from its contents and the user cannot resize it. The fixed comment
    // width makes a long text wrap into more lines instead of widening the window.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    comments_->setFixedWidth(340);
    Show_State();
}

TForm_RPM_Scaler::~TForm_RPM_Scaler() = default;

QString TForm_RPM_Scaler::Text(const QString& key) const
{
    return links_.Text ? links_.Text(key) : key;
}

// Ignored while a search runs, because the scaler object is replaced here and its progress would
// be lost.
void TForm_RPM_Scaler::Set_Options(const RPM_Scaler_Options& options)
{
    if (scaler_->Running())
        return;
    // Copied out before the old scaler is destroyed and given to the new one, so that a change of
    // options keeps the counts.
    const RPM_Scaler_Counts counts = scaler_->Counts();
    options_ = options;
    scaler_ = std::make_unique<RPM_Scaler_Class>(static_cast<RPM_Scaler_Host&>(*this), options_);
    scaler_->Set_Counts(counts);
}

void TForm_RPM_Scaler::Set_Counts(const RPM_Scaler_Counts& counts)
{
    scaler_->Set_Counts(counts);
}

// sensitivity is in hundredths of a volt: 125 is shown as 1.25. The three values are refreshed at
// any time, but a running search keeps its texts, its colours and with_threshold_, so its mode
// cannot change halfway.
void TForm_RPM_Scaler::Prepare(int rpm, const QString& source, int sensitivity, bool with_threshold)
{
    rpm_data_->setText(QString::number(rpm));
    scaler_data_->setText(source);
    sensitiv_data_->setText(QString::number(sensitivity / 100.0, 'f', 2));
    if (scaler_->Running())
        return;
    with_threshold_ = with_threshold;
    // The family follows the settings; the data labels keep their designed sizes and colours.
    if (links_.Apply_Font)
        for (QWidget* w :
            std::initializer_list<QWidget*> { this, rpm_data_, scaler_data_, sensitiv_data_, comments_, interval_ })
            links_.Apply_Font(w, Font_Part_Name_Charset);
    setWindowTitle(Text(QStringLiteral("Form_RPM_Scaler")));
    // The object names set in the constructor double as the language keys.
    for (const char* name : { "Label_RPM_RPM", "Label_RPM_Scaler", "Label_RPM_Sensitiv" })
        if (auto* label = findChild<QLabel*>(QLatin1String(name)))
            label->setText(Text(QLatin1String(name)));
    comments_->setText(Text(with_threshold ? QStringLiteral("Label_RPM_Comment_Set_PreStart")
                                           : QStringLiteral("Label_RPM_Comment_Set_PreStart_S")));
    panel_sensitiv_->setEnabled(with_threshold);
    // Clears the colours that Show_State left behind from an earlier search.
    const QColor face = palette().color(QPalette::Button);
    for (QFrame* panel : { panel_rpm_, panel_scaler_, panel_sensitiv_, panel_comments_ })
        Paint(panel, face);
    button_->setText(Text(QStringLiteral("Button_OSC_Start")));
}

// down is the button state after the click. If the scaler still reports Running after Stop,
// Show_State puts the button down again until the run has really ended.
void TForm_RPM_Scaler::Start_Stop_Clicked(bool down)
{
    if (down && !scaler_->Running()) {
        spinner_ = 0;
        scaler_->Start(with_threshold_);
    } else if (!down) {
        scaler_->Stop();
    }
    Show_State();
}

// Visibility is not checked, so a search stopped by hiding the window can still go on with the
// replies that follow.
void TForm_RPM_Scaler::RPM_Scaler_Tick(int rpm)
{
    if (!scaler_->Running())
        return;
    rpm_data_->setText(QString::number(rpm));
    // May call the host overrides and may end the search, so Show_State has to come after it.
    scaler_->Tick(rpm);
    Wait_Spinner_Params p;
    p.Width = p.Height = 89;
    p.Inset = 8;
    const bool skin = links_.Skin_On && links_.Skin_On();
    p.Spoke_Colour = skin ? QColor(Qt::black) : From_BGR(0xFFF75B);
    p.Current_Colour = skin ? QColor(Qt::white) : QColor(Qt::red);
    const Wait_Spinner_Frame frame = Draw_Wait_Spinner(p, spinner_);
    // Kept between calls, so the spinner moves on by one step per reply and stands still when
    // replies stop.
    spinner_ = frame.Next;
    spinner_image_->setPixmap(QPixmap::fromImage(frame.Image));
    Show_State();
}

void TForm_RPM_Scaler::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; the main window is then already disabled.
    if (!event->spontaneous() && links_.Enable_Main_Window)
        links_.Enable_Main_Window(false);
}

void TForm_RPM_Scaler::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A minimised window is still open.
    if (event->spontaneous())
        return;
    scaler_->Stop();
    Show_State();
    if (links_.Enable_Main_Window)
        links_.Enable_Main_Window(true);
}

void TForm_RPM_Scaler::Scaler_Petrol()
{
    if (links_.Petrol)
        links_.Petrol();
}

void TForm_RPM_Scaler::Scaler_Set_Prescaler(const QString& ratio)
{
    scaler_data_->setText(ratio);
    if (links_.Set_Prescaler)
        links_.Set_Prescaler(ratio);
}

void TForm_RPM_Scaler::Scaler_Set_Threshold(int hundredths)
{
    sensitiv_data_->setText(QString::number(hundredths / 100.0, 'f', 2));
    if (links_.Set_Threshold)
        links_.Set_Threshold(hundredths);
}

// Nothing is redrawn here, since the methods that call Start, Stop and Tick call Show_State
// themselves afterwards.
void TForm_RPM_Scaler::Scaler_Changed() { }

void TForm_RPM_Scaler::Show_State()
{
    const RPM_Scaler_Class& s = *scaler_;
    const bool running = s.Running();
    // Reports changes only: a start followed by twenty ticks gives one call with true, and the end
    // of the run one with false. was_running_ is updated first, so a nested Show_State does not
    // report the same change twice.
    if (running != was_running_) {
        was_running_ = running;
        if (links_.Running_Changed)
            links_.Running_Changed(running);
    }
    spinner_image_->setVisible(running);
    interval_->setVisible(running);
    interval_->setText(QString::number(s.Count_Down()));
    // State 10 counts only while nothing was found: a run in state 10 with Found true, and not
    // stopped, leaves the button enabled.
    const bool restoring
        = running && (s.Stopped() || s.State() == 7 || s.State() == 8 || (s.State() == 10 && !s.Found()));
    // While the factory setting goes back the button stays down and cannot be pressed again.
    button_->setChecked(running);
    button_->setEnabled(!restoring);
    button_->setText(Text(running ? QStringLiteral("Button_RPM_Stop") : QStringLiteral("Button_RPM_Start")));
    // An empty key leaves the present text, and an idle scaler in state 0 leaves the one from
    // Prepare. Comment_Key must point to a string, because its first character is read.
    if (s.Comment_Key()[0] != '\0' && (running || s.State() != 0))
        comments_->setText(Text(QString::fromLatin1(s.Comment_Key())));
    // Also holds after a run that ended in a non-zero state, so its colours stay until Prepare
    // repaints the panels.
    if (running || s.State() != 0) {
        Paint(panel_rpm_, From_BGR(s.Rpm_Colour()));
        Paint(panel_scaler_, From_BGR(s.Scaler_Colour()));
        Paint(panel_comments_, From_BGR(s.Rpm_Colour()));
        if (with_threshold_)
            Paint(panel_sensitiv_, From_BGR(s.Sensitiv_Colour()));
    }
}
