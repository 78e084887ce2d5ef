#pragma once
#include "link/com_port.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The port setup dialog: port, speed, framing and handshake of a serial-port
// component.  OK writes the six choices into the component in one update, so an
// open port is reconfigured once (and reopened when the port changed).
class TComSetupFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TComSetupFrm(TComPort& Port, QWidget* parent = nullptr);

    // Copies the dialog's choices into the component.
    void Apply_To_Port();

    QGroupBox* GroupBox_Settings;
    QLabel* Label_Port;
    QLabel* Label_BaudRate;
    QLabel* Label_DataBits;
    QLabel* Label_StopBits;
    QLabel* Label_Parity;
    QLabel* Label_FlowControl;
    QComboBox* ComboBox_Port;
    QComboBox* ComboBox_BaudRate;
    QComboBox* ComboBox_DataBits;
    QComboBox* ComboBox_StopBits;
    QComboBox* ComboBox_Parity;
    QComboBox* ComboBox_FlowControl;
    QPushButton* Button_OK;
    QPushButton* Button_Cancel;

private:
    TComPort& Com_Port;
};

// Shows the dialog for the component; true when it was left with OK.
bool ShowPortSetup(TComPort& Port, QWidget* parent = nullptr);
