/*
 * Turns a page's sequence of factory calls into a flat list of positioned controls, plus records
 * that say which controls belong to which element. An id is looked up in a catalogue expanded from
 * compact id lists, composed into a record of objects, and placed at a running cursor, where each
 * object draws numbered controls from fixed pools. Records, controls, pool counts and the cursor
 * are shared state. A page therefore needs Destroy_Objects to empty the pools, Begin_Page to
 * restart records and tags, and Set_Page_Metrics to set cursor and scale, all before the first
 * Add_Element. The lookups then lead from an element id or a control tag back to the other.
 */
#include "ui3d/config_window/element_table.h"
#include <QDebug>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace
{

// Element names by id (index 0 and gaps hold none).
template <size_t N> using Name_Table = std::array<const char*, N>;
// Filled at compile time, so an id at or beyond the table size fails the build instead of writing
// past the array. Ids the list does not mention keep a null name.
constexpr Name_Table<Element_Catalogue_Size> Configuration_Names = [] {
    Name_Table<Element_Catalogue_Size> names {};
// Serves both name tables, hence the #undef only after the second one.
#define ELEMENT_NAME_3D(name, id) names[id] = #name;
    CONFIG_ELEMENTS_3D(ELEMENT_NAME_3D)
    return names;
}();
constexpr Name_Table<Tools_Catalogue_Size> Tools_Names = [] {
    Name_Table<Tools_Catalogue_Size> names {};
    TOOLS_ELEMENTS_3D(ELEMENT_NAME_3D)
#undef ELEMENT_NAME_3D
    return names;
}();

// One kind and style applied to a list of ids. Ids is split at commas, and a part with a dash is
// an inclusive range.
struct Kind_Row {
    Element_Kind Kind;
    uint8_t Style;
    const char* Ids; // "2, 4, 9-13"
};

// An id needs a row here as well as a name: without a row its entry stays empty and lookups treat
// it as unknown. Lists continued over two literals are joined by the compiler, so the comma at the
// end of the first must stay; without it "145" and "146" would merge into one number. If an id
// stood in two rows, the later row would win.
const Kind_Row Configuration_Kinds[] = {
    { Element_Kind::Caption, Style_Left, "48, 93, 135" },
    { Element_Kind::Caption, Style_Centre, "64, 71, 79, 92, 106-108, 162" },
    { Element_Kind::Caption, Style_Right, "124, 140" },
    { Element_Kind::Value, 0, "32, 34, 44, 56" },
    { Element_Kind::Value_RO, 0, "81-86" },
    { Element_Kind::Caption_Value, 0,
        "2, 4, 9-13, 15, 18, 22-25, 29, 30, 36-41, 46, 47, 57, 59, 63, 65, 66, 95, 101, 111, 114, 116, 137-139, 145, "
        "146, 148, 149, 155-158, 161" },
    { Element_Kind::Caption_Value_RO, 0, "1, 27, 94, 99, 100" },
    { Element_Kind::Caption_Value_Narrow, 0, "109, 110, 112, 113, 115" },
    { Element_Kind::Caption_Value_Button, 0, "19" },
    { Element_Kind::Caption_Combo, 0, "6, 35, 67, 98, 103, 136" },
    { Element_Kind::Caption_Text, 0, "120-123, 125-128, 131, 160" },
    { Element_Kind::Button, 0, "5, 7, 60, 96, 97, 130, 132-134, 141-143" },
    { Element_Kind::Check, Style_Left,
        "3, 8, 14, 16, 17, 21, 26, 28, 42, 43, 45, 49, 50, 54, 55, 58, 61, 62, 68-70, 102, 119, 144, 147, 150-154, "
        "159" },
    { Element_Kind::Check, Style_Right, "31, 33" },
    { Element_Kind::Radio, 0, "51-53, 104, 105, 117, 118" },
    { Element_Kind::Track, 0, "87-91" },
    { Element_Kind::Lamp, Lamp_Green, "72-76" },
    { Element_Kind::Lamp, Lamp_Yellow, "77" },
    { Element_Kind::Lamp, Lamp_Red, "78" },
    { Element_Kind::Image, 0, "80, 163" },
    { Element_Kind::Memo, 0, "129" },
};

const Kind_Row Tools_Kinds[] = {
    { Element_Kind::Caption, Style_Left, "1, 17, 84-87" },
    { Element_Kind::Caption, Style_Centre, "5, 11, 22, 43-49, 54, 59, 64, 69, 74, 82" },
    { Element_Kind::Caption, Style_Right, "4, 16, 83" },
    { Element_Kind::Value, 0, "24, 50-53, 55-58, 60-63, 65-68, 70-73, 75-78" },
    { Element_Kind::Caption_Value, 0, "8, 25-27, 31-39, 42" },
    { Element_Kind::Caption_Text, 0, "12-15" },
    { Element_Kind::Button, 0, "3, 7, 10, 20, 21, 29, 30, 40, 41, 79-81, 88, 90, 92, 95" },
    { Element_Kind::Check, Style_Left, "6, 19, 28, 96" },
    { Element_Kind::Combo, 0, "9, 94" },
    { Element_Kind::Lamp, Lamp_White, "89, 91, 93" },
    { Element_Kind::Memo, 0, "2, 18" },
    { Element_Kind::Progress, 0, "23" },
};

// Expands the id lists into a table indexed directly by id. Ids are not checked against N, so each
// one in the rows must be below the table size.
template <size_t N, size_t K>
std::array<Catalogue_Entry, N> Make_Catalogue(const Name_Table<N>& names, const Kind_Row (&rows)[K])
{
    std::array<Catalogue_Entry, N> table {};
    for (const Kind_Row& row : rows) {
        for (const QString& part : QString::fromLatin1(row.Ids).split(QLatin1Char(','))) {
            // A single id has no dash, so front and back are the same part: "18" gives 18 to 18
            // and one pass, "9-13" gives 9 to 13 and five.
            const QStringList ends = part.trimmed().split(QLatin1Char('-'));
            const int first = ends.front().toInt();
            const int last = ends.back().toInt();
            for (int id = first; id <= last; ++id)
                table[static_cast<size_t>(id)] = { names[static_cast<size_t>(id)], row.Kind, row.Style };
        }
    }
    return table;
}

// The macro puts the call id first to match the member order of Group_Frame, which the braces fill
// by position.
constexpr Group_Frame Group_Frames[] = {
#define GROUP_FRAME_3D(name, call_id, frame_number) { call_id, frame_number, #name },
    GROUP_CALLS_3D(GROUP_FRAME_3D)
#undef GROUP_FRAME_3D
};

} // namespace

