/*
 * Checks the English texts that three program variants give for a key, both through
 * English_Catalogue and by walking the tables behind it. A key without a text answers with an
 * empty string, so the tests either compare texts word for word or look for keys that come back
 * empty. Variants differ in wording, in the keys they leave out and in whether letter case counts,
 * so an expectation holds only for the variant its catalogue was built with. Later tests start
 * from the users of the keys: lists of messages by variant, and Parameter_Names, which turns a
 * parameter code into words through a lookup function.
 */
#include "config/config_members.h"
#include "link/request_loop.h"
#include "program/english_catalogue.h"
#include "program/english_texts.h"
#include "required_english_keys.h"
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

// Decodes as UTF-8 because some texts hold characters outside ASCII: the degree sign in "°C" takes
// two bytes and would turn into two characters if each byte were read as one.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(English_Catalogue, HoldsEveryKeyTheProgramLooksUp)
{
    // The list is checked against this variant alone; the others may leave keys out, as Zendar
    // does with PreStart.
    const English_Catalogue catalogue(Program_Variant::ViretoGAS);
    // Collecting the missing keys gives one failure message with the whole list instead of a
    // separate failure for each key.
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
    // 1011 entries with 1010 different keys means that exactly one key is listed twice. An entry
    // with a new key raises both numbers, while a second entry for a known key raises only the
    // first.
    EXPECT_EQ(English_Main_Table().size(), 1011u);
    EXPECT_EQ(main_keys.size(), 1010);
    EXPECT_EQ(English_Hint_Table().size(), 181u);
    // A key present in both tables would make its answer depend on which table is asked first, so
    // the two must not overlap.
    for (const English_Entry& entry : English_Hint_Table())
        EXPECT_FALSE(main_keys.contains(S(entry.Key))) << entry.Key;
    EXPECT_EQ(Color_English_Table().size(), 104u);
}

// An empty Text is an expectation too: the lookup must find nothing for that key.
struct Text_Case {
    const char* Key;
    const char* Text;
};

class ViretoGAS_Texts : public testing::TestWithParam<Text_Case>
{
};

TEST_P(ViretoGAS_Texts, AnswerWordForWord)
{
    // Static because this body runs once for each row of the table below; the rows share one
    // catalogue instead of building it again each time.
    static const English_Catalogue catalogue(Program_Variant::ViretoGAS);
    EXPECT_EQ(catalogue.Get_English_Text(S(GetParam().Key)), S(GetParam().Text));
}

// The lookup is exact here: "RPM" answers, while "rpm" and "RPM " with a trailing space find
// nothing. Spaces inside the texts count as well, such as the one that ends Level_Monitor_Hint and
// the runs of spaces in Label_GEN_Jets, so tidying a text in the table fails its row.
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
        // Must come with the comparison that follows: two keys without a text would both answer
        // with an empty string and count as equal.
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
    // The same key is worded by variant: Sorvik answers "Setting" where ViretoGAS answers
    // "Establish".
    EXPECT_EQ(catalogue.Get_English_Text(S("Error_Setting")), S("Setting"));
    EXPECT_EQ(catalogue.Get_English_Text(S("Dim_Degree_Short")), S("°C"));
    EXPECT_EQ(catalogue.Get_English_Text(S("Temp_Inside")), S("Temperature ECU"));
    EXPECT_EQ(catalogue.Get_English_Text(S("Form_CLB_3D_KR")), S("Transitive characteristic (Diagram)"));
    EXPECT_EQ(catalogue.Get_English_Text(S("form_clb_3d_kr")), QString());
    // Called for its effect, not its result: a lookup makes its key the current one. Looking the
    // key up again directly before the check keeps the check independent of what the failed
    // lower-case lookup above leaves as current. The upper-case spelling then shows that the
    // current key is compared without regard to letter case, although the lookup itself is exact
    // for this key.
    catalogue.Get_English_Text(S("Form_CLB_3D_KR"));
    EXPECT_TRUE(catalogue.Is_Current_English_Key(S("FORM_CLB_3D_KR")));
    EXPECT_EQ(catalogue.Get_English_Text(S("Oscilloscope")), S("Oscilloscope"));
    EXPECT_EQ(catalogue.Get_English_Text(S("Label_CFG_PG_Temper")), S("Vaporizer temperature (°C)")); // shared
    // A key left out of the shared table answers only when a 3D window table holds it.
    QSet<QString> window_keys;
    // The chain holds functions that return tables, so each one is called to reach its entries.
    // The set gathers the keys that Sorvik can answer from elsewhere even though the shared table
    // leaves them out.
    for (const English_Table table : English_Window_Chain(Program_Variant::Sorvik))
        for (const English_Entry& entry : table())
            window_keys.insert(S(entry.Key));
    // Keys the shared engines hand to Sorvik too get a text of their own there.
    for (const English_Entry& entry : English_Extra_Table())
        if (!(entry.Flags & Not_In_Sorvik))
            window_keys.insert(S(entry.Key));
    // Being in this list is not enough to expect an empty answer. A key gathered above is skipped,
    // not checked for a text, so this loop proves only that the remaining keys stay unanswered.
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
    // Rows with an empty text show where a window's texts must not appear: Form_CLB_3D answers for
    // Sorvik but not for the other two, and Form_Sound answers for ViretoGAS but not for Zendar.
    const Case cases[] = {
        { Program_Variant::ViretoGAS, "Form_PSW", "Setting password and control" },
        { Program_Variant::ViretoGAS, "Label_PSW_Recom1",
            "(without the right password the configuration of the device stays locked)" },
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
        // The key alone does not identify a row, since Form_PSW appears once for each variant. A
        // failure therefore shows both the key, through this trace, and the variant's number,
        // through the expectation.
        SCOPED_TRACE(c.Key);
        const English_Catalogue catalogue(c.Variant);
        EXPECT_EQ(catalogue.Get_English_Text(S(c.Key)), S(c.Text)) << int(c.Variant);
    }
}

