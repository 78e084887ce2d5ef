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
    seams.Find_Control = [main](const QString& name) -> QWidget* {
        if (QWidget* control = main->TabSheet_Configuration->Control(name))
            return control;
        return main->findChild<QWidget*>(name);
    };
    seams.Text = [&context](const QString& key) { return context.Lang_Text(key); };
    seams.Conditions = [&context, main] {
        MiniCFG_Conditions conditions;
        conditions.Extended_List = main->TabSheet_Configuration->Options_List().Extended();
        conditions.RPM_Grid_In_Use = context.Calibration.Grid.RPM_Grid_In_Use;
        conditions.Locked
            = context.Link_Owner && context.Link_Owner->Session() && context.Link_Owner->Session()->Lock().Locked();
        return conditions;
    };
    seams.Main_Window = [main]() -> QWidget* { return main; };
    seams.Main_Window_Enabled = [main] { return main->Panel_ViretoGAS->isEnabled(); };
    seams.Enable_Main_Window = [main](bool on) { main->Panel_ViretoGAS->setEnabled(on); };
    seams.Returned = [main](int group) {
        Configuration_Page& page = *main->TabSheet_Configuration;
        // Back on its page the RPM table shows again where the dependence entry is the one chosen.
        if (group == MiniCFG_Group_RPM_Table && page.Options_List().Current() == 14 && main->Grid_Editor)
            main->Grid_Editor->RPM_Grid_Show(true);
        page.CFG_Select_Option(page.Options_List().Current());
    };
    seams.RPM_Table_Shown = [main] {
        if (main->Grid_Editor)
            main->Grid_Editor->RPM_Grid_Show(true);
    };
    mini->Set_Seams(std::move(seams));
    if (ViretoGAS_General* general = main->General)
        // The alternation of the RPM presses reads the group last opened.
        general->Show_MiniCFG = [general, mini](int group) {
            mini->Show_MiniCFG(group);
            general->Requested_Group = mini->MiniCFG_Shown ? mini->MiniCFG_Group : group;
        };
}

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
    main->Restore_Window_Position();
    main->Select_Start_Page();
    main->Hide_New_Car_Panel();
    (void)context;
    windows.Form_QG_Input->Open_Wizard();
}

