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
    // Copies the line choices (speed, framing, handshake) but not the port.
    void Apply_Line_Settings();
    // The port as chosen from the list or typed (blanks trimmed).
    QString Chosen_Port() const;
    // Shows this port as the current choice (added to the list when absent).
    void Select_Port(const QString& name);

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

// Shows the dialog for a component whose port the link opens itself, with
// `Chosen_Port` (when not empty) as the current choice: on OK the line choices
// go into the component and the chosen port into `Chosen_Port` (the component
// keeps its port until the link reopens it); true on OK with a port named.
bool Choose_Port_Setup(TComPort& Port, QString& Chosen_Port, QWidget* parent = nullptr);
