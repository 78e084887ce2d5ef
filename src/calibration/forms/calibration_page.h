#pragma once
#include "calibration/forms/trend_images.h"
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The Calibration page (TabSheet_Calibration) of the main window.
class Calibration_Page : public QWidget
{
    Q_OBJECT
public:
    explicit Calibration_Page(QWidget* parent = nullptr);

    QPushButton* Button_CLB_Receiv;
    QPushButton* Button_CLB_Transmitt;
    QPushButton* Button_CLB_Save;
    QPushButton* Button_CLB_Load;
    QPushButton* Button_CLB_Default;
    QCheckBox* CheckBox_CLB_Idling;
    QLabel* Label_CLB_Idling;
    QPushButton* Button_CLB_Mapa;
    QPushButton* Button_CLB_Map_Ctrl;
    Lambda_Trend_Image* Image_CLB_Lambda;
    QFrame* Panel_CLB_Diagram;
    QFrame* Panel_CLB_TempGas_Panel;
    QFrame* Panel_CLB_Pressure_Panel;
    QFrame* Panel_CLB_TempVap_Panel;

    void Lambda_Plot_CLB_Reset(int lambda_factor) { Image_CLB_Lambda->Reset(lambda_factor); }
    void Lambda_Plot_CLB_Add(int lambda) { Image_CLB_Lambda->Add(lambda); }
    void Lambda_Plot_CLB_Draw() { Image_CLB_Lambda->Draw(); }

signals:
    // The map keys of the main window (release, move, select a point, the O and P modifiers); the map editor
    // acts on them. key is a Qt::Key, number the point or the arrow.
    void Map_Key(int command, int number);
};
