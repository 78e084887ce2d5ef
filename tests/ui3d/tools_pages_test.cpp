/*
 * Checks the pages of the tools configuration window as data: which elements a page builds and in
 * what order, where their boxes land, and which objects need a step after the build. Most tests
 * fill a fresh Element_Table_3D through Built_Tools_Page and read it back with Calls and
 * Panel_Box, while Page_Height asks the layout separately, so the two can be set against each
 * other. The last test drives Config_Window_Model, where menu choices and page ids replace one
 * page with another in the same window. Sizes come from a 378-pixel page and whole-number
 * percentages.
 */
#include "ui3d/config_window/config_window_model.h"
#include "ui3d/config_window/tools_pages.h"
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace
{

// Height that a group frame adds to the rows inside it. Page 30 has two frames and four rows of
// 31, hence 2 * G + 124.
constexpr int G = Group_Allowance_3D;

// Builds one page into a new table, so nothing of an earlier page can remain. Mode is set and
// Begin_Page called before the build. A refused build is reported with its page number without
// ending the test, and the table is returned as it stands.
Element_Table_3D Built_Tools_Page(
    int page, const About_Contents& about = {}, Tools_Page_Finish* finish = nullptr, Page_Build_Input input = {})
{
    Element_Table_3D table;
    table.Mode = Window_Mode_3D::Tools;
    table.Begin_Page();
    EXPECT_TRUE(Build_Tools_Page(page, table, input, about, finish)) << page;
    return table;
}

// The element ids of the page's records in calling order; a group frame shows as 1000 + its frame number.
std::vector<int> Calls(const Element_Table_3D& table)
{
    std::vector<int> ids;
    // Records count from 1, because Find_Element uses 0 for an id it does not find. A frame is
    // known by having no objects, and its number can equal an element id: 49 is a frame on the
    // about page and a cell in the step table. The added 1000 keeps them apart.
    for (int i = 1; i <= table.Element_Count; ++i) {
        const Element_Record& record = table.Record(i);
        ids.push_back(record.Object_Count == 0 ? 1000 + record.Element_Id : record.Element_Id);
    }
    return ids;
}

// Goes from the element id to its record and from there to the panel in the Panels pool. A missing
// element fails the test and returns an empty box, so index 0 is not looked up as a record.
QRectF Panel_Box(const Element_Table_3D& table, uint8_t id)
{
    const int index = table.Find_Element(id);
    EXPECT_NE(index, 0) << int(id);
    if (index == 0)
        return {};
    const Page_Control* panel = table.Control_Of(Pool_Kind::Panels, table.Record(index).Panel_Index);
    return panel ? panel->Box : QRectF();
}

int Page_Height(int page, const About_Contents& about = {})
{
    // 378 is also the full width of the pages that Built_Tools_Page makes from a default input, so
    // height and boxes describe the same page. The page must have a layout, since the pointer is
    // not checked here.
    return Tools_Layout(page)->Height(Make_Tools_Layout_Values(378, about));
}

} // namespace

