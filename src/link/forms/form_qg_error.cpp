/*
 * Builds the exchange-log window and keeps its fields in step with an Exchange_Log, while its
 * buttons act on the timers of a Request_Loop. The log drives the window through callbacks that
 * Attach installs: one shows it, one reports a change and leads to Refresh. Two window timers work
 * the other way, feeding Apply_Tick and Save_Tick of the log at their own pace. Log and Loop stay
 * null until Attach, so the handlers test them before use. Button handlers hang on clicked, which
 * setChecked does not emit, so code can set a button's state without running its handler.
 */
#include "link/forms/form_qg_error.h"
#include "link/link_timer.h"
#include "link/request_loop.h"
#include "platform/forms/cfg_up_down.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// Hands the widget back with its own type, so that creating, naming and storing it fit in one
// statement.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Three states: no value empties the field and drops its colours, true is black on white, false is
// white on red. `extra` is appended to the word, and is ignored when there is no value.
void Show_State(QLineEdit* edit, const std::optional<bool>& state, const QString& extra = {})
{
    if (!state) {
        edit->clear();
        // Without this reset a field that was last False would stay red while empty.
        edit->setStyleSheet({});
        return;
    }
    edit->setText((*state ? QStringLiteral("True") : QStringLiteral("False")) + extra);
    edit->setStyleSheet(
        *state ? QStringLiteral("color: black; background: white;") : QStringLiteral("color: white; background: red;"));
}

} // namespace

