/*
 * Keeps the injector rows and the switch panel in step with the link. Each data reply enters
 * Live(), which redraws the bars, notices when injection stops, tests whether the averages on both
 * fuels are complete and refreshes the lamps. Complete averages can raise the equalise hint;
 * accepting it reaches Apply_Equalise() through the rows' services, which moves two map points and
 * starts the averaging over. The two timers double as state: a running Timer_AVR_Blink holds the
 * hint back, and a running Timer_AC means the hint is up. Program.Look and Program.Form_3D_Tools
 * must exist before construction, which reads colours from both.
 */
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "calibration/calibration_map.h"
#include "config/configuration.h"
#include "config/key_file.h"
#include "config/option_lists.h"
#include "config/settings.h"
#include "link/link_session.h"
#include "link/link_state.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "program/program_link.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/gas_level_3d.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_adjust_run.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_scope_3d.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include "ui3d/forms/switch_panel_view_3d.h"
#include "ui3d/injector_rows_3d.h"
#include "ui3d/text_helpers_3d.h"
#include "ui3d/tools_averaging.h"

namespace
{

// A null configuration answers false, so Show_Mode_Lamps() can ask before one is held.
bool Software_Level_Sensor(const Configuration_Class* cfg)
{
    return cfg && Level_Type_Index(cfg->Level_Type) == Software_Level_Sensor_Index;
}

// The map's petrol coordinates in the unit of the averages (10 microseconds).
std::vector<int> Petrol_Coordinates(const Calibration_Map_Class& map)
{
    std::vector<int> p;
    // CLB_Last_Point is an index and its point is included: 4 gives five coordinates. The clamp
    // keeps an index beyond the array from being read.
    const int last = std::clamp(map.CLB_Last_Point, 0, int(map.CLB_Petrol_Points.size()) - 1);
    // Integer division drops the last digit, so 2505 microseconds become 250; the result is for
    // calculating with and must not be written back to the map.
    for (int i = 0; i <= last; ++i)
        p.push_back(map.CLB_Petrol_Points[size_t(i)] / 10);
    return p;
}

} // namespace

// The rows' answers from Sorvik: its deferred actions, look, language and link; "=" equalises, a petrol label
// opens its floating indicator.
class Sorvik_Injectors_3D::Rows_Services : public Injector_Panels_3D_Services
{
public:
    explicit Rows_Services(Sorvik_Injectors_3D& injectors)
        : Injectors(injectors)
        , Program(injectors.Program)
        , Context(injectors.Program.Context)
        , Look(*injectors.Program.Look)
    {
    }
    void Queue_Action(uint8_t action, int delay) override { Program.Queue().CLB_3D_Queue_Action(action, delay); }
    QColor Colour(const char* key) const override { return Look.Colour(key); }
    QString Lang_Text(const QString& key) const override { return Context.Lang_Text(key); }
    void Font_Update(int id) override { Look.Font_3D_Queue_Update(id); }
    bool Connected() const override { return Context.Link.Link_Connected; }
    void Set_Pending_Request(Request_Code request, Request_Cause cause) override
    {
        Program.Tools_3D->Set_Pending_Request(request, cause);
    }
    void Equalise() override { Injectors.Apply_Equalise(); }
    QString Not_Served() const override { return Program.Commands_Not_Served(); }
    void Tell_Not_Served() override { Program.Command_Refused_By_Class_35(); }
    void Open_Indicator(int kind) override { Program.Scope->Open_Indicator(kind); }
    void Forced_Injectors(const std::array<bool, Live_Cylinders>& down) override
    {
        // The whole set is replaced at once, so an injector missing from `down` is released;
        // without a link owner the set is dropped.
        if (Context.Link_Owner)
            Context.Link_Owner->Controls().Gas_Force_Down = down;
    }

private:
    Sorvik_Injectors_3D& Injectors;
    Sorvik_Program& Program;
    Program_Context& Context;
    Sorvik_Look_3D& Look;
};

