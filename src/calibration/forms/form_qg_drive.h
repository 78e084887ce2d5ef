#pragma once
#include "calibration/test_drive.h"
#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Dialog window "Form_QG_Drive"; created once at start-up by the program block and kept until exit. Times the
// car's acceleration between two engine speeds, or two road speeds once Set has taken the gear ratio.
class TForm_QG_Drive : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_QG_Drive(QWidget* parent = nullptr, Link_Timer_Factory* timers = nullptr);
    ~TForm_QG_Drive() override;

    // Language texts (the built-in English ones without it) and whether hints show.
    void Set_Text(std::function<QString(const QString&)> text, std::function<bool()> show_hints = {});
    // The engine speed of every current-data reply while the window is open.
    void Drive_Update(int rpm);
    bool Drive_Open() const { return Drive.Open; }
    Test_Drive& Logic() { return Drive; }

    QRadioButton* RadioButton_Drive_RPM;
    QRadioButton* RadioButton_Drive_Speed;
    QSpinBox* SpinEdit_Drive_RPM_From;
    QSpinBox* SpinEdit_Drive_RPM_To;
    QSpinBox* SpinEdit_Drive_Speed_From;
    QSpinBox* SpinEdit_Drive_Speed_To;
    QPushButton* Button_Drive_Set;
    QLabel* Label_Drive_RPM;
    QLabel* Label_Drive_Speed;
    QLabel* Label_Drive_RPM_Current;
    QFrame* Panel_Drive_Time;
    QLabel* Label_Drive_Time;
    QLabel* Label_Drive_Current_Time;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void Show_State();
    void Apply_Texts();

    Qt_Link_Timer_Factory Qt_Timers;
    Test_Drive Drive;
    std::function<QString(const QString&)> Text;
    std::function<bool()> Show_Hints;
    bool Showing = false;
};
