/*
 * Builds the injector rows and the switch panel inside the Control window, keeps them in step with
 * the controller's replies and offers to shift the map when the petrol times on the two fuels
 * differ. Create_Injectors_3D comes first: until it has built the panels, the other routines find
 * a null pointer and leave early or skip that part. Each reply then goes through Inject_3D_Live,
 * which refreshes bars, averages, error line and lamps in that order. The equalise offer rests on
 * shared state: one ready flag per fuel, the blink timer and the one-minute timer. Hot keys and
 * the font restyling of the 3D windows are handled here too.
 */
#include "calibration/calibration_map.h"
#include "config/configuration.h"
#include "config/option_lists.h"
#include "config/settings.h"
#include "link/link_codec.h"
#include "link/link_session.h"
#include "platform/forms/hot_keys.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "program/program_link.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/form_3d_def.h"
#include "ui3d/config_window/gas_level_3d.h"
#include "ui3d/fonts_3d.h"
#include "ui3d/forms/dialogs_3d.h"
#include "ui3d/forms/font_apply_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_3d_psw.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_scope_3d.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include "ui3d/forms/switch_panel_view_3d.h"
#include "ui3d/tools_averaging.h"
#include "ui3d/window_helpers_3d.h"
#include <QApplication>
#include <QDir>

namespace
{

// The stored value carries its own alpha; fromRgba keeps it, where the plain QColor constructor
// would make the colour opaque.
QColor Colour_Of(const Colors_3D& colours, const char* key)
{
    return QColor::fromRgba(colours.Value(key));
}

// A missing configuration counts as a sensor that is not the software one, so callers may pass
// null.
bool Software_Level_Sensor(const Configuration_Class* cfg)
{
    return cfg && Level_Type_Index(cfg->Level_Type) == Software_Level_Sensor_Index;
}

} // namespace

