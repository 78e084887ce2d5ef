#include "config/configuration.h"
#include "config/settings.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_text_box.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/acb_settings_3d.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

class Sorvik_Tools_Pages : public ::testing::Test, protected Started_Sorvik
{
protected:
    TForm_3D_CFG& Window() { return *Program->Form_3D_CFG; }
    std::vector<int> Element_Ids()
    {
        std::vector<int> ids;
        const Element_Table_3D& table = Window().Model().Table;
        for (int i = 1; i <= table.Element_Count; ++i)
            if (table.Record(i).Object_Count > 0)
                ids.push_back(table.Record(i).Element_Id);
        return ids;
    }
};

} // namespace

// The about page follows the settings of the running program: only the firm texts that are set get a row.
TEST_F(Sorvik_Tools_Pages, AboutPageShowsTheFirmTextsThatAreSet)
{
    Start_Program();
    Settings_Class& settings = *Context.Settings;
    settings.Tech_Box_Show = false;
    settings.Firm_Box_Show = true;
    settings.Firm_Address.clear();
    settings.Firm_eMail.clear();
    settings.Firm_Phone = "+48 601 000 000";
    settings.Firm_Site = "example.org";
    Window().Open_3D_CFG_Window(true, false, 2);
    ASSERT_EQ(Window().Menu_Item_Count(), 7);
    Window().Select_Menu_Item(7);
    EXPECT_EQ(Window().Model().Current_Page_Id, 36);
    EXPECT_EQ(Element_Ids(), (std::vector<int> { 85, 87 }));
    auto* site = dynamic_cast<Vector_Label*>(
        Window().Item_Of(Pool_Kind::Labels, Window().Model().Table.Find_Object(87, Object_Kind::Caption_Label)));
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->Text(), QStringLiteral("example.org"));
}

// Right on the reply delay changes the program's setting at once; nothing waits for the controller.
TEST_F(Sorvik_Tools_Pages, ReplyDelayStepsTheProgramSetting)
{
    Start_Program();
    Context.Settings->Reply_Delay = 60;
    Window().Open_3D_CFG_Window(true, false, 2);
    ASSERT_EQ(Window().Model().Current_Page_Id, 30);
    Window().Select_3D_CFG_Element(Window().Model().Table.Find_Element(8), 0);
    Window().Key_Down(Qt::Key_Right);
    EXPECT_EQ(Context.Settings->Reply_Delay, 61);
    EXPECT_TRUE(Window().Model().Changed_List.empty());
}

// The errors page opened by id lists the controller's active errors, one per line, and nothing for "no error".
TEST_F(Sorvik_Tools_Pages, ErrorsPageListsTheActiveErrors)
{
    Start_Program();
    Context.Live.Valid = true;
    Context.Live.Error_Byte_1 = 0x01;
    Context.Live.Error_Byte_2 = 0x10;
    Window().Open_3D_CFG_Page_Now(38);
    auto* memo = dynamic_cast<Vector_Memo*>(
        Window().Item_Of(Pool_Kind::Memos, Window().Model().Table.Find_Object(2, Object_Kind::Memo)));
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->Read_Only());
    EXPECT_EQ(memo->Text(),
        Context.Lang_Text(QStringLiteral("Memo_ERR_TempVap_Current_1")) + QLatin1Char('\n')
            + Context.Lang_Text(QStringLiteral("Memo_ERR_PressCol_Current_1")));
    Context.Live.Error_Byte_1 = 0;
    Context.Live.Error_Byte_2 = 0;
    Program->CLB_3D_Show_Errors();
    EXPECT_EQ(memo->Text(), QString());
}

// Typed keys on the step table of the running program: an order cell edits its cylinder group, a pause cell takes
// seconds.
TEST_F(Sorvik_Tools_Pages, StepTableCellsTakeTypedKeys)
{
    Start_Program();
    Settings_Class& settings = *Context.Settings;
    settings.ACB_Cylinders = 4;
    settings.ACB_Script = "12+34";
    settings.ACB_Pause_Step[1] = 5000;
    Window().Open_3D_CFG_Page_Now(46);
    Window().Model().Edit_Mode = true;
    Window().Select_3D_CFG_Element(Window().Model().Table.Find_Element(50), 0);
    Window().Key_Down(Qt::Key_Backspace);
    Window().Key_Down(Qt::Key_3);
    // A cylinder above the count is refused.
    Window().Key_Down(Qt::Key_5);
    EXPECT_EQ(settings.ACB_Script, QByteArray("13+34"));
    Window().Select_3D_CFG_Element(Window().Model().Table.Find_Element(56), 0);
    Window().Key_Down(Qt::Key_7);
    EXPECT_EQ(settings.ACB_Pause_Step[1], 57000);
}

// The step table's Save writes the order and the steps into the settings file, Load brings them back, and a settings
// file that cannot be written says so.
TEST_F(Sorvik_Tools_Pages, StepTableSaveLoadAndDefaultUseTheSettingsFile)
{
    Start_Program();
    Settings_Class& settings = *Context.Settings;
    Context.Configuration->Inject_Num = 4;
    settings.ACB_Script = "13+24";
    settings.ACB_Pause_Step[1] = 57000;
    Window().Open_3D_CFG_Page_Now(46);
    const auto press = [this](int id) {
        auto* button = dynamic_cast<Vector_Button*>(
            Window().Item_Of(Pool_Kind::Buttons, Window().Model().Table.Find_Object(id, Object_Kind::Button)));
        ASSERT_NE(button, nullptr) << id;
        emit button->Clicked();
    };
    press(81);
    EXPECT_EQ(Program->Last_Message_Kind, 0) << Program->Last_Message_Text.toStdString();
    const QByteArray written = test_support::Read_File(settings.Settings_File_Path());
    EXPECT_TRUE(written.contains(ACB_3D_Order_Key(4))) << written.toStdString();
    EXPECT_TRUE(written.contains("13+24")) << written.toStdString();

    press(79);
    EXPECT_NE(settings.ACB_Script, QByteArray("13+24"));
    EXPECT_EQ(settings.ACB_Pause_Step[1], 5000);
    press(80);
    EXPECT_EQ(settings.ACB_Script, QByteArray("13+24"));
    EXPECT_EQ(settings.ACB_Pause_Step[1], 57000);

    // The settings file's place is taken by a folder: nothing can be written, and the fitter is told.
    ASSERT_TRUE(QFile::remove(settings.Settings_File_Path()));
    ASSERT_TRUE(QDir().mkpath(settings.Settings_File_Path()));
    press(81);
    EXPECT_EQ(Program->Last_Message_Kind, 13);
    EXPECT_TRUE(Program->Last_Message_Text.contains(settings.Settings_File_Path()));
    ASSERT_TRUE(QDir(settings.Settings_File_Path()).removeRecursively());
}