// The expected calls are in building order, which is not id order: page 32 builds 19 before 16,
// and page 33 builds 40 before 39. The width share is cut to whole pixels, so 95 % of 378 is 359.
TEST(Tools_Pages, EachPageHasItsHeightWidthShareAndCalls)
{
    struct Case {
        int Page;
        int Height;
        int Percent;
        std::vector<int> Calls;
    };
    const Case cases[] = {
        // Reply-delay frame (40) around 8, port frame (39) around 4 to 7.
        { 30, 2 * G + 124, 70, { 1040, 8, 1039, 4, 5, 6, 7 } },
        { 39, 93, 70, { 4, 5, 6, 7 } },
        { 31, 62, 70, { 9, 10 } },
        { 32, 316, 100, { 11, 12, 13, 14, 15, 17, 18, 19, 16, 20, 21 } },
        { 33, 2 * G + 270, 100, { 1044, 31, 32, 1045, 33, 34, 35, 36, 37, 38, 40, 39, 41, 42 } },
        { 35, G + 217, 95, { 88, 89, 90, 91, 1050, 92, 93, 94, 96, 95 } },
        { 38, 186, 90, { 1, 2, 3 } },
        { 43, 0, 100, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Page);
        // Must be fatal, because the next lines read through the pointer. Page 43 does have a
        // layout, one of height 0, unlike the ids checked after the loop, which have none.
        ASSERT_NE(Tools_Layout(c.Page), nullptr);
        EXPECT_EQ(Page_Height(c.Page), c.Height);
        EXPECT_EQ(Tools_Layout(c.Page)->Width_Percent, c.Percent);
        const Element_Table_3D table = Built_Tools_Page(c.Page);
        EXPECT_EQ(Calls(table), c.Calls);
        EXPECT_EQ(table.Refused, 0);
        EXPECT_EQ(table.Place.Page_Width, 378 * c.Percent / 100);
    }
    for (int page : { 0, 29, 37, 40, 42, 44, 45, 48, 49, 50, 52 })
        EXPECT_EQ(Tools_Layout(page), nullptr) << page;
}

TEST(Tools_Pages, PortsRowsAreShorterInsideTheirFrameThanOnTheFramelessPage)
{
    // Page 30: P = 378 * 70 % = 264; inside the frame the rows share P - 10.
    const Element_Table_3D framed = Built_Tools_Page(30);
    // Whole-number division cuts each share: 254 gives 152 and 101, one pixel less than the full
    // row. The frameless page gives 158 and 105 out of 264.
    EXPECT_EQ(Panel_Box(framed, 4).width(), 254 * 60 / 100);
    EXPECT_EQ(Panel_Box(framed, 5).width(), 254 * 40 / 100);
    EXPECT_EQ(Panel_Box(framed, 6).width(), 254);
    EXPECT_EQ(Panel_Box(framed, 4).y(), Panel_Box(framed, 5).y());
    // One row of 31, not two, because 4 and 5 stand side by side.
    EXPECT_EQ(Panel_Box(framed, 6).y() - Panel_Box(framed, 4).y(), 31);
    const Element_Table_3D bare = Built_Tools_Page(39);
    EXPECT_EQ(Panel_Box(bare, 4).width(), 264 * 60 / 100);
    EXPECT_EQ(Panel_Box(bare, 5).width(), 264 * 40 / 100);
    EXPECT_EQ(Panel_Box(bare, 7).width(), 264);
    EXPECT_EQ(bare.Find_Element(8), 0);
    EXPECT_EQ(bare.Pool_Used(Pool_Kind::Group_Boxes), 0);
}

// The ids run through the grid: 43 is the caption, 44 to 48 the header, 49 to 78 six steps of five
// cells, 79 to 81 the buttons. The height follows from them: 31 + 62 + 6 * 31 + 31 = 310.
TEST(Tools_Pages, StepTableIsAGridOfFiveColumnsBuiltRowByRow)
{
    const Element_Table_3D table = Built_Tools_Page(34);
    std::vector<int> expected;
    for (int id = 43; id <= 81; ++id)
        expected.push_back(id);
    EXPECT_EQ(Calls(table), expected);
    EXPECT_EQ(Page_Height(34), 310);
    EXPECT_EQ(Tools_Layout(34)->Width_Percent, 98);
    const int p = 378 * 98 / 100;
    // A column is 370 * 20 / 100 = 74 pixels. The cells are placed by multiples of this cut value,
    // so the caption is compared with five columns.
    const int w5 = p * 20 / 100;
    EXPECT_EQ(Panel_Box(table, 43).width(), 5 * w5);
    EXPECT_EQ(Panel_Box(table, 44).height(), 62);
    // The header row sits under the caption; the six step rows under it, 31 apart, each five cells wide.
    EXPECT_EQ(Panel_Box(table, 44).y() - Panel_Box(table, 43).y(), 31);
    EXPECT_EQ(Panel_Box(table, 49).y() - Panel_Box(table, 44).y(), 62);
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE(step);
        // Steps are five ids apart: step 1 begins at 49 and step 6 at 74, whose last cell is 78.
        const auto first = static_cast<uint8_t>(49 + 5 * (step - 1));
        EXPECT_EQ(Panel_Box(table, first).y() - Panel_Box(table, 49).y(), 31 * (step - 1));
        for (uint8_t k = 0; k < 5; ++k) {
            EXPECT_EQ(Panel_Box(table, first + k).y(), Panel_Box(table, first).y());
            EXPECT_EQ(Panel_Box(table, first + k).x() - Panel_Box(table, first).x(), k * w5);
        }
    }
    // The button row is one row: default 40 %, load and save 30 % each.
    EXPECT_EQ(Panel_Box(table, 79).y() - Panel_Box(table, 74).y(), 31);
    EXPECT_EQ(Panel_Box(table, 80).y(), Panel_Box(table, 79).y());
    EXPECT_EQ(Panel_Box(table, 81).y(), Panel_Box(table, 79).y());
    EXPECT_EQ(Panel_Box(table, 79).width(), p * 40 / 100);
    // The gap between the left edges of 80 and 81 is the width of 80: 370 * 30 / 100 = 111.
    EXPECT_EQ(Panel_Box(table, 81).x() - Panel_Box(table, 80).x(), p * 30 / 100);
}

