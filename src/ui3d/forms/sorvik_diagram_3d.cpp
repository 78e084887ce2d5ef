/*
 * Runs the calibration diagram and the live traces in the main window. The constructor makes the
 * services, the view that asks them, the control connections and then the traces. Through
 * Diagram_Services the view gets its link state, words and colours, and its map writes and
 * requests pass Map_Write_Refused before they reach the link host. Live replies redraw both
 * displays, while received curves and loaded files also set Curve_From_Controller, which decides
 * whether a failed read hides the curve. The curve itself lies in the program's shared calibration
 * map.
 */
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "calibration/calibration_map.h"
#include "link/firmware_version.h"
#include "link/wire_conversions.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_item.h"
#include "platform/forms/vector_label.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/dialogs_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/live_traces_view_3d.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QLocale>
#include <utility>

namespace
{
// The diagram's and the traces' words come from the window's texts; anything else from the language.
QString Diagram_Word(const CLB_3D_Texts& t, const QString& key, const std::function<QString(const QString&)>& lang)
{
    // Keys are paired with the addresses of the window's texts, so the current wording is read at
    // each call.
    const std::pair<const char*, const QString*> words[] = { { "ms", &t.MS }, { "Degree", &t.Degree },
        { "bar", &t.Bar }, { "RPM_Unit", &t.RPM_Unit }, { "Volt", &t.Volt }, { "Gas", &t.Gas }, { "Petrol", &t.Petrol },
        { "TempGas", &t.Temp_Gas }, { "TempVap", &t.Temp_Vap }, { "PressVap", &t.Press_Vap },
        { "PressColl", &t.Press_Coll }, { "PressDiff", &t.Press_Diff }, { "RPM", &t.RPM }, { "Power", &t.Power },
        { "Lambda", &t.Lambda }, { "Point", &t.Point }, { "Min_Petrol", &t.Min_Petrol }, { "Max_RPM", &t.Max_RPM },
        { "Label_CLB_3D_History_Diagram", &t.History_Diagram }, { "Button_CLB_3D_History_Back", &t.History_Back },
        { "Button_CLB_3D_History_Forward", &t.History_Forward } };
    // A key that is not listed, or whose window text is empty, falls through to the language
    // lookup.
    for (const auto& [name, word] : words)
        if (key == QLatin1String(name) && !word->isEmpty())
            return *word;
    return lang(key);
}
}