Sorvik_Injectors_3D::Sorvik_Injectors_3D(
    Sorvik_Program& program, Vector_Panel& petrol, Vector_Panel& gas, Vector_Panel& pult)
    : Program(program)
{
    Program_Context& context = Program.Context;
    // The rows keep using these services, so they are created first; the members' declaration
    // order destroys them after the rows.
    Row_Services = std::make_unique<Rows_Services>(*this);
    Rows = std::make_unique<Injector_Panels_3D>(petrol, gas, *Row_Services);
    Rows->Inject_3D_Build_Panels(context.Configuration ? context.Configuration->Inject_Num : 0);
    Rows->Inject_3D_Enable_Buttons(context.Link.Link_Connected);
    Create_Adjustment(petrol, gas);

    Pult = std::make_unique<Switch_Panel_3D>(pult);
    Take_Lamp_Colours();
    // An unlit lamp takes the Control window's fill, as its look was when shown.
    Pult->Lamp_Off = Program.Form_3D_Tools->HUD().Fill().Colour;
    // Every lamp change the panel reports is copied to the switch page at once, without waiting
    // for the next data reply.
    Pult->Lamps_Changed = [this](const Pult_3D_Lamps&) { Mirror_Lamps(); };
    Show_Firm_Name();

    Timer_AC.setSingleShot(true);
    Timer_AC.setInterval(60000);
    // The hint ran out unanswered. Both sides must become ready again before it returns, and the
    // other fuel's average is dropped so that the next offer rests on fresh running.
    QObject::connect(&Timer_AC, &QTimer::timeout, [this] {
        Petrol_Side_Ready = false;
        Gas_Side_Ready = false;
        Show_Equalise(false);
        Reset_Averages();
    });

    // The averaging blink: the lights of the current mode flash until the first cylinder's average is complete.
    Timer_AVR_Blink.setInterval(250);
    QObject::connect(&Timer_AVR_Blink, &QTimer::timeout, [this, &context] {
        if (!context.Link_Owner || !context.Link_Owner->Session())
            return;
        const auto& averaging = context.Link_Owner->Session()->Reactions().Averaging;
        const bool gas_mode = context.Live.Work_State == Work_State_Gas;
        const bool done = !context.Settings->GEN_Averaging || averaging.Blink_Done();
        // The tick that finds the averaging done stops the timer and still runs the loop below,
        // where `done` makes each light visible; returning here could leave lights hidden in their
        // off phase.
        if (done)
            Timer_AVR_Blink.stop();
        for (int i = 0; i < Rows->Rows_Built(); ++i) {
            // In gas mode a row flashes two lights, otherwise only its first petrol light, and the
            // null entry is skipped. Each tick flips a light, so a full on and off cycle takes 500
            // ms.
            const Injector_Panels_3D::Row& row = Rows->Row_At(i);
            const std::array<Vector_Rectangle*, 2> lights = gas_mode
                ? std::array<Vector_Rectangle*, 2> { row.Gas_Light, row.Petrol_Light_2 }
                : std::array<Vector_Rectangle*, 2> { row.Petrol_Light_1, nullptr };
            for (Vector_Rectangle* light : lights)
                if (light)
                    light->setVisible(done || !light->isVisible());
        }
    });
}

// Defined here, where the owned classes are complete; the header only declares them, and their
// unique_ptr members could not be destroyed there.
Sorvik_Injectors_3D::~Sorvik_Injectors_3D() = default;

// Actions the rows put in the program's queue come back here when they are due; a code not listed
// is ignored.
void Sorvik_Injectors_3D::Run_Action(uint8_t action)
{
    if (action == Action_Queue_3D::Take_Injector_Buttons)
        Rows->Inject_3D_Apply_Buttons();
    else if (action == Action_Queue_3D::Petrol_Values_Column)
        Rows->Inject_3D_Toggle_Petrol_View();
    else if (action == Action_Queue_3D::Gas_Values_Column)
        Rows->Inject_3D_Toggle_Gas_View();
}

