#pragma once
#include "link/live_state.h"
#include "ui3d/mini_traces_3d.h"
#include <QColor>
#include <functional>

class TForm_CLB_3D;
class Vector_Drawing;
class Vector_Label;
class Vector_Rectangle;
class Vector_Button;
class Vector_Combo_Box;
class Vector_Track_Bar;

// The lambda trace and the two-trace mini oscilloscope in the main window's lower panels: one sample per reply,
// drawn by the window's repaint.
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
    // The lambda sample always, the oscilloscope's when `mini` is set.
    void Add_Samples(bool mini = true);
    void Draw_Lambda();
    void Draw_Mini_OSC();
    // The combo box's list: the names of the kinds the oscilloscope offers now (full, or a channel's partners).
    void CLB_3D_Mini_OSC_Fill_List();
    // A pick in the combo box, "S", and the two "C" buttons and scale tracks.
    void CLB_3D_Mini_OSC_Choose(int position);
    void Mini_OSC_Set();
    void Mini_OSC_Clear();
    void Lambda_Clear();
    // The identification tells whether the controller is the reduced model: its list is shorter.
    void Set_KR_Model(bool kr);
    // The live values were cleared: both traces start again empty, the labels keep only their names.
    void Live_Data_Lost();

    Lambda_Trace_3D Lambda;
    Mini_OSC_3D Mini;
    Vector_Drawing* Image_Lambda = nullptr;
    Vector_Drawing* Image_Mini_OSC = nullptr;
    Vector_Label* Label_Lambda = nullptr;
    Vector_Label* Label_Mini_1 = nullptr;
    Vector_Label* Label_Mini_2 = nullptr;
    Vector_Label* Label_Mini_Max = nullptr;
    Vector_Rectangle* Legend_1 = nullptr;
    Vector_Rectangle* Legend_2 = nullptr;
    Vector_Combo_Box* Combo_Mini_OSC = nullptr;
    Vector_Button* Button_Mini_OSC_Set = nullptr;
    Vector_Button* Button_Mini_OSC_Clr = nullptr;
    Vector_Button* Button_Lambda_Clr = nullptr;
    Vector_Track_Bar* Track_Mini_OSC_Scale = nullptr;
    Vector_Track_Bar* Track_Lambda_Scale = nullptr;

private:
    OSC_Words_3D Words() const;
    QString Lambda_Name() const;
    // A reset shows the capacity on its track, whose range becomes 10..200.
    static void Show_Capacity(Vector_Track_Bar* track, int capacity);
    const Live_State& Live;
};
