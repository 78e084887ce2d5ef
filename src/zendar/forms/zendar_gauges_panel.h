#pragma once
#include <QFrame>

class QGridLayout;
class QLabel;
class QLayout;
class Zendar_Dial;
class Zendar_Trend;
struct Live_State;

// The main window's live data (Panel_Display): a dial, its caption and its figure for engine speed, the three
// pressures, the two temperatures and the power input, and the lambda trend with its figure.
class Zendar_Gauges_Panel : public QFrame
{
public:
    explicit Zendar_Gauges_Panel(QWidget* parent = nullptr);

    Zendar_Dial* Image_RPM;
    Zendar_Dial* Image_PressVap;
    Zendar_Dial* Image_PressColl;
    Zendar_Dial* Image_PressDiff;
    Zendar_Dial* Image_TempVap;
    Zendar_Dial* Image_TempGas;
    Zendar_Dial* Image_Power;
    QLabel* Label_RPM;
    QLabel* Label_PressVap;
    QLabel* Label_PressColl;
    QLabel* Label_PressDiff;
    QLabel* Label_TempVap;
    QLabel* Label_TempGas;
    QLabel* Label_Power;
    QLabel* Label_Lambda;
    QLabel* Label_RPM_Dig;
    QLabel* Label_PressVap_Dig;
    QLabel* Label_PressColl_Dig;
    QLabel* Label_PressDiff_Dig;
    QLabel* Label_TempVap_Dig;
    QLabel* Label_TempGas_Dig;
    QLabel* Label_Power_Dig;
    QLabel* Label_lambda_Dig;
    Zendar_Trend* Image_Lambda;

    // The dials and figures of the live state; cleared values are no reading: the figures are blank and the
    // needles rest, but for the temperature dials, which show no needle while the temperatures are no values.
    void Show_Live_Data(const Live_State& live);
    // A current-data reply was decoded: the lambda trend takes its sample.
    void Take_Live_Sample(int lambda_input);
    // The lambda trend emptied for a sensor of this factor.
    void Reset_Lambda_Trend(int lambda_scale);
    // The reduced model has no pressure or gas-temperature dial: the power dial takes the gas temperature's place
    // in the top row and the lambda trend the rows below, so that no empty rows are left; without it the dials
    // stand in their three rows again.
    void Show_Reduced_Model(bool reduced);

private:
    QGridLayout* Grid;
    QWidget* Power_Digits;
    QLayout* Lambda_Box;
    bool Reduced = false;
};