// Runs its body once: a second call would wrap the key handlers again and connect the timers
// twice. If one of the three panels is missing, nothing is built and both Injectors_3D and Pult_3D
// stay null.
void Sorvik_Program::Create_Injectors_3D()
{
    if (Injectors_3D)
        return;
    auto* petrol = Form_3D_Tools->Find_As<Vector_Panel>(QStringLiteral("HudPanel_Pet_Inject"));
    auto* gas = Form_3D_Tools->Find_As<Vector_Panel>(QStringLiteral("HudPanel_Gas_Inject"));
    auto* pult = Form_3D_Tools->Find_As<Vector_Panel>(QStringLiteral("HudPanel_3D_Tools_Pult"));
    if (!petrol || !gas || !pult)
        return;

    // The queue is made before its timer is connected, because the slot uses Fonts_3D without a
    // check.
    Fonts_3D = std::make_unique<Font_3D_Queue>(Timer_CLB_3D_Font, [this](int id) { Font_3D_Apply_Window(id); });
    QObject::connect(&Timer_CLB_3D_Font.Timer(), &QTimer::timeout, [this] { Fonts_3D->Font_3D_Queue_Tick(); });
    Font_3D_Load();

    // The panels know nothing of the program; they reach it through these callbacks. Each one
    // captures `this` and looks up its target when called, so the panels see the present link
    // state and colours, and the program must outlive them.
    Injector_Panels_3D_Services s;
    s.Queue_Action = [this](uint8_t action, int delay) { Queue_->CLB_3D_Queue_Action(action, delay); };
    s.Colour = [this](const char* key) { return Colour_Of(Colours, key); };
    s.Lang_Text = [this](const QString& key) { return Context.Lang_Text(key); };
    s.Font_Update = [this](int id) { Font_3D_Queue_Update(id); };
    s.Connected = [this] { return Context.Link.Link_Connected; };
    s.Set_Pending_Request = [this](int request) { Tools_3D->Set_Pending_Request(request); };
    s.Equalise = [this] { Tools_3D_Apply_Equalise(); };
    s.Open_Indicator = [this](int kind) { Scope->Open_Indicator(kind); };
    // The forced-off choice goes straight into the link's controls; without a link owner it is
    // dropped here and not kept for later.
    s.Forced_Injectors = [this](const std::array<bool, Live_Cylinders>& down) {
        if (Context.Link_Owner)
            Context.Link_Owner->Controls().Gas_Force_Down = down;
    };
    Injectors_3D = std::make_unique<Injector_Panels_3D>(*petrol, *gas, std::move(s));
    // The main window's work-mode change reaches the Control window's averaging and lamps.
    Tools_Restart_Averaging = [this](bool) { Tools_3D_Restart_Averaging(); };
    Tools_Show_Lamps = [this](int) { Tools_3D_Show_Mode_Lamps(); };
    // Without a configuration zero rows are built; Inject_3D_Live builds them again once the count
    // differs.
    Injectors_3D->Inject_3D_Build_Panels(Context.Configuration ? Context.Configuration->Inject_Num : 0);
    Injectors_3D->Inject_3D_Enable_Buttons(Context.Link.Link_Connected);
    Create_Adjustment_3D();

    Pult_3D = std::make_unique<Switch_Panel_3D>(*pult);
    Pult_3D->Petrol_Colour = Colour_Of(Colours, "Color_3D_LED_Petrol");
    Pult_3D->Gas_Colour = Colour_Of(Colours, "Color_3D_LED_Gas");
    Pult_3D->Level_Colour = Colour_Of(Colours, "Color_3D_LED_Level");
    // An unlit lamp takes the Control window's fill, as its look was when shown.
    Pult_3D->Lamp_Off = Form_3D_Tools->HUD().Fill().Colour;
    Pult_3D->Lamps_Changed = [this](const Pult_3D_Lamps&) { Tools_3D_Mirror_Lamps(); };
    Tools_3D_Show_Firm_Name();

    // An equalise offer stands for 60 seconds. If it is not taken, both fuels must prove
    // themselves again, so the two ready flags fall together with the offer.
    Timer_AC.setSingleShot(true);
    Timer_AC.setInterval(60000);
    QObject::connect(&Timer_AC, &QTimer::timeout, [this] {
        Petrol_Side_Ready = false;
        Gas_Side_Ready = false;
        Tools_3D_Show_Equalise(false);
        Tools_3D_Reset_Averages();
    });

    // The averaging blink: the lights of the current mode flash until the first cylinder's average is complete.
    Timer_AVR_Blink.setInterval(250);
    QObject::connect(&Timer_AVR_Blink, &QTimer::timeout, [this] {
        if (!Injectors_3D || !Context.Link_Owner || !Context.Link_Owner->Session())
            return;
        const auto& averaging = Context.Link_Owner->Session()->Reactions().Averaging;
        const bool gas_mode = Context.Live.Work_State == Work_State_Gas;
        const bool done = !Context.Settings->GEN_Averaging || averaging.Blink_Done();
        // The timer stops before the loop, but the loop still runs this last time with `done` set,
        // which leaves the lights on whatever phase the blink was in.
        if (done)
            Timer_AVR_Blink.stop();
        for (int i = 0; i < Injectors_3D->Rows_Built(); ++i) {
            const Injector_Panels_3D::Row& row = Injectors_3D->Row_At(i);
            // On gas two lights of a row flash, the gas one and the second petrol one; in other
            // states just the first petrol light does, and the null fills the unused place.
            const std::array<Vector_Rectangle*, 2> lights = gas_mode
                ? std::array<Vector_Rectangle*, 2> { row.Gas_Light, row.Petrol_Light_2 }
                : std::array<Vector_Rectangle*, 2> { row.Petrol_Light_1, nullptr };
            for (Vector_Rectangle* light : lights)
                if (light)
                    light->setVisible(done || !light->isVisible());
        }
    });

    // The shared hot keys come first in every 3D window that exists; F and the diagram's keys after them.
    for (Vector_Window* window : std::initializer_list<Vector_Window*> {
             Form_CLB_3D, Form_3D_Tools, Form_3D_Indic, static_cast<Vector_Window*>(Form_3D_CFG) }) {
        // The old handler is copied into the new one, so it still gets the keys that the shared
        // hot keys leave alone. Returning true ends the handling of a key.
        auto previous = window->Key_Preview;
        window->Key_Preview = [this, previous](int key, Qt::KeyboardModifiers modifiers) {
            if (Window_3D_Hotkey(key))
                return true;
            return previous && previous(key, modifiers);
        };
    }
    // Id 1 also restyles the rows through id 2, so the rows just built get the user's font without
    // a request of their own.
    Font_3D_Queue_Update(1);
}

