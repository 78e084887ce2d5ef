#include "config/configuration.h"
#include "config/option_lists.h"
#include "config_window_placement.h"
#include "fake_ui_settings.h"
#include "link/live_state.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_text_box.h"
#include "program/language.h"
#include "screenshots.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/quiet_config_3d_services.h"
#include <QGraphicsScene>
#include <QLocale>
#include <gtest/gtest.h>

namespace
{

// Services with a configuration of their own and the built-in English texts.
struct Value_Services : Quiet_Config_3D_Services {
    // Declared before Layer because members are built in declaration order and Layer's initializer
    // uses it.
    Fake_Ui_Settings Settings;
    Language_Layer Layer { Program_Variant::Sorvik, QStringLiteral("/nonexistent"), Settings };
    Configuration_Class Cfg;
    int Level_Mode = 0;
    int Firmware = 450;
    // Keeps every mode passed to Set_Level_Mode in call order, so a test can check the value and
    // also that there was exactly one call.
    std::vector<int> Level_Modes_Set;
    QSize Main { 664, 597 };
    QRect Main_Window_Geometry() const override { return QRect(QPoint(100, 50), Main); }
    int Firmware_Version() const override { return Firmware; }
    Caption_Inputs Texts() override
    {
        Caption_Inputs in;
        // The lambda captures this, so the returned inputs must not be used after the services
        // object is gone.
        in.Text = [this](const QString& key) { return Layer.Get_Lang_Text(key); };
        in.Exe_Name = QStringLiteral("Sorvik");
        return in;
    }
    Value_Inputs Value_Sources() override
    {
        // Built anew on each call: a test can change Firmware or Level_Mode directly and the next
        // call hands over the new number, while the configuration goes by pointer and is read in
        // place.
        Value_Inputs in;
        in.Cfg = &Cfg;
        in.Firmware_Version = Firmware;
        in.Level_Mode = Level_Mode;
        in.Accident_Current = 4;
        in.Text = [this](const QString& key) { return Layer.Get_Lang_Text(key); };
        in.CFG_File_Name = QStringLiteral("Default");
        return in;
    }
    void Set_Level_Mode(int mode) override
    {
        Level_Mode = mode;
        Level_Modes_Set.push_back(mode);
    }
};

// Holds one window wired to its services, with a configuration set to factory values for firmware
// 450, the same number the services report. Tests then change only the fields they are about.
class Config_Values_Window : public testing::Test
{
protected:
    Config_Values_Window()
    {
        // Texts such as "0.6" and "1.346" are compared literally, so the default locale is pinned
        // to one with a decimal point. Old_Locale was already filled by its own initialization
        // before this body runs.
        QLocale::setDefault(QLocale::c());
        auto placement = std::make_unique<Recorded_Placement>();
        // The window pointer has to be stored before the move below, after which the local pointer
        // is empty.
        placement->Window = &Window;
        Window.Set_Placement(std::move(placement));
        Window.Set_Services(&Services);
        CFG_Set_Sensor_Defaults(Services.Cfg, Program_Variant::Sorvik);
        CFG_Set_Defaults(Services.Cfg, { Program_Variant::Sorvik, true, false, false, 450 });
        Services.Cfg.Car_Name = QStringLiteral("CAR1");
    }
    ~Config_Values_Window() override { QLocale::setDefault(Old_Locale); }
    QString English(const char* key) { return Services.Layer.Get_English_Text(QString::fromLatin1(key)); }
    void Open_Page(int page)
    {
        // Opens the window only if it is not yet in configuration mode. A second Open_Page in the
        // same test therefore just switches the page and keeps the window's state.
        if (Window.Model().Mode() != Window_Mode_3D::Configuration)
            Window.Open_3D_CFG_Window(true, false, 1);
        Window.Select_Menu_Item(page);
    }
    // Turns an element id into its position in the open page's table. The tests treat 0 as "not on
    // this page", so positions count from 1.
    int Position_Of(uint8_t id) const { return Window.Model().Table.Find_Element(id); }
    // Finds the pool index of the element's object of this kind, then the scene item behind it.
    // The cast gives null if the item is of another type, and the page holding the element must be
    // open, since the table describes the current page.
    template <class Item> Item* Object(uint8_t id, Object_Kind kind)
    {
        return dynamic_cast<Item*>(Window.Item_Of(Pool_Of(kind), Window.Model().Table.Find_Object(id, kind)));
    }
    QString Value(uint8_t id) { return Object<Vector_Label>(id, Object_Kind::Value_Label)->Text(); }
    bool Frame_Visible(uint8_t id)
    {
        const Element_Record& record = Window.Model().Table.Record(Position_Of(id));
        // The first object with a nonzero frame index decides the answer; index 0 means that
        // object has no frame. An element without any frame counts as not framed.
        for (int k = 0; k < record.Object_Count; ++k)
            if (const uint8_t frame = record.Objects[static_cast<size_t>(k)].Frame)
                return Window.Item_Of(Pool_Kind::Frames, frame)->isVisible();
        return false;
    }
    Vector_Item* Background(uint8_t id)
    {
        return Window.Item_Of(Pool_Kind::Panels, Window.Model().Table.Record(Position_Of(id)).Panel_Index);
    }
    // Rebuilds the expected range text. An empty part is dropped together with its separator, so
    // "0", "" and "255" give "Min = 0    Max = 255".
    QString Range_Line(const QString& minimum, const QString& factory, const QString& maximum)
    {
        QString line;
        if (!minimum.isEmpty())
            line += QStringLiteral("Min = ") + minimum;
        if (!factory.isEmpty())
            line += QStringLiteral("    ") + English("Label_3D_CFG_Help_Fact") + QStringLiteral(" = ") + factory;
        if (!maximum.isEmpty())
            line += QStringLiteral("    Max = ") + maximum;
        return line;
    }

