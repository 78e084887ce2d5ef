/*
 * Checks which document the About page opens for the wiring diagram and the help, and what its
 * dealer, program and hot key texts show. Each fixture test calls Start() first, which runs a
 * whole program in a temporary base folder with a recording opener and a scripted file chooser. A
 * click or key press then leads to an opened path, a chooser request or a message, and the test
 * compares these records. Files are added step by step inside a test, so the order of its steps
 * decides which outcome is expected.
 */
#include "config/forms/configuration_page.h"
#include "program/forms/message_window.h"
#include "started_viretogas.h"
#include "ui2d/forms/about_page.h"
#include "ui2d/forms/form_viretogas.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Stands in for the program's document opener: it notes each path and reports success, so no
// viewer starts and the order of the opened documents can be compared.
struct Recording_Opener : Document_Opener {
    QStringList Opened;
    bool Open_Document(const QString& path) override
    {
        Opened << path;
        return true;
    }
};

class About : public ::testing::Test
{
protected:
    // Starts the program under the given executable name. The default name goes through the shared
    // plain start; another name gets a settings file of its own, such as MeierGAS.ini, because the
    // dealer boxes depend on that name. Window and Page are null until this has run.
    void Start(const QByteArray& extra = {}, const QString& executable = QStringLiteral("ViretoGAS"))
    {
        // The opener goes into the context before the program is created from that context.
        Program.Context.Opener = &Opener;
        if (executable == QLatin1String("ViretoGAS")) {
            Program.Start_Program_Plain(extra);
        } else {
            Program.Write(executable + ".ini", "Show_New_Car True {}\r\nSave_by_Closed False {}\r\n" + extra);
            Program.Context.Install_Folder = Program.Base.path();
            Program.Program = std::make_unique<ViretoGAS_Program>(
                Program.Context, QStringList { Program.Base.filePath(executable) });
            Program.Program->Start();
        }
        Window = Program.Program->Windows.Form_ViretoGAS;
        Page = Window->TabSheet_About;
        // Replaces the file dialog, which would otherwise wait for a user. Each request is noted
        // as the folder, a bar and the first of the filters separated by ";;". Answer is what the
        // user picks, and an empty Answer stands for a cancelled dialog.
        Window->Choose_File = [this](const QString& folder, const QString&, const QString& filter, const QString&) {
            Asked << folder + "|" + filter.section(QStringLiteral(";;"), 0, 0);
            return Answer;
        };
        // Both folders exist but get no files here, so each test decides what there is to find.
        QDir(Program.Base.path()).mkpath("Language");
        QDir(Program.Base.path()).mkpath("Help");
    }
    QString Language_File(const QString& name) const { return Program.Base.filePath("Language/" + name); }
    // Writes a real JPEG, since the page is expected to refuse files that are not what their name
    // says. A failed save ends this helper, not the calling test.
    void Picture(const QString& path)
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(path, "JPG"));
    }

    Started_ViretoGAS Program;
    Recording_Opener Opener;
    TForm_ViretoGAS* Window = nullptr;
    About_Page* Page = nullptr;
    QStringList Asked;
    QString Answer;
};
} // namespace

TEST(About_Names, DiagramCandidatesAreTheLanguagesPictureThenTheEnglishOne)
{
    // The language contributes its first three letters, so Russian gives "_Rus", and the English
    // picture follows as the fallback.
    EXPECT_EQ(
        Diagram_Candidates("/l", "Halvex4", "Russian"), (QStringList { "/l/Halvex4_Rus.jpg", "/l/Halvex4_Eng.jpg" }));
    // English asks for the same picture twice.
    EXPECT_EQ(
        Diagram_Candidates("/l", "Halvex4", "English"), (QStringList { "/l/Halvex4_Eng.jpg", "/l/Halvex4_Eng.jpg" }));
    // An empty name or one with a folder part must give no candidates at all, or the joined path
    // could lead out of the language folder.
    for (const char* model : { "../x", "a/b", "a\\b", "..", "" })
        EXPECT_TRUE(Diagram_Candidates("/l", model, "English").isEmpty()) << model;
    EXPECT_TRUE(Diagram_Candidates("/l", "Halvex4", "../Deutsch").isEmpty());
}

