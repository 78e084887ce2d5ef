#pragma once
#include "calibration/calibration_map_editor.h"
#include "calibration/forms/calibration_chart.h"
#include "calibration/forms/trend_images.h"
#include "config/request_code.h"
#include "link/live_state.h"
#include <QCheckBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>

#include <memory>

// The commands of the main window's Map_Key signal (the values of its key table).
enum class Calibration_Map_Key : int {
    Release = 1, // Esc
    Move = 2, // arrows; number is the Qt key
    Select = 5, // digits of the main row
    Select_Keypad = 6, // digits of the numeric pad: always the point editor
    Left_Click = 16, // O
    Hold_P = 17, // number 0 pressed, 1 released
};

// What the Calibration page needs of the program: the link, the car files, the settings and the sounds.
class Calibration_Page_Services
{
public:
    virtual ~Calibration_Page_Services() = default;
    virtual bool Connected() const = 0;
    virtual int Firmware_Version() const = 0;
    virtual bool Save_Load_Data() const = 0;
    virtual bool Transmit_Now() const = 0;
    // The settings CLB_View_Grid and CLB_Diagram: shown by the page's boxes, stored when the fitter ticks them.
    virtual bool CLB_View_Grid() const { return true; }
    virtual bool CLB_Diagram() const { return false; }
    virtual void Store_CLB_View(bool /*grid*/, bool /*diagram*/) { }
    virtual bool Main_Window_Active() const = 0;
    // The link runs the code after its next reply; the cause is the fitter's action behind it (Read for a reading).
    virtual void Set_Pending_Request(Request_Code code, Request_Cause cause) = 0;
    // The Configuration page's transfers: one car file holds both.
    virtual void CFG_Transmit() = 0;
    virtual void Save_Car_File() = 0;
    virtual void Load_Car_File() = 0;
    // Starts sending the map (code 4, gauge, save stamp, car name first when it differs).
    virtual void CLB_Transmit() = 0;
    virtual Default_Map_Conditions Default_Conditions() const = 0;
    virtual int Inject_Range_Ms() const = 0;
    virtual bool Gas_Mode() const { return false; }
    virtual bool Sound_ON() const { return false; }
    virtual bool Auto_Correction() const { return false; }
    // The injection kind of the configuration (the "Max R.P.M." constant) and the hidden service mode.
    virtual bool Non_Sequential() const { return false; }
    virtual bool Petrol_Pass() const { return false; }
    virtual bool Mono_Inject() const { return false; }
    // The trace: the cylinder count bounds the choice; the link stores the gas time of the chosen cylinder.
    virtual int Cylinder_Count() const { return 4; }
    virtual void Set_Trace(bool /*on*/, int /*cylinder*/) { }
    virtual bool Service_Mode() const { return false; }
    virtual void Play_Sound(int /*event*/) { }
    virtual QString Text(const QString& key) const { return key; }
    virtual uint32_t Color_Item(int item) const = 0;
    virtual int MAP_Bin_Pressure(int bin) const = 0;
    // The boxes of map control, placed by the given screen point.
    virtual void Warning(const QString& text, QPoint at) = 0;
    virtual bool Ask(const QString& text, QPoint at) = 0;
};

// The Calibration page (TabSheet_Calibration) of the main window.
class Calibration_Page : public QWidget, private Map_Control_Questions
{
    Q_OBJECT
public:
    explicit Calibration_Page(QWidget* parent = nullptr);
    ~Calibration_Page() override;

    // The run's map and the program behind the page; until then the page edits a map of its own.
    void Attach(Calibration_Map_Class& map, Calibration_Page_Services* services);
    void Attach(Calibration_Map_Class& map, std::unique_ptr<Calibration_Page_Services> services);

