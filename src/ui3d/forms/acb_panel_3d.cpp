#include "ui3d/forms/acb_panel_3d.h"
#include "calibration/autocal_scripts.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "ui3d/acb_settings_3d.h"
#include <QCursor>
#include <QSignalBlocker>
#include <algorithm>

namespace
{

Vector_Callout* Frame_Around(Vector_Item& item, const QColor& colour)
{
    auto* frame = new Vector_Callout(item.parentItem(), item.objectName() + QStringLiteral("_Frame"));
    frame->Set_Bounds(item.x(), item.y(), item.Width(), item.Height());
    frame->Set_Stroke(colour, 2);
    frame->Set_Corner_Radii(4, 4);
    frame->Set_Hit_Test(false);
    frame->setVisible(false);
    return frame;
}

} // namespace

ACB_Panel_3D::ACB_Panel_3D(
    Vector_Panel& osc, Vector_Button& button, Settings_Class& settings, ACB_Panel_3D_Services& services)
    : OSC(osc)
    , Button(button)
    , Settings(settings)
    , S(services)
{
    // The panel takes the mini oscilloscope's place and size.
    HudPanel_3D_ACB = new Vector_Panel(osc.parentItem(), QStringLiteral("HudPanel_3D_ACB"));
    HudPanel_3D_ACB->Set_Bounds(osc.x(), osc.y(), osc.Width(), osc.Height());
    HudPanel_3D_ACB->setVisible(false);
    Vector_Panel* p = HudPanel_3D_ACB;
    const qreal w = p->Width();

    HudButton_3D_ACB_Run = new Vector_Button(p, QStringLiteral("HudButton_3D_ACB_Run"), QStringLiteral("Start"));
    HudButton_3D_ACB_Run->Set_Bounds(4, 4, 80, 20);
    HudButton_3D_ACB_Run->Stays_Pressed = true;
    HudButton_3D_ACB_Run->setCursor(Qt::PointingHandCursor);
    HudLabel_3D_ACB_Script = new Vector_Label(p, QStringLiteral("HudLabel_3D_ACB_Script"), QStringLiteral("Script"));
    HudLabel_3D_ACB_Script->Set_Bounds(92, 6, 60, 16);
    HudLabel_3D_ACB_Script->Set_Alignment(Qt::AlignRight | Qt::AlignVCenter);
    HudComboTextBox_3D_ACB_Script = new Vector_Combo_Box(p, QStringLiteral("HudComboTextBox_3D_ACB_Script"));
    HudComboTextBox_3D_ACB_Script->Set_Bounds(156, 4, 200, 20);
    HudCheckBox_3D_ACB_Default
        = new Vector_Check_Box(p, QStringLiteral("HudCheckBox_3D_ACB_Default"), QStringLiteral("Default calibration"));
    HudCheckBox_3D_ACB_Default->Set_Bounds(364, 6, w - 368, 16);

    HudGroupBox_3D_ACB_Lambda
        = new Vector_Group_Box(p, QStringLiteral("HudGroupBox_3D_ACB_Lambda"), QStringLiteral("Lambda sensor"));
    HudGroupBox_3D_ACB_Lambda->Set_Bounds(4, 26, 352, p->Height() - 30);
    HudRadioButton_3D_ACB_Lambda_Working = new Vector_Radio_Button(
        HudGroupBox_3D_ACB_Lambda, QStringLiteral("HudRadioButton_3D_ACB_Lambda_Working"), QStringLiteral("Working"));
    HudRadioButton_3D_ACB_Lambda_Working->Set_Bounds(8, 16, 160, 16);
    HudRadioButton_3D_ACB_Lambda_NotWorking = new Vector_Radio_Button(HudGroupBox_3D_ACB_Lambda,
        QStringLiteral("HudRadioButton_3D_ACB_Lambda_NotWorking"), QStringLiteral("Not working"));
    HudRadioButton_3D_ACB_Lambda_NotWorking->Set_Bounds(180, 16, 160, 16);
    for (Vector_Radio_Button* r : { HudRadioButton_3D_ACB_Lambda_Working, HudRadioButton_3D_ACB_Lambda_NotWorking })
        r->Group_Name = QStringLiteral("ACB_Lambda");

    HudLabel_3D_ACB_Prompt = new Vector_Label(p, QStringLiteral("HudLabel_3D_ACB_Prompt"));
    HudLabel_3D_ACB_Prompt->Set_Bounds(364, 26, w - 368, 18);
    HudLabel_3D_ACB_Prompt->Set_Word_Wrap(true);
    ProgressBar_3D_ACB = new Vector_Progress_Bar(p, QStringLiteral("ProgressBar_3D_ACB"));
    ProgressBar_3D_ACB->Set_Bounds(364, 46, w - 368, p->Height() - 50);

    const QColor frame = S.Frame_Colour();
    Button_Frame = Frame_Around(Button, frame);
    Run_Frame = Frame_Around(*HudButton_3D_ACB_Run, frame);

    Button.Stays_Pressed = true;
    connect(&Button, &Vector_Item::Clicked, this, [this] { ACB_3D_Toggle_Panel(Button.Is_Pressed()); });
    connect(HudButton_3D_ACB_Run, &Vector_Item::Clicked, this,
        [this] { ACB_3D_Run_Toggle(HudButton_3D_ACB_Run->Is_Pressed()); });
    connect(HudComboTextBox_3D_ACB_Script, &Vector_Combo_Box::Changed, this, [this](int index) {
        if (!Showing)
            ACB_3D_Script_Change(index);
    });
    connect(HudCheckBox_3D_ACB_Default, &Vector_Check_Box::Changed, this, [this](bool on) {
        if (!Showing)
            Settings.ACB_Default_CLB = on;
    });
    // Each radio button sets the sensor's state when it is ticked (its partner is unticked through the scene).
    connect(HudRadioButton_3D_ACB_Lambda_Working, &Vector_Check_Box::Changed, this, [this](bool on) {
        if (!Showing && on)
            Settings.ACB_Lambda = true;
    });
    connect(HudRadioButton_3D_ACB_Lambda_NotWorking, &Vector_Check_Box::Changed, this, [this](bool on) {
        if (!Showing && on)
            Settings.ACB_Lambda = false;
    });
    Fill_Scripts();
}

