/*
 * Connects the mini configuration window and the new-car wizard to the 2D program. Both windows
 * reach the program through callbacks or an interface: the mini window gets a set of seams, the
 * wizard an object of ViretoGAS_Wizard_Services that translates its requests into calls on the
 * context, the main window's pages and the detection window. Most answers check the optional parts
 * of the context, such as the link, car file, settings and language, and fall back to a neutral
 * value when one is null. The context, the windows and the links are held by reference and must
 * outlive the wizard.
 */
#include "ui2d/forms/viretogas_wizard.h"
#include "calibration/calibration_car_file.h"
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/form_rpm.h"
#include "calibration/forms/form_rpm_scaler.h"
#include "calibration/forms/rpm_grid_editor.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "config/text_utilities.h"
#include "link/link_session.h"
#include "link/request_loop.h"
#include "link/status_ring.h"
#include "platform/forms/colour_qt.h"
#include "program/forms/form_minicfg.h"
#include "program/language_services.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "program/program_link_host.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_general.h"
#include "ui2d/forms/viretogas_rpm_windows.h"
#include "ui2d/forms/viretogas_windows.h"
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

void Wire_Mini_Configuration(Program_Context& context, ViretoGAS_Windows& windows)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    TForm_MiniCFG* mini = windows.Form_MiniCFG;
    if (!main || !mini)
        return;
    MiniCFG_Seams seams;
    // The Configuration page is asked first, then the whole main window is searched by object
    // name. The result is null when neither knows the name.
    seams.Find_Control = [main](const QString& name) -> QWidget* {
        if (QWidget* control = main->TabSheet_Configuration->Control(name))
            return control;
        return main->findChild<QWidget*>(name);
    };
    seams.Text = [&context](const QString& key) { return context.Lang_Text(key); };
    // Builds a new snapshot at each call, so the mini window sees the present state. Without a
    // link owner or a session the configuration counts as not locked.
    seams.Conditions = [&context, main] {
        MiniCFG_Conditions conditions;
        conditions.Extended_List = main->TabSheet_Configuration->Options_List().Extended();
        conditions.RPM_Grid_In_Use = context.Calibration.Grid.RPM_Grid_In_Use;
        conditions.Locked
            = context.Link_Owner && context.Link_Owner->Session() && context.Link_Owner->Session()->Lock().Locked();
        return conditions;
    };
    seams.Main_Window = [main]() -> QWidget* { return main; };
    // Only the panel inside the main window is disabled and queried, not the window itself.
    seams.Main_Window_Enabled = [main] { return main->Panel_ViretoGAS->isEnabled(); };
    seams.Enable_Main_Window = [main](bool on) { main->Panel_ViretoGAS->setEnabled(on); };
    seams.Returned = [main](int group) {
        Configuration_Page& page = *main->TabSheet_Configuration;
        // Back on its page the RPM table shows again where the dependence entry is the one chosen.
        if (group == MiniCFG_Group_RPM_Table && page.Options_List().Current() == 14 && main->Grid_Editor)
            main->Grid_Editor->RPM_Grid_Show(true);
        // Runs for every group: the entry already current is selected again, after the RPM table
        // has been shown where that applies.
        page.CFG_Select_Option(page.Options_List().Current());
    };
    seams.RPM_Table_Shown = [main] {
        if (main->Grid_Editor)
            main->Grid_Editor->RPM_Grid_Show(true);
    };
    mini->Set_Seams(std::move(seams));
    // The General page may be absent; the mini window then keeps its seams but gets no opener
    // here.
    if (ViretoGAS_General* general = main->General)
        // The alternation of the RPM presses reads the group last opened.
        general->Show_MiniCFG = [general, mini](int group) {
            // Must come before Requested_Group is set, because the call decides whether the window
            // is shown. If it is, the group the window reports is recorded, otherwise the group
            // that was asked for.
            mini->Show_MiniCFG(group);
            general->Requested_Group = mini->MiniCFG_Shown ? mini->MiniCFG_Group : group;
        };
}

