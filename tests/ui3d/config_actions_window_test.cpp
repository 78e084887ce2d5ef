/*
 * Drives a real configuration window through typing, presses, focus changes and live replies, then
 * compares the configuration object and the window's state with what is expected. The window reads
 * its surroundings through one recording service object, which also owns the configuration, a
 * folder of car files and the search over it. A test usually sets configuration values first,
 * opens a page, finds controls by element id and kind in the window's table, and acts on them.
 * Results are read from the shared configuration, the recorded calls, the controls and the
 * window's timers.
 */
#include "car_file_fakes.h"
#include "config/configuration.h"
#include "config/option_lists.h"
#include "config_window_placement.h"
#include "fake_ui_settings.h"
#include "link/live_state.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_text_box.h"
#include "program/language.h"
#include "screenshots.h"
#include "ui3d/config_window/client_search_3d.h"
#include "ui3d/config_window/config_enabling.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/quiet_config_3d_services.h"
#include <QFocusEvent>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLocale>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// A connected Sorvik over a folder of car files; what the window asks of the program is recorded.
struct Action_Window_Services : Quiet_Config_3D_Services {
    Fake_Ui_Settings Settings;
    // Layer is built from Settings, and Search below from Files. Members are initialised in
    // declaration order, so each source has to stay above its user.
    Language_Layer Layer { Program_Variant::Sorvik, QStringLiteral("/nonexistent"), Settings };
    Car_File_Fixture Files { Program_Variant::Sorvik };
    Client_Search_3D Search { Files.Car_File, Files.Config, Files.Settings };
    int Transmissions = 0;
    // Kept in call order with nothing removed, so comparing the whole vector also shows that no
    // extra request was made. The cause of a request is not recorded.
    std::vector<int> Requests;
    // Gets one entry per call, so a test sees how often the window reported a car number as well
    // as whether it was empty.
    std::vector<bool> Car_Numbers_Typed;
    int Stamps = 0;
    bool ACB = false;
    bool ACB_Running() const override { return ACB; }
    int Firmware_Version() const override { return 460; }
    bool Link_Connected() const override { return true; }
    void Request_Transmission() override { ++Transmissions; }
    void Set_Pending_Request(Request_Code code, Request_Cause) override { Requests.push_back(int(code)); }
    void Car_Number_Typed(bool non_empty) override { Car_Numbers_Typed.push_back(non_empty); }
    void Stamp_Save_Date_And_ID() override { ++Stamps; }
    Client_Search_3D* Client_Search() override { return &Search; }
    Value_Inputs Value_Sources() override
    {
        Value_Inputs in;
        // Points at the same configuration that Search fills and the tests edit through Cfg(), so
        // a value set by a test is what the window reads.
        in.Cfg = &Files.Config;
        in.Firmware_Version = 460;
        // The lambda captures this, so the returned inputs must not be used after the services
        // object is gone.
        in.Text = [this](const QString& key) { return Layer.Get_Lang_Text(key); };
        return in;
    }
};

