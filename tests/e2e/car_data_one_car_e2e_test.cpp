// The car data page shows one car: the number, the model and the owner always belong to the same car file, after a
// start, a connection to a controller that names this car, another car, a car without a file or no car at all, and
// after a Load.
#include "config/car_file.h"
#include "config/forms/cfg_client_panel.h"
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include <QLineEdit>
#include <gtest/gtest.h>

using emulator::Protocol_Class;

namespace car_data_one_car
{

QByteArray Line(const char* key, const QByteArray& value)
{
    QByteArray line = key;
    line += QByteArray(std::max<qsizetype>(1, 29 - line.size()), ' ');
    return line + value + " {}\r\n";
}

// The controller's name as it keeps it: 8 bytes, 0xFF after the end (all 0xFF: no name).
QByteArray Stored_Name(const QByteArray& name)
{
    return name + QByteArray(8 - name.size(), char(0xFF));
}

// What the page shows of the car.
struct Shown_Car {
    QString Number;
    QString Model;
    QString Owner;
    bool Editable = false;
};

std::ostream& operator<<(std::ostream& os, const Shown_Car& car)
{
    return os << "number \"" << car.Number.toStdString() << "\", model \"" << car.Model.toStdString() << "\", owner \""
              << car.Owner.toStdString() << "\"" << (car.Editable ? "" : " (greyed)");
}

// The two cars of the car folder: AB123 is the car the settings name at start, CD456 another car.
const QByteArray AB123_File = Line("PG_Temper", "30") + Line("Car_Model", "Alpha") + Line("User_Name", "Ann");
const QByteArray CD456_File = Line("PG_Temper", "31") + Line("Car_Model", "Beta") + Line("User_Name", "Bob");

// The car a number names: its model and owner as its file holds them, none for a car without a file.
Shown_Car Car_Of(const QString& number)
{
    if (number == QLatin1String("AB123"))
        return { number, QStringLiteral("Alpha"), QStringLiteral("Ann"), true };
    if (number == QLatin1String("CD456"))
        return { number, QStringLiteral("Beta"), QStringLiteral("Bob"), true };
    return { number, {}, {}, !number.isEmpty() };
}

class ViretoGAS_Car_Data : public Started_ViretoGAS
{
public:
    ViretoGAS_Car_Data()
    {
        Write(QStringLiteral("Config/AB123.cfg"), AB123_File);
        Write(QStringLiteral("Config/CD456.cfg"), CD456_File);
    }
    ~ViretoGAS_Car_Data()
    {
        Program.reset();
        Controller.reset();
    }
    QByteArray Settings(const QByteArray& port) const
    {
        return Line("Port_Name", port) + Line("Show_New_Car", "True") + Line("Show_Dialogs", "False")
            + Line("Save_by_Closed", "False") + Line("CFG_File_Name", "AB123.cfg");
    }
    void Start_Offline()
    {
        Write(QStringLiteral("ViretoGAS.ini"), Settings("/dev/no_such_vireto_port"));
        Start_Program();
        QCoreApplication::processEvents();
    }
    // Connected to a controller that calls itself `name`; true once the reading after the identification is over.
    bool Start_Connected(Protocol_Class protocol, int firmware, const QByteArray& name)
    {
        if (!Plug(QStringLiteral("Dunmar"), firmware, protocol))
            return false;
        Controller->State().Car_Name = Stored_Name(name);
        Write(QStringLiteral("ViretoGAS.ini"), Settings(Port_Name.toLocal8Bit()));
        Start_Program();
        if (!test_support::Wait_Until(
                [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 30000))
            return false;
        const int polls = Controller->Count_Received('#');
        return test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 20000);
    }
    Configuration_Page& Page() { return *Program->Windows.Form_ViretoGAS->TabSheet_Configuration; }
    Shown_Car Shown()
    {
        QCoreApplication::processEvents();
        auto* model = Page().Control_As<QLineEdit>(QStringLiteral("Edit_Car_Model"));
        return { Page().Control_As<QLineEdit>(QStringLiteral("Edit_Car_Num"))->text(), model->text(),
            Page().Control_As<QLineEdit>(QStringLiteral("Edit_User_Name"))->text(), model->isEnabled() };
    }
};

bool Same_Car(const Shown_Car& shown, const Shown_Car& expected)
{
    return shown.Number == expected.Number && shown.Model == expected.Model && shown.Owner == expected.Owner
        && shown.Editable == expected.Editable;
}

struct Connection_Case {
    Protocol_Class Protocol;
    int Firmware;
    const char* Controller_Name;
    const char* Number; // the car number the page shows afterwards
};

// Restarted with the settings naming AB123.cfg: AB123 with its model and owner.
TEST(ViretoGAS_Car_Data_E2E, AfterARestartTheNumberModelAndOwnerAreOfTheNamedFile)
{
    ViretoGAS_Car_Data program;
    program.Start_Offline();
    EXPECT_TRUE(Same_Car(program.Shown(), Car_Of(QStringLiteral("AB123")))) << program.Shown();
}

// Started with AB123.cfg named, then connected: the controller's name decides the car shown, and the model and
// owner shown are that car's.
TEST(ViretoGAS_Car_Data_E2E, AfterAConnectionTheNumberModelAndOwnerAreOfOneCar)
{
    const Connection_Case cases[] = {
        { Protocol_Class::Chained, 280, "AB123", "AB123" },
        { Protocol_Class::Chained, 280, "CD456", "CD456" },
        { Protocol_Class::Chained, 280, "EF789", "EF789" },
        { Protocol_Class::Chained, 280, "", "" },
        { Protocol_Class::Chained, 210, "CD456", "AB123" },
        { Protocol_Class::Scripted, 170, "CD456", "CD456" },
        { Protocol_Class::Scripted, 448, "AB123", "AB123" },
        { Protocol_Class::Scripted, 448, "CD456", "CD456" },
        { Protocol_Class::Scripted, 448, "", "" },
    };
    for (const Connection_Case& c : cases) {
        SCOPED_TRACE(std::string("class ") + std::to_string(int(c.Protocol)) + ", firmware "
            + std::to_string(c.Firmware) + ", controller name \"" + c.Controller_Name + "\"");
        ViretoGAS_Car_Data program;
        ASSERT_TRUE(program.Start_Connected(c.Protocol, c.Firmware, c.Controller_Name));
        const Shown_Car shown = program.Shown();
        EXPECT_TRUE(Same_Car(shown, Car_Of(QString::fromLatin1(c.Number)))) << shown;
    }
}

// A Load shows the loaded car, offline and over a controller without a car name.
TEST(ViretoGAS_Car_Data_E2E, AfterALoadTheNumberModelAndOwnerAreOfTheLoadedFile)
{
    for (const bool connected : { false, true }) {
        SCOPED_TRACE(connected ? "connected to a controller without a car name" : "offline");
        ViretoGAS_Car_Data program;
        if (connected) {
            ASSERT_TRUE(program.Start_Connected(Protocol_Class::Chained, 280, ""));
        } else {
            program.Start_Offline();
        }
        program.Context.Car_File->CFG_Set_Current_File(
            program.Base.filePath(QStringLiteral("Config")), QStringLiteral("CD456.cfg"));
        program.Page().Client().Button_CFG_LoadClick();
        // Connected, the file is read between two exchanges.
        EXPECT_TRUE(test_support::Wait_Until([&] { return program.Shown().Model == QLatin1String("Beta"); }, 20000));
        EXPECT_TRUE(Same_Car(program.Shown(), Car_Of(QStringLiteral("CD456")))) << program.Shown();
    }
}

// A controller without a car name leaves the car unnamed: the fields of the car shown before are empty, but its
// texts are not lost; the number typed again shows them, as a save under it writes them.
TEST(ViretoGAS_Car_Data_E2E, AControllerWithoutACarNameLosesNoCarText)
{
    ViretoGAS_Car_Data program;
    ASSERT_TRUE(program.Start_Connected(Protocol_Class::Scripted, 448, ""));
    EXPECT_TRUE(Same_Car(program.Shown(), Car_Of(QString()))) << program.Shown();
    EXPECT_EQ(program.Context.Configuration->Car_Model, QStringLiteral("Alpha"));
    EXPECT_EQ(program.Context.Configuration->User_Name, QStringLiteral("Ann"));
    auto* number = program.Page().Control_As<QLineEdit>(QStringLiteral("Edit_Car_Num"));
    number->setText(QStringLiteral("AB123"));
    emit number->textEdited(number->text());
    EXPECT_TRUE(Same_Car(program.Shown(), Car_Of(QStringLiteral("AB123")))) << program.Shown();
    // Emptied again, the fields empty and grey with it; nothing typed was taken from them.
    number->setText(QString());
    emit number->textEdited(number->text());
    EXPECT_TRUE(Same_Car(program.Shown(), Car_Of(QString()))) << program.Shown();
    EXPECT_EQ(program.Context.Configuration->Car_Model, QStringLiteral("Alpha"));
}

} // namespace car_data_one_car