// Clears the way before the wizard opens: other windows that edit the configuration are closed
// first, then the main window is put on its start page. The RPM set button is clicked only while
// checked, since a click on an unchecked one would check it. Does nothing without the main window
// or the wizard.
void Button_InputClick(Program_Context& context, ViretoGAS_Windows& windows)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    if (!main || !windows.Form_QG_Input)
        return;
    // The RPM settings window must not change the configuration behind the wizard's back.
    if (auto* set = main->TabSheet_Configuration->Control_As<QPushButton>(QStringLiteral("Button_CFG_RPM_set"));
        set && set->isChecked())
        set->click();
    if (windows.Form_RPM && windows.Form_RPM->isVisible())
        windows.Form_RPM->close();
    if (windows.Form_MiniCFG && windows.Form_MiniCFG->MiniCFG_Shown)
        windows.Form_MiniCFG->close();
    // The main window is in place, on its start page and without the new-car panel before the
    // wizard appears over it.
    main->Restore_Window_Position();
    main->Select_Start_Page();
    main->Hide_New_Car_Panel();
    (void)context;
    windows.Form_QG_Input->Open_Wizard();
}

namespace
{

// The wizard's view of the 2D program: the context's link, live values, settings, language and car file, the
// main window's pages and the detection window.
class ViretoGAS_Wizard_Services : public QG_Input_Services
{
public:
    // Main is dereferenced to fill Page, so the caller must have checked that the main window
    // exists. Members are initialised in the order of their declaration, which is why Main has to
    // stand before Page below.
    ViretoGAS_Wizard_Services(Program_Context& context, ViretoGAS_Windows& windows, ViretoGAS_Wizard_Links& links)
        : Context(context)
        , Windows(windows)
        , Links(links)
        , Main(windows.Form_ViretoGAS)
        , Wizard(windows.Form_QG_Input)
        , Page(Main->TabSheet_Configuration)
    {
    }

