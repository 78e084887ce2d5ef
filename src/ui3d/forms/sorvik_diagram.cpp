// The calibration diagram and the live traces on Sorvik's main window: what the program hands them.
#include "calibration/calibration_map.h"
#include "link/firmware_version.h"
#include "link/wire_conversions.h"
#include "platform/forms/hot_keys.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_item.h"
#include "platform/forms/vector_label.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/live_traces_view_3d.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_program.h"
#include <QLocale>

namespace
{
// The diagram's and the traces' words come from the window's texts; anything else from the language.
QString Diagram_Word(const CLB_3D_Texts& t, const QString& key, const std::function<QString(const QString&)>& lang)
{
    // The table holds pointers to the window's texts, so building it copies no strings, and a
    // changed text is found at the next call.
    const std::pair<const char*, const QString*> words[] = { { "ms", &t.MS }, { "Degree", &t.Degree },
        { "bar", &t.Bar }, { "RPM_Unit", &t.RPM_Unit }, { "Volt", &t.Volt }, { "Gas", &t.Gas }, { "Petrol", &t.Petrol },
        { "TempGas", &t.Temp_Gas }, { "TempVap", &t.Temp_Vap }, { "PressVap", &t.Press_Vap },
        { "PressColl", &t.Press_Coll }, { "PressDiff", &t.Press_Diff }, { "RPM", &t.RPM }, { "Power", &t.Power },
        { "Lambda", &t.Lambda }, { "Point", &t.Point }, { "Min_Petrol", &t.Min_Petrol }, { "Max_RPM", &t.Max_RPM },
        { "Label_CLB_3D_History_Diagram", &t.History_Diagram }, { "Button_CLB_3D_History_Back", &t.History_Back },
        { "Button_CLB_3D_History_Forward", &t.History_Forward } };
    // An empty window text counts as missing: with t.Bar empty, the key "bar" goes on to the
    // language.
    for (const auto& [name, word] : words)
        if (key == QLatin1String(name) && !word->isEmpty())
            return *word;
    return lang(key);
}
}

// True means the message has been shown and the caller only has to return. Offline the answer is
// false, so work on the map without a controller is never held up here.
bool Sorvik_Program::Map_Refused_By_Class_35()
{
    // Sorvik talks to a class-0x35 controller only for its identification and live data: a map transfer would
    // wait for ever. The fitter is told instead of seeing a moved node that never reaches the controller.
    if (!Context.Link.Link_Connected || Context.Link.Protocol_Class() != 0x35)
        return false;
    Show_Message(13,
        Context.Lang_Text(QStringLiteral("Error_CLB_Transmitt"))
            + QStringLiteral(":\nthis controller's map cannot be read or written here. Use ViretoGAS for its map."),
        0);
    return true;
}