    // Default construction copies the locale in force before the test, which the destructor puts
    // back.
    QLocale Old_Locale;
    // Must stay ahead of Window: the window is given a pointer to it, and members are destroyed in
    // reverse order, so the services outlive the window.
    Value_Services Services;
    TForm_3D_CFG Window;
};

} // namespace

TEST_F(Config_Values_Window, PagesShowTheConfigurationAndFrameWhatDiffersFromTheFactory)
{
    // 31 is one off the factory 30 and must be framed. The pressure is stored in tenths, so 6
    // reads "0.6", and being the factory value it stays unframed.
    Services.Cfg.PG_Temper = 31;
    Services.Cfg.PG_Pressure = 6;
    Services.Cfg.PG_GAS_Accident = false;
    Open_Page(2);
    EXPECT_EQ(Value(9), QStringLiteral("31"));
    EXPECT_EQ(Value(10), QStringLiteral("0.6"));
    // This number comes from Accident_Current in the services' value inputs, not from the
    // configuration.
    EXPECT_EQ(Value(19), QStringLiteral("4"));
    EXPECT_TRUE(Frame_Visible(9));
    EXPECT_FALSE(Frame_Visible(10));
    EXPECT_FALSE(Object<Vector_Check_Box>(17, Object_Kind::Check)->Is_Checked());
    EXPECT_TRUE(Frame_Visible(17));

    // A refresh after the configuration changed (a reply, a loaded file) shows the new values.
    Services.Cfg.PG_Temper = 30;
    Services.Cfg.PG_GAS_Accident = true;
    // Writing to the configuration does not redraw anything by itself; the refresh is what rereads
    // it.
    Window.Refresh_3D_CFG_Page();
    EXPECT_EQ(Value(9), QStringLiteral("30"));
    EXPECT_FALSE(Frame_Visible(9));
    EXPECT_TRUE(Object<Vector_Check_Box>(17, Object_Kind::Check)->Is_Checked());
    // The building flag has to be down again once a refresh is done.
    EXPECT_FALSE(Window.Model().Page_Building);
}

