/*
 * Checks the port setup dialog against a TComPort: how it shows the port's settings, and how OK
 * and Cancel do or do not carry the choices back. One test reads a form that is never executed,
 * one drives ShowPortSetup on an open pseudo-terminal, and one applies the choices to a closed
 * port. The driven test queues its clicks before it calls ShowPortSetup, because they have to
 * happen while that call is still running.
 */
#include "link/forms/com_setup_form.h"
#include "pty_pair.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

TEST(Com_Setup_Form, ShowsThePortSettingsWithTheirTexts)
{
    uint8_t flag = 0;
    TComPort port(flag);
    // The device number is expected one below the port number, so COM7 is listed with /dev/ttyS6.
    port.SetPort("COM7");
    port.SetBaudRate(br19200);
    TComSetupFrm form(port);
    EXPECT_EQ(form.windowTitle(), "Setup");
    EXPECT_EQ(form.findChild<QGroupBox*>("GroupBox_Settings")->title(), " Settings ");
    QStringList labels;
    for (const char* name :
        { "Label_Port", "Label_BaudRate", "Label_DataBits", "Label_StopBits", "Label_Parity", "Label_FlowControl" })
        labels << form.findChild<QLabel*>(name)->text();
    EXPECT_EQ(labels, QStringList({ "Port", "Baud rate", "Data bits", "Stop bits", "Parity", "Flow control" }));
    EXPECT_EQ(form.findChild<QPushButton*>("Button_OK")->text(), "OK");
    EXPECT_EQ(form.findChild<QPushButton*>("Button_Cancel")->text(), "Cancel");
    // The port with the device it opens; the choice is the port's own name.
    EXPECT_EQ(form.findChild<QComboBox*>("ComboBox_Port")->currentText(), "COM7 (/dev/ttyS6)");
    EXPECT_EQ(form.Chosen_Port(), "COM7");
    EXPECT_EQ(form.findChild<QComboBox*>("ComboBox_BaudRate")->currentText(), "19200");
    EXPECT_EQ(form.findChild<QComboBox*>("ComboBox_DataBits")->currentText(), "8");
    EXPECT_EQ(form.findChild<QComboBox*>("ComboBox_StopBits")->currentText(), "1");
    EXPECT_EQ(form.findChild<QComboBox*>("ComboBox_Parity")->currentText(), "None");
    EXPECT_EQ(form.findChild<QComboBox*>("ComboBox_FlowControl")->currentText(), "None");
    EXPECT_EQ(flag, 0);
}

TEST(Com_Setup_Form, OkMovesAnOpenPortAndAppliesItsChoices)
{
    // Two pseudo-terminals give the port somewhere to move from and to without hardware; their
    // slave paths serve as port names.
    Pty_Pair a;
    Pty_Pair b;
    ASSERT_TRUE(a.Ok() && b.Ok());
    uint8_t flag = 0;
    TComPort port(flag);
    port.SetPort(a.Slave_Path);
    port.OpenPort();
    ASSERT_TRUE(port.Connected());
    // Connected only after the first OpenPort, so the count leaves that opening out. The value 1
    // at the end means that Cancel reopened nothing and OK reopened the port once.
    int opens = 0;
    QObject::connect(&port, &TComPort::AfterOpen, [&] { ++opens; });

    // Cancel changes nothing.
    QTimer::singleShot(0, [] {
        // ShowPortSetup gives the test no pointer to its form, so the queued call looks for it
        // among the top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TComSetupFrm*>(w))
                form->Button_Cancel->click();
    });
    EXPECT_FALSE(ShowPortSetup(port));
    EXPECT_EQ(port.Port(), a.Slave_Path);

    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TComSetupFrm*>(w)) {
                // The path is entered as free text, which does not have to be one of the list's
                // items.
                form->ComboBox_Port->setEditText(b.Slave_Path);
                form->ComboBox_BaudRate->setCurrentText("4800");
                form->ComboBox_DataBits->setCurrentText("8");
                form->ComboBox_StopBits->setCurrentText("2");
                form->ComboBox_Parity->setCurrentText("Odd");
                form->ComboBox_FlowControl->setCurrentText("Software");
                form->Button_OK->click();
            }
    });
    EXPECT_TRUE(ShowPortSetup(port));
    EXPECT_EQ(port.Port(), b.Slave_Path);
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(port.BaudRate(), br4800);
    EXPECT_EQ(port.DataBits(), dbEight);
    EXPECT_EQ(port.StopBits(), sbTwoStopBits);
    EXPECT_EQ(port.FlowControl().FlowControl(), fcSoftware);
    // Reading the terminal's own settings shows that the choices reached the device and were not
    // just stored in the port. Parity is compared on the port object instead of in these flags.
    const termios tio = b.Slave_Settings();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B4800));
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    EXPECT_EQ(port.Parity().Bits, prOdd);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
    EXPECT_EQ(flag, 0);
}

TEST(Com_Setup_Form, OkOnAClosedPortStoresTheChoices)
{
    uint8_t flag = 0;
    TComPort port(flag);
    // The form is filled in and applied directly, with no event loop. As the port stays closed, no
    // device has to accept this mix of a custom rate, 7 data bits and 1.5 stop bits.
    TComSetupFrm form(port);
    form.ComboBox_Port->setEditText("COM3");
    form.ComboBox_BaudRate->setCurrentText("Custom");
    form.ComboBox_DataBits->setCurrentText("7");
    form.ComboBox_StopBits->setCurrentText("1.5");
    form.ComboBox_Parity->setCurrentText("Space");
    form.ComboBox_FlowControl->setCurrentText("Hardware");
    form.Apply_To_Port();
    EXPECT_EQ(port.Port(), "COM3");
    EXPECT_EQ(port.BaudRate(), brCustom);
    EXPECT_EQ(port.DataBits(), dbSeven);
    EXPECT_EQ(port.StopBits(), sbOne5StopBits);
    EXPECT_EQ(port.Parity().Bits, prSpace);
    EXPECT_EQ(port.FlowControl().FlowControl(), fcHardware);
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(flag, 0);
}

} // namespace
