#pragma once
#include "calibration/forms/trend_images.h"
#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <vector>

// The General page (TabSheet_General) of the main window.
class General_Page : public QWidget
{
    Q_OBJECT
public:
    explicit General_Page(QWidget* parent = nullptr);

    Lambda_Trend_Image* Image_GEN_Lambda;
    QFrame* Panel_GEN_Jets;
    QLabel* Image_GEN_Jets;
    QPushButton* Button_GEN_Averaging_Petrol_Gas;
    QFrame* Panel_GEN_Pressure_Panel;
    QFrame* Panel_GEN_Temp_Panel;
    QFrame* Panel_GEN_Temp_KR_Panel;
    QFrame* Panel_GEN_Voltage_Panel;

    // The live values: a caption and a value panel each; the captions of the groups.
    QLabel* Label_GEN_RPM;
    QLabel* Panel_GEN_RPM;
    QLabel* Label_GEN_Pressure;
    QLabel* Label_GEN_PressVap;
    QLabel* Panel_GEN_PressVap;
    QLabel* Label_GEN_PressColl;
    QLabel* Panel_GEN_PressColl;
    QLabel* Label_GEN_PressDiff;
    QLabel* Panel_GEN_PressDiff;
    QLabel* Label_GEN_Temp;
    QLabel* Label_GEN_TempVap;
    QLabel* Panel_GEN_TempVap;
    QLabel* Label_GEN_TempGas;
    QLabel* Panel_GEN_TempGas;
    QLabel* Label_GEN_TempInside;
    QLabel* Panel_GEN_TempInside;
    QLabel* Label_GEN_Temp_KR;
    QLabel* Label_GEN_TempVap_KR;
    QLabel* Panel_GEN_TempVap_KR;
    QLabel* Label_GEN_Voltage;
    QLabel* Label_GEN_Power;
    QLabel* Panel_GEN_Power;
    QLabel* Label_GEN_Lambda;
    QLabel* Panel_GEN_Lambda;
    QLabel* Label_GEN_PETROL;
    QLabel* Label_GEN_GAS;
    // "D" rebuilds the injector panels; "=" applies the idle-run correction.
    QPushButton* Button_GEN_Injection_Diagram;
    QPushButton* Button_GEN_Idle_Run_Correction;

    // The General row of the page refresh: texts by the display formats.
    struct Live_Values {
        int RPM = 0;
        int Pressure_Vap = 0, Pressure_Coll = 0, Pressure_Diff = 0; // bar x 100
        int Temp_Vap = 0, Temp_Gas = 0, Temp_Inside = 0; // degrees C x 10
        int Power = 0; // x 100
        int Lambda = 0; // volts x 100
        bool Lambda_Sensor = false; // the lambda value only with the sensor
    };
    void GEN_Show_Live_Values(const Live_Values& values);
    // No current data: the values and the injector rows are blank, their gauges empty.
    void GEN_Blank_Live_Values();
    // The captions in the current language.
    void GEN_Apply_Texts(const std::function<QString(const QString&)>& text);
    // The colours the two injector panels wear now (their colour items) are the ones every rebuild of the rows
    // keeps; until they are set, the panels are green (gas) and yellow (petrol).
    void Keep_Injector_Panel_Colours();
    // The controls a mouse press on which the page's shortcuts handle (the per-cylinder labels included).
    std::vector<QWidget*> Shortcut_Controls() const;

    // The averaging blink: the labels of one side in a font colour, opaque or transparent; all transparent again.
    void GEN_Blink_Labels(bool gas_side, const QColor& colour, bool opaque);
    void GEN_Labels_Transparent();

    void Lambda_Plot_GEN_Reset(int lambda_factor) { Image_GEN_Lambda->Reset(lambda_factor); }
    void Lambda_Plot_GEN_Add(int lambda) { Image_GEN_Lambda->Add(lambda); }
    void Lambda_Plot_GEN_Draw() { Image_GEN_Lambda->Draw(); }

    // Zones from the injector type's recommended idle range (microseconds).
    void GEN_Jets_Prepare(int range_min, int range_max);
    // Hidden from 1200 rpm on; else the zones and the marker of the average gas injection time.
    void GEN_Jets_Draw(int rpm, int average_gas_time);
    Injector_Bar_Colours Jet_Colours;

    // Per-cylinder injector panels: gas on the left, petrol on the right.
    QFrame* Panel_GEN_Gas_Injectors;
    QFrame* Panel_GEN_Petrol_Injectors;
    struct Injector_Row {
        QLabel* Gas_Time = nullptr;
        QProgressBar* Gas_Gauge = nullptr;
        QLabel* Preheating = nullptr;
        QLabel* Petrol_Time = nullptr; // petrol work
        QLabel* Petrol_Time_Gas = nullptr; // the petrol time while on gas
        QProgressBar* Petrol_Gauge = nullptr;
    };
    // Rebuilds the rows for a cylinder count (not while Button_GEN_Inject_Set is down).
    void GEN_Create_Injector_Panels(int cylinders, const QString& preheating_text = QString());
    int Injector_Panels_Built() const { return Built_Cylinders; }
    const std::vector<Injector_Row>& Injector_Rows() const { return Rows; }
    struct Injector_Values {
        bool On = false;
        bool Preheating = false;
        int Gas_Time = 0; // thousandths of a millisecond
        int Petrol_Time = 0;
    };
    // One row per cylinder; the petrol time goes to the second petrol label while on gas (work state 4).
    void GEN_Show_Injector_Values(const std::vector<Injector_Values>& values, bool on_gas, bool diagram_down = false);
    bool Inject_Set_Down = false;

    // "Inject manual": the injector-set mode, in which the fitter switches single injectors.
    QPushButton* Button_GEN_Inject_Set;
    // The red panel that takes the injector panels' place while the mode is on.
    QLabel* Panel_GEN_Inject_Set;
    // The page's part of the mode as Button_GEN_Inject_Set stands: the red panel with its text replaces the
    // injector panels, and the averaging controls are disabled.
    void GEN_Inject_Set_Mode(const QString& panel_text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor Gas_Panel_Colour { Qt::green };
    QColor Petrol_Panel_Colour { Qt::yellow };
    std::vector<Injector_Row> Rows;
    QString Preheating_Text;
    int Built_Cylinders = 0;
    Injector_Size_Zones Jet_Zones;
};
