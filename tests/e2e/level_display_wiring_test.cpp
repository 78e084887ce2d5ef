// A current-data reply of ViretoGAS reaches the gas-level group of the Configuration page: the input voltage, the
// marker, the LEDs and the software sensor's mode. The reply is the emulator's frame, handed to the link in process.
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_protocol.h"
#include "link/link_codec.h"
#include "link/link_session.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_program.h"
#include "viretogas_live_replies.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

class Level_Display_Wiring : public ::testing::Test, protected ViretoGAS_Live_Replies
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start_For_Replies("Show_New_Car   False {}\n"));
        Window().PageControl_ViretoGAS->setCurrentWidget(&Page());
    }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    Configuration_Page& Page() { return *Window().TabSheet_Configuration; }
    QColor LED(const char* name)
    {
        const QImage image = Page().Control_As<QLabel>(QLatin1String(name))->pixmap().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 4 + 1);
    }
};

} // namespace

TEST_F(Level_Display_Wiring, RepliesReachTheLevelGroupOfTheConfigurationPage)
{
    auto* combo = Page().Control_As<QComboBox>("ComboBox_CFG_Level_Type");
    combo->setCurrentText(QStringLiteral("AEB 806")); // inverted, thresholds 930 .. 235
    emit combo->textActivated(combo->currentText());
    Controller.State().Work_Mode = 4;
    Controller.State().Live.Level_Code = 500;
    Reply();
    EXPECT_EQ(Page().Control_As<QLineEdit>("Edit_CFG_Level0")->text(), "2.44");
    EXPECT_FALSE(Page().Control("Image_CFG_Level_Sensor_Current")->isHidden());
    // Inverted: lit below the thresholds 930, 773 and 634, dark above 429 and 235.
    const QColor lit = LED("Image_CFG_Green1");
    const QColor dark = LED("Image_CFG_Green5");
    EXPECT_NE(lit, dark);
    EXPECT_EQ(LED("Image_CFG_Green3"), lit);
    EXPECT_EQ(LED("Image_CFG_Green4"), dark);

    // On petrol the work mode shows the yellow LED alone and the input image goes.
    Controller.State().Work_Mode = 1;
    Reply();
    EXPECT_TRUE(Page().Control("Image_CFG_Level_Sensor_Current")->isHidden());
    EXPECT_EQ(LED("Image_CFG_Green1"), dark);
    EXPECT_NE(LED("Image_CFG_Yellow"), dark);

    // The software sensor's mode shows; choosing the type anew shows it again at the next reply, unchanged as it is.
    Controller.State().Work_Mode = 4;
    Controller.State().Live.Level_Mode = 8;
    Reply();
    auto* mode = Page().Control_As<QLabel>("Label_CFG_Level_Mode");
    combo->setCurrentText(QStringLiteral("SOFTWARE"));
    emit combo->textActivated(combo->currentText());
    Reply();
    EXPECT_EQ(mode->text(), Context.Lang_Text("Mode_Level_Work"));
    EXPECT_FALSE(Page().Control("Label_CFG_Level_0")->isHidden());
    mode->clear();
    combo->setCurrentText(QStringLiteral("HANA"));
    emit combo->textActivated(combo->currentText());
    Reply();
    combo->setCurrentText(QStringLiteral("SOFTWARE"));
    emit combo->textActivated(combo->currentText());
    EXPECT_EQ(Reactions().Last_Level_Mode, 255);
    Reply();
    EXPECT_EQ(Reactions().Last_Level_Mode, 8);
    EXPECT_EQ(mode->text(), Context.Lang_Text("Mode_Level_Work"));
}
