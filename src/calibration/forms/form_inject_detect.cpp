/*
 * Guides the user through detecting the injection type: a prompt with the engine speed while
 * waiting, then a spinner with three coloured panels, then the result. The phases belong to
 * detect_, which has this window as its host and acts on it through the Detect_ overrides;
 * Detect_Changed derives the visible widgets and the timer from the current phase. Open stores the
 * opener's callbacks before Activate starts a run, and Inject_Detect_Animate and
 * Inject_Detect_Result feed in progress from outside. However the window is closed, closeEvent
 * ends the run and releases the opener.
 */
#include "calibration/forms/form_inject_detect.h"

#include "calibration/forms/wait_spinner.h"
#include "platform/forms/control_font.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace
{
// Changes only the background role, which shows because the constructor turns on automatic
// background filling for these panels.
void Paint(QFrame* panel, const QColor& colour)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
}
} // namespace

TForm_Inject_Detect::TForm_Inject_Detect(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Inject_Detect"));
    setWindowTitle(QStringLiteral("Detection of the petrol injection type"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    spinner_image_ = new QLabel(this);
    spinner_image_->setObjectName(QStringLiteral("Image_Wait_Inject_Detect"));
    spinner_image_->setFixedSize(64, 64);
    count_down_ = new QLabel(this);
    count_down_->setObjectName(QStringLiteral("Label_Wait_Inject_Detect"));
    prompt_ = new QLabel(this);
    prompt_->setObjectName(QStringLiteral("Label_Inject_Detect"));
    prompt_->setWordWrap(true);
    prompt_->setAlignment(Qt::AlignCenter);
    for (QLabel* red : { count_down_, prompt_ }) {
        QPalette palette = red->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        red->setPalette(palette);
        QFont font = red->font();
        font.setBold(true);
        red->setFont(font);
        // The labels start hidden: Detect_Changed shows the prompt and Inject_Detect_Result the
        // count-down.
        red->hide();
    }
    top->addWidget(spinner_image_);
    top->addWidget(count_down_);
    top->addWidget(prompt_, 1);
    column->addLayout(top);

    // The order has to match the Injection enum, since Inject_Detect_Result uses its value as the
    // index into panels_.
    const char* names[3] = { "Panel_WID_Sequent", "Panel_WID_NoSequent", "Panel_WID_Mono" };
    const char* texts[3] = { "Sequential", "Non-sequential", "Mono" };
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QFrame(this);
        panels_[i]->setObjectName(QString::fromLatin1(names[i]));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setAutoFillBackground(true);
        auto* row = new QHBoxLayout(panels_[i]);
        panel_labels_[i] = new QLabel(QString::fromLatin1(texts[i]), panels_[i]);
        row->addWidget(panel_labels_[i]);
        column->addWidget(panels_[i]);
    }
    setMinimumWidth(300);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer_Inject_Detect"));
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TForm_Inject_Detect::Timer_Tick);
}

// Without a text link the key itself is shown.
QString TForm_Inject_Detect::Text(const QString& key) const
{
    return links_.Text ? links_.Text(key) : key;
}

// Detect_Changed puts the current speed in front. The limits 600 and 950 are plain text here and
// control nothing.
QString TForm_Inject_Detect::Idle_Prompt() const
{
    return Text(QStringLiteral("Dim_RPM_Short")) + "\n\r" + Text(QStringLiteral("Error_Engine_Idling")) + " "
        + Text(QStringLiteral("Label_CFG_SaveMap_RPM_From")) + " 600 "
        + Text(QStringLiteral("Label_CFG_SaveMap_RPM_To")) + " 950";
}

void TForm_Inject_Detect::Open(int firmware_version, Opener_Links opener)
{
    // A window still open for the other opener lets that one go first.
    if (isVisible())
        close();
    // The old opener's callbacks must have run before this line replaces them, which is why a
    // visible window is closed first.
    opener_ = std::move(opener);
    show();
    if (opener_.Centre_On) {
        // The frame rectangle includes the title bar, and move() places the frame's corner, so the
        // whole window is centred and not just its contents.
        QRect frame = frameGeometry();
        frame.moveCenter(opener_.Centre_On->frameGeometry().center());
        move(frame.topLeft());
    }
    raise();
    Activate(firmware_version);
}

void TForm_Inject_Detect::Activate(int firmware_version)
{
    // Fonts come before texts so that Fit_Contents, at the end, measures the texts in their final
    // font.
    if (links_.Apply_Font)
        links_.Apply_Font(this, Font_Part_All);
    setWindowTitle(Text(QStringLiteral("Form_Inject_Detect")));
    const char* keys[3] = { "Label_CFG_SequentInjection", "Label_CFG_NoSequentInjection", "Label_CFG_MonoInjection" };
    for (int i = 0; i < 3; ++i) {
        panel_labels_[i]->setText(Text(QString::fromLatin1(keys[i])));
        Paint(panels_[i], palette().color(QPalette::Button));
    }
    spinner_ = 0;
    count_down_->hide();
    // Without a speed link the run starts with 0 RPM.
    detect_.Activate(firmware_version, links_.Rpm ? links_.Rpm() : 0);
    Fit_Contents();
}