class Config_Actions_Window : public testing::Test
{
protected:
    // Every test starts with two car files and a window that is wired up but not yet opened.
    // Setting configuration values before Open_Page therefore puts them in place before the page
    // is first shown.
    Config_Actions_Window()
    {
        // The default locale belongs to the whole process. Number and date texts would otherwise
        // depend on the machine, and the destructor has to put the old one back for later tests.
        QLocale::setDefault(QLocale::c());
        auto placement = std::make_unique<Recorded_Placement>();
        // Has to be filled in before the move, because the local pointer gives up the placement
        // there.
        placement->Window = &Window;
        Window.Set_Placement(std::move(placement));
        Window.Set_Services(&Services);
        Cfg().Inject_Num = 4;
        // The tests expect the file's base name as the car number and the text before the braces
        // as the value. "Opel" and "opel" differ in case on purpose: one search text has to hit
        // both files. Only this file has an engine.
        Services.Files.Write(Services.Files.Path("AB123.cfg"),
            "Car_Model      Opel Astra {}\nCar_Engine     1.6 {}\nUser_Name      Kowalski {}\n");
        Services.Files.Write(
            Services.Files.Path("Zz900.cfg"), "Car_Model      opel Corsa {}\nUser_Name      Nowak {}\n");
    }
    ~Config_Actions_Window() override { QLocale::setDefault(Old_Locale); }
    Configuration_Class& Cfg() { return Services.Files.Config; }
    void Open_Page(int page)
    {
        // A window already in configuration mode is not opened again, so a second call only
        // changes the page, as the fitter would from the menu.
        if (Window.Model().Mode() != Window_Mode_3D::Configuration)
            Window.Open_3D_CFG_Window(true, false, 1);
        Window.Select_Menu_Item(page);
    }
    // Searches the table as it stands at the moment of the call, so open the page first. Gives
    // null when the item is missing or is not a T.
    template <typename T> T* Control(uint8_t id, Object_Kind kind)
    {
        return dynamic_cast<T*>(Window.Item_Of(Pool_Of(kind), Window.Model().Table.Find_Object(id, kind)));
    }
    // Typing: the editor's document changes as under the keyboard.
    void Type(uint8_t id, const QString& text, Object_Kind kind = Object_Kind::Text_Box)
    {
        auto* box = Control<Vector_Text_Box>(id, kind);
        // A fatal assertion leaves only this helper. The test is marked as failed, but its next
        // line still runs.
        ASSERT_NE(box, nullptr) << int(id);
        // The editor is a child item of the box and is reached by its type. The whole text is
        // replaced at once; a test that needs single keystrokes calls Type once for each
        // intermediate text.
        for (QGraphicsItem* child : box->childItems())
            if (auto* editor = dynamic_cast<QGraphicsTextItem*>(child))
                editor->document()->setPlainText(text);
    }
    void Press(uint8_t id)
    {
        auto* button = Control<Vector_Button>(id, Object_Kind::Button);
        ASSERT_NE(button, nullptr) << int(id);
        // Emitting the signal goes past mouse handling, so it reaches the window even when the
        // button is disabled. A press that must do nothing is therefore stopped by the window's
        // own handling.
        emit button->Clicked();
    }
    void Click_Box(uint8_t id)
    {
        auto* box = Control<Vector_Text_Box>(id, Object_Kind::Text_Box);
        ASSERT_NE(box, nullptr) << int(id);
        emit box->Mouse_Down(Qt::LeftButton, QPointF());
    }
    // True as soon as one object of the element has a visible frame. The element must be on the
    // open page, since the position found is used without a check.
    bool Frame_Shown(uint8_t id)
    {
        const Element_Table_3D& table = Window.Model().Table;
        const Element_Record& record = table.Record(table.Find_Element(id));
        // Frame number 0 means that the object has no frame.
        for (int k = 0; k < record.Object_Count; ++k)
            if (const uint8_t frame = record.Objects[static_cast<size_t>(k)].Frame)
                if (Vector_Item* item = Window.Item_Of(Pool_Kind::Frames, frame); item && item->isVisible())
                    return true;
        return false;
    }
    // Collects the controls whose kind follows the enabled state of their element. Other objects
    // are left out, as the lock test would wrongly expect them to change.
    std::vector<Vector_Item*> Page_Controls()
    {
        std::vector<Vector_Item*> items;
        const Element_Table_3D& table = Window.Model().Table;
        // Element positions count from 1 up to and including Element_Count, while the objects
        // inside a record count from 0.
        for (int position = 1; position <= table.Element_Count; ++position) {
            const Element_Record& record = table.Record(position);
            for (int k = 0; k < record.Object_Count; ++k) {
                const auto kind = static_cast<Object_Kind>(record.Objects[static_cast<size_t>(k)].Kind);
                if (Object_Follows_Enabled(kind))
                    if (Vector_Item* item
                        = Window.Item_Of(Pool_Of(kind), record.Objects[static_cast<size_t>(k)].Pool_Index))
                        items.push_back(item);
            }
        }
        return items;
    }
    // Default-constructed before the constructor body runs, so it holds the locale that was in
    // force before the switch.
    QLocale Old_Locale;
    // The window keeps a plain pointer to the services. Declared before Window, they are destroyed
    // after it.
    Action_Window_Services Services;
    TForm_3D_CFG Window;
};

} // namespace

