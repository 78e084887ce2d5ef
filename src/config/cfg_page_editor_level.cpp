// The gas-level sensor group's rules: the type, the five thresholds with the copy of the switch panel, and the
// full-cylinder volume of the software sensor.
#include "config/cfg_page_editor.h"
#include "config/configuration.h"
#include "config/option_lists.h"
#include "config/text_utilities.h"

namespace
{

// Raw count of the software sensor <-> full-cylinder volume in tenths of a litre.
constexpr double Volume_Per_Count = 0.1864135;
// Rounded slightly below 1 / Volume_Per_Count, so a volume multiplied by it and truncated gives a
// starting count that is never above the wanted one.
constexpr double Count_Per_Volume = 5.3644;

QString Volume_Text(double value)
{
    // The 'g' format drops trailing zeros: 12.5 gives "12.5" and 10.0 gives "10".
    return QString::number(value, 'g', 10);
}

QString Threshold_Text(int position)
{
    // Maps the 10-bit track-bar range 0..1023 onto 0..5, so position 512 stands for about 2.50.
    return Format_Fixed(position * 5.0 / 1023.0, 4, 2);
}

} // namespace

bool CFG_Page_Editor::Level_Software() const
{
    // Goes by the stored type, not by the combo's text, and answers false without a configuration.
    return Config && Level_Type_Index(Config->Level_Type) == Software_Level_Sensor_Index;
}

void CFG_Page_Editor::Level_Type_Rule(const QString& text)
{
    // A name that is no level-sensor type changes nothing but the combo, which shows the stored type again.
    CFG_Apply_Level_Type(text);
    // An unknown name leaves CFG_Apply_Level_Type before its own redisplay, so the group is shown
    // again from here.
    CFG_Show_Level_Sensor();
    Send(83);
    // The next current-data reply shows the software sensor's mode, whatever it was before.
    if (Level_Software())
        Host->Refresh_Level_Mode();
}

void CFG_Page_Editor::CFG_Apply_Level_Type(const QString& name)
{
    if (!Config)
        return;
    const int index = Level_Type_Index(name);
    if (index == 0) {
        Controls.Show_Combo_Text(QStringLiteral("ComboBox_CFG_Level_Type"), Config->Level_Type);
        return;
    }
    // The name must be stored before the redisplay below, because Level_Software reads it. The
    // leading :: on the next call is needed too: the plain name would find this method instead of
    // the free function.
    Config->Level_Type = name;
    ::CFG_Apply_Level_Type(*Config, index);
    // Choosing the software sensor starts it with no reference volume, so the stored count, the
    // up-down and its text all go to zero together.
    if (index == Software_Level_Sensor_Index) {
        Config->Level_Reference = 0;
        Up_Down(QStringLiteral("UpDown_CFG_Level_Etalon"))->Set_Position(0);
        Set_Edit(QStringLiteral("Edit_CFG_Level_Etalon"), QStringLiteral("0"));
    }
    CFG_Show_Level_Sensor();
}

void CFG_Page_Editor::CFG_Show_Level_Sensor()
{
    if (!Config)
        return;
    const Configuration_Class& cfg = *Config;
    // The old flag is put back at the end instead of false, so a caller that is already filling
    // the page still has it set after this call.
    const bool was_filling = Filling;
    Filling = true;
    for (const auto& [name, flag] : { std::pair { "CheckBox_CFG_Level_90", cfg.Level_90 },
             std::pair { "CheckBox_CFG_Level_Invert", cfg.Level_Invert } })
        Controls.Show_Checked(QLatin1String(name), flag);
    const int levels[] = { cfg.Level1, cfg.Level2, cfg.Level3, cfg.Level4, cfg.Level5 };
    for (int i = 0; i < 5; ++i)
        Controls.Set_Position(QStringLiteral("TrackBar_CFG_Level%1").arg(i + 1), levels[i]);
    const bool soft = Level_Software();
    // Has to run before the volumes are written: for the software sensor it empties the edits and
    // scale labels and hides Label_CFG_Level_0, which the code below then fills and shows in work
    // mode.
    CFG_Show_Level_Soft_Panel(soft);
    if (!soft) {
        for (int i = 0; i < 5; ++i)
            Set_Edit(QStringLiteral("Edit_CFG_Level%1").arg(i + 1), Threshold_Text(levels[i]));
    } else {
        auto etalon = Up_Down(QStringLiteral("UpDown_CFG_Level_Etalon"));
        // Inverse of the search in UpDown_CFG_Level_EtalonClick: a stored count of 537 gives
        // 100.1, truncated to position 100 and shown as "10".
        etalon->Set_Position(Trunc_To_Int(cfg.Level_Reference * Volume_Per_Count));
        const int p = etalon->Position();
        Set_Edit(QStringLiteral("Edit_CFG_Level_Etalon"), Volume_Text(p / 10.0));
        const bool work = Host->Level_Mode() == 8;
        Set_Visible(QStringLiteral("Label_CFG_Level_0"), work);
        if (work) {
            // The volume at each level step: 1/6 .. 5/6 of the full cylinder, Edit_CFG_Level5 the smallest.
            static const int divisors[] = { 12, 15, 20, 30, 60 };
            // p is in tenths of a litre, so dividing by 12 gives 5/6 of the volume and by 60 gives
            // 1/6. A 60 litre cylinder has p = 600 and yields 50, 40, 30, 20 and 10.
            for (int i = 0; i < 5; ++i)
                Set_Edit(QStringLiteral("Edit_CFG_Level%1").arg(i + 1), Format_Fixed(double(p) / divisors[i], 3, 2));
            // Edit_CFG_Level3 holds half the cylinder, so the scale's middle and end labels read
            // half and full volume where a hardware sensor shows 2.5 and 5.0.
            Controls.Set_Text(QStringLiteral("Label_CFG_Level_5"), Controls.Text(QStringLiteral("Edit_CFG_Level3")));
            Controls.Set_Text(
                QStringLiteral("Label_CFG_Level_10"), Controls.Text(QStringLiteral("Edit_CFG_Level_Etalon")));
        }
    }
    Set_Visible(QStringLiteral("Panel_CFG_Gas_Level_Switch"), !soft);
    Window.Fit_Level_Group();
    Filling = was_filling;
}