TEST_F(About, TheDiagramOpensTheLanguagesPictureElseEnglishElseTheDialog)
{
    Start("Language  Russian {}\r\n");
    Program.Context.Configuration->Program_Name = "Halvex4";
    // No picture at all: the message names the pictures looked for and the folder; no empty chooser.
    Page->Button_About_Diagram->click();
    EXPECT_TRUE(Opener.Opened.isEmpty());
    EXPECT_TRUE(Asked.isEmpty());
    const QString message = Program.Program->Windows.Form_MSG->MSG_Text();
    EXPECT_TRUE(message.contains("Halvex4_Rus.jpg or Halvex4_Eng.jpg")) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(Program.Context.Paths.Language_Folder)));

    // Other pictures there: the message says the model's is missing, and the chooser offers them.
    Picture(Language_File("Dunmar4_Eng.jpg"));
    // Answer is still empty, so the chooser is asked but hands back nothing, and no document may
    // be opened.
    Page->Button_About_Diagram->click();
    EXPECT_TRUE(Opener.Opened.isEmpty());
    EXPECT_EQ(Asked, QStringList { Program.Context.Paths.Language_Folder + "|Scheme (Diagram) files (*.jpg)" });
    EXPECT_TRUE(Program.Program->Windows.Form_MSG->MSG_Text().contains("Choose the picture"));

    Picture(Language_File("Halvex4_Eng.jpg"));
    Page->Button_About_Diagram->click();
    EXPECT_EQ(Opener.Opened, QStringList { Language_File("Halvex4_Eng.jpg") });

    Picture(Language_File("Halvex4_Rus.jpg"));
    Page->Button_About_Diagram->click();
    EXPECT_EQ(Opener.Opened.last(), Language_File("Halvex4_Rus.jpg"));
    // The count is still one from the earlier step: once a candidate picture exists, the button
    // opens it without asking.
    EXPECT_EQ(Asked.size(), 1);
}

TEST_F(About, AModelNameWithAFolderPartFindsNoPictureAndLeadsToTheDialog)
{
    Start();
    Picture(Program.Base.filePath("x_Eng.jpg")); // what "../x" would reach from the language folder
    Program.Context.Configuration->Program_Name = "../x";
    QTest::keyClick(Window, Qt::Key_I);
    EXPECT_TRUE(Opener.Opened.isEmpty());
    EXPECT_TRUE(Asked.isEmpty()) << "the language folder holds no picture to choose";
    EXPECT_TRUE(Program.Program->Windows.Form_MSG->MSG_Text().contains("No wiring diagram is known"));
}

TEST_F(About, AChosenFileIsOpenedOnlyWhenItIsAPictureOrAPdf)
{
    Start();
    const QString text = Program.Base.filePath("Help/notes.pdf");
    // The name ends in .pdf but the content is a shell script, so a check of the extension alone
    // would let it through. The next file starts with the PDF signature and is accepted.
    ASSERT_TRUE(Program.Write("Help/notes.pdf", "#!/bin/sh\necho not a document\n"));
    const QString pdf = Program.Base.filePath("Help/F1_Eng.pdf");
    ASSERT_TRUE(Program.Write("Help/F1_Eng.pdf", "%PDF-1.4\n%\xE2\xE3\n"));
    const QString picture = Language_File("wiring.jpg");
    Picture(picture);
    const struct {
        QPushButton* Button;
        QString Chosen;
        bool Opened;
    } cases[] = {
        { Page->Button_About_Help, pdf, true },
        { Page->Button_About_Help, text, false },
        { Page->Button_About_Help, picture, true },
        { Page->Button_About_Diagram, text, false },
        { Page->Button_About_Diagram, picture, true },
        { Page->Button_About_Help, Program.Base.filePath("Help/missing.pdf"), false },
        { Page->Button_About_Help, QString(), false },
    };
    // The opener's record is cleared for each case, so a refused file must leave it empty rather
    // than showing the previous case's path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button->objectName().toStdString() + " " + c.Chosen.toStdString());
        Opener.Opened.clear();
        Answer = c.Chosen;
        c.Button->click();
        EXPECT_EQ(Opener.Opened, c.Opened ? QStringList { c.Chosen } : QStringList());
    }
    // Answer is empty after the last case, so this click shows just what the chooser is asked: the
    // help folder and the PDF filter.
    Asked.clear();
    Page->Button_About_Help->click();
    EXPECT_EQ(Asked, QStringList { Program.Context.Paths.Help_Folder + "|Help (Documentation) files (*.pdf)" });
}

TEST_F(About, HelpWithoutDocumentsSaysWhereTheyAreMissing)
{
    Start();
    Page->Button_About_Help->click();
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_TRUE(Opener.Opened.isEmpty());
    const QString message = Program.Program->Windows.Form_MSG->MSG_Text();
    EXPECT_TRUE(message.contains("No help document")) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(Program.Context.Paths.Help_Folder)));
}