TEST_F(Config_Values_Window, ChoiceBoxesAreFilledAndShowTheirOption)
{
    Services.Cfg.RPM_Source = QStringLiteral("1:3");
    Open_Page(1);
    auto* prescaler = Object<Vector_Combo_Box>(6, Object_Kind::Combo);
    ASSERT_TRUE(prescaler);
    EXPECT_EQ(prescaler->Items, RPM_Source_List(Program_Variant::Sorvik));
    EXPECT_EQ(prescaler->Text(), QStringLiteral("1:3"));

    // The option is taken from the list by index, so the test does not depend on its spelling.
    // QList::value returns an empty string instead of failing if the index is out of range.
    Services.Cfg.Inject_Type = Injector_Type_List().value(5);
    Open_Page(5);
    auto* injector = Object<Vector_Combo_Box>(35, Object_Kind::Combo);
    ASSERT_TRUE(injector);
    EXPECT_EQ(injector->Items.size(), 24);
    EXPECT_EQ(injector->Items.last(), QStringLiteral("ANOTHER"));
    EXPECT_EQ(injector->Text(), Injector_Type_List().value(5));

    // 1346 is stored in thousandths and reads "1.346". It does not belong to the named sensor, so
    // the box falls back to "ANOTHER".
    Services.Cfg.Pressure_1_Bar = 1346;
    Open_Page(9);
    auto* map = Object<Vector_Combo_Box>(98, Object_Kind::Combo);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Items, QStringList({ QStringLiteral("MAP 4 Bar"), QStringLiteral("ANOTHER") }));
    EXPECT_EQ(map->Text(), QStringLiteral("ANOTHER"));
    EXPECT_EQ(Value(101), QStringLiteral("1.346"));

    Services.Cfg.Liambda_Type = Lambda_Type_List().value(2);
    Open_Page(10);
    EXPECT_EQ(Object<Vector_Combo_Box>(103, Object_Kind::Combo)->Items, Lambda_Type_List());
    EXPECT_EQ(Object<Vector_Combo_Box>(103, Object_Kind::Combo)->Text(), Lambda_Type_List().value(2));

    Open_Page(8);
    EXPECT_EQ(Object<Vector_Combo_Box>(67, Object_Kind::Combo)->Items.size(), 8);
}

TEST_F(Config_Values_Window, SelectingShowsTheRangeAndTheHint)
{
    Open_Page(1);
    const int sensitivity = Position_Of(2);
    ASSERT_NE(sensitivity, 0);
    Window.Select_3D_CFG_Element(sensitivity, 0);
    EXPECT_EQ(Window.Selection_Position(), sensitivity);
    EXPECT_EQ(Window.Range_Label().Text(),
        Range_Line(QStringLiteral("0.01"), QStringLiteral("2.50"), QStringLiteral("20.00")));
    // The help text is the tooltip of the element's value label, so the non-empty check below is
    // needed to rule out two blank texts matching.
    EXPECT_EQ(Window.Help_Label().Text(), Object<Vector_Label>(2, Object_Kind::Value_Label)->toolTip());
    EXPECT_FALSE(Window.Help_Label().Text().isEmpty());
    // The selected element's background is fully opaque and the others are dimmed to 0.2.
    EXPECT_EQ(Background(2)->opacity(), 1.0);
    EXPECT_EQ(Background(4)->opacity(), 0.2);

    // The mouse over another element's object selects it.
    emit Object<Vector_Check_Box>(3, Object_Kind::Check)->Mouse_Enter();
    EXPECT_EQ(Window.Selection_Position(), Position_Of(3));
    EXPECT_EQ(Window.Range_Label().Text(),
        Range_Line(QStringLiteral("\"Off\""), QStringLiteral("\"On\""), QStringLiteral("\"On\"")));
    EXPECT_EQ(Background(2)->opacity(), 0.2);

    Open_Page(2);
    // This element has no factory value, so the middle part of the range is missing altogether.
    Window.Select_3D_CFG_Element(Position_Of(19), 0);
    EXPECT_EQ(Window.Range_Label().Text(), QStringLiteral("Min = 0    Max = 255"));

    Services.Cfg.Level_Invert = true;
    Open_Page(8);
    Window.Select_3D_CFG_Element(Position_Of(150), 0);
    EXPECT_EQ(Window.Range_Label().Text(),
        Range_Line(QStringLiteral("\"Off\""), QStringLiteral("\"Off\""), QStringLiteral("\"On\"")));
    // Same Off to On range as the element before, but with the opposite factory value, so a fixed
    // text could not satisfy both.
    Window.Select_3D_CFG_Element(Position_Of(69), 0);
    EXPECT_EQ(Window.Range_Label().Text(),
        Range_Line(QStringLiteral("\"Off\""), QStringLiteral("\"On\""), QStringLiteral("\"On\"")));

    // Nothing selected: the general help and the exit text.
    Window.Select_3D_CFG_Element(0, 0);
    EXPECT_EQ(Window.Help_Label().Text(), Window.Help.General);
    EXPECT_EQ(Window.Range_Label().Text(), Window.Help.Exit);
}

