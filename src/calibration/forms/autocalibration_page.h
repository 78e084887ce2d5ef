#pragma once
#include "calibration/autocal_engine.h"
#include "calibration/forms/trend_images.h"
#include "config/request_code.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class Configuration_Class;
class Settings_Class;
struct Calibration_Data;

// What the AutoCalibration page needs of the program: the link, the other pages and the settings file.
class AutoCalibration_Page_Services
{
public:
    virtual ~AutoCalibration_Page_Services() = default;
    virtual QString Text(const QString& key) const = 0;
    virtual uint32_t Color_Item(int item) const = 0;
    virtual bool Connected() const = 0;
    virtual int Firmware_Version() const = 0;
    virtual bool Service_Mode() const { return false; }
    // The link runs the code after its next reply; the cause is the fitter's action behind it (Read for a reading).
    virtual void Set_Pending_Request(Request_Code code, Request_Cause cause) = 0;
    virtual void CLB_Transmit() = 0;
    virtual void CFG_Transmit() = 0;
    // Pending code 15 with the transmit gauge; the car file's overwrite question first when pending.
    virtual void Factors_Transmit() = 0;
    // The car file's overwrite question, when the car number was changed since the file was last loaded or saved
    // and a file of that name exists: a run must not write over another car's file unasked.
    virtual void Ask_Car_File_Overwrite() { }
    virtual bool Transmitting() const = 0;
    virtual Default_Map_Conditions Default_Conditions() const = 0;
    virtual Configuration_Class* Configuration() const = 0;
    // The configuration's cylinder count as the main window applied it.
    virtual int Cylinders() const = 0;
    // The Configuration page shows the configuration again (influence and support editors).
    virtual void Show_Configuration() = 0;
    virtual void Set_Injector_Buttons(const std::array<bool, Live_Cylinders>& down) = 0;
    // Main page index: 2 Calibration, 4 AutoCalibration.
    virtual void Show_Main_Page(int index) = 0;
    virtual void Map_Changed() = 0;
    virtual void Set_Idling_Checked(bool checked) = 0;
    virtual void Script_Error(const QString& text) = 0;
    // Running: Timer_Cut_Off 5000 ms, the status ring's calibration flag, the run controls of the main window
    // disabled; not running: all back (Timer_Cut_Off 2000 ms).
    virtual void Run_State(bool running) = 0;
    // Gauge_Transmit hidden, Button_Input shown.
    virtual void Steps_Ended() = 0;
    virtual QString Settings_File_Path() const = 0;
    virtual std::pair<int, int> Recommended_Idle_Gas() const { return { 4000, 5500 }; }
};

// The AutoCalibration page (TabSheet_AutoCalibration) of the main window, with its two inner pages:
// 0 automatic calibration, 1 injector adjustment.
class AutoCalibration_Page : public QWidget, private Autocal_Host
{
    Q_OBJECT
public:
    explicit AutoCalibration_Page(QWidget* parent = nullptr);
    ~AutoCalibration_Page() override;

    void Attach(Settings_Class& settings, Calibration_Data& data,
        std::unique_ptr<AutoCalibration_Page_Services> services, Autocal_Options options = {});
    Autocal_Engine* Engine() { return Run.get(); }

