#include "ui2d/forms/viretogas_general.h"
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/oscilloscope_page.h"
#include "calibration/indicator_kinds.h"
#include "config/forms/configuration_page.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "link/link_session.h"
#include "platform/forms/colour_qt.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "program/program_link_host.h"
#include "ui2d/forms/form_viretogas.h"
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <span>

ViretoGAS_General::ViretoGAS_General(TForm_ViretoGAS& window, Link_Timer_Factory* timers)
    : QObject(&window)
    , Window(window)
{
    if (!timers) {
        Own_Timers = std::make_unique<Qt_Link_Timer_Factory>();
        timers = Own_Timers.get();
    }
    Blink = std::make_unique<GEN_Blinkers>(*timers, *this);
    ICO = new ICO_Windows_Manager(&Window, Indicator_Seams());
    Show_MiniCFG = [this](int group) {
        if (group != 0)
            Requested_Group = group;
    };
    MiniCFG_Group = [this] { return Requested_Group; };

    if (Settings_Class* settings = Window.Context.Settings.get()) {
        settings->Hooks.Save_Indicator_Keys = [this](Key_File& file) { ICO->ICO_Save_Settings(file); };
        settings->Hooks.Load_Indicator_Keys = [this](Key_File& file) { ICO->ICO_Load_Settings(file); };
    }
    General_Page& page = *Window.TabSheet_General;
    connect(page.Button_GEN_Injection_Diagram, &QPushButton::clicked, this,
        &ViretoGAS_General::Button_GEN_Injection_DiagramClick);
    connect(page.Button_GEN_Idle_Run_Correction, &QPushButton::clicked, this,
        &ViretoGAS_General::Button_GEN_Idle_Run_CorrectionClick);
    connect(&Window, &TForm_ViretoGAS::Live_Data_Refreshed, this, &ViretoGAS_General::Refresh_Page);
    page.GEN_Apply_Texts([this](const QString& key) { return Window.Context.Lang_Text(key); });
    // The presses of every control the shortcuts know, the per-cylinder labels built later included.
    qApp->installEventFilter(this);
}

ViretoGAS_General::~ViretoGAS_General()
{
    qApp->removeEventFilter(this);
    if (Settings_Class* settings = Window.Context.Settings.get()) {
        settings->Hooks.Save_Indicator_Keys = nullptr;
        settings->Hooks.Load_Indicator_Keys = nullptr;
    }
}

ICO_Seams ViretoGAS_General::Indicator_Seams()
{
    Program_Context& context = Window.Context;
    ICO_Seams seams;
    seams.Text = [&context](const QString& key) { return context.Lang_Text(key); };
    seams.Colour_Item = [this](int item) { return Colour(item); };
    seams.Offset = [&context] { return context.Settings ? context.Settings->ICO_Disp_OffSet : 4; };
    seams.Value_Of = [this, &context](int kind) {
        // While a recording is loaded the oscilloscope's value boxes show it; the kinds it does not hold stay live.
        const ICO_Kind_Row* row = ICO_Kind(kind);
        const Oscilloscope_Page& osc = *Window.TabSheet_Oscilloscope;
        if (row && row->OSC_Channel >= 0 && !osc.Button_OSC_StartStop->isEnabled()) {
            const int slot = osc.Selected_Slot() == 2 ? 1 : 0;
            return ICO_Seams::Value { osc.Value_Boxes[size_t(row->OSC_Channel)]->text(), true,
                osc.File_Name_Boxes[size_t(slot)]->text() };
        }
        return ICO_Seams::Value { ICO_Live_Text(kind, context.Live), false, QString() };
    };
    seams.MiniCFG_Group = [this] { return MiniCFG_Group ? MiniCFG_Group() : 0; };
    seams.Show_MiniCFG = [this](int group) {
        if (Show_MiniCFG)
            Show_MiniCFG(group);
    };
    seams.Settings_Path = [&context] { return context.Settings ? context.Settings->Settings_File_Path() : QString(); };
    seams.Place_On_Screen = [](const QRect& frame) {
        const QScreen* screen = QGuiApplication::screenAt(frame.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return frame;
        const QRect area = screen->availableGeometry();
        const QSize size = frame.size().boundedTo(area.size());
        return QRect(Clamp_Window_Position(frame.topLeft(), size, area), size);
    };
    seams.Report = [&context](const QString& text) { context.Show_Message(4, text, 255); };
    return seams;
}

int ViretoGAS_General::Configured_Cylinders() const
{
    // The cylinders the current data carries.
    const Program_Context& context = Window.Context;
    return context.Configuration ? std::clamp(context.Configuration->Inject_Num, 0, Live_Cylinders) : 0;
}

QColor ViretoGAS_General::Colour(int item) const
{
    if (!Window.Context.Language)
        return Qt::black;
    return Colour_To_QColor(Window.Context.Language->Colors().Get_Color_Item(item));
}

bool ViretoGAS_General::Press(const QString& control, GEN_Press press)
{
    Program_Context& context = Window.Context;
    GEN_Press_State state;
    state.Open_Group = MiniCFG_Group ? MiniCFG_Group() : 0;
    state.Grid_In_Use = context.Calibration.Grid.RPM_Grid_In_Use;
    state.Work_State = context.Live.Work_State;
    const GEN_Press_Action action = GEN_Press_Action_Of(control, press, state);
    if (action.Indicator_Kind != 0)
        ICO->ICO_Show(action.Indicator_Kind);
    if (action.Mini_Group != 0 && Show_MiniCFG)
        Show_MiniCFG(action.Mini_Group);
    if (action.Open_Loader)
        Window.Button_HEX_LoaderClick();
    return action != GEN_Press_Action();
}

bool ViretoGAS_General::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::ContextMenu)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &Window || widget->objectName().isEmpty())
        return false;
    if (type == QEvent::ContextMenu)
        // A control whose right press opens a group shows no menu of its own.
        return GEN_Press_Action_Of(widget->objectName(), GEN_Press::Right, { 19, false, 1 }).Mini_Group != 0;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!widget->isEnabled())
        return false;
    if (type == QEvent::MouseButtonDblClick)
        return mouse->button() == Qt::LeftButton && Press(widget->objectName(), GEN_Press::Double_Left);
    if (mouse->button() == Qt::LeftButton)
        return Press(widget->objectName(), GEN_Press::Left);
    if (mouse->button() == Qt::RightButton)
        return Press(widget->objectName(), GEN_Press::Right);
    return false;
}