// While the marked parameters travel nothing on the page takes input; afterwards every control is as before.
TEST_F(Config_Actions_Window, TheLockDisablesEveryControlAndTheUnlockRestoresThem)
{
    Open_Page(14);
    const std::vector<Vector_Item*> controls = Page_Controls();
    // Guards the loops below: with an empty list they would pass without checking anything.
    ASSERT_GT(controls.size(), 10u);
    std::vector<bool> before;
    for (Vector_Item* item : controls)
        before.push_back(item->isEnabled());
    // At least one control must be enabled beforehand, or the lock would have nothing to disable.
    ASSERT_NE(std::count(before.begin(), before.end(), true), 0);
    test_support::Keep_Rendering(Window, QStringLiteral("config_actions_unlocked_page_14.png"));

    Window.Lock_3D_CFG_Page(true);
    // Locking the page is also what asks for the transmission, exactly once.
    EXPECT_EQ(Services.Transmissions, 1);
    for (Vector_Item* item : controls)
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    test_support::Keep_Rendering(Window, QStringLiteral("config_actions_locked_page_14.png"));
    // A configuration read meanwhile refreshes the page; it stays frozen.
    Window.Refresh_3D_CFG_Page();
    for (Vector_Item* item : controls)
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    // A press while locked does nothing.
    Press(143);
    EXPECT_TRUE(Services.Requests.empty());

    Window.Lock_3D_CFG_Page(false);
    // Compared with the state noted before the lock, not with true: a control that was disabled
    // then has to be disabled again.
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->isEnabled(), before[i]) << controls[i]->objectName().toStdString();
    Press(143);
    // One entry only: the press made under the lock was dropped, not kept until the unlock.
    EXPECT_EQ(Services.Requests, std::vector<int> { 31 });
}

