/*
 * Runs the real configuration window on its tools pages against a fake set of services. A test
 * opens a page by menu item or by id, fetches its controls by id and kind, and then clicks, types
 * or sends keys. The window passes each action to Fake_Tools_Services, which records it or applies
 * it to its own settings, and the test reads the outcome there or from the control. Changes here
 * take effect in the program's settings and do not enter the list of codes for the controller.
 * Some tests also save pictures of the pages in two window sizes.
 */
#include "config/settings.h"
#include "config_window_placement.h"
#include "fake_ui_settings.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_text_box.h"
#include "program/language.h"
#include "screenshots.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/quiet_config_3d_services.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{

// Stands in for the program behind the window. What a page writes through the edit functions is
// kept in members that Value_Sources reads, so a refreshed page shows the value just stored.
struct Fake_Tools_Services : Quiet_Config_3D_Services {
    Fake_Ui_Settings Settings;
    // Declared after Settings because the layer is constructed with it.
    Language_Layer Layer { Program_Variant::Sorvik, QStringLiteral("/nonexistent"), Settings };
    About_Contents About;
    std::vector<Help_File_Kind> Help_Asked;
    int Errors_Shown = 0;
    QString Password = QStringLiteral("1234");
    QString Repeated = QStringLiteral("1234");
    // The callback looks texts up in Layer through the captured pointer, so the inputs must not
    // outlive this object.
    Caption_Inputs Texts() override
    {
        Caption_Inputs in;
        in.Text = [this](const QString& key) { return Layer.Get_Lang_Text(key); };
        in.Exe_Name = QStringLiteral("Sorvik");
        return in;
    }
    bool Tech_Box_Show() const override { return About.Tech_Box_Show; }
    bool Firm_Box_Show() const override { return About.Firm_Box_Show; }
    About_Contents About_Texts() override { return About; }
    // Collects the values anew on each call, so a change to Password, Typed or Tools_Settings
    // shows at the next refresh of a page.
    Value_Inputs Value_Sources() override
    {
        Value_Inputs in;
        in.Tools.Tech_Box_Name = QStringLiteral("tech@example.org");
        in.Tools.Firm_Phone = QStringLiteral("+48 601 000 000");
        in.Tools.Firm_Site = QStringLiteral("example.org");
        in.Tools.PSW_Password = Password;
        in.Tools.PSW_Repeated = Repeated;
        in.Tools.PSW_Name = Typed.Name;
        in.Tools.PSW_Phone = Typed.Phone;
        in.Tools.PSW_Comments = Typed.Comments;
        in.Tools.Reply_Delay = Tools_Settings.Reply_Delay;
        in.Tools.Language = QStringLiteral("English");
        return in;
    }
    // The last two lists run in parallel: the colour at an index belongs to the name at the same
    // index, such as 0x00FF00 and Gas LED at index 1.
    Colour_Page_Start Colour_Page() const override
    {
        return { QColor(0x11, 0x22, 0x33), QColor(0xDF, 0xE5, 0x60),
            { QColor(0xFF, 0x80, 0x00), QColor(0x00, 0xFF, 0x00) },
            { QStringLiteral("Petrol LED"), QStringLiteral("Gas LED") } };
    }
    void Open_Help(Help_File_Kind kind) override { Help_Asked.push_back(kind); }
    void Show_Errors_List() override { ++Errors_Shown; }
    // The tools settings the pages change, and what the buttons asked of the program.
    Settings_Class Tools_Settings { Nowhere() };
    bool Date_OSC = false;
    int Port_Searches = 0;
    // Runs the edit the window hands over on the fake's own settings. A wish to start the port
    // search comes back in the result and is counted here; no search takes place.
    bool Edit_Tools_Settings(const std::function<Tools_Edit_Result(Tools_Edit_Context&)>& change) override
    {
        Tools_Edit_Context context { Tools_Settings, Date_OSC, false };
        if (change(context).Start_Port_Search)
            ++Port_Searches;
        return true;
    }
    void Type_ACB_Key(uint8_t id, int key) override { Type_3D_ACB_Step_Key(Tools_Settings, id, key); }
    std::vector<std::pair<int, int>> Actions;
    std::vector<int> Password_Questions;
    // Keeps the id with the item number, so a test can check both and the order of the clicks.
    void Tools_Action(uint8_t id, int item) override { Actions.emplace_back(id, item); }
    void Ask_Password_Change(int kind) override { Password_Questions.push_back(kind); }
    bool Access = true;
    bool Password_Access() const override { return Access; }
    Password_Entry Typed;
    // The tests set Password and Repeated directly, so both are copied into Typed before the edit
    // and back after it. Without the first copy the edit would work on stale text; without the
    // second the page would go on showing the old one. Name, phone and comments live in Typed
    // alone and need no copying.
    bool Edit_Password_Text(uint8_t id, const QString& text) override
    {
        Typed.Password = Password;
        Typed.Repeated = Repeated;
        const bool changed = Set_3D_CFG_Password_Text(Typed, id, text);
        Password = Typed.Password;
        Repeated = Typed.Repeated;
        return changed;
    }
    QStringList Language_Names() override { return { QStringLiteral("English"), QStringLiteral("Polski") }; }
    std::vector<QString> Languages_Chosen;
    void Choose_Language(const QString& language) override { Languages_Chosen.push_back(language); }
    // Static, so that the initialiser of Tools_Settings can call it while the object is still
    // being built.
    static Settings_Environment Nowhere()
    {
        Settings_Environment environment;
        environment.Program_Folder = QStringLiteral("/nonexistent");
        return environment;
    }
};

