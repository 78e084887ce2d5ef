#include "config/car_file.h"
#include "config/forms/configuration_page.h"
#include "read_roads_table.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace zendar_read_roads
{

using namespace read_roads;

// Zendar connected to the controller of the connected roads, its configuration window opened as the fitter opens it
// (a double press on its label) and its read in.
bool Open_Connected(Started_Zendar& program, const QByteArray& settings)
{
    if (!program.Plug(Connected_Controller()) || !program.Name_Port(settings))
        return false;
    program.Start_Program();
    TForm_Zendar& window = *program.Program->Windows.Form_Zendar;
    if (!test_support::Wait_Until(
            [&] { return program.Context.Link.Link_Connected && window.Variable.Controls_Settled_Zendar; }, 20000))
        return false;
    const int reads = program.Controller->Count_Received('$');
    QTest::mouseDClick(window.Panel_Config->Label_Config, Qt::LeftButton);
    return program.Program->Windows.Form_CFG->isVisible()
        && test_support::Wait_Until([&] { return program.Controller->Count_Received('$') > reads; }, 8000)
        && Served(*program.Controller, program.Context.Link.Pending_Request);
}

// The file the road saves, after it read `text`; after a start-up read, what the fitter was told.
Saved_File Saved_After(Road road, const QByteArray& text)
{
    Started_Zendar program;
    QDir(program.Base.path()).mkpath(QStringLiteral("Config"));
    const QString path = program.Base.filePath(QStringLiteral("Config/CAR9.cfg"));
    const QByteArray settings = "Full_Screen    False {}\n";
    std::optional<QString> told;
    if (road == Road::Connected_Load) {
        if (!Open_Connected(program, settings))
            return {};
    } else {
        QByteArray offline = "Port_Name    /dev/ttyNOSUCH9 {}\n" + settings;
        if (road == Road::Start_Up) {
            program.Write(QStringLiteral("Config/CAR9.cfg"), text);
            offline += "CFG_File_Name CAR9.cfg {}\n";
        }
        program.Write(QStringLiteral("Zendar.ini"), offline);
        program.Context.Serial_Port_List = [] { return QStringList {}; };
        program.Start_Program();
        if (road == Road::Start_Up)
            told = program.Context.Car_File->Start_Up_Notice;
    }
    TForm_CFG* cfg = program.Program->Windows.Form_CFG;
    program.Program->CFG_Services->Open_Dialog = [path](const QString&, const QString&) { return path; };
    program.Program->CFG_Services->Save_Dialog = [path](const QString&, const QString&) { return path; };
    cfg->show();
    if (road != Road::Start_Up) {
        program.Write(QStringLiteral("Config/CAR9.cfg"), text);
        cfg->Page->Button_CFG_Load->click();
        QApplication::processEvents();
        if (road == Road::Connected_Load && !Served(*program.Controller, program.Context.Link.Pending_Request))
            return {};
    }
    const QByteArray before = test_support::Read_File(path);
    cfg->Page->Button_CFG_Save->click();
    if (road == Road::Connected_Load) {
        // Taken between two exchanges.
        if (!Served(*program.Controller, program.Context.Link.Pending_Request))
            return {};
    } else if (!test_support::Wait_Until([&] { return test_support::Read_File(path) != before; }, 8000)) {
        return {};
    }
    return { test_support::Read_File(path), told };
}

} // namespace zendar_read_roads

// Every road of Zendar that reads a car file gives the fitter's Save with nothing changed the file as it was read,
// but for the keys listed (each with its reason).
TEST(Zendar_Read_Roads, EveryRoadThatReadsACarFileSavesItBackAsRead)
{
    using namespace zendar_read_roads;
    Check_Every_Road({ { Road::Start_Up, Road::Load, Road::Connected_Load }, Saved_After });
}
