#pragma once
#include <QColor>
#include <QObject>
#include <QString>
#include <vector>

class Settings_Class;
class Vector_Button;
class Vector_Callout;
class Vector_Check_Box;
class Vector_Combo_Box;
class Vector_Group_Box;
class Vector_Item;
class Vector_Label;
class Vector_Panel;
class Vector_Progress_Bar;
class Vector_Radio_Button;

// What the auto-calibration panel needs of the program.
class ACB_Panel_3D_Services
{
public:
    virtual ~ACB_Panel_3D_Services() = default;
    virtual bool Connected() const = 0;
    // The configuration's mono-point injection: no run can start.
    virtual bool Mono_Inject() const = 0;
    // The engine's cylinder count (the injector rows).
    virtual int Cylinders() const = 0;
    virtual QString Lang_Text(const QString& key) const = 0;
    // The captions stay the built-in English ones.
    virtual bool English() const = 0;
    virtual QColor Font_Colour() const = 0;
    virtual QColor Error_Colour() const = 0;
    virtual QColor Frame_Colour() const = 0;
    virtual QString Settings_File_Path() const = 0;
    // The panel opened or closed: the main window gives it the mini oscilloscope's place.
    virtual void Opened(bool open) = 0;
    // The main window's map and point controls, the Control and the Indication window during a run (off).
    virtual void Lock_Others(bool on) = 0;
    // Starts (false: refused) or stops the run.
    virtual bool Run(bool start) = 0;

    // The panel's items were built (the fonts follow them).
    virtual void Font_Update(int /*id*/) { }
};

// The auto-calibration panel of the main window: script, lambda sensor and default calibration, and the run button
// with its prompt and progress. It takes the mini oscilloscope's place while open; the run itself is the program's.
class ACB_Panel_3D : public QObject
{
    Q_OBJECT
public:
    // Builds the panel (closed) beside `osc` under the same parent; `button` opens and closes it.
    ACB_Panel_3D(Vector_Panel& osc, Vector_Button& button, Settings_Class& settings, ACB_Panel_3D_Services& services);
    ~ACB_Panel_3D() override;

    void ACB_3D_Apply_Texts();
    void ACB_3D_Toggle_Panel(bool open);
    bool Is_Open() const { return Open; }
    void ACB_3D_Show_Options();
    // The script combo's choice (built-in scripts first, then "ANOTHER").
    void ACB_3D_Script_Change(int index);
    // The run button pressed or released.
    void ACB_3D_Run_Toggle(bool pressed);
    void ACB_3D_Enable_Controls(bool on);
    // What the run shows.
    void Show_Prompt(const QString& text, bool error);
    void Show_Process(int progress, int maximum);
    // The run's button came up (a stop or a failure); the closing program still runs.
    void Run_Button_Released();
    // The run ended: the controls come back.
    void Run_Ended();
    // The link went or came back: the run button follows it.
    void Link_Changed(bool connected);

    Vector_Panel* HudPanel_3D_ACB = nullptr;
    Vector_Button* HudButton_3D_ACB_Run = nullptr;
    Vector_Label* HudLabel_3D_ACB_Prompt = nullptr;
    Vector_Check_Box* HudCheckBox_3D_ACB_Default = nullptr;
    Vector_Label* HudLabel_3D_ACB_Script = nullptr;
    Vector_Combo_Box* HudComboTextBox_3D_ACB_Script = nullptr;
    Vector_Group_Box* HudGroupBox_3D_ACB_Lambda = nullptr;
    Vector_Radio_Button* HudRadioButton_3D_ACB_Lambda_Working = nullptr;
    Vector_Radio_Button* HudRadioButton_3D_ACB_Lambda_NotWorking = nullptr;
    Vector_Progress_Bar* ProgressBar_3D_ACB = nullptr;
    // The names of the built-in scripts in combo order.
    std::vector<QByteArray> Script_Names;

private:
    QString Caption(const char* key, const char* english) const;
    QString Display_Name(const QByteArray& name) const;
    void Show_Lambda();
    // The display names of the built-in scripts, then "ANOTHER".
    void Fill_Scripts();

    Vector_Panel& OSC;
    Vector_Button& Button;
    Settings_Class& Settings;
    ACB_Panel_3D_Services& S;
    Vector_Callout* Button_Frame = nullptr;
    Vector_Callout* Run_Frame = nullptr;
    bool Open = false;
    bool Showing = false;
};
