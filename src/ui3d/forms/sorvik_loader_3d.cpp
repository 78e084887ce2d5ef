// Sorvik's loader window on the link's firmware loader: "General", the message window's loader kinds and the
// automatic update open it; while records go out nothing closes the loader or the program.
#include "program/forms/program_shell.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/form_ldr.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QGuiApplication>
#include <QScreen>

void Sorvik_Program::Connect_Loader_3D()
{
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
    Form_LDR->Attach(std::move(links), &Look->Frames);
    Shell->Connect_Loader(*Form_LDR);
}
