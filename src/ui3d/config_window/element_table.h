#pragma once
#include "ui3d/config_window/element_ids.h"
#include <QPointF>
#include <QRectF>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// The element table of the configuration window: each page is built at run time from factory calls; every call
// becomes one record of up to three display objects taken from fixed pools. This is the model only; the window
// turns the controls listed here into vector items.

enum class Window_Mode_3D : uint8_t { Closed = 0, Configuration = 1, Tools = 2 };

// Object kinds as stored in an object entry.
enum class Object_Kind : uint8_t {
    Plain_Label = 0,
    Caption_Label = 1,
    Value_Label = 2,
    Combo = 3,
    Check = 4,
    Text_Box = 5,
    Radio = 6,
    Track = 7,
    Button = 8,
    Circle = 10,
    Image = 11,
    Memo = 12,
    Progress = 13,
};

enum class Pool_Kind : uint8_t {
    Labels,
    Combos,
    Checks,
    Text_Boxes,
    Radios,
    Tracks,
    Buttons,
    Circles,
    Images,
    Memos,
    Progress_Bars,
    Panels,
    Frames,
    Group_Boxes,
    Count
};
inline constexpr int Pool_Count = static_cast<int>(Pool_Kind::Count);
int Pool_Capacity(Pool_Kind pool);
Pool_Kind Pool_Of(Object_Kind kind);

// Alignment styles of an entry; circles carry a colour code instead, track bars 4 for vertical.
enum : uint8_t { Style_Left = 1, Style_Centre = 2, Style_Right = 3, Style_Vertical = 4 };
enum : uint8_t { Lamp_Green = 6, Lamp_Yellow = 7, Lamp_Red = 8, Lamp_White = 9 };
// ARGB of a lamp's colour code ("#FF008000" green ... "#FFFFFFFF" white); 0 for any other code.
uint32_t Lamp_Colour(uint8_t code);

enum class Element_Kind : uint8_t {
    Caption,
    Value,
    Value_RO,
    Caption_Value,
    Caption_Value_RO,
    Caption_Value_Narrow,
    Caption_Value_Button,
    Caption_Combo,
    Caption_Text,
    Button,
    Check,
    Combo,
    Radio,
    Track,
    Lamp,
    Image,
    Memo,
    Progress,
};

struct Catalogue_Entry {
    const char* Name = nullptr;
    Element_Kind Kind = Element_Kind::Caption;
    // Alignment of captions and check boxes, colour code of lamps; 0 where the kind fixes it.
    uint8_t Style = 0;
};
// One past the highest element id of each mode.
inline constexpr size_t Element_Catalogue_Size = Element_Level_Spacer + 1;
inline constexpr size_t Tools_Catalogue_Size = Tool_Color_Date_OSC + 1;
// The catalogue entry of an element id in a mode, or nullptr for an id without element.
const Catalogue_Entry* Element_Catalogue(Window_Mode_3D mode, uint8_t id);

inline constexpr uint8_t First_Group_Call = Group_RPM_Source;
inline constexpr uint8_t Last_Group_Call = Group_Color_General;
struct Group_Frame {
    uint8_t Call_Id;
    uint8_t Frame_Number;
    const char* Name;
};
// The frame of a call id 200 to 226, or nullptr.
const Group_Frame* Group_Frame_Of_Call(uint8_t call_id);

struct Object_Entry {
    uint8_t Kind = 0;
    uint8_t Pool_Index = 0;
    // As built: 1 asks for a panel behind a value label; after the build the panel's pool index or 0.
    uint8_t Value_Panel = 0;
    uint8_t Style = 0;
    // As built: 1 asks for a frame rectangle; after the build the frame's pool index or 0.
    uint8_t Frame = 0;
    uint16_t Width = 0;
};

inline constexpr int Max_Objects_Per_Record = 13;
struct Element_Record {
    // 0 for a group frame, whose Element_Id is then its frame number and Panel_Index its group box.
    uint8_t Object_Count = 0;
    uint8_t Element_Id = 0;
    uint8_t Panel_Index = 0;
    uint8_t Enabled = 0;
    uint8_t Editable = 0;
    std::array<Object_Entry, Max_Objects_Per_Record> Objects {};
};