// Carries out the injector actions by their queue codes. A code other than these three does
// nothing, as does a call before the rows exist.
void Sorvik_Program::Run_Injector_Action(uint8_t action)
{
    if (!Injectors_3D)
        return;
    if (action == Action_Queue_3D::Take_Injector_Buttons)
        Injectors_3D->Inject_3D_Apply_Buttons();
    else if (action == Action_Queue_3D::Petrol_Values_Column)
        Injectors_3D->Inject_3D_Toggle_Petrol_View();
    else if (action == Action_Queue_3D::Gas_Values_Column)
        Injectors_3D->Inject_3D_Toggle_Gas_View();
}

void Sorvik_Program::Inject_3D_Live()
{
    if (!Injectors_3D || !Main_Window_Ready_3D)
        return;
    // Adjustment mode takes the whole reply: the rows, averages, error line and lamps below are
    // not touched while it lasts.
    if (In_Adjustment_Mode()) {
        Adjust_3D_Live();
        return;
    }
    // The controller's configuration may name another cylinder count than the one the rows were built for.
    const int cylinders = Context.Configuration ? std::clamp(Context.Configuration->Inject_Num, 0, Live_Cylinders) : 0;
    // The count was clamped to 0..Live_Cylinders, which also keeps the range of the petrol times
    // below inside its array. New rows need their buttons enabled again to match the link.
    if (cylinders != Injectors_3D->Rows_Built()) {
        Injectors_3D->Inject_3D_Build_Panels(cylinders);
        Injectors_3D->Inject_3D_Enable_Buttons(Context.Link.Link_Connected);
    }
    Injectors_3D->Inject_3D_Update_Bars(Context.Live, false, Timer_AVR_Blink.isActive());
    Injectors_3D->Inject_3D_Any_On();
    // The injection stopped (every petrol time 0 after a reply with one): the other fuel's average is stale.
    const bool injecting = std::any_of(Context.Live.Petrol_Time.begin(),
        Context.Live.Petrol_Time.begin() + std::min(cylinders, Live_Cylinders), [](int t) { return t > 0; });
    // Acts on the change from injecting to stopped, not on each reply with the engine still. With
    // petrol times 310, 305, 0, 0 and then four zeros, the second reply resets; a third with zeros
    // does not, because Injecting_3D is already false.
    if (Injecting_3D && !injecting)
        Tools_3D_Reset_Averages();
    Injecting_3D = injecting;
    Tools_3D_Check_Averages_Ready();
    CLB_3D_Show_Errors();
    // The level lamps follow every reply in gas mode.
    if (Context.Live.Work_State == Work_State_Gas)
        Tools_3D_Show_Mode_Lamps();
    else
        Tools_3D_Mirror_Lamps();
}

void Sorvik_Program::Tools_3D_Show_Mode_Lamps()
{
    if (!Pult_3D || !Main_Window_Ready_3D)
        return;
    const Configuration_Class* cfg = Context.Configuration.get();
    const bool software = Software_Level_Sensor(cfg);
    // The level lamps are worked out by the callback passed here; the panel gets the work state,
    // the sensor kind and the sensor mode alongside it. The callback holds a plain pointer to the
    // configuration, so it must not be kept beyond that object's life.
    Pult_3D->Tools_3D_Show_Mode_Lamps(
        Context.Live.Work_State, software, Context.Live.Level_Sensor_Mode, [this, cfg, software] {
            const int64_t level = Get_Gas_Level(Context.Live, software);
            if (!cfg)
                return Pult_3D_Lamps {};
            // The software sensor is judged against a single reference, the others against five
            // thresholds that the configuration may invert.
            if (software)
                return Pult_3D_Software_Level_Lamps(level, cfg->Level_Reference);
            return Pult_3D_Level_Lamps(
                level, { cfg->Level1, cfg->Level2, cfg->Level3, cfg->Level4, cfg->Level5 }, cfg->Level_Invert);
        });
}

