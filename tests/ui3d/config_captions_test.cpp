/*
 * Checks the captions, hints and titles that Make_3D_CFG_Texts composes for the pages of the
 * configuration window. Each test opens a page in a Config_Window_Model, passes its element table
 * with a set of Caption_Inputs to that function, and looks the results up in the returned
 * Page_Texts. Texts come through the Text callback of the inputs, which a Language_Layer answers,
 * so expected values are mostly read from the same layer by key instead of being written out. The
 * lookup helpers turn an element number and an object kind into the pool and index under which a
 * text is stored. The last test reads a language file written to a temporary folder.
 */
#include "fake_ui_settings.h"
#include "program/language.h"
#include "ui3d/config_window/config_captions.h"
#include "ui3d/config_window/config_window_model.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// The built-in English texts of Sorvik, as the pass sees them with the language "English".
struct English_Texts {
    // Declared before Layer because members are built in declaration order and the layer's
    // constructor is handed these settings.
    Fake_Ui_Settings Settings;
    Language_Layer Layer { Program_Variant::Sorvik, QStringLiteral("/nonexistent"), Settings };
    // The Text callback captures this, so the English_Texts object has to outlive each
    // Caption_Inputs taken from it. The result is a separate copy, and a test can change its
    // fields without touching later calls.
    Caption_Inputs Inputs()
    {
        Caption_Inputs in;
        in.Text = [this](const QString& key) { return Layer.Get_Lang_Text(key); };
        in.Exe_Name = QStringLiteral("Sorvik");
        return in;
    }
};

// Builds a model showing the given page. Pages up to 16 are reached as the side menu reaches them,
// by setting the menu position before the window opens; higher numbers do not go through the menu
// position and are opened directly.
Config_Window_Model Page(int page)
{
    Config_Window_Model model;
    if (page <= 16) {
        model.Side_Menu_Position = static_cast<uint8_t>(page);
        model.Open_Window(true, true, Window_Mode_3D::Configuration);
    } else {
        model.Open_Page_Now(page);
    }
    return model;
}

// The key is the pool of the object kind plus the object's index in that pool, as the table knows
// it. The marker "<unset>" keeps a control that got no caption apart from one whose caption was
// set to an empty text, a difference several tests below depend on.
QString Caption_Of(const Page_Texts& texts, const Element_Table_3D& table, uint8_t id, Object_Kind kind)
{
    const auto it = texts.Captions.find({ Pool_Of(kind), table.Find_Object(id, kind) });
    return it == texts.Captions.end() ? QStringLiteral("<unset>") : it->second;
}

// Same lookup as Caption_Of, but in the hints: one element can hold several objects, and each kind
// may carry its own hint or none.
QString Hint_Of(const Page_Texts& texts, const Element_Table_3D& table, uint8_t id, Object_Kind kind)
{
    const auto it = texts.Hints.find({ Pool_Of(kind), table.Find_Object(id, kind) });
    return it == texts.Hints.end() ? QStringLiteral("<unset>") : it->second;
}

// A frame has no object number to look up, so its caption is stored under the Panel_Index of its
// record in the group box pool. The frame number must exist on the page, as the index found is
// used without a check.
QString Frame_Caption(const Page_Texts& texts, const Element_Table_3D& table, uint8_t frame_number)
{
    const int index = table.Find_Element(frame_number);
    const auto it = texts.Captions.find({ Pool_Kind::Group_Boxes, table.Record(index).Panel_Index });
    return it == texts.Captions.end() ? QStringLiteral("<unset>") : it->second;
}

// One expected caption: the English text of Key followed by Rest. The row { 2, 9, Caption_Label,
// "Label_CFG_PG_Temper", " >" } expects that key's text with " >" behind it, while { 6, 58, Check,
// nullptr, "Mazda" } expects just "Mazda".
struct Caption_Case {
    int Page;
    uint8_t Id;
    Object_Kind Kind;
    const char* Key; // nullptr: a fixed text alone
    const char* Rest;
};

} // namespace

