#pragma once
#include "link/live_state.h"
#include "ui3d/mini_traces_3d.h"
#include <QColor>
#include <QImage>
#include <functional>

class TForm_CLB_3D;
class Vector_Image;
class Vector_Label;
class Vector_Rectangle;

// The lambda trace and the two-trace mini oscilloscope in the main window's lower panels: one sample per reply,
// drawn into images.
class Live_Traces_View_3D
{
public:
    Live_Traces_View_3D(TForm_CLB_3D& window, const Live_State& live);

    std::function<QColor(const char* item)> Colour = [](const char*) { return QColor(Qt::white); };
    std::function<QString(const QString& key)> Text = [](const QString& key) { return key; };
    std::function<std::pair<int, int>()> Ranges = [] { return std::pair { 25000, 32000 }; };
    std::function<QChar()> Decimal_Point = [] { return QChar(QLatin1Char('.')); };

    // The window's show: the traces reset and the oscilloscope picks position 0 twice (gas, then petrol).
    void Start();
    void Add_Samples();
    void Draw_Lambda();
    void Draw_Mini_OSC();

    Lambda_Trace_3D Lambda;
    Mini_OSC_3D Mini;
    Vector_Image* Image_Lambda = nullptr;
    Vector_Image* Image_Mini_OSC = nullptr;
    Vector_Label* Label_Lambda = nullptr;
    Vector_Label* Label_Mini_1 = nullptr;
    Vector_Label* Label_Mini_2 = nullptr;
    Vector_Label* Label_Mini_Max = nullptr;
    Vector_Rectangle* Legend_1 = nullptr;
    Vector_Rectangle* Legend_2 = nullptr;

private:
    OSC_Words_3D Words() const;
    const Live_State& Live;
};