class Config_Tools_Window : public testing::Test
{
protected:
    // The placement gets the address of Window before it is moved into the window, since the local
    // pointer is empty after the move.
    Config_Tools_Window()
    {
        auto placement = std::make_unique<Recorded_Placement>();
        placement->Window = &Window;
        Window.Set_Placement(std::move(placement));
        Window.Set_Services(&Services);
    }
    // Finds a control by id and kind together, because an id alone does not name one control. The
    // cast gives null when the control is of another type, so callers check the pointer before
    // use. Building a page again can replace its controls, so a pointer should be fetched anew
    // afterwards.
    template <class T> T* Item(uint8_t id, Object_Kind kind)
    {
        return dynamic_cast<T*>(Window.Item_Of(Pool_Of(kind), Window.Model().Table.Find_Object(id, kind)));
    }
    // Takes the same page in both layouts: the width of 1366 passes false to the placement and
    // 1920 passes true.
    void Save_Shots(const QString& name)
    {
        for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
            Window.Place_3D_CFG_Window(size.width() > 1366);
            test_support::Keep_Picture(Window, QStringLiteral("tools_page_%1_%2.png").arg(name).arg(size.width()));
        }
    }

    // Services stands before Window, so it is destroyed after it and the pointer given to
    // Set_Services stays valid for the whole life of the window.
    Fake_Tools_Services Services;
    TForm_3D_CFG Window;
};

} // namespace

TEST_F(Config_Tools_Window, HelpButtonsAskForTheirOwnFileType)
{
    Window.Open_3D_CFG_Window(true, false, 2);
    Window.Select_Menu_Item(4);
    ASSERT_EQ(Window.Model().Current_Page_Id, 33);
    auto* pdf = Item<Vector_Button>(40, Object_Kind::Button);
    auto* jpg = Item<Vector_Button>(41, Object_Kind::Button);
    ASSERT_NE(pdf, nullptr);
    ASSERT_NE(jpg, nullptr);
    emit pdf->Clicked();
    emit jpg->Clicked();
    EXPECT_EQ(Services.Help_Asked, (std::vector { Help_File_Kind::PDF, Help_File_Kind::JPG }));
    Save_Shots(QStringLiteral("help"));
    // A page built again connects its new buttons once.
    Window.Step_3D_CFG_Page(0);
    emit Item<Vector_Button>(40, Object_Kind::Button)->Clicked();
    // Two clicks came before, so one more makes three. A second connection left on the new button
    // would make it four.
    EXPECT_EQ(Services.Help_Asked.size(), 3u);
}

TEST_F(Config_Tools_Window, PasswordBoxesAreMaskedAndTheOtherBoxesAreNot)
{
    // Both pages carry the password boxes 12 and 13. Page 32 is reached through the menu and 41 by
    // its id, so both ways of building a page are covered.
    for (uint8_t page : { 32, 41 }) {
        SCOPED_TRACE(page);
        if (page == 32) {
            Window.Open_3D_CFG_Window(true, false, 2);
            Window.Select_Menu_Item(3);
        } else {
            Window.Open_3D_CFG_Page_Now(page);
        }
        ASSERT_EQ(Window.Model().Current_Page_Id, page);
        for (uint8_t id : { 12, 13 }) {
            auto* box = Item<Vector_Text_Box>(id, Object_Kind::Text_Box);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->Password_Mode()) << int(id);
        }
        // Box 14 is the counterexample: it shows that the mask follows the id and is not set for
        // every text box of the page.
        EXPECT_FALSE(Item<Vector_Text_Box>(14, Object_Kind::Text_Box)->Password_Mode());
        if (page == 32)
            Save_Shots(QStringLiteral("password"));
    }
}

