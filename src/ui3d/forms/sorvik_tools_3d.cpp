#include "ui3d/forms/sorvik_tools_3d.h"
#include "calibration/calibration_car_file.h"
#include "config/car_file.h"
#include "config/config_members.h"
#include "config/influence_codes.h"
#include "config/settings.h"
#include "link/firmware_loader.h"
#include "link/influence_limits.h"
#include "link/link_script.h"
#include "link/link_session.h"
#include "link/request_loop.h"
#include "platform/forms/window_order.h"
#include "program/program_link.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/sorvik_restore_defaults.h"
#include "ui3d/forms/dialogs_3d.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_scope_3d.h"
#include <QDir>
#include <QFileDialog>
#include <QSortFilterProxyModel>

namespace
{

// Hides the folder of the history copies from a file dialog.
class Hide_History : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        return sourceModel()->data(index).toString().compare(QLatin1String("History"), Qt::CaseInsensitive) != 0;
    }
};

QString Run_Dialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& folder, const QString& name)
{
    QFileDialog dialog(nullptr, QString(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("cfg"));
    // Car files keep their name's case from other systems: *.CFG is a car file too.
    dialog.setNameFilter(QStringLiteral("Config (*.cfg *.CFG *.Cfg)"));
    if (mode == QFileDialog::AcceptSave)
        dialog.setProxyModel(new Hide_History(&dialog));
    if (!name.isEmpty())
        dialog.selectFile(name);
    if (Dialog_3D_Exec(dialog, parent) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

Sorvik_Tools_3D::Sorvik_Tools_3D(Sorvik_Program& program)
    : Program(program)
{
}

bool Sorvik_Tools_3D::Busy()
{
    Link_Session* session = Program.Context.Link_Owner ? Program.Context.Link_Owner->Session() : nullptr;
    return session && session->Script().Writing();
}

bool Sorvik_Tools_3D::Link_Connected()
{
    return Program.Context.Link.Link_Connected;
}

bool Sorvik_Tools_3D::Command_Refused()
{
    return Program.Command_Refused_By_Class_35();
}

Firmware_Loader* Sorvik_Tools_3D::Loader() const
{
    if (!Program.Form_LDR || !Program.Context.Link_Owner || !Program.Context.Link_Owner->Firmware())
        return nullptr;
    return &Program.Context.Link_Owner->Firmware()->Loader();
}

void Sorvik_Tools_3D::Set_Pending_Request(Request_Code request, Request_Cause cause)
{
    if (Program.Context.Link_Owner)
        Program.Context.Request_Exchange(request, cause);
}

void Sorvik_Tools_3D::Open_CFG_Window(bool tools_mode)
{
    Program.Scope->Raise_Stay_On_Top(Program.Form_3D_CFG);
    // Config opens the configuration mode (16 categories, start value 1), Tools the tools mode (7, start value 0).
    Program.Form_3D_CFG->Open_3D_CFG_Window(true, !tools_mode, tools_mode ? 2 : 1);
    if (Program.Form_3D_CFG->isVisible())
        Bring_Window_Forward(*Program.Form_3D_CFG);
}

void Sorvik_Tools_3D::Open_CFG_Page(int page)
{
    Program.Form_3D_CFG->Open_3D_CFG_Page(uint8_t(page));
}

void Sorvik_Tools_3D::Open_Map_Window()
{
    Program.Scope->Raise_Stay_On_Top(Program.Form_3D_MapRPM);
    Program.Form_3D_MapRPM->Open_MapRPM_3D();
    if (Program.Form_3D_MapRPM->isVisible())
        Bring_Window_Forward(*Program.Form_3D_MapRPM);
}

void Sorvik_Tools_3D::Open_OSC_Window()
{
    Program.Scope->Raise_Stay_On_Top(&Program.Scope->OSC().Window);
    Program.Show_Later_Window(QStringLiteral("TForm_3D_OSC"));
    Bring_Window_Forward(Program.Scope->OSC().Window);
}

// "General": without a controller the window opens at once with the filters; with one the controller is switched
// into its loader first.
void Sorvik_Tools_3D::Open_General()
{
    if (Firmware_Loader* loader = Loader())
        loader->Button_HEX_LoaderClick();
    else
        Program.Show_Later_Window(QStringLiteral("TForm_LDR"));
}

void Sorvik_Tools_3D::Save_Car_File_As()
{
    if (!Program.Context.Car_File)
        return;
    // Sorvik runs no pending request of a class-0x35 controller (it only reads its identification and live data):
    // there the file is written at once, as offline.
    const bool through_link = Link_Connected() && Program.Context.Link.Protocol_Class() != 0x35;
    const Tools_3D_File_Outcome outcome = Tools_3D_Save_As(
        *Program.Context.Car_File, through_link,
        [this](Request_Code request) { Set_Pending_Request(request, Request_Cause::Read); }, *this);
    if (outcome.Step_Taken == Tools_3D_File_Outcome::Done)
        Report_Car_File(outcome.Result, true);
    Save_Asked = outcome.Step_Taken == Tools_3D_File_Outcome::Queued;
}

void Sorvik_Tools_3D::Open_Car_File()
{
    if (!Program.Context.Car_File || !Program.Context.Settings)
        return;
    // What the controller holds, for the question that names what the loaded file would change there.
    std::optional<Configuration_Class> controller;
    if (Link_Connected() && Program.Context.Configuration)
        controller = *Program.Context.Configuration;
    const Tools_3D_File_Outcome outcome = Tools_3D_Open(
        *Program.Context.Car_File, *Program.Context.Settings, *this, [this] { Program.Window_3D_Close_CFG_And_Map(); });
    if (outcome.Step_Taken == Tools_3D_File_Outcome::Done && outcome.Result.Ok()) {
        Loaded_Not_Sent = false;
        Controller_Before_Load = controller;
        if (Program.Diagram)
            Program.Diagram->File_Loaded();
    }
    if (outcome.Step_Taken == Tools_3D_File_Outcome::Done)
        Report_Car_File(outcome.Result, false);
    Follow_Loaded_Configuration();
    if (outcome.Step_Taken == Tools_3D_File_Outcome::Done && outcome.Result.Ok())
        Offer_Transmit_Of_Loaded();
}

// A loaded file lives in the program only, yet the next map or car-data write carries the whole configuration with
// it: the fitter is told so and may send it all now (the configuration, map and factors, as a transmission does).
void Sorvik_Tools_3D::Offer_Transmit_Of_Loaded()
{
    // A class-0x35 controller gets no pending request from Sorvik: nothing follows a load there.
    if (!Link_Connected() || Program.Context.Link.Protocol_Class() == 0x35)
        return;
    QString question = Loaded_Question();
    // The manifold-pressure factors go with every configuration write and have no editor (nor mark) here: a file
    // value the controller cannot hold is named before it is written limited.
    QStringList limited;
    if (Program.Context.Configuration)
        for (const Limited_Influence_Factor& factor : Influence_Factors_Limited_When_Written(
                 *Program.Context.Configuration, Program.Context.Link.Firmware_Version))
            if (factor.Code >= Code_Infl_CollPress_S0 && factor.Code <= Code_Infl_CollPress_B3)
                limited << QStringLiteral("%1 %2 -> %3")
                               .arg(QString::fromLatin1(factor.Key))
                               .arg(factor.Held)
                               .arg(factor.Written);
    if (!limited.isEmpty())
        question = Program.Context.Lang_Text(QStringLiteral("MSG_3D_Loaded_Limited")) + QStringLiteral("\n")
            + limited.join(QStringLiteral("\n")) + QStringLiteral("\n\n") + question;
    if (Program.Ask_Yes_No(question))
        Transmit_Loaded();
    else
        Loaded_Not_Sent = true;
}

// The loaded configuration, map and factors go as a transmission does: led by the car name where one is due.
void Sorvik_Tools_3D::Transmit_Loaded()
{
    if (Program.Context.Link_Owner)
        Program.Context.Request_Transmission(Request_Code::Transmit_Configuration, Request_Cause::Confirmed_Question);
}

QString Sorvik_Tools_3D::Loaded_Question() const
{
    QString question = Program.Context.Lang_Text(QStringLiteral("MSG_3D_Loaded_Not_Sent"));
    if (!Controller_Before_Load || !Program.Context.Configuration)
        return question;
    const Configuration_Class& file = *Program.Context.Configuration;
    const Configuration_Class& controller = *Controller_Before_Load;
    QStringList differences;
    // The car name goes first where the controller does not hold the car number yet.
    if (const QString name = Program.Context.Car_File ? Program.Context.Car_File->Car_Name_Due() : QString();
        !name.isEmpty()) {
        const QString held = Program.Context.Car_File->Controller_Car_Name();
        differences << QStringLiteral("car name: %1 is written (controller: %2)")
                           .arg(name, held.isEmpty() ? QStringLiteral("none") : held);
    }
    if (file.Inject_Num != controller.Inject_Num)
        differences
            << QStringLiteral("file: %1 cylinders, controller: %2").arg(file.Inject_Num).arg(controller.Inject_Num);
    int more = 0;
    for (const Member_Descriptor& d : Member_Table()) {
        // The values the controller holds (they have a parameter code); the cylinders are named above.
        if (d.Code == 0 || d.Int_Field == &Configuration_Class::Inject_Num || d.Kind == Member_Kind::Text)
            continue;
        const QString in_file = Member_Text(file, d);
        const QString in_controller = Member_Text(controller, d);
        if (in_file == in_controller)
            continue;
        if (differences.size() < 6)
            differences << QStringLiteral("%1: file %2, controller %3").arg(d.Key_Text(), in_file, in_controller);
        else
            ++more;
    }
    if (differences.isEmpty())
        return question;
    if (more > 0)
        differences << QStringLiteral("and %1 more values").arg(more);
    return question + QStringLiteral("\n\n") + differences.join(QLatin1Char('\n'));
}

bool Sorvik_Tools_3D::Loaded_Write_Refused()
{
    return Ask_Loaded_Write() == Loaded_Answer::Refused;
}

Sorvik_Tools_3D::Loaded_Answer Sorvik_Tools_3D::Ask_Loaded_Write()
{
    if (!Loaded_Not_Sent)
        return Loaded_Answer::Not_Asked;
    Program_Context& context = Program.Context;
    // A configuration read since, or no controller: the loaded data is no longer waiting to be written.
    if (!Link_Connected() || !context.Car_File || !context.Car_File->Untransmitted) {
        Loaded_Not_Sent = false;
        return Loaded_Answer::Not_Asked;
    }
    if (!Program.Ask_Yes_No(Loaded_Question()))
        return Loaded_Answer::Refused;
    // Yes writes what the question named, as the Yes after the load does, then the step goes on.
    Loaded_Not_Sent = false;
    Transmit_Loaded();
    return Loaded_Answer::Sent;
}

void Sorvik_Tools_3D::Save_Car_File_Now()
{
    if (!Program.Context.Car_File)
        return;
    const Car_File_Result result = Program.Context.Car_File->CFG_Save_File();
    // The saves that follow every transmission speak only when they fail (or the history copy did); the fitter's
    // own Save says where.
    const bool asked = std::exchange(Save_Asked, false);
    if (!result.Ok() || !result.Notice.isEmpty() || asked)
        Report_Car_File(result, true);
}

void Sorvik_Tools_3D::Load_Car_File_Now()
{
    if (Program.Context.Car_File) {
        const Car_File_Result result = Program.Context.Car_File->CFG_Load_File();
        if (result.Ok() && Program.Diagram)
            Program.Diagram->File_Loaded();
        Report_Car_File(result, false);
    }
    Follow_Loaded_Configuration();
}

// A loaded file may name another cylinder count: the rows follow it now, not only at the next data reply.
void Sorvik_Tools_3D::Follow_Loaded_Configuration()
{
    if (Program.Injectors)
        Program.Injectors->Follow_Configuration();
}

QString Sorvik_Tools_3D::Car_File_Report_Text(const Car_File_Result& result, bool save) const
{
    const QString path = QDir::toNativeSeparators(result.Path);
    switch (result.Result) {
    case Car_File_Result::Done:
        // A load shows itself in the windows (but for a diagram it could not show); a save says where it went.
        if (save)
            return Program.Context.Lang_Text(QStringLiteral("Loader_Save_CFG")) + QStringLiteral(" \"%1\"").arg(path)
                + (result.Notice.isEmpty() ? QString() : QLatin1Char('\n') + result.Notice);
        return result.Notice.isEmpty() ? QString() : QStringLiteral("\"%1\": %2").arg(path, result.Notice);
    case Car_File_Result::Not_Selected:
        return QStringLiteral("No car file is chosen: choose one with Save.");
    case Car_File_Result::Not_Found:
        return QStringLiteral("\"%1\": %2")
            .arg(path, Program.Context.Lang_Text(QStringLiteral("Error_File_not_found")));
    case Car_File_Result::Failed:
        break;
    }
    QString text;
    if (!result.Message_Key.isEmpty())
        text = Program.Context.Lang_Text(result.Message_Key) + QLatin1Char('\n');
    text += result.Detail.isEmpty()
        ? QStringLiteral("%1 failed: %2").arg(save ? QStringLiteral("Saving") : QStringLiteral("Loading"), path)
        : result.Detail;
    if (save)
        text += QStringLiteral("\nThe file on disk is unchanged.");
    return text;
}

void Sorvik_Tools_3D::Report_Car_File(const Car_File_Result& result, bool save)
{
    const QString text = Car_File_Report_Text(result, save);
    if (!text.isEmpty())
        Program.Show_Message(13, text, 0);
}

void Sorvik_Tools_3D::Show_Defaults()
{
    if (Program.Form_3D_Def)
        Show_Restore_Defaults_3D(Program, *Program.Form_3D_Def);
    else
        Program.Show_Later_Window(QStringLiteral("TForm_3D_Def"));
}

void Sorvik_Tools_3D::Start_Port_Search()
{
    if (Program.Context.Link_Control_Ptr())
        Program.Context.Link_Control_Ptr()->Start_Port_Search();
}

void Sorvik_Tools_3D::Toggle_Adjustment()
{
    if (Program.Injectors && Program.Injectors->Adjust)
        Program.Injectors->Toggle_Adjustment();
}

void Sorvik_Tools_3D::Set_Skip_Next_Activate()
{
    Program.Skip_Next_Activate_3D = true;
}

void Sorvik_Tools_3D::Open_Loader()
{
    // A controller is switched into its loader, an offered version stays offered.
    if (Firmware_Loader* loader = Loader())
        loader->Open_Loader();
    else
        Open_General();
}

void Sorvik_Tools_3D::Open_CFG_Page_Now(int page)
{
    Program.Form_3D_CFG->Open_3D_CFG_Page_Now(uint8_t(page));
}

void Sorvik_Tools_3D::Clear_Password(bool factory_settings)
{
    Program.PSW_3D_Clear_Password(factory_settings);
}

void Sorvik_Tools_3D::Set_Password()
{
    Program.PSW_3D_Set_Password();
}

void Sorvik_Tools_3D::Request_Exit()
{
    Program.Exit_On_Next_Reply_3D = true;
}

void Sorvik_Tools_3D::Set_Check_Password(bool on)
{
    if (Program.Context.Settings)
        Program.Context.Settings->CheckPassword = on;
}

QString Sorvik_Tools_3D::Save_Dialog(const QString& folder, const QString& file_name)
{
    if (Dialog_Answers)
        return Dialog_Answers->Save_Dialog(folder, file_name);
    return Run_Dialog(Program.Form_3D_Tools, QFileDialog::AcceptSave, folder, file_name);
}

QString Sorvik_Tools_3D::Open_Dialog(const QString& folder, const QString& proposal)
{
    if (Dialog_Answers)
        return Dialog_Answers->Open_Dialog(folder, proposal);
    return Run_Dialog(Program.Form_3D_Tools, QFileDialog::AcceptOpen, folder, proposal);
}