void ViretoGAS_General::Refresh_Page()
{
    Program_Context& context = Window.Context;
    Live_State& live = context.Live;
    General_Page& page = *Window.TabSheet_General;
    if (Window.PageControl_ViretoGAS->currentWidget() == &page) {
        General_Page::Live_Values values;
        values.RPM = live.Engine_Speed;
        values.Pressure_Vap = live.Vaporizer_Pressure;
        values.Pressure_Coll = live.Manifold_Pressure;
        values.Pressure_Diff = live.Pressure_Difference;
        values.Temp_Vap = live.Vaporizer_Temperature;
        values.Temp_Gas = live.Gas_Temperature;
        values.Temp_Inside = live.Controller_Temperature;
        values.Power = live.Power_Input;
        values.Lambda = live.Lambda_Input;
        values.Lambda_Sensor = context.Configuration && context.Configuration->Liambda_Sensor;
        page.GEN_Show_Live_Values(values);
        const int cylinders = Configured_Cylinders();
        live.No_Gas_Injection = Compute_No_Gas_Injection(live, cylinders);
        std::vector<General_Page::Injector_Values> rows(static_cast<size_t>(cylinders));
        for (int i = 0; i < cylinders; ++i) {
            rows[size_t(i)].On = live.No_Gas_Injection;
            rows[size_t(i)].Preheating = live.No_Gas_Injection;
            rows[size_t(i)].Gas_Time = live.Shown_Gas_Time[size_t(i)];
            rows[size_t(i)].Petrol_Time = live.Shown_Petrol_Time[size_t(i)];
        }
        page.GEN_Show_Injector_Values(
            rows, live.Work_State == Work_State_Gas, page.Button_GEN_Injection_Diagram->isChecked());
    }
    // The lambda trend takes a sample of each current-data reply, and of nothing else.
    if (context.Configuration && context.Configuration->Liambda_Sensor) {
        page.Lambda_Plot_GEN_Add(live.Lambda_Input);
        page.Lambda_Plot_GEN_Draw();
    }
    ICO->ICO_Update_Values();
    Check_Idle_Correction();
}

void ViretoGAS_General::Show_Live_Data_Lost()
{
    Window.TabSheet_General->GEN_Blank_Live_Values();
    ICO->ICO_Update_Values();
}

