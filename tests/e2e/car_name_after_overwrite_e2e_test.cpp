// A car number edited to that of an existing car file, then a value written: the save after the write asks first
// whether to overwrite the file. Whatever file the fitter keeps, the controller afterwards calls itself by that
// file's name, so that the next connection opens the file of this car and no other.
#include "config/forms/cfg_client_panel.h"
#include "config/forms/configuration_page.h"
#include "config/key_file.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/cfg_up_down.h"
#include "question_answerer.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using emulator::Protocol_Class;

namespace
{

QByteArray Line(const char* key, const QByteArray& value)
{
    QByteArray line = key;
    line += QByteArray(std::max<qsizetype>(1, 29 - line.size()), ' ');
    return line + value + " {}\r\n";
}

QByteArray File_Value(const QString& path, const char* key)
{
    Key_File file;
    if (!file.Key_File_Load(path) || !file.Key_File_Find(key))
        return "(none)";
    return file.Key_File_Value.trimmed();
}

// The controller's name as it keeps it: 8 bytes, 0xFF after the end.
QByteArray Stored_Name(const QByteArray& name)
{
    return name + QByteArray(8 - name.size(), char(0xFF));
}

struct Answer_Case {
    const char* Name;
    Protocol_Class Protocol;
    int Firmware;
    QMessageBox::StandardButton Answer;
    const char* Kept_File; // the car file the fitter keeps: the one of the number (Yes) or the one chosen (No)
};

void PrintTo(const Answer_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Car_Name_After_Overwrite_E2E : public ::testing::TestWithParam<Answer_Case>, protected Started_ViretoGAS
{
protected:
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
    // The controller calls itself AB123; the car folder holds AB123.cfg and the file of another car, CD456.cfg.
    void Connect(Protocol_Class protocol, int firmware)
    {
        ASSERT_TRUE(Plug(QStringLiteral("Dunmar"), firmware, protocol)) << Plug_Error.toStdString();
        Controller->State().Car_Name = Stored_Name("AB123");
        ASSERT_TRUE(Write(QStringLiteral("Config/AB123.cfg"), Line("PG_Temper", "30")));
        ASSERT_TRUE(Write(QStringLiteral("Config/CD456.cfg"), Line("PG_Temper", "31") + Line("PG_RPM", "1100")));
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
            Line("Port_Name", Port_Name.toLocal8Bit()) + Line("Show_New_Car", "True") + Line("Show_Dialogs", "False")
                + Line("Save_by_Closed", "False") + Line("Transmit_Now", "True")));
        Start_Program();
        Window = Program->Windows.Form_ViretoGAS;
        Page = Window->TabSheet_Configuration;
        Window->show();
        Window->PageControl_ViretoGAS->setCurrentWidget(Page);
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Context.Configuration->Car_Name == "AB123"; }, 20000));
        // The reading after the identification is over: the link polls.
        const int polls = Controller->Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 20000));
    }
    // The fitter types the number of the other car and steps one value, which goes out at once.
    void Renumber_And_Change_A_Value()
    {
        auto* number = Page->Control_As<QLineEdit>(QStringLiteral("Edit_Car_Num"));
        number->setText(QStringLiteral("CD456"));
        emit number->textEdited(number->text());
        Stepped_Rpm = Context.Configuration->PG_RPM;
        Page->Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_RPM"))->Step(true);
        ASSERT_NE(Context.Configuration->PG_RPM, Stepped_Rpm);
        Stepped_Rpm = Context.Configuration->PG_RPM;
    }
    QString Car_Path(const char* file) const { return Base.filePath(QStringLiteral("Config/") + file); }
    // The car-name frames ('-' in class 0x35) the controller received from record `from` on.
    int Name_Frames(size_t from) const
    {
        int frames = 0;
        const auto& records = Controller->Records();
        for (size_t i = from; i < records.size(); ++i)
            if (records[i].Received && records[i].Bytes.size() > 1 && records[i].Bytes[0] == char(0x35)
                && records[i].Bytes[1] == '-')
                ++frames;
        return frames;
    }

    TForm_ViretoGAS* Window = nullptr;
    Configuration_Page* Page = nullptr;
    int Stepped_Rpm = 0;
};