TEST_F(Config_Tools_Window, ErrorsPageListsTheErrorsOnlyWhileItIsShown)
{
    Window.Open_3D_CFG_Page_Now(38);
    auto* memo = Item<Vector_Memo>(2, Object_Kind::Memo);
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->Read_Only());
    // Opening the page asks the program for the list once; the lines themselves arrive later
    // through Show_3D_CFG_Errors.
    EXPECT_EQ(Services.Errors_Shown, 1);
    Window.Show_3D_CFG_Errors({ QStringLiteral("Vaporizer sensor"), QStringLiteral("Short circuit") });
    EXPECT_EQ(memo->Text(), QStringLiteral("Vaporizer sensor\nShort circuit"));
    // An empty list clears the memo instead of leaving the earlier errors in it.
    Window.Show_3D_CFG_Errors({});
    EXPECT_EQ(memo->Text(), QString());
    Save_Shots(QStringLiteral("errors"));
    // Another page takes no error lines.
    Window.Open_3D_CFG_Page_Now(39);
    Window.Show_3D_CFG_Errors({ QStringLiteral("x") });
    EXPECT_EQ(Services.Errors_Shown, 1);
}

TEST_F(Config_Tools_Window, ColourPageCirclesStartWithTheSkinTheFontAndTheFirstItem)
{
    Window.Open_3D_CFG_Page_Now(51);
    // A missing circle gives an invalid colour, so the comparison fails with a message instead of
    // reading through a null pointer.
    const auto fill = [this](uint8_t id) {
        auto* circle = Item<Vector_Circle>(id, Object_Kind::Circle);
        return circle ? circle->Fill() : QColor();
    };
    EXPECT_EQ(fill(89), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(fill(91), QColor(0xDF, 0xE5, 0x60));
    EXPECT_EQ(fill(93), QColor(0xFF, 0x80, 0x00));
    auto* items = Item<Vector_Combo_Box>(94, Object_Kind::Combo);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Text(), QStringLiteral("Petrol LED"));
    EXPECT_EQ(Item<Vector_Button>(92, Object_Kind::Button)->Text(), QStringLiteral("Petrol LED"));
    // Another item chosen: the lamp and the button follow it.
    items->Set_Item_Index(1);
    EXPECT_EQ(fill(93), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(Item<Vector_Button>(92, Object_Kind::Button)->Text(), QStringLiteral("Gas LED"));
    Save_Shots(QStringLiteral("colours"));
}

TEST_F(Config_Tools_Window, EveryMenuPageAndPageByIdLooksRight)
{
    // These flags switch on the optional parts of the about page, so that the pictures include
    // them.
    Services.About.Tech_Box_Show = true;
    Services.About.Firm_Box_Show = true;
    Services.About.Firm_Phone = Services.About.Firm_Site = true;
    Window.Open_3D_CFG_Window(true, false, 2);
    ASSERT_EQ(Window.Menu_Item_Count(), 7);
    // Menu items count from 1 and this array from 0, hence item - 1 below. The names password2 and
    // colours2 keep these pictures apart from those saved as password and colours by other tests.
    const char* names[] = { "ports", "language", "password2", "keys", "steps", "colours2", "about" };
    for (int item = 1; item <= 7; ++item) {
        Window.Select_Menu_Item(item);
        EXPECT_GT(Window.Model().Table.Element_Count, 0) << item;
        Save_Shots(QString::fromLatin1(names[item - 1]));
    }
    Window.Open_3D_CFG_Page_Now(39);
    EXPECT_EQ(Window.Model().Table.Element_Count, 4);
    Save_Shots(QStringLiteral("ports_only"));
}

TEST_F(Config_Tools_Window, ArrowsAndTypedDigitsChangeTheSettingsAtOnceAndMarkNothing)
{
    Window.Open_3D_CFG_Window(true, false, 2);
    ASSERT_EQ(Window.Model().Current_Page_Id, 30);
    // Starts one below the upper limit: the first press reaches 255, the second changes nothing,
    // and the left arrow brings it back to 254.
    Services.Tools_Settings.Reply_Delay = 254;
    Window.Select_3D_CFG_Element(Window.Model().Table.Find_Element(8), 0);
    Window.Key_Down(Qt::Key_Right);
    Window.Key_Down(Qt::Key_Right);
    EXPECT_EQ(Services.Tools_Settings.Reply_Delay, 255);
    Window.Key_Down(Qt::Key_Left);
    EXPECT_EQ(Services.Tools_Settings.Reply_Delay, 254);
    // A setting of the program is not sent to the controller, so there must be no code in the list
    // and no running transfer timer.
    EXPECT_TRUE(Window.Model().Changed_List.empty());
    EXPECT_FALSE(Window.Timers().Transmit_Running());
    // The page shows the stepped value.
    auto* value = Item<Vector_Label>(8, Object_Kind::Value_Label);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Text(), QStringLiteral("254"));

    // The search check box with the mouse: on, and the search starts without a controller.
    auto* search = Item<Vector_Check_Box>(6, Object_Kind::Check);
    ASSERT_NE(search, nullptr);
    // Set to false first, so that checking the box is a real change and the count of 1 belongs to
    // this click.
    Services.Tools_Settings.Search_Port = false;
    search->Set_Checked(true);
    EXPECT_TRUE(Services.Tools_Settings.Search_Port);
    EXPECT_EQ(Services.Port_Searches, 1);

    // The step table takes typed seconds.
    Window.Select_Menu_Item(5);
    ASSERT_EQ(Window.Model().Current_Page_Id, 34);
    // The step is stored in milliseconds but typed in seconds. Starting from 5 s, the digit 1
    // makes 51 and the digit 2 makes 512, stored as 512000. Delete returns to 5000 in one press;
    // dropping a single digit would leave 51000.
    Services.Tools_Settings.ACB_Pause_Step[0] = 5000;
    Window.Select_3D_CFG_Element(Window.Model().Table.Find_Element(51), 0);
    ASSERT_EQ(Window.Selection_Position(), Window.Model().Table.Find_Element(51));
    // Digits are meant for a field being edited, so the mode is switched on by hand before the
    // keys are sent.
    Window.Model().Edit_Mode = true;
    Window.Key_Down(Qt::Key_1);
    Window.Key_Down(Qt::Key_2);
    EXPECT_EQ(Services.Tools_Settings.ACB_Pause_Step[0], 512000);
    Window.Key_Down(Qt::Key_Delete);
    EXPECT_EQ(Services.Tools_Settings.ACB_Pause_Step[0], 5000);
}

