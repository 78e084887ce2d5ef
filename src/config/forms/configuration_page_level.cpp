// The gas-level sensor group of the Configuration page: the type, the five thresholds with the copy of the switch
// panel (LEDs and the marker of the current input), and the full-cylinder volume of the software sensor.
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/option_lists.h"
#include "config/text_utilities.h"
#include <QGridLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

namespace
{

// The position in this table is the LED index used by the lit array, Level_LED_Colours and
// CFG_Paint_Level_LED, so reordering it would paint the wrong lamps.
const char* const Level_LED_Names[] = { "Image_CFG_Red", "Image_CFG_Green1", "Image_CFG_Green2", "Image_CFG_Green3",
    "Image_CFG_Green4", "Image_CFG_Green5", "Image_CFG_Yellow" };

// Raw count of the software sensor <-> full-cylinder volume in tenths of a litre.
constexpr double Volume_Per_Count = 0.1864135;
// A rounded reciprocal of Volume_Per_Count: their product is just under 1, so a volume converted
// to a count and back can truncate one tenth short. UpDown_CFG_Level_EtalonClick makes up for
// that.
constexpr double Count_Per_Volume = 5.3644;

QString Volume_Text(double value)
{
    // The 'g' format drops trailing zeros: 50.0 gives "50", 52.5 gives "52.5".
    return QString::number(value, 'g', 10);
}

QString Threshold_Text(int position)
{
    // Scales slider positions 0..1023 to 0..5 volts; position 512 is about 2.50.
    return Format_Fixed(position * 5.0 / 1023.0, 4, 2);
}

} // namespace

void Configuration_Page::Connect_Level_Handlers()
{
    // The up-down only stores the new volume in the configuration; sending it is left to the Set
    // and Clr buttons.
    connect(Up_Down(QStringLiteral("UpDown_CFG_Level_Etalon")), &CFG_Up_Down::Clicked, this,
        [this] { UpDown_CFG_Level_EtalonClick(); });
    connect(Control_As<QPushButton>(QStringLiteral("Button_CFG_LevelSensor_Set")), &QPushButton::clicked, this,
        [this] { Button_CFG_LevelSensor_SetClick(); });
    connect(Control_As<QPushButton>(QStringLiteral("Button_CFG_LevelSensor_Clr")), &QPushButton::clicked, this,
        [this] { Button_CFG_LevelSensor_ClrClick(); });
}

bool Configuration_Page::Level_Software() const
{
    // False while no configuration is attached, so callers need no check of their own before
    // asking.
    return Config && Level_Type_Index(Config->Level_Type) == Software_Level_Sensor_Index;
}

void Configuration_Page::Level_Type_Rule(const QString& text)
{
    // A name that is no level-sensor type changes nothing but the combo, which shows the stored type again.
    CFG_Apply_Level_Type(text);
    // Also reached after a refused name, where CFG_Apply_Level_Type returns before its own redraw.
    CFG_Show_Level_Sensor();
    Send(83);
    // The next current-data reply shows the software sensor's mode, whatever it was before.
    if (Level_Software())
        Services->Refresh_Level_Mode();
}

void Configuration_Page::CFG_Apply_Level_Type(const QString& name)
{
    if (!Config)
        return;
    // Index 0 stands for an unknown name. The stored type is then put back with the combo's
    // signals blocked, so the correction is not taken for another choice by the user.
    const int index = Level_Type_Index(name);
    auto* combo = Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Level_Type"));
    if (index == 0) {
        const QSignalBlocker block(combo);
        combo->setCurrentText(Config->Level_Type);
        return;
    }
    // The name is stored before the redraw below, because Level_Software() decides from it which
    // panel to show. The :: picks the free function, which this member of the same name would
    // otherwise hide.
    Config->Level_Type = name;
    ::CFG_Apply_Level_Type(*Config, index);
    // A newly chosen software sensor starts without a reference volume; the stored count, the
    // up-down and its text are zeroed together so that they agree.
    if (index == Software_Level_Sensor_Index) {
        Config->Level_Reference = 0;
        Up_Down(QStringLiteral("UpDown_CFG_Level_Etalon"))->Set_Position(0);
        Set_Edit(QStringLiteral("Edit_CFG_Level_Etalon"), QStringLiteral("0"));
    }
    CFG_Show_Level_Sensor();
}

