/*
 * Drives the window's model without a window and checks how pages are reached and what is kept
 * between them. A page is reached either through the side menu, by opening a mode and stepping, or
 * directly by its id, which drops the menu. Both ways end in a build that fills the element table.
 * The menu position, the fit state and the list of changed parameters outlive a page change, while
 * closing empties the table.
 */
#include "ui3d/config_window/config_window_model.h"
#include <gtest/gtest.h>

TEST(Config_Navigation, ConfigurationMenuHoldsSixteenPagesAndWrapsBothWays)
{
    Config_Window_Model model;
    model.Open_Window(true, true, Window_Mode_3D::Configuration);
    EXPECT_TRUE(model.Side_Menu_Built);
    EXPECT_TRUE(model.Menu_Compressed);
    ASSERT_EQ(model.Side_Menu_Items.size(), 16u);
    EXPECT_EQ(model.Side_Menu_Position, 1);
    EXPECT_EQ(model.Current_Page_Id, 1);
    EXPECT_EQ(model.Table.Element_Count, 6);

    struct Step {
        int Delta;
        int Position;
    };
    // Up from the first is the last, down from the last the first, 0 stays.
    const Step steps[] = { { -1, 16 }, { 0, 16 }, { +1, 1 }, { +1, 2 }, { -1, 1 }, { -1, 16 } };
    // Each step starts from the position the one before left, so the order of the list matters. In
    // this menu position and page id are the same number.
    for (const Step& step : steps) {
        model.Step_Page(step.Delta);
        EXPECT_EQ(model.Side_Menu_Position, step.Position) << step.Delta;
        EXPECT_EQ(model.Current_Page_Id, step.Position);
        // The flag must be down again after each build.
        EXPECT_FALSE(model.Page_Building);
    }
    EXPECT_EQ(model.Table.Find_Element(129), 1) << "page 16 is the comments page";
}

TEST(Config_Navigation, ToolsMenuHasSixOrSevenItemsAndKeepsThePositionAcrossModes)
{
    for (const bool about : { false, true }) {
        Config_Window_Model model;
        model.Firm_Box_Show = about;
        model.Side_Menu_Position = 12; // kept from configuration mode
        model.Open_Window(true, false, Window_Mode_3D::Tools);
        // The firm box adds the about page as a seventh item; without it the menu ends at page 35.
        ASSERT_EQ(model.Side_Menu_Items.size(), about ? 7u : 6u);
        EXPECT_EQ(model.Side_Menu_Position, 1) << "a kept position beyond the items starts at the first";
        EXPECT_EQ(model.Current_Page_Id, 30);
        // Placed on the last item, a step down wraps to page 30 and a step up comes back to the
        // last page, 36 or 35.
        model.Side_Menu_Position = static_cast<uint8_t>(model.Side_Menu_Items.size());
        model.Step_Page(+1);
        EXPECT_EQ(model.Current_Page_Id, 30);
        model.Step_Page(-1);
        EXPECT_EQ(model.Current_Page_Id, about ? 36 : 35);
        // The colours page is built; the about page with the firm box on but no firm text set has no rows.
        EXPECT_EQ(model.Table.Element_Count > 0, !about);
    }
    Config_Window_Model model;
    // The tech box alone is enough to bring in the about page.
    model.Tech_Box_Show = true;
    model.Open_Window(true, false, Window_Mode_3D::Tools);
    EXPECT_EQ(model.Side_Menu_Items.back(), 36);
    model.Step_Page(+1);
    model.Step_Page(+1);
    model.Close();
    // Two steps from the first item give 3, and closing does not reset it.
    EXPECT_EQ(model.Side_Menu_Position, 3);
    model.Open_Window(true, true, Window_Mode_3D::Configuration);
    EXPECT_EQ(model.Current_Page_Id, 3) << "tools item 3 reopens configuration page 3";
}