TEST_F(Config_Tools_Window, PasswordButtonsAskOnlyForACompleteEntry)
{
    // A click on 20 or 21 has three possible outcomes: a question to the program (7 for clearing,
    // 8 for setting), a warning in the prompt, or nothing at all when access is locked. A Question
    // of 0 with a Prompt_Key means the warning, and 0 without one means nothing happened.
    struct Case {
        const char* Name;
        QString Password, Repeated;
        uint8_t Button;
        int Question; // 0: the prompt warns instead
        const char* Prompt_Key; // none: the prompt stays
        bool Access = true;
    };
    const Case cases[] = {
        { "clear with a password", "1234", "", 20, 7, nullptr },
        { "clear without", "", "", 20, 0, "Label_PSW_Warning" },
        { "set, both equal", "1234", "1234", 21, 8, nullptr },
        { "set, confirmation differs", "1234", "1243", 21, 0, "Label_PSW_Incorrect" },
        { "set, empty", "", "", 21, 0, "Label_PSW_Incorrect" },
        // A locked controller: neither button asks or warns.
        { "clear, locked", "1234", "", 20, 0, nullptr, false },
        { "set, locked", "1234", "1234", 21, 0, nullptr, false },
        { "set, locked and empty", "", "", 21, 0, nullptr, false },
    };
    Window.Open_3D_CFG_Page_Now(41);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Services.Password = c.Password;
        Services.Repeated = c.Repeated;
        // The list is emptied for each row, as the page stays open and the same services object is
        // used throughout.
        Services.Password_Questions.clear();
        Services.Access = c.Access;
        auto* prompt = Item<Vector_Label>(11, Object_Kind::Caption_Label);
        ASSERT_NE(prompt, nullptr);
        // A text that no case produces. If it is still there after the click, the prompt was not
        // touched.
        prompt->Set_Text(QStringLiteral("-"));
        emit Item<Vector_Button>(c.Button, Object_Kind::Button)->Clicked();
        if (c.Question != 0) {
            EXPECT_EQ(Services.Password_Questions, std::vector<int> { c.Question });
            EXPECT_EQ(prompt->Text(), QStringLiteral("-"));
        } else {
            EXPECT_TRUE(Services.Password_Questions.empty());
            EXPECT_EQ(prompt->Text(),
                c.Prompt_Key ? Services.Layer.Get_Lang_Text(QString::fromLatin1(c.Prompt_Key)) : QStringLiteral("-"));
        }
    }
}

