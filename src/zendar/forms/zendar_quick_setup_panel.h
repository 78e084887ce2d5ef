#pragma once
#include "zendar/zendar_quick_setup.h"
#include <QFrame>

class Program_Context;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
struct Zendar_Variable;

// What the quick-setup panel asks of the program: the configuration window.
class Zendar_Quick_Setup_Program
{
public:
    virtual ~Zendar_Quick_Setup_Program() = default;
    // The configuration window over the configuration read from the controller (a double press on the caption).
    virtual void Open_Configuration_Window() = 0;
};

// The quick-setup panel of the main window (Panel_Config): injector type and count, level sensor, virtual RPM and
// gas type, each sent to the controller as it changes, and the calibration script of the next run.
class Zendar_Quick_Setup_Panel : public QFrame
{
    Q_OBJECT
public:
    Zendar_Quick_Setup_Panel(Program_Context& context, Zendar_Variable& variable, QWidget* parent = nullptr);
    void Set_Program(Zendar_Quick_Setup_Program& program) { Program = &program; }

    QLabel* Label_Config;
    QLabel* Label_Inject_Type;
    QComboBox* ComboBox_Inject_Type;
    QLabel* Label_Inject_Num;
    QSpinBox* UpDown_Inject_Num;
    QLabel* Label_Level_Type;
    QComboBox* ComboBox_Level_Type;
    QCheckBox* Image_CheckBox_Virtual_RPM_Check;
    QLabel* Label_Virtual_RPM;
    QCheckBox* Image_CheckBox_GasType_CNG_Check;
    QLabel* Label_GasType_CNG;
    QLabel* Label_ACB_Script_Mode;
    QComboBox* ComboBox_ACB_Script;

    // The configuration in the editors, within the limits of the query; the virtual-RPM option is usable only
    // while the main controls are (usable) and the query offers it.
    void Show_Quick_Setup(const Quick_Setup_Query& query, bool usable);
    // The three editors of the injectors and the level sensor.
    void Enable_Quick_Setup(bool enabled);
    // The main controls' part on this panel: virtual RPM (where offered) and gas type.
    void Enable_Main_Controls(bool enabled, bool virtual_rpm);
    // A parameter's editors while the controller takes it (code as the transmit-now rule names it).
    void Enable_Param_Control(int code, bool enabled);
    // The link dropped: the shown count may clamp to the disconnected maximum; the configuration keeps its own.
    void Link_Lost();
    // The calibration scripts in the current language, the stored one selected.
    void ACB_Fill_Script_List();
    void ACB_Select_Script_Item();
    // A double press on the caption: the configuration window, while a served controller is connected and no
    // check runs.
    void Label_ConfigDblClick();

signals:
    // The injector count changed: the injector panels show as many.
    void Injector_Count_Changed();
    // The injector type changed: the injector-size bar takes its range.
    void Injector_Type_Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Connect_Editors();
    void Transmit_Item(uint8_t code);

    Program_Context& Context;
    Zendar_Variable& Variable;
    Zendar_Quick_Setup_Program* Program = nullptr;
    int Shown_Inject_Num = 4;
};
