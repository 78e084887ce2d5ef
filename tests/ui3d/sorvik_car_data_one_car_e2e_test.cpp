// Sorvik's car page shows one car: the number, the model and the owner always belong to the same car file, after a
// start, a connection to a controller that names this car, another car, a car without a file or no car at all, and
// after a Load.
#include "answered_file_dialogs.h"
#include "config/car_file.h"
#include "controller_emulator/controller_emulator.h"
#include "monkey_run.h"
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_text_box.h"
#include "question_answerer.h"
#include "screenshots.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/element_table.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsTextItem>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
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
    // The controller unplugged and plugged back at the same port; true once the link polls again.
    bool Replug()
    {
        Controller->Vanish();
        if (!test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 20000))
            return false;
        if (!Controller->Open(nullptr))
            return false;
        QFile::remove(Port_Name);
        if (!QFile::link(Controller->Device_Path(), Port_Name))
            return false;
        Controller->Clear_Records();
        if (!test_support::Wait_Until(
                [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 30000))
            return false;
        const int polls = Controller->Count_Received('#');
        return test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 20000);
    }
    // The car file CD456.cfg loaded through the Control window, the question after it answered; the question asked.
    // With pictures wanted, the screen is kept as it shows the question.
    QString Load_CD456(QMessageBox::StandardButton answer)
    {
        Dialogs.Open_Path = Base.filePath(QStringLiteral("Config/CD456.cfg"));
        QStringList asked;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !box->button(answer))
                return;
            asked << box->text();
            if (QScreen* screen = box->screen(); screen && test_support::Screenshots_Wanted()) {
                // The box painted on the screen first.
                answerer.stop();
                QTest::qWait(300);
                test_support::Keep_Picture(screen->grabWindow(0),
                    QStringLiteral("sorvik_loaded_question_%1x%2.png")
                        .arg(screen->size().width())
                        .arg(screen->size().height()));
            }
            box->button(answer)->click();
        });
        answerer.start(10);
        Program->Tools_3D->Open_Car_File();
        return asked.size() == 1 ? asked[0] : QStringLiteral("(asked %1 times)").arg(asked.size());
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

// The whole-form car-name frame of the scripted class as the controller's protocol defines it: class 0x17, command
// '-' (0x2D), the 8 characters of the name from byte 2 padded with 0xFF, and the 8-bit sum of the 10 bytes before it.
QByteArray Whole_Car_Name_Frame(const QByteArray& name)
{
    QByteArray frame("\x17\x2D", 2);
    frame += name + QByteArray(8 - name.size(), char(0xFF));
    int sum = 0;
    for (const char c : frame)
        sum += uint8_t(c);
    frame += char(sum & 0xFF);
    return frame;
}

// The bulk announcement that goes before it: class 0x17, '1', p1 0x31, p2 the length of the next frame (11), sum.
QByteArray Announcement_Of_Eleven()
{
    return QByteArray("\x17\x31\x31\x0B", 4) + char((0x17 + 0x31 + 0x31 + 0x0B) & 0xFF);
}

std::vector<QByteArray> Name_Frames(const emulator::Controller_Emulator& controller)
{
    std::vector<QByteArray> frames;
    for (const QByteArray& f : controller.Received_Frames())
        if (f.size() > 2 && f[1] == '-')
            frames.push_back(f);
    return frames;
}

// A car file loaded over a controller without a car name, Yes to "Write them to the controller now?": the question
// names the car name that goes with the configuration, the controller takes the car number as its name (one whole
// '-' frame behind its announcement, before the configuration's bulk frames), and after an unplug and a replug the
// car page still shows that car with its model and owner: nothing of the fitter's car data is lost.
TEST(Sorvik_Car_Data_E2E, AConnectedLoadWrittenWithYesNamesTheControllerAfterTheCar)
{
    Sorvik_Car_Data program;
    ASSERT_TRUE(program.Start_Connected(Protocol_Class::Scripted, 448, ""));
    program.Controller->Clear_Records();
    const QString asked = program.Load_CD456(QMessageBox::Yes);
    EXPECT_TRUE(asked.contains(QStringLiteral("Write them to the controller now?"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("car name: CD456 is written (controller: none)"))) << asked.toStdString();
    Program_Context& context = program.Context;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return !context.Car_File->Untransmitted && context.Link.Pending_Request == 0; }, 30000));
    EXPECT_TRUE(test_support::Wait_Until(
        [&] { return program.Controller->State().Car_Name == QByteArray("CD456\xFF\xFF\xFF"); }, 20000))
        << program.Controller->State().Car_Name.toHex(' ').data();
    // The name's write on the wire. (Without it the test goes on: the replug shows what its lack costs.)
    const std::vector<QByteArray> frames = program.Controller->Received_Frames();
    const auto name_at
        = std::find_if(frames.begin(), frames.end(), [](const QByteArray& f) { return f.size() > 2 && f[1] == '-'; });
    EXPECT_EQ(Name_Frames(*program.Controller).size(), 1u);
    if (name_at != frames.end() && name_at != frames.begin()) {
        EXPECT_EQ(name_at->toHex(' ').toStdString(), Whole_Car_Name_Frame("CD456").toHex(' ').toStdString());
        EXPECT_EQ((name_at - 1)->toHex(' ').toStdString(), Announcement_Of_Eleven().toHex(' ').toStdString());
        EXPECT_TRUE(std::any_of(name_at, frames.end(), [](const QByteArray& f) { return f.size() > 2 && f[1] == '2'; }))
            << "the configuration follows the name";
    }

    ASSERT_TRUE(program.Replug());
    EXPECT_EQ(program.Controller->State().Car_Name, QByteArray("CD456\xFF\xFF\xFF"));
    EXPECT_EQ(program.Shown(), Car_Of(QStringLiteral("CD456")));
}

