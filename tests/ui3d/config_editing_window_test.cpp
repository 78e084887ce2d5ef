/*
 * Drives the configuration window the way a user would and checks what each edit does to the
 * configuration object, the list of change marks and the transmit timer. The fixture gives the
 * window a recorded placement and a services object whose Cfg the tests read and write directly.
 * An edit runs from a key or check box into Cfg and Changed_List, and from there to a
 * transmission, requested by the timer's tick or by closing the window. A page must be open and an
 * element selected before a key can step a value.
 */
#include "config/configuration.h"
#include "config_window_placement.h"
#include "fake_ui_settings.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "program/language.h"
#include "screenshots.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/quiet_config_3d_services.h"
#include <QLocale>
#include <gtest/gtest.h>

namespace
{

// A connected link with a configuration of its own; transmissions are counted.
struct Editing_Services : Quiet_Config_3D_Services {
    // Layer is constructed with Settings, so Settings has to be declared before it.
    Fake_Ui_Settings Settings;
    Language_Layer Layer { Program_Variant::Sorvik, QStringLiteral("/nonexistent"), Settings };
    Configuration_Class Cfg;
    bool Connected = true;
    int Transmissions = 0;
    int Firmware_Version() const override { return 450; }
    bool Link_Connected() const override { return Connected; }
    void Request_Transmission() override { ++Transmissions; }
    Caption_Inputs Texts() override
    {
        Caption_Inputs in;
        in.Text = [this](const QString& key) { return Layer.Get_Lang_Text(key); };
        return in;
    }
    Value_Inputs Value_Sources() override
    {
        Value_Inputs in;
        // The window gets a pointer, so it works on the same object that the tests set up and
        // inspect.
        in.Cfg = &Cfg;
        in.Firmware_Version = 450;
        in.Text = [this](const QString& key) { return Layer.Get_Lang_Text(key); };
        return in;
    }
};

class Config_Editing_Window : public testing::Test
{
protected:
    Config_Editing_Window()
    {
        // Value texts are compared as strings, so the number format must not depend on the
        // machine's locale.
        QLocale::setDefault(QLocale::c());
        auto placement = std::make_unique<Recorded_Placement>();
        placement->Window = &Window;
        Window.Set_Placement(std::move(placement));
        Window.Set_Services(&Services);
        CFG_Set_Sensor_Defaults(Services.Cfg, Program_Variant::Sorvik);
        CFG_Set_Defaults(Services.Cfg, { Program_Variant::Sorvik, true, false, false, 450 });
    }
    ~Config_Editing_Window() override { QLocale::setDefault(Old_Locale); }
    void Open_Page(int page)
    {
        if (Window.Model().Mode() != Window_Mode_3D::Configuration)
            Window.Open_3D_CFG_Window(true, false, 1);
        Window.Select_Menu_Item(page);
    }
    void Select(uint8_t id)
    {
        // Positions count from 1 and 0 means not found. A failed ASSERT here leaves only this
        // helper, and the calling test runs on.
        const int position = Window.Model().Table.Find_Element(id);
        ASSERT_GT(position, 0) << int(id);
        Window.Select_3D_CFG_Element(position, 0);
    }
    QString Value_Text(uint8_t id)
    {
        auto* label = dynamic_cast<Vector_Label*>(
            Window.Item_Of(Pool_Kind::Labels, Window.Model().Table.Find_Object(id, Object_Kind::Value_Label)));
        return label ? label->Text() : QString();
    }
    // Initialised before the constructor body sets the C locale, so it keeps the previous default
    // for the destructor to restore.
    QLocale Old_Locale;
    Editing_Services Services;
    // Declared after Services and therefore destroyed first, while the services it points to still
    // exist.
    TForm_3D_CFG Window;
};

} // namespace