TForm_QG_Error::TForm_QG_Error(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_QG_Error"));
    setWindowTitle(QStringLiteral("ViretoGas Rx Tx Errors"));

    Memo_QgErr_Msg = Named(new QPlainTextEdit(this), "Memo_QgErr_Msg");
    Memo_QgErr_Msg->setReadOnly(true);
    Edit_Tx_byte = Named(new QLineEdit(this), "Edit_Tx_byte");
    Edit_Tx_buf = Named(new QLineEdit(this), "Edit_Tx_buf");
    Edit_Rx_byte = Named(new QLineEdit(this), "Edit_Rx_byte");
    Edit_Rx_buf = Named(new QLineEdit(this), "Edit_Rx_buf");
    Edit_QgErr_Connect = Named(new QLineEdit(this), "Edit_QgErr_Connect");
    Edit_QgErr_Sending = Named(new QLineEdit(this), "Edit_QgErr_Sending");
    for (QLineEdit* edit :
        { Edit_Tx_byte, Edit_Tx_buf, Edit_Rx_byte, Edit_Rx_buf, Edit_QgErr_Connect, Edit_QgErr_Sending })
        edit->setReadOnly(true);
    Button_QgErr_Clear = Named(new QPushButton(QStringLiteral("Clear"), this), "Button_QgErr_Clear");
    Button_QgErr_Apply = Named(new QPushButton(QStringLiteral("Apply"), this), "Button_QgErr_Apply");
    Button_QgErr_Apply->setCheckable(true);
    // Apply goes down before its toggled signal is connected, so this does not start
    // Timer_QgErr_Apply. The timer first runs when Log_Changed finds the window visible, or when
    // the button is released and pressed again.
    Button_QgErr_Apply->setChecked(true);
    Button_QgErr_Save = Named(new QPushButton(QStringLiteral("Save"), this), "Button_QgErr_Save");
    Button_QgErr_Save->setCheckable(true);
    UpDown_QgErr_Save = Named(new QSpinBox(this), "UpDown_QgErr_Save");
    Typed_Spin_Entry(UpDown_QgErr_Save);
    // Milliseconds, since the value goes straight into Timer_QgErr_Save: from 1 ms to one minute.
    UpDown_QgErr_Save->setRange(1, 60000);
    UpDown_QgErr_Save->setValue(10);
    Button_QgErr_Connect_TMR_True = Named(new QPushButton(QStringLiteral("Ct"), this), "Button_QgErr_Connect_TMR_True");
    Button_QgErr_Connect_TMR_False
        = Named(new QPushButton(QStringLiteral("Cf"), this), "Button_QgErr_Connect_TMR_False");
    Button_QgErr_Sending_TMR_True = Named(new QPushButton(QStringLiteral("St"), this), "Button_QgErr_Sending_TMR_True");
    Button_QgErr_Sending_TMR_False
        = Named(new QPushButton(QStringLiteral("Sf"), this), "Button_QgErr_Sending_TMR_False");
    Button_QgErr_ConnectSending_TMR_True
        = Named(new QPushButton(QStringLiteral("t"), this), "Button_QgErr_ConnectSending_TMR_True");
    Button_QgErr_ConnectSending_TMR_False
        = Named(new QPushButton(QStringLiteral("f"), this), "Button_QgErr_ConnectSending_TMR_False");
    CheckBox_QgErr_Check_Tx = Named(new QCheckBox(QStringLiteral("Check Tx"), this), "CheckBox_QgErr_Check_Tx");
    CheckBox_QgErr_Apply_TxRx = Named(new QCheckBox(QStringLiteral("Tx Rx"), this), "CheckBox_QgErr_Apply_TxRx");
    CheckBox_QgErr_Apply_TxRx->setChecked(true);
    Timer_QgErr_Save = Named(new QTimer(this), "Timer_QgErr_Save");
    Timer_QgErr_Apply = Named(new QTimer(this), "Timer_QgErr_Apply");
    // One millisecond between ticks, so the main window's fields are sampled almost continuously
    // while Apply is down.
    Timer_QgErr_Apply->setInterval(1);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Tx"), this), 0, 0);
    fields->addWidget(Edit_Tx_byte, 0, 1);
    fields->addWidget(Edit_Tx_buf, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("Rx"), this), 1, 0);
    fields->addWidget(Edit_Rx_byte, 1, 1);
    fields->addWidget(Edit_Rx_buf, 1, 2);
    fields->setColumnStretch(2, 1);
    auto* timers = new QGridLayout;
    timers->addWidget(Edit_QgErr_Connect, 0, 0);
    timers->addWidget(Button_QgErr_Connect_TMR_True, 0, 1);
    timers->addWidget(Button_QgErr_Connect_TMR_False, 0, 2);
    timers->addWidget(Edit_QgErr_Sending, 1, 0);
    timers->addWidget(Button_QgErr_Sending_TMR_True, 1, 1);
    timers->addWidget(Button_QgErr_Sending_TMR_False, 1, 2);
    timers->addWidget(Button_QgErr_ConnectSending_TMR_True, 2, 1);
    timers->addWidget(Button_QgErr_ConnectSending_TMR_False, 2, 2);
    timers->addWidget(CheckBox_QgErr_Check_Tx, 2, 0);
    auto* buttons = new QHBoxLayout;
    // The list type is spelled out because the elements are pointers to different widget classes,
    // from which no common type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*> {
             Button_QgErr_Clear, Button_QgErr_Apply, CheckBox_QgErr_Apply_TxRx, Button_QgErr_Save, UpDown_QgErr_Save })
        buttons->addWidget(w);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(timers);
    layout->addWidget(Memo_QgErr_Msg, 1);
    layout->addLayout(buttons);
    resize(560, 480);

    connect(Button_QgErr_Clear, &QPushButton::clicked, this, [this] { Button_QgErr_ClearClick(); });
    connect(Button_QgErr_Save, &QPushButton::clicked, this, [this] { Button_QgErr_SaveClick(); });
    // Bound to toggled, not clicked, so the timer follows the button however its state changes.
    connect(Button_QgErr_Apply, &QPushButton::toggled, this, [this](bool down) {
        if (down)
            Timer_QgErr_Apply->start();
        else
            Timer_QgErr_Apply->stop();
    });
    connect(Timer_QgErr_Save, &QTimer::timeout, this, [this] { Timer_QgErr_SaveTimer(); });
    connect(Timer_QgErr_Apply, &QTimer::timeout, this, [this] { Timer_QgErr_ApplyTimer(); });
    // Wires one button to one or both link timers. The inner handler copies the flags, because the
    // parameters are gone by the time of a click, but reads Loop through `this`, so it works with
    // a loop attached after construction.
    const auto timer_button = [this](QPushButton* button, bool connect_timer, bool sending_timer, bool on) {
        connect(button, &QPushButton::clicked, this, [=, this] {
            if (!Loop)
                return;
            // The link stays alive: with no request on the line and both timers stopped it resumes at once.
            Request_Loop::Link_Event event(*Loop, "exchange-log window");
            // The pairs let one loop serve all six buttons. "St" passes false, true, true: the
            // connect pair is skipped and the sending timer is started. "f" passes true, true,
            // false and stops both, connect timer first.
            for (auto [use, timer] : { std::pair { connect_timer, &Loop->Connect_Timer() },
                     std::pair { sending_timer, &Loop->Sending_Timer() } }) {
                if (!use)
                    continue;
                if (on)
                    timer->Start();
                else
                    timer->Stop();
            }
        });
    };
    timer_button(Button_QgErr_Connect_TMR_True, true, false, true);
    timer_button(Button_QgErr_Connect_TMR_False, true, false, false);
    timer_button(Button_QgErr_Sending_TMR_True, false, true, true);
    timer_button(Button_QgErr_Sending_TMR_False, false, true, false);
    timer_button(Button_QgErr_ConnectSending_TMR_True, true, true, true);
    timer_button(Button_QgErr_ConnectSending_TMR_False, true, true, false);
    connect(CheckBox_QgErr_Check_Tx, &QCheckBox::clicked, this, [this] { CheckBox_QgErr_Check_TxClick(); });
}

// The installed callbacks capture this window, so it must exist for as long as the log may call
// them. With a null log nothing is installed; with a null loop the log gets no source of timer
// states from here.
void TForm_QG_Error::Attach(Exchange_Log* log, Request_Loop* loop)
{
    Log = log;
    Loop = loop;
    if (!Log)
        return;
    Log->Show_Window = [this] { Log_Shows_Window(); };
    Log->Changed = [this] { Log_Changed(); };
    if (Loop)
        Log->Set_Timer_States([this] {
            return Exchange_Timer_States { Loop->Connect_Timer().Enabled(), Loop->Sending_Timer().Enabled(),
                Loop->Sending_Timer().Interval() };
        });
}

