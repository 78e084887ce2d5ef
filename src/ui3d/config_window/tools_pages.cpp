/*
 * Describes each tools page as a constant table of rows and builds the chosen page into an element
 * table. A page number selects a layout, the panel width and the about flags become the layout
 * values, and each row's size functions are then evaluated with those values. Rows whose condition
 * fails are skipped. Only after the rows are in the table are the objects that need special
 * treatment, such as masked boxes and colour circles, looked up and reported to the caller. Row,
 * frame and page heights are written separately, so a change to one must be carried into the
 * others.
 */
#include "ui3d/config_window/tools_pages.h"
#include "ui3d/config_window/element_ids.h"

namespace
{

// Integer division rounds down, so shares that add up to 100 percent never exceed a positive width
// but can fall short: for 333, 60 and 40 percent give 199 and 133, one less than the whole.
constexpr int pct(int value, int percent)
{
    return value * percent / 100;
}

using C = Tools_Row_Condition;
// Wraps a size expression in a lambda without captures, so it is worked out when a page is built
// and not when the table is set up. The cast to void keeps constant sizes from leaving the
// parameter unused.
#define X(e) [](const Tools_Layout_Values& v) -> int { return (void)v, (e); }
#define R(id, w, h, vw, ends)                                                                                          \
    {                                                                                                                  \
        id, X(w), X(h), X(vw), ends, C::Always                                                                         \
    }
// Same as R, but with a condition that Row_Wanted checks before the row is added.
#define RC(id, w, h, vw, ends, cond)                                                                                   \
    {                                                                                                                  \
        id, X(w), X(h), X(vw), ends, cond                                                                              \
    }

// A frame is listed twice with the same id and size: the first row opens it with the row end set,
// the second closes it with the row end clear. Rows between them are 10 narrower than the page.
// The frame height is v.G plus its lines, here 93 for three lines of 31, as caption and port name
// share one line.
const Tools_Layout_Row Ports[] = {
    R(Group_Reply, v.P, v.G + 31, 65, true), R(Tool_Reply_Delay, v.P - 10, 31, 65, true),
    R(Group_Reply, v.P, v.G + 31, 65, false), // closes
    R(Group_Setup_Ports, v.P, v.G + 93, 65, true), R(Tool_Port_Name_Caption, pct(v.P - 10, 60), 31, 0, false),
    R(Tool_Port_Name, pct(v.P - 10, 40), 31, 0, true), R(Tool_Search_Port, v.P - 10, 31, 0, true),
    R(Tool_Setup_Port, v.P - 10, 31, 0, true), R(Group_Setup_Ports, v.P, v.G + 93, 65, false), // closes
};

// The same port elements without a frame, so they use the full page width and need no v.G in the
// height.
const Tools_Layout_Row Ports_Only[] = {
    R(Tool_Port_Name_Caption, pct(v.P, 60), 31, 0, false),
    R(Tool_Port_Name, pct(v.P, 40), 31, 0, true),
    R(Tool_Search_Port, v.P, 31, 0, true),
    R(Tool_Setup_Port, v.P, 31, 0, true),
};

const Tools_Layout_Row Language[] = {
    R(Tool_Language, v.P - 10, 31, 0, true),
    R(Tool_Setup_Font, v.P - 10, 31, 0, true),
};

// The lines add up to the 316 of Password_Page: 37, five of 31, one of 62, then two shared lines
// of 31.
const Tools_Layout_Row Password[] = {
    R(Tool_PSW_Prompt, v.P, 37, 0, true),
    R(Tool_PSW_Input, v.P, 31, 195, true),
    R(Tool_PSW_Pass2, v.P, 31, 195, true),
    R(Tool_PSW_Name, v.P, 31, 195, true),
    R(Tool_PSW_Phone, v.P, 31, 195, true),
    R(Tool_PSW_Comm, v.P, 31, 0, true),
    R(Tool_PSW_Comments, v.P, 62, 0, true),
    R(Tool_Check_Password, pct(v.P, 50), 31, 0, false),
    R(Tool_PSW_Date, pct(v.P, 50), 31, 0, true),
    R(Tool_PSW_Clear, pct(v.P, 50), 31, 0, false),
    R(Tool_PSW_Set, pct(v.P, 50), 31, 0, true),
};

// The 70 and 30 percent shares of a line inside a frame; both macros are undefined after the
// table.
#define K pct(v.P - 10, 70)
#define L pct(v.P - 10, 30)
// The value part is taken from the element's own width, hence the nested percentages: at v.P = 400
// the minimize row is 280 wide and its value part 112.
const Tools_Layout_Row Key_Help[] = {
    R(Group_HLP_Inject, v.P, v.G + 30, 65, true),
    R(Tool_HLP_Inject_One, K, 30, pct(K, 43), false),
    R(Tool_HLP_Inject_All, L, 30, pct(L, 40), true),
    R(Group_HLP_Inject, v.P, v.G + 30, 65, false), // closes
    R(Group_HLP_Diagram, v.P, v.G + 150, 65, true),
    R(Tool_HLP_Diagram_Point_Sel, v.P - 10, 30, pct(v.P - 10, 40), true),
    R(Tool_HLP_Diagram_Point_Mov, v.P - 10, 30, pct(v.P - 10, 40), true),
    R(Tool_HLP_Diagram_Point_Esc, v.P - 10, 30, pct(v.P - 10, 40), true),
    R(Tool_HLP_Diagram_Mouse_Left, v.P - 10, 30, pct(v.P - 10, 40), true),
    R(Tool_HLP_Diagram_Mouse_Right, v.P - 10, 30, pct(v.P - 10, 40), true),
    R(Group_HLP_Diagram, v.P, v.G + 150, 65, false), // closes
    R(Tool_HLP_Mouse_Right, v.P, 30, pct(v.P, 40), true),
    R(Tool_Help_PDF, pct(v.P, 30), 30, 0, false),
    R(Tool_HLP_Minimize, pct(v.P, 70), 30, pct(pct(v.P, 70), 40), true),
    R(Tool_Help_JPG, pct(v.P, 30), 30, 0, false),
    R(Tool_HLP_Quit, pct(v.P, 70), 30, pct(pct(v.P, 70), 40), true),
};
#undef K
#undef L

#define W5 pct(v.P, 20)
// Makes the five cells of one step from consecutive ids; only the fifth ends the line. STEP(3)
// gives ids 59 to 63, and its second cell, 60, is one of those that Type_ACB_Key treats as a
// cylinder group. Changing this numbering means changing the arithmetic there too.
#define STEP(n)                                                                                                        \
    R(49 + 5 * (n - 1), W5, 31, 0, false), R(50 + 5 * (n - 1), W5, 31, 0, false),                                      \
        R(51 + 5 * (n - 1), W5, 31, 0, false), R(52 + 5 * (n - 1), W5, 31, 0, false),                                  \
        R(53 + 5 * (n - 1), W5, 31, 0, true)
// The script row is five column widths and not v.P, so that it lines up with the columns after
// rounding: at v.P = 333 a column is 66 and the row 330.
const Tools_Layout_Row ACB_Steps[] = {
    R(Tool_ACB_Script, 5 * W5, 31, 0, true),
    R(Tool_ACB_Head_Step, W5, 62, 0, false),
    R(Tool_ACB_Head_Injector, W5, 62, 0, false),
    R(Tool_ACB_Head_Pause, W5, 62, 0, false),
    R(Tool_ACB_Head_Stabil, W5, 62, 0, false),
    R(Tool_ACB_Head_Compar, W5, 62, 0, true),
    STEP(1),
    STEP(2),
    STEP(3),
    STEP(4),
    STEP(5),
    STEP(6),
    R(Tool_ACB_Default, pct(v.P, 40), 31, 0, false),
    R(Tool_ACB_Load, pct(v.P, 30), 31, 0, false),
    R(Tool_ACB_Save, pct(v.P, 30), 31, 0, false),
};
#undef STEP
#undef W5

const Tools_Layout_Row Colours[] = {
    R(Tool_Color_Skin, pct(v.P, 90), 31, 0, false),
    R(Tool_Color_Skin_Lamp, pct(v.P, 10), 31, 0, true),
    R(Tool_Color_Font, pct(v.P, 90), 31, 0, false),
    R(Tool_Color_Font_Lamp, pct(v.P, 10), 31, 0, true),
    R(Group_Color_General, v.P, v.G + 93, 65, true),
    R(Tool_Color_General, pct(v.P - 10, 90), 62, 0, false),
    R(Tool_Color_General_Lamp, pct(v.P - 10, 10), 62, 0, true),
    R(Tool_Color_Item, v.P - 10, 31, 0, true),
    R(Group_Color_General, v.P, v.G + 93, 65, false), // closes
    R(Tool_Color_Date_OSC, v.P, 31, 0, true),
    R(Tool_Color_Default, v.P, 31, 0, true),
};

// Opening and closing rows of a frame carry the same condition, so they appear or vanish together.
// The firm frame grows by 31 for each detail that is filled in.
const Tools_Layout_Row About[] = {
    RC(Group_About_Technic, v.P, v.G + 124, 65, true, C::Technic),
    RC(Tool_About_Technic, v.P - 10, 93, 0, true, C::Technic),
    RC(Tool_About_Technic_Name, v.P - 10, 31, 0, true, C::Technic),
    RC(Group_About_Technic, v.P, v.G + 124, 65, false, C::Technic), // closes
    RC(Group_About_Firm, v.P, v.B * 31 + v.G, 65, true, C::Firm),
    RC(Tool_About_Firm_Address, v.P - 10, 31, 0, true, C::Address),
    RC(Tool_About_Firm_Phone, v.P - 10, 31, 0, true, C::Phone),
    RC(Tool_About_Firm_eMail, v.P - 10, 31, 0, true, C::eMail),
    RC(Tool_About_Firm_Site, v.P - 10, 31, 0, true, C::Site),
    RC(Group_About_Firm, v.P, v.B * 31 + v.G, 65, false, C::Firm), // closes
};

const Tools_Layout_Row Errors[] = {
    R(Tool_Errors_Current, v.P, 31, 0, true),
    R(Tool_Errors_List, v.P, 124, 0, true),
    R(Tool_Errors_Clear, v.P, 31, 0, true),
};

// The first value is the page height, the second the percentage of the panel width. The height has
// to equal the sum of the page's lines: here two frames, v.G + 31 and v.G + 93, give 2 * v.G +
// 124.
const Tools_Page_Layout Ports_Page { X(2 * v.G + 124), 70, Ports };
const Tools_Page_Layout Ports_Only_Page { X(93), 70, Ports_Only };
const Tools_Page_Layout Language_Page { X(62), 70, Language };
const Tools_Page_Layout Password_Page { X(316), 100, Password };
const Tools_Page_Layout Key_Help_Page { X(2 * v.G + 270), 100, Key_Help };
const Tools_Page_Layout ACB_Page { X(310), 98, ACB_Steps };
const Tools_Page_Layout Colours_Page { X(v.G + 217), 95, Colours };
const Tools_Page_Layout About_Page { X((v.A + v.B) * 31 + v.G * v.Frames), 100, About };
const Tools_Page_Layout Errors_Page { X(186), 90, Errors };
// A page without rows still counts as known, so building it succeeds, unlike an unlisted page
// number.
const Tools_Page_Layout Empty_Page { X(0), 100, {} };
#undef RC
#undef R
#undef X

// The firm frame depends on the number of details and not on the box flag alone, so a firm without
// details gets no empty frame.
bool Row_Wanted(Tools_Row_Condition condition, const Tools_Layout_Values& v, const About_Contents& about)
{
    switch (condition) {
    case C::Always:
        return true;
    case C::Technic:
        return v.A > 0;
    case C::Firm:
        return v.B > 0;
    case C::Address:
        return about.Firm_Box_Show && about.Firm_Address;
    case C::Phone:
        return about.Firm_Box_Show && about.Firm_Phone;
    case C::eMail:
        return about.Firm_Box_Show && about.Firm_eMail;
    case C::Site:
        return about.Firm_Box_Show && about.Firm_Site;
    }
    return true;
}

uint8_t Circle_Of(const Element_Table_3D& table, uint8_t id)
{
    return table.Find_Object(id, Object_Kind::Circle);
}

} // namespace