TEST_F(Config_Actions_Window, ATypedCarNumberKeepsEightCharactersAndSetsTheFlag)
{
    Cfg().Car_Name.clear();
    Open_Page(14);
    Type(120, QStringLiteral("ABCDEFGHIJ"));
    // Ten characters are typed and the first eight stay, in the configuration and in the box
    // alike.
    EXPECT_EQ(Cfg().Car_Name, QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(Control<Vector_Text_Box>(120, Object_Kind::Text_Box)->Text(), QStringLiteral("ABCDEFGH"));
    Type(121, QStringLiteral("Fiat"));
    EXPECT_EQ(Cfg().Car_Model, QStringLiteral("Fiat"));
    Type(120, QString());
    // Two entries for two typings of the number: cutting the text back to eight characters reports
    // nothing more, and neither does typing the model.
    EXPECT_EQ(Services.Car_Numbers_Typed, (std::vector<bool> { true, false }));
    // Texts mark nothing: no transfer is armed for them.
    EXPECT_TRUE(Window.Model().Changed_List.empty());
    EXPECT_FALSE(Window.Timers().Transmit_Running());
}

// Retyping the car number clears nothing on the way: an empty box is a number being typed again until the box is
// left. A number left empty (Enter, the focus to another item of the window, another page, the window closed) clears
// the car and owner texts as the car page does without a number; the save date stays. A switch to another window
// leaves the typing where it was.
TEST_F(Config_Actions_Window, ARetypedCarNumberKeepsTheCarAndOwnerTexts)
{
    using Text = QString Configuration_Class::*;
    // Pointers to members let fill and held walk the same nine fields in the same order, so whole
    // lists can be compared.
    const Text texts[] = { &Configuration_Class::Car_Model, &Configuration_Class::Car_Engine,
        &Configuration_Class::Car_Jet, &Configuration_Class::Date_Mounting, &Configuration_Class::User_Name,
        &Configuration_Class::User_Phone, &Configuration_Class::User_Address, &Configuration_Class::User_eMail,
        &Configuration_Class::Car_Comments };
    const auto fill = [&] {
        Cfg().Car_Name = QStringLiteral("AB123");
        Cfg().Date_Save = QStringLiteral("2026.01.02");
        int n = 0;
        // Each field gets its own text, "text 1" for the model up to "text 9" for the comments, so
        // a mixed-up field would show.
        for (Text text : texts)
            Cfg().*text = QStringLiteral("text %1").arg(++n);
        Open_Page(14);
    };
    const auto held = [&] {
        QStringList held;
        for (Text text : texts)
            held << Cfg().*text;
        return held;
    };
    const auto editor = [&] {
        auto* box = Control<Vector_Text_Box>(Element_Car_Num, Object_Kind::Text_Box);
        for (QGraphicsItem* child : box->childItems())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(child))
                return text;
        // The cast gives both return statements one type; a bare nullptr would break the lambda's
        // return type deduction.
        return static_cast<QGraphicsTextItem*>(nullptr);
    };
    const auto focus_out = [&](Qt::FocusReason reason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        ASSERT_NE(editor(), nullptr);
        // The event is sent straight to the editor, so the reason alone tells the window how the
        // box was left, without real keyboard focus.
        editor()->scene()->sendEvent(editor(), &out);
    };

    fill();
    const QStringList before = held();
    // Backspaced to nothing and typed again, a refresh (a reply's) after each key.
    for (const char* typed : { "AB12", "AB1", "AB", "A", "", "X", "", "A", "AB", "AB1", "AB12", "AB123" }) {
        // The sequence empties the box twice, once after backspacing the old number and once after
        // a stray "X".
        Type(Element_Car_Num, QLatin1String(typed));
        Window.Refresh_3D_CFG_Page();
        EXPECT_EQ(held(), before) << typed;
    }
    EXPECT_EQ(Cfg().Car_Name, QStringLiteral("AB123"));
    EXPECT_EQ(Control<Vector_Text_Box>(Element_Car_Model, Object_Kind::Text_Box)->Text(), QStringLiteral("text 1"));
    test_support::Keep_Rendering(Window, QStringLiteral("config_car_number_retyped.png"));
    // Emptied while the fitter looks at another window: still being typed.
    Type(Element_Car_Num, QString());
    focus_out(Qt::ActiveWindowFocusReason);
    focus_out(Qt::PopupFocusReason);
    Window.Refresh_3D_CFG_Page();
    EXPECT_EQ(held(), before);

    struct Road {
        const char* Name;
        std::function<void()> Leave;
    };
    // Enter is played as a line break in the box's text, the other ways as a focus reason or a
    // call on the window.
    const Road roads[] = {
        { "Enter", [&] { Type(Element_Car_Num, QStringLiteral("\n")); } },
        { "Tab", [&] { focus_out(Qt::TabFocusReason); } },
        { "a press on another element", [&] { focus_out(Qt::MouseFocusReason); } },
        { "another page", [&] { Open_Page(15); } },
        { "the window closed", [&] { Window.close(); } },
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.Name);
        // Refills the texts and returns to page 14, since the road before may have ended on
        // another page or with the window closed.
        fill();
        Type(Element_Car_Num, QString());
        // Shows that emptying the box cleared nothing yet, so the clearing seen below comes from
        // leaving it.
        EXPECT_EQ(held(), before);
        road.Leave();
        // The 9 is the number of entries in texts and has to change with it.
        EXPECT_EQ(held(), QStringList(9, QString()));
        EXPECT_EQ(Cfg().Date_Save, QStringLiteral("2026.01.02"));
    }
    // A number left as typed keeps them.
    fill();
    Type(Element_Car_Num, QStringLiteral("CD9"));
    focus_out(Qt::TabFocusReason);
    EXPECT_EQ(held(), before);
}

// The memo's lines reach the car file's one line as 29 and 26, and come back as lines.
TEST_F(Config_Actions_Window, CommentsKeepTheirLineBreaks)
{
    Cfg().Car_Name = QStringLiteral("AB123");
    Open_Page(16);
    Type(129, QStringLiteral("first\nsecond"), Object_Kind::Memo);
    // One line break becomes two characters, so the 12 typed characters are stored as 13.
    EXPECT_EQ(Cfg().Car_Comments, QStringLiteral("first") + QChar(29) + QChar(26) + QStringLiteral("second"));
    Window.Refresh_3D_CFG_Page();
    EXPECT_EQ(Control<Vector_Text_Box>(129, Object_Kind::Memo)->Text(), QStringLiteral("first\nsecond"));
    Press(130);
    EXPECT_TRUE(Cfg().Car_Comments.isEmpty());
    EXPECT_TRUE(Control<Vector_Text_Box>(129, Object_Kind::Memo)->Text().isEmpty());
}

