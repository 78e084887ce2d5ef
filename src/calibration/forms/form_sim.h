#pragma once
#include "calibration/sim_reply.h"
#include "link/live_state.h"
#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

// What the simulator needs of the program.
struct Sim_Window_Links {
    const Configuration_Class* Configuration = nullptr;
    Calibration_Map_Class* Map = nullptr;
    const Live_State* Live = nullptr;
    Sim_Decoders Decoders;
    // The prepared reply goes into the receive buffer and through the current-data decoding.
    std::function<void(const std::array<uint8_t, Sim_Reply_Length>&)> Decode;
    // The work state the reply reports.
    std::function<int()> Work_State;
    // Opening: the map is sent and the map buttons enabled; closing: the simulator box unticked, the map view
    // released.
    std::function<void()> Opened;
    std::function<void()> Closed;
    // F: the main window between normal and maximised; F10: the main window's F10 action.
    std::function<void()> Toggle_Main_Maximised;
    std::function<void()> Main_F10;
};

// Dialog window "Form_Sim"; created once at start-up by the program block and kept until exit. Its sliders set
// raw sensor codes and petrol times; every change builds a complete current-data reply and decodes it, so every
// page shows the values as if a controller had sent them.
class TForm_Sim : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Sim(QWidget* parent = nullptr);
    ~TForm_Sim() override;

    void Set_Links(Sim_Window_Links links);
    // Opening from the simulator box: init from the configuration, apply every slider, place the window.
    void Open(QWidget* main_window);
    void Sim_Init_From_Config();
    void Button_Sim_ApplyClick();
    // One tick of the automatic petrol sweep.
    void Timer_Sim_Auto_ForsTimer();
    Sim_Reply_Builder* Builder() { return Sim.get(); }
    // The window's table of command keys (F and F10 are the main window's); the program's key gate asks first.
    bool Key_Command(int key);

    QSlider* TrackBar_Sim_RPM;
    QSlider* TrackBar_Sim_T_Vap;
    QSlider* TrackBar_Sim_T_Gas;
    QSlider* TrackBar_Sim_T_Inside;
    QSlider* TrackBar_Sim_PressVap;
    QSlider* TrackBar_Sim_PressCollect;
    QSlider* TrackBar_Sim_power;
    QSlider* TrackBar_Sim_Liambda;
    QSlider* TrackBar_Sim_Petrol;
    std::array<QSlider*, 6> TrackBar_Sim_Fors {};
    QLineEdit* Edit_Sim_RPM;
    QLineEdit* Edit_Sim_T_Vap;
    QLineEdit* Edit_Sim_T_Gas;
    QLineEdit* Edit_Sim_T_Inside;
    QLineEdit* Edit_Sim_PressVap;
    QLineEdit* Edit_Sim_PressCollect;
    QLineEdit* Edit_Sim_PressDiff;
    QLineEdit* Edit_Sim_power;
    QLineEdit* Edit_Sim_Liambda;
    QLineEdit* Edit_Sim_Petrol;
    std::array<QLineEdit*, 6> Edit_Sim_Fors {};
    QCheckBox* CheckBox_Sim_Auto;
    QSpinBox* Edit_Sim_Speed;
    QSpinBox* Edit_Sim_Step;
    QCheckBox* CheckBox_Sim_Back;
    QPushButton* Button_Sim_Apply;
    QTimer* Timer_Sim_Auto_Fors;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Slider_Changed(QSlider* slider);
    void Build_And_Decode();
    void Show_Pressures();
    void Show_Petrol();

    Sim_Window_Links L;
    std::unique_ptr<Sim_Reply_Builder> Sim;
    // Set while the petrol slider copies itself to the six cylinders: one rebuild, not seven.
    bool Copying_Petrol = false;
};