TEST(Config_Navigation, OpeningByIdPicksTheModeAndBuildsOnlyThePagesItKnows)
{
    struct Case {
        int Page;
        Window_Mode_3D Mode;
        // False for a page that is accepted and becomes the current one, but leaves the element
        // table empty.
        bool Builds;
    };
    const Case cases[] = {
        { 5, Window_Mode_3D::Configuration, true },
        { 8, Window_Mode_3D::Configuration, true },
        { 17, Window_Mode_3D::Configuration, true },
        { 21, Window_Mode_3D::Configuration, true },
        { 1, Window_Mode_3D::Configuration, false },
        { 22, Window_Mode_3D::Configuration, false },
        { 25, Window_Mode_3D::Configuration, false },
        { 43, Window_Mode_3D::Tools, false },
        { 51, Window_Mode_3D::Tools, true },
    };
    for (const Case& c : cases) {
        Config_Window_Model model;
        model.Fit_Mode = true;
        ASSERT_TRUE(model.Open_Page_Now(c.Page)) << c.Page;
        EXPECT_EQ(model.Mode(), c.Mode) << c.Page;
        EXPECT_EQ(model.Current_Page_Id, c.Page);
        EXPECT_EQ(model.Table.Element_Count > 0, c.Builds) << c.Page;
        EXPECT_TRUE(model.Edit_Mode);
        EXPECT_FALSE(model.Side_Menu_Built);
        EXPECT_TRUE(model.Fit_Mode) << "the fit state survives the reopening";
        EXPECT_TRUE(model.Page_Shown());
    }
    // Ids that belong to no mode are refused, and the window stays closed.
    for (int page : { 0, 26, 29, 52, 133 }) {
        Config_Window_Model model;
        EXPECT_FALSE(model.Open_Page_Now(page)) << page;
        EXPECT_FALSE(model.Page_Shown());
    }
}

TEST(Config_Navigation, OpeningByIdWhileShownReplacesTheMenu)
{
    Config_Window_Model model;
    model.Open_Window(true, true, Window_Mode_3D::Configuration);
    model.Step_Page(+1);
    model.Open_Page_Now(20);
    EXPECT_FALSE(model.Side_Menu_Built);
    EXPECT_TRUE(model.Side_Menu_Items.empty());
    EXPECT_EQ(model.Current_Page_Id, 20);
    EXPECT_NE(model.Table.Find_Element(10), 0);
    // The position outlives the menu it belonged to, so opening the menu again can return there.
    EXPECT_EQ(model.Side_Menu_Position, 2);
}

TEST(Config_Navigation, ClosingEmptiesThePageAndTheLiveList)
{
    Config_Window_Model model;
    model.Open_Window(true, true, Window_Mode_3D::Configuration);
    // Page 1 must have live values to begin with, or the empty list after closing would prove
    // nothing.
    ASSERT_FALSE(model.Table.Live_Value_List.empty());
    model.Close();
    EXPECT_EQ(model.Mode(), Window_Mode_3D::Closed);
    EXPECT_EQ(model.Table.Element_Count, 0);
    EXPECT_TRUE(model.Table.Live_Value_List.empty());
    EXPECT_TRUE(model.Table.Controls.empty());
    // 0 means not found; element numbers start at 1.
    EXPECT_EQ(model.Table.Find_Element(1), 0);
    EXPECT_FALSE(model.Page_Shown());
}

TEST(Config_Navigation, ChangedParametersAreListedOnceInOrderAndTakenWhole)
{
    Config_Window_Model model;
    for (uint8_t code : { 70, 81, 70, 99, 81, 70 })
        model.Add_Changed_Parameter(code);
    // A code keeps the place of its first entry, and repeats do not move it to the end.
    EXPECT_EQ(model.Changed_List, (std::vector<uint8_t> { 70, 81, 99 }));
    // Changing the page keeps the list.
    model.Open_Window(true, true, Window_Mode_3D::Configuration);
    model.Step_Page(+1);
    EXPECT_EQ(model.Changed_List.size(), 3u);
    // Taking hands over the whole list and empties it, so the same changes are not handed out
    // twice.
    EXPECT_EQ(model.Take_Changed_List(), (std::vector<uint8_t> { 70, 81, 99 }));
    EXPECT_TRUE(model.Changed_List.empty());
    // Unbounded: more codes than any fixed list would hold.
    for (int code = 0; code < 256; ++code)
        model.Add_Changed_Parameter(static_cast<uint8_t>(code));
    EXPECT_EQ(model.Take_Changed_List().size(), 256u);
}

TEST(Config_Navigation, FitModeReachesThePageBuild)
{
    Config_Window_Model model;
    model.Open_Window(true, true, Window_Mode_3D::Configuration);
    model.Side_Menu_Position = 11;
    model.Fit_Mode = true;
    // Setting the position and the flag builds nothing by itself; a step of 0 rebuilds the page at
    // the new position with the flag in force.
    model.Step_Page(0);
    // Page 11 is 62 high: stretched to the panel.
    EXPECT_DOUBLE_EQ(model.Table.Place.Scale_Y, (359.0 - 6) / 62);
    // Page 10 opened by its id must get the same factor, 353 / 62 = 5.69, so the fit state also
    // applies without a menu.
    model.Open_Page_Now(10);
    EXPECT_DOUBLE_EQ(model.Table.Place.Scale_Y, (359.0 - 6) / 62);
}