TEST_F(Config_Values_Window, ATextBoxTakesTheFocusAndHasNoRange)
{
    Window.show();
    Open_Page(14);
    auto* model = Object<Vector_Text_Box>(121, Object_Kind::Text_Box);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->Text(), Services.Cfg.Car_Model);
    Window.Select_3D_CFG_Element(Position_Of(121), 0);
    // Without a range the label falls back to the exit text, the same as with no selection; the
    // help label is what shows that the box is selected.
    EXPECT_EQ(Window.Range_Label().Text(), Window.Help.Exit);
    EXPECT_EQ(Window.Help_Label().Text(), model->toolTip());
    QGraphicsItem* focus = model->scene()->focusItem();
    ASSERT_TRUE(focus);
    // The focus may sit on a child item inside the text box, so a descendant counts as well.
    EXPECT_TRUE(focus == model || model->isAncestorOf(focus));
}

TEST_F(Config_Values_Window, ArrowsMoveTheSelectionAndTheLockHoldsIt)
{
    Open_Page(1);
    const Element_Table_3D& table = Window.Model().Table;
    int first = 0;
    int last = 0;
    // Collects the outermost positions that can be selected. With usable positions 2, 5 and 9,
    // first stays at 2 after its first assignment while last moves on to 9.
    for (int i = 1; i <= table.Element_Count; ++i)
        if (table.Record(i).Enabled && table.Record(i).Editable) {
            first = first ? first : i;
            last = i;
        }
    ASSERT_NE(first, 0);
    // With a single usable element, wrapping round could not be told from standing still.
    ASSERT_NE(first, last);
    Window.Model().Edit_Mode = true;
    EXPECT_TRUE(Window.Key_Down(Qt::Key_Down));
    EXPECT_EQ(Window.Selection_Position(), first);
    // Up from the first element wraps to the last, and the following Down wraps back.
    Window.Key_Down(Qt::Key_Up);
    EXPECT_EQ(Window.Selection_Position(), last);
    Window.Key_Down(Qt::Key_Down);
    EXPECT_EQ(Window.Selection_Position(), first);

    const QString range = Window.Range_Label().Text();
    // Restarting the timer and letting one transmit tick pass brings the page into its locked
    // state, which the assertion confirms before the lock is relied on.
    Window.Restart_3D_CFG_Timer();
    Window.Timers().Transmit_Tick();
    ASSERT_TRUE(Window.Page_Locked());
    // Both ways of changing the selection, by step and by pointer, must be ignored during the
    // lock, and the range text must not change either.
    Window.Move_3D_CFG_Selection(+1);
    emit Object<Vector_Check_Box>(3, Object_Kind::Check)->Mouse_Enter();
    EXPECT_EQ(Window.Selection_Position(), first);
    EXPECT_EQ(Window.Range_Label().Text(), range);
}