// The question, then the file dialog for No, answered as the case says.
struct Fitter_Answers {
    Fitter_Answers(QMessageBox::StandardButton answer, const QString& chosen)
        : Question(answer)
    {
        QObject::connect(&Dialog, &QTimer::timeout, [chosen] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialog->selectFile(chosen);
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        Dialog.start(20);
    }
    Question_Answerer Question;
    QTimer Dialog;
};

} // namespace

// Class 0x35 writes the name right after the answer, before the save, as it does when no question is needed; a
// scripted controller takes it with the next Transmit, as it takes every car name.
TEST_P(Car_Name_After_Overwrite_E2E, TheControllerTakesTheNameOfTheFileKept)
{
    const Answer_Case& c = GetParam();
    Connect(c.Protocol, c.Firmware);
    if (HasFatalFailure())
        return;
    const size_t from = Controller->Records().size();
    const QByteArray other_before = test_support::Read_File(Car_Path("CD456.cfg"));
    Fitter_Answers answers(c.Answer, Car_Path("EF789.cfg"));
    Renumber_And_Change_A_Value();
    ASSERT_TRUE(test_support::Wait_Until([&] { return answers.Question.Asked.size() == 1; }, 20000));
    EXPECT_TRUE(answers.Question.Asked[0].contains(QStringLiteral("CD456.cfg")))
        << answers.Question.Asked[0].toStdString();
    // The file kept holds the change.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return File_Value(Car_Path(c.Kept_File), "PG_RPM") == QByteArray::number(Stepped_Rpm); }, 20000))
        << File_Value(Car_Path(c.Kept_File), "PG_RPM").toStdString();
    const QByteArray kept_name = QByteArray(c.Kept_File).chopped(4);
    if (c.Protocol == Protocol_Class::Chained) {
        ASSERT_TRUE(
            test_support::Wait_Until([&] { return Controller->State().Car_Name == Stored_Name(kept_name); }, 20000))
            << Controller->State().Car_Name.toHex().toStdString();
        // Nine frames, one per character and the end mark, once.
        const int polls = Controller->Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 5; }, 20000));
        EXPECT_EQ(Name_Frames(from), 9);
    } else {
        // Until the Transmit the controller keeps its name.
        const int polls = Controller->Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 5; }, 20000));
        EXPECT_EQ(Controller->State().Car_Name, Stored_Name("AB123"));
        Page->Button_CFG_TransmittClick();
        ASSERT_TRUE(
            test_support::Wait_Until([&] { return Controller->State().Car_Name == Stored_Name(kept_name); }, 20000))
            << Controller->State().Car_Name.toHex().toStdString();
    }
    EXPECT_EQ(Page->Control_As<QLineEdit>(QStringLiteral("Edit_Car_Num"))->text(), QString::fromLatin1(kept_name));
    if (c.Answer == QMessageBox::No) {
        EXPECT_EQ(test_support::Read_File(Car_Path("CD456.cfg")), other_before);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, Car_Name_After_Overwrite_E2E,
    ::testing::Values(Answer_Case { "Chained_280_Yes", Protocol_Class::Chained, 280, QMessageBox::Yes, "CD456.cfg" },
        Answer_Case { "Chained_280_No", Protocol_Class::Chained, 280, QMessageBox::No, "EF789.cfg" },
        Answer_Case { "Scripted_448_Yes", Protocol_Class::Scripted, 448, QMessageBox::Yes, "CD456.cfg" },
        Answer_Case { "Scripted_448_No", Protocol_Class::Scripted, 448, QMessageBox::No, "EF789.cfg" }),
    [](const ::testing::TestParamInfo<Answer_Case>& info) { return std::string(info.param.Name); });