void Sorvik_Program::Tools_3D_Show_Firm_Name()
{
    if (!Pult_3D)
        return;
    // Stays unset when the settings file or the key is missing, which Pult_3D_Firm_Name can tell
    // apart from a key that is present but blank.
    std::optional<QString> name_pult;
    Key_File file(Key_File_Variant::Sorvik);
    if (file.Key_File_Load(Context.Settings->Settings_File_Path()) && file.Key_File_Find("Name_Pult"))
        name_pult = QString::fromLocal8Bit(Key_Trim(file.Key_File_Value));
    Pult_3D->Tools_3D_Show_Firm_Name(Pult_3D_Firm_Name(Context.Paths.Program_Name, name_pult));
    Tools_3D_Show_Mode_Lamps();
}

// Starts the blink and no more: the collected samples are not cleared here. While the blink runs,
// Tools_3D_Check_Averages_Ready makes no new offer.
void Sorvik_Program::Tools_3D_Restart_Averaging()
{
    if (!Context.Settings->GEN_Averaging || !Injectors_3D)
        return;
    Timer_AVR_Blink.start();
}

// A configuration window that is hidden does not count, even if its last page was a text page.
bool Sorvik_Program::CLB_3D_Is_CFG_Text_Page() const
{
    return Form_3D_CFG && Form_3D_CFG->isVisible()
        && CLB_3D_Is_CFG_Text_Page_Number(Form_3D_CFG->Model().Current_Page_Id);
}

bool Sorvik_Program::Window_3D_Hotkey(int key)
{
    if (!Hot_Keys_Allowed())
        return false;
    const int cylinders = Injectors_3D ? Injectors_3D->Rows_Built() : 0;
    // The leading :: picks the free function that holds the key rules; without it the call would
    // mean this method. With no rows built it is given 0 cylinders.
    const Hotkey_3D h = ::Window_3D_Hotkey(key, CLB_3D_Is_CFG_Text_Page(), cylinders);
    switch (h.What) {
    case Hotkey_3D::Kind::Toggle_Injector:
        if (Injectors_3D)
            Injectors_3D->Toggle_Injector(h.Injector);
        return true;
    case Hotkey_3D::Kind::Minimise:
        Run_Action(Action_Queue_3D::Minimise);
        return true;
    case Hotkey_3D::Kind::Close_All:
        // One key ends the program only once the fitter has said so.
        if (Dialog_3D_Ask_Yes_No(Form_CLB_3D, Form_CLB_3D ? Form_CLB_3D->windowTitle() : QString(),
                Context.Lang_Text(QStringLiteral("Close_Program_Question"))))
            Window_3D_Close_All();
        // The key counts as handled whether the answer was yes or no, so a refusal does not pass
        // it on to the window's own handler.
        return true;
    case Hotkey_3D::Kind::None:
        break;
    }
    return false;
}

// The refusal is asked for before a window is touched, so a refused close leaves them as they were
// instead of closing half of them.
void Sorvik_Program::Window_3D_Close_All()
{
    if (Form_CLB_3D && Form_CLB_3D->Close_Refused && Form_CLB_3D->Close_Refused())
        return;
    // The main window first: its close ends the program and saves the places.
    if (Form_CLB_3D)
        Form_CLB_3D->close();
    for (QWidget* window : std::initializer_list<QWidget*> { Form_3D_Indic, Form_3D_Tools, Form_3D_CFG, Form_3D_MSG })
        if (window && window->isVisible())
            window->close();
    Window_3D_Close_CFG_And_Map();
}