void TForm_Inject_Detect::Detect_Start()
{
    if (links_.Start)
        links_.Start();
}

void TForm_Inject_Detect::Detect_Clear_Command()
{
    if (links_.Clear_Command)
        links_.Clear_Command();
}

void TForm_Inject_Detect::Detect_Close_Window()
{
    // Goes through closeEvent like a close by the user, so the opener is released here too.
    close();
}

void TForm_Inject_Detect::Detect_Changed()
{
    using Phase = Inject_Detect_Class::Phase;
    const Phase phase = detect_.Current_Phase();
    const bool waiting = phase == Phase::Waiting;
    const bool failed = phase == Phase::Timed_Out;
    // Waiting and Timed_Out show only the prompt; the other phases show the spinner and the three
    // panels.
    spinner_image_->setVisible(!waiting && !failed);
    for (QFrame* panel : panels_)
        panel->setVisible(!waiting && !failed);
    prompt_->setVisible(waiting || failed);
    if (waiting)
        prompt_->setText(QString::number(detect_.Last_Rpm()) + " " + Idle_Prompt());
    if (failed)
        prompt_->setText(Text(QStringLiteral("Error_Inject_Detect_Timeout")));
    // The interval can differ between phases, so it is set before the timer is started.
    if (detect_.Timer_Running()) {
        timer_->setInterval(detect_.Timer_Interval());
        if (!timer_->isActive())
            timer_->start();
    } else {
        timer_->stop();
    }
    // Only the number is written here; Inject_Detect_Result decides whether the label is visible.
    if (phase == Phase::Counting_Down)
        count_down_->setText(QString::number(detect_.Count_Down()));
    Fit_Contents();
}

// The fonts of the settings and each state's texts arrive while the window is shown: it grows to show them
// whole rather than cut them off at the bottom.
void TForm_Inject_Detect::Fit_Contents()
{
    // Widgets were just shown or hidden; activating the layout brings sizeHint up to date before
    // it is read.
    if (layout())
        layout()->activate();
    // Each direction takes the larger value: 300 x 200 with a hint of 320 x 180 becomes 320 x 200,
    // so the window does not shrink between phases.
    const QSize needed = size().expandedTo(sizeHint());
    if (needed != size())
        resize(needed);
}

void TForm_Inject_Detect::Timer_Tick()
{
    detect_.Timer_Tick(links_.Rpm ? links_.Rpm() : 0);
}

void TForm_Inject_Detect::Inject_Detect_Animate()
{
    using Phase = Inject_Detect_Class::Phase;
    if (detect_.Current_Phase() != Phase::Detecting && detect_.Current_Phase() != Phase::Counting_Down)
        return;
    Wait_Spinner_Params p;
    p.Width = p.Height = 64;
    p.Inset = 4;
    const bool skin = links_.Skin_On && links_.Skin_On();
    p.Spoke_Colour = skin ? Qt::white : Qt::darkGreen;
    p.Current_Colour = skin ? Qt::black : Qt::green;
    const Wait_Spinner_Frame frame = Draw_Wait_Spinner(p, spinner_);
    // The next position is carried over to the following call; Activate sets it back to 0.
    spinner_ = frame.Next;
    spinner_image_->setPixmap(QPixmap::fromImage(frame.Image));
    // During the count-down only the spinner moves, so the panels keep the colours of the result.
    if (detect_.Current_Phase() == Phase::Counting_Down)
        return;
    detect_.Animate();
    // The marker counts from 1: a marker of 2 paints the middle panel red and the other two
    // yellow.
    for (int i = 0; i < 3; ++i)
        Paint(panels_[i], i + 1 == detect_.Marker() ? Qt::red : Qt::yellow);
}

void TForm_Inject_Detect::Inject_Detect_Result(Injection type)
{
    // Clears the red and yellow of the animation before the detected type turns green.
    for (QFrame* panel : panels_)
        Paint(panel, palette().color(QPalette::Button));
    Paint(panels_[int(type)], Qt::green);
    if (opener_.Result)
        opener_.Result(type);
    detect_.Result();
    // Read after detect_.Result(), which can move the run to another phase.
    count_down_->setVisible(detect_.Current_Phase() == Inject_Detect_Class::Phase::Counting_Down);
}

void TForm_Inject_Detect::Inject_Detect_Timed_Out()
{
    detect_.Timed_Out();
}

void TForm_Inject_Detect::closeEvent(QCloseEvent* event)
{
    detect_.Closed();
    timer_->stop();
    count_down_->hide();
    // The opener is released once, whoever closes the window.
    const std::function<void()> closed = std::exchange(opener_.Closed, nullptr);
    // A result arriving after the close must not reach an opener that has already been released.
    opener_.Result = nullptr;
    if (closed)
        closed();
    // The base class comes last, so the window is not yet hidden when the opener's callback runs.
    QDialog::closeEvent(event);
}