    QPushButton* Button_CLB_Receiv;
    QPushButton* Button_CLB_Transmitt;
    QPushButton* Button_CLB_Save;
    QPushButton* Button_CLB_Load;
    QPushButton* Button_CLB_Default;
    QCheckBox* CheckBox_CLB_Idling;
    QLabel* Label_CLB_Idling;
    QCheckBox* CheckBox_CLB_Grid;
    QLabel* Label_CLB_Grid;
    QCheckBox* CheckBox_CLB_Diagram;
    QLabel* Label_CLB_Diagram;
    QPushButton* Button_CLB_Mapa;
    QPushButton* Button_CLB_Map_Ctrl;
    QPushButton* Button_CLB_Trace;
    QPushButton* Button_TRC_Clear;
    QLabel* Label_TRC_Inject;
    QSpinBox* UpDown_TRC_Inject;
    QPushButton* Button_MAP_Clear_Gas;
    QPushButton* Button_MAP_Clear_Petrol;
    QRadioButton* RadioButton_MAP_TopLayer0;
    QRadioButton* RadioButton_MAP_TopLayer1;
    QCheckBox* CheckBox_CLB_Map_Ctrl;
    QCheckBox* CheckBox_CLB_Map_Ctrl2;
    QLabel* Label_CLB_Point_Num;
    QLabel* Label_CLB_Petrol;
    QLabel* Label_CLB_RPM;
    QLineEdit* Edit_x_pos;
    QLineEdit* Edit_y_pos;
    QLineEdit* Edit_CLB_Petrol;
    QLineEdit* Edit_CLB_Gas;
    Calibration_Chart* Image_CLB = nullptr;
    Lambda_Trend_Image* Image_CLB_Lambda;
    QFrame* Panel_CLB_Diagram;
    QFrame* Panel_Map;
    QFrame* Panel_Trace;
    QFrame* Panel_CLB_TempGas_Panel;
    QFrame* Panel_CLB_Pressure_Panel;
    QFrame* Panel_CLB_TempVap_Panel;

    Calibration_Map_Editor& Editor() { return *Map_Editor; }

    void Lambda_Plot_CLB_Reset(int lambda_factor) { Image_CLB_Lambda->Reset(lambda_factor); }
    void Lambda_Plot_CLB_Add(int lambda) { Image_CLB_Lambda->Add(lambda); }
    void Lambda_Plot_CLB_Draw() { Image_CLB_Lambda->Draw(); }

    // A current-data reply: the live point, and the chart is drawn again (MAP sounds included).
    void Show_Live_Point(int petrol, int gas, int pressure);
    // The value panels of a current-data reply (the lambda panel only with a lambda sensor).
    void Show_Live_Values(const Live_State& live, bool lambda_sensor);
    // The map changed from outside (reply, load, layout): no selection, drawn again.
    void Map_Changed();
    // The firmware's classes (idle pairs, gas order, MAP pairs) for the editor and the map-control buttons.
    void Firmware_Changed(int version);
    void CLB_Draw_Map();
    // The chart's caption and drawn texts again, after the language or "English menu" changed.
    void CLB_Apply_Texts();

    void Button_CLB_ReceivClick();
    void Button_CLB_TransmittClick();
    void Button_CLB_SaveClick();
    void Button_CLB_LoadClick();
    // Asks first, naming the map; Yes puts the default map in.
    void Button_CLB_DefaultClick();
    // The default map for the configuration, without a question.
    void CLB_Restore_Default_Map();
    void Button_CLB_MapaClick();
    void Button_CLB_TraceClick();
    void Button_MAP_Clear_GasClick();
    void Button_MAP_Clear_PetrolClick();
    void Button_CLB_Map_CtrlClick();
    void CheckBox_CLB_IdlingClick();
    void CheckBox_CLB_DiagramClick();
    // The settings were loaded or reset behind the page: the grid and the factor view follow them.
    void CLB_Settings_Reloaded();
    void Map_Key_Run(int command, int number);

signals:
    // The map keys of the main window (release, move, select a point, the O and P modifiers); the map editor
    // acts on them. key is a Qt::Key, number the point or the arrow.
    void Map_Key(int command, int number);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Store_View_Settings();
    void Warning(const QString& text_key) override;
    bool Ask(const QString& text_key) override;
    void Show_Proposal() override;
    QPoint Box_Position(const QString& text) const;
    void Show_Selection();
    void Show_Position(int petrol, int value, bool on_map);
    void Play_MAP_Sounds();
    void Update_Map_Controls();
    void Show_Chart_Caption();

    Calibration_Map_Class Own_Map;
    std::unique_ptr<Calibration_Map_Editor> Map_Editor;
    Calibration_Page_Services* Services = nullptr;
    QHash<QString, QLabel*> Live_Values;
    std::unique_ptr<Calibration_Page_Services> Owned_Services;
    int Firmware = 0;
};
