// The font and colour buttons of Sorvik's tools pages inside the started program, the dialogs replaced by fakes.
#include "config/configuration.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "started_sorvik.h"
#include "ui3d/colours_3d.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/sorvik_config_services.h"
#include "ui3d/fonts_3d.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/switch_panel_view_3d.h"
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace
{

// Presses the look buttons of the configuration window by object id and follows a picked colour or
// font to the places that must show it: the stored values, the objects on the windows, the page's
// lamps and the settings file. The choosers are lambdas that return the fixture's answer members,
// so a test sets an answer, presses and then compares, and an empty answer acts as a cancel. A
// second fixture further down starts the same program without these fakes, sets link,
// configuration and status fields by hand and checks which injector buttons a new cylinder count
// enables.
class Sorvik_Config_Look : public ::testing::Test, protected Started_Sorvik
{
protected:
    void SetUp() override
    {
        // Written before the start so that the program finds it there. No controller is plugged in
        // by these tests.
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), "Search_Port False {}\n"));
        Start_Program();
        // Answer is read when the chooser is called, so a test can change it between presses. The
        // colour offered is recorded first, even for a cancel.
        Services().Choose_Colour = [this](const QColor& current) {
            Offered.push_back(current);
            return Answer;
        };
        Services().Choose_Font = [this](const Font_3D_Settings&) { return Font_Answer; };
        Window().Open_3D_CFG_Window(true, false, 2);
        // Page 51 carries objects 88 to 95, which the colour tests press and read. Lookups go
        // through the current page's table, so the font test has to move to another page first.
        Window().Open_3D_CFG_Page_Now(51);
    }
    // The cast is unchecked and relies on the program handing out this very type.
    Sorvik_Config_Services& Services() { return static_cast<Sorvik_Config_Services&>(*Program->Config_Services_3D()); }
    TForm_3D_CFG& Window() { return *Program->Form_3D_CFG; }
    // Finds the object by id and kind together, then takes it from the pool of that kind. A
    // missing object or a T that does not fit the kind gives null, which callers have to check.
    template <class T> T* Item(uint8_t id, Object_Kind kind)
    {
        return dynamic_cast<T*>(Window().Item_Of(Pool_Of(kind), Window().Model().Table.Find_Object(id, kind)));
    }
    // Looks the button up afresh for each press, so a page rebuilt by an earlier press leaves no
    // stale pointer.
    void Press(uint8_t id)
    {
        auto* button = Item<Vector_Button>(id, Object_Kind::Button);
        ASSERT_NE(button, nullptr) << int(id);
        emit button->Clicked();
    }
    // The four font keys of the language as the settings file holds them now.
    Font_3D_Settings Stored_Font()
    {
        // A new Key_File is loaded on each call, so the result comes from the disk and not from
        // the program's own copy.
        Key_File file(Key_File_Variant::Sorvik);
        EXPECT_TRUE(file.Key_File_Load(Context.Settings->Settings_File_Path()));
        return Font_3D_Read(file, QStringLiteral("English"));
    }
    QColor Lamp(uint8_t id)
    {
        auto* circle = Item<Vector_Circle>(id, Object_Kind::Circle);
        // A missing lamp gives an invalid QColor, whose rgba() is 0xFF000000, so the comparison
        // with a picked colour fails instead of crashing.
        return circle ? circle->Fill() : QColor();
    }

    // Stays in force for later presses until a test changes it.
    std::optional<QColor> Answer;
    std::optional<Font_3D_Settings> Font_Answer;
    std::vector<QColor> Offered;
};

} // namespace

