// Typed numbers in the value fields of the Configuration page, as ViretoGAS and Zendar show it.
#include "config/config_members.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "page_services_fake.h"
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{
class Typed_Services : public Page_Services_Fake
{
public:
    void Transmit_Item_Now(int code) override { Sent.push_back(code); }
    std::vector<int> Sent;
};

class Typed_Fields : public ::testing::TestWithParam<Program_Variant>
{
protected:
    Typed_Fields()
    {
        Services.Program = GetParam();
        Services.Firmware = 420;
        CFG_Set_Sensor_Defaults(Cfg, GetParam());
        CFG_Set_Defaults(Cfg, Default_Conditions(GetParam()));
        Page.resize(1000, 650);
        Page.Attach(Cfg, Services);
        Page.Editor().CFG_Show();
    }
    QLineEdit* Edit(const char* name) { return Page.Control_As<QLineEdit>(QLatin1String(name)); }
    CFG_Up_Down* Up(const char* name) { return Page.Control_As<CFG_Up_Down>(QLatin1String(name)); }
    // Types into the field as the fitter does, replacing what it showed.
    void Type(const char* edit, const QString& text)
    {
        ASSERT_NE(Edit(edit), nullptr) << edit;
        Edit(edit)->selectAll();
        QTest::keyClicks(Edit(edit), text);
    }
    void Enter(const char* edit, const QString& text)
    {
        Type(edit, text);
        QTest::keyClick(Edit(edit), Qt::Key_Return);
    }
    void Leave(const char* edit)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(Edit(edit), &out);
    }

    Configuration_Class Cfg;
    Typed_Services Services;
    Configuration_Page Page { GetParam() };
};
} // namespace

TEST_P(Typed_Fields, EnterStoresShowsAndSendsTheValue)
{
    struct Case {
        const char* Edit;
        const char* Typed;
        int Configuration_Class::*Field;
        int Stored;
        const char* Shown;
        int Code;
    };
    const Case cases[] = {
        { "Edit_CFG_PG_Pressure", "1,2", &Configuration_Class::PG_Pressure, 12, "1.2", 66 }, // either separator
        { "Edit_CFG_PG_Pressure", "1.4", &Configuration_Class::PG_Pressure, 14, "1.4", 66 },
        { "Edit_CFG_PG_Temper", "500", &Configuration_Class::PG_Temper, 110, "110", 65 }, // held at the Max
        { "Edit_CFG_PG_Time", "0", &Configuration_Class::PG_Time, 0, "0", 82 },
        { "Edit_CFG_PG_RPM", "1234", &Configuration_Class::PG_RPM, 1234, "1234", 67 },
        { "Edit_CFG_PG_RPM", "100", &Configuration_Class::PG_RPM, 600, "600", 67 }, // held at the Min
        { "Edit_CFG_Pressure_1_Bar", "1.5", &Configuration_Class::Pressure_1_Bar, 1500, "1.5", 90 },
        { "Edit_CFG_Inject_Range", "20", &Configuration_Class::Inject_Range, 20, "20", -1 },
    };
    for (const Case& c : cases) {
        Services.Sent.clear();
        const Member_Descriptor* d = nullptr;
        for (const auto& m : Member_Table())
            if (m.Int_Field == c.Field)
                d = &m;
        ASSERT_NE(d, nullptr) << c.Edit;
        Enter(c.Edit, QLatin1String(c.Typed));
        EXPECT_EQ(Cfg.*c.Field, c.Stored) << c.Edit << " " << c.Typed;
        EXPECT_EQ(Edit(c.Edit)->text(), QLatin1String(c.Shown)) << c.Edit << " " << c.Typed;
        const int code = c.Code < 0 ? d->Code : c.Code;
        if (code > 0) {
            EXPECT_NE(std::find(Services.Sent.begin(), Services.Sent.end(), code), Services.Sent.end())
                << c.Edit << " " << c.Typed;
        }
    }
}

