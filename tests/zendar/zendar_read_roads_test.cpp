#include "car_file_round_trip.h"
#include "config/car_file.h"
#include "config/forms/configuration_page.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/zendar_program.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

namespace zendar_read_roads
{

using namespace car_file_round_trip;

// The roads of Zendar that read a car file, each ending in the fitter's Save over the file it read.
enum class Road { Start_Up, Load };

// The file the road saves, after it read `text`; what the fitter was told after a start-up read.
QByteArray Saved_After(Road road, const QByteArray& text, QString& told)
{
    Started_Zendar program;
    QDir(program.Base.path()).mkpath(QStringLiteral("Config"));
    const QString path = program.Base.filePath(QStringLiteral("Config/CAR9.cfg"));
    QByteArray settings = "Port_Name    /dev/ttyNOSUCH9 {}\nFull_Screen    False {}\n";
    if (road == Road::Start_Up) {
        program.Write(QStringLiteral("Config/CAR9.cfg"), text);
        settings += "CFG_File_Name CAR9.cfg {}\n";
    }
    program.Write(QStringLiteral("Zendar.ini"), settings);
    program.Context.Serial_Port_List = [] { return QStringList {}; };
    program.Start_Program();
    if (road == Road::Start_Up)
        told = program.Context.Car_File->Start_Up_Notice;
    TForm_CFG* cfg = program.Program->Windows.Form_CFG;
    program.Program->CFG_Services->Open_Dialog = [path](const QString&, const QString&) { return path; };
    program.Program->CFG_Services->Save_Dialog = [path](const QString&, const QString&) { return path; };
    cfg->show();
    if (road == Road::Load) {
        program.Write(QStringLiteral("Config/CAR9.cfg"), text);
        cfg->Page->Button_CFG_Load->click();
        QApplication::processEvents();
    }
    const QByteArray before = test_support::Read_File(path);
    cfg->Page->Button_CFG_Save->click();
    if (!test_support::Wait_Until([&] { return test_support::Read_File(path) != before; }, 8000))
        return {};
    return test_support::Read_File(path);
}

} // namespace zendar_read_roads

// Every road that reads a car file gives the fitter's Save with nothing changed the file as it was read, but for
// the keys listed (each with its reason).
TEST(Zendar_Read_Roads, EveryRoadThatReadsACarFileSavesItBackAsRead)
{
    using namespace zendar_read_roads;
    for (const Road road : { Road::Start_Up, Road::Load }) {
        for (const Car_File_Case& c : Read_Road_Files()) {
            SCOPED_TRACE(std::string(road == Road::Start_Up ? "start-up" : "Load") + ", " + c.Name);
            QString told;
            const QByteArray written = Saved_After(road, c.Text, told);
            ASSERT_FALSE(written.isEmpty());
            EXPECT_EQ(Lost_Keys(c.Text, written, Read_Road_Derived(c.Name)).join(u'\n').toStdString(), "");
            if (road == Road::Start_Up && QByteArray(c.Name).startsWith("complete")) {
                EXPECT_TRUE(told.contains(QStringLiteral("default map"))) << told.toStdString();
            }
        }
    }
}
