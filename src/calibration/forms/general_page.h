#pragma once
#include "calibration/forms/trend_images.h"
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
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
    QCheckBox* CheckBox_GEN_Averaging;
    QPushButton* Button_GEN_Averaging_Petrol_Gas;
    QFrame* Panel_GEN_Pressure_Panel;
    QFrame* Panel_GEN_Temp_Panel;
    QFrame* Panel_GEN_Temp_KR_Panel;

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
    std::vector<Injector_Row> Rows;
    QString Preheating_Text;
    int Built_Cylinders = 0;
    Injector_Size_Zones Jet_Zones;
};