TEST_F(Config_Values_Window, ChoosingTheSoftwareSensorShowsItsElements)
{
    Services.Cfg.Level_Type = QStringLiteral("HANA");
    // Nonzero on purpose, so that the reset to 0 after the choice can be seen.
    Services.Cfg.Level_Reference = 1288;
    Open_Page(8);
    for (uint8_t id : { 69, 70, 79, 81 })
        EXPECT_TRUE(Background(id)->isVisible()) << int(id);
    for (uint8_t id : { 93, 94, 95, 96, 97 })
        EXPECT_FALSE(Background(id)->isVisible()) << int(id);
    auto* type = Object<Vector_Combo_Box>(67, Object_Kind::Combo);
    EXPECT_EQ(type->Text(), QStringLiteral("HANA"));
    // Changes the box only as far as picking the entry; the explicit apply call follows. The
    // recorded list must then hold a single 1, so the mode may be sent only once.
    type->Set_Item_Index(static_cast<int>(type->Items.indexOf(QStringLiteral("SOFTWARE"))));
    Window.Apply_3D_Level_Type();
    EXPECT_EQ(Services.Cfg.Level_Type, QStringLiteral("SOFTWARE"));
    EXPECT_EQ(Services.Cfg.Level_Reference, 0);
    EXPECT_EQ(Services.Level_Modes_Set, std::vector<int>({ 1 }));
    for (uint8_t id : { 69, 70, 79, 81 })
        EXPECT_FALSE(Background(id)->isVisible()) << int(id);
    for (uint8_t id : { 93, 94, 95, 96, 97 })
        EXPECT_TRUE(Background(id)->isVisible()) << int(id);
    // Hiding has to reach an element's own controls too, not just its background panel.
    EXPECT_FALSE(Object<Vector_Check_Box>(69, Object_Kind::Check)->isVisible());
    EXPECT_TRUE(Object<Vector_Label>(94, Object_Kind::Value_Label)->isVisible());
}

TEST_F(Config_Values_Window, LiveReadingsAndTheGasLevelFollowEachReply)
{
    Services.Firmware = 350;
    Open_Page(9);
    Live_State live;
    live.Engine_Speed = 2350;
    live.Vaporizer_Pressure = 123;
    live.Manifold_Pressure = 1234;
    Window.Live_Reply(live, 60);
    EXPECT_EQ(Value(99), QStringLiteral("1.23"));
    EXPECT_EQ(Value(100), QStringLiteral("12.30"));
    Open_Page(1);
    // The reply is delivered again with page 1 open, so the speed is read after a reply that
    // arrived on its own page.
    Window.Live_Reply(live, 60);
    EXPECT_EQ(Value(1), QStringLiteral("2350"));

    Services.Cfg.Level_Type = QStringLiteral("SOFTWARE");
    // Sets up the half-full bar: the counter below carries 100 shifted left by 21 bits, which is
    // half of this reference of 200.
    Services.Cfg.Level_Reference = 200;
    Services.Level_Mode = 8;
    Open_Page(8);
    EXPECT_EQ(Object<Vector_Label>(93, Object_Kind::Caption_Label)->Text(), English("Mode_Level_Work"));
    live.Level_Counter = 100u << 21;
    Window.Live_Reply(live, 60);
    EXPECT_EQ(Object<Vector_Label>(94, Object_Kind::Value_Label)->Text(), QStringLiteral("1.86414"));
    // The bar fills half of every image of the page.
    int images = 0;
    for (const Page_Control& control : Window.Model().Table.Controls) {
        if (control.Pool != Pool_Kind::Images)
            continue;
        auto* image = dynamic_cast<Vector_Image*>(Window.Item_Of(Pool_Kind::Images, control.Pool_Index));
        ASSERT_TRUE(image);
        const QImage bar = image->Image();
        ASSERT_FALSE(bar.isNull());
        // For a bar 40 pixels wide, half is 20: column 19 must be opaque and column 21 fully
        // transparent. Column 20, on the edge itself, is left unchecked. At a width of 2 the
        // second probe is clamped to column 1 and expected opaque.
        const int half = bar.width() / 2;
        EXPECT_EQ(qAlpha(bar.pixel(half - 1, 0)), 255);
        EXPECT_EQ(qAlpha(bar.pixel(std::min(half + 1, bar.width() - 1), 0)), half + 1 < bar.width() ? 0 : 255);
        ++images;
    }
    // The loop would pass on a page without images, so at least one must have been examined.
    EXPECT_GT(images, 0);

    // A reply too short to hold the counter leaves the reading.
    live.Level_Counter = 50u << 21;
    // The counter was halved beforehand, so an unchanged text proves that the 40-byte reply was
    // not used for it.
    Window.Live_Reply(live, 40);
    EXPECT_EQ(Object<Vector_Label>(94, Object_Kind::Value_Label)->Text(), QStringLiteral("1.86414"));
    // The mode caption follows the reported mode.
    Services.Level_Mode = 1;
    // The reply itself carries no new mode; the window asks the services for it while handling the
    // reply.
    Window.Live_Reply(live, 60);
    EXPECT_EQ(Object<Vector_Label>(93, Object_Kind::Caption_Label)->Text(), English("Mode_Level_Wait"));
}

