/*
 * Checks how the configuration window's pages are put together, from the catalogue entry of one
 * element up to complete pages. An entry is composed into a record of objects, the table places
 * that record as controls with boxes, tags and pool indexes, and a page builder adds the elements
 * in order. Most tests build a page through Built_Page and then follow a record's indexes to its
 * controls with Control. The expected boxes are worked out by hand from the panel size, the row
 * height of 31 and fixed insets.
 */
#include "ui3d/config_window/config_pages.h"
#include "ui3d/config_window/element_table.h"
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{

// What one object of a composed record should look like; the fields match those of Object_Entry,
// with the two flags as bool instead of 0 or 1.
struct Expected_Object {
    Object_Kind Kind;
    uint8_t Style;
    int Width;
    bool Frame;
    bool Value_Panel;
};

// One catalogue entry and the objects expected from it, listed in the order in which the record
// holds them.
struct Factory_Case {
    const char* Name;
    Window_Mode_3D Mode;
    uint8_t Id;
    bool Editable;
    std::vector<Expected_Object> Objects;
};

using K = Object_Kind;
constexpr auto Cfg = Window_Mode_3D::Configuration;
constexpr auto Tls = Window_Mode_3D::Tools;

// W 200, H 31, V 65.
const Factory_Case Factory_Cases[] = {
    { "CaptionLeft", Cfg, 48, false, { { K::Caption_Label, 1, 200, false, false } } },
    { "CaptionCentred", Cfg, 92, false, { { K::Caption_Label, 2, 200, false, false } } },
    { "CaptionRight", Cfg, 140, false, { { K::Caption_Label, 3, 200, false, false } } },
    { "Value", Cfg, 32, true, { { K::Value_Label, 2, 200, true, true } } },
    { "ValueReadOnly", Cfg, 81, false, { { K::Value_Label, 2, 200, true, true } } },
    { "CaptionValue", Cfg, 2, true,
        { { K::Caption_Label, 3, 135, false, false }, { K::Value_Label, 2, 65, true, true } } },
    { "CaptionValueReadOnly", Cfg, 1, false,
        { { K::Caption_Label, 3, 135, false, false }, { K::Value_Label, 2, 65, true, true } } },
    { "CaptionValueNarrow", Cfg, 109, true,
        { { K::Caption_Label, 2, 65, false, false }, { K::Value_Label, 2, 70, true, true } } },
    { "CaptionValueButton", Cfg, 19, false,
        { { K::Caption_Label, 3, 55, false, false }, { K::Value_Label, 2, 65, false, true },
            { K::Button, 2, 80, false, false } } },
    { "CaptionCombo", Cfg, 6, true, { { K::Caption_Label, 3, 135, false, false }, { K::Combo, 1, 65, false, false } } },
    { "CaptionText", Cfg, 120, true,
        { { K::Caption_Label, 3, 135, false, false }, { K::Text_Box, 1, 65, true, false } } },
    { "Button", Cfg, 133, false, { { K::Button, 2, 200, false, false } } },
    { "CheckLeft", Cfg, 3, true, { { K::Check, 1, 200, true, false } } },
    { "CheckRight", Cfg, 31, true, { { K::Check, 3, 200, true, false } } },
    { "Radio", Cfg, 104, true, { { K::Radio, 1, 200, true, false } } },
    { "Track", Cfg, 89, true, { { K::Track, 4, 200, false, false } } },
    { "LampGreen", Cfg, 72, false, { { K::Circle, 6, 200, false, false } } },
    { "LampRed", Cfg, 78, false, { { K::Circle, 8, 200, false, false } } },
    { "Image", Cfg, 163, false, { { K::Image, 0, 200, false, false } } },
    { "Memo", Cfg, 129, true, { { K::Memo, 0, 200, false, false } } },
    { "ToolsCombo", Tls, 9, true, { { K::Combo, 3, 200, true, false } } },
    { "ToolsProgress", Tls, 23, true, { { K::Progress, 0, 200, false, false } } },
    { "ToolsLampWhite", Tls, 89, false, { { K::Circle, 9, 200, false, false } } },
    { "ToolsCaptionText", Tls, 12, true,
        { { K::Caption_Label, 3, 135, false, false }, { K::Text_Box, 1, 65, true, false } } },
};

class Config_Element_Factory : public testing::TestWithParam<Factory_Case>
{
};

} // namespace