TEST(Tools_Pages, KeyHelpPutsEachHelpButtonBesideItsKey)
{
    const Element_Table_3D table = Built_Tools_Page(33);
    const int p = 378;
    // The shares are cut to 113 and 264, so the pair covers 377 of the 378 pixels.
    EXPECT_EQ(Panel_Box(table, 40).width(), p * 30 / 100);
    EXPECT_EQ(Panel_Box(table, 39).width(), p * 70 / 100);
    EXPECT_EQ(Panel_Box(table, 39).y(), Panel_Box(table, 40).y());
    EXPECT_EQ(Panel_Box(table, 42).y(), Panel_Box(table, 41).y());
    // These rows are 30 apart, not 31 as in the step table.
    EXPECT_EQ(Panel_Box(table, 41).y() - Panel_Box(table, 40).y(), 30);
    // K and L share the width inside the injector frame.
    EXPECT_EQ(Panel_Box(table, 31).width(), (p - 10) * 70 / 100);
    EXPECT_EQ(Panel_Box(table, 32).width(), (p - 10) * 30 / 100);
}

// The height depends on About_Contents alone: the technician box counts four rows and G, the firm
// box G and one row for each text set. With everything on that is 4 + 4 rows and two frames, 8 *
// 31 + 2 * G. Pages 36 and 47 must build the same calls from the same contents.
TEST(Tools_Pages, AboutPageHeightFollowsTheShownBoxesAndTheFirmTexts)
{
    struct Case {
        const char* Name;
        About_Contents About;
        int Height;
        std::vector<int> Calls;
        int Firm_Frame_Height; // 0: no firm frame
    };
    About_Contents all;
    all.Tech_Box_Show = all.Firm_Box_Show = true;
    all.Firm_Address = all.Firm_Phone = all.Firm_eMail = all.Firm_Site = true;
    About_Contents tech;
    tech.Tech_Box_Show = true;
    tech.Firm_Phone = true; // a firm text without the firm box counts for nothing
    About_Contents phone_site;
    phone_site.Firm_Box_Show = true;
    phone_site.Firm_Phone = phone_site.Firm_Site = true;
    About_Contents firm_empty;
    firm_empty.Firm_Box_Show = true;
    const Case cases[] = {
        { "both boxes off", {}, 0, {}, 0 },
        { "technician only", tech, 4 * 31 + G, { 1048, 82, 83 }, 0 },
        { "phone and site", phone_site, 2 * 31 + G, { 1049, 85, 87 }, 2 * 31 + G },
        // No firm frame is built, yet its G still counts.
        { "firm box without texts", firm_empty, G, {}, 0 },
        { "everything", all, 8 * 31 + 2 * G, { 1048, 82, 83, 1049, 84, 85, 86, 87 }, 4 * 31 + G },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Page_Height(36, c.About), c.Height);
        for (int page : { 36, 47 }) {
            const Element_Table_3D table = Built_Tools_Page(page, c.About);
            EXPECT_EQ(Calls(table), c.Calls);
            const int firm = table.Find_Element(49);
            EXPECT_EQ(firm != 0, c.Firm_Frame_Height != 0);
            if (firm != 0) {
                // For a frame, Panel_Index points into the Group_Boxes pool, so Panel_Box, which
                // looks among the panels, cannot be used here.
                const Page_Control* box = table.Control_Of(Pool_Kind::Group_Boxes, table.Record(firm).Panel_Index);
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->Box.height(), c.Firm_Frame_Height);
            }
        }
    }
}