// The diagram's answers from Sorvik: its link, its look and its main window's texts and position line.
class Sorvik_Diagram_3D::Diagram_Services : public Diagram_Services_3D
{
public:
    // The window and the look are bound by reference here, so both must exist before the services
    // are made and outlive them.
    explicit Diagram_Services(Sorvik_Program& program)
        : Program(program)
        , Context(program.Context)
        , Window(*program.Form_CLB_3D)
        , Look(*program.Look)
    {
    }
    bool Connected() const override { return Context.Link.Link_Connected; }
    bool Ready() const override { return Program.Main_Window_Ready_3D; }
    // Decides whether a map write may go on, and may itself send data: the question about a loaded
    // file can end with the whole file sent. That answer is no refusal, so the result is false and
    // Map_Sent_With_Load tells Transmit that the map has already gone.
    bool Map_Write_Refused() override
    {
        if (Program.Map_Refused_By_Class_35(QStringLiteral("CLB_3D_Map_Not_Served")))
            return true;
        // Without a link nothing can be sent, so the question about the loaded file is not asked.
        if (!Program.Tools_3D || !Context.Link.Link_Connected)
            return false;
        const Sorvik_Tools_3D::Loaded_Answer answer = Program.Tools_3D->Ask_Loaded_Write();
        // The flag is set here but not cleared, so a check made ahead of Transmit still counts
        // when Transmit follows.
        if (answer == Sorvik_Tools_3D::Loaded_Answer::Sent)
            Map_Sent_With_Load = true;
        return answer == Sorvik_Tools_3D::Loaded_Answer::Refused;
    }
    void Transmit() override
    {
        if (Map_Write_Refused())
            return;
        // The Yes to the loaded file's question sent the configuration, the map and the factors, the curve as it
        // now stands with them: the map's own write would send the same blocks once more.
        if (std::exchange(Map_Sent_With_Load, false)) {
            // This path leaves without CLB_Transmit, so the slopes are worked out here for the
            // curve as it stands. The exchange above has cleared the flag, so it spares one write
            // and the next goes out as usual.
            Context.Calibration.Map.Calc_CLB_Slopes();
            return;
        }
        if (Program.Host())
            Program.Host()->CLB_Transmit();
    }
    // Requests only go to a connected controller: a request left pending offline would fire at the next connection.
    void Set_Pending(Request_Code code, Request_Cause cause) override
    {
        if (Map_Write_Refused())
            return;
        // A pending request is not the map's own write. Dropping the flag keeps a Yes given here
        // from swallowing a later Transmit.
        Map_Sent_With_Load = false;
        if (Program.Host() && Context.Link.Link_Connected)
            Program.Host()->Set_Pending_Request(code, cause);
    }
    QColor Colour(const char* item) const override { return Look.Colour(item); }
    QString Text(const QString& key) const override
    {
        return Diagram_Word(Window.Texts(), key, [this](const QString& k) { return Context.Lang_Text(k); });
    }
    bool KR_Model() const override { return Context.Link.KR_Model; }
    bool MAP_Lines() const override { return CLB_MAP_Pairs_Capability(Context.Link.Firmware_Version); }
    int RPM_Constant() const override
    {
        // With no configuration read, the three flags count as false.
        if (!Context.Configuration)
            return Diagram_RPM_Constant(false, false, false);
        const auto& c = *Context.Configuration;
        return Diagram_RPM_Constant(c.NoSequentInject, c.Petrol_Pass_ON, c.MonoInject);
    }
    int MAP_Point_Pressure(int k) const override
    {
        // The reading cannot be scaled without the configuration's Pressure_1_Bar, so the answer
        // is then 0.
        if (!Context.Configuration)
            return 0;
        return Unpack_Pressure(Context.Calibration.Map.MAP_Bin_Reading(k), Context.Configuration->Pressure_1_Bar,
            Set_Up_Pressure_Scale(Context.Link.Firmware_Version, Context.Link.Full_Set_Up));
    }
    QChar Decimal_Point() const override { return QLocale().decimalPoint().at(0); }
    void Show_Position(const QString& text) override
    {
        if (auto* l = Window.Find_As<Vector_Label>(QStringLiteral("HudLabel_CLB_3D_Position"))) {
            l->Set_Text(text);
            // The fit depends on the text just set, so it has to come second.
            Window.Fit_Position_Line();
        }
    }
    void Queue_Action(int action, int delay_ms) override
    {
        // The queue takes one byte, so an action above 255 would lose its upper bits.
        Program.Queue().CLB_3D_Queue_Action(uint8_t(action), delay_ms);
    }
    void Group_Built(int font_id) override { Look.Font_3D_Queue_Update(font_id); }

private:
    Sorvik_Program& Program;
    Program_Context& Context;
    // The question of the check just made was answered Yes: what it sent holds the map.
    bool Map_Sent_With_Load = false;
    TForm_CLB_3D& Window;
    Sorvik_Look_3D& Look;
};