TEST_F(About, HelpKeyNamesTheDocumentOfThePageAndLanguage)
{
    Start("Language  Deutsch {}\r\n");
    const QString help = Program.Context.Paths.Help_Folder;
    // The document number is the page index plus one: index 0 gives F1 and index 7 gives F8, while
    // index 4 gives F5-1. Nothing here creates these files, so the key hands over the path without
    // needing the document to exist.
    Window->PageControl_ViretoGAS->setCurrentIndex(0);
    QTest::keyClick(Window, Qt::Key_H);
    Window->PageControl_ViretoGAS->setCurrentIndex(4);
    Window->PageControl_ViretoGAS->setCurrentIndex(4);
    QTest::keyClick(Window, Qt::Key_H);
    Window->PageControl_ViretoGAS->setCurrentIndex(7);
    QTest::keyClick(Window, Qt::Key_H);
    EXPECT_EQ(Opener.Opened, (QStringList { help + "/F1_Deu.pdf", help + "/F5-1_Deu.pdf", help + "/F8_Deu.pdf" }));

    // A language name with a folder part names no help document.
    Program.Context.Settings->Language = "../x";
    Opener.Opened.clear();
    QTest::keyClick(Window, Qt::Key_H);
    EXPECT_TRUE(Opener.Opened.isEmpty());
}

TEST_F(About, UnderItsOwnNameTheProgramShowsItsDealerBoxes)
{
    Start("Firm_Box_Show False {}\r\nFirm_Box_Name Other {}\r\n");
    // isHidden() tells whether the box itself was hidden, so the result does not depend on the
    // About page being the current tab.
    EXPECT_FALSE(Page->GroupBox_About_ViretoAddress->isHidden()) << "its own data, not the file's";
    EXPECT_FALSE(Page->GroupBox_About_Technic->isHidden());
    EXPECT_EQ(Page->Label_About_Firm->text(), "Vireto");
    EXPECT_EQ(Page->Label_About_Technic_Email->text(), "service@vireto.example");
}

TEST_F(About, AnEditionOfAnotherNameShowsTheDealerOfItsSettingsFile)
{
    // A value may hold spaces: the firm's name and address reach their labels whole, without the
    // braces that end each line.
    Start("Firm_Box_Show True {}\r\nFirm_Box_Name Autogas Meier {}\r\nFirm_Address Hauptstr. 5 {}\r\n"
          "Firm_Phone +49 30 1234 {}\r\nFirm_eMail info@meier.example {}\r\nTech_Box_Show False {}\r\n",
        QStringLiteral("MeierGAS"));
    EXPECT_FALSE(Page->GroupBox_About_ViretoAddress->isHidden());
    EXPECT_EQ(Page->Label_About_Firm->text(), "Autogas Meier");
    EXPECT_EQ(Page->Label_About_Address->text(), "Hauptstr. 5");
    EXPECT_EQ(Page->Label_About_Phone->text(), "+49 30 1234");
    EXPECT_EQ(Page->Label_About_eMail->text(), "info@meier.example");
    EXPECT_TRUE(Page->Label_About_Site->isHidden()) << "an empty line takes no room";
    EXPECT_TRUE(Page->GroupBox_About_Technic->isHidden());
}

TEST_F(About, TheProgramBoxNamesTheConnectedControllerAfterIdentification)
{
    Start();
    Configuration_Class& cfg = *Program.Context.Configuration;
    cfg.Program_Version = "4.12";
    cfg.Program_Date = "2013.11.02";
    // The working times are shown divided by 60 with two decimals: 6030 / 60 is 100.50 and 90 / 60
    // is 1.50. The fraction is decimal, so .50 is half a unit and not 50 sixtieths.
    cfg.Work_Gas = 6030;
    cfg.Work_Petrol = 90;
    Program.Context.Link.Controller_Name = "\"Halvex 4\"";
    // The fields above were set directly, so the box is refreshed through the configuration editor
    // before it is read. The quotes in the title are part of the controller's name.
    Window->TabSheet_Configuration->Editor().CFG_Show();
    EXPECT_EQ(Page->GroupBox_About_Program->title(), "Program  \"Halvex 4\"");
    EXPECT_EQ(Page->Edit_About_Ver->text(), "4.12");
    EXPECT_EQ(Page->Edit_About_Date->text(), "2013.11.02");
    EXPECT_EQ(Page->Edit_About_Work_Gas->text(), "100.50");
    EXPECT_EQ(Page->Edit_About_Work_Petrol->text(), "1.50");
}

TEST_F(About, TheHotKeyListAndTheLoaderButtonCarryTheirTexts)
{
    Start();
    // These labels are looked up by object name, and a renamed one gives null. The asserts stop
    // the test before such a pointer is used.
    auto* f10 = Page->findChild<QLabel*>(QStringLiteral("Label_About_F10"));
    auto* h = Page->findChild<QLabel*>(QStringLiteral("Label_About_Letter_H"));
    ASSERT_NE(f10, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(f10->text(), "F10 - Close the program");
    EXPECT_EQ(h->text(), "\"H\" - Help");
    EXPECT_EQ(Page->Button_HEX_Loader->text(), "Loader");
    EXPECT_FALSE(Page->Button_HEX_Loader->toolTip().isEmpty());
    EXPECT_TRUE(Page->Button_About_Help->text().startsWith("\"H\" - "));
}