TEST_P(Typed_Fields, LeavingAppliesEscRestoresAndArrowsKeepTheirSteps)
{
    Type("Edit_CFG_PG_RPM", QStringLiteral("2350"));
    EXPECT_EQ(Cfg.PG_RPM, 600) << "nothing while typing";
    Leave("Edit_CFG_PG_RPM");
    EXPECT_EQ(Cfg.PG_RPM, 2350);
    Up("UpDown_CFG_PG_RPM")->Step(true);
    EXPECT_EQ(Cfg.PG_RPM, 2450) << "the arrows step by 100 from the typed value";

    const QString shown = Edit("Edit_CFG_GP_Pressure")->text();
    const int stored = Cfg.GP_Pressure;
    Type("Edit_CFG_GP_Pressure", QStringLiteral("0.9"));
    QTest::keyClick(Edit("Edit_CFG_GP_Pressure"), Qt::Key_Escape);
    EXPECT_EQ(Edit("Edit_CFG_GP_Pressure")->text(), shown);
    Leave("Edit_CFG_GP_Pressure");
    EXPECT_EQ(Cfg.GP_Pressure, stored);

    // The sensitivity's arrows step by 1 below 10, by 10 up to 300 and by 50 above, from a typed value as well.
    Enter("Edit_CFG_RPM_Sensitiv", QStringLiteral("1.5"));
    ASSERT_EQ(Cfg.RPM_Sensitiv, 150);
    Up("UpDown_CFG_RPM_Sensitiv")->Step(true);
    EXPECT_EQ(Cfg.RPM_Sensitiv, 160);
    Enter("Edit_CFG_RPM_Sensitiv", QStringLiteral("5"));
    Up("UpDown_CFG_RPM_Sensitiv")->Step(false);
    EXPECT_EQ(Cfg.RPM_Sensitiv, 450);
    Enter("Edit_CFG_RPM_Sensitiv", QStringLiteral("0.07"));
    Up("UpDown_CFG_RPM_Sensitiv")->Step(true);
    EXPECT_EQ(Cfg.RPM_Sensitiv, 8);
}

// A step can only reach the paired editor's value, which then gives way; a typed value can pass it, and pushes it
// the same way, so the pair keeps its order.
TEST_P(Typed_Fields, ATypedValuePushesItsPairLikeAStep)
{
    ASSERT_TRUE(Up("UpDown_CFG_GP_TempVap")->isEnabled());
    Cfg.PG_Temper = 30;
    Cfg.GP_TempVap = 20;
    Page.Editor().CFG_Show();
    Enter("Edit_CFG_GP_TempVap", QStringLiteral("50"));
    EXPECT_EQ(Cfg.GP_TempVap, 50);
    EXPECT_EQ(Cfg.PG_Temper, 55) << "one increment above";
    EXPECT_EQ(Edit("Edit_CFG_PG_Temper")->text(), QStringLiteral("55"));
    Enter("Edit_CFG_PG_Temper", QStringLiteral("40"));
    EXPECT_EQ(Cfg.PG_Temper, 40);
    EXPECT_EQ(Cfg.GP_TempVap, 35) << "one increment below";
}

// Every value field beside an up-down takes typed numbers, and its display rule and the typed number agree: what a
// field shows, typed back, gives the same field.
TEST_P(Typed_Fields, EveryFieldReadsBackWhatItShows)
{
    int fields = 0;
    for (CFG_Up_Down* up_down : Page.findChildren<CFG_Up_Down*>()) {
        QLineEdit* edit = up_down->Associated();
        if (!edit)
            continue;
        ++fields;
        const std::string name = edit->objectName().toStdString();
        EXPECT_FALSE(edit->isReadOnly()) << name;
        const int min = up_down->minimum(), max = up_down->maximum();
        for (const int p : { min, min + (max - min) / 3, max }) {
            const QString shown = up_down->Text_At(p);
            bool ok = false;
            const double number = Typed_Number(shown, &ok);
            ASSERT_TRUE(ok) << name << " shows " << shown.toStdString();
            EXPECT_EQ(up_down->Text_At(up_down->Position_Of(number)), shown) << name << " at " << p;
        }
    }
    // The switch-over, RPM, save-map, sensor, injection, influence, service and level rows.
    EXPECT_GE(fields, 60);
}

INSTANTIATE_TEST_SUITE_P(Programs, Typed_Fields, ::testing::Values(Program_Variant::ViretoGAS, Program_Variant::Zendar),
    [](const auto& info) { return info.param == Program_Variant::ViretoGAS ? "ViretoGAS" : "Zendar"; });
