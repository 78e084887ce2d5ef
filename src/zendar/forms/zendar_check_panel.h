#pragma once
#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;
class Zendar_Wait_Spinner;

// The installation check's panel of the main window (Panel_Start): the Start button, the wait spinner, the step's
// two measured values, the Ignore button, the calibration's progress and the message area. The check itself is
// the window's: this panel shows what it says.
class Zendar_Check_Panel : public QFrame
{
public:
    explicit Zendar_Check_Panel(QWidget* parent = nullptr);

    QPushButton* Label_Btn_Start;
    Zendar_Wait_Spinner* Image_Wait_Time;
    QLabel* Label_MSG;
    QProgressBar* Gauge_ACB_Process;
    QWidget* Panel_Msg_Data;
    QLabel* Panel_Msg_Data1;
    QLabel* Panel_Msg_Data2;
    QWidget* Panel_Btn_Ignore;
    QPushButton* Label_Btn_Ignore;

    // A message of the program in the message area's own colours.
    void Show_Check_Message(const QString& text);
    // The next frame of the wait spinner.
    void Draw_Wait_Animation();
    // The wait spinner from its first spoke.
    void Restart_Wait_Animation();

private:
    int Spinner_Step = 0;
};