// The text of each caption's key, with the composed captions built of their keys and fixed parts.
TEST(Config_Captions, PagesShowTheirCaptions)
{
    using K = Object_Kind;
    // The same key can serve two elements that differ only in the sign: 22 and 23 on page 3 share
    // Label_CFG_GP_Pressure and end in " <" and " >". Element 151 has neither key nor rest, so its
    // caption must be present and empty, not missing.
    const Caption_Case cases[] = {
        { 1, 1, K::Caption_Label, "Label_CFG_RPM_Source", "" },
        { 1, 3, K::Check, "Label_CFG_RPM_AutoFilter", "" },
        { 2, 9, K::Caption_Label, "Label_CFG_PG_Temper", " >" },
        { 2, 10, K::Caption_Label, "Label_CFG_PG_Pressure", " >" },
        { 2, 11, K::Caption_Label, "Label_CFG_PG_RPM", " >" },
        { 2, 161, K::Caption_Label, "Label_CFG_PG_Preheating_TempGas", " <" },
        { 2, 19, K::Button, "Button_CFG_GAS_Accident_Current", "" },
        { 3, 22, K::Caption_Label, "Label_CFG_GP_Pressure", " <" },
        { 3, 23, K::Caption_Label, "Label_CFG_GP_Pressure", " >" },
        { 3, 24, K::Caption_Label, "Label_CFG_GP_TempVap", " <" },
        { 3, 151, K::Check, nullptr, "" },
        { 4, 29, K::Caption_Label, "Label_CFG_GP_RPM_Petrol", " >" },
        { 4, 30, K::Caption_Label, "Label_CFG_GP_RPM_Gas", " <" },
        { 4, 31, K::Check, "Label_CFG_GP_RPM_Petrol", " <" },
        { 4, 155, K::Caption_Label, "Label_CFG_BO_Press_High", " (bar) >" },
        { 4, 156, K::Caption_Label, "Label_CFG_BO_Press_Low", " (bar) <" },
        { 4, 157, K::Caption_Label, "Label_CFG_BO_Gas_Pulse", " (ms)" },
        { 4, 158, K::Caption_Label, "Label_CFG_BO_Gas_Period", " (ms)" },
        { 6, 49, K::Check, "Label_3D_CFG_Polarity_P", "" },
        { 6, 51, K::Radio, "Label_CFG_SequentInjection", "" },
        { 6, 58, K::Check, nullptr, "Mazda" },
        { 6, 145, K::Caption_Label, "Label_CFG_Enrichment_Petrol_RPM", " >" },
        { 6, 159, K::Check, nullptr, "Lanos" },
        { 8, 92, K::Caption_Label, nullptr, "Sorvik" },
        { 8, 150, K::Check, nullptr, "DIN1" },
        { 11, 104, K::Radio, nullptr, "LPG" },
        { 11, 105, K::Radio, nullptr, "CNG" },
        { 12, 111, K::Caption_Label, "Dim_Bar_Long", "" },
        { 14, 140, K::Caption_Label, "Label_CFG_ST_Remains", "  0" },
        { 15, 133, K::Button, "Save", "" },
    };
    English_Texts english;
    for (const Caption_Case& c : cases) {
        const Config_Window_Model model = Page(c.Page);
        const Page_Texts texts = Make_3D_CFG_Texts(model.Table, c.Page, english.Inputs());
        const QString key_text = c.Key ? english.Layer.Get_English_Text(QString::fromLatin1(c.Key)) : QString();
        // Without this check a key unknown to the layer would give an empty expectation, and a
        // caption that was empty too would pass. Rows without a key skip it.
        EXPECT_TRUE(!c.Key || !key_text.isEmpty()) << c.Key;
        EXPECT_EQ(Caption_Of(texts, model.Table, c.Id, c.Kind), key_text + QString::fromUtf8(c.Rest))
            << "page " << c.Page << " element " << int(c.Id);
    }
}