    QTabWidget* PageControl_ACB;
    QWidget* TabSheet_ACB_AutoCalibr;
    QWidget* TabSheet_ACB_Adjustment;
    QWidget* Panel_ACB_Options;
    QWidget* Panel_ACB;
    QComboBox* ComboBox_ACB_Script;
    QLabel* Label_ACB_SCR_Type;
    QLabel* Label_ACB_SCR_Order;
    QRadioButton* RadioButton_ACB_Lambda;
    QRadioButton* RadioButton_ACB_not_Lambda;
    QCheckBox* CheckBox_ACB_Animate;
    QCheckBox* CheckBox_ACB_Default_CLB;
    QPushButton* Button_ACB_Script;
    QWidget* Panel_ACB_Script;
    QLabel* Label_ACB_SCR;
    QSpinBox* UpDown_ACB_SCR_Inject;
    QPushButton* Button_ACB_SCR_Add_Symbol;
    QPushButton* Button_ACB_SCR_Add_plius;
    QPushButton* Button_ACB_SCR_Clear_Symbol;
    QPushButton* Button_ACB_SCR_Clear_All;
    QPushButton* Button_ACB_SCR_Default;
    std::array<QPushButton*, ACB_Steps> Button_ACB_SCR_Step {};
    QSpinBox* UpDown_ACB_Pause;
    QSpinBox* UpDown_ACB_Stabil_Time;
    QSpinBox* UpDown_ACB_Compar_Range;
    QLabel* Panel_ACB_Pet_Pet;
    QLabel* Panel_ACB_Pet_Gas;
    QLabel* Panel_ACB_Gas;
    QLabel* Panel_ACB_RPM;
    QLabel* Panel_ACB_Lambda;
    QWidget* Panel_ADJ;
    QLabel* Label_ACB_Prompt;
    QProgressBar* Gauge_ACB_Process;
    QLabel* Label_ACB_Process;
    QPushButton* Button_ACB_StartStop;
    QPushButton* Button_ACB_Save;
    QPushButton* Button_ACB_Load;
    QPushButton* Button_ACB_Default;
    QPushButton* Button_ACB_Test_Transmitt;
    QPushButton* Button_ACB_Test_Receiv;
    QPushButton* Button_ACB_Test_Clear;
    Lambda_Trend_Image* Image_ACB_Lambda;

    void Lambda_Plot_ACB_Reset(int lambda_factor) { Image_ACB_Lambda->Reset(lambda_factor); }
    void Lambda_Plot_ACB_Add(int lambda) { Image_ACB_Lambda->Add(lambda); }
    void Lambda_Plot_ACB_Draw() { Image_ACB_Lambda->Draw(); }

    // Start-up and the cylinder count: settings shown, columns built, the tab prepared.
    void ACB_Page_Init();
    void ACB_Select_Tab();
    void ACB_Panel_Show(bool mono_inject);
    // The configuration's cylinder count changed: the order and the columns follow it.
    void Cylinder_Count_Applied(bool mono_inject);
    void ACB_Page_Show_Settings();
    void ADJ_Page_Show_Settings();
    void ACB_Script_Choose(int entry);
    // The script names in the language (in English for the English menu); the chosen entry stays.
    void ACB_Fill_Script_List(bool english);
    // The prompt of the active tab before a run.
    void ACB_Show_Start_Prompt();
    void ACB_Script_Order_Refresh();
    void ADJ_Create_Panel();
    void ADJ_Show_Values();

    // The link's side: samples (current-data decoding), the page's row of the display refresh, a completed write.
    void Current_Data(const Live_State& live);
    void Display_Refresh(const Live_State& live);
    void Transmission_Completed();
    // The link went down: a run can reach the controller no more; it ends here with the map and the influences
    // taken back, and the prompt asks for the connection.
    void Link_Lost();
    // The live values are no longer current: the speed, gas time and lambda fields show nothing.
    void Blank_Live_Values();
    // The controller reports the engine started or stopped: Start follows it; a stopped engine stops a run.
    void Engine_Running(bool running, bool connected);
    bool Running() const { return Run && Run->Running(); }
    // Closing during a run: connected, the stop program runs first and `done` follows its end; without the
    // controller the run is abandoned at once (map and influences taken back) and `done` runs now.
    void Stop_Then(bool connected, std::function<void()> done);
    // A car file written during a run keeps the influence values the run cleared in the controller.
    void Values_For_File(Configuration_Class& config) const;