void Sorvik_Injectors_3D::Live()
{
    Program_Context& context = Program.Context;
    if (!Program.Main_Window_Ready_3D)
        return;
    // The adjustment mode uses the same rows for factors, so none of the bar, average or lamp work
    // below may run over them.
    if (Program.In_Adjustment_Mode()) {
        Adjust_Live();
        return;
    }
    // The row count is settled first, because the bars and the test for injection below work on
    // the rows as built.
    Follow_Configuration();
    const int cylinders = Rows->Rows_Built();
    Rows->Inject_3D_Update_Bars(context.Live, false, Timer_AVR_Blink.isActive());
    Rows->Inject_3D_Any_On();
    // The injection stopped (every petrol time 0 after a reply with one): the other fuel's average is stale.
    const bool injecting = std::any_of(context.Live.Petrol_Time.begin(),
        context.Live.Petrol_Time.begin() + std::min(cylinders, Live_Cylinders), [](int t) { return t > 0; });
    // Only the change from injecting to not injecting resets: petrol times 450, 0, 0 reset once,
    // at the first 0. With no rows the range is empty and counts as not injecting.
    if (Injecting && !injecting)
        Reset_Averages();
    Injecting = injecting;
    Check_Averages_Ready();
    // The level lamps follow every reply in gas mode.
    if (context.Live.Work_State == Work_State_Gas)
        Show_Mode_Lamps();
    else
        Mirror_Lamps();
}

void Sorvik_Injectors_3D::Follow_Configuration()
{
    const Program_Context& context = Program.Context;
    // No configuration counts as 0 cylinders, and a count beyond Live_Cylinders is cut to it,
    // since the live arrays hold no more.
    const int cylinders = context.Configuration ? std::clamp(context.Configuration->Inject_Num, 0, Live_Cylinders) : 0;
    if (Program.Main_Window_Ready_3D && !Program.In_Adjustment_Mode() && cylinders != Rows->Rows_Built()) {
        // Rebuilding makes new buttons, which have to be given the link state again. It happens
        // only when the count differs, as this method is called on every data reply.
        Rows->Inject_3D_Build_Panels(cylinders);
        Rows->Inject_3D_Enable_Buttons(context.Link.Link_Connected);
    }
    // Sorvik asks a class-0x35 controller only for its identification and live data.
    const QString note = Inject_3D_Cylinder_Note(
        context.Link.Link_Connected, context.Link.Protocol_Class() != Class_Chained, Controller_Cylinders, cylinders);
    Program.Form_3D_Tools->Tools_3D_Show_Cylinder_Note(note, Program.Look->Colour("Color_3D_Txt_Attention"));
}

void Sorvik_Injectors_3D::Live_Data_Lost()
{
    Row_Averages = {};
    // Forgotten here so that a first reply with zero petrol times is not taken for an injection
    // that has just stopped.
    Injecting = false;
    // No average blinks, no hint offers to equalise, no lamp shows a work state or a level without current data.
    Timer_AVR_Blink.stop();
    Timer_AC.stop();
    Petrol_Side_Ready = false;
    Gas_Side_Ready = false;
    Show_Equalise(false);
    Pult->Timer_3D_Tools_Pult().stop();
    Pult->Tools_3D_Set_Lamps({});
    // Comes after the blink timer is stopped, so the bars are drawn with the blinking flag off.
    if (Program.Main_Window_Ready_3D && !Program.In_Adjustment_Mode())
        Rows->Inject_3D_Update_Bars(Program.Context.Live, false, Timer_AVR_Blink.isActive());
}

// Sets the colours only; lamps already lit change when they are set again, as Apply_Colours() does
// afterwards.
void Sorvik_Injectors_3D::Take_Lamp_Colours()
{
    const Sorvik_Look_3D& look = *Program.Look;
    Pult->Petrol_Colour = look.Colour("Color_3D_LED_Petrol");
    Pult->Gas_Colour = look.Colour("Color_3D_LED_Gas");
    Pult->Level_Colour = look.Colour("Color_3D_LED_Level");
}

void Sorvik_Injectors_3D::Apply_Colours()
{
    Take_Lamp_Colours();
    // The lamps lit now are lit again in their new colours.
    Pult->Tools_3D_Set_Lamps(Pult->Lamps());
    Rows->Recolour();
    if (Program.Main_Window_Ready_3D && !Program.In_Adjustment_Mode())
        Rows->Inject_3D_Update_Bars(Program.Context.Live, false, Timer_AVR_Blink.isActive());
}

