#include "config/forms/configuration_page.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/program_context.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace
{
struct Window_Fixture : ::testing::Test {
    Program_Context Context;
    TForm_ViretoGAS Window { Context };
    Configuration_Page& Page = *Window.TabSheet_Configuration;
};
} // namespace

TEST_F(Window_Fixture, TheConfigurationPageShowsTheConfigurationWithItsTexts)
{
    EXPECT_EQ(Page.Control_As<QLineEdit>("Edit_CFG_PG_Temper")->text(), "30");
    EXPECT_EQ(Page.Control_As<QLabel>("Label_CFG_PG_Temper")->text(), "Vaporizer temperature (°C)");
    EXPECT_FALSE(Page.Control("Label_CFG_PG_Temper")->toolTip().isEmpty());
    EXPECT_EQ(Page.Options_List().Current(), 4);
}

TEST_F(Window_Fixture, UpAndDownKeysMoveThroughTheOptionsList)
{
    Window.PageControl_ViretoGAS->setCurrentIndex(1);
    Window.FormKeyDown(Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(Page.Options_List().Current(), 1);
    Window.FormKeyDown(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(Page.Options_List().Current(), 4);
}

// Pictures of every group in the main window for a look by eye: CFG_PAGE_SHOTS names the folder they go to.
TEST_F(Window_Fixture, PicturesOfTheGroups)
{
    const QString folder = qEnvironmentVariable("CFG_PAGE_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "CFG_PAGE_SHOTS not set";
    Window.resize(1024, 700);
    Window.show();
    Window.Hide_New_Car_Panel();
    Window.PageControl_ViretoGAS->setCurrentIndex(1);
    for (int n = 1; n <= 18; ++n) {
        n == 13 ? Page.CFG_Options_List_Basic() : Page.CFG_Options_List_Extended();
        Page.CFG_Select_Option(n);
        QApplication::processEvents();
        EXPECT_TRUE(Window.grab().save(QStringLiteral("%1/window_%2.png").arg(folder).arg(n, 2, 10, QLatin1Char('0'))));
    }
}
