#include "config/car_file.h"
#include "config/forms/configuration_page.h"
#include "config/forms/form_dtb.h"
#include "read_roads_table.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_program.h"
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace viretogas_read_roads
{

using namespace read_roads;

QByteArray Line(const char* key, const QByteArray& value)
{
    QByteArray line = key;
    line += QByteArray(std::max<qsizetype>(1, 29 - line.size()), ' ');
    return line + value + " {}\r\n";
}

// ViretoGAS in a fresh base folder, dialogs off: Load and Save take the current car file.
class ViretoGAS_Read_Road : public Started_ViretoGAS
{
public:
    void Start(const QByteArray& more = {}, const QByteArray& port = "/dev/no_such_vireto_port")
    {
        Write(QStringLiteral("ViretoGAS.ini"),
            Line("Port_Name", port) + Line("Show_New_Car", "True") + Line("Show_Dialogs", "False")
                + Line("Save_Load_Data", "True") + Line("Save_by_Closed", "False") + more);
        Start_Program();
        QCoreApplication::processEvents();
    }
    // Connected to the controller of the connected roads, polling after the first reads.
    bool Start_Connected()
    {
        if (!Plug(Connected_Controller()))
            return false;
        Start({}, Port_Name.toLocal8Bit());
        return test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 30000);
    }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    Configuration_Page& Page() { return *Window().TabSheet_Configuration; }
    QString Car_Path(const char* name) const { return Base.filePath(QStringLiteral("Config/") + name); }
    void Set_Current(const QString& name)
    {
        Context.Car_File->CFG_Set_Current_File(Base.filePath(QStringLiteral("Config")), name);
    }
};

// The file the road saves, after it read `text`; after the start-up read, what the fitter was told.
Saved_File Saved_After(Road road, const QByteArray& text)
{
    ViretoGAS_Read_Road program;
    const QString in = program.Car_Path("CAR9.cfg");
    std::optional<QString> notice;
    switch (road) {
    case Road::Start_Up:
        program.Write(QStringLiteral("Config/CAR9.cfg"), text);
        program.Start(Line("CFG_File_Name", "CAR9.cfg"));
        notice = program.Context.Car_File->Start_Up_Notice;
        break;
    case Road::Load:
        program.Start();
        program.Write(QStringLiteral("Config/CAR9.cfg"), text);
        program.Set_Current(QStringLiteral("CAR9.cfg"));
        program.Page().Client().Button_CFG_LoadClick();
        break;
    case Road::Client_Search: {
        program.Start();
        program.Write(QStringLiteral("Config/CAR9.cfg"), text);
        auto* find = program.Page().Control_As<QPushButton>(QStringLiteral("Button_CFG_User_Find"));
        auto* edit = program.Page().Control_As<QLineEdit>(QStringLiteral("Edit_CFG_User_Find"));
        if (!find || !edit)
            return {};
        find->setChecked(true);
        edit->setText(QStringLiteral("CAR9"));
        find->setChecked(false);
        if (program.Context.Car_File->Car_File_Name() != QStringLiteral("CAR9.cfg"))
            return {};
        program.Page().Client().Button_CFG_LoadClick();
        break;
    }
    case Road::Client_Database: {
        program.Start();
        program.Write(QStringLiteral("Config/CAR9.cfg"), text);
        TForm_DTB& database = *program.Program->Windows.Form_DTB;
        database.show();
        QCoreApplication::processEvents();
        if (database.ListView_DTB->topLevelItemCount() != 1)
            return {};
        database.ListView_DTB->setCurrentItem(database.ListView_DTB->topLevelItem(0));
        database.Button_DTB_LoadClick();
        break;
    }
    case Road::Wizard: {
        // A prepared configuration for a new car: the wizard takes its factors and configuration; the car, its
        // owner and its map are the new car's.
        program.Start();
        program.Write(QStringLiteral("Config/PREP.cfg"), text);
        program.Set_Current(QStringLiteral("CAR9.cfg"));
        program.Program->Wizard_Links.Choose_CFG_File = [&program] { return program.Car_Path("PREP.cfg"); };
        program.Window().Button_Input->click();
        program.Program->Windows.Form_QG_Input->Button_IN_CFG_Load->click();
        program.Program->Windows.Form_QG_Input->close();
        break;
    }
    case Road::Connected_Load: {
        // Load and Save are taken between two exchanges.
        if (!program.Start_Connected())
            return {};
        program.Write(QStringLiteral("Config/CAR9.cfg"), text);
        program.Set_Current(QStringLiteral("CAR9.cfg"));
        program.Window().PageControl_ViretoGAS->setCurrentWidget(&program.Page());
        program.Page().Client().Button_CFG_LoadClick();
        if (!Served(*program.Controller, program.Context.Link.Pending_Request))
            return {};
        program.Page().Client().Button_CFG_SaveClick();
        if (!Served(*program.Controller, program.Context.Link.Pending_Request))
            return {};
        return { test_support::Read_File(in), std::nullopt };
    }
    }
    program.Window().PageControl_ViretoGAS->setCurrentWidget(&program.Page());
    program.Page().Client().Button_CFG_SaveClick();
    QCoreApplication::processEvents();
    return { test_support::Read_File(in), notice };
}

} // namespace viretogas_read_roads

// Every road of ViretoGAS that reads a car file gives the fitter's Save with nothing changed the file as it was
// read, but for the keys listed (each with its reason).
TEST(ViretoGAS_Read_Roads_E2E, EveryRoadThatReadsACarFileSavesItBackAsRead)
{
    using namespace viretogas_read_roads;
    // The wizard takes the configuration of a prepared file for another car: the car and owner data, the car's
    // identity stamp and its map are not the prepared file's.
    const QList<Derived_Key> wizard_apart = {
        { "CAR_ID", "the new car's, not the prepared file's" },
        { "CAR_MODEL", "the new car's" },
        { "CAR_ENGINE", "the new car's" },
        { "CAR_JET", "the new car's" },
        { "DATE_MOUNTING", "the new car's" },
        { "DATE_SAVE", "the new car's" },
        { "USER_", "the new car's owner" },
        { "CAR_COMMENTS", "the new car's" },
        { "GAS_POINT_", "the wizard reads no map: the new car's map" },
        { "PETROL_POINT_", "the wizard reads no map: the new car's map" },
    };
    Check_Every_Road({ { Road::Start_Up, Road::Load, Road::Client_Search, Road::Client_Database, Road::Wizard,
                           Road::Connected_Load },
        Saved_After, [&](Road road) { return road == Road::Wizard ? wizard_apart : QList<Derived_Key> {}; } });
}
