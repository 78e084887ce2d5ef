#pragma once
#include <QTimer>
#include <QWidget>
#include <array>

class Program_Context;
class QLabel;
class QPushButton;
class Zendar_Pult;

// The car's switch panel on the main window (Panel_Control): its picture with the LEDs, its name, and the G and P
// buttons that ask the controller for gas (automatic) or petrol. Its timer runs the LEDs' blinking.
class Zendar_Switch_Panel : public QWidget
{
public:
    explicit Zendar_Switch_Panel(Program_Context& context, QWidget* parent = nullptr);

    Zendar_Pult* Panel_Pult;
    QLabel* Label_Pult_Vireto;
    QPushButton* Label_Btn_Pult_Gas;
    QPushButton* Label_Btn_Pult_Petrol;
    QTimer Timer_Pult;

    // G: automatic, unless the controller already runs on gas; P: petrol.
    void Label_Btn_Pult_GasClick();
    void Label_Btn_Pult_PetrolClick();
    // At rest: the name given, the G and P letters black, every LED unlit.
    void Zendar_Init_Pult(const QString& name);
    // Every LED unlit (no controller).
    void Off();
    // The mode of the work state the controller reports, where it is not already the panel's.
    void Show_Work_State(int work_state);
    void Zendar_Show_Level_LEDs(bool red, const std::array<bool, 5>& green);
    // The level LEDs follow the level sensor only in the gas mode.
    bool Follows_Level() const;

private:
    // The panel's picture changed: drawn again, and the blink timer at the mode's pace (stopped when still).
    void Pult_Changed();

    Program_Context& Context;
};
