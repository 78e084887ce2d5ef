#pragma once
#include "zendar/zendar_map_arrows.h"
#include <QFrame>
#include <cstdint>
#include <memory>

class Program_Context;
class QLabel;
class QPushButton;
class Zendar_Diagram;
struct Zendar_Variable;

// What the diagram panel asks of the program: the map window and the windows that draw the map.
class Zendar_Diagram_Program
{
public:
    virtual ~Zendar_Diagram_Program() = default;
    // The map window over the map read from the controller (a double press on the panel's caption).
    virtual void Open_Map_Window() = 0;
    // The map changed on this panel: the open map windows draw it again.
    virtual void Map_Changed() = 0;
};

// The calibration map's panel of the main window (Panel_Diagram): the map's diagram, its offset and angle with
// their arrows, and the default-map button.
class Zendar_Diagram_Panel : public QFrame
{
public:
    Zendar_Diagram_Panel(Program_Context& context, Zendar_Variable& variable, QWidget* parent = nullptr);
    ~Zendar_Diagram_Panel() override;
    void Set_Program(Zendar_Diagram_Program& program) { Program = &program; }

    QLabel* Label_Diagram;
    Zendar_Diagram* Image_Diagram;
    QLabel* Label_D_Offset;
    QLabel* Panel_D_Offset;
    QLabel* Label_D_Angl;
    QLabel* Panel_D_Angl;
    // Left and right arrow of each: a hold moves the map, the release sends it.
    QWidget* UpDown_D_Offset;
    QWidget* UpDown_D_Angl;
    QPushButton* Label_Btn_CLB_Default;

    // The map's offset and angle and its diagram.
    void Show_Map_Offset_Angle();
    // A double press on the caption: the map window, while a served controller is connected and no check runs.
    void Label_DiagramDblClick();
    // The default map, shown and sent once the transmit-now pause is over.
    void Label_Btn_CLB_DefaultClick();
    static constexpr uint8_t Map_Default_Code = 4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Build_Map_Arrows(const char* name, Zendar_Map_Arrows::Arrow arrow);

    Program_Context& Context;
    Zendar_Variable& Variable;
    Zendar_Diagram_Program* Program = nullptr;
    std::unique_ptr<Zendar_Map_Arrows> Map_Arrows;
};