TEST(English_Catalogue, SorvikAsksTheLoaderAndClientDatabaseTablesLastIgnoringLetterCase)
{
    const English_Catalogue catalogue(Program_Variant::Sorvik);
    // Spelling pairs carry this test: DTB_Form and dtb_form must give the same text, while
    // Form_CLB_3D_KR answers and form_clb_3d_kr does not. A row in one spelling alone would not
    // show which of the two rules its table follows.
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
        { "MSG_OLD_Version", "This block can be set only by the program" },
        { "Oscilloscope", "Oscilloscope" },
    };
    // Only the rows with an empty text expect nothing to be found; MSG_OLD_Version and
    // Oscilloscope at the end of the list do have texts.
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
    // The trailing space belongs to the expected text.
    EXPECT_EQ(catalogue.Get_English_Text(S("ACB_Script_Mode_Hint")), S("Autocalibration script "));
    EXPECT_EQ(catalogue.Get_English_Text(S("Label_RPM_Sensitiv")), S("Sensitivity level (V)"));
    EXPECT_EQ(catalogue.Get_English_Text(S("PreStart")), QString()); // a key Zendar leaves out
    // The same key answers "General: R.P.M." in ViretoGAS, so the empty answer here comes from the
    // variant and not from a misspelt key.
    EXPECT_EQ(catalogue.Get_English_Text(S("Color_RPM")), QString()); // no colour table in Zendar
    EXPECT_EQ(catalogue.Get_English_Text(S("Start")), S("START"));
}

