#pragma once
#include "calibration/calibration_map_editor.h"
#include "calibration/forms/calibration_chart.h"
#include "config/request_code.h"
#include <QDialog>
#include <memory>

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

// What Zendar's map window needs of its program: texts, colours and hints, the link, the car file, the
// configuration's defaults and the messages of the map-control check. The answers are pure; the notifications at
// the end do nothing unless a program wants them.
class CLB_Services
{
public:
    virtual ~CLB_Services() = default;

    // ---- the link
    virtual bool Connected() = 0;
    virtual int Firmware() = 0;
    // The cause is the fitter's action behind the request (Read for a reading); the link's gate drops a write without
    // one.
    virtual void Set_Pending_Request(Request_Code code, Request_Cause cause) = 0;
    // Starts sending the map (pending request 4 and the main window's transmit gauge).
    virtual void CLB_Transmit() = 0;
    // The link writes the chosen injector's live times into the trace while it is on.
    virtual void Set_Trace(bool on, int injector) = 0;
    virtual QString Controller_Name() = 0;

    // ---- the configuration and the car file
    virtual void Save_Car_File() = 0;
    virtual void Load_Car_File() = 0;
    virtual Default_Map_Conditions Default_Conditions() = 0;
    virtual int Inject_Range_Ms() = 0;
    virtual int Inject_Num() = 0;
    virtual bool Gas_Mode() = 0;
    virtual void Show_MiniCFG(int group) = 0;

    // ---- the map-control messages
    virtual void Warning(const QString& key) = 0;
    virtual bool Ask(const QString& key) = 0;

    // ---- texts, colours, hints and settings
    virtual QString Text(const QString& key) = 0;
    virtual void Apply_Fonts_And_Caption(QWidget* window) = 0;
    // Colour item -> colour number (0x00BBGGRR).
    virtual uint32_t Colour_Item(int item) = 0;
    virtual bool Show_Hint() = 0;
    virtual QString Wrap_Hint(const QString& text) = 0;
    // The grid setting (`CLB_View_Grid`): shown on every opening, stored on every change of the box.
    virtual bool View_Grid() = 0;
    virtual void Set_View_Grid(bool on) = 0;

    // ---- notifications (optional)
    // A point was moved or the map replaced: the main window's diagram follows.
    virtual void Map_Changed() { }
    virtual void Closed() { }
};

// Zendar's calibration-map window: the map on a chart, moved by mouse and keys; the MAP pairs or one injector's
// live trace below it; the transfers (T, R, S, L, D) and the map-control check that proposes a corrected map.
class TForm_CLB : public QDialog, private Map_Control_Questions
{
public:
    TForm_CLB(Calibration_Map_Class& map, QWidget* parent = nullptr);
    // The program's answers (quiet ones until then: no controller, the keys as texts).
    void Set_Services(std::unique_ptr<CLB_Services> services);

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
    // A command key of the window, as the program's key gate hands it over before the focused control (true when
    // taken).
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
    bool Connected() const { return Services->Connected(); }
    QString Text(const char* key) const;
    std::unique_ptr<CLB_Services> Services;
};
