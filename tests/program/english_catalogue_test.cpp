#include "program/english_catalogue.h"
#include "program/english_texts.h"
#include "required_english_keys.h"
#include <QSet>
#include <gtest/gtest.h>

namespace
{

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(English_Catalogue, HoldsEveryKeyTheProgramLooksUp)
{
    const English_Catalogue catalogue(Program_Variant::ViretoGAS);
    QStringList missing;
    for (const char* key : Required_English_Keys)
        if (catalogue.Get_English_Text(S(key)).isEmpty())
            missing << S(key);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
}

TEST(English_Catalogue, MainAndHintTablesHaveTheirShape)
{
    QSet<QString> main_keys;
    for (const English_Entry& entry : English_Main_Table())
        main_keys.insert(S(entry.Key));
    EXPECT_EQ(English_Main_Table().size(), 1004u);
    EXPECT_EQ(main_keys.size(), 1003);
    EXPECT_EQ(English_Hint_Table().size(), 181u);
    for (const English_Entry& entry : English_Hint_Table())
        EXPECT_FALSE(main_keys.contains(S(entry.Key))) << entry.Key;
    EXPECT_EQ(Color_English_Table().size(), 104u);
}

struct Text_Case {
    const char* Key;
    const char* Text;
};

class ViretoGAS_Texts : public testing::TestWithParam<Text_Case>
{
};

TEST_P(ViretoGAS_Texts, AnswerWordForWord)
{
    static const English_Catalogue catalogue(Program_Variant::ViretoGAS);
    EXPECT_EQ(catalogue.Get_English_Text(S(GetParam().Key)), S(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(Table, ViretoGAS_Texts,
    testing::Values(Text_Case { "RPM", "R.P.M." }, Text_Case { "rpm", "" }, Text_Case { "RPM ", "" },
        Text_Case { "", "" }, Text_Case { "Button_OSC_Test_Drive", "Test drive" },
        Text_Case { "Label_RPM_Sensitiv", "Sensitivity level (V)" }, Text_Case { "Label_RPM_RPM", "R.P.M." },
        Text_Case { "Options_List_Hint",
            "For moving under the menu of a configuration use \"mouse\" or buttons of management of the cursor on "
            "the keyboard" },
        Text_Case { "Color_RPM", "General: R.P.M." },
        Text_Case { "Level_Monitor_Hint", "Monitor. Give sensor data from Dunmar " },
        Text_Case { "Label_GEN_Jets", "Decrease /     jets     / Increase" },
        Text_Case { "PG_Preheating_Rem",
            "Injectors pre-heating (\"AUTOMAT\" mode  (True - ON, False - OFF)), if temp. gas (°C)" },
        Text_Case { "Dim_Degree_Short", "°C" }, Text_Case { "Text_Degree", "°C" }, Text_Case { "Start", "START" },
        Text_Case { "Close", "Closed" }, Text_Case { "GAS", "Gas" }, Text_Case { "Button_CFG_Receiv", "&Receive" },
        Text_Case { "Error_Setting", "Establish" },
        Text_Case { "Loader_Save_CFG", "Configuration data is saved to a file" },
        Text_Case { "DTB_Form", "Clients database" }, Text_Case { "Form_Sound", "Sound setting" },
        Text_Case { "Form_FONT", "Font, Size, Style, Color" }, Text_Case { "Form_Lambda", "Lambda sensor corrector" },
        Text_Case { "Form_PSW", "Setting password and control" },
        Text_Case { "Label_RPM_Comment_Set_Check", "The checking R.P.M. of idling." },
        Text_Case { "Label_CFG_ST_Speed", "Speed, km/hour" },
        Text_Case { "ACB_Prompt_Start", "To run autocalibration press \"START\"." }));

// Keys spelt differently by the control that uses them and by the table.
TEST(English_Catalogue, AnswersUnderBothSpellings)
{
    for (Program_Variant variant : { Program_Variant::ViretoGAS, Program_Variant::Zendar }) {
        const English_Catalogue catalogue(variant);
        EXPECT_EQ(catalogue.Get_English_Text(S("Image_CLB_Petrol_Gas_Factor")),
            catalogue.Get_English_Text(S("Image_CLB_Petrol_GasFactor")));
        EXPECT_EQ(catalogue.Get_English_Text(S("Error_Not_Show_Message")), S("do not show this message"));
        EXPECT_EQ(catalogue.Get_English_Text(S("MSG_Not_Show_Message")), S("do not show this message"));
        EXPECT_FALSE(catalogue.Get_English_Text(S("PG_Preheating_MP_Hint")).isEmpty());
        EXPECT_EQ(catalogue.Get_English_Text(S("PG_Preheating_MP_Hint")),
            catalogue.Get_English_Text(S("PG_Preheating_TX_Hint")));
        EXPECT_EQ(catalogue.Get_English_Text(S("No_port")), S("No port"));
    }
}

TEST(English_Catalogue, SorvikHasItsOwnWordingAndLeavesMarkedKeysOut)
{
    const English_Catalogue catalogue(Program_Variant::Sorvik);
    EXPECT_EQ(catalogue.Get_English_Text(S("Start")), S("Start"));
    EXPECT_EQ(catalogue.Get_English_Text(S("Stop")), S("Stop"));
    EXPECT_EQ(catalogue.Get_English_Text(S("Error_Setting")), S("Setting"));
    EXPECT_EQ(catalogue.Get_English_Text(S("Dim_Degree_Short")), S("°C"));
    EXPECT_EQ(catalogue.Get_English_Text(S("Temp_Inside")), S("Temperature ECU"));
    EXPECT_EQ(catalogue.Get_English_Text(S("Form_CLB_3D_KR")), S("Transitive characteristic (Diagram)"));
    EXPECT_EQ(catalogue.Get_English_Text(S("form_clb_3d_kr")), QString());
    catalogue.Get_English_Text(S("Form_CLB_3D_KR"));
    EXPECT_TRUE(catalogue.Is_Current_English_Key(S("FORM_CLB_3D_KR")));
    EXPECT_EQ(catalogue.Get_English_Text(S("Oscilloscope")), S("Oscilloscope"));
    EXPECT_EQ(catalogue.Get_English_Text(S("Label_CFG_PG_Temper")), S("Vaporizer temperature (°C)")); // shared
    // A key left out of the shared table answers only when a 3D window table holds it.
    QSet<QString> window_keys;
    for (const English_Table table : English_Window_Chain(Program_Variant::Sorvik))
        for (const English_Entry& entry : table())
            window_keys.insert(S(entry.Key));
    for (const char* key : Not_In_Sorvik_Keys)
        if (!window_keys.contains(S(key))) {
            EXPECT_EQ(catalogue.Get_English_Text(S(key)), QString()) << key;
        }
}

// The password window's texts live in one table; every program reaches them through its chain.
TEST(English_Catalogue, EachProgramSeesThePasswordAndWindowTextsWordForWord)
{
    struct Case {
        Program_Variant Variant;
        const char* Key;
        const char* Text;
    };
    const Case cases[] = {
        { Program_Variant::ViretoGAS, "Form_PSW", "Setting password and control" },
        { Program_Variant::ViretoGAS, "Label_PSW_Recom1", "otherwise it will be blocked can configure the device" },
        { Program_Variant::ViretoGAS, "Label_PSW_Def", "Password canceled and set to factory settings" },
        { Program_Variant::ViretoGAS, "Form_Sound", "Sound setting" },
        { Program_Variant::ViretoGAS, "Form_CLB_3D", "" },
        { Program_Variant::Sorvik, "Form_PSW", "Setting password and control" },
        { Program_Variant::Sorvik, "Label_PSW_Prompt", "Remaining free symbols" },
        { Program_Variant::Sorvik, "Button_PSW_Cancel", "Cancel" },
        { Program_Variant::Sorvik, "Label_PSW_Def", "Password canceled and set to factory settings" },
        { Program_Variant::Sorvik, "Label_3D_PSW_Btn_Check_Hint", "Check the password" },
        { Program_Variant::Sorvik, "Form_CLB_3D", "Transitive characteristic (Diagram) and MAP" },
        { Program_Variant::Sorvik, "Window_3D_MSG", "Message" },
        { Program_Variant::Sorvik, "DTB_Form", "Clients database" },
        { Program_Variant::Zendar, "Form_PSW", "Setting password and control" },
        { Program_Variant::Zendar, "Button_PSW_Setting", "Setting" },
        { Program_Variant::Zendar, "Label_PSW_Ok", "Correct password" },
        { Program_Variant::Zendar, "DTB_Form", "Clients database" },
        { Program_Variant::Zendar, "Form_Sound", "" },
        { Program_Variant::Zendar, "Form_CLB_3D", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        const English_Catalogue catalogue(c.Variant);
        EXPECT_EQ(catalogue.Get_English_Text(S(c.Key)), S(c.Text)) << int(c.Variant);
    }
}

TEST(English_Catalogue, SorvikAsksTheLoaderAndClientDatabaseTablesLastIgnoringLetterCase)
{
    const English_Catalogue catalogue(Program_Variant::Sorvik);
    const struct {
        const char* Key;
        const char* Text;
    } cases[] = {
        // The 3D tables compare exactly: a lower-case key finds nothing there.
        { "Form_CLB_3D_KR", "Transitive characteristic (Diagram)" },
        { "form_clb_3d_kr", "" },
        // The late tables ignore letter case.
        { "DTB_Form", "Clients database" },
        { "dtb_form", "Clients database" },
        { "DTB_eMail", "e-Mail" },
        { "DTB_EMAIL", "e-Mail" },
        { "DTB_Details", "Details" },
        { "dtb_details", "Details" },
        { "button_loader_load", "Download firmware to the device" },
        { "LABEL_LOADER_MSG_COMPLETION", "Software update process has been completed successfully" },
        // Keys no table holds.
        { "Label_Loader_Check_Version", "" },
        { "DTB_Load", "" },
        { "MSG_OLD_Version", "" },
        { "Oscilloscope", "Oscilloscope" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(catalogue.Get_English_Text(S(c.Key)), S(c.Text)) << c.Key;
    // The other programs keep their exact lookups.
    EXPECT_EQ(English_Catalogue(Program_Variant::ViretoGAS).Get_English_Text(S("dtb_form")), QString());
}

TEST(English_Catalogue, ZendarHasItsOwnWordingAndKeys)
{
    const English_Catalogue catalogue(Program_Variant::Zendar);
    EXPECT_EQ(catalogue.Get_English_Text(S("TabSheet_Configuration")), S("Configuration"));
    EXPECT_EQ(catalogue.Get_English_Text(S("Dim_Degree_Short")), S("°C"));
    EXPECT_EQ(catalogue.Get_English_Text(S("MSG_OLD_Version")), S("This block can be set only by the program"));
    EXPECT_EQ(catalogue.Get_English_Text(S("ACB_Script_Mode_Hint")), S("Autocalibration script "));
    EXPECT_EQ(catalogue.Get_English_Text(S("Label_RPM_Sensitiv")), S("Sensitivity level (V)"));
    EXPECT_EQ(catalogue.Get_English_Text(S("PreStart")), QString()); // a key Zendar leaves out
    EXPECT_EQ(catalogue.Get_English_Text(S("Color_RPM")), QString()); // no colour table in Zendar
    EXPECT_EQ(catalogue.Get_English_Text(S("Start")), S("START"));
}

} // namespace