void Configuration_Page::CFG_Show_Level_Sensor()
{
    if (!Config)
        return;
    const Configuration_Class& cfg = *Config;
    // The earlier value is restored at the end instead of false, so a call made during a larger
    // fill does not end that fill's protection early.
    const bool was_filling = Filling;
    Filling = true;
    for (const auto& [name, flag] : { std::pair { "CheckBox_CFG_Level_90", cfg.Level_90 },
             std::pair { "CheckBox_CFG_Level_Invert", cfg.Level_Invert } }) {
        auto* box = Control_As<QCheckBox>(QLatin1String(name));
        const QSignalBlocker block(box);
        box->setChecked(flag);
    }
    const int levels[] = { cfg.Level1, cfg.Level2, cfg.Level3, cfg.Level4, cfg.Level5 };
    for (int i = 0; i < 5; ++i)
        Control_As<QSlider>(QStringLiteral("TrackBar_CFG_Level%1").arg(i + 1))->setValue(levels[i]);
    const bool soft = Level_Software();
    // Must come before the edits are written: for a software sensor it blanks them and hides
    // Label_CFG_Level_0, which the code below may fill and show again.
    CFG_Show_Level_Soft_Panel(soft);
    if (!soft) {
        for (int i = 0; i < 5; ++i)
            Set_Edit(QStringLiteral("Edit_CFG_Level%1").arg(i + 1), Threshold_Text(levels[i]));
    } else {
        auto* etalon = Up_Down(QStringLiteral("UpDown_CFG_Level_Etalon"));
        // Raw count to tenths of a litre, truncated: 2683 * 0.1864135 = 500.1 gives position 500,
        // shown as "50".
        etalon->Set_Position(Trunc_To_Int(cfg.Level_Reference * Volume_Per_Count));
        const int p = etalon->Position();
        Set_Edit(QStringLiteral("Edit_CFG_Level_Etalon"), Volume_Text(p / 10.0));
        // In any other mode the step volumes stay blank, as CFG_Show_Level_Soft_Panel left them.
        const bool work = Services->Level_Mode() == 8;
        Control(QStringLiteral("Label_CFG_Level_0"))->setVisible(work);
        if (work) {
            // The volume at each level step: 1/6 .. 5/6 of the full cylinder, Edit_CFG_Level5 the smallest.
            static const int divisors[] = { 12, 15, 20, 30, 60 };
            // p is in tenths of a litre, so dividing by 60 gives a sixth of the cylinder in
            // litres. With p = 500 the edits run 41.67, 33.33, 25.00, 16.67 and 8.33.
            for (int i = 0; i < 5; ++i)
                Set_Edit(QStringLiteral("Edit_CFG_Level%1").arg(i + 1), Format_Fixed(double(p) / divisors[i], 3, 2));
            // Edit_CFG_Level3 holds half the cylinder, which is the middle of the scale; the full
            // volume labels its end.
            Control_As<QLabel>(QStringLiteral("Label_CFG_Level_5"))
                ->setText(Control_As<QLineEdit>(QStringLiteral("Edit_CFG_Level3"))->text());
            Control_As<QLabel>(QStringLiteral("Label_CFG_Level_10"))
                ->setText(Control_As<QLineEdit>(QStringLiteral("Edit_CFG_Level_Etalon"))->text());
        }
    }
    Control(QStringLiteral("Panel_CFG_Gas_Level_Switch"))->setVisible(!soft);
    // Fitted last, once the visibility of both panels is settled.
    Layout.Fit_Level_Group();
    Filling = was_filling;
}