    // Handlers.
    void Button_ACB_StartStopClick();
    void Button_ACB_ScriptClick();
    void Button_ACB_SCR_Add_SymbolClick();
    void Button_ACB_SCR_Add_pliusClick();
    void Button_ACB_SCR_Clear_SymbolClick();
    void Button_ACB_SCR_Clear_AllClick();
    void Button_ACB_SCR_DefaultClick();
    void Button_ACB_SCR_StepClick(int step);
    void UpDown_ACB_StepChanged();
    void Button_ACB_SaveClick();
    void Button_ACB_LoadClick();
    void Button_ACB_DefaultClick();
    void Button_ACB_Test_TransmittClick();
    void Button_ACB_Test_ReceivClick();
    void Button_ACB_Test_ClearClick();
    void ADJ_UpDownChanged(int cylinder, int position);
    void ADJ_Button_CClick(int cylinder);

    // The columns of the adjustment (per cylinder: reference, test, factor, up-down, "C").
    struct ADJ_Column {
        QLabel* Reference_Title = nullptr;
        QLabel* Reference = nullptr;
        QLabel* Test_Title = nullptr;
        QLabel* Test = nullptr;
        QLabel* Factor = nullptr;
        QSpinBox* Up_Down = nullptr;
        QPushButton* Clear = nullptr;
    };
    std::vector<ADJ_Column> ADJ_Columns;
    // The prompt in the colours of the kind it last had (nothing before the first prompt).
    void ACB_Recolour_Prompt();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A controller is connected.
    bool Link_Up() const;
    // Autocal_Host
    QString Text(const QByteArray& key) override;
    void Show_Prompt(const QString& text, ACB_Prompt_Kind kind) override;
    void Show_Process(int progress, int maximum) override;
    void Pending_Request(Request_Code code, Request_Cause cause) override;
    void Set_Injector_Buttons(const std::array<bool, Live_Cylinders>& down) override;
    void Map_Transmit() override;
    void Config_Transmit() override;
    void Factors_Transmit() override;
    bool Transmission_In_Progress() const override;
    ACB_Influence_Values Influences() const override;
    void Set_Influences(const ACB_Influence_Values& values) override;
    void Store_Support_Values(const ACB_Support_Values& values) override;
    void Script_Error(const QString& text) override;
    void Animate() override;
    void Run_Ended() override;
    void Steps_Ended() override;
    void Start_Button_Released() override;
    void Set_Idling_Checked(bool checked) override;
    void Map_Changed() override;
    void Adjustment_Changed() override { ADJ_Show_Values(); }
    void Mark_Adjustment(int cylinder, bool reference, bool test) override;
    void Show_Samples(int petrol_average, int gas_average) override;
    Default_Map_Conditions Default_Map() const override;
    bool Idle_Pair_Capability() const override;
    bool Service_Mode() const override;
    std::pair<int, int> Recommended_Idle_Gas() const override;

    QString Lang(const QString& key) const;
    QString Display_Name(const QByteArray& name) const;
    int Cylinders() const;
    void Sync_Cylinders();
    bool Adjustment_Tab() const { return PageControl_ACB->currentIndex() == 1; }
    void Set_Controls_Running(bool running);
    void Show_Step_Values(int step);
    void Prompt_Key(const char* key);
    void Adjustment_Controls();
    void Set_Order(const QByteArray& order);

    Settings_Class* Settings = nullptr;
    Calibration_Data* Data = nullptr;
    std::optional<ACB_Prompt_Kind> Prompt_Kind_Shown;
    AutoCalibration_Page_Services* Services = nullptr;
    std::unique_ptr<AutoCalibration_Page_Services> Owned_Services;
    std::unique_ptr<Autocal_Engine> Run;
    std::vector<ACB_SCR_Class> Scripts;
    Autocal_Options Options;
    QButtonGroup* Step_Group = nullptr;
    int Selected_Step = 1;
    bool Showing = false;
    std::function<void()> After_Run;
};
