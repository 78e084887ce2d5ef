#include "car_file_round_trip.h"
#include "config/car_file.h"
#include "config/forms/configuration_page.h"
#include "config/forms/form_dtb.h"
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

namespace read_roads
{

using namespace car_file_round_trip;

QByteArray Line(const char* key, const QByteArray& value)
{
    QByteArray line = key;
    line += QByteArray(std::max<qsizetype>(1, 29 - line.size()), ' ');
    return line + value + " {}\r\n";
}

// The roads of ViretoGAS that read a car file, each ending in the fitter's Save of the car file it read.
enum class Road { Start_Up, Load, Client_Search, Client_Database, Wizard };

const char* Road_Name(Road road)
{
    switch (road) {
    case Road::Start_Up:
        return "start-up";
    case Road::Load:
        return "Load";
    case Road::Client_Search:
        return "client search, then Load";
    case Road::Client_Database:
        return "client database's Load";
    case Road::Wizard:
        return "wizard's Load";
    }
    return "";
}

// ViretoGAS offline in a fresh base folder, dialogs off: Load and Save take the current car file.
class ViretoGAS_Read_Road : public Started_ViretoGAS
{
public:
    void Start(const QByteArray& more = {})
    {
        Write(QStringLiteral("ViretoGAS.ini"),
            Line("Port_Name", "/dev/no_such_vireto_port") + Line("Show_New_Car", "True") + Line("Show_Dialogs", "False")
                + Line("Save_Load_Data", "True") + Line("Save_by_Closed", "False") + more);
        Start_Program();
        QCoreApplication::processEvents();
    }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    Configuration_Page& Page() { return *Window().TabSheet_Configuration; }
    QString Car_Path(const char* name) const { return Base.filePath(QStringLiteral("Config/") + name); }
    void Set_Current(const QString& name)
    {
        Context.Car_File->CFG_Set_Current_File(Base.filePath(QStringLiteral("Config")), name);
    }
};

// The file the road saves, after it read `text`.
QByteArray Saved_After(Road road, const QByteArray& text, QString& notice)
{
    ViretoGAS_Read_Road program;
    const QString in = program.Car_Path("CAR9.cfg");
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
    }
    program.Window().PageControl_ViretoGAS->setCurrentWidget(&program.Page());
    program.Page().Client().Button_CFG_SaveClick();
    QCoreApplication::processEvents();
    return test_support::Read_File(in);
}

} // namespace read_roads

// Every road that reads a car file gives the fitter's Save with nothing changed the file as it was read, but for
// the keys listed (each with its reason); what the program had to change is named to the fitter.
TEST(ViretoGAS_Read_Roads_E2E, EveryRoadThatReadsACarFileSavesItBackAsRead)
{
    using namespace read_roads;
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
    for (const Road road : { Road::Start_Up, Road::Load, Road::Client_Search, Road::Client_Database, Road::Wizard }) {
        for (const Car_File_Case& c : Read_Road_Files()) {
            SCOPED_TRACE(std::string(Road_Name(road)) + ", " + c.Name);
            QString notice;
            const QByteArray written = Saved_After(road, c.Text, notice);
            ASSERT_FALSE(written.isEmpty());
            QList<Derived_Key> derived = Read_Road_Derived(c.Name);
            if (road == Road::Wizard)
                derived += wizard_apart;
            EXPECT_EQ(Lost_Keys(c.Text, written, derived).join(u'\n').toStdString(), "");
            if (road == Road::Start_Up && QByteArray(c.Name).startsWith("complete")) {
                EXPECT_TRUE(notice.contains(QStringLiteral("default map"))) << notice.toStdString();
            }
        }
    }
}
