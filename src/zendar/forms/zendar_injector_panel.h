#pragma once
#include "calibration/forms/trend_images.h"
#include "calibration/injector_size_bar.h"
#include <QWidget>
#include <array>
#include <functional>

class Program_Context;
class QLabel;
class QPushButton;
struct Live_State;

// The injector panels of the main window (Panel_Injectors): the petrol and gas times of each cylinder, the
// buttons that force gas injectors, and the injector-size bar.
class Zendar_Injector_Panel : public QWidget
{
public:
    explicit Zendar_Injector_Panel(Program_Context& context, QWidget* parent = nullptr);

    QWidget* Panel_Petrol;
    QWidget* Panel_Gas;
    QLabel* Label_Petrol;
    QLabel* Label_Gas;
    // Shown while the controller pre-heats the gas injectors (automatic mode, gas pulses without gas injection).
    QLabel* Label_Preheating;
    std::array<QLabel*, 8> Panel_Petrol_Time {};
    std::array<QLabel*, 8> Panel_Gas_Time {};
    std::array<QPushButton*, 8> Button_Gas_Inject {};
    QPushButton* Button_Gas_Inject_All;
    QLabel* Label_GEN_Jets;
    QWidget* Panel_GEN_Jets;
    QLabel* Image_GEN_Jets;

    // The times of the configured cylinders (blank while the values are cleared), then the injector-size bar.
    // While the injectors pre-heat the gas times show on light green under the pre-heating caption.
    void Show_Live_Data(const Live_State& live, bool no_gas_injection);
    // The pre-heating caption in the language.
    void Apply_Captions(const std::function<QString(const QString&)>& text);
    // The injector-size bar: its zones from the injector type's idle range, then the average gas time on it.
    void Zendar_Jets_Prepare();
    void Zendar_Jets_Draw();
    // The link's wish; while a run owns the injectors or the lock holds the main panels the buttons stay disabled.
    void Zendar_Enable_Gas_Injector_Buttons(bool enabled);
    // The check, its automatic calibration or the controller's lock: every reply and key looks again.
    std::function<bool()> Injectors_Owned;
    void Apply_Injector_Buttons();
    // The buttons of the configured cylinders and the all-injectors button go down or up.
    void Zendar_Set_Gas_Injector_Buttons(bool down);
    // Whether a configured cylinder's button is down; the all-injectors button follows.
    bool Zendar_Any_Gas_Injector_On();
    void Zendar_Toggle_All_Gas_Injectors();
    void Zendar_Gas_Injector_Pressed();
    // The injectors whose buttons are down, as the link's forcing request names them.
    void Zendar_Injector_Buttons_Changed();
    // The all-injectors button names the injectors on gas while only some of them are.
    void Show_Forced_Injectors();
    // Z X C V B N force one injector each, A and the keypad's * all of them.
    void Zendar_Injector_Hot_Key(int key);
    // Each button's hint names its hot key; hint(control, text) sets one.
    void Apply_Hints(
        const std::function<QString(const QString&)>& text, const std::function<void(QWidget*, const QString&)>& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Injector_Buttons() const;
    // The all-injectors button as wide as its widest text in its font.
    void Fit_All_Injectors_Button();

    Program_Context& Context;
    bool Buttons_Wanted = false;
    Injector_Size_Zones Jet_Zones;
    Injector_Bar_Colours Jet_Colours;
    std::array<int, 4> Jets_Drawn {};
    bool Preheating_Shown = false;
};