void Configuration_Page::CFG_Show_Level_Soft_Panel(bool s)
{
    Control(QStringLiteral("Panel_CFG_Gas_Level_Soft"))->setVisible(s);
    for (const char* name : { "Label_CFG_Level_Sensor_Current", "Edit_CFG_Level0", "Label_CFG_Level_0" })
        Control(QLatin1String(name))->setVisible(!s);
    for (int n = 1; n <= 5; ++n)
        Set_Enabled(QStringLiteral("TrackBar_CFG_Level%1").arg(n), !s);
    if (s) {
        for (int n = 0; n <= 5; ++n)
            Set_Edit(QStringLiteral("Edit_CFG_Level%1").arg(n), QString());
    }
    // The volt scale belongs to the other sensor types; 5.0 matches the top of Threshold_Text.
    Control_As<QLabel>(QStringLiteral("Label_CFG_Level_5"))->setText(s ? QString() : QStringLiteral("2.5"));
    Control_As<QLabel>(QStringLiteral("Label_CFG_Level_10"))->setText(s ? QString() : QStringLiteral("5.0"));
}

void Configuration_Page::CFG_Show_Level_LEDs()
{
    if (!Config || Services->Work_State() != 4)
        return;
    const int c = Services->Level_Input();
    const bool invert = Checked(QStringLiteral("CheckBox_CFG_Level_Invert"));
    // Index 6 is not set below, so this path paints the yellow LED dark.
    std::array<bool, 7> lit {};
    bool red = true;
    for (int n = 1; n <= 5; ++n) {
        const int t = Control_As<QSlider>(QStringLiteral("TrackBar_CFG_Level%1").arg(n))->value();
        // Each green LED is compared with its own slider, and red needs the input to be below all
        // five thresholds. With input 300 and thresholds 100, 200, 400, 600, 800, greens 1 and 2
        // light and red stays dark. Invert turns the comparisons round.
        lit[size_t(n)] = invert ? c < t : c >= t;
        red = red && (invert ? c > t : c < t);
    }
    lit[0] = red;
    CFG_Set_Level_LEDs(lit);
}

void Configuration_Page::CFG_Set_Level_LEDs(const std::array<bool, 7>& lit)
{
    for (int i = 0; i < 7; ++i) {
        const int item = !lit[size_t(i)] ? Colour_Level_Dark
            : i == 0                     ? Colour_Level_Red
            : i == 6                     ? Colour_Level_Yellow
                                         : Colour_Level_Green;
        CFG_Paint_Level_LED(Control_As<QLabel>(QLatin1String(Level_LED_Names[i])), Services->Color_Item(item), i);
    }
}

void Configuration_Page::CFG_Paint_Level_LED(QLabel* image, const QColor& colour, int index)
{
    if (!image || index < 0 || index > 6)
        return;
    // The cache starts with invalid colours, so the first call for each LED draws. Both the
    // threshold path and the live path paint through here, which keeps the cache true to the
    // labels.
    QColor& shown = Level_LED_Colours[size_t(index)];
    if (shown.isValid() && shown == colour)
        return;
    shown = colour;
    // A thick pen round a small ellipse: the LED is seen as a filled disc.
    const int s = image->width();
    // With a width of 16 the ellipse is 8 across and the pen 8 wide, reaching 4 inwards to the
    // centre and 4 outwards to the edge.
    const int q = s / 4;
    QPixmap pixmap(s, s);
    pixmap.fill(Services->Button_Face_Color());
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, s / 2));
    p.setBrush(Services->Button_Face_Color());
    p.drawEllipse(QRect(q, q, s - 2 * q, s - 2 * q));
    // Painting ends before the label takes its copy of the pixmap.
    p.end();
    image->setPixmap(pixmap);
}

void Configuration_Page::CFG_Draw_Level_Marker(int value, int maximum)
{
    auto* image = Control_As<QLabel>(QStringLiteral("Image_CFG_Level_Sensor_Current"));
    // No reference yet (a software sensor never set): there is nothing to scale the marker by.
    if (!image || maximum <= 0)
        return;
    const int w = image->width();
    // Zero is at the top and the maximum at the bottom: height 200, value 512 and maximum 1023
    // give y = 100. The 64-bit product cannot overflow, and negative values stay at 0.
    const int h = image->height();
    // A value beyond the maximum stays at the end of the scale.
    const int y = int(std::clamp<qint64>(qint64(h) * value / maximum, 0, h));
    QPixmap pixmap(w, h);
    pixmap.fill(Services->Button_Face_Color());
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(0, 255, 0), 3));
    p.drawLine(0, y, w, y);
    // Two short strokes form an arrow head with its tip at the left edge.
    p.drawLine(0, y, 9, y - 3);
    p.drawLine(0, y, 9, y + 3);
    p.end();
    image->setPixmap(pixmap);
}

