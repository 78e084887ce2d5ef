#pragma once
#include "ui3d/config_window/config_pages.h"
#include "ui3d/config_window/element_table.h"
#include "ui3d/config_window/tools_pages.h"
#include <cstdint>
#include <vector>

// The configuration window's state without widgets: mode, page, side menu, page building and the list of
// changed parameters. The window drives it and turns the element table into items.
class Config_Window_Model
{
public:
    Element_Table_3D Table;
    uint8_t Current_Page_Id = 0;
    // 1-based; kept while the window is closed.
    uint8_t Side_Menu_Position = 0;
    bool Side_Menu_Built = false;
    bool Menu_Compressed = false;
    bool Fit_Mode = false;
    bool Window_Shown = false;
    bool Page_Building = false;
    bool Edit_Mode = false;
    // Page ids of the side menu's items.
    std::vector<uint8_t> Side_Menu_Items;
    // Codes of the parameters changed on the pages, each once, in the order changed.
    std::vector<uint8_t> Changed_List;
    // The page panel's size and the controller's version, for the layouts (its fit flag follows Fit_Mode).
    Page_Build_Input Build_Input;
    // Tools mode shows its seventh item (About) when either box is on.
    bool Tech_Box_Show = false;
    bool Firm_Box_Show = false;
    // Which firm texts are set (the about page's rows); its two show flags are the ones above.
    About_Contents About;
    // What the window sets on the last tools page built.
    Tools_Page_Finish Tools_Finish;

    Window_Mode_3D Mode() const { return Table.Mode; }

    // Opens in a mode: the previous page and menu go, fit mode ends; with menu, the menu is built and an item
    // selected (the kept position, else the first).
    void Open_Window(bool with_menu, bool compressed, Window_Mode_3D mode);
    // Opens without side menu at a page: configuration 1 to 25, tools 30 to 51; any other id opens nothing and
    // returns false.
    bool Open_Page_Now(int page);
    // Moves the menu selection by -1, 0 or +1, wrapping both ways, and builds its page.
    void Step_Page(int delta);
    // Selects a menu item by its 1-based position (a press on its label).
    void Select_Menu_Item(int position);
    // Builds Current_Page_Id from scratch (no page for ids without layout).
    void Build_Page();
    // The window closes: the page and the menu go, the table and live list empty.
    void Close();

    void Add_Changed_Parameter(uint8_t code);
    // The codes to send in the bulk write; the list empties.
    std::vector<uint8_t> Take_Changed_List();

    // A built page is shown: refreshes and enabling from outside act only then.
    bool Page_Shown() const { return Window_Shown && Table.Mode != Window_Mode_3D::Closed && Current_Page_Id != 0; }

private:
    void Build_Side_Menu();
    void Close_Side_Menu();
    void Build_Tools(int page);
};