TEST_F(Sorvik_Config_Look, AGeneralColourIsStoredForTheChosenItemAndRecoloursTheFrames)
{
    const int frame = Colors_3D_Index("Color_Frame");
    ASSERT_GE(frame, 0);
    auto* items = Item<Vector_Combo_Box>(94, Object_Kind::Combo);
    ASSERT_NE(items, nullptr);
    // The list position is the colour's index, so the list and Values must keep the same order.
    items->Set_Item_Index(frame);
    const uint32_t before = Program->Look->Colours.Values[size_t(frame)];
    const auto others = Program->Look->Colours.Values;

    // A cancel changes nothing.
    Press(92);
    // Shows that the chooser really was asked, so the unchanged colours come from the cancel and
    // not from a dead button.
    ASSERT_EQ(Offered.size(), 1u);
    EXPECT_EQ(Offered.front().rgba(), before);
    EXPECT_EQ(Program->Look->Colours.Values, others);

    // fromRgba takes alpha, red, green, blue: opaque, red 0x12, green 0x34, blue 0x56. Values
    // holds the same packing, so the numbers compare directly.
    Answer = QColor::fromRgba(0xFF123456);
    Press(92);
    EXPECT_EQ(Program->Look->Colours.Values[size_t(frame)], 0xFF123456u);
    for (int i = 0; i < Colors_3D_Count; ++i) {
        if (i != frame) {
            EXPECT_EQ(Program->Look->Colours.Values[size_t(i)], others[size_t(i)]) << i;
        }
    }
    EXPECT_EQ(Program->Look->Frames.Frame_Colour.rgba(), 0xFF123456u);
    // Without a callout the loop below would pass without checking anything. Callouts are numbered
    // from 1.
    ASSERT_GT(Program->Look->Frames.Callout_Count(), 0);
    for (int n = 1; n <= Program->Look->Frames.Callout_Count(); ++n)
        EXPECT_EQ(Program->Look->Frames.Callout(n)->Stroke().rgba(), 0xFF123456u) << n;
    // The page's lamp shows the new colour at once.
    EXPECT_EQ(Lamp(93).rgba(), 0xFF123456u);
}

// The diagram's curve takes its colour when it is built: a new diagram colour, and the factory colours, rebuild it
// in that colour; a colour the diagram does not use leaves its objects alone.
TEST_F(Sorvik_Config_Look, ADiagramColourAndTheFactoryColoursRebuildTheDiagramInThem)
{
    ASSERT_TRUE(Program->Diagram && Program->Diagram->View);
    Diagram_View_3D& diagram = *Program->Diagram->View;
    ASSERT_FALSE(diagram.Segments.empty());
    const int curve = Colors_3D_Index("Color_3D_Diagram");
    ASSERT_GE(curve, 0);
    auto* items = Item<Vector_Combo_Box>(94, Object_Kind::Combo);
    ASSERT_NE(items, nullptr);

    items->Set_Item_Index(Colors_3D_Index("Color_Frame"));
    Answer = QColor::fromRgba(0xFF101010);
    // A QPointer turns null when its object is deleted, which tells a rebuilt curve from one
    // merely left in place or recoloured.
    QPointer<Vector_Line> segment = diagram.Segments.front();
    Press(92);
    EXPECT_FALSE(segment.isNull());

    items->Set_Item_Index(curve);
    Answer = QColor::fromRgba(0xFF123456);
    Press(92);
    // Checked straight after the press, so the old segment must be deleted by then and not just
    // queued for deletion.
    EXPECT_TRUE(segment.isNull());
    ASSERT_FALSE(diagram.Segments.empty());
    for (Vector_Line* line : diagram.Segments)
        EXPECT_EQ(line->Stroke().rgba(), 0xFF123456u);

    // Taken again from the new curve; the old pointer is already null and would pass the next
    // check without a rebuild.
    segment = diagram.Segments.front();
    Press(95);
    EXPECT_TRUE(segment.isNull());
    ASSERT_FALSE(diagram.Segments.empty());
    for (Vector_Line* line : diagram.Segments)
        EXPECT_EQ(line->Stroke().rgba(), 0xFFFF0000u);
}

TEST_F(Sorvik_Config_Look, TheSkinColourIsCopiedToTheOtherWindowsAndTheFactoryLookUndoesEverything)
{
    // Copied before the first press, as the yardstick for the factory look below.
    const Vector_Fill factory = Program->Form_CLB_3D->HUD().Fill();
    // Alpha 0xC0 is 192 of 255, so the comparisons also show that a translucent skin keeps its
    // alpha.
    Answer = QColor::fromRgba(0xC0204060);
    Press(88);
    EXPECT_EQ(Program->Form_CLB_3D->HUD().Fill().Colour.rgba(), 0xC0204060u);
    EXPECT_EQ(Program->Form_CLB_3D->HUD().Fill().Style, Vector_Brush_Style::Solid);
    EXPECT_EQ(Program->Form_3D_Indic->HUD().Fill().Colour.rgba(), 0xC0204060u);
    EXPECT_EQ(Window().HUD().Fill().Colour.rgba(), 0xC0204060u);
    EXPECT_EQ(Lamp(89).rgba(), 0xC0204060u);

    Answer = QColor::fromRgba(0xFF00FF00);
    Press(90);
    EXPECT_EQ(Program->Look->Font_3D.Colour, 0xFF00FF00u);
    EXPECT_EQ(Stored_Font().Colour, 0xFF00FF00u);
    EXPECT_EQ(Lamp(91).rgba(), 0xFF00FF00u);
    // This colour and the map window's fill below are changed behind the page's back, so the
    // factory button has to restore more than what was picked through it.
    Program->Look->Colours.Values[0] = 0xFF010203;
    Vector_Fill odd = factory;
    odd.Colour = QColor::fromRgba(0xFF0A0B0C);
    Program->Form_3D_MapRPM->HUD().Set_Fill(odd);

    Press(95);
    EXPECT_EQ(Program->Form_CLB_3D->HUD().Fill().Colour, factory.Colour);
    EXPECT_EQ(Program->Form_CLB_3D->HUD().Fill().Style, factory.Style);
    EXPECT_EQ(Program->Form_3D_Indic->HUD().Fill().Colour, factory.Colour);
    EXPECT_EQ(Program->Form_3D_MapRPM->HUD().Fill().Colour, factory.Colour);
    EXPECT_EQ(Program->Look->Font_3D.Colour, Colors_3D_Factory_Font);
    EXPECT_EQ(Stored_Font().Colour, Colors_3D_Factory_Font);
    EXPECT_EQ(Program->Look->Colours.Values, Colors_3D().Values);
    EXPECT_EQ(Lamp(89), factory.Colour);
}