Tools_Layout_Values Make_Tools_Layout_Values(int page_width, const About_Contents& about)
{
    Tools_Layout_Values v;
    v.P = page_width;
    // The technic block takes four lines of 31, matching its rows of 93 and 31. With both boxes
    // shown and only phone and site filled in, A is 4, B is 2 and Frames is 2, so the about page
    // is 186 + 2 * v.G high.
    v.A = about.Tech_Box_Show ? 4 : 0;
    if (about.Firm_Box_Show)
        v.B = int(about.Firm_Address) + int(about.Firm_Phone) + int(about.Firm_eMail) + int(about.Firm_Site);
    v.Frames = int(about.Tech_Box_Show) + int(about.Firm_Box_Show);
    return v;
}

// Some page numbers share a layout. The pointer refers to a constant of this file, so the caller
// must not free it; null means the number has no tools layout.
const Tools_Page_Layout* Tools_Layout(int page)
{
    switch (page) {
    case 30:
        return &Ports_Page;
    case 31:
        return &Language_Page;
    case 32:
    case 41:
        return &Password_Page;
    case 33:
        return &Key_Help_Page;
    case 34:
    case 46:
        return &ACB_Page;
    case 35:
    case 51:
        return &Colours_Page;
    case 36:
    case 47:
        return &About_Page;
    case 38:
        return &Errors_Page;
    case 39:
        return &Ports_Only_Page;
    case 43:
        return &Empty_Page;
    default:
        return nullptr;
    }
}