// The order of the steps matters: the view needs the services, the controls need the view, and the
// first drawing needs the saved switches. The main window and the look are used without a test, so
// they must be there before this object is made.
Sorvik_Diagram_3D::Sorvik_Diagram_3D(Sorvik_Program& program, Vector_Item& area)
    : Program(program)
{
    Program_Context& context = Program.Context;
    TForm_CLB_3D& w = *Program.Form_CLB_3D;
    Sorvik_Look_3D& look = *Program.Look;
    // The view is handed the services by reference, so they are made first and have to stay for as
    // long as the view uses them.
    Services = std::make_unique<Diagram_Services>(Program);
    View = std::make_unique<Diagram_View_3D>(area, context.Calibration.Map, context.Live, *Services);
    const Sorvik_Settings& settings = Program.Settings_3D;
    View->View_MAP = settings.CLB_View_MAP;
    View->View_Min_Petrol = settings.CLB_View_Min_Petrol;
    View->View_Max_RPM = settings.CLB_View_Max_RPM;
    View->Message_Parent = &w.Layout();
    // The message's parent is the window's layout, so the panel's rectangle is turned into the
    // layout's coordinates. If the panel is missing, Message_Area keeps its own starting value.
    if (Vector_Item* panel = w.Find(QStringLiteral("HudPanel_CLB_3D_Diagram")))
        View->Message_Area = panel->mapRectToItem(&w.Layout(), QRectF(QPointF(), panel->Size()));
    Connect_Controls();
    View->CLB_3D_Create_Diagram_Objects();
    View->CLB_3D_Redraw_Diagram();

    Traces = std::make_unique<Live_Traces_View_3D>(w, context.Live);
    // These callbacks keep references to the look, the window and the context, which therefore
    // must outlive the traces.
    Traces->Colour = [&look](const char* item) { return look.Colour(item); };
    Traces->Text = [&w, &context](const QString& key) {
        return Diagram_Word(w.Texts(), key, [&context](const QString& k) { return context.Lang_Text(k); });
    };
    Traces->Decimal_Point = [] { return QLocale().decimalPoint().at(0); };
    // Asked anew at each call, so the traces follow the ranges of the map last received.
    Traces->Ranges = [&context] {
        return std::pair { context.Calibration.Map.CLB_Petrol_Range, context.Calibration.Map.CLB_Gas_Range };
    };
    // Comes after the callbacks, which the traces may call as soon as they run.
    Traces->Start();
}

// Defined here because Diagram_Services is a complete type only in this file, and the smart
// pointer that owns it needs the full type to delete it.
Sorvik_Diagram_3D::~Sorvik_Diagram_3D() = default;

// Passes one live reply to both displays. The traces learn the controller's model before they take
// the samples, and they take them with the ACB panel open as well, under another flag. The diagram
// is redrawn only with a link.
void Sorvik_Diagram_3D::Live_Reply()
{
    const Program_Context& context = Program.Context;
    Traces->Set_KR_Model(context.Link.KR_Model);
    Traces->Add_Samples(!Program.ACB_Panel_Open());
    if (context.Link.Link_Connected)
        View->CLB_3D_Draw_Diagram();
}

// Unlike Live_Reply this draws without testing the link, so the diagram is brought up to date
// after the link has gone too.
void Sorvik_Diagram_3D::Live_Data_Lost()
{
    Traces->Live_Data_Lost();
    View->CLB_3D_Draw_Diagram();
}