void Wire_New_Car_Wizard(Program_Context& context, ViretoGAS_Windows& windows, ViretoGAS_Wizard_Links& links)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    TForm_QG_Input* wizard = windows.Form_QG_Input;
    if (!main || !wizard)
        return;
    Configuration_Page* page = main->TabSheet_Configuration;
    if (!links.Run_Autocalibration)
        links.Run_Autocalibration = [main] {
            QPushButton* start = main->TabSheet_AutoCalibration->Button_ACB_StartStop;
            if (start->isEnabled() && !start->isChecked())
                start->click();
        };
    QG_Input_Seams seams;
    seams.Configuration = [&context]() -> const Configuration_Class* { return context.Configuration.get(); };
    seams.Connected = [&context] { return context.Link.Link_Connected; };
    seams.Engine_Running = [&context] { return context.Live.Engine_Running; };
    seams.Firmware_Version = [&context] { return context.Link.Firmware_Version; };
    seams.Work_State = [&context] { return context.Live.Work_State; };
    seams.Set_Pending_Request = [&context](int code) {
        if (context.Link_Owner)
            context.Link_Owner->Loop().Set_Pending_Request(uint8_t(code));
    };
    seams.Transmit = [main, page] {
        if (main->Link_Host)
            main->Link_Host->Configuration_Only = true;
        page->CFG_Transmit();
    };
    // The wizard holds the main window itself, past the enabling that other events restore.
    seams.Enable_Main_Window = [main](bool on) { main->Panel_ViretoGAS->setEnabled(on); };
    seams.Start_Autocalibration = [&context, main, &links] {
        main->PageControl_ViretoGAS->setCurrentWidget(main->TabSheet_AutoCalibration);
        main->TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(0);
        // Mono injection has no run of its own: the page alone opens.
        if (context.Configuration && !context.Configuration->MonoInject && links.Run_Autocalibration)
            links.Run_Autocalibration();
    };
    seams.Open_Detection = [&context, &windows](QWidget* on, std::function<void()> closed) {
        Open_Inject_Detect_From_Wizard(
            context, windows, on, [](TForm_Inject_Detect::Injection) {}, std::move(closed));
    };
    seams.Close_Detection = [&windows] {
        if (windows.Form_Inject_Detect && windows.Form_Inject_Detect->isVisible())
            windows.Form_Inject_Detect->close();
    };
    seams.Choose_CFG_File = [&context, wizard, &links] {
        if (links.Choose_CFG_File)
            return links.Choose_CFG_File();
        const QString folder = context.Car_File ? context.Car_File->Car_Folder() : QString();
        const QString name = context.Car_File ? context.Car_File->Car_File_Name() : QString();
        return QFileDialog::getOpenFileName(
            wizard, QString(), QDir(folder).filePath(name), QStringLiteral("configuration files (*.cfg)"));
    };
    seams.Load_CFG_File = [&context, main, page](const QString& path) {
        Key_File file;
        if (!context.Car_File || !file.Key_File_Load(path))
            return false;
        // A prepared file brings its injector factors along with the configuration.
        context.Calibration.Factors.ADJ_Load_Inject_Factors(file);
        main->TabSheet_AutoCalibration->ADJ_Show_Values();
        context.Car_File->CFG_Read_Keys(file);
        page->Editor().CFG_Show();
        return true;
    };
    seams.Show_Error = [&context](const QString& key) { context.Show_Message(7, key, 0x0000FF); };
    seams.Ask_Overwrite = [page] { return page->Client().CFG_Ask_Save_File(); };
    seams.Show_RPM_Scaler = [page] {
        if (auto* scaler = page->Control_As<QPushButton>(QStringLiteral("Button_CFG_RPM_Scaler")))
            scaler->click();
    };
    // Inside the wizard's bracket the loaded file answers; a single text opens its own.
    const auto text = [&context](const QString& key) {
        if (context.Language && context.Language->Language().Language_Loaded())
            return context.Language->Language().Get_Lang_Text(key);
        return context.Lang_Text(key);
    };
    seams.Text = text;
    seams.Has_English = [&context](const QString& key) {
        return context.Language && !context.Language->Language().Get_English_Text(key).isEmpty();
    };
    seams.Language_Bracket = [&context](bool open) {
        if (!context.Language)
            return;
        if (open)
            context.Language->Language().Open_Language();
        else
            context.Language->Language().Close_Language();
    };
    seams.Window_Caption = [&context, text] {
        const QString key = QStringLiteral("Form_QG_Input");
        if (context.Language)
            if (const std::optional<QString> english = context.Language->Language().English_Menu_Caption(key))
                return *english;
        return text(key);
    };
    seams.Apply_Font = Program_Font_Applier(context);
    seams.Show_Hints = [&context] { return context.Settings && context.Settings->Show_Hint; };
    seams.Wrap_Hint = [&context](const QString& text) {
        return Wrap_Hint_Text(text, context.Settings ? context.Settings->Hint_Length : 30);
    };
    seams.KR_Model = [&context] { return context.Link.KR_Model; };
    seams.Colour_Item = [&context](int item) {
        return context.Language ? Colour_To_QColor(context.Language->Colors().Get_Color_Item(item))
                                : QColor(Qt::yellow);
    };
    seams.Comment = [&context](const QString& key) {
        // With "English menu" the file's comments are English, whatever the language of the windows.
        const bool english = context.Settings && context.Settings->English_Menu && context.Language;
        const QString text = english ? context.Language->Language().Get_English_Text(key) : context.Lang_Text(key);
        return context.Settings ? context.Settings->Program_Code_Page().Encode(text == key ? QString() : text)
                                : text.toUtf8();
    };
    seams.Encode = [&context](const QString& text) {
        return context.Settings ? context.Settings->Program_Code_Page().Encode(text) : text.toUtf8();
    };
    seams.Car_Folder = [&context] { return context.Car_File ? context.Car_File->Car_Folder() : QString(); };
    seams.Car_File_Name = [&context] { return context.Car_File ? context.Car_File->Car_File_Name() : QString(); };
    seams.Car_Number_Changed = [&context, page](const QString& number) {
        if (!context.Car_File)
            return;
        QString text = number;
        context.Car_File->Car_Number_Changed(text);
        // The page's own car number follows the wizard's.
        if (auto* edit = page->Control_As<QLineEdit>(QStringLiteral("Edit_Car_Num")))
            edit->setText(text);
    };
    seams.Car_File_State_Key
        = [&context] { return context.Car_File ? context.Car_File->CFG_Car_File_State().Text_Key : QString(); };
    seams.Car_File_Named = [&context](bool named) {
        if (context.Car_File)
            context.Car_File->Car_File_Named = named;
    };
    seams.Tech_Box_Show = [&context] { return context.Settings && context.Settings->Tech_Box_Show; };
    seams.Tech_Box_Name = [&context] {
        return context.Settings ? context.Settings->Program_Code_Page().Decode(context.Settings->Tech_Box_Name)
                                : QString();
    };
    wizard->Attach(page, std::move(seams));
    QObject::connect(main->Button_Input, &QPushButton::clicked, wizard,
        [&context, &windows] { Button_InputClick(context, windows); });
    QObject::connect(main->Button_IN_New, &QPushButton::clicked, wizard,
        [&context, &windows] { Button_InputClick(context, windows); });
}