bool Build_Tools_Page(int page, Element_Table_3D& table, const Page_Build_Input& input, const About_Contents& about,
    Tools_Page_Finish* finish)
{
    const Tools_Page_Layout* layout = Tools_Layout(page);
    // Leaves before the table or the finish output is touched.
    if (!layout)
        return false;
    // Six units of the panel are held back before the percentage applies: a panel of 406 gives the
    // language page 400 * 70 / 100 = 280.
    const int page_width = (static_cast<int>(input.Panel_Width) - 6) * layout->Width_Percent / 100;
    const Tools_Layout_Values v = Make_Tools_Layout_Values(page_width, about);
    table.Set_Page_Metrics(
        input.Panel_Width, input.Panel_Height, layout->Height(v), layout->Width_Percent, input.Fit_Mode);
    for (const Tools_Layout_Row& row : layout->Rows)
        if (Row_Wanted(row.Condition, v, about))
            table.Add_Element(row.Id, row.Ends_Row, row.Width(v), row.Height(v), row.Value_Width(v));

    Tools_Page_Finish done;
    switch (page) {
    case 32:
    case 41:
        done.Masked_Text_Boxes = { table.Find_Object(Tool_PSW_Input, Object_Kind::Text_Box),
            table.Find_Object(Tool_PSW_Pass2, Object_Kind::Text_Box) };
        break;
    case 35:
    case 51:
        // These lookups find circles only because the rows were added above; they must stay after
        // that loop.
        done.Skin_Circle = Circle_Of(table, 89);
        done.Font_Circle = Circle_Of(table, 91);
        done.Item_Circle = Circle_Of(table, 93);
        done.Colour_Item = 1;
        break;
    case 38:
        done.Read_Only_Memo = table.Find_Object(Tool_Errors_List, Object_Kind::Memo);
        done.Show_Errors = true;
        break;
    default:
        break;
    }
    // The caller may pass null. Otherwise the whole result is overwritten, so pages without
    // special objects also clear what an earlier page left there.
    if (finish)
        *finish = done;
    return true;
}