// Needs the main window and the link owner in place, as both are used without a check. The codec's
// capabilities go into the choice of the keys, along with the two error bytes.
void Sorvik_Program::CLB_3D_Show_Errors()
{
    Vector_Label* label = Form_CLB_3D->HudLabel_3D_Errors;
    Link_Codec& codec = Context.Link_Owner->Codec();
    // Without current data nothing is known of the controller's errors: not even that there are none.
    const Error_Line_3D line = Context.Live.Valid
        ? CLB_3D_Error_Keys(Context.Live.Error_Byte_1, Context.Live.Error_Byte_2,
            codec.Has(Capability::Gas_Injector_Link), codec.Has(Capability::Injection_Correction))
        : Error_Line_3D {};
    QString text;
    // Each text is followed by ". "; a text that ends its own sentence gets only the blank, not a second dot.
    for (const QString& key : line.Keys) {
        // Two texts "Low pressure" and "Overheat." give "Low pressure. Overheat. ".
        const QString entry = Context.Lang_Text(key);
        text += entry + (entry.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". "));
    }
    // The text is set only when it differs, since this runs with every live reply.
    if (label->Text() != text)
        label->Set_Text(text);
    if (line.Ok) {
        Font_3D_Apply_To_Text(*label, Font_3D, Font_3D_All);
    } else {
        // The flags are family, size, style and colour. Colour is left out here because the error
        // colour follows; in the Ok case the user's own colour is put back.
        Font_3D_Apply_To_Text(*label, Font_3D, { true, true, true, false });
        label->Set_Colour(Colour_Of(Colours, "Color_3D_Txt_Error"));
    }
    if (Form_3D_CFG) {
        QStringList errors;
        // The configuration window gets a list of faults, so the "no errors" key is left out and a
        // clean reply gives it an empty list.
        for (const QString& key : line.Keys)
            if (key != QLatin1String("Memo_ERR_OK"))
                errors << Context.Lang_Text(key);
        Form_3D_CFG->Show_3D_CFG_Errors(errors);
    }
}

// Starts from the defaults, so a settings file that cannot be loaded leaves a usable font. The
// font is read per language, with English standing in when none is set.
void Sorvik_Program::Font_3D_Load()
{
    Font_3D = Font_3D_Settings();
    Key_File file(Key_File_Variant::Sorvik);
    if (file.Key_File_Load(Context.Settings->Settings_File_Path()))
        Font_3D = Font_3D_Read(
            file, Context.Settings->Language.isEmpty() ? QStringLiteral("English") : Context.Settings->Language);
}

// Requests made before the queue exists are dropped; Create_Injectors_3D ends with one for id 1.
void Sorvik_Program::Font_3D_Queue_Update(int id)
{
    if (Fonts_3D)
        Fonts_3D->Font_3D_Queue_Update(id);
}

void Sorvik_Program::Font_3D_Apply_Main_Window()
{
    if (!Form_CLB_3D)
        return;
    constexpr Font_3D_Parts Family_Colour { true, false, false, true };
    Font_3D_Apply_Below(Form_CLB_3D->HUD(), Font_3D, Font_3D_All,
        { { "HudButton_3D_ACB", Family_Colour }, { "HudButton_CLB_3D_Max", Family_Colour } });
}