TEST_F(Config_Editing_Window, ArrowsStepTheSelectedValueAndArmTheTransmission)
{
    // The step is 5: one key right gives 35, two left give 30 and then 25. There it meets
    // GP_TempVap, also 25, which gives way to 20.
    Services.Cfg.PG_Temper = 30;
    Services.Cfg.GP_TempVap = 30 - 5;
    Open_Page(2);
    Select(9);
    EXPECT_TRUE(Window.Key_Down(Qt::Key_Right));
    EXPECT_EQ(Services.Cfg.PG_Temper, 35);
    EXPECT_EQ(Value_Text(9), QStringLiteral("35"));
    EXPECT_EQ(Window.Model().Changed_List, (std::vector<uint8_t> { 0x41 }));
    EXPECT_TRUE(Window.Timers().Transmit_Running());
    Window.Key_Down(Qt::Key_Left);
    Window.Key_Down(Qt::Key_Left);
    // Down to the switch-back temperature: that one moves away and is marked too.
    EXPECT_EQ(Services.Cfg.PG_Temper, 25);
    EXPECT_EQ(Services.Cfg.GP_TempVap, 20);
    // Three steps on the same value leave a single 0x41, so a mark is not entered twice.
    EXPECT_EQ(Window.Model().Changed_List, (std::vector<uint8_t> { 0x41, 0x9C }));

    // The first tick locks the page and asks for the bulk write; a locked page takes no step.
    Window.Timers().Transmit_Tick();
    EXPECT_TRUE(Window.Page_Locked());
    EXPECT_EQ(Services.Transmissions, 1);
    Window.Step_3D_CFG_Value(+1);
    EXPECT_EQ(Services.Cfg.PG_Temper, 25);
    test_support::Keep_Rendering(Window, QStringLiteral("config_editing_locked_page_2.png"));
}

TEST_F(Config_Editing_Window, NothingChangesWithoutAnEditableSelection)
{
    Services.Cfg.PG_Temper = 30;
    Open_Page(2);
    // Position 0 stands for no selection.
    Window.Select_3D_CFG_Element(0, 0);
    Window.Step_3D_CFG_Value(+1);
    Select(9);
    // Element 9 can normally be stepped, so clearing its flag isolates the editable check.
    Window.Model().Table.Record(Window.Selection_Position()).Editable = 0;
    Window.Step_3D_CFG_Value(+1);
    EXPECT_EQ(Services.Cfg.PG_Temper, 30);
    EXPECT_TRUE(Window.Model().Changed_List.empty());
    EXPECT_FALSE(Window.Timers().Transmit_Running());
}

TEST_F(Config_Editing_Window, MouseOnACheckBoxCommitsButTheRefreshDoesNot)
{
    Services.Cfg.PG_Preheating = false;
    Open_Page(2);
    auto* box = dynamic_cast<Vector_Check_Box*>(
        Window.Item_Of(Pool_Kind::Checks, Window.Model().Table.Find_Object(14, Object_Kind::Check)));
    ASSERT_NE(box, nullptr);
    // The refresh writes the configuration into the controls; if that counted as an edit, opening
    // a page would mark values as changed.
    Window.Refresh_3D_CFG_Page();
    EXPECT_TRUE(Window.Model().Changed_List.empty());
    box->Set_Checked(true);
    EXPECT_TRUE(Services.Cfg.PG_Preheating);
    EXPECT_EQ(Window.Model().Changed_List, (std::vector<uint8_t> { 0x52 }));
    EXPECT_EQ(Window.Selection_Position(), Window.Model().Table.Find_Element(14));
}

TEST_F(Config_Editing_Window, ClosingWithinTheSecondSendsAtOnceOnlyWhileConnected)
{
    Services.Cfg.PG_Temper = 30;
    Open_Page(2);
    Select(9);
    Window.Key_Down(Qt::Key_Right);
    // No tick has been run, so the one transmission counted comes from closing.
    Window.close();
    EXPECT_EQ(Services.Transmissions, 1);

    Services.Connected = false;
    Open_Page(2);
    Select(9);
    Window.Key_Down(Qt::Key_Right);
    Window.close();
    EXPECT_EQ(Services.Transmissions, 1);
}