// Highest index a pool hands out. Indexes run from 1 and are stored in a uint8_t with 0 meaning
// none, so a capacity must not exceed 255.
int Pool_Capacity(Pool_Kind pool)
{
    switch (pool) {
    case Pool_Kind::Circles:
    case Pool_Kind::Images:
        return 10;
    case Pool_Kind::Memos:
    case Pool_Kind::Progress_Bars:
        return 5;
    case Pool_Kind::Panels:
    case Pool_Kind::Frames:
        return 70;
    default:
        return 50;
    }
}

// Captions and value labels fall to the default and share one numbering in Labels. Panels, Frames
// and Group_Boxes are not returned for any kind; the placing code names those pools itself, and
// Record_Of_Tag depends on that difference.
Pool_Kind Pool_Of(Object_Kind kind)
{
    switch (kind) {
    case Object_Kind::Combo:
        return Pool_Kind::Combos;
    case Object_Kind::Check:
        return Pool_Kind::Checks;
    case Object_Kind::Text_Box:
        return Pool_Kind::Text_Boxes;
    case Object_Kind::Radio:
        return Pool_Kind::Radios;
    case Object_Kind::Track:
        return Pool_Kind::Tracks;
    case Object_Kind::Button:
        return Pool_Kind::Buttons;
    case Object_Kind::Circle:
        return Pool_Kind::Circles;
    case Object_Kind::Image:
        return Pool_Kind::Images;
    case Object_Kind::Memo:
        return Pool_Kind::Memos;
    case Object_Kind::Progress:
        return Pool_Kind::Progress_Bars;
    default:
        return Pool_Kind::Labels;
    }
}

uint32_t Lamp_Colour(uint8_t code)
{
    switch (code) {
    case Lamp_Green:
        return 0xFF008000u;
    case Lamp_Yellow:
        return 0xFFFFFF00u;
    case Lamp_Red:
        return 0xFFFF0000u;
    case Lamp_White:
        return 0xFFFFFFFFu;
    // The alpha byte is 0 too, so an unknown code gives a fully transparent colour, not opaque
    // black.
    default:
        return 0;
    }
}