ACB_Panel_3D::~ACB_Panel_3D() = default;

QString ACB_Panel_3D::Caption(const char* key, const char* english) const
{
    if (S.English())
        return QString::fromLatin1(english);
    const QString text = S.Lang_Text(QString::fromLatin1(key));
    return text.isEmpty() || text == QLatin1String(key) ? QString::fromLatin1(english) : text;
}

QString ACB_Panel_3D::Display_Name(const QByteArray& name) const
{
    const QByteArray key = ACB_Display_Key(name);
    return key.isEmpty() ? QString::fromLatin1(name) : Caption(key.constData(), name.constData());
}

void ACB_Panel_3D::ACB_3D_Apply_Texts()
{
    Button.Set_Text(Caption("TabSheet_ACB_AutoCalibration", "Auto calibration"));
    HudLabel_3D_ACB_Prompt->Set_Text(Caption("ACB_Prompt_Start", "Press Start"));
    HudCheckBox_3D_ACB_Default->Set_Text(Caption("CheckBox_ACB_Default_CLB", "Default calibration"));
    HudLabel_3D_ACB_Script->Set_Text(Caption("Label_ACB_Script_Mode", "Script"));
    HudGroupBox_3D_ACB_Lambda->Set_Text(Caption("GroupBox_Lambda_function", "Lambda sensor"));
    HudRadioButton_3D_ACB_Lambda_Working->Set_Text(Caption("Label_ACB_Lambda", "Working"));
    HudRadioButton_3D_ACB_Lambda_NotWorking->Set_Text(Caption("Label_ACB_not_Lambda", "Not working"));
    const bool running = HudButton_3D_ACB_Run->Is_Pressed();
    HudButton_3D_ACB_Run->Set_Text(Caption(running ? "Stop" : "Start", running ? "Stop" : "Start"));
}