// Joins the window's controls to the view, which must exist by now. Controls missing from the
// window are passed over. The view is the context object of the connections, so they end with it.
void Sorvik_Diagram_3D::Connect_Controls()
{
    Program_Context& context = Program.Context;
    Sorvik_Settings& settings = Program.Settings_3D;
    Diagram_View_3D& d = *View;
    TForm_CLB_3D& w = *Program.Form_CLB_3D;
    auto box = [&w](const char* name) { return w.Find_As<Vector_Check_Box>(QString::fromLatin1(name)); };
    auto button = [&w](const char* name) { return w.Find_As<Vector_Button>(QString::fromLatin1(name)); };
    // Keeps the setting and the state of the four MAP controls together. It is copied into the
    // box's handler, which runs long after this method has returned.
    auto apply_map_points = [&settings, &w](bool on) {
        settings.CLB_View_MAP = on;
        for (const char* name : { "HudLabel_CLB_3D_Clear_MAP", "Button_CLB_3D_Count", "Button_CLB_3D_Clear_MAP_Gas",
                 "Button_CLB_3D_Clear_MAP_Petrol" })
            if (Vector_Item* item = w.Find(QString::fromLatin1(name)))
                item->setEnabled(on);
    };
    if (auto* b = box("CheckBox_CLB_3D_Map_Points")) {
        // Set before connecting, so that restoring the saved tick does not count as a change by
        // the user.
        b->Set_Checked(settings.CLB_View_MAP);
        QObject::connect(b, &Vector_Check_Box::Changed, &d, [this, &context, apply_map_points](bool on) {
            apply_map_points(on);
            View->View_MAP = on;
            // Only offline are the node positions turned into values again before the drawing.
            if (!context.Link.Link_Connected)
                View->CLB_3D_Positions_To_Values();
            View->CLB_3D_Draw_Diagram();
        });
    }
    // No handler has run for the restored tick, so the four controls get their first state from
    // this call.
    apply_map_points(settings.CLB_View_MAP);
    if (auto* b = box("CheckBox_CLB_3D_Idle"))
        QObject::connect(b, &Vector_Check_Box::Changed, &d, [this, &context](bool on) {
            View->Idle_Ticked = on;
            // Offline, ticking and unticking both set the idle point to 2 and redraw everything;
            // with a link the map's idle point is not touched.
            if (!context.Link.Link_Connected) {
                context.Calibration.Map.CLB_Idle_Point = 2;
                View->CLB_3D_Redraw_Diagram();
            } else {
                View->CLB_3D_Draw_Diagram();
            }
        });
    if (auto* b = box("CheckBox_CLB_3D_Min_Petrol")) {
        b->Set_Checked(settings.CLB_View_Min_Petrol);
        QObject::connect(b, &Vector_Check_Box::Changed, &d, [this, &settings](bool on) {
            settings.CLB_View_Min_Petrol = on;
            View->Set_Min_Petrol_View(on);
        });
    }
    if (auto* b = box("CheckBox_CLB_3D_Max_RPM")) {
        b->Set_Checked(settings.CLB_View_Max_RPM);
        QObject::connect(b, &Vector_Check_Box::Changed, &d, [this, &settings](bool on) {
            settings.CLB_View_Max_RPM = on;
            View->Set_Max_RPM_View(on);
        });
    }
    if (auto* b = button("Button_CLB_3D_Count"))
        QObject::connect(b, &Vector_Item::Clicked, &d, [this] { View->CLB_3D_Map_Control_Count(); });
    // Clearing the controller's MAP points cannot be undone: the fitter says so first.
    const auto asked = [this, &w](const char* key) {
        // The text is looked up at each click, so it follows the language then in use. Both clear
        // buttons hold a copy of this function, and without a Yes the view is not called.
        return Dialog_3D_Ask_Yes_No(&w, w.windowTitle(), Program.Context.Lang_Text(QString::fromLatin1(key)));
    };
    if (auto* b = button("Button_CLB_3D_Clear_MAP_Gas"))
        QObject::connect(b, &Vector_Item::Clicked, &d, [this, asked] {
            if (asked("MSG_Clear_MAP_Gas"))
                View->Clear_MAP_Gas();
        });
    if (auto* b = button("Button_CLB_3D_Clear_MAP_Petrol"))
        QObject::connect(b, &Vector_Item::Clicked, &d, [this, asked] {
            if (asked("MSG_Clear_MAP_Petrol"))
                View->Clear_MAP_Petrol();
        });
    // The eight point-move buttons in a cluster at the diagram's lower right; held, they repeat, and the steps
    // accelerate while they follow each other within 300 ms.
    if (Vector_Item* panel = w.Find(QStringLiteral("HudPanel_CLB_3D_Diagram"))) {
        auto* cluster = new Vector_Layout(panel, QStringLiteral("Layout_CLB_3D_Control_Point"));
        cluster->Set_Bounds(500, 204, 66, 66);
        // Describes one button: its place in a three by three grid and the one or two steps a
        // click makes. RightDown steps Right and then Down; a single direction has -1 in Second,
        // which is an int because no arrow stands for "none".
        struct Move {
            const char* Name;
            const char* Text;
            int Column, Row;
            Map_Arrow First;
            int Second;
        };
        const Move moves[] = {
            { "Button_CLB_3D_LeftUp", "\u00AB", 0, 0, Map_Arrow::Up, int(Map_Arrow::Left) },
            { "Button_CLB_3D_Up", "^", 1, 0, Map_Arrow::Up, -1 },
            { "Button_CLB_3D_RightUp", "\u00BB", 2, 0, Map_Arrow::Up, int(Map_Arrow::Right) },
            { "Button_CLB_3D_Left", "<", 0, 1, Map_Arrow::Left, -1 },
            { "Button_CLB_3D_Right", ">", 2, 1, Map_Arrow::Right, -1 },
            { "Button_CLB_3D_LeftDown", "\u00AB", 0, 2, Map_Arrow::Left, int(Map_Arrow::Down) },
            { "Button_CLB_3D_Down", "v", 1, 2, Map_Arrow::Down, -1 },
            { "Button_CLB_3D_RightDown", "\u00BB", 2, 2, Map_Arrow::Right, int(Map_Arrow::Down) },
        };
        for (const Move& m : moves) {
            auto* b = new Vector_Button(cluster, QString::fromLatin1(m.Name), QString::fromUtf8(m.Text));
            // Column 2 starts at 46 and is 20 wide, so the grid ends at 66, exactly the size of
            // the cluster.
            b->Set_Bounds(m.Column * 23, m.Row * 23, 20, 20);
            b->Repeat = true;
            // Half of the 300 ms limit, so the steps of a held button follow closely enough to
            // accelerate.
            b->Repeat_Interval = 150;
            // Both steps are copied into the handler, since the table does not outlive this
            // method.
            QObject::connect(b, &Vector_Item::Clicked, &d,
                [this, first = m.First, second = m.Second] { View->Button_Step(first, second); });
        }
    }
}

