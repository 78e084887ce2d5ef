/*
 * Builds the dialog's panel, four check boxes and button, and turns a click on the button into a
 * restore. The click passes through the callbacks in a fixed order: Connected, then Confirm, then
 * Restore, and the window closes last. The boxes themselves hold the choice; Choice reads it from
 * them and Set_Choice writes it back.
 */
#include "ui3d/config_window/form_3d_def.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "ui3d/indic_docking.h"

namespace
{

constexpr qreal Button_Width = 174;
constexpr qreal Button_Height = 22;

QSize Window_Size(QSize client)
{
    // Growing by the margins leaves the client area at its full design size inside them.
    return client.grownBy(HUD_Margins_3D);
}

} // namespace

TForm_3D_Def::TForm_3D_Def(QWidget* parent)
    : Window_3D(QStringLiteral("3D_Def"), QStringLiteral("Default"), Window_Size(Design_Client), parent)
{
    HUD().Set_Size_Grip(false);
    Make_Closable_3D();
    Panel = new Vector_Panel(&Layout(), QStringLiteral("HudPanel_3D_Def"));
    CLB = new Vector_Check_Box(Panel, QStringLiteral("HudCheckBox_3D_Def_CLB"), QStringLiteral("Diagram"));
    CFG = new Vector_Check_Box(Panel, QStringLiteral("HudCheckBox_3D_Def_CFG"), QStringLiteral("Configuration"));
    RPM = new Vector_Check_Box(Panel, QStringLiteral("HudCheckBox_3D_Def_RPM"), QStringLiteral("RPM Map"));
    ADJ = new Vector_Check_Box(Panel, QStringLiteral("HudCheckBox_3D_Def_ADJ"), QStringLiteral("Adjustment"));
    for (Vector_Check_Box* box : { CLB, CFG, RPM, ADJ }) {
        box->Set_Checked(true);
        box->setCursor(Qt::PointingHandCursor);
    }
    Set = new Vector_Button(&Layout(), QStringLiteral("HudButton_3D_Def_Set"), QStringLiteral("Setting"));
    QFont font = Set->Font();
    font.setPixelSize(13);
    font.setBold(true);
    Set->Set_Font(font);
    Set->setCursor(Qt::PointingHandCursor);
    connect(Set, &Vector_Item::Clicked, this, &TForm_3D_Def::HudButton_3D_Def_SetClick);
    // Last, because it places the panel, the button and all four boxes and so needs them created.
    Lay_Out();
}

void TForm_3D_Def::Lay_Out()
{
    // With a layout of 285 by 242 the panel is 277 by 208 at (3, 4), and the button stands at x
    // 54.5, y 216, ending 4 units above the bottom.
    const QSizeF layout = Design_Layout().size();
    const qreal panel_width = layout.width() - 8;
    const qreal panel_height = layout.height() - Button_Height - 12;
    Panel->Set_Bounds(3, 4, panel_width, panel_height);
    Set->Set_Bounds((panel_width - Button_Width) / 2 + 3, 4 + panel_height + 4, Button_Width, Button_Height);
    // The 20 units are five gaps of 4: above, between and below the four boxes. A panel height of
    // 208 gives boxes 47 high at y 4, 55, 106 and 157.
    const qreal box_height = (panel_height - 20) / 4;
    qreal y = 4;
    // Top to bottom: diagram, configuration, RPM map, adjustment.
    for (Vector_Check_Box* box : { CLB, CFG, RPM, ADJ }) {
        box->Set_Bounds(4, y, panel_width - 8, box_height);
        y += box_height + 4;
    }
}

Restore_Choice TForm_3D_Def::Choice() const
{
    Restore_Choice choice;
    choice.Configuration = CFG->Is_Checked();
    choice.Diagram = CLB->Is_Checked();
    choice.Adjustment = ADJ->Is_Checked();
    choice.RPM_Map = RPM->Is_Checked();
    return choice;
}

void TForm_3D_Def::Set_Choice(const Restore_Choice& choice)
{
    CFG->Set_Checked(choice.Configuration);
    CLB->Set_Checked(choice.Diagram);
    ADJ->Set_Checked(choice.Adjustment);
    RPM->Set_Checked(choice.RPM_Map);
}

// The function is called unchecked, so it must hold a target: an empty std::function throws on the
// first call.
void TForm_3D_Def::Set_3D_Def_Texts(const std::function<QString(const QString&)>& lang_text)
{
    const QString title = lang_text(QStringLiteral("Default"));
    HUD().Set_Title(title);
    setWindowTitle(title);
    CLB->Set_Text(lang_text(QStringLiteral("Graph")));
    CFG->Set_Text(lang_text(QStringLiteral("Window_3D_CFG")));
    RPM->Set_Text(lang_text(QStringLiteral("Button_3D_Tools_3DMap")));
    ADJ->Set_Text(lang_text(QStringLiteral("TabSheet_ACB_Adjustment")));
    Set->Set_Text(lang_text(QStringLiteral("Error_Setting")));
}

void TForm_3D_Def::HudButton_3D_Def_SetClick()
{
    // Without a controller nothing is restored and the dialog stays, so the fitter can connect and try again.
    if (!Connected || !Connected())
        return;
    // Read once, so the question and the restore get the same choice. With no box ticked, neither
    // runs and the dialog just closes.
    const Restore_Choice choice = Choice();
    if (choice.Configuration || choice.Diagram || choice.Adjustment || choice.RPM_Map) {
        // No: nothing is restored and the dialog stays, its boxes as they were.
        if (!Confirm || !Confirm(choice))
            return;
        if (Restore)
            Restore(choice);
    }
    close();
}
