#pragma once
#include "calibration/calibration_map_editor.h"
#include "calibration/forms/calibration_chart.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The map chart of Zendar's map window. Once a press finds the break-point latch armed, points no longer follow
// the mouse while a button is held; they move to the release position (the latch stays for the run).
class Zendar_CLB_Chart : public Calibration_Chart
{
public:
    using Calibration_Chart::Calibration_Chart;
    bool Latch_On() const { return Latch; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool Latch = false;
};

// Zendar's calibration-map window: the map on a chart, moved by mouse and keys; the MAP pairs or one injector's
// live trace below it; the transfers (T, R, S, L, D) and the map-control check that proposes a corrected map.
class TForm_CLB : public QDialog, private Map_Control_Questions
{
public:
    struct Links {
        std::function<QString(const QString&)> Text;
        std::function<bool()> Connected;
        std::function<int()> Firmware;
        std::function<void(int code)> Set_Pending_Request;
        // Starts sending the map (pending request 4 and the main window's transmit gauge).
        std::function<void()> CLB_Transmit;
        std::function<void()> Save_Car_File;
        std::function<void()> Load_Car_File;
        std::function<Default_Map_Conditions()> Default_Conditions;
        std::function<int()> Inject_Range_Ms;
        std::function<int()> Inject_Num;
        std::function<bool()> Gas_Mode;
        // The link writes the chosen injector's live times into the trace while it is on.
        std::function<void(bool on, int injector)> Set_Trace;
        std::function<void(int group)> Show_MiniCFG;
        // The map-control messages (tests answer them).
        std::function<void(const QString& key)> Warning;
        std::function<bool(const QString& key)> Ask;
        std::function<void()> Map_Changed; // the main window's diagram follows
        std::function<void()> Closed;
        std::function<void(QWidget*)> Apply_Fonts_And_Caption;
        std::function<uint32_t(int)> Colour_Item;
        std::function<bool()> Show_Hint;
        std::function<QString(const QString&)> Wrap_Hint;
        std::function<QString()> Controller_Name;
        // The grid setting (`CLB_View_Grid`): shown on every opening, stored on every change of the box.
        std::function<bool()> View_Grid;
        std::function<void(bool)> Set_View_Grid;
    };

    TForm_CLB(Calibration_Map_Class& map, QWidget* parent = nullptr);
    void Set_Links(Links links);

    Calibration_Map_Editor Editor;
    Zendar_CLB_Chart* Image_CLB;
    QCheckBox* CheckBox_CLB_Grid;
    QLabel* Label_CLB_Grid;
    QLabel* Label_CLB_Point_Num;
    QLabel* Label_CLB_Gas_Point;
    QLineEdit* Edit_y_pos;
    QLineEdit* Edit_CLB_Gas;
    QLabel* Label_CLB_Petrol_Point;
    QLineEdit* Edit_x_pos;
    QLineEdit* Edit_CLB_Petrol;
    QCheckBox* CheckBox_CLB_Idling;
    QLabel* Label_CLB_Idling;
    QPushButton* Button_CLB_Map_Ctrl;
    QPushButton* Button_CLB_Mapa;
    QPushButton* Button_CLB_Trace;
    QPushButton* Button_CLB_Transmitt;
    QPushButton* Button_CLB_Receiv;
    QPushButton* Button_CLB_Save;
    QPushButton* Button_CLB_Load;
    QPushButton* Button_CLB_Default;
    QFrame* Panel_Map;
    QLabel* Label_MAP_Clear;
    QPushButton* Button_MAP_Clear_Gas;
    QPushButton* Button_MAP_Clear_Petrol;
    QLabel* Label_MAP_Top;
    QRadioButton* RadioButton_MAP_TopLayer1;
    QRadioButton* RadioButton_MAP_TopLayer0;
    QFrame* Panel_Trace;
    QLabel* Label_TRC_Inject;
    QSpinBox* UpDown_TRC_Inject;
    QPushButton* Button_TRC_Clear;
    QCheckBox* CheckBox_CLB_Map_Ctrl;
    QCheckBox* CheckBox_CLB_Map_Ctrl2;

    bool CLB_Map_View = false;
    // The last proposal of the map-control check (all 0 when none).
    std::array<int, CLB_Points_Max> CLB_Ctrl_Proposal {};

    void FormActivate();
    void CLB_Draw_Map();
    // After a reply: the plotting area only (the axes stay as drawn).
    void CLB_Draw_Live();
    // A key of the window, before the focused control (true when taken).
    bool Key_Down(int qt_key);
    void Key_Up(int qt_key);

    void Button_CLB_MapaClick();
    void Button_CLB_TraceClick();
    void Button_CLB_Map_CtrlClick();
    void Button_CLB_TransmittClick();
    void Button_CLB_ReceivClick();
    void Button_CLB_DefaultClick();
    void Button_MAP_Clear_GasClick();
    void Button_MAP_Clear_PetrolClick();
    void CheckBox_CLB_IdlingClick();
    // Which MAP layer is drawn on top (the gas one in gas mode).
    void Set_Top_Layer(bool gas);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Map_Control_Questions
    void Warning(const QString& text_key) override;
    bool Ask(const QString& text_key) override;
    void Show_Proposal() override;

    void Show_Selection();
    void Update_Map_Controls();
    bool Connected() const { return L.Connected && L.Connected(); }
    QString Text(const char* key) const;
    Links L;
};