void ViretoGAS_General::Refresh_Displays()
{
    Program_Context& context = Window.Context;
    if (!context.Configuration)
        return;
    const Live_State& live = context.Live;
    General_Page& page = *Window.TabSheet_General;
    int range_min = 0;
    int range_max = 0;
    Injector_Idle_Time_Range(
        Option_Index(context.Configuration->Inject_Type, Injector_Type_List()), range_min, range_max);
    page.GEN_Jets_Prepare(range_min, range_max);
    page.GEN_Jets_Draw(live.Engine_Speed, live.Average_Gas_Time);
}

void ViretoGAS_General::Button_GEN_Injection_DiagramClick()
{
    Window.TabSheet_General->GEN_Create_Injector_Panels(Window.Cylinders());
}

void ViretoGAS_General::Check_Idle_Correction()
{
    Program_Context& context = Window.Context;
    if (!context.Settings || !context.Settings->GEN_Averaging || !context.Link_Owner || !context.Link_Owner->Session())
        return;
    if (Window.TabSheet_AutoCalibration->Button_ACB_StartStop->isChecked())
        return;
    Calibration_Map_Class& map = context.Calibration.Map;
    const int last = std::clamp(map.CLB_Last_Point, 0, int(map.CLB_Gas_Points.size()) - 1);
    const std::optional<bool> usable = context.Link_Owner->Session()->Reactions().Averaging.Check_Idle_Correction(
        Configured_Cylinders(), context.Live.Work_State == Work_State_Gas, Blink->Averaging_Blink_Running(),
        std::span<const int>(map.CLB_Gas_Points.data(), size_t(last + 1)), map.CLB_Idle_Point);
    if (usable)
        Window.TabSheet_General->Button_GEN_Idle_Run_Correction->setEnabled(*usable);
}

void ViretoGAS_General::Button_GEN_Idle_Run_CorrectionClick()
{
    Program_Context& context = Window.Context;
    General_Page& page = *Window.TabSheet_General;
    page.Button_GEN_Idle_Run_Correction->setEnabled(false);
    if (!context.Link_Owner || !context.Link_Owner->Session())
        return;
    Calibration_Map_Class& map = context.Calibration.Map;
    const int last = std::clamp(map.CLB_Last_Point, 0, int(map.CLB_Gas_Points.size()) - 1);
    Injection_Averaging& averaging = context.Link_Owner->Session()->Reactions().Averaging;
    if (!averaging.Apply_Idle_Run_Correction(Configured_Cylinders(), context.Live.Work_State == Work_State_Gas,
            std::span<int>(map.CLB_Gas_Points.data(), size_t(last + 1)), map.CLB_Idle_Point))
        return;
    Blink->Start_Averaging_Blink();
    Window.TabSheet_Calibration->Map_Changed();
    if (Window.Link_Host && context.Link.Link_Connected)
        Window.Link_Host->CLB_Transmit();
    // The fitter sees the corrected map, and the General page again 3 s later.
    Window.PageControl_ViretoGAS->setCurrentWidget(Window.TabSheet_Calibration);
    Window.Queue_Event(Delayed_Event_Queue::Back_To_General_Page, 3000);
}

void ViretoGAS_General::Set_Level_LEDs(const Level_LEDs& lit)
{
    Window.TabSheet_Configuration->CFG_Set_Level_LEDs(
        { lit.Red, lit.Green[0], lit.Green[1], lit.Green[2], lit.Green[3], lit.Green[4], lit.Yellow });
}

void ViretoGAS_General::Blink_Labels(bool gas_side, int colour_item, bool opaque)
{
    Window.TabSheet_General->GEN_Blink_Labels(gas_side, Colour(colour_item), opaque);
}

void ViretoGAS_General::Labels_Transparent()
{
    Window.TabSheet_General->GEN_Labels_Transparent();
}

void ViretoGAS_General::Set_Averaging_Caption(const QString& caption)
{
    Window.TabSheet_General->Button_GEN_Averaging_Petrol_Gas->setText(caption);
}

int ViretoGAS_General::Work_State() const
{
    return Window.Context.Live.Work_State;
}

int ViretoGAS_General::First_Petrol_Samples() const
{
    const Program_Context& context = Window.Context;
    if (!context.Link_Owner || !context.Link_Owner->Session())
        return 0;
    return context.Link_Owner->Session()->Reactions().Averaging.Petrol[0].Count;
}

int ViretoGAS_General::Averaging_Samples() const
{
    const Program_Context& context = Window.Context;
    if (!context.Link_Owner || !context.Link_Owner->Session())
        return 1;
    return context.Link_Owner->Session()->Reactions().Averaging.Samples();
}