TEST(Tools_Pages, PagesOpenedByIdBuildTheSamePageAsTheirMenuItem)
{
    About_Contents about;
    // Needed for the pair 47 and 36: with both boxes off the about page builds nothing, and the
    // check for more than 0 controls would fail.
    about.Tech_Box_Show = about.Firm_Box_Show = true;
    about.Firm_Address = about.Firm_Site = true;
    // The list's element type is deduced from the entry that names std::pair; the bare braces then
    // take that type, so at least one entry has to name it.
    for (const auto& [by_id, menu] : { std::pair { 41, 32 }, { 46, 34 }, { 47, 36 }, { 51, 35 } }) {
        SCOPED_TRACE(by_id);
        Tools_Page_Finish a;
        Tools_Page_Finish b;
        const Element_Table_3D x = Built_Tools_Page(by_id, about, &a);
        const Element_Table_3D y = Built_Tools_Page(menu, about, &b);
        // Two empty pages would match and prove nothing. The equal count has to be fatal too,
        // since the loop indexes both lists up to the size of the first.
        ASSERT_GT(x.Controls.size(), 0u);
        ASSERT_EQ(x.Controls.size(), y.Controls.size());
        for (size_t i = 0; i < x.Controls.size(); ++i) {
            EXPECT_EQ(x.Controls[i].Pool, y.Controls[i].Pool);
            EXPECT_EQ(x.Controls[i].Kind, y.Controls[i].Kind);
            EXPECT_EQ(x.Controls[i].Element_Id, y.Controls[i].Element_Id);
            EXPECT_EQ(x.Controls[i].Box, y.Controls[i].Box);
        }
        EXPECT_EQ(a.Masked_Text_Boxes, b.Masked_Text_Boxes);
        EXPECT_EQ(std::tie(a.Skin_Circle, a.Font_Circle, a.Item_Circle, a.Colour_Item),
            std::tie(b.Skin_Circle, b.Font_Circle, b.Item_Circle, b.Colour_Item));
    }
}