void ACB_Panel_3D::ACB_3D_Toggle_Panel(bool open)
{
    // A run keeps the panel.
    if (!open && HudButton_3D_ACB_Run->Is_Pressed()) {
        Button.Set_Pressed(true);
        return;
    }
    Open = open;
    Button.Set_Pressed(open);
    ACB_3D_Apply_Texts();
    HudButton_3D_ACB_Run->setEnabled(S.Connected());
    const bool mono = S.Mono_Inject();
    if (open) {
        Fill_Scripts();
        {
            const QSignalBlocker block(HudComboTextBox_3D_ACB_Script);
            HudComboTextBox_3D_ACB_Script->Set_Item_Index(-1);
        }
        if (mono) {
            // Mono-point injection: nothing can run; the prompt says why.
            ACB_3D_Enable_Controls(false);
            Button.setEnabled(true);
            HudButton_3D_ACB_Run->setEnabled(false);
            HudLabel_3D_ACB_Prompt->Set_Text(Caption("ACB_TabSheet_Panel", "Not for mono-point injection"));
            HudLabel_3D_ACB_Prompt->Set_Colour(S.Error_Colour());
        } else {
            ACB_3D_Show_Options();
            Show_Process(0, 1);
        }
    } else if (mono) {
        ACB_3D_Enable_Controls(true);
    }
    Button_Frame->setVisible(open);
    OSC.setVisible(!open);
    HudPanel_3D_ACB->setVisible(open);
    S.Opened(open);
    S.Font_Update(4);
}

void ACB_Panel_3D::Fill_Scripts()
{
    Script_Names.clear();
    QStringList items;
    for (const ACB_SCR_Class& script : ACB_SCR_Create_Table(Autocal_Options_For(Program_Variant::Sorvik))) {
        Script_Names.push_back(script.Name);
        items << Display_Name(script.Name);
    }
    items << Display_Name(ACB_Name_Another);
    HudComboTextBox_3D_ACB_Script->Items = items;
}

void ACB_Panel_3D::Show_Lambda()
{
    HudRadioButton_3D_ACB_Lambda_Working->Set_Checked(Settings.ACB_Lambda);
    HudRadioButton_3D_ACB_Lambda_NotWorking->Set_Checked(!Settings.ACB_Lambda);
}

void ACB_Panel_3D::ACB_3D_Show_Options()
{
    Showing = true;
    HudCheckBox_3D_ACB_Default->Set_Checked(Settings.ACB_Default_CLB);
    Show_Lambda();
    const int cylinders = S.Cylinders();
    const std::vector<ACB_SCR_Class> scripts = ACB_SCR_Create_Table(Autocal_Options_For(Program_Variant::Sorvik));
    // The own order read at start belongs to another cylinder count: the car's is read.
    if (Settings.ACB_SCR_Type == ACB_Name_Another && Settings.ACB_Cylinders != cylinders)
        ACB_3D_Load_Settings(Settings, S.Settings_File_Path(), cylinders);
    if (!ACB_3D_Order_Key(cylinders).isEmpty())
        Settings.ACB_Cylinders = cylinders;
    int entry = -1;
    for (size_t i = 0; i < scripts.size(); ++i)
        if (scripts[i].Name == Settings.ACB_SCR_Type)
            entry = int(i);
    if (entry >= 0) {
        ACB_SCR_Apply(scripts[size_t(entry)], cylinders, Settings);
    } else if (Settings.ACB_SCR_Type == ACB_Name_Another) {
        entry = int(scripts.size());
    } else if (scripts.size() >= 3) {
        // A name of no script: built-in script 3.
        entry = 2;
        Settings.ACB_SCR_Type = scripts[2].Name;
        ACB_SCR_Apply(scripts[2], cylinders, Settings);
    }
    HudComboTextBox_3D_ACB_Script->Set_Item_Index(entry);
    HudLabel_3D_ACB_Prompt->Set_Text(Caption("ACB_Prompt_Start", "Press Start"));
    HudLabel_3D_ACB_Prompt->Set_Colour(S.Font_Colour());
    Showing = false;
}

