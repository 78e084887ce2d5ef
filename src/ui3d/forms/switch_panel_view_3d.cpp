/*
 * Shows the switch panel's lamps and keeps them in step with the work state. The constructor
 * creates the circles inside the given panel and places the P and G buttons and the firm label,
 * which it looks up there by name. Tools_3D_Show_Mode_Lamps asks Pult_3D_Lamps_For_Mode what a
 * state needs, then starts or stops the blink timer. Mode changes and timer ticks both end in
 * Tools_3D_Set_Lamps, which stores the set, paints the circles and tells Lamps_Changed.
 */
#include "ui3d/forms/switch_panel_view_3d.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include <QCursor>

namespace
{

struct Pult_Place {
    const char* Name;
    qreal X, Y, W, H;
};

// In the order of the lamps: red, green 1 .. green 5, yellow.
constexpr std::array<Pult_Place, Pult_3D_Lamp_Count> Lamp_Places { {
    { "Circle_3D_Tools_Pult_Red", 63.778, 61.333, 13.7, 13.3 },
    { "Circle_3D_Tools_Pult_Green1", 63.778, 4.444, 13.7, 13.3 },
    { "Circle_3D_Tools_Pult_Green2", 49.2, 4.444, 14.6, 13.3 },
    { "Circle_3D_Tools_Pult_Green3", 33.711, 4.444, 13.7, 13.3 },
    { "Circle_3D_Tools_Pult_Green4", 19.133, 4.444, 13.7, 13.3 },
    { "Circle_3D_Tools_Pult_Green5", 3.644, 4.444, 13.7, 13.3 },
    { "Circle_3D_Tools_Pult_Yellow", 3.644, 61.333, 13.7, 13.3 },
} };

} // namespace

Switch_Panel_3D::Switch_Panel_3D(Vector_Panel& pult)
{
    for (size_t i = 0; i < Circles.size(); ++i) {
        const Pult_Place& p = Lamp_Places[i];
        Circles[i] = new Vector_Circle(&pult, QString::fromLatin1(p.Name));
        Circles[i]->Set_Bounds(p.X, p.Y, p.W, p.H);
        Circles[i]->Set_Stroke(QColor(0x80, 0x80, 0x80), 1);
        Circles[i]->Set_Fill(Lamp_Off);
        Circles[i]->Set_Hit_Test(false);
    }
    QFont font;
    font.setPixelSize(24);
    font.setBold(true);
    // A button or label the panel does not have is skipped, so the lamps work without it.
    if (auto* p = pult.Find_As<Vector_Button>(QStringLiteral("HudButton_3D_Tools_Pult_P"))) {
        p->Set_Bounds(5.911, 24, 31.9, 31.1);
        p->Set_Font(font);
        p->setCursor(Qt::PointingHandCursor);
    }
    if (auto* g = pult.Find_As<Vector_Button>(QStringLiteral("HudButton_3D_Tools_Pult_G"))) {
        g->Set_Bounds(40.2, 24, 31.9, 31.1);
        g->Set_Font(font);
        g->setCursor(Qt::PointingHandCursor);
    }
    Firm = pult.Find_As<Vector_Label>(QStringLiteral("HudLabel_3D_Tools_FirmName"));
    if (Firm) {
        Firm->Set_Bounds(19.133, 61.333, 44.6, 13.3);
        QFont small;
        small.setPixelSize(9);
        Firm->Set_Font(small);
        Firm->Set_Word_Wrap(false);
        Firm->Set_Alignment(Qt::AlignCenter);
    }
    Blink_Timer.setInterval(500);
    connect(&Blink_Timer, &QTimer::timeout, this, [this] {
        // The timer stops itself once the stored work state is no longer 2. Otherwise each tick
        // flips the flag, so a full blink takes two ticks, 1000 ms.
        if (Mode != 2) {
            Blink_Timer.stop();
            return;
        }
        Green_5_Lit = !Green_5_Lit;
        Tools_3D_Set_Lamps(Pult_3D_Blink_Lamps(Green_5_Lit));
    });
}

void Switch_Panel_3D::Tools_3D_Set_Lamps(const Pult_3D_Lamps& lamps)
{
    Lit = lamps;
    for (size_t i = 0; i < Circles.size(); ++i) {
        // Every index other than red and yellow is one of the greens.
        QColor on = Gas_Colour;
        if (i == Pult_Red)
            on = Level_Colour;
        else if (i == Pult_Yellow)
            on = Petrol_Colour;
        Circles[i]->Set_Fill(lamps[i] ? on : Lamp_Off);
    }
    if (Lamps_Changed)
        Lamps_Changed(lamps);
}

void Switch_Panel_3D::Tools_3D_Show_Mode_Lamps(
    int work_state, bool software_sensor, int software_state, const std::function<Pult_3D_Lamps()>& level)
{
    // Without Change the lamps, the stored mode and a running blink all stay as they were.
    const Pult_3D_Mode_Lamps m = Pult_3D_Lamps_For_Mode(work_state, software_sensor, software_state);
    if (!m.Change)
        return;
    Mode = work_state;
    if (m.Blink) {
        // A blink already running goes on undisturbed.
        if (Blink_Timer.isActive())
            return;
        // The first tick flips this to false, so the blink starts with its unlit half 500 ms from
        // now.
        Green_5_Lit = true;
        Blink_Timer.start();
    } else {
        Blink_Timer.stop();
    }
    // The level function is called only when the mode asks for it; if it is empty, the mode's own
    // lamps are shown.
    Tools_3D_Set_Lamps(m.Show_Level && level ? level() : m.Lamps);
}

void Switch_Panel_3D::Tools_3D_Show_Firm_Name(const QString& name)
{
    if (Firm)
        Firm->Set_Text(name);
}