// The search box: a press turns typing on; a hit takes the client, names the number and frames the match; Again
// wraps; owner fields do not write meanwhile; a press on another box turns it off and empties the search box.
TEST_F(Config_Actions_Window, TheSearchBoxFindsAClientAndFramesTheMatch)
{
    // No car file has this number, so the AB123 expected later can only come from the hit.
    Cfg().Car_Name = QStringLiteral("X1");
    Open_Page(14);
    const Element_Table_3D& table = Window.Model().Table;
    EXPECT_EQ(table.Record(table.Find_Element(131)).Editable, 0);
    Click_Box(131);
    EXPECT_TRUE(Window.Client_Search_Mode());
    EXPECT_EQ(table.Record(table.Find_Element(131)).Editable, 1);
    EXPECT_TRUE(Frame_Shown(131));

    Type(131, QStringLiteral("opel"));
    // Lower-case "opel" finds "Opel Astra", so case does not count, and AB123 comes before Zz900.
    EXPECT_EQ(Cfg().Car_Name, QStringLiteral("AB123"));
    EXPECT_EQ(Cfg().Car_Model, QStringLiteral("Opel Astra"));
    EXPECT_EQ(Control<Vector_Text_Box>(120, Object_Kind::Text_Box)->Text(), QStringLiteral("AB123"));
    // The frame marks the field that matched, here the model, and not the car number that the hit
    // also filled in.
    EXPECT_TRUE(Frame_Shown(121));
    EXPECT_FALSE(Frame_Shown(120));
    test_support::Keep_Rendering(Window, QStringLiteral("config_actions_search_page_14.png"));
    Press(132);
    EXPECT_EQ(Cfg().Car_Name, QStringLiteral("Zz900"));
    EXPECT_EQ(Cfg().Car_Model, QStringLiteral("opel Corsa"));
    EXPECT_TRUE(Frame_Shown(121));
    // From the second of two hits the search goes back to the first.
    Press(132);
    EXPECT_EQ(Cfg().Car_Name, QStringLiteral("AB123"));

    Type(122, QStringLiteral("2.0"));
    // Still the engine from AB123.cfg: while the search is on, typing into this box does not reach
    // the configuration.
    EXPECT_EQ(Cfg().Car_Engine, QStringLiteral("1.6"));

    Click_Box(121);
    EXPECT_FALSE(Window.Client_Search_Mode());
    EXPECT_EQ(table.Record(table.Find_Element(131)).Editable, 0);
    EXPECT_TRUE(Control<Vector_Text_Box>(131, Object_Kind::Text_Box)->Text().isEmpty());
    EXPECT_FALSE(Frame_Shown(131));
    EXPECT_FALSE(Frame_Shown(121));
    // The same typing as before, now written because the search is off.
    Type(122, QStringLiteral("2.0"));
    EXPECT_EQ(Cfg().Car_Engine, QStringLiteral("2.0"));
}

// Opening the car or owner page reads the car folder, so that typing only compares; another page does not.
TEST_F(Config_Actions_Window, TheCarAndOwnerPagesReadTheFolderWhenTheyOpen)
{
    Open_Page(16);
    EXPECT_EQ(Services.Search.Files_Read(), 0);
    Open_Page(15);
    // Both files of the fixture are read once on opening; the count is still 2 after a search has
    // been typed.
    EXPECT_EQ(Services.Search.Files_Read(), 2);
    Click_Box(131);
    Type(131, QStringLiteral("now"));
    EXPECT_EQ(Cfg().User_Name, QStringLiteral("Nowak"));
    EXPECT_EQ(Services.Search.Files_Read(), 2);
}