// A colour picked for the Control window's lamps, bars and row lights is on them at once, and the factory colours
// take them back; the work-time status line and the Indication values show the picked font colour.
TEST_F(Sorvik_Config_Look, PickedColoursReachTheLampsBarsAndRowLightsAtOnce)
{
    Sorvik_Injectors_3D& injectors = *Program->Injectors;
    ASSERT_GT(injectors.Rows->Rows_Built(), 0);
    // The reference is used until the end of the test, so it relies on the presses recolouring the
    // rows without rebuilding them.
    const Injector_Panels_3D::Row& row = injectors.Rows->Row_At(0);
    // The lamps read below are lit first, because an unlit lamp need not show its picked colour.
    // The others start off.
    Pult_3D_Lamps lit {};
    lit[Pult_Yellow] = true;
    lit[Pult_Green_1] = true;
    lit[Pult_Red] = true;
    injectors.Pult->Tools_3D_Set_Lamps(lit);
    struct Case {
        const char* Item;
        std::function<QColor()> Shown;
    };
    // Pairs a colour's name with a read of the object that shows it. The read happens at the call,
    // so the same table serves for the picked and the factory colours.
    const Case cases[] = {
        { "Color_3D_LED_Petrol", [&] { return injectors.Pult->Lamp(Pult_Yellow)->Fill(); } },
        { "Color_3D_LED_Gas", [&] { return injectors.Pult->Lamp(Pult_Green_1)->Fill(); } },
        { "Color_3D_LED_Level", [&] { return injectors.Pult->Lamp(Pult_Red)->Fill(); } },
        { "Color_3D_TLS_Inj_Bar_Pet", [&] { return row.Petrol_Bar->Fill(); } },
        { "Color_3D_TLS_Inj_Bar_Gas", [&] { return row.Gas_Bar->Fill(); } },
        { "Color_3D_TLS_Inj_Ligh_Pet_Pet", [&] { return row.Petrol_Light_1->Fill(); } },
        { "Color_3D_TLS_Inj_Ligh_Pet_Gas", [&] { return row.Petrol_Light_2->Fill(); } },
        { "Color_3D_TLS_Inj_Ligh_Gas", [&] { return row.Gas_Light->Fill(); } },
    };
    auto* items = Item<Vector_Combo_Box>(94, Object_Kind::Combo);
    ASSERT_NE(items, nullptr);
    uint32_t picked = 0xFF102030;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        const int index = Colors_3D_Index(c.Item);
        ASSERT_GE(index, 0);
        items->Set_Item_Index(index);
        // Adds one to green and one to blue: 0xFF102131, then 0xFF102232, up to 0xFF102838 for the
        // eighth case. With no two alike, an object that took another entry's colour fails.
        picked += 0x000101;
        Answer = QColor::fromRgba(picked);
        Press(92);
        EXPECT_EQ(c.Shown().rgba(), picked);
    }
    // The factory colours come back on them as well.
    Press(95);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        EXPECT_EQ(c.Shown().rgba(), Colors_3D().Values[size_t(Colors_3D_Index(c.Item))]);
    }

    Answer = QColor::fromRgba(0xFF40FF80);
    Press(90);
    // The status line is put up again before its colour is read, so this does not show that the
    // pick alone recolours it.
    Program->Tools_3D_Show_Status_Message({}, 0);
    EXPECT_EQ(Program->Form_3D_Tools->Status_Label()->Colour().rgba(), 0xFF40FF80u);
    // The Indication takes it with the font update of every window.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Program->Form_3D_Indic->Data_Label(0)->Colour().rgba() == 0xFF40FF80u; }, 5000));
    // Needs no wait of its own, but relies on the one above having let the font update run.
    EXPECT_EQ(Program->Form_3D_Indic->Text_Label(0)->Colour().rgba(), 0xFF40FF80u);
}