TEST_P(Config_Element_Factory, ComposesTheObjectsOfItsKind)
{
    const Factory_Case& c = GetParam();
    const Catalogue_Entry* entry = Element_Catalogue(c.Mode, c.Id);
    // Has to stop the test here, because the entry is dereferenced next.
    ASSERT_NE(entry, nullptr);
    // With width 200 and value width 65, a caption beside a value gets 200 - 65 = 135. With a
    // button of 80 as well, the caption shrinks to 55, and 55 + 65 + 80 fills the 200 again.
    const Element_Record record = Compose_Record(*entry, c.Id, 200, 65);
    EXPECT_EQ(record.Element_Id, c.Id);
    EXPECT_EQ(record.Enabled, 1);
    EXPECT_EQ(record.Editable, c.Editable ? 1 : 0);
    // The loop indexes both lists by the expected size, so a differing count must end the test
    // before it.
    ASSERT_EQ(record.Object_Count, c.Objects.size());
    for (size_t k = 0; k < c.Objects.size(); ++k) {
        SCOPED_TRACE(k);
        const Object_Entry& o = record.Objects[k];
        EXPECT_EQ(o.Kind, static_cast<uint8_t>(c.Objects[k].Kind));
        EXPECT_EQ(o.Style, c.Objects[k].Style);
        EXPECT_EQ(o.Width, c.Objects[k].Width);
        EXPECT_EQ(o.Frame, c.Objects[k].Frame ? 1 : 0);
        EXPECT_EQ(o.Value_Panel, c.Objects[k].Value_Panel ? 1 : 0);
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Kinds, Config_Element_Factory, testing::ValuesIn(Factory_Cases),
    [](const testing::TestParamInfo<Factory_Case>& info) { return std::string(info.param.Name); });

TEST(Config_Element_Catalogue, NamesIdsAndLeavesGapsEmpty)
{
    EXPECT_STREQ(Element_Catalogue(Cfg, 35)->Name, "Element_Inject_Type");
    EXPECT_STREQ(Element_Catalogue(Cfg, 163)->Name, "Element_Level_Spacer");
    EXPECT_STREQ(Element_Catalogue(Tls, 8)->Name, "Tool_Reply_Delay");
    // The ids have gaps inside their range, such as 20, as well as ends: 0 and 164 lie just
    // outside 1 to 163. Both give null, so a caller has to check the result before using it.
    EXPECT_EQ(Element_Catalogue(Cfg, 20), nullptr);
    EXPECT_EQ(Element_Catalogue(Cfg, 0), nullptr);
    EXPECT_EQ(Element_Catalogue(Cfg, 164), nullptr);
    EXPECT_EQ(Element_Catalogue(Tls, 97), nullptr);
    EXPECT_EQ(Element_Catalogue(Window_Mode_3D::Closed, 1), nullptr);
    // Frames 212 and 213 are crossed.
    EXPECT_EQ(Group_Frame_Of_Call(212)->Frame_Number, 20);
    EXPECT_EQ(Group_Frame_Of_Call(213)->Frame_Number, 19);
    EXPECT_EQ(Group_Frame_Of_Call(226)->Frame_Number, 50);
    EXPECT_EQ(Group_Frame_Of_Call(227), nullptr);
}

namespace
{

// Builds one configuration page the way the window needs it: mode and availability first, then
// Begin_Page, then the builder. The flags must be cleared before building, because some layouts
// leave out unavailable elements and change their height.
Element_Table_3D Built_Page(int page, Page_Build_Input input = {}, std::set<int> unavailable = {})
{
    Element_Table_3D table;
    table.Mode = Window_Mode_3D::Configuration;
    for (int id : unavailable)
        table.Element_Available[static_cast<size_t>(id)] = 0;
    table.Begin_Page();
    EXPECT_TRUE(Build_Configuration_Page(page, table, input));
    return table;
}

// Looks up a control by pool and index. If there is none, the test is marked as failed and gets a
// default control, so that its later comparisons do not dereference null. The result otherwise
// refers into the table, which must outlive it.
const Page_Control& Control(const Element_Table_3D& table, Pool_Kind pool, uint8_t index)
{
    const Page_Control* control = table.Control_Of(pool, index);
    EXPECT_NE(control, nullptr);
    static const Page_Control none;
    return control ? *control : none;
}

} // namespace

TEST(Config_Element_Placement, PageOneStartsCentredInTheDefaultPanel)
{
    const Element_Table_3D table = Built_Page(1);
    // The panel is 384 wide, and 3 units stay free on either side.
    EXPECT_EQ(table.Place.Page_Width, 378);
    ASSERT_EQ(table.Element_Count, 6);
    // Element 1: background panel, caption label, frame, value panel, value label, in that tag order.
    const Element_Record& rpm = table.Record(1);
    // Four rows of 31 make 124, so the page starts at (359 - 124) / 2 = 117.5.
    EXPECT_EQ(Control(table, Pool_Kind::Panels, rpm.Panel_Index).Box, QRectF(3, 117.5, 378, 31));
    EXPECT_EQ(Control(table, Pool_Kind::Panels, rpm.Panel_Index).Tag, 1);
    const Page_Control& caption = Control(table, Pool_Kind::Labels, rpm.Objects[0].Pool_Index);
    // The caption part is 378 - 65 = 313 wide. A label sits 6 units inside its part on each side,
    // hence x = 3 + 6, and 12 less in width and height.
    EXPECT_EQ(caption.Box, QRectF(9, 123.5, 313 - 12, 19));
    EXPECT_EQ(caption.Tag, 2);
    // The value part starts at 3 + 313 = 316. Its frame lies 3 units inside that, at 319 with
    // width 65 - 6 = 59, and the value panel another 3 inside the frame, at 322 with width 53.
    EXPECT_EQ(Control(table, Pool_Kind::Frames, rpm.Objects[1].Frame).Box, QRectF(319, 120.5, 59, 25));
    EXPECT_EQ(Control(table, Pool_Kind::Panels, rpm.Objects[1].Value_Panel).Box, QRectF(322, 123.5, 53, 19));
    EXPECT_EQ(Control(table, Pool_Kind::Labels, rpm.Objects[1].Pool_Index).Box, QRectF(322, 123.5, 53, 19));
    EXPECT_EQ(Control(table, Pool_Kind::Labels, rpm.Objects[1].Pool_Index).Tag, 5);
    // Any tag of an element leads back to its record: 5 is the value label, yet the result is
    // position 1.
    EXPECT_EQ(table.Record_Of_Tag(5), 1);
    // Row 3: element 3 (40 % of P = 151) and element 4 beside it.
    const Element_Record& filter = table.Record(4);
    EXPECT_EQ(Control(table, Pool_Kind::Panels, table.Record(3).Panel_Index).Box, QRectF(3, 179.5, 151, 31));
    // Starts where element 3 ends, at 3 + 151 = 154. The two widths make 377, one short of 378, as
    // shares are cut to whole units.
    EXPECT_EQ(Control(table, Pool_Kind::Panels, filter.Panel_Index).Box, QRectF(154, 179.5, 226, 31));
    // A check box's frame is its small square.
    EXPECT_EQ(Control(table, Pool_Kind::Frames, table.Record(3).Objects[0].Frame).Box, QRectF(8.5, 184.5, 20, 21));
    // Page 2 (356 high) starts at 1.5.
    const Element_Table_3D page_2 = Built_Page(2);
    EXPECT_EQ(Control(page_2, Pool_Kind::Panels, 1).Box.y(), 1.5);
}

TEST(Config_Element_Placement, ElementsInsideAGroupMoveRightAndDown)
{
    const Element_Table_3D table = Built_Page(4);
    const int frame = table.Find_Element(25);
    ASSERT_NE(frame, 0);
    // A group frame is a record without objects; its Panel_Index counts in the group box pool, not
    // in the panel pool.
    EXPECT_EQ(table.Record(frame).Object_Count, 0);
    const Page_Control& box = Control(table, Pool_Kind::Group_Boxes, table.Record(frame).Panel_Index);
    // Five rows of 31 above it; page height G + 310 = 336.
    const double top = (359 - 336) / 2.0 + 5 * 31;
    // With top = 11.5 + 155 = 166.5, the box reserves 26 for itself and 155 for the five rows
    // inside it.
    EXPECT_EQ(box.Box, QRectF(3, top, 378, 26 + 155));
    const Page_Control& first = Control(table, Pool_Kind::Panels, table.Record(table.Find_Element(152)).Panel_Index);
    // Inside the group an element moves 5 right and 20 down and loses 5 on each side: 378 - 10 =
    // 368.
    EXPECT_EQ(first.Box, QRectF(8, top + 20, 368, 31));
}

TEST(Config_Element_Placement, FitModeScalesControlsWhileFramesStayThreeUnitsInside)
{
    // Half the panel's width and its whole height: scale (2, 1).
    Element_Table_3D table;
    table.Mode = Window_Mode_3D::Configuration;
    table.Begin_Page();
    // The arguments are panel width, panel height, page height, page width in percent and fit
    // mode. Half of 378 is 189, so the horizontal scale is 378 / 189 = 2. Vertically 68 - 6 = 62
    // equals the page height, which gives 1.
    table.Set_Page_Metrics(384, 68, 62, 50, true);
    EXPECT_EQ(table.Place.Page_Width, 189);
    EXPECT_EQ(table.Place.Scale_X, 2);
    EXPECT_EQ(table.Place.Scale_Y, 1);
    table.Add_Element(104, true, 189, 31, 0); // radio
    table.Add_Element(2, true, 189, 31, 65); // caption and value
    const Element_Record& lpg = table.Record(1);
    EXPECT_EQ(Control(table, Pool_Kind::Panels, lpg.Panel_Index).Box.topLeft(), QPointF(3, 3));
    const Page_Control& square = Control(table, Pool_Kind::Frames, lpg.Objects[0].Frame);
    // The insets of a frame are added unscaled: x is 8.5 although the horizontal scale is 2.
    EXPECT_EQ(square.Box.topLeft(), QPointF(3 + 3 + 2.5, 3 + 3 + 2));
    EXPECT_EQ(square.Scale, QPointF(2, 1));
    const Page_Control& radio = Control(table, Pool_Kind::Radios, lpg.Objects[0].Pool_Index);
    // A control's own inset is scaled, unlike the frame's: 3 * 2 across and 3 * 1 down. The box
    // keeps its unscaled size, because the factor travels separately in Scale.
    EXPECT_EQ(radio.Box, QRectF(6 + 3 * 2, 6 + 3, 189 - 12, 31 - 12));
    EXPECT_EQ(radio.Scale, QPointF(2, 1));
    // The second element's value starts (124 - 3) x 2 further right; its frame 3 units inside that.
    const Element_Record& sensitivity = table.Record(2);
    EXPECT_EQ(Control(table, Pool_Kind::Panels, sensitivity.Panel_Index).Box.topLeft(), QPointF(3, 34));
    const Page_Control& frame = Control(table, Pool_Kind::Frames, sensitivity.Objects[1].Frame);
    // The caption part is 189 - 65 = 124 wide, so the value starts at 6 + 121 * 2 = 248. The frame
    // follows at 251 and the label at 257, its inset of 3 doubled.
    const double value_x = 3 + 3 + (124 - 3) * 2.0;
    EXPECT_EQ(frame.Box, QRectF(value_x + 3, 34 + 3, 65 - 6, 31 - 6));
    EXPECT_EQ(Control(table, Pool_Kind::Labels, sensitivity.Objects[1].Pool_Index).Box.x(), value_x + 3 + 6);
}

TEST(Config_Element_Placement, FitModeWithAPageOfNoSizePlacesNothing)
{
    // The margins take 6 units, so these widths leave a page of zero or negative width. The scale
    // would then divide by zero or turn negative; it stays 1 and no element is added.
    for (double width : { 0.0, 5.0, 6.0 }) {
        Page_Build_Input input;
        input.Fit_Mode = true;
        input.Panel_Width = width;
        const Element_Table_3D table = Built_Page(1, input);
        EXPECT_EQ(table.Element_Count, 0) << width;
        EXPECT_TRUE(table.Controls.empty());
        EXPECT_EQ(table.Place.Scale_X, 1);
        EXPECT_EQ(table.Place.Scale_Y, 1);
    }
    Element_Table_3D table;
    table.Mode = Window_Mode_3D::Configuration;
    // The same guard for the other direction: a page height of 0 has no vertical scale.
    table.Set_Page_Metrics(384, 359, 0, 100, true);
    EXPECT_TRUE(table.Place.Nothing_To_Place);
    EXPECT_EQ(table.Place.Scale_Y, 1);
}

TEST(Config_Element_Pages, EveryPageWithEveryFlagCombinationStaysWithinTheTableAndPools)
{
    const int flags[] = { 23, 28, 31, 64 };
    for (int page = 1; page <= 21; ++page) {
        // Each bit of mask switches off one of the four flags, so 0 to 15 covers all combinations;
        // mask 5, for example, drops 23 and 31.
        for (int mask = 0; mask < 16; ++mask) {
            std::set<int> off;
            for (int f = 0; f < 4; ++f)
                if (mask & (1 << f))
                    off.insert(flags[f]);
            SCOPED_TRACE(testing::Message() << "page " << page << " mask " << mask);
            const Element_Table_3D table = Built_Page(page, {}, off);
            EXPECT_GT(table.Element_Count, 0);
            EXPECT_LE(table.Element_Count, Max_Element_Records);
            // A refused element would leave a hole in the page without any other sign, so the
            // counter has to stay at 0.
            EXPECT_EQ(table.Refused, 0);
            for (int pool = 0; pool < Pool_Count; ++pool)
                EXPECT_LE(table.Pool_Used(static_cast<Pool_Kind>(pool)), Pool_Capacity(static_cast<Pool_Kind>(pool)));
            // Tags run 1, 2, 3 ... over every control of the page.
            for (size_t i = 0; i < table.Controls.size(); ++i)
                EXPECT_EQ(table.Controls[i].Tag, i + 1);
            for (int id : off) {
                // The check is confined to pages 17 to 21, whose layouts leave unavailable
                // elements out.
                if (page >= 17) {
                    EXPECT_EQ(table.Find_Element(static_cast<uint8_t>(id)), 0) << id;
                }
            }
        }
    }
    // Pages run from 1 to 21; for other numbers the builder reports false.
    for (int page : { 0, 22, 25, 30 }) {
        Element_Table_3D table;
        table.Mode = Window_Mode_3D::Configuration;
        EXPECT_FALSE(Build_Configuration_Page(page, table, {}));
    }
}

TEST(Config_Element_Pages, FlaggedPagesChangeHeightAndFrames)
{
    Element_Table_3D all;
    Element_Table_3D none;
    for (int id : { 23, 28, 31, 64 })
        none.Element_Available[static_cast<size_t>(id)] = 0;
    // Asks the layout for its height without building the page, so the table serves here only as a
    // carrier of availability flags.
    const auto height = [](int page, const Element_Table_3D& t) {
        return Configuration_Layout(page)->Height(Make_Layout_Values(378, 359, t));
    };
    EXPECT_EQ(height(17, none), 139);
    EXPECT_EQ(height(17, all), 3 * 26 + 116 + 26 + 29 * 3);
    EXPECT_EQ(height(18, none), 2 * (26 + 31));
    EXPECT_EQ(height(20, none), 3 * 26 + 124);
    // One row of 31 more than without the flags: 233 against 202.
    EXPECT_EQ(height(20, all), 3 * 26 + 155);

    const Element_Table_3D page_17 = Built_Page(17, {}, { 23, 28, 31, 64 });
    EXPECT_EQ(page_17.Element_Count, 2 + 4 + 1); // frames 1 and 2 with their elements
    EXPECT_EQ(page_17.Find_Element(4), 0); // frame 203 (number 4) left out with T = 0

    const Element_Table_3D page_20 = Built_Page(20, {}, { 23 });
    EXPECT_EQ(page_20.Find_Element(23), 0);
    // Frames are recorded under their frame number, so this finds the group box numbered 3.
    const Element_Record& frame = page_20.Record(page_20.Find_Element(3));
    // With element 23 left out, one row remains in the group and the box shrinks to 26 + 31 = 57.
    EXPECT_EQ(Control(page_20, Pool_Kind::Group_Boxes, frame.Panel_Index).Box.height(), 26 + 31);
    const Element_Table_3D page_20_all = Built_Page(20);
    EXPECT_NE(page_20_all.Find_Element(23), 0);
}

TEST(Config_Element_Pages, EveryRowOfTheGasLevelPageAddsUpToThePageWidth)
{
    const Element_Table_3D table = Built_Page(8);
    const Layout_Values v = Make_Layout_Values(378, 359, table);
    EXPECT_EQ(v.D, 219);
    EXPECT_EQ(v.E, 16);
    EXPECT_EQ(v.F, 43);
    EXPECT_EQ(v.Q, 163);
    EXPECT_EQ(v.R, 120);
    // Whole-number division: 9693 / 100 gives 96.
    EXPECT_EQ(v.C, 359 * 27 / 100);
    // Elements of one row share the same y, so summing widths by y gives the width of each row,
    // sorted from top to bottom.
    std::map<double, double> row_width;
    for (int i = 1; i <= table.Element_Count; ++i) {
        const QRectF box = Control(table, Pool_Kind::Panels, table.Record(i).Panel_Index).Box;
        row_width[box.y()] += box.width();
    }
    ASSERT_EQ(row_width.size(), 8u);
    // The five grid rows and the three full-width rows fill P exactly; the last row is 50 + 25 + 25 % in whole
    // units, one short.
    int row = 0;
    // The counter goes up once per row. The eighth row is the exception, with 189 + 94 + 94 = 377.
    for (const auto& [y, width] : row_width)
        EXPECT_EQ(width, ++row == 8 ? 189 + 94 + 94 : 378) << "row at " << y;
    // Column 1 holds lamp 72, track 91 and value 86 under one another.
    const auto centre = [&table](uint8_t id) {
        return Control(table, Pool_Kind::Panels, table.Record(table.Find_Element(id)).Panel_Index).Box.center().x();
    };
    // Centres are compared instead of left edges, so elements of different widths still count as
    // aligned.
    EXPECT_DOUBLE_EQ(centre(72), centre(86));
    EXPECT_DOUBLE_EQ(centre(76), centre(82));
    EXPECT_DOUBLE_EQ(centre(91), centre(72));
    EXPECT_DOUBLE_EQ(centre(87), centre(76));
}

TEST(Config_Element_Pages, AfterBuildStepsAdjustTheirElements)
{
    const Element_Table_3D page_13 = Built_Page(13);
    // A hidden element keeps its record and its controls, so lookups by id still find it.
    EXPECT_TRUE(Control(page_13, Pool_Kind::Panels, page_13.Record(page_13.Find_Element(162)).Panel_Index).Hidden);
    EXPECT_FALSE(Control(page_13, Pool_Kind::Panels, page_13.Record(page_13.Find_Element(117)).Panel_Index).Hidden);
    for (int page : { 14, 15 }) {
        const Element_Table_3D table = Built_Page(page);
        EXPECT_EQ(table.Record(table.Find_Element(131)).Editable, 0) << page;
        // The element that stays editable depends on the page: 126 - 6 = 120 on page 14 and 126 on
        // page 15.
        EXPECT_EQ(table.Record(table.Find_Element(126 + (page == 14 ? -6 : 0))).Editable, 1) << page;
    }
    // Both edges of the hidden range are tested from either side: versions 350 to 399 hide the
    // check box, 349 and 400 show it.
    for (const auto& [version, hidden] :
        std::vector<std::pair<int, bool>> { { 349, false }, { 350, true }, { 399, true }, { 400, false } }) {
        Page_Build_Input input;
        input.Firmware_Version = version;
        const Element_Table_3D table = Built_Page(8, input);
        EXPECT_EQ(Control(table, Pool_Kind::Checks, table.Find_Object(150, Object_Kind::Check)).Hidden, hidden)
            << version;
    }
}

TEST(Config_Element_Pages, LiveReadingsAreListedWithTheirValueLabels)
{
    // Page 9 has two readings, which must come in this order, and page 2 has none, so its list
    // must be empty.
    const std::map<int, std::vector<uint8_t>> expected { { 1, { 1 } }, { 4, { 27 } }, { 9, { 99, 100 } }, { 2, {} } };
    for (const auto& [page, ids] : expected) {
        const Element_Table_3D table = Built_Page(page);
        ASSERT_EQ(table.Live_Value_List.size(), ids.size()) << page;
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(table.Live_Value_List[i].first, ids[i]);
            // The second part of an entry is the label's pool index, which lets a reading be
            // written without searching the table again.
            EXPECT_EQ(table.Live_Value_List[i].second, table.Find_Object(ids[i], Object_Kind::Value_Label));
        }
    }
}