// Builds the diagram and the live traces once; a second call returns at the test below, and
// without the layout neither is made. The main window is used without a test, so it must exist
// before this call.
void Sorvik_Program::Create_Diagram_3D()
{
    Vector_Item* area = Form_CLB_3D->Find(QStringLiteral("Layout_CLB_3D_Diagram"));
    if (!area || Diagram_3D)
        return;
    // The services read the program when they are called, not now, so a link host set later or a
    // firmware version learned at connection still counts.
    Diagram_Services_3D s;
    s.Connected = [this] { return Context.Link.Link_Connected; };
    s.Ready = [this] { return Main_Window_Ready_3D; };
    s.Transmit = [this] {
        if (Map_Refused_By_Class_35())
            return;
        if (Link_Host)
            Link_Host->CLB_Transmit();
    };
    // Requests only go to a connected controller: a request left pending offline would fire at the next connection.
    s.Set_Pending = [this](int code) {
        if (Map_Refused_By_Class_35())
            return;
        if (Link_Host && Context.Link.Link_Connected)
            Link_Host->Set_Pending_Request(uint8_t(code));
    };
    s.Colour = [this](const char* item) { return QColor::fromRgba(Colours.Value(item)); };
    s.Text = [this](const QString& key) {
        return Diagram_Word(Form_CLB_3D->Texts(), key, [this](const QString& k) { return Context.Lang_Text(k); });
    };
    s.KR_Model = [this] { return Context.Link.KR_Model; };
    s.MAP_Lines = [this] { return CLB_MAP_Pairs_Capability(Context.Link.Firmware_Version); };
    // Without a configuration the constant is the one for three false flags.
    s.RPM_Constant = [this] {
        if (!Context.Configuration)
            return Diagram_RPM_Constant(false, false, false);
        const auto& c = *Context.Configuration;
        return Diagram_RPM_Constant(c.NoSequentInject, c.Petrol_Pass_ON, c.MonoInject);
    };
    // The stored reading only becomes a pressure with the configuration's Pressure_1_Bar and the
    // scale for the firmware. Without a configuration the answer is 0 instead of a value on an
    // unknown scale.
    s.MAP_Point_Pressure = [this](int k) {
        if (!Context.Configuration)
            return 0;
        return Unpack_Pressure(Context.Calibration.Map.MAP_Bin_Reading(k), Context.Configuration->Pressure_1_Bar,
            Set_Up_Pressure_Scale(Context.Link.Firmware_Version, Context.Link.Full_Set_Up));
    };
    s.Decimal_Point = [] { return QLocale().decimalPoint().at(0); };
    s.Show_Position = [this](const QString& text) {
        if (auto* l = Form_CLB_3D->Find_As<Vector_Label>(QStringLiteral("HudLabel_CLB_3D_Position")))
            l->Set_Text(text);
    };
    // The action is cut to one byte, so its codes have to stay within 0 to 255; 300 would arrive
    // as 44.
    s.Queue_Action = [this](int action, int delay_ms) { Queue_->CLB_3D_Queue_Action(uint8_t(action), delay_ms); };
    s.Group_Built = [this](int font_id) { Font_3D_Queue_Update(font_id); };
    // The services are moved into the view, so all of them have to be set above.
    Diagram_3D = std::make_unique<Diagram_View_3D>(*area, Context.Calibration.Map, Context.Live, std::move(s));
    // The view takes the saved switches before the first drawing, which then agrees with the tick
    // boxes.
    Diagram_3D->View_MAP = Settings_3D.CLB_View_MAP;
    Diagram_3D->View_Min_Petrol = Settings_3D.CLB_View_Min_Petrol;
    Diagram_3D->View_Max_RPM = Settings_3D.CLB_View_Max_RPM;
    Diagram_3D->Message_Parent = &Form_CLB_3D->Layout();
    // Messages are children of the window's layout, so the panel's own rectangle is mapped to the
    // layout's coordinates. An unscaled panel of 300 by 200 with its corner at 40, 60 there gives
    // 40, 60, 300, 200.
    if (Vector_Item* panel = Form_CLB_3D->Find(QStringLiteral("HudPanel_CLB_3D_Diagram")))
        Diagram_3D->Message_Area = panel->mapRectToItem(&Form_CLB_3D->Layout(), QRectF(QPointF(), panel->Size()));
    // This uses Diagram_3D without a test, so it can only follow the view's creation.
    Connect_Diagram_Controls();
    Diagram_3D->CLB_3D_Create_Diagram_Objects();
    Diagram_3D->CLB_3D_Redraw_Diagram();

    Traces_3D = std::make_unique<Live_Traces_View_3D>(*Form_CLB_3D, Context.Live);
    Traces_3D->Colour = [this](const char* item) { return QColor::fromRgba(Colours.Value(item)); };
    Traces_3D->Text = [this](const QString& key) {
        return Diagram_Word(Form_CLB_3D->Texts(), key, [this](const QString& k) { return Context.Lang_Text(k); });
    };
    Traces_3D->Decimal_Point = [] { return QLocale().decimalPoint().at(0); };
    // The ranges are read from the map at each call, so a newly received map takes effect without
    // a further step.
    Traces_3D->Ranges = [this] {
        return std::pair { Context.Calibration.Map.CLB_Petrol_Range, Context.Calibration.Map.CLB_Gas_Range };
    };
    // Started last, when the callbacks it may need are in place.
    Traces_3D->Start();
}

