// Zendar on a class-0x35 controller: a car number edited to that of an existing car file, a value changed and sent.
// The save after the write asks whether to overwrite the file; whatever file the fitter keeps (the number's on Yes,
// the one chosen on No), the controller afterwards calls itself by that file's name.
#include "config/forms/configuration_page.h"
#include "config/key_file.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/cfg_up_down.h"
#include "question_answerer.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/zendar_program.h"
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

using emulator::Protocol_Class;

namespace
{

// Pads the key with spaces to column 29: PG_Temper has 9 characters and gets 20. A key of 29 or
// more still gets one space, so key and value never run together.
QByteArray Car_Line(const char* key, const QByteArray& value)
{
    QByteArray line = key;
    line += QByteArray(std::max<qsizetype>(1, 29 - line.size()), ' ');
    return line + value + " {}\r\n";
}

// A file that can't be loaded and a key that isn't there both give "(none)", so a wait that
// compares the value simply goes on until the save is done.
QByteArray Car_File_Value(const QString& path, const char* key)
{
    Key_File file;
    if (!file.Key_File_Load(path) || !file.Key_File_Find(key))
        return "(none)";
    return file.Key_File_Value.trimmed();
}

// The name as the controller holds it, filled up to 8 bytes with 0xFF: AB123 is followed by three
// of them. Names here must not be longer than 8.
QByteArray Kept_Name(const QByteArray& name)
{
    return name + QByteArray(8 - name.size(), char(0xFF));
}

struct Zendar_Answer_Case {
    const char* Name;
    QMessageBox::StandardButton Answer;
    const char* Kept_File;
};

void PrintTo(const Zendar_Answer_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Zendar_Car_Name_E2E : public ::testing::TestWithParam<Zendar_Answer_Case>, protected Started_Zendar
{
protected:
    // The program goes before the controller, so it is not left running against a port whose other
    // end has gone.
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
    QString Car_Path(const char* file) const { return QDir(Context.Car_File->Car_Folder()).filePath(file); }
};

} // namespace

TEST_P(Zendar_Car_Name_E2E, TheControllerTakesTheNameOfTheFileKept)
{
    const Zendar_Answer_Case& c = GetParam();
    ASSERT_TRUE(Plug(QStringLiteral("Dunmar"), 280, Protocol_Class::Chained)) << Plug_Error.toStdString();
    // Set before the start, so that this is the name the program reads on connecting; the wait
    // below relies on it.
    Controller->State().Car_Name = Kept_Name("AB123");
    ASSERT_TRUE(Name_Port("Full_Screen    False {}\nTransmit_Now    True {}\n"));
    Start_Program();
    TForm_CFG* cfg = Program->Windows.Form_CFG;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Context.Configuration->Car_Name == "AB123"; }, 20000));
    // Three more '#' commands after the connection show that regular polling is under way before
    // files and fields are changed.
    const int settled = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= settled + 3; }, 20000));
    ASSERT_TRUE(QDir().mkpath(Context.Car_File->Car_Folder()));
    // The file holds no PG_RPM, so finding that key in it later proves that the save wrote it.
    // Write() takes a path relative to the base folder, hence the conversion.
    ASSERT_TRUE(Write(QDir(Base.path()).relativeFilePath(Car_Path("CD456.cfg")), Car_Line("PG_Temper", "31")));
    const QByteArray other_before = test_support::Read_File(Car_Path("CD456.cfg"));
    Program->CFG_Services->Save_Dialog = [this](const QString&, const QString&) { return Car_Path("EF789.cfg"); };
    cfg->show();

    // Must exist before Transmit is clicked, because the overwrite question comes up as a result
    // of it.
    Question_Answerer answer(c.Answer);
    auto* number = cfg->Page->Control_As<QLineEdit>(QStringLiteral("Edit_Car_Num"));
    number->setText(QStringLiteral("CD456"));
    // QLineEdit does not emit textEdited on setText(), so the signal of a typed change is sent by
    // hand.
    emit number->textEdited(number->text());
    cfg->Page->Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_RPM"))->Step(true);
    // Taken after the step, as this is the value the kept file must end up with.
    const int stepped = Context.Configuration->PG_RPM;
    // The configuration window's changes go out with its Transmit (the car number first, as the controller's name).
    cfg->Page->Button_CFG_Transmitt->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return answer.Asked.size() == 1; }, 20000));
    EXPECT_TRUE(answer.Asked[0].contains(QStringLiteral("CD456.cfg"))) << answer.Asked[0].toStdString();
    // Cuts off ".cfg", so CD456.cfg gives CD456, which is then compared in its padded form.
    const QByteArray kept = QByteArray(c.Kept_File).chopped(4);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Car_Name == Kept_Name(kept); }, 20000))
        << Controller->State().Car_Name.toHex().toStdString();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Car_File_Value(Car_Path(c.Kept_File), "PG_RPM") == QByteArray::number(stepped); }, 20000));
    // On No the existing file must stay the same byte for byte; on Yes it is the one overwritten,
    // so there is nothing to compare.
    if (c.Answer == QMessageBox::No) {
        EXPECT_EQ(test_support::Read_File(Car_Path("CD456.cfg")), other_before);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, Zendar_Car_Name_E2E,
    ::testing::Values(Zendar_Answer_Case { "Yes", QMessageBox::Yes, "CD456.cfg" },
        Zendar_Answer_Case { "No", QMessageBox::No, "EF789.cfg" }),
    [](const ::testing::TestParamInfo<Zendar_Answer_Case>& info) { return std::string(info.param.Name); });
