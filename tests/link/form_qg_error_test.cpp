/*
 * Drives the error window through its own buttons with a real exchange log and a bench loop.
 * Events enter through the log, which opens the window and fills its fields from the link state;
 * the buttons act back on the loop's timers and on the log file. Attach has to come first, since
 * it joins the three.
 */
#include "link/exchange_log.h"
#include "link/forms/form_qg_error.h"
#include "loop_fakes.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Form_QG_Error, ShowsEventsAndSwitchesTheLinkTimers)
{
    QTemporaryDir dir;
    Loop_Bench bench;
    Exchange_Log log(bench.Link, dir.filePath(QStringLiteral("QG_TxRx.err")));
    TForm_QG_Error window;
    window.Attach(&log, bench.Loop.get());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ViretoGas Rx Tx Errors"));
    EXPECT_FALSE(window.isVisible());

    bench.Link.Tx_Buffer[0] = 0x35;
    bench.Link.Tx_Buffer[1] = 0x23;
    bench.Link.Tx_Length = 5;
    log.Log_RxTx_Event(11, 0, 0, 0, 3);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.Memo_QgErr_Msg->toPlainText().contains(QStringLiteral("Repeated data transmission Tx")));
    // Each byte is shown as a blank and two digits, hence the leading blank.
    EXPECT_EQ(window.Edit_Tx_byte->text(), QStringLiteral(" 05"));
    EXPECT_TRUE(window.Edit_Tx_buf->text().startsWith(QStringLiteral(" 35 23")));
    EXPECT_EQ(window.Edit_QgErr_Connect->text(), QStringLiteral("False"));
    EXPECT_TRUE(window.Timer_QgErr_Apply->isActive()); // Apply starts down

    window.Button_QgErr_Connect_TMR_True->click();
    EXPECT_TRUE(bench.Loop->Connect_Timer().Enabled());
    // One button stops both the connect and the sending timer.
    window.Button_QgErr_ConnectSending_TMR_False->click();
    EXPECT_FALSE(bench.Loop->Connect_Timer().Enabled());
    EXPECT_FALSE(bench.Loop->Sending_Timer().Enabled());
    window.CheckBox_QgErr_Check_Tx->click();
    // Compared with the box itself, so the test does not depend on its initial state.
    EXPECT_EQ(bench.Loop->Check_Timer().Enabled(), window.CheckBox_QgErr_Check_Tx->isChecked());

    window.Button_QgErr_Save->click();
    EXPECT_TRUE(window.Timer_QgErr_Save->isActive());
    EXPECT_EQ(window.Timer_QgErr_Save->interval(), 10);
    // An event releases Save.
    log.Log_RxTx_Event(12, 0, 0, 0, 3);
    EXPECT_FALSE(window.Button_QgErr_Save->isChecked());
    EXPECT_FALSE(window.Timer_QgErr_Save->isActive());

    window.Button_QgErr_Clear->click();
    EXPECT_TRUE(window.Memo_QgErr_Msg->toPlainText().isEmpty());
    // Clear removes the file on disk as well as the text shown.
    EXPECT_FALSE(QFile::exists(log.Log_Path()));
    window.close();
    EXPECT_FALSE(window.Timer_QgErr_Apply->isActive());
    // Closing only hides the window: the next event brings it back.
    log.Log_RxTx_Event(11, 0, 0, 0, 3);
    EXPECT_TRUE(window.isVisible());
}