TEST_F(Sorvik_Config_Look, TheChosenFontIsStoredReadBackAndQueuedForEveryWindow)
{
    // Starts from the current font, so the colour, which is not changed here, must come back from
    // the file as it was.
    Font_3D_Settings chosen = Program->Look->Font_3D;
    chosen.Family = QStringLiteral("Courier New");
    chosen.Size = 13;
    // Two style bits, 1 and 2, which the file must give back as 3.
    chosen.Style = 1 | 2;
    Font_Answer = chosen;
    Window().Open_3D_CFG_Window(true, false, 2);
    Window().Select_Menu_Item(2);
    // Button 10 is looked up on the current page, so a wrong page would make the press miss or hit
    // something else.
    ASSERT_EQ(Window().Model().Current_Page_Id, 31);
    Press(10);
    EXPECT_EQ(Program->Look->Font_3D.Family, QStringLiteral("Courier New"));
    const Font_3D_Settings stored = Stored_Font();
    EXPECT_EQ(stored.Family, QStringLiteral("Courier New"));
    EXPECT_EQ(stored.Size, 13);
    EXPECT_EQ(stored.Style, 3);
    EXPECT_EQ(stored.Colour, chosen.Colour);
    // Read without running events in between, while the entry is still waiting. One press must
    // leave a single entry.
    EXPECT_EQ(Program->Look->Fonts_3D->Queued(), std::vector<int> { 0 });

    // A cancel keeps the font.
    Font_Answer.reset();
    Press(10);
    EXPECT_EQ(Program->Look->Font_3D.Size, 13);
}

namespace
{
// Needs no configuration window or chooser, so the test starts the program itself.
class Sorvik_Cylinder_Count : public ::testing::Test, protected Started_Sorvik
{
};
} // namespace

// A new cylinder count rebuilds the Control window's injector rows and enables their forcing buttons: 1 to 4 unless
// the injection is mono, the others only while the controller's status allows forcing.
TEST_F(Sorvik_Cylinder_Count, TheForcingButtonsFollowTheCountTheInjectionAndTheControllersPermission)
{
    ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), "Search_Port False {}\n"));
    Start_Program();
    auto& services = static_cast<Sorvik_Config_Services&>(*Program->Config_Services_3D());
    Injector_Panels_3D& panels = *Program->Injectors->Rows;
    struct Case {
        const char* Name;
        bool Connected;
        bool Mono;
        uint8_t Status;
        int Count;
        int Enabled; // buttons 1..Enabled enabled, the rest not
    };
    // Bit 0x40 of the status decides about the buttons above 4. 0xBC has other bits set but not
    // that one, so eight cylinders still get four buttons. Three cylinders get three, as the count
    // is the lower limit there.
    const Case cases[] = {
        { "six, forcing allowed", true, false, 0x40, 6, 6 },
        { "six, forcing not allowed", true, false, 0x00, 6, 4 },
        { "eight, other bits only", true, false, 0xBC, 8, 4 },
        { "three", true, false, 0x00, 3, 3 },
        { "mono", true, true, 0x40, 6, 0 },
        { "not connected", false, false, 0x40, 6, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Context.Link.Link_Connected = c.Connected;
        Context.Configuration->MonoInject = c.Mono;
        Context.Live.Status_Flags = c.Status;
        Context.Configuration->Inject_Num = c.Count;
        // The rows of another count, every button disabled as the injection-kind rule may leave them.
        panels.Inject_3D_Build_Panels(c.Count == 8 ? 4 : 8);
        // With the buttons disabled beforehand, one found enabled later was enabled by
        // Apply_Cylinder_Count, which must therefore come after the fields above are set.
        panels.Inject_3D_Enable_Buttons(false);
        services.Apply_Cylinder_Count();
        // Stops here on a wrong count, because the loop below reads Row_At up to c.Count.
        ASSERT_EQ(panels.Rows_Built(), c.Count);
        for (int i = 0; i < c.Count; ++i)
            EXPECT_EQ(panels.Row_At(i).Cylinder->isEnabled(), i < c.Enabled) << "button " << i + 1;
        // Mono forces through the all-injectors button alone.
        if (c.Mono) {
            EXPECT_TRUE(panels.All_Button()->isEnabled());
        }
    }
}