// Restyles what belongs to one id; the part flags are family, size, style and colour. Ids 9, 11,
// 12 and 13 skip a hidden window, so a font change made meanwhile reaches it only through a new
// request while it is shown.
void Sorvik_Program::Font_3D_Apply_Window(int id)
{
    constexpr Font_3D_Parts Family_Style_Colour { true, false, true, true };
    constexpr Font_3D_Parts Family_Colour { true, false, false, true };
    switch (id) {
    case 1: {
        // The Control window's own texts; the rows have their own id.
        Font_3D_Apply_Below(Form_3D_Tools->HUD(), Font_3D, Font_3D_All,
            { { "HudButton_3D_Tools_Pult_P", { false, false, false, true } },
                { "HudButton_3D_Tools_Pult_G", { false, false, false, true } },
                { "HudLabel_3D_Tools_FirmName", Family_Style_Colour },
                { "HudLabel_3D_Tools_Version", Family_Style_Colour }, { "HudLabel_3D_Tools_Date", Family_Style_Colour },
                { "HudLabel_JET", Family_Style_Colour }, { "HudLabel_3D_Tools_Device", { true, false, true, false } },
                { "HudLabel_3D_Tools_Port", { true, false, false, false } },
                { "HudLabel_3D_Tools_Port_Stabil", { true, false, false, false } } });
        // Done directly and not through the queue, so the rows change together with their window.
        if (Injectors_3D)
            Font_3D_Apply_Window(2);
        Font_3D_Apply_Below(Form_3D_Indic->HUD(), Font_3D, { true, false, true, false });
        Font_3D_Apply_Main_Window();
        Scope->Apply_Font();
        break;
    }
    case 5:
    case 6:
    case 7:
    case 8:
    case 14:
        // The diagram's pop-ups and scales live in the main window, among items of the same font.
        Font_3D_Apply_Main_Window();
        break;
    case 2:
        if (!Injectors_3D)
            break;
        // The rows are walked afresh each time because Inject_3D_Live may have rebuilt them with
        // another count.
        for (int i = 0; i < Injectors_3D->Rows_Built(); ++i) {
            const Injector_Panels_3D::Row& row = Injectors_3D->Row_At(i);
            for (Vector_Label* label : { row.Gas_Label, row.Petrol_Label_1, row.Petrol_Label_2 })
                Font_3D_Apply_To_Text(*label, Font_3D, Font_3D_All);
            Font_3D_Apply_To_Button(*row.Cylinder, Font_3D, Font_3D_All);
        }
        for (Vector_Button* b : { Injectors_3D->All_Button(), Injectors_3D->Equalise_Button(),
                 Injectors_3D->Petrol_View_Button(), Injectors_3D->Gas_View_Button() })
            if (b)
                Font_3D_Apply_To_Button(*b, Font_3D, Family_Colour);
        break;
    case 9:
        // The map's cells keep their sizes: they are laid out for the grid's counts.
        if (Form_3D_MapRPM && Form_3D_MapRPM->isVisible())
            Font_3D_Apply_Below(Form_3D_MapRPM->HUD(), Font_3D, Family_Colour);
        break;
    case 10:
        // The prompt keeps its own bold look.
        if (Form_3D_PSW && Form_3D_PSW->PSW_3D_Open)
            Font_3D_Apply_Below(Form_3D_PSW->HUD(), Font_3D, Font_3D_All,
                { { "HudLabel_3D_PSW_Message", { false, false, false, false } } });
        break;
    case 11:
        if (Form_3D_MSG && Form_3D_MSG->isVisible())
            Font_3D_Apply_Below(Form_3D_MSG->HUD(), Font_3D, { true, false, true, true });
        break;
    case 12:
        // The oscilloscope keeps its channel colours and its row sizes.
        if (Scope->OSC().Window.isVisible()) {
            Font_3D_Apply_Below(Scope->OSC().Window.HUD(), Font_3D, { true, false, true, false });
            Scope->OSC().Apply_OSC_3D_Colours();
        }
        break;
    case 13:
        // The restore-defaults dialog, while it is shown.
        for (QWidget* window : Windows_3D)
            if (auto* dialog = qobject_cast<TForm_3D_Def*>(window); dialog && dialog->isVisible())
                Font_3D_Apply_Below(dialog->HUD(), Font_3D, Family_Style_Colour);
        break;
    case 15:
        if (Injectors_3D && Injectors_3D->Big_Button())
            Font_3D_Apply_To_Button(*Injectors_3D->Big_Button(), Font_3D, Family_Style_Colour);
        break;
    default:
        // The windows built later restyle through their own routines once they exist.
        break;
    }
}