TEST_F(Config_Values_Window, ScreenshotsOfPagesWithValuesAndFrames)
{
    Services.Cfg.PG_Temper = 45;
    Services.Cfg.GP_RPM_Gas = 4000;
    Services.Cfg.Inject_Type = QStringLiteral("ANOTHER");
    Services.Cfg.Inject_Start = 4500;
    Services.Cfg.Infl_TempGas_S = 35;
    Services.Cfg.Level_Type = QStringLiteral("HANA");
    for (const QSize main : { QSize(664, 597), QSize(1366 / 2, 768 - 60), QSize(1920 / 2, 1080 - 80) }) {
        // Set before opening, because the window learns the main window's geometry through the
        // services. Opening is called directly here, since Open_Page would skip it once the window
        // is in configuration mode.
        Services.Main = main;
        Window.Open_3D_CFG_Window(true, false, 1);
        for (int page : { 2, 5, 8, 12, 14 }) {
            Window.Select_Menu_Item(page);
            // Selects the second element where there is one, otherwise the first, so each picture
            // also shows a selection.
            Window.Select_3D_CFG_Element(Window.Model().Table.Element_Count > 1 ? 2 : 1, 0);
            const QImage image = Window.Render();
            ASSERT_FALSE(image.isNull());
            // The size and page go into the name, for example config_values_683x708_page_8.png, so
            // no picture overwrites another. Apart from the image not being null, nothing is
            // compared here.
            test_support::Keep_Picture(image,
                QStringLiteral("config_values_%1x%2_page_%3.png").arg(main.width()).arg(main.height()).arg(page));
        }
    }
}

TEST_F(Config_Values_Window, SwitchedOffElementsShowNoFrameAndAreSkipped)
{
    Services.Cfg.PG_Preheating = false;
    // 11 differs from the factory value, which would normally bring up a frame; the element being
    // switched off must suppress it.
    Services.Cfg.PG_Preheating_ms = 11;
    Open_Page(2);
    const int preheating_ms = Position_Of(15);
    ASSERT_NE(preheating_ms, 0);
    EXPECT_EQ(Window.Model().Table.Record(preheating_ms).Enabled, 0);
    EXPECT_FALSE(Object<Vector_Label>(15, Object_Kind::Value_Label)->isEnabled());
    EXPECT_FALSE(Frame_Visible(15));
    // Down from the element before it passes over it.
    Window.Select_3D_CFG_Element(preheating_ms - 1, 0);
    Window.Move_3D_CFG_Selection(+1);
    EXPECT_NE(Window.Selection_Position(), preheating_ms);

    Services.Cfg.PG_Preheating = true;
    // The stored 11 is untouched, so switching the element on is enough to bring its frame back.
    Window.Refresh_3D_CFG_Page();
    EXPECT_TRUE(Object<Vector_Label>(15, Object_Kind::Value_Label)->isEnabled());
    EXPECT_TRUE(Frame_Visible(15));
}