TEST_F(Config_Tools_Window, ProgramButtonsReachTheProgramWithTheChosenColourItem)
{
    // The second number of an action is the chosen colour item counted from 1, so index 1 arrives
    // as 2. The buttons on pages 38 and 39 arrive with 1.
    Window.Open_3D_CFG_Page_Now(51);
    Item<Vector_Combo_Box>(94, Object_Kind::Combo)->Set_Item_Index(1);
    for (uint8_t id : { 88, 90, 92, 95 })
        emit Item<Vector_Button>(id, Object_Kind::Button)->Clicked();
    Window.Open_3D_CFG_Page_Now(38);
    emit Item<Vector_Button>(3, Object_Kind::Button)->Clicked();
    Window.Open_3D_CFG_Page_Now(39);
    emit Item<Vector_Button>(7, Object_Kind::Button)->Clicked();
    const std::vector<std::pair<int, int>> expected { { 88, 2 }, { 90, 2 }, { 92, 2 }, { 95, 2 }, { 3, 1 }, { 7, 1 } };
    EXPECT_EQ(Services.Actions, expected);
    // Nothing was marked, so no transfer is armed.
    EXPECT_FALSE(Window.Timers().Transmit_Running());
}

// Filling the box and showing the current language must not count as a choice, or opening the page
// would load a language again.
TEST_F(Config_Tools_Window, ALanguageOtherThanTheCurrentOneIsLoaded)
{
    Window.Open_3D_CFG_Window(true, false, 2);
    Window.Select_Menu_Item(2);
    auto* languages = Item<Vector_Combo_Box>(9, Object_Kind::Combo);
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->Items, (QStringList { "English", "Polski" }));
    EXPECT_EQ(languages->Text(), QStringLiteral("English"));
    EXPECT_TRUE(Services.Languages_Chosen.empty());
    languages->Set_Item_Index(1);
    EXPECT_EQ(Services.Languages_Chosen, std::vector<QString> { QStringLiteral("Polski") });
    // Back to the current language: nothing is loaded.
    languages->Set_Item_Index(0);
    EXPECT_EQ(Services.Languages_Chosen.size(), 1u);
}

TEST_F(Config_Tools_Window, TypedPasswordFieldsAreCutAndThePromptCountsWhatIsLeft)
{
    // The fake starts with 1234 in both fields; they are emptied so that the typed text and the
    // count of what is left start from nothing.
    Services.Password.clear();
    Services.Repeated.clear();
    Window.Open_3D_CFG_Page_Now(41);
    auto* password = Item<Vector_Text_Box>(12, Object_Kind::Text_Box);
    ASSERT_NE(password, nullptr);
    // Ten digits are typed and eight are kept, which leaves 0 in the prompt.
    password->Type_Text(QStringLiteral("1234567890"));
    EXPECT_EQ(Services.Password, QStringLiteral("12345678"));
    // The box shows what was kept.
    EXPECT_EQ(Item<Vector_Text_Box>(12, Object_Kind::Text_Box)->Text(), QStringLiteral("12345678"));
    auto* prompt = Item<Vector_Label>(11, Object_Kind::Caption_Label);
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->Text().endsWith(QStringLiteral(" = 0"))) << prompt->Text().toStdString();

    // Comments keep their line breaks, encoded, and the budget counts them.
    auto* comments = Item<Vector_Memo>(18, Object_Kind::Memo);
    ASSERT_NE(comments, nullptr);
    // A line break is stored as the single character 26 and turned back into a break when the memo
    // shows it. The text therefore takes three characters of the budget, and the prompt ends with
    // 43.
    comments->Type_Text(QStringLiteral("a\nb"));
    EXPECT_EQ(Services.Typed.Comments, QStringLiteral("a") + QChar(26) + QStringLiteral("b"));
    EXPECT_EQ(Item<Vector_Memo>(18, Object_Kind::Memo)->Text(), QStringLiteral("a\nb"));
    EXPECT_TRUE(prompt->Text().endsWith(QStringLiteral(" = 43"))) << prompt->Text().toStdString();
}