// Every message, prompt and caption key that a shared engine or window hands to a program has a text in that
// program's catalogue: no program shows a bare key.
TEST(English_Catalogue, EveryKeyASharedPartHandsAProgramHasItsText)
{
    using V = Program_Variant;
    const std::vector<V> all { V::ViretoGAS, V::Sorvik, V::Zendar };
    // Each row pairs a list of keys with the variants that receive them, and every key is looked
    // up in each of those variants: the adjustment row, with five keys and two variants, makes ten
    // checks. The rows are kept by hand. When a part gains a message or a variant starts to use a
    // part, the row must be extended, or the new pairing goes unchecked.
    const struct {
        const char* Part;
        std::vector<V> Programs;
        std::vector<const char*> Keys;
    } cases[] = {
        { "watchdog and link messages", all,
            { "Error_CFG_Transmitt", "Error_CFG_Receiv", "Error_CLB_Receiv", "Error_CLB_Transmitt",
                "Error_Data_Transmitt", "Error_Version", "Error_Grid_Receiv", "Error_Receiv_Data_On",
                "Error_Receiv_Data_Off", "Error_Transmission" } },
        { "car files", all,
            { "Error_CFG_data_bad", "Error_CFG_data_not_exist", "Error_CFG_file_not_select", "Error_Disk_is_full",
                "Error_Folder_not_exist" } },
        { "port messages", { V::Zendar }, { "Error_ComPort_Block", "Error_ComPort_UnBlock" } },
        { "refused map writes", { V::Sorvik },
            { "CLB_3D_Map_Not_Served", "Map_3D_Not_Served", "CFG_3D_Not_Served", "Command_3D_Not_Served" } },
        { "calibration runs", all,
            { "ACB_Prompt_CFG_Transmitt", "ACB_Prompt_CLB_Idling", "ACB_Prompt_CLB_Transmitt",
                "ACB_Prompt_Clear_Influence", "ACB_Prompt_Completion", "ACB_Prompt_Failed", "ACB_Prompt_Finish",
                "ACB_Prompt_Gas_Pause", "ACB_Prompt_Gas_Sample", "ACB_Prompt_Not_Petrol", "ACB_Prompt_Petrol_Pause",
                "ACB_Prompt_Petrol_Sample", "ACB_Prompt_Point5", "ACB_Prompt_Point5_Optimal",
                "ACB_Prompt_Recommend_Max", "ACB_Prompt_Recommend_Min", "ACB_Prompt_Restore_CLB",
                "ACB_Prompt_Restore_Influence", "ACB_Prompt_Support_Sample", "ACB_Prompt_Wait", "ACB_Prompt_raised_RPM",
                "ACB_Prompt_set_RPM", "ACB_Prompt_Stoped" } },
        { "adjustment runs", { V::ViretoGAS, V::Sorvik },
            { "ACB_Prompt_Test_Clear_Factor", "ACB_Prompt_Test_Completion", "ACB_Prompt_Test_Failed",
                "ACB_Prompt_Test_Set_Factor", "ACB_Prompt_Test_Stoped" } },
        { "firmware notes", { V::Sorvik, V::Zendar }, { "MSG_OLD_Version" } },
        { "Sorvik's firmware notes", { V::Sorvik }, { "MSG_New_Version", "MSG_New_Version_NoLoader" } },
        { "writes given up", all,
            { "Lost_Write_Configuration", "Lost_Write_Calibration", "Lost_Write_Factors", "Lost_Write_Car_Name",
                "Lost_Write_RPM_Map", "Lost_Write_Service_Time" } },
        { "mini configuration captions", { V::ViretoGAS, V::Zendar },
            { "Label_CFG_Infl_Smaller2", "Label_CFG_Infl_Bigger2", "Label_CFG_Support", "Label_CFG_RPM_Sensitiv",
                "Label_CFG_Influence", "GroupBox_CFG_Influence" } },
    };
    for (const auto& c : cases)
        for (const V variant : c.Programs) {
            const English_Catalogue catalogue(variant);
            // Only the presence of a text is tested, so a changed wording passes here and is
            // caught only where another test compares that key word for word.
            for (const char* key : c.Keys)
                EXPECT_FALSE(catalogue.Get_English_Text(S(key)).isEmpty())
                    << c.Part << ": " << key << " in program " << int(variant);
        }
}

// A write given up names the values it carried in the fitter's words (their car-file description, else their
// caption on the configuration page): no value a parameter code writes is named by its bare car-file key.
TEST(English_Catalogue, AWriteGivenUpNamesEveryValueInWords)
{
    for (const Program_Variant variant :
        { Program_Variant::ViretoGAS, Program_Variant::Sorvik, Program_Variant::Zendar }) {
        const English_Catalogue catalogue(variant);
        // Parameter_Names takes its words from this function, so the same members are named with
        // the texts of the variant under test. It holds the catalogue by reference and must not be
        // kept beyond this pass of the loop.
        const auto text = [&](const QString& key) { return catalogue.Get_English_Text(key); };
        QStringList raw;
        for (const Member_Descriptor& d : Member_Table()) {
            // Members with code 0 have no parameter code to ask names for.
            if (d.Code == 0)
                continue;
            // One code can stand for several members, whose names come back joined by ", ".
            // Splitting compares whole names, so a key that merely occurs inside a longer text is
            // not reported. A text that itself contains ", " is cut into pieces as well. The code
            // is narrowed to eight bits, so only values up to 255 pass through unchanged.
            const QStringList names = Request_Loop::Parameter_Names(uint8_t(d.Code), text).split(QStringLiteral(", "));
            if (names.contains(d.Key_Text()))
                raw << d.Key_Text();
        }
        // Keeps the message short when a key was collected more than once; whether the list is
        // empty does not change.
        raw.removeDuplicates();
        EXPECT_TRUE(raw.isEmpty()) << "program " << int(variant) << ": " << raw.join(u' ').toStdString();
    }
    // Translated, not listed by key.
    const English_Catalogue english(Program_Variant::ViretoGAS);
    // The loop above would also pass if Parameter_Names returned an empty string, because no bare
    // key would be found in it. This member therefore has to arrive with its actual text.
    const Member_Descriptor* gp_time = Find_Member(QStringLiteral("GP_Time"));
    // An ASSERT, not an EXPECT: it ends the test here, before a null pointer would be dereferenced
    // for the code.
    ASSERT_NE(gp_time, nullptr);
    const QString names = Request_Loop::Parameter_Names(
        uint8_t(gp_time->Code), [&](const QString& key) { return english.Get_English_Text(key); });
    EXPECT_TRUE(names.split(QStringLiteral(", ")).contains(QStringLiteral("Switching Gas -> Petrol : time (sec)")))
        << names.toStdString();
}

} // namespace

