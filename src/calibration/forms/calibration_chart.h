#pragma once
#include "calibration/calibration_map_editor.h"

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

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

    // Takes the view, the map, the colours and the texts as they are now: the trace marks follow the live point at
    // once, the bitmap is drawn again once, when the chart is next painted or read. Several replies within one
    // frame cost one drawing, and a hidden chart draws nothing until it is shown. Only what changed is drawn
    // again: a reply that moves only the live point repaints the places it left and reached.
    void Redraw();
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
    // The title drawn at the top by the view: the part in black ("<view> <petrol point> - ") and the axis's name,
    // drawn in the axis colour after it.
    struct Title_Parts {
        QString Head;
        QString Axis;
    };
    Title_Parts Title() const;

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

    // The bitmap is made of three layers. The plot: title, axes and their figures, the plotting area with its
    // frame and grid. The map over a copy of the plot: the selected point's band, the trace, the corrected map,
    // the map's lines and points and the MAP points. Over a copy of the map: the live point and the trace marks,
    // drawn at every reply. A layer is drawn again only when one of the things it shows changed (its key).
    using Layer_Key = std::vector<int>;
    Layer_Key Plot_Key() const;
    Layer_Key Map_Key() const;
    void Draw_Plot(QPainter& p);
    void Draw_Map(QPainter& p);
    // Where the live point and the trace marks are drawn (bitmap pixels, within the plotting area).
    QRegion Live_Region() const;
    QString Min_Text() const;
    void Draw_Live(QPainter& p);
    QImage Image;
    QImage Plot_Layer;
    QImage Map_Layer;
    Layer_Key Plot_Drawn;
    Layer_Key Map_Drawn;
    int Map_Pair_Count = 0;
    QRegion Live_Drawn;
    bool Drawing_Pending = false;
};