TEST(Config_Captions, EveryCaptionOfEveryPageComesFromItsKey)
{
    // No caption of a built page is left at a key's own name while English has a text for it, and every frame and
    // title is set.
    English_Texts english;
    for (int page = 1; page <= 21; ++page) {
        const Config_Window_Model model = Page(page);
        const Page_Texts texts = Make_3D_CFG_Texts(model.Table, page, english.Inputs());
        ASSERT_TRUE(texts.Title.has_value()) << page;
        EXPECT_TRUE(texts.Title->startsWith(QStringLiteral("Configuration - "))) << page;
        // A title ending in the separator would mean that the page's own part came back empty.
        EXPECT_FALSE(texts.Title->endsWith(QStringLiteral(" - "))) << page;
        // Each caption is tried as if it were a key. Ordinary text finds nothing and gives an
        // empty result; a key left untranslated finds its English text and fails. A key whose
        // English text is spelled exactly like the key is let through.
        for (const auto& [control, caption] : texts.Captions) {
            const QString english_text = english.Layer.Get_English_Text(caption);
            EXPECT_TRUE(english_text.isEmpty() || english_text == caption)
                << "page " << page << " shows the key " << caption.toStdString();
        }
        // Element positions count from 1. Records without objects are taken as the frames, and
        // each must have a caption entry, even if it is empty.
        for (int i = 1; i <= model.Table.Element_Count; ++i) {
            if (model.Table.Record(i).Object_Count == 0) {
                EXPECT_NE(
                    Frame_Caption(texts, model.Table, model.Table.Record(i).Element_Id), QStringLiteral("<unset>"));
            }
        }
    }
}

TEST(Config_Captions, TitlesAndFramesByPage)
{
    English_Texts english;
    // Opens the page directly whatever its number, unlike Page, and turns a missing title into the
    // "<unset>" marker so that it can be compared like the others.
    const auto title = [&english](int page) {
        Config_Window_Model model;
        model.Open_Page_Now(page);
        return Make_3D_CFG_Texts(model.Table, page, english.Inputs()).Title.value_or(QStringLiteral("<unset>"));
    };
    const auto text = [&english](const char* key) { return english.Layer.Get_English_Text(QString::fromLatin1(key)); };
    const QString configuration = text("Window_3D_CFG") + QStringLiteral(" - ");
    // Pins the shared prefix to a literal once; the titles below are built from keys and would
    // otherwise follow a wrong text unnoticed.
    EXPECT_EQ(text("Window_3D_CFG"), QStringLiteral("Configuration"));
    EXPECT_EQ(title(5), configuration + text("GroupBox_CFG_Injection"));
    EXPECT_EQ(title(17), configuration + text("RPM"));
    EXPECT_EQ(title(18), configuration + text("Temp_Vap"));
    EXPECT_EQ(title(21), configuration + text("Power"));
    EXPECT_EQ(title(43), text("Loader"));
    EXPECT_EQ(title(38), text("TabSheet_Errors"));
    EXPECT_EQ(title(39), text("GroupBox_Setup_Ports"));
    // The own order's name has no English text: the title shows the name, not the key.
    EXPECT_FALSE(english.Layer.Catalogue().Contains(QStringLiteral("ACB_SCR_ANOTHER")));
    // Three parts are joined here: the tab text, ". " and the script mode label, then " - " with
    // the bare name.
    EXPECT_EQ(title(46),
        text("TabSheet_ACB_AutoCalibration") + QStringLiteral(". ") + text("Label_ACB_Script_Mode")
            + QStringLiteral(" - ANOTHER"));
    // Page 25 gets no title at all, which is different from an empty one.
    EXPECT_EQ(title(25), QStringLiteral("<unset>"));

    // Page 1 once more through the side menu path: the title must not depend on how the page was
    // opened.
    const Config_Window_Model model = Page(1);
    EXPECT_EQ(
        Make_3D_CFG_Texts(model.Table, 1, english.Inputs()).Title, configuration + text("GroupBox_CFG_RPM_Source"));

    // Page 12's crossed frame numbers: call 212 is frame 20, call 213 frame 19.
    const Config_Window_Model page_12 = Page(12);
    const Page_Texts texts = Make_3D_CFG_Texts(page_12.Table, 12, english.Inputs());
    EXPECT_EQ(Frame_Caption(texts, page_12.Table, 20), QStringLiteral("Differential pressure"));
    EXPECT_EQ(Frame_Caption(texts, page_12.Table, 19), QStringLiteral("Temperature gas"));
    EXPECT_EQ(Frame_Caption(texts, page_12.Table, 21), QStringLiteral("Power"));
    EXPECT_EQ(Group_Frame_Key(13), QStringLiteral("RadioGroup_CFG_Check_Sensors"));
    // A page without a group frame key answers with an empty string.
    EXPECT_EQ(Group_Frame_Key(17), QString());
}