const Catalogue_Entry* Element_Catalogue(Window_Mode_3D mode, uint8_t id)
{
    // Both tables are built once, on the first call in whichever mode, and live until the program
    // ends, so returned pointers stay valid.
    static const auto configuration = Make_Catalogue(Configuration_Names, Configuration_Kinds);
    static const auto tools = Make_Catalogue(Tools_Names, Tools_Kinds);
    const Catalogue_Entry* entry = nullptr;
    if (mode == Window_Mode_3D::Configuration && id < configuration.size())
        entry = &configuration[id];
    else if (mode == Window_Mode_3D::Tools && id < tools.size())
        entry = &tools[id];
    // A null name marks a gap in the id range. Closed mode selects no table and also ends up here
    // with nullptr.
    return entry && entry->Name ? entry : nullptr;
}

const Group_Frame* Group_Frame_Of_Call(uint8_t call_id)
{
    for (const Group_Frame& frame : Group_Frames)
        if (frame.Call_Id == call_id)
            return &frame;
    return nullptr;
}

// Frame and Value_Panel leave here as 0 or 1 requests; Add_Element later overwrites them with pool
// indexes. Object widths are unscaled and are taken from the row width, from left to right.
Element_Record Compose_Record(const Catalogue_Entry& entry, uint8_t id, int width, int value_width)
{
    Element_Record record;
    record.Element_Id = id;
    record.Enabled = 1;
    // Appends without a bounds check. The largest case below adds three objects, well under
    // Max_Objects_Per_Record.
    const auto add = [&record](Object_Kind kind, uint8_t style, int object_width, bool frame, bool value_panel) {
        Object_Entry& object = record.Objects[record.Object_Count++];
        object.Kind = static_cast<uint8_t>(kind);
        object.Style = style;
        // A row narrower than its value field leaves the caption nothing, never a wrapped-around width.
        object.Width = static_cast<uint16_t>(std::clamp(object_width, 0, 0xFFFF));
        object.Frame = frame ? 1 : 0;
        object.Value_Panel = value_panel ? 1 : 0;
    };
    const int w = width;
    const int v = value_width;
    bool editable = true;
    switch (entry.Kind) {
    case Element_Kind::Caption:
        add(Object_Kind::Caption_Label, entry.Style, w, false, false);
        editable = false;
        break;
    case Element_Kind::Value:
    case Element_Kind::Value_RO:
        add(Object_Kind::Value_Label, Style_Centre, w, true, true);
        editable = entry.Kind == Element_Kind::Value;
        break;
    case Element_Kind::Caption_Value:
    case Element_Kind::Caption_Value_RO:
        // The value takes v at the right and the caption the rest: a row of 200 with v = 60 gives
        // 140 and 60.
        add(Object_Kind::Caption_Label, Style_Right, w - v, false, false);
        add(Object_Kind::Value_Label, Style_Centre, v, true, true);
        editable = entry.Kind == Element_Kind::Caption_Value;
        break;
    case Element_Kind::Caption_Value_Narrow:
        add(Object_Kind::Caption_Label, Style_Centre, v, false, false);
        // Caption and value together take w - v, leaving a strip of v empty at the right: w = 200
        // and v = 50 give a caption of 50, a value of 100 and 50 unused.
        add(Object_Kind::Value_Label, Style_Centre, w - 2 * v, true, true);
        break;
    case Element_Kind::Caption_Value_Button:
        // 145 is the 65 of the value plus the 80 of the button, so these three numbers must change
        // together. value_width plays no part here.
        add(Object_Kind::Caption_Label, Style_Right, w - 145, false, false);
        add(Object_Kind::Value_Label, Style_Centre, 65, false, true);
        add(Object_Kind::Button, Style_Centre, 80, false, false);
        editable = false;
        break;
    case Element_Kind::Caption_Combo:
        add(Object_Kind::Caption_Label, Style_Right, w - v, false, false);
        add(Object_Kind::Combo, Style_Left, v, false, false);
        break;
    case Element_Kind::Caption_Text:
        add(Object_Kind::Caption_Label, Style_Right, w - v, false, false);
        add(Object_Kind::Text_Box, Style_Left, v, true, false);
        break;
    case Element_Kind::Button:
        add(Object_Kind::Button, Style_Centre, w, false, false);
        editable = false;
        break;
    case Element_Kind::Check:
        add(Object_Kind::Check, entry.Style, w, true, false);
        break;
    case Element_Kind::Combo:
        add(Object_Kind::Combo, Style_Right, w, true, false);
        break;
    case Element_Kind::Radio:
        add(Object_Kind::Radio, Style_Left, w, true, false);
        break;
    case Element_Kind::Track:
        add(Object_Kind::Track, Style_Vertical, w, false, false);
        break;
    case Element_Kind::Lamp:
        // For a lamp the style is its colour code, which travels on to the control for
        // Lamp_Colour.
        add(Object_Kind::Circle, entry.Style, w, false, false);
        editable = false;
        break;
    case Element_Kind::Image:
        add(Object_Kind::Image, 0, w, false, false);
        editable = false;
        break;
    case Element_Kind::Memo:
        add(Object_Kind::Memo, 0, w, false, false);
        break;
    case Element_Kind::Progress:
        add(Object_Kind::Progress, 0, w, false, false);
        break;
    }
    record.Editable = editable ? 1 : 0;
    return record;
}

