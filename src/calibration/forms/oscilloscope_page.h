#pragma once
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QWidget>

// The Oscilloscope page (TabSheet_Oscilloscope) of the main window.
class Oscilloscope_Page : public QWidget
{
    Q_OBJECT
public:
    explicit Oscilloscope_Page(QWidget* parent = nullptr);

    QFrame* Panel_OSC;
    QPushButton* Button_OSC_StartStop;
    QGroupBox* GroupBox_OSC_Pressure;
};