void Configuration_Page::CFG_Show_Level_Live(const Level_Display& display)
{
    if (!Config)
        return;
    const bool soft = Level_Software();
    if (soft)
        Set_Edit(QStringLiteral("Edit_CFG_Level_Current"), display.Level_Current);
    if (display.Paint_LEDs) {
        CFG_Paint_Level_LED(
            Control_As<QLabel>(QStringLiteral("Image_CFG_Yellow")), Services->Color_Item(display.Yellow_Item), 6);
        for (int k = 0; k < 5; ++k)
            CFG_Paint_Level_LED(Control_As<QLabel>(QLatin1String(Level_LED_Names[k + 1])),
                Services->Color_Item(display.Green_Items[size_t(k)]), k + 1);
        CFG_Paint_Level_LED(
            Control_As<QLabel>(QStringLiteral("Image_CFG_Red")), Services->Color_Item(display.Red_Item), 0);
    }
    Set_Edit(QStringLiteral("Edit_CFG_Level0"), display.Level_Volts);
    QWidget* image = Control(QStringLiteral("Image_CFG_Level_Sensor_Current"));
    // Without a usable maximum the picture is hidden, since CFG_Draw_Level_Marker would return and
    // leave the previous marker standing.
    if (display.Show_Marker && display.Marker_Maximum > 0) {
        image->show();
        CFG_Draw_Level_Marker(display.Value, display.Marker_Maximum);
        if (!soft)
            CFG_Show_Level_LEDs();
    } else {
        image->hide();
    }
}

QString Configuration_Page::Level_Etalon_Text(int position)
{
    return Volume_Text(position / 10.0);
}

void Configuration_Page::UpDown_CFG_Level_EtalonClick()
{
    if (!Config)
        return;
    const int p = Up_Down(QStringLiteral("UpDown_CFG_Level_Etalon"))->Position();
    // A zero volume cannot be set, so the button follows the position.
    Set_Enabled(QStringLiteral("Button_CFG_LevelSensor_Set"), p != 0);
    // The smallest raw count whose displayed volume reads back as p.
    int value = Trunc_To_Int(p * Count_Per_Volume);
    // For p = 500 the estimate is 2682, which reads back as 499, so one step leads to 2683.
    // Without this the shown volume would drop by a tenth at the next CFG_Show_Level_Sensor.
    while (Trunc_To_Int(value * Volume_Per_Count) < p)
        ++value;
    Config->Level_Reference = value;
    Set_Edit(QStringLiteral("Edit_CFG_Level_Etalon"), Volume_Text(p / 10.0));
}

void Configuration_Page::Button_CFG_LevelSensor_SetClick()
{
    if (!Config)
        return;
    // Sends the reference already stored by UpDown_CFG_Level_EtalonClick; at zero nothing is sent
    // and the button is disabled.
    if (Up_Down(QStringLiteral("UpDown_CFG_Level_Etalon"))->Position() != 0) {
        if (CFG_Changes_Enabled)
            Services->Transmit_Item_Now_Direct(83);
    } else {
        Set_Enabled(QStringLiteral("Button_CFG_LevelSensor_Set"), false);
    }
    CFG_Show_Level_Sensor();
}

void Configuration_Page::Button_CFG_LevelSensor_ClrClick()
{
    if (!Config)
        return;
    Set_Edit(QStringLiteral("Edit_CFG_Level_Etalon"), QStringLiteral("0"));
    // Zeroed before the transmission below, so the cleared reference is already in the
    // configuration when item 83 is sent.
    Config->Level_Reference = 0;
    Up_Down(QStringLiteral("UpDown_CFG_Level_Etalon"))->Set_Position(0);
    if (CFG_Changes_Enabled)
        Services->Transmit_Item_Now_Direct(83);
}
