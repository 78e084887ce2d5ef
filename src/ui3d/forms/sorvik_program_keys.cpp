// The hot keys every 3D window shares and the main window's error line.
#include "link/link_codec.h"
#include "platform/forms/vector_label.h"
#include "program/program_link.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/dialogs_3d.h"
#include "ui3d/forms/font_apply_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_window_services.h"
#include "ui3d/window_helpers_3d.h"
#include <QKeyEvent>

bool Sorvik_Program::CLB_3D_Is_CFG_Text_Page() const
{
    return Form_3D_CFG && Form_3D_CFG->isVisible()
        && CLB_3D_Is_CFG_Text_Page_Number(Form_3D_CFG->Model().Current_Page_Id);
}

void Sorvik_Program::Add_Window_3D_Keys(QWidget* window, Key_Gate::Key_Table own)
{
    Keys.Add_Window(window, [this, own = std::move(own)](const QKeyEvent& key) {
        return Window_3D_Hotkey(key.key()) || (own && own(key));
    });
}

void Sorvik_Program::Connect_Keys_3D()
{
    // Key F switches full screen in the main, Control and Indication windows; from the latter two the docked windows
    // follow 20 ms later. The digits and Esc select and release a node of the diagram from all three, the arrows
    // move it from the main window only. The main window outlives the diagram: the keys ask whether it is there.
    Add_Window_3D_Keys(Form_CLB_3D, [this](const QKeyEvent& key) {
        if (key.key() == Qt::Key_F) {
            Placement->Toggle_Full_Screen();
            return true;
        }
        return Diagram && Diagram->View->Key(key.key());
    });
    for (QWidget* window : std::initializer_list<QWidget*> { Form_3D_Tools, Form_3D_Indic })
        Add_Window_3D_Keys(window, [this](const QKeyEvent& key) {
            if (key.key() == Qt::Key_F) {
                Placement->Toggle_Full_Screen();
                Queue_->CLB_3D_Queue_Action(Action_Queue_3D::Dock_Windows, 20);
                return true;
            }
            const bool node_key = (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9) || key.key() == Qt::Key_Escape;
            return node_key && Diagram && Diagram->View->Key(key.key());
        });
    // The configuration window's own keys (selection, stepping, typed values) are its editing, not commands.
    Add_Window_3D_Keys(Form_3D_CFG);
}

bool Sorvik_Program::Window_3D_Hotkey(int key)
{
    const int cylinders = Injectors ? Injectors->Rows->Rows_Built() : 0;
    const Hotkey_3D h = ::Window_3D_Hotkey(key, cylinders);
    switch (h.What) {
    case Hotkey_3D::Kind::Toggle_Injector:
        // A run that owns the injectors, or windows locked, take the key and do nothing with it.
        if (Injectors && Keys.Injectors_Free() && !Windows_Locked_3D)
            Injectors->Rows->Toggle_Injector(h.Injector);
        return true;
    case Hotkey_3D::Kind::Minimise:
        Run_Action(Action_Queue_3D::Minimise);
        return true;
    case Hotkey_3D::Kind::Close_All:
        // One key ends the program only once the fitter has said so.
        if (Dialog_3D_Ask_Yes_No(Form_CLB_3D, Form_CLB_3D ? Form_CLB_3D->windowTitle() : QString(),
                Context.Lang_Text(QStringLiteral("Close_Program_Question"))))
            Window_3D_Close_All();
        return true;
    case Hotkey_3D::Kind::None:
        break;
    }
    return false;
}

void Sorvik_Program::Window_3D_Close_All()
{
    if (Main_Services && Main_Services->Close_Refused())
        return;
    // The main window first: its close ends the program and saves the places. The fitter may keep it open.
    if (Form_CLB_3D && !Form_CLB_3D->close())
        return;
    for (QWidget* window : std::initializer_list<QWidget*> { Form_3D_Indic, Form_3D_Tools, Form_3D_CFG, Form_3D_MSG })
        if (window && window->isVisible())
            window->close();
    Window_3D_Close_CFG_And_Map();
}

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
        const QString entry = Context.Lang_Text(key);
        text += entry + (entry.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". "));
    }
    if (label->Text() != text)
        label->Set_Text(text);
    if (line.Ok) {
        Font_3D_Apply_To_Text(*label, Look->Font_3D, Font_3D_All);
    } else {
        Font_3D_Apply_To_Text(*label, Look->Font_3D, { true, true, true, false });
        label->Set_Colour(Look->Colour("Color_3D_Txt_Error"));
    }
    if (Form_3D_CFG) {
        QStringList errors;
        for (const QString& key : line.Keys)
            if (key != QLatin1String("Memo_ERR_OK"))
                errors << Context.Lang_Text(key);
        Form_3D_CFG->Show_3D_CFG_Errors(errors);
    }
}
