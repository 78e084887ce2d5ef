#pragma once
#include "calibration/calibration_map_editor.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

// What the chart shows besides the map.
struct Chart_View_State {
    bool Map_View = false; // MAP points against pressure
    bool Trace_On = false;
    bool Grid_On = true;
    bool MAP_Pairs = false; // firmware joins the MAP bins and pairs them
    bool Gas_Layer_On_Top = true;
    bool Service_Mode = false;
    bool Auto_Correction = false;
    // Live point of the last current-data reply.
    int Live_Petrol = 0;
    int Live_Gas = 0;
    int Live_Pressure = 0; // hundredths of a bar
    int Live_Factor = 0;
    // Injection kind for the "Max R.P.M." text.
    bool Sequential = true;
    bool Petrol_Pass = false;
    bool Non_Sequential = false;
};

// Image_CLB: the calibration map drawn into a bitmap of the control's size with
// axes, captions, grid, trace, MAP points and the live point; mouse positions
// are mapped from the control to the bitmap and handed to the editing engine.
class Calibration_Chart : public QWidget
{
    Q_OBJECT
public:
    Calibration_Chart(Calibration_Map_Editor& editor, QWidget* parent = nullptr);

    Calibration_Map_Editor& Editor;
    Chart_View_State View;
    // Colour item -> colour number (0x00BBGGRR); the program's colour table.
    std::function<uint32_t(int)> Colour_Item;
    // Language texts of the captions.
    std::function<QString(const QString&)> Text;
    // The pressure of a MAP bin, hundredths of a bar.
    std::function<int(int)> Bin_Pressure;

    QTimer* Timer_KnikPoint;

    // Takes the view and the map as they are now: the trace marks follow the live point at once, the bitmap
    // (background, axes and plotting area) is drawn again once, when the chart is next painted or read. Several
    // replies within one frame cost one drawing, and a hidden chart draws nothing until it is shown.
    void Redraw();
    void CLB_Draw_Chart_Background();
    void CLB_Draw_Map();
    // The bitmap as the chart shows it now (drawn first when a redraw is pending).
    const QImage& Bitmap();
    // Trace marks.
    void Clear_Trace_Marks();
    int Max_Gas_Seen = 0;
    int Max_Petrol_Seen = 0;
    int Min_Petrol_Seen = 0;
    QString Max_RPM_Text;
    // The number of MAP pairs counted in the last drawing.
    int Pair_Count = 0;

    // Plot position of a map time (bitmap pixels).
    QPoint Pixel_Of(int petrol, int gas) const;

signals:
    // A mouse edit ended (transmit-now is the page's to decide).
    void Mouse_Released();
    // The pointer's times and whether it lies on a map line or point.
    void Position_Changed(int petrol, int value, bool on_map);
    void Selection_Changed();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QColor Colour(int item) const;
    // Widget position -> petrol and gas (or factor) time.
    std::pair<int, int> Times_Of(QPointF position) const;
    void Report_Position(QPointF position);
    int Y_Of_Pressure(int pressure) const;
    // The highest gas time above 10 ms petrol and the lowest petrol time of the trace, from the live point.
    void Track_Trace_Marks();
    void Draw_If_Pending();
    QImage Image;
    bool Drawing_Pending = false;
};