// Tools_Page_Finish reports object numbers, which are compared with what Find_Object returns for
// the same elements. The checks against 0 keep two unset numbers from passing as a match.
TEST(Tools_Pages, AfterBuildStepsNameThePasswordBoxesTheErrorListAndTheColourCircles)
{
    Tools_Page_Finish password;
    const Element_Table_3D psw = Built_Tools_Page(32, {}, &password);
    EXPECT_EQ(password.Masked_Text_Boxes[0], psw.Find_Object(12, Object_Kind::Text_Box));
    EXPECT_EQ(password.Masked_Text_Boxes[1], psw.Find_Object(13, Object_Kind::Text_Box));
    EXPECT_NE(password.Masked_Text_Boxes[0], 0);
    EXPECT_NE(password.Masked_Text_Boxes[0], password.Masked_Text_Boxes[1]);
    // The name and phone boxes stay readable.
    for (uint8_t id : { 14, 15 })
        for (uint8_t masked : password.Masked_Text_Boxes)
            EXPECT_NE(psw.Find_Object(id, Object_Kind::Text_Box), masked);

    Tools_Page_Finish errors;
    const Element_Table_3D err = Built_Tools_Page(38, {}, &errors);
    EXPECT_EQ(errors.Read_Only_Memo, err.Find_Object(2, Object_Kind::Memo));
    EXPECT_NE(errors.Read_Only_Memo, 0);
    EXPECT_TRUE(errors.Show_Errors);

    Tools_Page_Finish colours;
    const Element_Table_3D col = Built_Tools_Page(35, {}, &colours);
    EXPECT_EQ(colours.Skin_Circle, col.Find_Object(89, Object_Kind::Circle));
    EXPECT_EQ(colours.Font_Circle, col.Find_Object(91, Object_Kind::Circle));
    EXPECT_EQ(colours.Item_Circle, col.Find_Object(93, Object_Kind::Circle));
    EXPECT_NE(colours.Skin_Circle, 0);
    EXPECT_NE(colours.Item_Circle, colours.Font_Circle);
    EXPECT_EQ(colours.Colour_Item, 1);

    // The counterpart to the pages above: the ports page ends with 0 and false, so the 1 belongs
    // to page 35 and the true to page 38.
    Tools_Page_Finish ports;
    Built_Tools_Page(30, {}, &ports);
    EXPECT_EQ(ports.Colour_Item, 0);
    EXPECT_FALSE(ports.Show_Errors);
}

// One model serves the whole test, so each page opened must also clear away the one before it.
TEST(Tools_Pages, TheWindowModelBuildsMenuPagesAndPagesById)
{
    Config_Window_Model model;
    model.Open_Window(true, false, Window_Mode_3D::Tools);
    ASSERT_EQ(model.Side_Menu_Items.size(), 6u);
    EXPECT_EQ(model.Current_Page_Id, 30);
    EXPECT_NE(model.Table.Find_Element(8), 0);
    // Stepping back from the first item wraps to the colours page; the about page is not in the menu.
    model.Step_Page(-1);
    EXPECT_EQ(model.Current_Page_Id, 35);
    EXPECT_NE(model.Table.Find_Element(94), 0);
    EXPECT_EQ(model.Tools_Finish.Colour_Item, 1);

    // The about page with only the firm's site set.
    model.Close();
    // Changed while the window is closed; after reopening, the menu has seven items instead of
    // six, with the about page as item 7.
    model.Firm_Box_Show = true;
    model.About.Firm_Site = true;
    model.Open_Window(true, false, Window_Mode_3D::Tools);
    ASSERT_EQ(model.Side_Menu_Items.size(), 7u);
    model.Select_Menu_Item(7);
    EXPECT_EQ(model.Current_Page_Id, 36);
    EXPECT_EQ(Calls(model.Table), (std::vector<int> { 1049, 87 }));

    struct By_Id {
        int Page;
        std::vector<int> Calls;
    };
    // Page 43 follows 39, so its empty list also shows that the four elements of 39 are gone.
    const By_Id by_id[] = {
        { 38, { 1, 2, 3 } },
        { 39, { 4, 5, 6, 7 } },
        { 43, {} },
        { 47, { 1049, 87 } },
    };
    for (const By_Id& c : by_id) {
        SCOPED_TRACE(c.Page);
        ASSERT_TRUE(model.Open_Page_Now(c.Page));
        EXPECT_EQ(model.Mode(), Window_Mode_3D::Tools);
        EXPECT_EQ(model.Current_Page_Id, c.Page);
        EXPECT_EQ(Calls(model.Table), c.Calls);
    }
    // Opens the password page by id, which sets a masked box. Page 37 after it must therefore
    // reset Tools_Finish as well as the table for the final check to find 0.
    EXPECT_TRUE(model.Open_Page_Now(41));
    EXPECT_NE(model.Tools_Finish.Masked_Text_Boxes[0], 0);
    // A tools id without a page of its own opens the window empty.
    EXPECT_TRUE(model.Open_Page_Now(37));
    EXPECT_EQ(model.Table.Element_Count, 0);
    EXPECT_EQ(model.Tools_Finish.Masked_Text_Boxes[0], 0);
}
