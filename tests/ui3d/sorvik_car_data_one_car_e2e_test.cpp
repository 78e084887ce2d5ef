// Sorvik's car page shows one car: the number, the model and the owner always belong to the same car file, after a
// start, a connection to a controller that names this car, another car, a car without a file or no car at all, and
// after a Load.
#include "answered_file_dialogs.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_text_box.h"
#include "question_answerer.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/element_table.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QDir>
#include <gtest/gtest.h>

namespace sorvik_car_data_one_car
{

using emulator::Protocol_Class;

// The two cars of the car folder: AB123 is the car the settings name at start, CD456 another car.
const QByteArray AB123_File = "PG_Temper 30 {}\nCar_Model Alpha {}\nUser_Name Ann {}\n";
const QByteArray CD456_File = "PG_Temper 31 {}\nCar_Model Beta {}\nUser_Name Bob {}\n";

struct Shown_Car {
    QString Number;
    QString Model;
    QString Owner;
    bool operator==(const Shown_Car&) const = default;
};

void PrintTo(const Shown_Car& car, std::ostream* os)
{
    *os << "number \"" << car.Number.toStdString() << "\", model \"" << car.Model.toStdString() << "\", owner \""
        << car.Owner.toStdString() << "\"";
}

// The car a number names: its model and owner as its file holds them, none for a car without a file.
Shown_Car Car_Of(const QString& number)
{
    if (number == QLatin1String("AB123"))
        return { number, QStringLiteral("Alpha"), QStringLiteral("Ann") };
    if (number == QLatin1String("CD456"))
        return { number, QStringLiteral("Beta"), QStringLiteral("Bob") };
    return { number, {}, {} };
}

class Sorvik_Car_Data : public Started_Sorvik
{
public:
    Sorvik_Car_Data()
    {
        QDir(Base.path()).mkpath(QStringLiteral("Config"));
        Write(QStringLiteral("Config/AB123.cfg"), AB123_File);
        Write(QStringLiteral("Config/CD456.cfg"), CD456_File);
    }
    ~Sorvik_Car_Data()
    {
        Program.reset();
        Controller.reset();
    }
    void Start_Offline()
    {
        Write(QStringLiteral("Sorvik.ini"),
            "Port_Name  /dev/ttyNOSUCH9 {}\nSearch_Port False {}\nCFG_File_Name AB123.cfg {}\n");
        Context.Serial_Port_List = [] { return QStringList {}; };
        Start_Program();
        Program->Tools_3D->Dialog_Answers = &Dialogs;
    }
    // Connected to a controller that calls itself `name`; true once the link polls.
    bool Start_Connected(Protocol_Class protocol, int firmware, const QByteArray& name)
    {
        if (!Plug(QStringLiteral("Dunmar"), firmware, protocol))
            return false;
        Controller->State().Car_Name = name + QByteArray(8 - name.size(), char(0xFF));
        if (!Name_Port("CFG_File_Name AB123.cfg {}\n"))
            return false;
        Start_Program();
        Program->Tools_3D->Dialog_Answers = &Dialogs;
        if (!test_support::Wait_Until(
                [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 30000))
            return false;
        const int polls = Controller->Count_Received('#');
        return test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 20000);
    }
    // The car page (14) and the owner page (15) as the fitter opens them.
    Shown_Car Shown()
    {
        TForm_3D_CFG& window = *Program->Form_3D_CFG;
        const auto text = [&](int page, int id) {
            window.Open_3D_CFG_Window(true, false, 1);
            window.Select_Menu_Item(page);
            EXPECT_TRUE(test_support::Wait_Until(
                [&] { return window.isVisible() && window.Model().Current_Page_Id == page; }, 4000));
            auto* box = dynamic_cast<Vector_Text_Box*>(window.Item_Of(
                Pool_Of(Object_Kind::Text_Box), window.Model().Table.Find_Object(id, Object_Kind::Text_Box)));
            const QString shown = box ? box->Text() : QStringLiteral("(no box)");
            window.close();
            return shown;
        };
        Shown_Car car;
        car.Number = text(14, 120);
        car.Model = text(14, 121);
        car.Owner = text(15, 126);
        return car;
    }
    Answered_File_Dialogs Dialogs;
};

TEST(Sorvik_Car_Data_E2E, AfterARestartTheNumberModelAndOwnerAreOfTheNamedFile)
{
    Sorvik_Car_Data program;
    program.Start_Offline();
    EXPECT_EQ(program.Shown(), Car_Of(QStringLiteral("AB123")));
    // A Load of another car shows that car.
    program.Dialogs.Open_Path = program.Base.filePath(QStringLiteral("Config/CD456.cfg"));
    program.Program->Tools_3D->Open_Car_File();
    EXPECT_EQ(program.Shown(), Car_Of(QStringLiteral("CD456")));
}

// Started with AB123.cfg named, then connected: the number shown is the controller's car name where Sorvik reads it
// (class 0x17; over class 0x35 it reads none and the start's car stays), and the model and owner are that car's.
TEST(Sorvik_Car_Data_E2E, AfterAConnectionTheNumberModelAndOwnerAreOfOneCar)
{
    struct Connection_Case {
        Protocol_Class Protocol;
        int Firmware;
        const char* Controller_Name;
        const char* Number;
    };
    const Connection_Case cases[] = {
        { Protocol_Class::Scripted, 448, "AB123", "AB123" },
        { Protocol_Class::Scripted, 448, "CD456", "CD456" },
        { Protocol_Class::Scripted, 448, "EF789", "EF789" },
        { Protocol_Class::Scripted, 448, "", "" },
        { Protocol_Class::Chained, 280, "CD456", "AB123" },
        { Protocol_Class::Chained, 280, "", "AB123" },
    };
    for (const Connection_Case& c : cases) {
        SCOPED_TRACE(std::string("class ") + std::to_string(int(c.Protocol)) + ", controller name \""
            + c.Controller_Name + "\"");
        Sorvik_Car_Data program;
        ASSERT_TRUE(program.Start_Connected(c.Protocol, c.Firmware, c.Controller_Name));
        EXPECT_EQ(program.Shown(), Car_Of(QString::fromLatin1(c.Number)));
    }
}

} // namespace sorvik_car_data_one_car
