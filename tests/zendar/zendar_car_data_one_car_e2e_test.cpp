// Zendar's configuration window shows one car: the number, the model and the owner belong to the same car file,
// after a start and after a connection to a controller that names this car, another car or no car at all.
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace zendar_car_data_one_car
{

using emulator::Protocol_Class;

struct Shown_Car {
    QString Number;
    QString Model;
    QString Owner;
    bool Editable = false;
    bool operator==(const Shown_Car&) const = default;
};

void PrintTo(const Shown_Car& car, std::ostream* os)
{
    *os << "number \"" << car.Number.toStdString() << "\", model \"" << car.Model.toStdString() << "\", owner \""
        << car.Owner.toStdString() << "\"" << (car.Editable ? "" : " (greyed)");
}

// AB123 is the car the settings name at start, CD456 another car; a number without a file has no model or owner.
Shown_Car Car_Of(const QString& number)
{
    if (number == QLatin1String("AB123"))
        return { number, QStringLiteral("Alpha"), QStringLiteral("Ann"), true };
    if (number == QLatin1String("CD456"))
        return { number, QStringLiteral("Beta"), QStringLiteral("Bob"), true };
    return { number, {}, {}, !number.isEmpty() };
}

class Zendar_Car_Data : public Started_Zendar
{
public:
    Zendar_Car_Data()
    {
        QDir(Base.path()).mkpath(QStringLiteral("Config"));
        Write(QStringLiteral("Config/AB123.cfg"), "PG_Temper 30 {}\nCar_Model Alpha {}\nUser_Name Ann {}\n");
        Write(QStringLiteral("Config/CD456.cfg"), "PG_Temper 31 {}\nCar_Model Beta {}\nUser_Name Bob {}\n");
    }
    ~Zendar_Car_Data()
    {
        Program.reset();
        Controller.reset();
    }
    // Connected to a controller of class 0x35 that calls itself `name`, once the reading after the identification
    // is over.
    bool Start_Connected(const QByteArray& name)
    {
        if (!Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained))
            return false;
        Controller->State().Car_Name = name + QByteArray(8 - name.size(), char(0xFF));
        if (!Name_Port("Full_Screen False {}\nReply_Delay 5 {}\nCFG_File_Name AB123.cfg {}\n"))
            return false;
        Start_Program();
        if (!test_support::Wait_Until(
                [&] {
                    return Context.Link.Link_Connected
                        && Program->Windows.Form_Zendar->Variable.Controls_Settled_Zendar;
                },
                20000))
            return false;
        const int polls = Controller->Count_Received('#');
        return test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 20000);
    }
    Shown_Car Shown()
    {
        Configuration_Page& page = *Program->Windows.Form_CFG->Page;
        QCoreApplication::processEvents();
        auto* model = page.Control_As<QLineEdit>(QStringLiteral("Edit_Car_Model"));
        return { page.Control_As<QLineEdit>(QStringLiteral("Edit_Car_Num"))->text(), model->text(),
            page.Control_As<QLineEdit>(QStringLiteral("Edit_User_Name"))->text(), model->isEnabled() };
    }
};

TEST(Zendar_Car_Data_E2E, AfterAConnectionTheNumberModelAndOwnerAreOfOneCar)
{
    for (const char* name : { "AB123", "CD456", "EF789", "" }) {
        SCOPED_TRACE(std::string("controller name \"") + name + "\"");
        Zendar_Car_Data program;
        ASSERT_TRUE(program.Start_Connected(name));
        EXPECT_EQ(program.Shown(), Car_Of(QString::fromLatin1(name)));
    }
}

} // namespace zendar_car_data_one_car
