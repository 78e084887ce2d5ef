// The bottom bar of the main window: work mode, the injector buttons and their hints.
#include "calibration/forms/form_sim.h"
#include "config/forms/configuration_page.h"
#include "link/request_loop.h"
#include "program/program_context.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/viretogas_windows.h"
#include <QEvent>

namespace
{

// The hot key of each injector button, shown before its hint.
const char* const Injector_Keys[6] = { "Z", "X", "C", "V", "B", "N" };

// The bar's hints go to the help line when the mouse comes over a button.
class Bar_Hints : public QObject
{
public:
    Bar_Hints(TForm_ViretoGAS& window)
        : QObject(&window)
        , Window(window)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            if (auto* widget = qobject_cast<QWidget*>(watched))
                Window.Bar_Hint(widget);
        return false;
    }

private:
    TForm_ViretoGAS& Window;
};
} // namespace

void TForm_ViretoGAS::Connect_Bottom_Bar()
{
    connect(Button_WorkMode, &QPushButton::clicked, this, &TForm_ViretoGAS::Button_WorkModeClick);
    connect(Button_Gas_Fors_All, &QPushButton::clicked, this, &TForm_ViretoGAS::Button_Gas_Fors_AllClick);
    for (QPushButton* button : Button_Gas_Fors)
        connect(button, &QPushButton::clicked, this, &TForm_ViretoGAS::Button_Gas_Fors1Click);
    connect(Button_Select_ComPort, &QPushButton::clicked, this, &TForm_ViretoGAS::Button_Select_ComPortClick);
    // Buttons 7 and 8 have no key and no hint on the help line.
    auto* hints = new Bar_Hints(*this);
    for (QWidget* w : { static_cast<QWidget*>(Button_Input), static_cast<QWidget*>(Button_Gas_Fors_All),
             static_cast<QWidget*>(Button_WorkMode) })
        w->installEventFilter(hints);
    for (int i = 0; i < 6; ++i)
        Button_Gas_Fors[size_t(i)]->installEventFilter(hints);
}

void TForm_ViretoGAS::Apply_Bar_Hints()
{
    const auto hint = [this](const char* key) { return Text_Of(QLatin1String(key)); };
    for (int i = 0; i < 6; ++i)
        Button_Gas_Fors[size_t(i)]->setToolTip(QStringLiteral("\"%1\" - ").arg(QLatin1String(Injector_Keys[i]))
            + Text_Of(QStringLiteral("Button_Gas_Fors%1_Hint").arg(i + 1)));
    Button_Gas_Fors_All->setToolTip(QStringLiteral("\"A\" or \"*\" - ") + hint("Button_Gas_Fors_All_Hint"));
    Button_WorkMode->setToolTip(QStringLiteral("\"M\" - ") + hint("Button_WorkMode_Hint"));
    Button_Input->setToolTip(hint("Button_Input_Hint"));
    Button_Select_ComPort->setToolTip(hint("Button_Select_ComPort_Hint"));
}

void TForm_ViretoGAS::Bar_Hint(QWidget* control)
{
    TabSheet_Configuration->CFG_Show_Help(control->toolTip());
}

void TForm_ViretoGAS::Set_Pending(Request_Code code, Request_Cause cause)
{
    Context.Request_Exchange(code, cause);
}

void TForm_ViretoGAS::Button_WorkModeClick()
{
    if (Context.Link.Link_Connected)
        Set_Pending(Request_Code::Work_Mode_Step, Request_Cause::Control);
    if (!TabSheet_Settings->CheckBox_Sim->isChecked())
        return;
    // In the simulator the mode cycles here; the rebuilt packet carries its bits.
    Live_State& live = Context.Live;
    live.Shown_Work_State = 0;
    switch (live.Work_State) {
    case Work_State_Petrol:
        live.Work_State = Work_State_Automatic;
        break;
    case Work_State_Automatic:
        live.Work_State = Work_State_Gas;
        break;
    case Work_State_Gas:
        live.Work_State = Work_State_Petrol;
        break;
    default:
        break;
    }
    if (Windows && Windows->Form_Sim) {
        QSlider* vaporizer = Windows->Form_Sim->TrackBar_Sim_T_Vap;
        emit vaporizer->valueChanged(vaporizer->value());
    }
}

void TForm_ViretoGAS::Button_Gas_Fors_AllClick()
{
    if (!Context.Link.Link_Connected) {
        Injector_Buttons_Changed();
        return;
    }
    const bool down = Button_Gas_Fors_All->isChecked();
    Set_Injector_Buttons_Down(down);
    // Forcing off puts the controller on petrol.
    Set_Pending(down ? Request_Code::Gas_Forcing : Request_Code::Petrol, Request_Cause::Control);
}

void TForm_ViretoGAS::Button_Gas_Fors1Click()
{
    Injector_Buttons_Changed();
    if (Any_Injector_Forced()) {
        if (Context.Link.Link_Connected)
            Set_Pending(Request_Code::Gas_Forcing, Request_Cause::Control);
    } else {
        Set_Pending(Request_Code::Petrol, Request_Cause::Control);
    }
}
