// Zendar's mini configuration borrows the configuration window's controls: they carry the language's captions
// even when that window was never opened, never captions made from control names.
#include "config/forms/configuration_page.h"
#include "program/forms/form_minicfg.h"
#include "started_zendar.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_windows.h"
#include <QLabel>
#include <gtest/gtest.h>

namespace
{

class Zendar_MiniCFG_Captions : public ::testing::Test, protected Started_Zendar
{
protected:
    void TearDown() override { Program.reset(); }
};

} // namespace

TEST_F(Zendar_MiniCFG_Captions, BorrowedLabelsShowTheLanguagesCaptions)
{
    ASSERT_TRUE(
        Write(QStringLiteral("Zendar.ini"), "Port_Name  /dev/no_such_zendar_port {}\nFull_Screen    False {}\n"));
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    TForm_CFG& cfg = *Program->Windows.Form_CFG;
    ASSERT_FALSE(cfg.isVisible());
    // Every group the main window can open.
    for (int group = 1; group <= 20; ++group) {
        Program->Windows.Form_Zendar->Show_MiniCFG(group, false);
        Program->Windows.Form_MiniCFG->close();
    }
    const struct {
        const char* Label;
        const char* Key;
    } cases[] = {
        { "Label_CFG_Infl_Smaller2", "Label_CFG_Infl_Smaller2" },
        { "Label_CFG_Infl_Bigger2", "Label_CFG_Infl_Bigger2" },
        { "Label_CFG_RPM_Sensitiv", "Label_CFG_RPM_Sensitiv" },
        { "Label_CFG_RPM_Source", "Label_CFG_RPM_Source" },
    };
    for (const auto& c : cases) {
        auto* label = cfg.Page->Control_As<QLabel>(QLatin1String(c.Label));
        ASSERT_NE(label, nullptr) << c.Label;
        const QString caption = Context.Lang_Text(QLatin1String(c.Key));
        ASSERT_FALSE(caption.isEmpty()) << c.Key;
        EXPECT_EQ(label->text(), caption) << c.Label;
    }
}