void ACB_Panel_3D::ACB_3D_Script_Change(int index)
{
    if (index < 0)
        return;
    Settings.ACB_Lambda = true;
    const int cylinders = S.Cylinders();
    if (!ACB_3D_Order_Key(cylinders).isEmpty())
        Settings.ACB_Cylinders = cylinders;
    const std::vector<ACB_SCR_Class> scripts = ACB_SCR_Create_Table(Autocal_Options_For(Program_Variant::Sorvik));
    if (index >= int(scripts.size())) {
        // The own order and its steps come from the settings file again.
        ACB_3D_Load_Settings(Settings, S.Settings_File_Path(), cylinders);
        Settings.ACB_SCR_Type = ACB_Name_Another;
    } else {
        Settings.ACB_SCR_Type = scripts[size_t(index)].Name;
        ACB_SCR_Apply(scripts[size_t(index)], cylinders, Settings);
    }
    Showing = true;
    Show_Lambda();
    Showing = false;
    Show_Process(0, 1);
}

void ACB_Panel_3D::ACB_3D_Run_Toggle(bool pressed)
{
    if (pressed) {
        HudButton_3D_ACB_Run->Set_Pressed(true);
        HudButton_3D_ACB_Run->Set_Text(Caption("Stop", "Stop"));
        ACB_3D_Enable_Controls(false);
        if (!S.Run(true)) {
            Run_Ended();
            return;
        }
        Run_Frame->setVisible(true);
        return;
    }
    Run_Button_Released();
    Show_Prompt(Caption("ACB_Prompt_Stoped", "Stopped"), true);
    S.Run(false);
}

void ACB_Panel_3D::Run_Button_Released()
{
    HudButton_3D_ACB_Run->Set_Pressed(false);
    HudButton_3D_ACB_Run->Set_Text(Caption("Start", "Start"));
    Run_Frame->setVisible(false);
    // The closing program runs to its end before another start.
    HudButton_3D_ACB_Run->setEnabled(false);
}

void ACB_Panel_3D::Run_Ended()
{
    HudButton_3D_ACB_Run->Set_Pressed(false);
    HudButton_3D_ACB_Run->Set_Text(Caption("Start", "Start"));
    Run_Frame->setVisible(false);
    ACB_3D_Enable_Controls(true);
    HudButton_3D_ACB_Run->setEnabled(S.Connected());
}

void ACB_Panel_3D::Link_Changed(bool connected)
{
    if (!HudButton_3D_ACB_Run->Is_Pressed())
        HudButton_3D_ACB_Run->setEnabled(connected && !S.Mono_Inject());
    const QString not_connected = Caption("ACB_Prompt_Connect", "Not connected");
    if (!connected) {
        Show_Process(0, std::max(1, int(ProgressBar_3D_ACB->Max)));
        Show_Prompt(not_connected, true);
    } else if (HudLabel_3D_ACB_Prompt->Text() == not_connected && !HudButton_3D_ACB_Run->Is_Pressed()) {
        // The link is back: the panel says again what can be done now.
        if (S.Mono_Inject())
            Show_Prompt(Caption("ACB_TabSheet_Panel", "Not for mono-point injection"), true);
        else
            Show_Prompt(Caption("ACB_Prompt_Start", "Press Start"), false);
    }
}

void ACB_Panel_3D::ACB_3D_Enable_Controls(bool on)
{
    for (Vector_Item* item :
        std::initializer_list<Vector_Item*> { &Button, HudCheckBox_3D_ACB_Default, HudComboTextBox_3D_ACB_Script,
            HudGroupBox_3D_ACB_Lambda, HudRadioButton_3D_ACB_Lambda_Working, HudRadioButton_3D_ACB_Lambda_NotWorking })
        item->setEnabled(on);
    S.Lock_Others(on);
}

void ACB_Panel_3D::Show_Prompt(const QString& text, bool error)
{
    HudLabel_3D_ACB_Prompt->Set_Text(text);
    if (error)
        HudLabel_3D_ACB_Prompt->Set_Colour(S.Error_Colour());
    else
        HudLabel_3D_ACB_Prompt->Set_Colour(S.Font_Colour());
}

void ACB_Panel_3D::Show_Process(int progress, int maximum)
{
    ProgressBar_3D_ACB->Min = 0;
    ProgressBar_3D_ACB->Max = std::max(1, maximum);
    ProgressBar_3D_ACB->Set_Value(std::clamp(progress, 0, std::max(1, maximum)));
}