// Finds the right end of the map segment that holds the average petrol time. With points 0, 2000,
// 4000, 6000 and an average of 3100 the answer is 2, so the segment runs from point 1 to point 2.
// It starts at 1 so that c - 1 is a valid index; an average beyond the last point gives the last
// one. The map must hold at least two coordinates for the clamp.
int Sorvik_Program::CLB_3D_Current_Point() const
{
    const Calibration_Map_Class& map = Context.Calibration.Map;
    const int last = std::clamp(map.CLB_Last_Point, 1, int(map.CLB_Petrol_Points.size()) - 1);
    const int petrol = Context.Live.Average_Petrol_Time;
    for (int c = 1; c <= last; ++c)
        if (map.CLB_Petrol_Points[size_t(c)] >= petrol)
            return c;
    return last;
}

namespace
{
// The map's petrol coordinates in the unit of the averages (10 microseconds).
std::vector<int> Petrol_Coordinates(const Calibration_Map_Class& map)
{
    // Indexes match the map's own, from 0 to the last point inclusive. The division drops the
    // remainder: 2545 becomes 254.
    std::vector<int> p;
    const int last = std::clamp(map.CLB_Last_Point, 0, int(map.CLB_Petrol_Points.size()) - 1);
    for (int i = 0; i <= last; ++i)
        p.push_back(map.CLB_Petrol_Points[size_t(i)] / 10);
    return p;
}
} // namespace

void Sorvik_Program::Tools_3D_Check_Averages_Ready()
{
    if (!Injectors_3D || !Context.Link_Owner || !Context.Link_Owner->Session())
        return;
    if (Injectors_3D->Rows_Built() == 0) {
        if (Timer_AVR_Blink.isActive())
            Tools_3D_Show_Equalise(false);
        return;
    }
    // A running timer means an offer is already on show; it is neither judged again nor prolonged.
    if (Timer_AC.isActive())
        return;
    const Injection_Averaging& averaging = Context.Link_Owner->Session()->Reactions().Averaging;
    const int n = Injectors_3D->Rows_Built();
    const int samples = Context.Settings->GEN_Averaging_Num;
    // A reply can renew just the flag of the fuel in use; the other keeps its last result. That is
    // how both can be true although the two fuels are measured one after the other.
    if (Context.Live.Work_State == Work_State_Gas)
        Gas_Side_Ready = Tools_3D_Buffers_Ready(averaging.Gas, n, samples);
    else if (Context.Live.Work_State == Work_State_Petrol)
        Petrol_Side_Ready = Tools_3D_Buffers_Ready(averaging.Petrol, n, samples);
    if (!Gas_Side_Ready || !Petrol_Side_Ready || Timer_AVR_Blink.isActive())
        return;
    const int d = Row_Averages_3D.Difference(n);
    // The difference and these coordinates are both in units of 10 microseconds, as the check
    // compares them.
    const std::vector<int> points = Petrol_Coordinates(Context.Calibration.Map);
    if (Tools_3D_Equalise_Offered(d, points, CLB_3D_Current_Point()))
        Tools_3D_Show_Equalise(true);
}

// The button and the minute timer switch together, which lets Timer_AC.isActive() stand for "an
// offer is open". Showing it again starts the minute anew.
void Sorvik_Program::Tools_3D_Show_Equalise(bool on)
{
    if (Injectors_3D)
        Injectors_3D->Show_Equalise(on);
    if (on)
        Timer_AC.start();
    else
        Timer_AC.stop();
}

// Clears the averages of the fuel not in use; a work state other than gas counts as petrol. On gas
// the first petrol label goes to 0.00, otherwise the second.
void Sorvik_Program::Tools_3D_Reset_Averages()
{
    const bool gas_mode = Context.Live.Work_State == Work_State_Gas;
    if (Context.Link_Owner && Context.Link_Owner->Session())
        Context.Link_Owner->Session()->Reactions().Averaging.Clear_Other_Mode_Averages(gas_mode);
    Row_Averages_3D.Reset(gas_mode);
    if (!Injectors_3D)
        return;
    for (int i = 0; i < Injectors_3D->Rows_Built(); ++i) {
        const Injector_Panels_3D::Row& row = Injectors_3D->Row_At(i);
        (gas_mode ? row.Petrol_Label_1 : row.Petrol_Label_2)->Set_Text(QStringLiteral("0.00"));
    }
}