// The pointer over any object of an element that takes input or names a setting selects that element; the
// level scale with its lamps and readings, lamps themselves and elements switched off are never picked, and the
// selection stays where it was.
TEST_F(Config_Values_Window, ThePointerPicksElementsByTheirControlsTags)
{
    Open_Page(8);
    Element_Table_3D& table = Window.Model().Table;
    const int resting = Position_Of(150);
    ASSERT_NE(resting, 0);
    const auto never = [](uint8_t id) {
        return (id >= 71 && id <= 78) || (id >= 81 && id <= 86) || id == 92 || id == 162 || id == 163;
    };
    // One element that could be picked is switched off.
    int switched_off = resting + 1;
    // Stops at the first element that has objects and is not excluded by id. The bounds check
    // comes first so that Record is not asked for a position past the end.
    while (switched_off <= table.Element_Count
        && (table.Record(switched_off).Object_Count == 0 || never(table.Record(switched_off).Element_Id)))
        ++switched_off;
    ASSERT_LE(switched_off, table.Element_Count);
    // Switched off in the table alone, leaving the configuration as it is. The page must not be
    // refreshed after this, or the change could be lost.
    table.Record(switched_off).Enabled = 0;
    int picked = 0;
    int refused = 0;
    for (int position = 1; position <= table.Element_Count; ++position) {
        const Element_Record& record = table.Record(position);
        for (int k = 0; k < record.Object_Count; ++k) {
            const auto kind = static_cast<Object_Kind>(record.Objects[static_cast<size_t>(k)].Kind);
            Vector_Item* item = Window.Item_Of(Pool_Of(kind), record.Objects[static_cast<size_t>(k)].Pool_Index);
            if (!item)
                continue;
            // Going back to the resting element before each hover makes a refusal visible: the
            // selection must still be there afterwards.
            Window.Select_3D_CFG_Element(resting, 0);
            emit item->Mouse_Enter();
            // Three conditions must all hold: the element's id is not excluded, the element is
            // switched on, and the object is no lamp, image or progress bar. One element can thus
            // have both pickable and refused objects.
            const bool pickable = !never(record.Element_Id) && record.Enabled == 1 && kind != Object_Kind::Circle
                && kind != Object_Kind::Image && kind != Object_Kind::Progress;
            EXPECT_EQ(Window.Selection_Position(), pickable ? position : resting)
                << "element " << int(record.Element_Id) << " object " << k + 1;
            (pickable ? picked : refused) += 1;
        }
        if (record.Object_Count > 0 && record.Enabled == 1 && !never(record.Element_Id)) {
            // Cleared first, so the position found below can only come from the lookup by tag.
            Window.Select_3D_CFG_Element(0, 0);
            const Vector_Item* background = Window.Item_Of(Pool_Kind::Panels, record.Panel_Index);
            ASSERT_NE(background, nullptr);
            EXPECT_EQ(Window.Select_3D_CFG_Element_By_Tag(background->Tag), position);
            EXPECT_EQ(Window.Selection_Position(), position);
        }
    }
    // The page holds both kinds, so the table above tested something.
    EXPECT_GT(picked, 3);
    EXPECT_GT(refused, 3);
    // A tag of 0 belongs to no element and gives position 0.
    EXPECT_EQ(Window.Select_3D_CFG_Element_By_Tag(0), 0);
}