Element_Table_3D::Element_Table_3D()
{
    Element_Available.fill(1);
    Element_Available[0] = 0;
}

namespace
{
// The least height of a caption's box: one line of the largest caption text.
constexpr double Caption_Line_Height = 14;
} // namespace

// Leaves Controls and the pool counts alone. Since tags restart at 1 and a tag is used as a
// position in Controls, the list must already have been emptied by Destroy_Objects.
void Element_Table_3D::Begin_Page()
{
    Element_Count = 0;
    Object_Serial = 0;
    Live_Value_List.clear();
    Refused = 0;
}

void Element_Table_3D::Set_Page_Metrics(
    double panel_width, double panel_height, int page_height, int width_percent, bool fit)
{
    Placement_State& p = Place;
    // A fresh state also closes a group left open by the previous page and puts the scale back to
    // 1.
    p = Placement_State {};
    // Multiplying before the integer division keeps the share exact to the unit: a panel of 606 at
    // 50 percent gives 600 * 50 / 100 = 300.
    p.Page_Width = (static_cast<int>(panel_width) - 6) * width_percent / 100;
    if (fit) {
        p.Cursor_X = 3;
        p.Cursor_Y = 3;
        p.Left_Margin = 0;
        // A page or panel of no size cannot be stretched: scale 1 and nothing placed.
        if (p.Page_Width <= 0 || page_height <= 0 || panel_width - 6 <= 0 || panel_height - 6 <= 0) {
            p.Nothing_To_Place = true;
            return;
        }
        // The page is stretched over the whole panel inside its borders, so a page width of 300 in
        // a panel of 606 gives a scale of 2. The check above keeps both divisors above zero.
        p.Scale_X = (panel_width - 6) / p.Page_Width;
        p.Scale_Y = (panel_height - 6) / page_height;
        return;
    }
    // Without fit the page is centred at scale 1: panel 606 and page 300 give a margin of 150 and
    // a cursor at 153. A page higher than the panel starts at a negative Cursor_Y.
    p.Left_Margin = (static_cast<int>(panel_width) - p.Page_Width - 6) / 2;
    p.Cursor_X = p.Left_Margin + 3;
    p.Cursor_Y = (panel_height - page_height) / 2;
    p.Nothing_To_Place = p.Page_Width <= 0;
}

// Returns the new control's index in its pool, counted from 1, or 0 when the pool is full. Callers
// store the 0 as "no control". The box has a scaled position but an unscaled size; the scale goes
// along separately in the control.
uint8_t Element_Table_3D::Create(Pool_Kind pool, Object_Kind kind, uint8_t element_id, uint8_t style, QRectF box)
{
    uint8_t& count = Pool_Counts[static_cast<size_t>(pool)];
    // A refusal comes before the tag is drawn, so it leaves no hole in the tag sequence and tag n
    // stays at position n - 1 of Controls.
    if (count >= Pool_Capacity(pool)) {
        ++Refused;
        qDebug() << "Configuration page: pool" << static_cast<int>(pool) << "is full";
        return 0;
    }
    ++count;
    Page_Control control;
    control.Pool = pool;
    control.Kind = kind;
    control.Pool_Index = count;
    control.Tag = ++Object_Serial;
    control.Element_Id = element_id;
    control.Style = style;
    control.Box = box;
    control.Scale = { Place.Scale_X, Place.Scale_Y };
    Controls.push_back(control);
    return count;
}