void Sorvik_Program::Tools_3D_Apply_Equalise()
{
    if (!Injectors_3D)
        return;
    const int n = Injectors_3D->Rows_Built();
    const int d = Row_Averages_3D.Difference(n);
    Calibration_Map_Class& map = Context.Calibration.Map;
    const int c = CLB_3D_Current_Point();
    std::vector<int> points = Petrol_Coordinates(map);
    // The free function tries the move on the copied coordinates and tells whether it fits; the
    // map changes only then. Both ends of the segment move by the same amount, so its width stays:
    // with d = 12, points at 2000 and 3000 go to 2120 and 3120.
    if (::Tools_3D_Apply_Equalise(d, points, c)) {
        // The averages' unit is 10 microseconds; the map keeps microseconds.
        map.CLB_Petrol_Points[size_t(c - 1)] += d * 10;
        // The shift is added to the map itself instead of writing the copy back, which would lose
        // the microseconds dropped by the division.
        map.CLB_Petrol_Points[size_t(c)] += d * 10;
        // Without a link host the change stays in memory; the diagram takes up the new curve
        // either way.
        if (Link_Host)
            Link_Host->CLB_Transmit();
        Diagram_Map_Received();
    } else if (c >= 1 && c < int(points.size())) {
        // The move would fold the curve back: the map stays as it is and nothing goes to the controller.
        Show_Message(13, QStringLiteral("Equalise_Refused"), 0);
    }
    // From here on the steps are the same for a move made and a move refused: the offer is used
    // up, and both fuels must become ready again.
    Petrol_Side_Ready = false;
    Gas_Side_Ready = false;
    Tools_3D_Show_Equalise(false);
    Tools_3D_Reset_Averages();
    // Tools_3D_Reset_Averages has zeroed the labels of the other fuel; this loop zeroes those of
    // the fuel in use, so both columns read 0.00.
    const bool gas_mode = Context.Live.Work_State == Work_State_Gas;
    for (int i = 0; i < n; ++i) {
        const Injector_Panels_3D::Row& row = Injectors_3D->Row_At(i);
        (gas_mode ? row.Petrol_Label_2 : row.Petrol_Label_1)->Set_Text(QStringLiteral("0.00"));
    }
    Tools_3D_Restart_Averaging();
}

// The copies are refreshed only while the configuration window shows page 8. Both the panel's
// Lamps_Changed callback and the live reply come here, so a page opened later catches up with the
// next of them.
void Sorvik_Program::Tools_3D_Mirror_Lamps()
{
    if (!Pult_3D || !Form_3D_CFG || !Form_3D_CFG->isVisible() || Form_3D_CFG->Model().Current_Page_Id != 8)
        return;
    // The switch page holds a copy of each lamp in its elements 72 to 78.
    static constexpr std::array<std::pair<uint8_t, int>, 7> Copies { { { 72, Pult_Green_5 }, { 73, Pult_Green_4 },
        { 74, Pult_Green_3 }, { 75, Pult_Green_2 }, { 76, Pult_Green_1 }, { 77, Pult_Yellow }, { 78, Pult_Red } } };
    for (const auto& [id, lamp] : Copies) {
        const uint8_t index = Form_3D_CFG->Model().Table.Find_Object(id, Object_Kind::Circle);
        // An element that is missing or is not a filled shape gives null and is passed over; the
        // other lamps are still copied.
        if (auto* copy = dynamic_cast<Vector_Filled_Shape*>(Form_3D_CFG->Item_Of(Pool_Kind::Circles, index)))
            copy->Set_Fill(Pult_3D->Lamp(lamp)->Fill());
    }
}