void CFG_Page_Editor::CFG_Show_Level_Soft_Panel(bool s)
{
    Set_Visible(QStringLiteral("Panel_CFG_Gas_Level_Soft"), s);
    for (const char* name : { "Label_CFG_Level_Sensor_Current", "Edit_CFG_Level0", "Label_CFG_Level_0" })
        Set_Visible(QLatin1String(name), !s);
    for (int n = 1; n <= 5; ++n)
        Set_Enabled(QStringLiteral("TrackBar_CFG_Level%1").arg(n), !s);
    // Only the change to the software sensor empties the edits; for the other types
    // CFG_Show_Level_Sensor rewrites edits 1 to 5 itself.
    if (s) {
        for (int n = 0; n <= 5; ++n)
            Set_Edit(QStringLiteral("Edit_CFG_Level%1").arg(n), QString());
    }
    Controls.Set_Text(QStringLiteral("Label_CFG_Level_5"), s ? QString() : QStringLiteral("2.5"));
    Controls.Set_Text(QStringLiteral("Label_CFG_Level_10"), s ? QString() : QStringLiteral("5.0"));
}

void CFG_Page_Editor::CFG_Show_Level_LEDs()
{
    // Outside gas operation the lamps keep their last state.
    if (!Config || Host->Work_State() != 4)
        return;
    const int c = Host->Level_Input();
    const bool invert = Checked(QStringLiteral("CheckBox_CFG_Level_Invert"));
    std::array<bool, 7> lit {};
    bool red = true;
    for (int n = 1; n <= 5; ++n) {
        const int t = Controls.Position(QStringLiteral("TrackBar_CFG_Level%1").arg(n));
        // With thresholds 100, 200, 300, 400, 500 and an input of 250, lamps 1 and 2 light, or 3,
        // 4 and 5 when inverted. Thresholds and inversion come from the controls, not from the
        // configuration.
        lit[size_t(n)] = invert ? c < t : c >= t;
        red = red && (invert ? c > t : c < t);
    }
    // Entry 0 is the red lamp, lit only if the input is on the unlit side of all five thresholds.
    // Entry 6 is not set here and stays false.
    lit[0] = red;
    Window.CFG_Set_Level_LEDs(lit);
}

QString CFG_Page_Editor::Level_Etalon_Text(int position)
{
    return Volume_Text(position / 10.0);
}

void CFG_Page_Editor::UpDown_CFG_Level_EtalonClick()
{
    if (!Config)
        return;
    const int p = Up_Down(QStringLiteral("UpDown_CFG_Level_Etalon"))->Position();
    Set_Enabled(QStringLiteral("Button_CFG_LevelSensor_Set"), p != 0);
    // The smallest raw count whose displayed volume reads back as p.
    int value = Trunc_To_Int(p * Count_Per_Volume);
    // Truncation can leave the first guess one display step short. For p = 100 the guess is 536,
    // which reads back as 99, so the loop moves on to 537.
    while (Trunc_To_Int(value * Volume_Per_Count) < p)
        ++value;
    Config->Level_Reference = value;
    Set_Edit(QStringLiteral("Edit_CFG_Level_Etalon"), Volume_Text(p / 10.0));
}

void CFG_Page_Editor::Button_CFG_LevelSensor_SetClick()
{
    if (!Config)
        return;
    // A zero volume is not sent; the button is disabled instead. Either way the group is then
    // shown again from the stored count.
    if (Up_Down(QStringLiteral("UpDown_CFG_Level_Etalon"))->Position() != 0) {
        if (CFG_Changes_Enabled)
            Host->Transmit_Item_Now_Direct(83);
    } else {
        Set_Enabled(QStringLiteral("Button_CFG_LevelSensor_Set"), false);
    }
    CFG_Show_Level_Sensor();
}

void CFG_Page_Editor::Button_CFG_LevelSensor_ClrClick()
{
    if (!Config)
        return;
    Set_Edit(QStringLiteral("Edit_CFG_Level_Etalon"), QStringLiteral("0"));
    // The stored count is zeroed before code 83 goes out. Unlike the Set button, this one does
    // send with a zero volume.
    Config->Level_Reference = 0;
    Up_Down(QStringLiteral("UpDown_CFG_Level_Etalon"))->Set_Position(0);
    if (CFG_Changes_Enabled)
        Host->Transmit_Item_Now_Direct(83);
}