TEST(Config_Element_Table, LookupsAndCapacityRefusals)
{
    Element_Table_3D table = Built_Page(17);
    // Page 17 holds element 2 before frame 2: the lookup gives the first in page order.
    EXPECT_EQ(table.Record(table.Find_Element(2)).Object_Count, 2);
    // A lookup answers 0 both when the element lacks an object of that kind, as 6 has no check
    // box, and when the element is not on the page, as with 99.
    EXPECT_NE(table.Find_Object(6, Object_Kind::Combo), 0);
    EXPECT_EQ(table.Find_Object(6, Object_Kind::Check), 0);
    EXPECT_EQ(table.Find_Object(99, Object_Kind::Value_Label), 0);
    EXPECT_NE(table.Find_Object_Panel(2, Object_Kind::Value_Label), 0);

    // Past 60 records the factory refuses rather than writing beyond the table.
    Element_Table_3D full;
    full.Mode = Window_Mode_3D::Configuration;
    full.Begin_Page();
    full.Set_Page_Metrics(384, 359, 124, 100, false);
    for (int i = 0; i < 70; ++i)
        full.Add_Element(104, false, 10, 31, 0);
    // The two limits are reached separately. The radio pool is used up at 50 while records
    // continue to 60, so a record can exist without its radio control.
    EXPECT_EQ(full.Element_Count, Max_Element_Records);
    EXPECT_EQ(full.Pool_Used(Pool_Kind::Radios), 50);
    EXPECT_GT(full.Refused, 0);
    // An id without catalogue entry adds nothing.
    Element_Table_3D gap;
    gap.Mode = Window_Mode_3D::Configuration;
    gap.Set_Page_Metrics(384, 359, 124, 100, false);
    gap.Add_Element(20, true, 100, 31, 65);
    EXPECT_EQ(gap.Element_Count, 0);
    EXPECT_TRUE(gap.Controls.empty());

    // The pool counters have to fall to 0 together with the controls, or the next page would begin
    // with its pools partly used.
    table.Destroy_Objects();
    EXPECT_TRUE(table.Controls.empty());
    EXPECT_TRUE(table.Live_Value_List.empty());
    EXPECT_EQ(table.Pool_Used(Pool_Kind::Labels), 0);
}