// No to the question after the load writes nothing, the car name neither (the emulator's log of every frame since the
// load); the diagram node step that would write the loaded data asks again, naming the car name; No again writes
// nothing; Yes at the next step writes the car name with the loaded data, and the controller reads back that name.
// The Yes writes the configuration, the map and the factors once each: the step's curve goes with them, not in a
// second write of the same blocks.
TEST(Sorvik_Car_Data_E2E, NoAfterAConnectedLoadWritesNoCarNameUntilAStepIsAnsweredYes)
{
    Sorvik_Car_Data program;
    ASSERT_TRUE(program.Start_Connected(Protocol_Class::Scripted, 448, "EF789"));
    program.Controller->Clear_Records();
    const QString asked = program.Load_CD456(QMessageBox::No);
    EXPECT_TRUE(asked.contains(QStringLiteral("car name: CD456 is written (controller: EF789)")))
        << asked.toStdString();

    Diagram_View_3D& diagram = *program.Program->Diagram->View;
    const auto step_node = [&] {
        Vector_Circle* c = diagram.Node_Circles[3];
        emit c->Mouse_Down(Qt::LeftButton, { 7, 7 });
        emit c->Mouse_Move(Qt::LeftButton, QPointF(7, -13));
        emit c->Mouse_Up(Qt::LeftButton, QPointF(7, -13));
    };
    {
        Question_Answerer no(QMessageBox::No);
        step_node();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !no.Asked.isEmpty(); }, 10000)) << "the step asks first";
        EXPECT_TRUE(no.Asked[0].contains(QStringLiteral("car name: CD456 is written (controller: EF789)")))
            << no.Asked[0].toStdString();
    }
    const int polls = program.Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return program.Controller->Count_Received('#') >= polls + 5; }, 20000));
    for (const QByteArray& f : program.Controller->Received_Frames())
        EXPECT_FALSE(Monkey_Is_Write_Frame(f)) << "a write reached the controller: " << f.toHex(' ').data();
    EXPECT_EQ(program.Controller->State().Car_Name, QByteArray("EF789\xFF\xFF\xFF"));

    ASSERT_TRUE(test_support::Wait_Until([&] { return !diagram.Phases.Input_Locked(); }, 5000));
    {
        Question_Answerer yes(QMessageBox::Yes);
        step_node();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !yes.Asked.isEmpty(); }, 10000));
    }
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return program.Controller->State().Car_Name == QByteArray("CD456\xFF\xFF\xFF"); }, 20000))
        << program.Controller->State().Car_Name.toHex(' ').data();
    const std::vector<QByteArray> names = Name_Frames(*program.Controller);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].toHex(' ').toStdString(), Whole_Car_Name_Frame("CD456").toHex(' ').toStdString());

    // Every write the Yes started is over: a few polls with nothing pending.
    Program_Context& context = program.Context;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return !context.Car_File->Untransmitted && context.Link.Pending_Request == 0; }, 30000));
    const int settled = program.Controller->Count_Received('#');
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return program.Controller->Count_Received('#') >= settled + 5; }, 20000));
    // The blocks by their bulk commands: '2' the configuration, '3' the map, '4' the injector factors.
    for (const char block : { '2', '3', '4' }) {
        int frames = 0;
        for (const QByteArray& f : program.Controller->Received_Frames())
            frames += f.size() > 2 && f[1] == block;
        EXPECT_EQ(frames, 1) << "block '" << block << "'";
    }
}

// Backspacing over the car number to type it again loses nothing: the car and owner data stay on the pages, and
// Save writes them into the car file as they were.
TEST(Sorvik_Car_Data_E2E, ARetypedCarNumberKeepsTheCarAndOwnerDataThatSaveWrites)
{
    Sorvik_Car_Data program;
    program.Start_Offline();
    ASSERT_EQ(program.Shown(), Car_Of(QStringLiteral("AB123")));
    TForm_3D_CFG& window = *program.Program->Form_3D_CFG;
    window.Open_3D_CFG_Window(true, false, 1);
    window.Select_Menu_Item(14);
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return window.isVisible() && window.Model().Current_Page_Id == 14; }, 4000));
    auto* box = dynamic_cast<Vector_Text_Box*>(window.Item_Of(
        Pool_Of(Object_Kind::Text_Box), window.Model().Table.Find_Object(Element_Car_Num, Object_Kind::Text_Box)));
    ASSERT_NE(box, nullptr);
    QGraphicsTextItem* editor = nullptr;
    for (QGraphicsItem* child : box->childItems())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(child))
            editor = text;
    ASSERT_NE(editor, nullptr);
    // Each key as the editor takes it: five Backspaces, then the number again.
    QTextCursor cursor(editor->document());
    cursor.movePosition(QTextCursor::End);
    for (int i = 0; i < 5; ++i)
        cursor.deletePreviousChar();
    ASSERT_TRUE(box->Text().isEmpty());
    for (const QChar c : QStringLiteral("AB123"))
        cursor.insertText(QString(c));
    window.close();
    EXPECT_EQ(program.Shown(), Car_Of(QStringLiteral("AB123")));

    const QString path = program.Base.filePath(QStringLiteral("Config/AB123.cfg"));
    program.Dialogs.Save_Path = path;
    {
        Question_Answerer yes(QMessageBox::Yes);
        program.Program->Tools_3D->Save_Car_File_As();
    }
    const QByteArray saved = test_support::Read_File(path);
    EXPECT_TRUE(saved.contains("Car_Model") && saved.contains("Alpha")) << saved.data();
    EXPECT_TRUE(saved.contains("User_Name") && saved.contains("Ann")) << saved.data();
}

} // namespace sorvik_car_data_one_car