// The record a builder composes for a catalogue entry: objects with their kinds, styles, widths and requests.
Element_Record Compose_Record(const Catalogue_Entry& entry, uint8_t id, int width, int value_width);

// A control the factory created, in page units inside the page panel. The window makes one vector item of it.
struct Page_Control {
    Pool_Kind Pool = Pool_Kind::Labels;
    Object_Kind Kind = Object_Kind::Plain_Label;
    uint8_t Pool_Index = 0;
    uint8_t Tag = 0;
    uint8_t Element_Id = 0;
    uint8_t Style = 0;
    QRectF Box;
    QPointF Scale { 1, 1 };
    // Set by a page's after-build step.
    bool Hidden = false;
};

struct Placement_State {
    int Page_Width = 0;
    int Left_Margin = 0;
    double Cursor_X = 0;
    double Cursor_Y = 0;
    double Scale_X = 1;
    double Scale_Y = 1;
    bool Inside_Group = false;
    double Group_Top = 0;
    // Fit mode with a page of no size: nothing is placed.
    bool Nothing_To_Place = false;
};

inline constexpr int Max_Element_Records = 60;
inline constexpr int Available_Flag_Count = 161;

class Element_Table_3D
{
public:
    Element_Table_3D();

    Window_Mode_3D Mode = Window_Mode_3D::Closed;
    std::array<Element_Record, Max_Element_Records> Records {};
    uint8_t Element_Count = 0;
    uint8_t Object_Serial = 0;
    // (element id, label index of its value label) of the live readings on the page.
    std::vector<std::pair<uint8_t, uint8_t>> Live_Value_List;
    // Indexed by configuration element id 1 to 161 (index 0 unused).
    std::array<uint8_t, Available_Flag_Count + 1> Element_Available {};
    Placement_State Place;
    // Every control of the page in creation order (tag order).
    std::vector<Page_Control> Controls;
    // Calls refused because a record or a pool was full (logged); a layout never makes one.
    int Refused = 0;

    const Element_Record& Record(int index) const { return Records[static_cast<size_t>(index - 1)]; }
    Element_Record& Record(int index) { return Records[static_cast<size_t>(index - 1)]; }
    int Pool_Used(Pool_Kind pool) const { return Pool_Counts[static_cast<size_t>(pool)]; }
    bool Available(int id) const { return id >= 1 && id <= Available_Flag_Count && Element_Available[id] != 0; }

    // Start of a page: no records, no tags, no live values.
    void Begin_Page();
    // The page metrics: P and the cursor from the page panel's size, the page height and the width share.
    void Set_Page_Metrics(double panel_width, double panel_height, int page_height, int width_percent, bool fit);
    // The factory: an element, or a group frame opening (ends row) or closing.
    void Add_Element(uint8_t id, bool ends_row, int width, int height, int value_width);
    // Frees every control: pools empty, live list empty; the records stay until the next page.
    void Destroy_Objects();

    int Find_Element(uint8_t id) const;
    uint8_t Find_Object(uint8_t id, Object_Kind kind) const;
    uint8_t Find_Object_Panel(uint8_t id, Object_Kind kind) const;
    // The control with a tag, or nullptr.
    const Page_Control* Control_Of_Tag(uint8_t tag) const;
    // The control of a pool index, or nullptr.
    const Page_Control* Control_Of(Pool_Kind pool, uint8_t index) const;
    Page_Control* Control_Of(Pool_Kind pool, uint8_t index);
    // The record index of the element whose control carries the tag; 0 when none does.
    int Record_Of_Tag(uint8_t tag) const;

private:
    const Object_Entry* Find_Entry(uint8_t id, Object_Kind kind) const;
    uint8_t Create(Pool_Kind pool, Object_Kind kind, uint8_t element_id, uint8_t style, QRectF box);
    void Add_Group_Frame(const Group_Frame& frame, bool opens, int width, int height);
    std::array<uint8_t, Pool_Count> Pool_Counts {};
};
