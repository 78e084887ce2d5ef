#pragma once
#include "link/exchange_log.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class Request_Loop;

// Dialog window "Form_QG_Error" ("ViretoGas Rx Tx Errors"); created once at
// start-up by the program block and kept until exit.  In the errors mode it
// shows the exchange log and lets a technician start and stop the link timers
// and record the transmit and receive fields continuously.
class TForm_QG_Error : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_QG_Error(QWidget* parent = nullptr);

    // The log it shows and the loop whose timers it switches; none until the link is attached.
    void Attach(Exchange_Log* log, Request_Loop* loop);
    // The main window's transmit and receive fields, copied while Apply is down.
    struct Main_Fields {
        QString Tx_Count, Tx_Bytes, Rx_Count, Rx_Bytes;
    };
    void Set_Main_Fields(std::function<Main_Fields()> fields) { Main_Fields_Of = std::move(fields); }

    QPlainTextEdit* Memo_QgErr_Msg;
    QLineEdit* Edit_Tx_byte;
    QLineEdit* Edit_Tx_buf;
    QLineEdit* Edit_Rx_byte;
    QLineEdit* Edit_Rx_buf;
    QLineEdit* Edit_QgErr_Connect;
    QLineEdit* Edit_QgErr_Sending;
    QPushButton* Button_QgErr_Clear;
    QPushButton* Button_QgErr_Apply;
    QPushButton* Button_QgErr_Save;
    QSpinBox* UpDown_QgErr_Save;
    QPushButton* Button_QgErr_Connect_TMR_True;
    QPushButton* Button_QgErr_Connect_TMR_False;
    QPushButton* Button_QgErr_Sending_TMR_True;
    QPushButton* Button_QgErr_Sending_TMR_False;
    QPushButton* Button_QgErr_ConnectSending_TMR_True;
    QPushButton* Button_QgErr_ConnectSending_TMR_False;
    QCheckBox* CheckBox_QgErr_Check_Tx;
    QCheckBox* CheckBox_QgErr_Apply_TxRx;
    QTimer* Timer_QgErr_Save;
    QTimer* Timer_QgErr_Apply;

    void Button_QgErr_ClearClick();
    void Button_QgErr_SaveClick();
    void Timer_QgErr_SaveTimer();
    void Timer_QgErr_ApplyTimer();
    void CheckBox_QgErr_Check_TxClick();
    // Shows what the log keeps.
    void Refresh();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Log_Shows_Window();
    void Log_Changed();

    Exchange_Log* Log = nullptr;
    Request_Loop* Loop = nullptr;
    std::function<Main_Fields()> Main_Fields_Of;
    int Memo_Lines_Shown = 0;
};