void Sorvik_Program::CLB_3D_Update_Live_Views()
{
    // Before the main window is ready none of the live views is touched.
    if (!Main_Window_Ready_3D)
        return;
    // In adjustment mode the injector rows show the adjustment, so the usual live values must not
    // be written over them.
    if (!In_Adjustment_Mode() && Tools_Update_Injector_Views)
        Tools_Update_Injector_Views();
    if (Traces_3D) {
        // The model is set before the samples, so that they are taken under the one now connected.
        // Samples are added with the ACB panel open too; only the flag differs.
        Traces_3D->Set_KR_Model(Context.Link.KR_Model);
        Traces_3D->Add_Samples(!ACB_Panel_Open());
    }
    if (Control_Zone_Bar)
        Control_Zone_Bar(Context.Live.Engine_Speed, Context.Live.Average_Gas_Time);
    // Without a link the diagram is not redrawn from here.
    if (Diagram_3D && Context.Link.Link_Connected)
        Diagram_3D->CLB_3D_Draw_Diagram();
}

// Ties the main window's boxes, buttons and keys to the diagram. A control the window does not
// have is skipped. The connections use the diagram as their context object, so Qt drops them when
// it is destroyed and no handler runs on a missing view.
void Sorvik_Program::Connect_Diagram_Controls()
{
    Diagram_View_3D& d = *Diagram_3D;
    TForm_CLB_3D& w = *Form_CLB_3D;
    auto box = [&w](const char* name) { return w.Find_As<Vector_Check_Box>(QString::fromLatin1(name)); };
    auto button = [&w](const char* name) { return w.Find_As<Vector_Button>(QString::fromLatin1(name)); };
    // Saves the switch and turns the controls for the MAP points on or off with it. The handler
    // below takes a copy of this function, as the local one is gone when the box changes.
    auto apply_map_points = [this, &w](bool on) {
        Settings_3D.CLB_View_MAP = on;
        for (const char* name : { "HudLabel_CLB_3D_Clear_MAP", "Button_CLB_3D_Count", "Button_CLB_3D_Clear_MAP_Gas",
                 "Button_CLB_3D_Clear_MAP_Petrol" })
            if (Vector_Item* item = w.Find(QString::fromLatin1(name)))
                item->setEnabled(on);
    };
    if (auto* b = box("CheckBox_CLB_3D_Map_Points")) {
        // The tick is restored before the connection is made, so restoring it does not run the
        // handler.
        b->Set_Checked(Settings_3D.CLB_View_MAP);
        QObject::connect(b, &Vector_Check_Box::Changed, &d, [this, apply_map_points](bool on) {
            apply_map_points(on);
            Diagram_3D->View_MAP = on;
            if (!Context.Link.Link_Connected)
                Diagram_3D->CLB_3D_Positions_To_Values();
            Diagram_3D->CLB_3D_Draw_Diagram();
        });
    }
    // The restored tick ran no handler, so the buttons are brought in line here, even if the
    // window has no such box.
    apply_map_points(Settings_3D.CLB_View_MAP);
    if (auto* b = box("CheckBox_CLB_3D_Idle"))
        QObject::connect(b, &Vector_Check_Box::Changed, &d, [this](bool on) {
            Diagram_3D->Idle_Ticked = on;
            // Offline, a change of the tick in either direction sets the idle point to 2 and
            // redraws the whole diagram. With a link the map's idle point is left alone and the
            // diagram is only drawn again.
            if (!Context.Link.Link_Connected) {
                Context.Calibration.Map.CLB_Idle_Point = 2;
                Diagram_3D->CLB_3D_Redraw_Diagram();
            } else {
                Diagram_3D->CLB_3D_Draw_Diagram();
            }
        });
    if (auto* b = box("CheckBox_CLB_3D_Min_Petrol")) {
        // As above, the saved state goes in before the handler is connected.
        b->Set_Checked(Settings_3D.CLB_View_Min_Petrol);
        QObject::connect(b, &Vector_Check_Box::Changed, &d, [this](bool on) {
            Settings_3D.CLB_View_Min_Petrol = on;
            Diagram_3D->Set_Min_Petrol_View(on);
        });
    }
    if (auto* b = box("CheckBox_CLB_3D_Max_RPM")) {
        b->Set_Checked(Settings_3D.CLB_View_Max_RPM);
        QObject::connect(b, &Vector_Check_Box::Changed, &d, [this](bool on) {
            Settings_3D.CLB_View_Max_RPM = on;
            Diagram_3D->Set_Max_RPM_View(on);
        });
    }
    if (auto* b = button("Button_CLB_3D_Count"))
        QObject::connect(b, &Vector_Item::Clicked, &d, [this] { Diagram_3D->CLB_3D_Map_Control_Count(); });
    if (auto* b = button("Button_CLB_3D_Clear_MAP_Gas"))
        QObject::connect(b, &Vector_Item::Clicked, &d, [this] { Diagram_3D->Clear_MAP_Gas(); });
    if (auto* b = button("Button_CLB_3D_Clear_MAP_Petrol"))
        QObject::connect(b, &Vector_Item::Clicked, &d, [this] { Diagram_3D->Clear_MAP_Petrol(); });
    // The eight point-move buttons in a cluster at the diagram's lower right; held, they repeat, and the steps
    // accelerate while they follow each other within 300 ms.
    if (Vector_Item* panel = w.Find(QStringLiteral("HudPanel_CLB_3D_Diagram"))) {
        auto* cluster = new Vector_Layout(panel, QStringLiteral("Layout_CLB_3D_Control_Point"));
        cluster->Set_Bounds(500, 204, 66, 66);
        // One button makes one or two arrow steps: LeftUp moves Up and then Left, while Up alone
        // has -1 as its second step. Second is an int because -1, for no step, is not one of the
        // arrows. The middle cell of the three by three grid stays empty.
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
            // The names are plain ASCII, but the double arrows take more than one byte, so the
            // text is read as UTF-8.
            auto* b = new Vector_Button(cluster, QString::fromLatin1(m.Name), QString::fromUtf8(m.Text));
            // Buttons of 20 at a pitch of 23 leave gaps of 3: the last column starts at 46 and
            // ends at 66, the cluster's full width.
            b->Set_Bounds(m.Column * 23, m.Row * 23, 20, 20);
            b->Repeat = true;
            // Repeating at 150 keeps a held button well inside the 300 ms in which steps
            // accelerate.
            b->Repeat_Interval = 150;
            // The two steps are captured by value, as the table is gone when the button is
            // clicked.
            QObject::connect(b, &Vector_Item::Clicked, &d,
                [this, first = m.First, second = m.Second] { Diagram_3D->Button_Step(first, second); });
        }
    }
    // Digits, arrows and Esc reach the diagram after the window's own keys.
    auto previous = w.Key_Preview;
    // The earlier handler was copied above because this assignment replaces it. A key it takes
    // goes no further; the rest reach the diagram only while hot keys are allowed.
    w.Key_Preview = [this, previous](int key, Qt::KeyboardModifiers modifiers) {
        if (previous && previous(key, modifiers))
            return true;
        return Diagram_3D && Hot_Keys_Allowed() && Diagram_3D->Key(key);
    };
}

