/*
 * Connects the database viewer to the program and opens it. Connect_DTB_3D gives the viewer its
 * callbacks for texts, work area, scan, wait window and fonts, registers its keys and lets an
 * element of the configuration window open it. That press leads to Show_DTB_3D, which adds the
 * panel frames at the first opening and then shows the window.
 */
#include "config/settings.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_list_box.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/font_apply_3d.h"
#include "ui3d/forms/form_3d_dtb.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/form_wait.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include <QFile>
#include <QKeyEvent>
#include <QScreen>

void Sorvik_Program::Connect_DTB_3D()
{
    if (!Form_3D_DTB || !Form_Wait)
        return;
    // The viewer and the wait window share this answer, so both go by the main window's screen.
    // Without a window or a screen it is 1366 by 768 at the origin.
    const auto work_area = [this] {
        const QScreen* screen = Form_CLB_3D ? Form_CLB_3D->screen() : nullptr;
        return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    };
    Form_Wait->Work_Area = work_area;
    DTB_3D_Links links;
    links.Text = [this](const QString& key) { return Context.Lang_Text(key); };
    links.Work_Area = work_area;
    links.Scan = [this](Client_Database_3D& table) {
        // Without settings the table is left as it is. The path is stored as encoded bytes, so
        // decodeName turns it into a string.
        if (Context.Settings)
            table.Scan(QFile::decodeName(Context.Settings->CFG_File_Path), *Context.Settings);
    };
    links.Show_Wait = [this] { Show_Wait_Window(*Form_Wait, Form_3D_DTB, true, 150); };
    links.Close_Wait = [this] {
        if (Form_Wait->Shown_Flag())
            Form_Wait->close();
    };
    links.Apply_Fonts = [this] {
        TForm_3D_DTB& dtb = *Form_3D_DTB;
        Font_3D_Apply_To_Text(*dtb.HUD().Title_Label(), Look->Font_3D, Font_3D_All);
        for (int c = 0; c < TForm_3D_DTB::Columns; ++c)
            if (Vector_Button* header = dtb.List()->Header_Button(c))
                Font_3D_Apply_To_Button(*header, Look->Font_3D, Font_3D_All);
        // The group boxes with their labels; the table keeps its fixed-width font.
        Font_3D_Apply_Below(*dtb.Comments_Panel(), Look->Font_3D, Font_3D_All);
        Font_3D_Apply_Below(*dtb.Details_Panel(), Look->Font_3D, Font_3D_All);
    };
    // Key F switches the viewer between maximised and its own size; the shared hot keys are not the viewer's.
    Keys.Add_Window(Form_3D_DTB, [this](const QKeyEvent& key) { return Form_3D_DTB->Key_Down(key.key()); });
    // The links are moved away here, so each callback has to be set before this line.
    Form_3D_DTB->Attach(std::move(links));
    if (Form_3D_CFG)
        Form_3D_CFG->Element_Pressed = [this](Window_Mode_3D mode, int element) {
            if (mode == Window_Mode_3D::Configuration && element == Element_User_View)
                Show_DTB_3D();
        };
}

void Sorvik_Program::Show_DTB_3D()
{
    if (!Form_3D_DTB)
        return;
    // The frames take the panels' opacity of the settings, which are read after the windows are made.
    if (!DTB_Frames_Added) {
        // The flag keeps later openings from adding the frames again. The opacity is a percentage:
        // 80 becomes 0.8.
        DTB_Frames_Added = true;
        const qreal opacity = Settings_3D.Panels_Opacity / 100.0;
        Look->Frames.Add_Panel_Frame(*Form_3D_DTB->Comments_Panel(), opacity);
        Look->Frames.Add_Panel_Frame(*Form_3D_DTB->Details_Panel(), opacity);
    }
    Form_3D_DTB->Show_DTB();
}
