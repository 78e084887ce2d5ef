#include "calibration/forms/rpm_grid_editor.h"
#include "config/forms/configuration_page.h"
#include "link/transmit_now.h"
#include "program/program_context.h"
#include "question_answerer.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_link_host.h"
#include "ui2d/forms/viretogas_program.h"
#include "ui2d/key_commands.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// ViretoGAS started in an empty base folder; its link host answers for the grid and the immediate transmission.
class Grid_Transmit_Wiring : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Write("ViretoGAS.ini", "Show_New_Car   False {}\n"));
        Start_Program();
    }
};

} // namespace

TEST_F(Grid_Transmit_Wiring, GridGoesOnlyToFirmwareThatHasIt)
{
    ViretoGAS_Link_Host& host = *Program->Host();
    Context.Calibration.Grid.RPM_Grid_In_Use = true;
    Context.Link.Link_Connected = false;
    EXPECT_TRUE(host.Grid_In_Use());
    Context.Link.Link_Connected = true;
    Context.Link.Firmware_Version = 201; // no grid
    EXPECT_FALSE(host.Grid_In_Use());
    Context.Link.Firmware_Version = 450;
    EXPECT_TRUE(host.Grid_In_Use());
    EXPECT_EQ(host.Grid_Send_Image().size(), 364);
    Context.Link.Firmware_Version = 350;
    Context.Calibration.Grid.RPM_Grid_Default(true);
    const QByteArray image = host.Grid_Send_Image();
    ASSERT_EQ(image.size(), 126);
    // A received image of a size the grid cannot hold leaves it as it was.
    host.Grid_From_Image(14, 24, QByteArray(400, char(1)));
    EXPECT_EQ(Context.Calibration.Grid.Cols(), 8);
    host.Grid_From_Image(8, 12, image.mid(2));
    EXPECT_EQ(host.Grid_Send_Image(), image);
}

TEST_F(Grid_Transmit_Wiring, ThePageSendsThroughTheImmediateTransmission)
{
    ViretoGAS_Link_Host& host = *Program->Host();
    ASSERT_EQ(Context.Transmit_Now, &host.Transmit_Now());
    Context.Link.Link_Connected = true;
    Context.Settings->Transmit_Now = false;
    Context.Transmit_Now->Transmit_Item_Now(66);
    EXPECT_FALSE(host.Transmit_Now_Running());
    Context.Settings->Transmit_Now = true;
    EXPECT_TRUE(host.CFG_Changes_Enabled());
    // The window as it is with a controller answering.
    Program->Windows.Form_ViretoGAS->Panel_ViretoGAS->setEnabled(true);
    EXPECT_TRUE(host.Main_Window_Enabled());
    EXPECT_TRUE(host.Link_Connected());
    Context.Transmit_Now->Transmit_Item_Now(66);
    EXPECT_TRUE(host.Transmit_Now_Running());
    EXPECT_EQ(host.Transmit_Now().Transmit_Now_Code, 66);
    // A disabled main window sends nothing.
    Program->Windows.Form_ViretoGAS->Panel_ViretoGAS->setEnabled(false);
    EXPECT_FALSE(host.Main_Window_Enabled());
}