    // The pointer is lent, the context keeps ownership; it is null while there is no
    // configuration.
    const Configuration_Class* Configuration() override { return Context.Configuration.get(); }
    bool Connected() override { return Context.Link.Link_Connected; }
    bool Engine_Running() override { return Context.Live.Engine_Running; }
    int Firmware_Version() override { return Context.Link.Firmware_Version; }
    int Work_State() override { return Context.Live.Work_State; }
    void Set_Pending_Request(Request_Code code, Request_Cause cause) override
    {
        // Without a link owner the request is dropped silently.
        if (Context.Link_Owner)
            Context.Request_Exchange(code, cause);
    }
    void Transmit() override
    {
        // The flag has to be set before CFG_Transmit starts the transfer. Without a link host the
        // transfer is still started, just without the flag.
        if (Main->Link_Host)
            Main->Link_Host->Configuration_Only = true;
        Page->CFG_Transmit();
    }
    // The wizard holds the main window itself, past the enabling that other events restore.
    void Enable_Main_Window(bool on) override { Main->Panel_ViretoGAS->setEnabled(on); }
    void Start_Autocalibration() override
    {
        // The page and its first tab are brought up before the run starts, so the run is visible
        // from its beginning. A missing configuration is treated like mono injection here.
        Main->PageControl_ViretoGAS->setCurrentWidget(Main->TabSheet_AutoCalibration);
        Main->TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(0);
        // Mono injection has no run of its own: the page alone opens.
        if (Context.Configuration && !Context.Configuration->MonoInject && Links.Run_Autocalibration)
            Links.Run_Autocalibration();
    }
    void Open_Detection(QWidget* on, std::function<void()> closed) override
    {
        // The wizard only needs to know when the detection window has closed, so the detected
        // injection goes to an empty callback.
        Open_Inject_Detect_From_Wizard(
            Context, Windows, on, [](TForm_Inject_Detect::Injection) {}, std::move(closed));
    }
    void Close_Detection() override
    {
        // An absent or hidden detection window is left alone, so the call may be repeated.
        if (Windows.Form_Inject_Detect && Windows.Form_Inject_Detect->isVisible())
            Windows.Form_Inject_Detect->close();
    }
    void Show_RPM_Scaler() override
    {
        if (auto* scaler = Page->Control_As<QPushButton>(QStringLiteral("Button_CFG_RPM_Scaler")))
            scaler->click();
    }
    QString Choose_CFG_File() override
    {
        // A supplied chooser replaces the dialog altogether. Otherwise the dialog starts at the
        // current car file; an empty result means cancelled in both cases.
        if (Links.Choose_CFG_File)
            return Links.Choose_CFG_File();
        const QString folder = Context.Car_File ? Context.Car_File->Car_Folder() : QString();
        const QString name = Context.Car_File ? Context.Car_File->Car_File_Name() : QString();
        return QFileDialog::getOpenFileName(
            Wizard, QString(), QDir(folder).filePath(name), QStringLiteral("configuration files (*.cfg)"));
    }
    bool Load_CFG_File(const QString& path) override
    {
        // The file is read only if there is a car file to receive it. Both failures return false
        // before the configuration is touched.
        Key_File file;
        if (!Context.Car_File || !file.Key_File_Load(path))
            return false;
        // A prepared file brings its injector factors along with the configuration; the car and owner data and the
        // map stay the new car's.
        Car_File_Parts parts;
        parts.Client = false;
        parts.Calibration = false;
        const QString notice = Context.Car_File->CFG_Read_File(file, parts);
        // A notice is a warning, not a failure: it goes to the status ring and the load still
        // returns true.
        if (!notice.isEmpty() && Context.Status_Ring)
            Context.Status_Ring->Add_Status_Message(Status_Colour_Warning, notice);
        // Both pages are redrawn from the new configuration, otherwise they would go on showing
        // the values from before the load.
        Main->TabSheet_AutoCalibration->ADJ_Show_Values();
        Page->Editor().CFG_Show();
        return true;
    }
    void Show_Error(const QString& key) override { Context.Show_Message(7, key, 0x0000FF); }
    bool Ask_Overwrite() override { return Page->Client().CFG_Ask_Save_File(); }
    QByteArray Comment(const QString& key) override
    {
        // With "English menu" the file's comments are English, whatever the language of the Windows.
        const bool english = Context.Settings && Context.Settings->English_Menu && Context.Language;
        const QString text = english ? Context.Language->Language().Get_English_Text(key) : Context.Lang_Text(key);
        // A text equal to its key means that no translation was found. It becomes an empty
        // comment, so the bare key is not written to the file.
        return Context.Settings ? Context.Settings->Program_Code_Page().Encode(text == key ? QString() : text)
                                : text.toUtf8();
    }
    QByteArray Encode(const QString& text) override
    {
        return Context.Settings ? Context.Settings->Program_Code_Page().Encode(text) : text.toUtf8();
    }
    QString Car_Folder() override { return Context.Car_File ? Context.Car_File->Car_Folder() : QString(); }
    QString Car_File_Name() override { return Context.Car_File ? Context.Car_File->Car_File_Name() : QString(); }
    void Car_Number_Changed(const QString& number) override
    {
        if (!Context.Car_File)
            return;
        // The car file works on a local copy, and the page's edit then shows that copy as it
        // stands after the call.
        QString text = number;
        Context.Car_File->Car_Number_Changed(text);
        // The page's own car number follows the wizard's.
        if (auto* edit = Page->Control_As<QLineEdit>(QStringLiteral("Edit_Car_Num")))
            edit->setText(text);
    }
    QString Car_File_State_Key() override
    {
        return Context.Car_File ? Context.Car_File->CFG_Car_File_State().Text_Key : QString();
    }
    // Saves the path, name and flags that Restore_Car_File puts back. Keep must come first, as the
    // kept members start empty and false, and a restore without it would write those values. A
    // second call overwrites the first set, so the pairs cannot be nested.
    void Keep_Car_File() override
    {
        if (!Context.Car_File || !Context.Settings)
            return;
        Kept_Folder = Context.Settings->CFG_File_Path;
        Kept_Name = Context.Settings->CFG_File_Name;
        Kept_Named = Context.Car_File->Car_File_Named;
        Kept_Number_Flag = Context.Car_File->Car_Number_Flag;
        Kept_Name_Changed = Context.Car_File->Car_Name_Changed;
    }
    void Restore_Car_File() override
    {
        if (!Context.Car_File || !Context.Settings)
            return;
        // All five values are put back before the page is redrawn from them.
        Context.Settings->CFG_File_Path = Kept_Folder;
        Context.Settings->CFG_File_Name = Kept_Name;
        Context.Car_File->Car_File_Named = Kept_Named;
        Context.Car_File->Car_Number_Flag = Kept_Number_Flag;
        Context.Car_File->Car_Name_Changed = Kept_Name_Changed;
        // The page shows the number, the car and owner texts and the file's state again.
        Page->Client().CFG_Show_Client_Data();
    }
    void Car_File_Named(bool named) override
    {
        if (Context.Car_File)
            Context.Car_File->Car_File_Named = named;
    }
    bool Tech_Box_Show() override { return Context.Settings && Context.Settings->Tech_Box_Show; }
    QString Tech_Box_Name() override
    {
        return Context.Settings ? Context.Settings->Program_Code_Page().Decode(Context.Settings->Tech_Box_Name)
                                : QString();
    }
    // Inside the wizard's bracket the loaded file answers; a single text opens its own.
    QString Text(const QString& key) override
    {
        // A loaded language answers directly, which saves opening the file again for each text
        // while the wizard builds its labels.
        if (Context.Language && Context.Language->Language().Language_Loaded())
            return Context.Language->Language().Get_Lang_Text(key);
        return Context.Lang_Text(key);
    }
    void Apply_Font(QWidget* control, unsigned parts) override { Font_Applier(control, parts); }
    bool Has_English(const QString& key) override
    {
        return Context.Language && !Context.Language->Language().Get_English_Text(key).isEmpty();
    }
    // Each opening call needs its closing one, as Text relies on the loaded state in between.
    void Language_Bracket(bool open) override
    {
        if (!Context.Language)
            return;
        if (open)
            Context.Language->Language().Open_Language();
        else
            Context.Language->Language().Close_Language();
    }
    QString Window_Caption() override
    {
        const QString key = QStringLiteral("Form_QG_Input");
        // The caption from the English menu goes first when there is one; otherwise the normal
        // lookup by the same key is used.
        if (Context.Language)
            if (const std::optional<QString> english = Context.Language->Language().English_Menu_Caption(key))
                return *english;
        return Text(key);
    }
    bool Show_Hints() override { return Context.Settings && Context.Settings->Show_Hint; }
    QString Wrap_Hint(const QString& text) override
    {
        // Without settings, hints wrap at a length of 30.
        return Wrap_Hint_Text(text, Context.Settings ? Context.Settings->Hint_Length : 30);
    }
    bool KR_Model() override { return Context.Link.KR_Model; }
    QColor Colour_Item(int item) override
    {
        return Context.Language ? Colour_To_QColor(Context.Language->Colors().Get_Color_Item(item))
                                : QColor(Qt::yellow);
    }

private:
    Program_Context& Context;
    ViretoGAS_Windows& Windows;
    // Held by reference, so a callback that is set or replaced after the wiring still takes
    // effect.
    ViretoGAS_Wizard_Links& Links;
    TForm_ViretoGAS* Main;
    TForm_QG_Input* Wizard;
    Configuration_Page* Page;
    // State carried from Keep_Car_File to Restore_Car_File.
    QByteArray Kept_Folder;
    QByteArray Kept_Name;
    bool Kept_Named = false;
    bool Kept_Number_Flag = false;
    bool Kept_Name_Changed = false;
    // Built from Context by its default initialiser, so it must stay declared after Context.
    std::function<void(QWidget*, unsigned)> Font_Applier = Program_Font_Applier(Context);
};

} // namespace

void Wire_New_Car_Wizard(Program_Context& context, ViretoGAS_Windows& windows, ViretoGAS_Wizard_Links& links)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    TForm_QG_Input* wizard = windows.Form_QG_Input;
    if (!main || !wizard)
        return;
    Configuration_Page* page = main->TabSheet_Configuration;
    // The default is written into the caller's struct, and only when the caller has left the entry
    // empty.
    if (!links.Run_Autocalibration)
        links.Run_Autocalibration = [main] {
            QPushButton* start = main->TabSheet_AutoCalibration->Button_ACB_StartStop;
            // A click toggles the button, so one that is already checked is left alone; clicking
            // it would uncheck it.
            if (start->isEnabled() && !start->isChecked())
                start->click();
        };
    // The wizard takes ownership of the services object.
    wizard->Attach(page, std::make_unique<ViretoGAS_Wizard_Services>(context, windows, links));
    // The wizard is the receiver of both connections, so Qt drops them when it is destroyed.
    QObject::connect(main->Button_Input, &QPushButton::clicked, wizard,
        [&context, &windows] { Button_InputClick(context, windows); });
    QObject::connect(main->Button_IN_New, &QPushButton::clicked, wizard,
        [&context, &windows] { Button_InputClick(context, windows); });
}
