#pragma once
#include "program/program_context.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_button_panel.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include "zendar/forms/zendar_windows.h"
#include "zendar/zendar_state.h"
#include <QStringList>
#include <memory>

class Zendar_Link_Host;
class Zendar_CFG_Services;
class Program_Shell;

// The program block of Zendar: asks a running sibling to close, creates the 24 windows in their fixed order (the
// main window first, whose create handler builds the shared objects), wires the link with the main window as
// its view, and at the end runs the exit steps before the shell's teardown. It answers the main window's buttons
// and captions that open its other windows.
class Zendar_Program : private Zendar_Button_Program,
                       private Zendar_Diagram_Program,
                       private Zendar_Quick_Setup_Program,
                       private Zendar_Main_Window_Program
{
public:
    // arguments as QCoreApplication::arguments(): the executable first; Zendar reads no other.
    Zendar_Program(Program_Context& context, const QStringList& arguments);
    ~Zendar_Program();
    Zendar_Program(const Zendar_Program&) = delete;
    Zendar_Program& operator=(const Zendar_Program&) = delete;

    // Once every window exists: the post-start step, then the main window.
    void Start();
    void Finish();

    // Before any window exists: of the running programs of the family, only the last found in Zendar's look-up
    // order is asked to close, and its answer (its port let go) awaited. Returns the class asked, empty when none.
    static QString Close_Running_Sibling(int timeout_ms = 2000);
    // From now on a starting sibling may ask this program to close: the exit steps run (the port closes), the
    // asker is answered, then the main window closes.
    void Listen_For_Siblings();

    Program_Context& Context;
    // The state Zendar's windows share, kept under their names.
    Zendar_Constant Constant;
    Zendar_Variable Variable;
    Zendar_Windows Windows;
    Zendar_Link_Host* Host();
    // The configuration window's view of the program (its file dialogs are seams of tests).
    Zendar_CFG_Services* CFG_Services = nullptr;

private:
    // Transmit (QMessageBox::Apply), Discard or Cancel for a configuration in memory that the controller lacks.
    int Ask_Untransmitted();
    void Start_Link_Session();
    // The configuration, settings, errors and about windows joined to the program.
    void Connect_Windows();
    // A window's activation: the language's font on it, the caption in English under the English-menu rule.
    std::function<void(QWidget*)> Fonts_And_Caption(const char* caption_key);
    // The password window on the lock of the link session, with the per-user store.
    void Connect_Password_Lock();
    // The mini configuration window on the configuration window's page.
    void Connect_Mini_Configuration();
    // The indicator windows of the left presses, kept up to date after every reply.
    void Connect_Indicators();
    // The injection, oscilloscope and map windows, fed after every current-data reply.
    void Connect_Diagnostic_Windows();
    // The configuration window's RPM, scaler, lambda, detection and client-database buttons and their windows.
    void Connect_Configuration_Tools();

    // The main window's button column
    void Label_Btn_AboutClick() override;
    void Label_Btn_SettingClick() override;
    void Label_Btn_LoaderClick() override;
    void Label_Btn_InjectionClick() override;
    void Label_Btn_OSCClick() override;
    void Label_Btn_ErrorsClick() override;
    void Label_Btn_PasswordClick() override;
    // The injection view was closed: its button comes up.
    void Injection_Window_Closed();
    // The captions of the diagram and the quick setup
    void Open_Map_Window() override;
    void Map_Changed() override;
    void Open_Configuration_Window() override;

    // The main window's replies and caption
    void Current_Data_Windows() override;
    void Reply_Windows() override;
    void Map_Windows() override { Map_Changed(); }
    QString Caption_Installer() override;
    // The open configuration window shows the live values beside its editors.
    void Configuration_Window_Live_Values();
    // Yes to the question that the detection writes the configuration first (nothing to ask without a link).
    bool Detection_Confirmed();

    // The main window's state when the loader made it normal; it returns once the loader window closes.
    // The windows, the link and its host, the passwords and the sibling listener; gone after Finish.
    std::unique_ptr<Program_Shell> Shell;
};

// main() of Zendar: the application, the context and the program block; returns the exit code.
int Run_Zendar(int argc, char** argv);
