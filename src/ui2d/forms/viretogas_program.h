#pragma once
#include "program/program_context.h"
#include "ui2d/forms/viretogas_windows.h"
#include "ui2d/forms/viretogas_wizard.h"
#include <QStringList>
#include <memory>

class ViretoGAS_Link_Host;
class Client_Search;
class Program_Shell;
class Program_Sound;
class Qt_Sound_Player;

// The program block of ViretoGAS: creates every window in its fixed order (the main window first, whose create
// handler builds the shared objects), runs the post-start step, and at the end runs the main window's destroy
// handler before the shell's teardown. It lives with the 2D forms because it must see every area's windows.
class ViretoGAS_Program
{
public:
    // arguments as QCoreApplication::arguments(): the executable first.
    ViretoGAS_Program(Program_Context& context, const QStringList& arguments);
    ~ViretoGAS_Program();
    ViretoGAS_Program(const ViretoGAS_Program&) = delete;
    ViretoGAS_Program& operator=(const ViretoGAS_Program&) = delete;

    // Once every window exists: the errors window in the errors mode, the post-start step, then the main window.
    void Start();
    // The destroy handler of the main window, then the shell's teardown (also done by the destructor).
    void Finish();
    // From now on a starting sibling may ask this program to close: the port goes first, then the main window
    // closes as if the user had closed it.
    void Listen_For_Siblings();

    Program_Context& Context;
    ViretoGAS_Windows Windows;
    // The automatic calibration run the wizard's last step starts.
    ViretoGAS_Wizard_Links Wizard_Links;

    // The windows as the link's protocol handlers see them.
    ViretoGAS_Link_Host* Host();

private:
    // The client database and the change-history window reach the car files and the main window.
    void Connect_Client_Windows();
    // The client search of the Configuration page over the car files.
    void Connect_Client_Search();
    // The link's protocol handlers with the main window as their host.
    void Start_Link_Session();
    // The controller's password lock on the remembered passwords, the password window and the main window.
    void Connect_Password_Lock();

    // The sound events outlive the windows that raise them.
    std::unique_ptr<Qt_Sound_Player> Sound_Player;
    std::unique_ptr<Program_Sound> Sound;
    std::unique_ptr<Client_Search> Search;
    // The windows, the link and its host, the passwords and the sibling listener; gone after Finish.
    std::unique_ptr<Program_Shell> Shell;
};

// main() of ViretoGAS: the application, the context and the program block; returns the exit code.
int Run_ViretoGAS(int argc, char** argv);