void Sorvik_Program::Diagram_Map_Received()
{
    // A map may arrive before the diagram is made; the first drawing then works from the map as it
    // stands.
    if (Diagram_3D)
        Diagram_3D->Map_Changed();
}

void Sorvik_Program::Diagram_Curve_Received()
{
    if (!Diagram_3D)
        return;
    Diagram_3D->Map_Changed();
    // The read-back after a write repeats the curve just sent: it adds no entry, so Back still reaches the curve
    // before it.
    Diagram_History_3D::Entry current {};
    const auto& map = Context.Calibration.Map;
    // An entry holds the petrol points first and the gas points from Diagram_Nodes_Max on, so
    // neither list may be longer than that. The entry starts zeroed, so places left unfilled
    // compare as equal.
    std::copy(map.CLB_Petrol_Points.begin(), map.CLB_Petrol_Points.end(), current.begin());
    std::copy(map.CLB_Gas_Points.begin(), map.CLB_Gas_Points.end(), current.begin() + Diagram_Nodes_Max);
    // The empty test comes first because back() needs an entry. Only the newest entry is compared:
    // curves A, B, A give three entries, while A, A gives one.
    if (Diagram_3D->History.Entries.empty() || Diagram_3D->History.Entries.back() != current)
        Diagram_3D->CLB_3D_Save_Diagram_History();
}