TEST(Config_Captions, ComposedCaptionsFollowTheirInputs)
{
    English_Texts english;
    const Config_Window_Model page_2 = Page(2);
    const Config_Window_Model page_8 = Page(8);
    const Config_Window_Model page_14 = Page(14);

    struct Exe_Case {
        const char* Exe;
        const char* Shown;
    };
    // The name is compared with case: "Zendar" is shown as "VIRETO", but "zendar" matches nothing
    // and is shown as it stands.
    for (const Exe_Case& c : { Exe_Case { "ViretoGAS", "VIRETO" }, Exe_Case { "Zendar", "VIRETO" },
             Exe_Case { "Sorvik", "Sorvik" }, Exe_Case { "zendar", "zendar" } }) {
        Caption_Inputs in = english.Inputs();
        in.Exe_Name = QString::fromLatin1(c.Exe);
        EXPECT_EQ(Caption_Of(Make_3D_CFG_Texts(page_8.Table, 8, in), page_8.Table, 92, Object_Kind::Caption_Label),
            QString::fromLatin1(c.Shown));
    }

    // These inputs are reused to the end of the test, so each setting stays in force until it is
    // overwritten.
    Caption_Inputs in = english.Inputs();
    in.Service_Time = 250;
    // The number follows the label after two spaces, as in the page 14 row above, where the
    // untouched service time gives "  0".
    EXPECT_EQ(Caption_Of(Make_3D_CFG_Texts(page_14.Table, 14, in), page_14.Table, 140, Object_Kind::Caption_Label),
        QStringLiteral("Remains, h  250"));

    // With KR_Model set, element 161 takes the TempVap key in place of the TempGas key that the
    // page 2 row above expects, and elements 14, 15 and 161 share one hint.
    in.KR_Model = true;
    const Page_Texts kr = Make_3D_CFG_Texts(page_2.Table, 2, in);
    EXPECT_EQ(Caption_Of(kr, page_2.Table, 161, Object_Kind::Caption_Label),
        english.Layer.Get_English_Text(QStringLiteral("Label_CFG_PG_Preheating_TempVap")) + QStringLiteral(" <"));
    const QString kr_hint = english.Layer.Get_Lang_Text(QStringLiteral("PG_Preheating_KR_Hint"));
    // An empty text here would let the three comparisons below pass against empty hints.
    EXPECT_FALSE(kr_hint.isEmpty());
    EXPECT_EQ(Hint_Of(kr, page_2.Table, 14, Object_Kind::Check), kr_hint);
    EXPECT_EQ(Hint_Of(kr, page_2.Table, 15, Object_Kind::Caption_Label), kr_hint);
    EXPECT_EQ(Hint_Of(kr, page_2.Table, 161, Object_Kind::Value_Label), kr_hint);
    in.KR_Model = false;
    EXPECT_EQ(Hint_Of(Make_3D_CFG_Texts(page_2.Table, 2, in), page_2.Table, 14, Object_Kind::Check),
        english.Layer.Get_Lang_Text(QStringLiteral("PG_Preheating_TX_Hint")));

    // Element 79 keeps its caption while the software sensor is chosen.
    in.Level_Type_Text = QStringLiteral("SOFTWARE");
    EXPECT_EQ(Caption_Of(Make_3D_CFG_Texts(page_8.Table, 8, in), page_8.Table, 79, Object_Kind::Caption_Label),
        QStringLiteral("<unset>"));
    // Any earlier "<unset>" came from the sensor type alone: with the same page and only this text
    // changed, the caption is written.
    in.Level_Type_Text = QStringLiteral("VOLTAGE");
    EXPECT_EQ(Caption_Of(Make_3D_CFG_Texts(page_8.Table, 8, in), page_8.Table, 79, Object_Kind::Caption_Label),
        english.Layer.Get_English_Text(QStringLiteral("Label_CFG_Level_Sensor_Current")));

    // The level mode's caption: 0 empties it, an unknown mode leaves it.
    in.Level_Mode = 8;
    const Page_Texts work = Make_3D_CFG_Texts(page_8.Table, 8, in);
    EXPECT_EQ(Caption_Of(work, page_8.Table, 93, Object_Kind::Caption_Label), QStringLiteral("Mode: work"));
    EXPECT_EQ(Hint_Of(work, page_8.Table, 93, Object_Kind::Caption_Label),
        QStringLiteral("After tank is empty, fill tank full  and hold two buttons of a control panel simultaneously "
                       "(2 sec.)."));
    in.Level_Mode = 0;
    // An empty QString is expected, not "<unset>": the entry must exist so that an earlier mode
    // text is cleared.
    EXPECT_EQ(
        Caption_Of(Make_3D_CFG_Texts(page_8.Table, 8, in), page_8.Table, 93, Object_Kind::Caption_Label), QString());
    in.Level_Mode = 3;
    EXPECT_EQ(Caption_Of(Make_3D_CFG_Texts(page_8.Table, 8, in), page_8.Table, 93, Object_Kind::Caption_Label),
        QStringLiteral("<unset>"));
}