// The thirteen tables of the 3D windows, the password table first: 184 keys, each in exactly one table, and every
// key the windows are known to ask for among them.
TEST(English_Catalogue, SorvikWindowTablesHoldTheir184KeysOnceEach)
{
    // A list and not a set, so that a key listed twice, within one table or across both, is still
    // there to be counted.
    QStringList keys;
    for (const auto table : { PSW_English_Table, Sorvik_3D_Window_Texts })
        for (const English_Entry& entry : table())
            // The shared password window adds two refusal texts of its own to the password table.
            if (!S(entry.Key).startsWith(u"PSW_Refused_"))
                keys << S(entry.Key);
    // The total and the comparison with a set catch different mistakes. If one key were replaced
    // by a copy of another, the total would still be 184 but the set would hold 183. If a key were
    // simply removed, the two sizes would agree and only the total would fail.
    EXPECT_EQ(keys.size(), 184);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << "a key is listed twice";

    // These names are only part of the 184 keys, and they are checked in one direction: each must
    // be in the tables, but a table key absent from this list raises no failure. Only 5 of the 49
    // colour keys are named here; the count at the end covers the others by number, not by name.
    const char* named[] = { "Form_PSW", "Label_PSW_Prompt", "Label_PSW_Input", "Label_PSW_pass2", "Label_PSW_Date",
        "Label_PSW_Name", "Label_PSW_Phone", "Label_PSW_Comm", "Button_PSW_Clr", "Button_PSW_Set",
        "Label_PSW_Incorrect", "Label_PSW_Recom1", "Label_PSW_Recom2", "Label_PSW_Save", "Button_PSW_Check",
        "Button_PSW_Default", "Label_PSW_Warning", "Button_PSW_Setting", "Button_PSW_Cancel", "Label_PSW_Ok",
        "Label_PSW_Set", "Label_PSW_Clr", "Label_PSW_Def", "Form_CLB_3D", "Form_CLB_3D_KR", "Label_CLB_3D_Gas",
        "Label_CLB_3D_Petrol", "Label_CLB_3D_Idling", "Label_CLB_3D_Point", "Label_CLB_3D_PressVap",
        "Label_CLB_3D_PressColl", "Label_CLB_3D_Lambda", "Label_CLB_3D_Max_RPM", "Label_CLB_3D_Min_Petrol",
        "Label_CLB_3D_Map_Points", "Label_MAP_3D_Clear", "Button_CLB_3D_To_Count", "Button_CLB_3D_Receive",
        "Button_CLB_3D_Transmit", "Button_CLB_3D_Save", "Button_CLB_3D_Load", "Button_CLB_3D_Default",
        "Label_CLB_3D_History_Diagram", "Button_CLB_3D_History_Back", "Button_CLB_3D_History_Forward",
        "Button_CLB_3D_Full_SCR", "Window_3D_Indic", "Label_CLB_3D_RPM", "Label_CLB_3D_Power", "Label_CLB_3D_PressDiff",
        "Label_CLB_3D_TempGas", "Label_CLB_3D_TempVap", "Label_CLB_3D_TempInside", "Label_GEN_Jets", "Window_3D_Tools",
        "TabSheet_General", "TabSheet_Configuration", "Button_3D_Tools_3DMap", "ADJ_Prompt_Run",
        "Button_3D_Tools_SearchPort", "Label_3D_AC_Idle_Run", "Label_3D_AC_Idle_NoData", "Label_3D_AC_Idle_NoRun",
        "Window_3D_CFG", "Window_3D_CFG_Help", "Label_3D_CFG_Help_Sel", "Label_3D_CFG_Help_Exit1",
        "Label_3D_CFG_Help_Exit2", "Label_3D_CFG_Help_Select", "Label_3D_CFG_Help_Edit", "Label_3D_CFG_Help_Tr",
        "Label_3D_CFG_Help_Fact", "Label_3D_CFG_Help_NoSave", "Label_3D_CFG_Help_Save", "Label_3D_CFG_Polarity_P",
        "Label_3D_CFG_Polarity_N", "Label_3D_CFG_Car_Find_Hint", "Button_3D_Save_User_Data_Hint", "Window_3D_MSG",
        "MSG_New_Version", "MSG_New_Version_NoLoader", "MSG_Fatal_Hex", "MSG_Fatal_Hex_UpDate", "Window_3D_MapRPM",
        "Label_3D_MapRPM_Cols", "Label_3D_MapRPM_Rows", "Label_3D_PSW_Password1_Hint", "Label_3D_PSW_Password2_Hint",
        "Label_3D_PSW_Name_Hint", "Label_3D_PSW_Phone_Hint", "Label_3D_PSW_Comments_Hint", "Label_3D_PSW_Check_Hint",
        "Label_3D_PSW_Btn_Clr_Hint", "Label_3D_PSW_Btn_Set_Hint", "Label_3D_PSW_Btn_Def_Hint",
        "Label_3D_PSW_Btn_Check_Hint", "Label_3D_HLP_Inject_GroupBox", "Label_3D_HLP_Inject_One",
        "Label_3D_HLP_Inject_All", "Label_3D_HLP_Diagram_GroupBox", "Label_3D_HLP_Diagram_Point_Sel",
        "Label_3D_HLP_Diagram_Point_Mov", "Label_3D_HLP_Diagram_Point_Esc", "Label_3D_HLP_Diagram_Mouse_Left",
        "Label_3D_HLP_Diagram_Mouse_Right", "Label_3D_HLP_Mouse_Right", "Label_3D_HLP_Minimize", "Label_3D_HLP_Quit",
        "Label_3D_ACB_Script", "Label_3D_ACB_Order", "Label_3D_ACB_Step", "Label_3D_ACB_Injector_Hint",
        "Label_3D_ACB_Step_Hint", "Label_3D_ACB_Pause_Hint", "Label_3D_ACB_Stabil_Hint", "Label_3D_ACB_Compar_Hint",
        "Label_3D_ACB_Default_Hint", "Label_3D_ACB_Load_Hint", "Label_3D_ACB_Save_Hint", "Oscilloscope",
        "Button_3D_OSC_Auto_Scale", "Label_3D_OSC_Diagram", "Label_3D_OSC_Diagram_Opacity",
        "Label_3D_OSC_Diagram_Width", "Label_3D_OSC_Grid_Opacity", "Label_3D_Save_Data", "Label_3D_Write_Data",
        "Label_3D_Color_Skin", "Label_3D_Color_Font", "Label_3D_Color_General", "Label_3D_Color_General_Hint",
        "Label_3D_Color_Default", "CheckBox_3D_color_Date_OSC", "CheckBox_3D_color_Date_OSC_Hint", "Color_3D_LED_Level",
        "Color_3D_LED_Gas", "Color_3D_LED_Petrol", "Color_3D_MapRPM_Select_Cell", "Color_Frame", "Window_3D_Def" };
    QStringList missing;
    for (const char* key : named)
        if (!keys.contains(S(key)))
            missing << S(key);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    // The colours page names the 49 colour keys.
    const auto colour_keys = std::count_if(keys.begin(), keys.end(),
        [](const QString& key) { return key.startsWith(u"Color_3D_") || key == u"Color_Frame"; });
    // The match is on the start of the key, so captions such as Label_3D_Color_Font and
    // CheckBox_3D_color_Date_OSC are not counted. As no key occurs twice, the 49 are Color_Frame
    // and 48 keys that begin with Color_3D_. A new colour key changes both this number and the 184
    // above.
    EXPECT_EQ(colour_keys, 49);
}
