// Sorvik's loader window on the link's firmware loader: "General", the message window's loader kinds and the
// automatic update open it; while records go out nothing closes the loader or the program.
#include "program/forms/program_shell.h"
#include "program/program_link.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/form_ldr.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QGuiApplication>
#include <QScreen>

void Sorvik_Program::Connect_Loader_3D()
{
    TForm_LDR* form = nullptr;
    for (const auto& window : Shell->Created_Windows()) {
        if (auto* ldr = dynamic_cast<TForm_LDR*>(window.get()))
            form = ldr;
    }
    if (!form || !Context.Link_Owner || !Context.Link_Owner->Firmware())
        return;
    Firmware_Loader& loader = Context.Link_Owner->Firmware()->Loader();
    LDR_3D_Links links;
    links.Text = [this](const QString& key) { return Context.Lang_Text(key); };
    links.Enable_Main = [this](bool on) { Window_3D_Enable_Main(on); };
    links.Font = [this] { return Look->Font_3D; };
    links.Work_Area = [this] {
        const QScreen* screen = Form_CLB_3D->screen() ? Form_CLB_3D->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    };
    links.Minimise = [this] { Form_CLB_3D->showMinimized(); };
    links.Left_Answering_Loader = [this] {
        Show_Message(13,
            QStringLiteral("The controller stays in its loader: switch the ignition off and on, and the program "
                           "connects to it again."),
            0);
    };
    links.Panels_Opacity = Settings_3D.Panels_Opacity / 100.0;
    form->Attach(&loader, std::move(links), &Look->Frames);
    Shell->Let_Go_Before_Link_Ends([form] { form->Attach(nullptr, {}, nullptr); });

    Form_LDR = form;
}
