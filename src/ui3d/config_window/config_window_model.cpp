/*
 * Decides which page of the configuration or tools window stands in Table, and keeps the list of
 * changed parameter codes. With a menu, Open_Window fills Side_Menu_Items and Step_Page turns the
 * menu position into a page id for Build_Page. Open_Page_Now goes round the menu and builds a
 * single page by its id. Both paths depend on Table.Mode, which must be set before anything is
 * built.
 */
#include "ui3d/config_window/config_window_model.h"

void Config_Window_Model::Close_Side_Menu()
{
    if (Side_Menu_Built) {
        Table.Destroy_Objects();
        Side_Menu_Built = false;
        Side_Menu_Items.clear();
    }
    Table.Mode = Window_Mode_3D::Closed;
}

void Config_Window_Model::Build_Side_Menu()
{
    if (Side_Menu_Built)
        return;
    Side_Menu_Built = true;
    Side_Menu_Items.clear();
    if (Table.Mode == Window_Mode_3D::Configuration) {
        for (uint8_t page = 1; page <= 16; ++page)
            Side_Menu_Items.push_back(page);
    } else {
        for (uint8_t page = 30; page <= 35; ++page)
            Side_Menu_Items.push_back(page);
        if (Tech_Box_Show || Firm_Box_Show)
            Side_Menu_Items.push_back(36);
    }
    // Closing leaves Side_Menu_Position as it was, so a reopened menu returns to that position; 0
    // means none chosen yet and steps to 1. A position left at 16 by the configuration menu
    // exceeds the shorter tools list and wraps to 1 in Step_Page.
    if (Side_Menu_Position != 0) {
        Step_Page(0);
    } else {
        Step_Page(+1);
    }
}

void Config_Window_Model::Open_Window(bool with_menu, bool compressed, Window_Mode_3D mode)
{
    Close_Side_Menu();
    Table.Destroy_Objects();
    Tools_Finish = {};
    Fit_Mode = false;
    Edit_Mode = false;
    Menu_Compressed = compressed;
    // Must follow Close_Side_Menu, which sets the mode to Closed, and precede Build_Side_Menu,
    // which picks its page ids by mode.
    Table.Mode = mode;
    if (with_menu)
        Build_Side_Menu();
    else
        Side_Menu_Built = false;
    Window_Shown = true;
}

void Config_Window_Model::Step_Page(int delta)
{
    if (Side_Menu_Items.empty())
        return;
    Page_Building = true;
    Table.Destroy_Objects();
    const int count = static_cast<int>(Side_Menu_Items.size());
    int position = Side_Menu_Position + delta;
    // Positions count from 1 and wrap at both ends: with 16 items, 16 + 1 gives 1 and 1 - 1 gives
    // 16. A delta of 0 rebuilds the current page.
    if (position <= 0)
        position = count;
    else if (position > count)
        position = 1;
    Side_Menu_Position = static_cast<uint8_t>(position);
    Current_Page_Id = Side_Menu_Items[static_cast<size_t>(position - 1)];
    Build_Page();
    Page_Building = false;
}

void Config_Window_Model::Select_Menu_Item(int position)
{
    if (position < 1 || position > static_cast<int>(Side_Menu_Items.size()))
        return;
    Edit_Mode = false;
    Side_Menu_Position = static_cast<uint8_t>(position);
    Step_Page(0);
}

void Config_Window_Model::Build_Page()
{
    Table.Destroy_Objects();
    Table.Begin_Page();
    Build_Input.Fit_Mode = Fit_Mode;
    Tools_Finish = {};
    if (Table.Mode == Window_Mode_3D::Configuration)
        Build_Configuration_Page(Current_Page_Id, Table, Build_Input);
    else if (Table.Mode == Window_Mode_3D::Tools && Current_Page_Id >= 30 && Current_Page_Id <= 36)
        Build_Tools(Current_Page_Id);
}

void Config_Window_Model::Build_Tools(int page)
{
    // The flags go into a copy, so the stored About stays unchanged.
    About_Contents about = About;
    about.Tech_Box_Show = Tech_Box_Show;
    about.Firm_Box_Show = Firm_Box_Show;
    Build_Tools_Page(page, Table, Build_Input, about, &Tools_Finish);
}

bool Config_Window_Model::Open_Page_Now(int page)
{
    // Kept here because Open_Window resets Fit_Mode; it is put back before the page is built.
    const bool fit = Fit_Mode;
    if (Window_Shown)
        Close();
    Current_Page_Id = 0;
    Page_Building = true;
    Table.Begin_Page();
    if (page >= 1 && page <= 25) {
        Open_Window(false, false, Window_Mode_3D::Configuration);
    } else if (page >= 30 && page <= 51) {
        Open_Window(false, false, Window_Mode_3D::Tools);
    } else {
        // An id outside both ranges returns false, but a window that was shown is already closed
        // by then.
        Page_Building = false;
        return false;
    }
    Current_Page_Id = static_cast<uint8_t>(page);
    Fit_Mode = fit;
    const bool by_id = page == 5 || page == 6 || page == 7 || page == 8 || page == 10 || (page >= 17 && page <= 21);
    Build_Input.Fit_Mode = Fit_Mode;
    Tools_Finish = {};
    if (Table.Mode == Window_Mode_3D::Configuration && by_id)
        Build_Configuration_Page(page, Table, Build_Input);
    const bool tools_by_id
        = page == 38 || page == 39 || page == 41 || page == 43 || page == 46 || page == 47 || page == 51;
    if (Table.Mode == Window_Mode_3D::Tools && tools_by_id)
        Build_Tools(page);
    Window_Shown = true;
    Side_Menu_Built = false;
    Edit_Mode = true;
    Page_Building = false;
    return true;
}

void Config_Window_Model::Close()
{
    Window_Shown = false;
    Edit_Mode = false;
    Close_Side_Menu();
    // Close_Side_Menu destroys objects only when a menu was built; this also covers pages opened
    // without one.
    Table.Destroy_Objects();
    Tools_Finish = {};
    // Nothing of the closed page stays reachable by id.
    Table.Begin_Page();
}

void Config_Window_Model::Add_Changed_Parameter(uint8_t code)
{
    // Each code is kept once, in the order of its first change.
    for (uint8_t known : Changed_List)
        if (known == code)
            return;
    Changed_List.push_back(code);
}

std::vector<uint8_t> Config_Window_Model::Take_Changed_List()
{
    std::vector<uint8_t> codes;
    // The swap empties the member, so a second call returns nothing until new codes are added.
    codes.swap(Changed_List);
    return codes;
}
