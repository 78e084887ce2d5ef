#pragma once
#include "calibration/forms/trend_images.h"
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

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

private:
    Injector_Size_Zones Jet_Zones;
};