void Sorvik_Injectors_3D::Show_Mode_Lamps()
{
    if (!Program.Main_Window_Ready_3D)
        return;
    const Program_Context& context = Program.Context;
    const Configuration_Class* cfg = context.Configuration.get();
    const bool software = Software_Level_Sensor(cfg);
    // The level lamps are worked out by the callback: a software sensor is measured against one
    // reference, another sensor against five thresholds that may be inverted, and without a
    // configuration no level lamp is lit.
    Pult->Tools_3D_Show_Mode_Lamps(
        context.Live.Work_State, software, context.Live.Level_Sensor_Mode, [&context, cfg, software] {
            const int64_t level = Get_Gas_Level(context.Live, software);
            if (!cfg)
                return Pult_3D_Lamps {};
            if (software)
                return Pult_3D_Software_Level_Lamps(level, cfg->Level_Reference);
            return Pult_3D_Level_Lamps(
                level, { cfg->Level1, cfg->Level2, cfg->Level3, cfg->Level4, cfg->Level5 }, cfg->Level_Invert);
        });
}

void Sorvik_Injectors_3D::Show_Firm_Name()
{
    const Program_Context& context = Program.Context;
    // Stays empty when the settings file does not load or has no Name_Pult, which keeps a missing
    // name distinct from one that is present but blank.
    std::optional<QString> name_pult;
    Key_File file(Key_File_Variant::Sorvik);
    if (file.Key_File_Load(context.Settings->Settings_File_Path()) && file.Key_File_Find("Name_Pult"))
        name_pult = QString::fromLocal8Bit(Key_Trim(file.Key_File_Value));
    Pult->Tools_3D_Show_Firm_Name(Pult_3D_Firm_Name(context.Paths.Program_Name, name_pult));
    Show_Mode_Lamps();
}

void Sorvik_Injectors_3D::Restart_Averaging()
{
    // Starts the blink only; the averages themselves are cleared by Reset_Averages(). With
    // averaging switched off there is nothing to wait for, so the lights stay steady.
    if (!Program.Context.Settings->GEN_Averaging)
        return;
    Timer_AVR_Blink.start();
}

int Sorvik_Injectors_3D::Current_Point() const
{
    const Program_Context& context = Program.Context;
    const Calibration_Map_Class& map = context.Calibration.Map;
    // Starting at 1 guarantees a point before the result, which Apply_Equalise() moves as well.
    // With points 2000, 3000 and 4500, a time of 3200 gives 2, 1500 gives 1 and 9000 gives the
    // last, 2.
    const int last = std::clamp(map.CLB_Last_Point, 1, int(map.CLB_Petrol_Points.size()) - 1);
    const int petrol = context.Live.Average_Petrol_Time;
    for (int c = 1; c <= last; ++c)
        if (map.CLB_Petrol_Points[size_t(c)] >= petrol)
            return c;
    return last;
}

void Sorvik_Injectors_3D::Check_Averages_Ready()
{
    const Program_Context& context = Program.Context;
    if (!context.Link_Owner || !context.Link_Owner->Session())
        return;
    if (Rows->Rows_Built() == 0) {
        if (Timer_AVR_Blink.isActive())
            Show_Equalise(false);
        return;
    }
    // The hint is already up; testing again would call Show_Equalise(true) and restart its 60 s on
    // each reply.
    if (Timer_AC.isActive())
        return;
    const Injection_Averaging& averaging = context.Link_Owner->Session()->Reactions().Averaging;
    const int n = Rows->Rows_Built();
    const int samples = context.Settings->GEN_Averaging_Num;
    // Only the side of the fuel in use is tested; the other keeps its last result. Both can
    // therefore be true only after the engine has run long enough on each fuel.
    if (context.Live.Work_State == Work_State_Gas)
        Gas_Side_Ready = Tools_3D_Buffers_Ready(averaging.Gas, n, samples);
    else if (context.Live.Work_State == Work_State_Petrol)
        Petrol_Side_Ready = Tools_3D_Buffers_Ready(averaging.Petrol, n, samples);
    if (!Gas_Side_Ready || !Petrol_Side_Ready || Timer_AVR_Blink.isActive())
        return;
    const int d = Row_Averages.Difference(n);
    const std::vector<int> points = Petrol_Coordinates(context.Calibration.Map);
    if (Tools_3D_Equalise_Offered(d, points, Current_Point()))
        Show_Equalise(true);
}

void Sorvik_Injectors_3D::Show_Equalise(bool on)
{
    // Hint and timer change together, because Check_Averages_Ready() reads the running timer as
    // the hint being shown.
    Rows->Show_Equalise(on);
    if (on)
        Timer_AC.start();
    else
        Timer_AC.stop();
}