// Opening takes a record and a group box but does not move the cursor, so the first element inside
// starts from the same corner. There is one Group_Top, so a group must be closed before the next
// opens.
void Element_Table_3D::Add_Group_Frame(const Group_Frame& frame, bool opens, int width, int height)
{
    Placement_State& p = Place;
    if (!opens) {
        p.Inside_Group = false;
        // The closing call's own height, measured from the group's top, decides where the next row
        // starts, whatever rows lay inside: top 30, height 100 and scale 1.5 give 180.
        p.Cursor_Y = p.Group_Top + height * p.Scale_Y;
        p.Cursor_X = p.Left_Margin + 3;
        return;
    }
    if (Element_Count >= Max_Element_Records) {
        ++Refused;
        qDebug() << "Configuration page: more than" << Max_Element_Records << "records";
        return;
    }
    Element_Record& record = Records[Element_Count++];
    record = Element_Record {};
    record.Element_Id = frame.Frame_Number;
    p.Inside_Group = true;
    p.Group_Top = p.Cursor_Y;
    record.Panel_Index = Create(Pool_Kind::Group_Boxes, Object_Kind::Plain_Label, frame.Frame_Number, 0,
        QRectF(p.Cursor_X, p.Cursor_Y, width, height));
}

void Element_Table_3D::Add_Element(uint8_t id, bool ends_row, int width, int height, int value_width)
{
    if (Place.Nothing_To_Place)
        return;
    // Group calls are sorted out before the catalogue lookup, and for them ends_row means opening
    // rather than the end of a row.
    if (const Group_Frame* frame = Group_Frame_Of_Call(id)) {
        Add_Group_Frame(*frame, ends_row, width, height);
        return;
    }
    const Catalogue_Entry* entry = Element_Catalogue(Mode, id);
    if (!entry) {
        qDebug() << "Configuration page: no element" << id << "in mode" << static_cast<int>(Mode);
        return;
    }
    if (Element_Count >= Max_Element_Records) {
        ++Refused;
        qDebug() << "Configuration page: more than" << Max_Element_Records << "records";
        return;
    }
    Element_Record& record = Records[Element_Count++];
    record = Compose_Record(*entry, id, width, value_width);

    Placement_State& p = Place;
    const double sx = p.Scale_X;
    const double sy = p.Scale_Y;
    double x = p.Cursor_X;
    double y = p.Cursor_Y;
    // Room for the group's border and title. Only the local position shifts; the cursor stays free
    // of the offset, which is added afresh for each element.
    if (p.Inside_Group) {
        x += 5 * sx;
        y += 20 * sy;
    }
    // Creation order sets the tags. A Caption_Value that comes first on a page gets its panel as
    // tag 1, the caption as 2, then frame 3, value panel 4 and value label 5.
    record.Panel_Index = Create(Pool_Kind::Panels, Object_Kind::Plain_Label, id, 0, QRectF(x, y, width, height));
    for (int k = 0; k < record.Object_Count; ++k) {
        Object_Entry& object = record.Objects[static_cast<size_t>(k)];
        const auto kind = static_cast<Object_Kind>(object.Kind);
        const double frame_x = x + 3;
        const double frame_y = y + 3;
        if (object.Frame) {
            const QRectF box = kind == Object_Kind::Check || kind == Object_Kind::Radio
                ? QRectF(frame_x + 2.5, frame_y + 2, 20, height - 10)
                : QRectF(frame_x, frame_y, object.Width - 6, height - 6);
            // From here Frame holds a pool index instead of the request, or 0 if the pool was
            // full.
            object.Frame = Create(Pool_Kind::Frames, Object_Kind::Plain_Label, id, 0, box);
        }
        // The size loses 6 on each side, so a row of 25 leaves 13 and its caption falls under the
        // line height, while a row of 26 leaves 14 and keeps this box.
        const QRectF control_box(frame_x + 3 * sx, frame_y + 3 * sy, object.Width - 12, height - 12);
        if (kind == Object_Kind::Value_Label && object.Value_Panel)
            object.Value_Panel = Create(Pool_Kind::Panels, Object_Kind::Plain_Label, id, 0, control_box);
        // A caption row lower than a line of text (a heading of 15) gives its caption the row's whole height, so
        // that the text shows whole.
        const QRectF box = kind == Object_Kind::Caption_Label && control_box.height() < Caption_Line_Height
            ? QRectF(control_box.x(), y, control_box.width(), height)
            : control_box;
        object.Pool_Index = Create(Pool_Of(kind), kind, id, object.Style, box);
        // Ids are only unique within a mode: 27 is also a Caption_Value in Tools, so without the
        // mode test its value would be listed as a live reading. A label that was refused has
        // index 0 and is left out.
        if (kind == Object_Kind::Value_Label && Mode == Window_Mode_3D::Configuration
            && (id == 1 || id == 27 || id == 99 || id == 100) && object.Pool_Index)
            Live_Value_List.emplace_back(id, object.Pool_Index);
        // The border of 3 is not scaled, only the rest: a width of 140 advances 140 at scale 1 but
        // 3 + 274 = 277 at scale 2.
        x = x + 3 + (object.Width - 3) * sx;
    }
    if (ends_row) {
        // Only the height of the element that ends the row counts, so a taller one earlier in the
        // row would be overlapped by the next.
        p.Cursor_Y += height * sy;
        p.Cursor_X = p.Left_Margin + 3;
    } else {
        p.Cursor_X += width * sx;
    }
}