TEST_F(Grid_Transmit_Wiring, TheGridEditorFollowsItsEntryTheLiveDataTheLinkAndHoldsTheKeys)
{
    TForm_ViretoGAS& window = *Program->Windows.Form_ViretoGAS;
    ViretoGAS_Link_Host& host = *Program->Host();
    Configuration_Page& page = *window.TabSheet_Configuration;
    RPM_Grid_Editor* editor = window.Grid_Editor;
    ASSERT_NE(editor, nullptr);
    QWidget* panel = page.Control("Panel_CFG_Depend");
    ASSERT_EQ(editor->parentWidget(), panel);

    Context.Calibration.Grid.RPM_Grid_In_Use = true;
    window.PageControl_ViretoGAS->setCurrentIndex(Main_Page::Configuration);
    page.CFG_Options_List_Extended();
    page.CFG_Select_Option(14);
    ASSERT_FALSE(panel->isHidden());
    // The grid in place of the collector-pressure group, kept for a person to look at when asked.
    if (const QString keep = qEnvironmentVariable("VIRETO_SCREENSHOT_DIR"); !keep.isEmpty()) {
        window.Hide_New_Car_Panel();
        window.showNormal();
        window.resize(1024, 700);
        QApplication::processEvents();
        window.grab().save(QDir(keep).filePath(QStringLiteral("configuration_rpm_grid.png")));
    }

    // A current-data reply marks the live operating point while the grid is shown.
    Context.Live.Engine_Speed = 1200;
    Context.Live.Average_Petrol_Time = 4500;
    Context.Live.Work_State = 4;
    host.Refresh_Page();
    EXPECT_EQ(Context.Calibration.Grid.Mark(), (RPM_Grid_Point { 3, 5 }));

    // A cell edit goes out as the grid's immediate transmission.
    Context.Link.Link_Connected = true;
    Context.Settings->Transmit_Now = true;
    window.Panel_ViretoGAS->setEnabled(true);
    editor->Grid_RPM->setCurrentCell(0, 0);
    editor->RPM_Grid_Edit_Cells();
    QTest::keyClicks(editor->Edit_CFG_Depend, "1,5");
    QTest::keyClick(editor->Edit_CFG_Depend, Qt::Key_Return);
    EXPECT_EQ(Context.Calibration.Grid.Cell(0, 0), 150);
    EXPECT_TRUE(host.Transmit_Now_Running());
    EXPECT_EQ(host.Transmit_Now().Transmit_Now_Code, 25);

    // While the grid has the keys the main window's commands wait; the grid's F1 changes the page, which
    // hides the grid and gives the keys back (the start panel gone: while it is shown it takes only its own keys).
    window.Hide_New_Car_Panel();
    ASSERT_TRUE(editor->RPM_Grid_Has_Keys());
    EXPECT_FALSE(window.FormKeyDown(Qt::Key_F1, {}));
    EXPECT_EQ(window.PageControl_ViretoGAS->currentIndex(), Main_Page::Configuration);
    QTest::keyClick(editor->Grid_RPM, Qt::Key_F1);
    EXPECT_EQ(window.PageControl_ViretoGAS->currentIndex(), Main_Page::General);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(editor->RPM_Grid_Has_Keys());
    EXPECT_TRUE(window.FormKeyDown(Qt::Key_F2, {}));
    EXPECT_FALSE(panel->isHidden()); // its entry is still the selected one
    // Clear on the collector entry clears the grid, and its editor shows it.
    ASSERT_EQ(editor->Grid_RPM->item(0, 0)->text(), "1.50");
    page.Button_CFG_Infl_ClearClick();
    EXPECT_EQ(editor->Grid_RPM->item(0, 0)->text(), "1,00");
    // The page's Default button resets the grid as well.
    Context.Calibration.Grid.RPM_Grid_Resize(5, 6);
    editor->RPM_Grid_Refresh();
    {
        Question_Answerer yes(QMessageBox::Yes);
        page.Button_CFG_DefaultClick();
        ASSERT_EQ(yes.Asked.size(), 1);
        EXPECT_TRUE(yes.Asked[0].contains("the RPM-dependence grid")) << yes.Asked[0].toStdString();
    }
    EXPECT_EQ(Context.Calibration.Grid.Cols(), 13);
    EXPECT_EQ(editor->Grid_RPM->columnCount(), 13);

    // The link: a received grid is shown, firmware without the grid frees it.
    Context.Link.Firmware_Version = 350;
    Context.Calibration.Grid.RPM_Grid_Default(true);
    const QByteArray image = host.Grid_Send_Image();
    Context.Calibration.Grid.RPM_Grid_Default(false);
    editor->RPM_Grid_Refresh();
    ASSERT_EQ(editor->Grid_RPM->columnCount(), 13);
    host.Grid_From_Image(8, 12, image.mid(2));
    EXPECT_EQ(editor->Grid_RPM->columnCount(), 8);
    EXPECT_NE(editor->Column_Header(8), nullptr);
    EXPECT_EQ(editor->Column_Header(9), nullptr);
    host.Apply_Capabilities(201, false);
    EXPECT_FALSE(Context.Calibration.Grid.RPM_Grid_In_Use);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(editor->Column_Header(1), nullptr);
    page.CFG_Select_Option(14);
    EXPECT_TRUE(panel->isHidden());
}