void Sorvik_Injectors_3D::Reset_Averages()
{
    Program_Context& context = Program.Context;
    const bool gas_mode = context.Live.Work_State == Work_State_Gas;
    if (context.Link_Owner && context.Link_Owner->Session())
        context.Link_Owner->Session()->Reactions().Averaging.Clear_Other_Mode_Averages(gas_mode);
    // Clears the fuel not in use: in gas mode the petrol average goes, shown in the first petrol
    // label, and otherwise the one in the second label.
    Row_Averages.Reset(gas_mode);
    for (int i = 0; i < Rows->Rows_Built(); ++i) {
        const Injector_Panels_3D::Row& row = Rows->Row_At(i);
        (gas_mode ? row.Petrol_Label_1 : row.Petrol_Label_2)->Set_Text(Fixed_Text_3D(0, 2));
    }
}

void Sorvik_Injectors_3D::Apply_Equalise()
{
    Program_Context& context = Program.Context;
    // The map stays the program's as it is when the controller would not take the moved points.
    if (Program.Command_Refused_By_Class_35()) {
        Show_Equalise(false);
        return;
    }
    const int n = Rows->Rows_Built();
    const int d = Row_Averages.Difference(n);
    Calibration_Map_Class& map = context.Calibration.Map;
    const int c = Current_Point();
    std::vector<int> points = Petrol_Coordinates(map);
    // The check works on the rounded copy, and the map is then moved by the difference, which
    // keeps its single microseconds: with d = 12 a point at 2505 goes to 2625. Both ends of the
    // current segment shift equally, so its width stays the same.
    if (::Tools_3D_Apply_Equalise(d, points, c)) {
        // The averages' unit is 10 microseconds; the map keeps microseconds.
        map.CLB_Petrol_Points[size_t(c - 1)] += d * 10;
        map.CLB_Petrol_Points[size_t(c)] += d * 10;
        if (Program.Host())
            Program.Host()->CLB_Transmit();
        if (Program.Diagram)
            Program.Diagram->Map_Received();
    } else if (c >= 1 && c < int(points.size())) {
        // The move would fold the curve back: the map stays as it is and nothing goes to the controller.
        Program.Show_Message(13, QStringLiteral("Equalise_Refused"), 0);
    }
    Petrol_Side_Ready = false;
    Gas_Side_Ready = false;
    Show_Equalise(false);
    Reset_Averages();
    const bool gas_mode = context.Live.Work_State == Work_State_Gas;
    // Reset_Averages() has blanked the other fuel's label; this blanks the one in use, so no row
    // keeps a value measured on the old map.
    for (int i = 0; i < n; ++i) {
        const Injector_Panels_3D::Row& row = Rows->Row_At(i);
        (gas_mode ? row.Petrol_Label_2 : row.Petrol_Label_1)->Set_Text(Fixed_Text_3D(0, 2));
    }
    Restart_Averaging();
}

void Sorvik_Injectors_3D::Mirror_Lamps()
{
    TForm_3D_CFG* cfg = Program.Form_3D_CFG;
    if (!cfg || !cfg->isVisible() || cfg->Model().Current_Page_Id != 8)
        return;
    // The switch page holds a copy of each lamp in its elements 72 to 78.
    static constexpr std::array<std::pair<uint8_t, int>, 7> Copies { { { 72, Pult_Green_5 }, { 73, Pult_Green_4 },
        { 74, Pult_Green_3 }, { 75, Pult_Green_2 }, { 76, Pult_Green_1 }, { 77, Pult_Yellow }, { 78, Pult_Red } } };
    for (const auto& [id, lamp] : Copies) {
        // The green lamps run backwards: element 72 copies Pult_Green_5 and 76 copies
        // Pult_Green_1. An element that is not a filled shape is passed over by the cast.
        const uint8_t index = cfg->Model().Table.Find_Object(id, Object_Kind::Circle);
        if (auto* copy = dynamic_cast<Vector_Filled_Shape*>(cfg->Item_Of(Pool_Kind::Circles, index)))
            copy->Set_Fill(Pult->Lamp(lamp)->Fill());
    }
}
