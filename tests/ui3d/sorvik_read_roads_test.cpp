#include "answered_file_dialogs.h"
#include "config/car_file.h"
#include "platform/forms/vector_text_box.h"
#include "question_answerer.h"
#include "read_roads_table.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/element_table.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsTextItem>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace sorvik_read_roads
{

using namespace read_roads;

// Sorvik offline, its Control window's Save and Load answered by the test.
class Sorvik_Read_Road : public Started_Sorvik
{
public:
    void Start(const QByteArray& more = {})
    {
        QDir(Base.path()).mkpath(QStringLiteral("Config"));
        Write(QStringLiteral("Sorvik.ini"), "Port_Name  /dev/ttyNOSUCH9 {}\nSearch_Port False {}\n" + more);
        Context.Serial_Port_List = [] { return QStringList {}; };
        Start_Program();
        Program->Tools_3D->Dialog_Answers = &Dialogs;
    }
    // Connected to the emulator's 4.48 controller of the scripted class (a power input, six map points), polling.
    bool Start_Connected()
    {
        QDir(Base.path()).mkpath(QStringLiteral("Config"));
        if (!Plug(
                emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted))
            || !Name_Port())
            return false;
        Start_Program();
        Program->Tools_3D->Dialog_Answers = &Dialogs;
        return test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 30000);
    }
    QString Car_Path() const { return Base.filePath(QStringLiteral("Config/CAR9.cfg")); }
    void Load()
    {
        Dialogs.Open_Path = Car_Path();
        Program->Tools_3D->Open_Car_File();
    }
    void Save()
    {
        Dialogs.Save_Path = Car_Path();
        Program->Tools_3D->Save_Car_File_As();
    }
    // The configuration window's search box (page 14, text box 131), typed into as the fitter does.
    bool Search(const QString& text)
    {
        TForm_3D_CFG& window = *Program->Form_3D_CFG;
        window.Open_3D_CFG_Window(true, false, 1);
        window.Select_Menu_Item(14);
        if (!test_support::Wait_Until([&] { return window.isVisible() && window.Model().Current_Page_Id == 14; }, 2000))
            return false;
        auto* box = dynamic_cast<Vector_Text_Box*>(window.Item_Of(
            Pool_Of(Object_Kind::Text_Box), window.Model().Table.Find_Object(131, Object_Kind::Text_Box)));
        if (!box)
            return false;
        const QPoint centre = window.mapFromScene(box->mapToScene(box->boundingRect().center()));
        QTest::mousePress(window.viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(window.viewport(), Qt::LeftButton, {}, centre);
        for (QGraphicsItem* child : box->childItems())
            if (auto* editor = dynamic_cast<QGraphicsTextItem*>(child))
                editor->document()->setPlainText(text);
        QApplication::processEvents();
        window.close();
        return true;
    }
    Answered_File_Dialogs Dialogs;
};

// The file the road saves, after it read `text`, and what the fitter was told after the read.
Saved_File Saved_After(Road road, const QByteArray& text)
{
    Sorvik_Read_Road program;
    QString told;
    switch (road) {
    case Road::Start_Up:
        QDir(program.Base.path()).mkpath(QStringLiteral("Config"));
        program.Write(QStringLiteral("Config/CAR9.cfg"), text);
        program.Start("CFG_File_Name CAR9.cfg {}\n");
        told = program.Context.Car_File->Start_Up_Notice;
        break;
    case Road::Load:
        program.Start();
        program.Write(QStringLiteral("Config/CAR9.cfg"), text);
        program.Load();
        told = program.Program->Last_Message_Text;
        break;
    case Road::Client_Search:
        program.Start();
        program.Write(QStringLiteral("Config/CAR9.cfg"), text);
        if (!program.Search(QStringLiteral("CAR9")) || program.Context.Configuration->Car_Name != "CAR9")
            return {};
        program.Load();
        told = program.Program->Last_Message_Text;
        break;
    case Road::Connected_Load: {
        // Over a connected controller the load's question names what differs, and is answered No.
        if (!program.Start_Connected())
            return {};
        program.Write(QStringLiteral("Config/CAR9.cfg"), text);
        {
            Question_Answerer no(QMessageBox::No);
            program.Load();
            if (no.Asked.size() != 1)
                return {};
        }
        // The Save waits for the link's next reply.
        program.Save();
        if (!Served(*program.Controller, program.Context.Link.Pending_Request))
            return {};
        return { test_support::Read_File(program.Car_Path()), std::nullopt };
    }
    default:
        return {};
    }
    program.Save();
    return { test_support::Read_File(program.Car_Path()), told };
}

} // namespace sorvik_read_roads

// Every road of Sorvik that reads a car file gives the fitter's Save with nothing changed the file as it was read, but
// for the keys listed (each with its reason).
TEST(Sorvik_Read_Roads, EveryRoadThatReadsACarFileSavesItBackAsRead)
{
    using namespace sorvik_read_roads;
    Check_Every_Road({ { Road::Start_Up, Road::Load, Road::Client_Search, Road::Connected_Load }, Saved_After,
        [](Road) { return QList<Derived_Key> {}; }, Key_File_Variant::Sorvik });
}