void TForm_QG_Error::Log_Shows_Window()
{
    show();
    // Copies the real state of the check timer into the box. As setChecked emits no clicked
    // signal, CheckBox_QgErr_Check_TxClick does not run and the timer is left alone.
    if (Loop)
        CheckBox_QgErr_Check_Tx->setChecked(Loop->Check_Timer().Enabled());
}

void TForm_QG_Error::Log_Changed()
{
    // An event stops both timers and releases Save; Apply (down from the start) starts its timer again.
    Timer_QgErr_Apply->stop();
    Timer_QgErr_Save->stop();
    // This emits no clicked signal, so Button_QgErr_SaveClick is not run; that is why the save
    // timer is stopped separately above.
    Button_QgErr_Save->setChecked(false);
    Refresh();
    // A hidden window gets its text refreshed but no ticking, even with Apply down.
    if (Button_QgErr_Apply->isChecked() && isVisible())
        Timer_QgErr_Apply->start();
}

void TForm_QG_Error::Refresh()
{
    if (!Log)
        return;
    if (Log->Memo.size() < Memo_Lines_Shown) {
        Memo_QgErr_Msg->clear();
        Memo_Lines_Shown = 0;
    }
    for (int i = Memo_Lines_Shown; i < Log->Memo.size(); ++i)
        Memo_QgErr_Msg->appendPlainText(Log->Memo[i]);
    Memo_Lines_Shown = int(Log->Memo.size());
    Edit_Tx_byte->setText(Log->Tx_Count_Field);
    Edit_Tx_buf->setText(Log->Tx_Bytes_Field);
    Edit_Rx_byte->setText(Log->Rx_Count_Field);
    Edit_Rx_buf->setText(Log->Rx_Bytes_Field);
    Show_State(Edit_QgErr_Connect, Log->Shown_Connect);
    // The interval follows the state in the same field, for example "True;  150", and is left out
    // when no state is held.
    Show_State(Edit_QgErr_Sending, Log->Shown_Sending,
        Log->Shown_Sending ? QStringLiteral(";  ") + QString::number(Log->Shown_Interval) : QString());
}

void TForm_QG_Error::Button_QgErr_ClearClick()
{
    if (Log)
        Log->Clear();
    Memo_QgErr_Msg->clear();
    // Restarting the count makes Refresh write whatever the log still holds from index 0, without
    // relying on its size having shrunk.
    Memo_Lines_Shown = 0;
    Refresh();
}

// The button has already changed state when clicked arrives, so isChecked gives the new position.
// The log learns of it before the first Save_Tick can come.
void TForm_QG_Error::Button_QgErr_SaveClick()
{
    if (Log)
        Log->Set_Save_Down(Button_QgErr_Save->isChecked());
    if (Button_QgErr_Save->isChecked()) {
        // The interval is read at this moment; turning the spin box while Save is down has no
        // effect until the next press. The lower bound of 1 keeps the timer from firing on every
        // pass of the event loop, as an interval of 0 would.
        Timer_QgErr_Save->setInterval(std::max(1, UpDown_QgErr_Save->value()));
        Timer_QgErr_Save->start();
    } else {
        Timer_QgErr_Save->stop();
    }
}

void TForm_QG_Error::Timer_QgErr_SaveTimer()
{
    if (Log)
        Log->Save_Tick();
}

void TForm_QG_Error::Timer_QgErr_ApplyTimer()
{
    if (!Log)
        return;
    // Until Set_Main_Fields has supplied a source, the tick still runs, with empty texts and the
    // last argument false whatever the "Tx Rx" box says.
    const Main_Fields fields = Main_Fields_Of ? Main_Fields_Of() : Main_Fields {};
    Log->Apply_Tick(fields.Tx_Count, fields.Tx_Bytes, fields.Rx_Count, fields.Rx_Bytes,
        CheckBox_QgErr_Apply_TxRx->isChecked() && bool(Main_Fields_Of));
    Refresh();
}

void TForm_QG_Error::CheckBox_QgErr_Check_TxClick()
{
    if (!Loop)
        return;
    // Created before the check timer is touched and kept until the handler returns, as for the
    // other timer buttons.
    Request_Loop::Link_Event event(*Loop, "exchange-log window");
    if (CheckBox_QgErr_Check_Tx->isChecked())
        Loop->Check_Timer().Start();
    else
        Loop->Check_Timer().Stop();
}

void TForm_QG_Error::closeEvent(QCloseEvent* event)
{
    if (Log)
        Log->Window_Closed();
    // Stopped after Window_Closed, because the window is still visible during that call and a
    // Log_Changed coming from it would start the Apply timer again.
    Timer_QgErr_Apply->stop();
    Timer_QgErr_Save->stop();
    QDialog::closeEvent(event);
}