TEST(Config_Captions, HintsPerObjectKind)
{
    English_Texts english;
    Caption_Inputs in = english.Inputs();
    const auto text = [&english](const char* key) { return english.Layer.Get_Lang_Text(QString::fromLatin1(key)); };
    const Config_Window_Model page_1 = Page(1);
    const Page_Texts texts_1 = Make_3D_CFG_Texts(page_1.Table, 1, in);
    // Caption and value label of one element carry the same hint.
    EXPECT_EQ(Hint_Of(texts_1, page_1.Table, 2, Object_Kind::Caption_Label), text("RPM_Sensitiv_Hint"));
    EXPECT_EQ(Hint_Of(texts_1, page_1.Table, 2, Object_Kind::Value_Label), text("RPM_Sensitiv_Hint"));
    // This hint is a fixed text, so it is compared with a literal and not with a key.
    EXPECT_EQ(Hint_Of(texts_1, page_1.Table, 1, Object_Kind::Value_Label), QStringLiteral("R.P.M."));

    const Config_Window_Model page_2 = Page(2);
    // The value picks the mode hint for element 136; 2 selects the text read into mode_hint below.
    in.PG_Yellow_Wire = 2;
    const Page_Texts texts_2 = Make_3D_CFG_Texts(page_2.Table, 2, in);
    // Element 19: the label and the button carry different hints.
    EXPECT_EQ(Hint_Of(texts_2, page_2.Table, 19, Object_Kind::Caption_Label), text("PG_GAS_Accident_Curr_Hint"));
    EXPECT_EQ(Hint_Of(texts_2, page_2.Table, 19, Object_Kind::Button), text("PG_GAS_Accident_Curr_Clr_Hint"));
    // Element 136: the label the mode hint alone, the box the general hint with it.
    const QString mode_hint = text("YW_Dublication_Gas_Valve_Hint");
    EXPECT_EQ(Hint_Of(texts_2, page_2.Table, 136, Object_Kind::Caption_Label), mode_hint);
    EXPECT_EQ(Hint_Of(texts_2, page_2.Table, 136, Object_Kind::Combo),
        text("PG_Yellow_Wire_Hint") + QStringLiteral(". ") + mode_hint);
    // No mode hint belongs to 3. The box still gets the general hint with its ". " and nothing
    // after it, and the label gets an empty hint instead of keeping the former one.
    in.PG_Yellow_Wire = 3;
    const Page_Texts other = Make_3D_CFG_Texts(page_2.Table, 2, in);
    EXPECT_EQ(
        Hint_Of(other, page_2.Table, 136, Object_Kind::Combo), text("PG_Yellow_Wire_Hint") + QStringLiteral(". "));
    EXPECT_EQ(Hint_Of(other, page_2.Table, 136, Object_Kind::Caption_Label), QString());

    const Config_Window_Model page_8 = Page(8);
    EXPECT_EQ(Hint_Of(Make_3D_CFG_Texts(page_8.Table, 8, in), page_8.Table, 89, Object_Kind::Track),
        QStringLiteral("Level settings sensor"));
}

