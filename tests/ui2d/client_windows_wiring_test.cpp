/*
 * Runs the client database, the change history and the client search against real car files in a
 * temporary base folder. The fixture writes two cars and a settings file that names the first,
 * then starts the program; the tests press the windows' buttons and read the result in the shared
 * context and on the configuration page. Choosing a car loads it at once when the link is down,
 * but leaves a request for the link when it is up. The link host's load and save are therefore
 * called directly to cover the second half of that path.
 */
#include "config/forms/configuration_page.h"
#include "config/forms/form_dtb.h"
#include "config/forms/form_history.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/about_page.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_link_host.h"
#include "ui2d/forms/viretogas_program.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{

// ViretoGAS started in a base folder with a car folder of two clients.
class Client_Windows : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void SetUp() override
    {
        // The files are written before the start, because the start reads the settings and the car
        // file they name. The two cars differ in number, model and user, so each check can tell
        // which one is loaded.
        ASSERT_TRUE(Write("Config/AB123.cfg", "Car_Model      Opel Astra {}\nUser_Name      Kowalski {}\n"));
        ASSERT_TRUE(Write("Config/KR555.cfg", "Car_Model      Skoda Fabia {}\nUser_Name      Nowak {}\n"));
        ASSERT_TRUE(Write("ViretoGAS.ini", "Show_New_Car   True {}\nCFG_File_Name   AB123.cfg {}\n"));
        Start_Program();
    }
    void Choose(const QString& number)
    {
        TForm_DTB& dtb = *Program->Windows.Form_DTB;
        dtb.show();
        const auto found = dtb.ListView_DTB->findItems(number, Qt::MatchExactly, 0);
        // The number must match exactly one row of the first column. A failed assertion leaves
        // only this helper, not the calling test, whose later checks then fail on the old client.
        ASSERT_EQ(found.size(), 1);
        dtb.ListView_DTB->setCurrentItem(found[0]);
        dtb.Button_DTB_Load->click();
    }
};

} // namespace

TEST_F(Client_Windows, TheCurrentCarFileIsReadAtStartAndTheDatabaseLoadsTheChosenOne)
{
    EXPECT_EQ(Context.Configuration->User_Name, "Kowalski");
    Choose("KR555");
    EXPECT_EQ(Context.Configuration->User_Name, "Nowak");
    EXPECT_EQ(Context.Car_File->Car_File_Name(), "KR555.cfg");
    EXPECT_FALSE(Program->Windows.Form_DTB->isVisible());
}

TEST_F(Client_Windows, WhileConnectedTheLoadWaitsForTheNextReply)
{
    Context.Link.Link_Connected = true;
    Choose("KR555");
    // The name of the car file changes at once while the configuration still holds the old client.
    // Between the choice and the next reply the two therefore belong to different cars.
    EXPECT_EQ(Context.Configuration->User_Name, "Kowalski");
    EXPECT_EQ(Context.Car_File->Car_File_Name(), "KR555.cfg");
    EXPECT_EQ(Context.Link.Pending_Request, 9);
    Context.Link.Link_Connected = false;
}

TEST_F(Client_Windows, TheAboutPageOpensTheChangeHistory)
{
    // The file is written after the start, so the text can appear only if it is read when the
    // history is opened.
    Write("History.ver", "3.11 sound and skins\n");
    Program->Windows.Form_ViretoGAS->TabSheet_About->Button_About_History->click();
    EXPECT_TRUE(Program->Windows.Form_History->isVisible());
    EXPECT_EQ(Program->Windows.Form_History->Memo_History->toPlainText(), "3.11 sound and skins\n");
}

TEST_F(Client_Windows, TheSearchOfTheConfigurationPageFindsAClientAndLeavingWithoutAFindRestores)
{
    Configuration_Page& page = *Program->Windows.Form_ViretoGAS->TabSheet_Configuration;
    auto* find = page.Control_As<QPushButton>("Button_CFG_User_Find");
    auto* edit = page.Control_As<QLineEdit>("Edit_CFG_User_Find");
    ASSERT_TRUE(find && edit);
    find->setChecked(true);
    // The text matches the car model Skoda Fabia of KR555, whatever the case of the letters. It
    // occurs in neither user name, so the find proves that the model is searched too.
    edit->setText("sko");
    EXPECT_EQ(Context.Configuration->User_Name, "Nowak");
    EXPECT_EQ(Context.Car_File->Car_File_Name(), "KR555.cfg");
    EXPECT_EQ(page.Control_As<QLineEdit>("Edit_User_Name")->text(), "Nowak");
    // A search without a match empties the configuration, so the old client must be loaded again
    // when the button is released.
    edit->setText("nobody");
    EXPECT_TRUE(Context.Configuration->User_Name.isEmpty());
    find->setChecked(false); // nothing found: the file of before comes back
    EXPECT_EQ(Context.Car_File->Car_File_Name(), "AB123.cfg");
    EXPECT_EQ(Context.Configuration->User_Name, "Kowalski");

    page.Control_As<QPushButton>("Button_CFG_User_View")->click();
    EXPECT_TRUE(Program->Windows.Form_DTB->isVisible());
    EXPECT_EQ(Program->Windows.Form_DTB->ListView_DTB->topLevelItemCount(), 2);
}

TEST_F(Client_Windows, TheLinkLoadsAndSavesTheCarFileThroughThePageBetweenTwoExchanges)
{
    // The database took KR555 while connected: the next reply runs the load.
    Context.Link.Link_Connected = true;
    Choose("KR555");
    // The link is marked as down again before the load is called by hand, as the host would call
    // it between two exchanges.
    Context.Link.Link_Connected = false;
    Program->Host()->Load_Car_File();
    EXPECT_EQ(Context.Configuration->User_Name, "Nowak");
    EXPECT_EQ(Program->Windows.Form_ViretoGAS->TabSheet_Configuration->Control_As<QLineEdit>("Edit_User_Name")->text(),
        "Nowak");
    // The change is made in the configuration only, so finding the new name in KR555.cfg shows
    // that the save wrote the chosen car's file.
    Context.Configuration->User_Name = "Nowak-Kowalska";
    Program->Host()->Save_Car_File();
    QFile file(Base.filePath("Config/KR555.cfg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Nowak-Kowalska"));
}

TEST_F(Client_Windows, WhileTheGridIsInUseTheCollectorEntryShowsTheGridInsteadOfTheCollectorFactors)
{
    Configuration_Page& page = *Program->Windows.Form_ViretoGAS->TabSheet_Configuration;
    Context.Calibration.Grid.RPM_Grid_In_Use = true;
    page.CFG_Select_Option(14);
    // The check is on isHidden, which reads the control's own state. isVisible would also be false
    // whenever the page itself is not on screen.
    EXPECT_FALSE(page.Control("Panel_CFG_Depend")->isHidden());
    EXPECT_TRUE(page.Control("GroupBox_CFG_CollPress")->isHidden());
    Context.Calibration.Grid.RPM_Grid_In_Use = false;
    // The option is selected again because changing the flag alone does not rearrange the panels.
    page.CFG_Select_Option(14);
    EXPECT_TRUE(page.Control("Panel_CFG_Depend")->isHidden());
}