TEST_F(Config_Actions_Window, NoHitClearsTheClientAndAnEmptyTextKeepsTheSearchOn)
{
    // Number and owner start filled, so that the clearing by a search without a hit can be seen.
    Cfg().Car_Name = QStringLiteral("X1");
    Cfg().User_Name = QStringLiteral("Someone");
    Open_Page(15);
    Click_Box(131);
    Type(131, QStringLiteral("qqq"));
    EXPECT_TRUE(Cfg().Car_Name.isEmpty());
    EXPECT_TRUE(Cfg().User_Name.isEmpty());
    EXPECT_TRUE(Window.Client_Search_Mode());
    // Matches "Kowalski" but not "Nowak", so the hit is certain. It also shows that a failed
    // search does not stop the next one.
    Type(131, QStringLiteral("kow"));
    EXPECT_EQ(Cfg().User_Name, QStringLiteral("Kowalski"));
    EXPECT_TRUE(Frame_Shown(126));
    Type(131, QString());
    EXPECT_TRUE(Cfg().User_Name.isEmpty());
    EXPECT_TRUE(Window.Client_Search_Mode());
    EXPECT_FALSE(Frame_Shown(126));
}

// A combo box commits by its text: the injector type marks its own code, then the timing rule's codes.
TEST_F(Config_Actions_Window, ChoosingAnInjectorTypeCommitsItsTiming)
{
    // Starts at another entry of the list, so that choosing entry 8 is a real change.
    Cfg().Inject_Type = Injector_Type_List().at(0);
    Open_Page(5);
    auto* box = Control<Vector_Combo_Box>(35, Object_Kind::Combo);
    ASSERT_NE(box, nullptr);
    // Counted from here, so stamps made while the page opened do not matter.
    const int stamps = Services.Stamps;
    box->Set_Item_Index(8);
    EXPECT_EQ(Cfg().Inject_Type, Injector_Type_List().at(8));
    EXPECT_EQ(Cfg().Inject_Start, 2500);
    EXPECT_EQ(Cfg().Inject_Duty, 160);
    EXPECT_EQ(Cfg().Inject_Period, 528);
    ASSERT_FALSE(Window.Model().Changed_List.empty());
    EXPECT_EQ(Window.Model().Changed_List.front(), 0x46);
    // One choice stamps once, although it changes the type and its timing values together.
    EXPECT_EQ(Services.Stamps, stamps + 1);
    EXPECT_TRUE(Window.Timers().Transmit_Running());
    EXPECT_EQ(box->Text(), Injector_Type_List().at(8));
}

TEST_F(Config_Actions_Window, ServiceButtonsQueueTheirRequestsAndArmTheTimer)
{
    Cfg().Service_Time = 20;
    Open_Page(14);
    Press(142);
    // The press refills the counter from the service time: 20 times 60 is 1200.
    EXPECT_EQ(Cfg().Service_Time_Cnt, 1200);
    EXPECT_EQ(Services.Requests, std::vector<int> { 30 });
    EXPECT_TRUE(Window.Timers().Transmit_Running());
}

// The indicator follows each change of the controller's saved flag, not every reply, and keeps still while the
// automatic calibration runs.
TEST_F(Config_Actions_Window, TheSavedIndicatorFollowsTheCurrentDataFlag)
{
    Open_Page(2);
    Live_State live;
    Window.Live_Reply(live, 50);
    // The first reply brings no change of the flag, so no text appears.
    EXPECT_EQ(Window.Timers().Text(), Config_Timers::Indicator_Text::None);
    live.Config_Not_Saved = true;
    Window.Live_Reply(live, 50);
    EXPECT_EQ(Window.Timers().Text(), Config_Timers::Indicator_Text::Not_Saved);
    EXPECT_EQ(Window.Timers().Save_Indicator_State(), 0);
    Services.ACB = true;
    live.Config_Not_Saved = false;
    Window.Live_Reply(live, 50);
    // The flag fell while the calibration was running, so the text stays as it was.
    EXPECT_EQ(Window.Timers().Text(), Config_Timers::Indicator_Text::Not_Saved);
    Services.ACB = false;
    // Raised again with the calibration off, so that the fall in the next reply counts as a change
    // and brings up the saved text.
    live.Config_Not_Saved = true;
    Window.Live_Reply(live, 50);
    live.Config_Not_Saved = false;
    Window.Live_Reply(live, 50);
    EXPECT_EQ(Window.Timers().Text(), Config_Timers::Indicator_Text::Saved);
    EXPECT_EQ(Window.Timers().Save_Indicator_State(), 1);
    EXPECT_TRUE(Window.Indicator_Label().isVisible());
}