TEST(Config_Captions, LanguageFileTextsFallBackToEnglishThenToTheKey)
{
    // Removes the folder when it goes out of scope, so it has to live for as long as the layer
    // reads from it.
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("Language"));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/Russian.lng"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "Источник оборотов" in code page 1251; an empty entry for the group frame; a text for the window title.
    file.write("header\r\n"
               "Single_Byte_Character 1251\r\n"
               "Label_CFG_RPM_Source \xC8\xF1\xF2\xEE\xF7\xED\xE8\xEA \xEE\xE1\xEE\xF0\xEE\xF2\xEE\xE2\r\n"
               "GroupBox_CFG_RPM_Source\r\n"
               "Window_3D_CFG \xCA\xEE\xED\xF4\xE8\xE3\xF3\xF0\xE0\xF6\xE8\xFF\r\n");
    file.close();
    Fake_Ui_Settings settings;
    // Names the language file without its extension; it has to match the Russian.lng written
    // above.
    settings.Language_Value = QStringLiteral("Russian");
    settings.Code_Page = 1251;
    Language_Layer layer(Program_Variant::Sorvik, folder, settings);
    // The code page is read before the file is opened, and the file stays open until the texts are
    // made, since the callback asks the layer during Make_3D_CFG_Texts.
    layer.Read_Language_Code_Page();
    layer.Open_Language();
    Caption_Inputs in;
    in.Text = [&layer](const QString& key) { return layer.Get_Lang_Text(key); };
    const Config_Window_Model page_1 = Page(1);
    const Page_Texts texts = Make_3D_CFG_Texts(page_1.Table, 1, in);
    layer.Close_Language();
    EXPECT_EQ(Caption_Of(texts, page_1.Table, 1, Object_Kind::Caption_Label), QString::fromUtf8("Источник оборотов"));
    // The file has no line for this key, so the English text must appear. The layer still answers
    // English lookups after the language file is closed.
    EXPECT_EQ(Caption_Of(texts, page_1.Table, 2, Object_Kind::Caption_Label),
        layer.Get_English_Text(QStringLiteral("Label_CFG_RPM_Sensitiv")));
    // The two halves come from different sources: the prefix from the file, the page's part from
    // English, because the file lists that key with no text behind it.
    EXPECT_EQ(texts.Title,
        QString::fromUtf8("Конфигурация - ") + layer.Get_English_Text(QStringLiteral("GroupBox_CFG_RPM_Source")));
}