void Sorvik_Diagram_3D::Map_Received()
{
    View->Map_Changed();
}

void Sorvik_Diagram_3D::MAP_Points_Received()
{
    // Only the MAP points are shown anew: the curve's origin stays as it was and nothing is added
    // to the history.
    View->Show_Map();
}

void Sorvik_Diagram_3D::File_Loaded()
{
    // The curve now comes from the file, so a failed read from the controller must no longer hide
    // it.
    Curve_From_Controller = false;
    View->Map_Changed();
}

void Sorvik_Diagram_3D::Map_Not_Read()
{
    // A curve received from the controller is hidden when a later read fails, but after
    // File_Loaded the same failure leaves the file's curve on view.
    if (Curve_From_Controller)
        View->Hide_Curve();
}

void Sorvik_Diagram_3D::Curve_Received()
{
    // From here on the curve counts as the controller's, so Map_Not_Read may hide it.
    Curve_From_Controller = true;
    View->Map_Changed();
    // The read-back after a write repeats the curve just sent: it adds no entry, so Back still reaches the curve
    // before it.
    Diagram_History_3D::Entry current {};
    const auto& map = Program.Context.Calibration.Map;
    // Petrol points fill the entry from 0 and gas points from Diagram_Nodes_Max, so neither list
    // may exceed that length. Unfilled places stay zero and do not disturb the comparison.
    std::copy(map.CLB_Petrol_Points.begin(), map.CLB_Petrol_Points.end(), current.begin());
    std::copy(map.CLB_Gas_Points.begin(), map.CLB_Gas_Points.end(), current.begin() + Diagram_Nodes_Max);
    // The empty test has to precede back(). Just the newest entry counts, so returning to an older
    // curve after another one is recorded again.
    if (View->History.Entries.empty() || View->History.Entries.back() != current)
        View->CLB_3D_Save_Diagram_History();
}