// Records keep their pool indexes, so Find_Object still returns numbers afterwards while
// Control_Of finds nothing for them. Object_Serial also runs on until Begin_Page.
void Element_Table_3D::Destroy_Objects()
{
    Live_Value_List.clear();
    Controls.clear();
    Pool_Counts.fill(0);
}

// Record indexes count from 1, which frees 0 for "not found". If an id was added twice, the first
// record wins. Group records are compared too, by their frame number.
int Element_Table_3D::Find_Element(uint8_t id) const
{
    for (int i = 1; i <= Element_Count; ++i)
        if (Record(i).Element_Id == id)
            return i;
    return 0;
}

// No builder puts two objects of one kind into a record, so the first match is the only one. The
// pointer leads into Records and is good until that record is rebuilt.
const Object_Entry* Element_Table_3D::Find_Entry(uint8_t id, Object_Kind kind) const
{
    const int index = Find_Element(id);
    if (!index)
        return nullptr;
    const Element_Record& record = Record(index);
    for (int k = 0; k < record.Object_Count; ++k)
        if (record.Objects[static_cast<size_t>(k)].Kind == static_cast<uint8_t>(kind))
            return &record.Objects[static_cast<size_t>(k)];
    return nullptr;
}

// 0 covers three cases: the element is not on the page, it has no object of this kind, or the pool
// was full when it was built.
uint8_t Element_Table_3D::Find_Object(uint8_t id, Object_Kind kind) const
{
    const Object_Entry* entry = Find_Entry(id, kind);
    return entry ? entry->Pool_Index : 0;
}

uint8_t Element_Table_3D::Find_Object_Panel(uint8_t id, Object_Kind kind) const
{
    const Object_Entry* entry = Find_Entry(id, kind);
    return entry ? entry->Value_Panel : 0;
}

const Page_Control* Element_Table_3D::Control_Of_Tag(uint8_t tag) const
{
    // Tags count from 1 in creation order.
    if (tag == 0 || tag > Controls.size())
        return nullptr;
    // Points into a vector, so adding another element or destroying the objects can invalidate it.
    return &Controls[tag - 1];
}

// An index is unique only within its pool, so both must match. Index 0 finds nothing because
// numbering starts at 1.
const Page_Control* Element_Table_3D::Control_Of(Pool_Kind pool, uint8_t index) const
{
    for (const Page_Control& control : Controls)
        if (control.Pool == pool && control.Pool_Index == index)
            return &control;
    return nullptr;
}

Page_Control* Element_Table_3D::Control_Of(Pool_Kind pool, uint8_t index)
{
    // as_const selects the const overload; without it this function would call itself endlessly.
    // Casting const away is allowed because the object itself is not const here.
    return const_cast<Page_Control*>(std::as_const(*this).Control_Of(pool, index));
}

// Matches by pool and index, not by the control's Element_Id. Tags of panels, frames and group
// boxes therefore give 0, even though a panel belongs to an element: in the five-tag example of
// Add_Element, tag 5 finds record 1 and tag 4 finds none.
int Element_Table_3D::Record_Of_Tag(uint8_t tag) const
{
    const Page_Control* control = Control_Of_Tag(tag);
    if (!control)
        return 0;
    for (int i = 1; i <= Element_Count; ++i) {
        const Element_Record& record = Record(i);
        if (record.Object_Count == 0)
            continue;
        for (int k = 0; k < record.Object_Count; ++k) {
            const Object_Entry& object = record.Objects[static_cast<size_t>(k)];
            if (Pool_Of(static_cast<Object_Kind>(object.Kind)) == control->Pool
                && object.Pool_Index == control->Pool_Index)
                return i;
        }
    }
    return 0;
}
