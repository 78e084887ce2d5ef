#pragma once
#include "calibration/forms/trend_images.h"
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

// The AutoCalibration page (TabSheet_AutoCalibration) of the main window, with its two inner pages:
// 0 automatic calibration, 1 injector adjustment.
class AutoCalibration_Page : public QWidget
{
    Q_OBJECT
public:
    explicit AutoCalibration_Page(QWidget* parent = nullptr);

    QTabWidget* PageControl_ACB;
    QWidget* TabSheet_ACB_AutoCalibr;
    QWidget* TabSheet_ACB_Adjustment;
    QWidget* Panel_ACB_Options;
    QLabel* Label_ACB_Prompt;
    QPushButton* Button_ACB_StartStop;
    QPushButton* Button_ACB_Default;
    QPushButton* Button_ACB_Test_Transmitt;
    QPushButton* Button_ACB_Test_Receiv;
    Lambda_Trend_Image* Image_ACB_Lambda;

    void Lambda_Plot_ACB_Reset(int lambda_factor) { Image_ACB_Lambda->Reset(lambda_factor); }
    void Lambda_Plot_ACB_Add(int lambda) { Image_ACB_Lambda->Add(lambda); }
    void Lambda_Plot_ACB_Draw() { Image_ACB_Lambda->Draw(); }
};
