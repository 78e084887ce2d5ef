/*
 * Holds the colours of the numbered display items and decides which one applies at the moment.
 * Built-in defaults fill two tables, one for the coloured scheme and one for the grey one, which
 * the settings file or the setters then overwrite item by item. A lookup asks the settings object
 * each time which scheme and look are on, so switching needs no reload. The item number is the row
 * in the defaults table and the index in both colour tables, while the settings file knows items
 * only by name.
 */
#include "program/color_items.h"
#include "config/key_file.h"
#include "platform/colour_number.h"
#include "program/ui_settings_access.h"

namespace
{

// One row of the defaults, found by its position: callers pass the numbers in the row comments, so
// a row moved or inserted midway shifts the colours of the items after it. Name is the stem of the
// saved keys, and changing it makes colours already saved under the old name go unread. The array
// has a fixed size, so a dropped row would still compile and leave a last item with a null name
// and black colours. Values hold red in the lowest byte: 0x00FF0000 for item 0 is blue, and
// 0x000000FF for item 28 is red.
struct Color_Item_Default {
    const char* Name;
    Color_Value On;
    Color_Value Off;
    bool Keep_Off_Under_Skin;
};

// clang-format off
const Color_Item_Default Defaults[Color_Items::Item_Count] = {
    {"Color_RPM", 0x00FF0000, 0x00000000, false}, // 0
    {"Color_Voltage", 0x00800000, 0x00000000, false}, // 1
    {"Color_Power", 0x00800000, 0x00000000, false}, // 2
    {"Color_Lambda", 0x00800080, 0x00000000, false}, // 3
    {"Color_Pressure", 0x00808000, 0x00000000, false}, // 4
    {"Color_PressVap", 0x00808000, 0x00000000, false}, // 5
    {"Color_PressColl", 0x00805900, 0x00000000, false}, // 6
    {"Color_PressDiff", 0x003A5900, 0x00000000, false}, // 7
    {"Color_Temperature", 0x00000080, 0x00000000, false}, // 8
    {"Color_TempVap", 0x000036A6, 0x00000000, false}, // 9
    {"Color_TempGas", 0x000080FF, 0x00000000, false}, // 10
    {"Color_TempInside", 0x00000080, 0x00000000, false}, // 11
    {"Color_Gas_Background", 0x0000FF00, 0x00808080, true}, // 12
    {"Color_Gas_Text", 0x00000000, 0x00000000, false}, // 13
    {"Color_Pet_Background", 0x0000FFFF, 0x00C0C0C0, true}, // 14
    {"Color_Pet_Text", 0x00000000, 0x00000000, false}, // 15
    {"Color_Auto_Background", 0x00FFFF00, System_Color_Btn_Face, false}, // 16
    {"Color_Auto_Text", 0x00000000, 0x00000000, false}, // 17
    {"Color_Press_Background", 0x00808000, System_Color_Btn_Face, true}, // 18
    {"Color_Press_Text", 0x00FFFFFF, 0x00000000, false}, // 19
    {"Color_Pet_Pet", 0x00008080, 0x00000000, false}, // 20
    {"Color_Pet_Gas", 0x00016789, 0x00C0C0C0, false}, // 21
    {"Color_Gas_Gas", 0x00008000, 0x00808080, false}, // 22
    {"Color_Pet_ProgressBar", 0x00008080, 0x00000000, false}, // 23
    {"Color_Gas_ProgressBar", 0x00008000, 0x00808080, false}, // 24
    {"Color_Gas_PreHeating", 0x009BFF9B, 0x00C0C0C0, false}, // 25
    {"Color_Jet_Good", 0x0000FF00, 0x00FFFFFF, true}, // 26
    {"Color_Jet_Medium", 0x0000FFFF, 0x00C0C0C0, true}, // 27
    {"Color_Jet_Bad", 0x000000FF, 0x00808080, true}, // 28
    {"Color_Jet_Indicator", 0x00FF0000, 0x00000000, true}, // 29
    {"Color_Port_Transmit", 0x00FF0000, 0x00FFFFFF, false}, // 30
    {"Color_Port_Receive", 0x0000FF00, 0x00000000, false}, // 31
    {"Color_Port_Open_BG", 0x0000FF00, 0x00C0C0C0, false}, // 32
    {"Color_Port_Open_TXT", 0x00FF0000, 0x00000000, false}, // 33
    {"Color_Port_Close_BG", 0x000000FF, 0x00000000, false}, // 34
    {"Color_Port_Close_TXT", 0x00FFFFFF, 0x00FFFFFF, false}, // 35
    {"Color_Connect_BG", 0x0000FF00, 0x00C0C0C0, false}, // 36
    {"Color_Connect_TXT", 0x00FF0000, 0x00000000, false}, // 37
    {"Color_Connect_Level1_BG", 0x0000FFB9, 0x00AAAAAA, false}, // 38
    {"Color_Connect_Level1_TXT", 0x00FF0000, 0x00000000, false}, // 39
    {"Color_Connect_Level2_BG", 0x0001FEDE, 0x009B9B9B, false}, // 40
    {"Color_Connect_Level2_TXT", 0x00FF0000, 0x00000000, false}, // 41
    {"Color_Connect_Level3_BG", 0x0000C6FF, 0x00858585, false}, // 42
    {"Color_Connect_Level3_TXT", 0x00FF0000, 0x00000000, false}, // 43
    {"Color_Connect_Level4_BG", 0x0000ACFF, 0x00626262, false}, // 44
    {"Color_Connect_Level4_TXT", 0x00FFFFFF, 0x00FFFFFF, false}, // 45
    {"Color_Connect_Level5_BG", 0x000080FF, 0x00414141, false}, // 46
    {"Color_Connect_Level5_TXT", 0x00FFFFFF, 0x00FFFFFF, false}, // 47
    {"Color_DisConnect_BG", 0x000000FF, 0x00000000, false}, // 48
    {"Color_DisConnect_TXT", 0x00FFFFFF, 0x00FFFFFF, false}, // 49
    {"Color_Gas_Buttons", 0x00008000, 0x00000000, false}, // 50
    {"Color_StepByStep_Button", 0x00800000, 0x00000000, false}, // 51
    {"Color_MSG_NotDefault_CFG", 0x00B0B0FF, 0x00C0C0C0, true}, // 52
    {"Color_MSG_WithoutDef_CFG", 0x0095FF95, System_Color_Btn_Face, true}, // 53
    {"Color_MSG_Selected_CFG", 0x0000C6FF, 0x00808080, true}, // 54
    {"Color_MSG_Error_BG", 0x000000FF, 0x00808080, false}, // 55
    {"Color_MSG_Error_TXT", 0x00FFFFFF, 0x00FFFFFF, false}, // 56
    {"Color_MSG_Complete_BG", 0x0000FF00, 0x00C0C0C0, false}, // 57
    {"Color_MSG_Complete_TXT", 0x00FF0000, 0x00000000, false}, // 58
    {"Color_MSG_Info_BG", 0x008080FF, 0x00C0C0C0, false}, // 59
    {"Color_MSG_Info_TXT", 0x00FF0000, 0x00000000, false}, // 60
    {"Color_MSG_Transmit_BG", 0x00FFFF00, 0x00C0C0C0, false}, // 61
    {"Color_MSG_Transmit_TXT", 0x00000000, 0x00000000, false}, // 62
    {"Color_MSG_Service_BG", 0x00FF00FF, 0x00C0C0C0, false}, // 63
    {"Color_MSG_Service_TXT", 0x00000000, 0x00000000, false}, // 64
    {"Color_CLB_Background", 0x00C0DCC0, System_Color_Btn_Face, true}, // 65
    {"Color_CLB_Diagram_Line", 0x008000FF, 0x00808080, true}, // 66
    {"Color_CLB_Diagram_Point", 0x000000FF, 0x00808080, true}, // 67
    {"Color_CLB_Diagram_OutL", 0x00000000, 0x00000000, true}, // 68
    {"Color_CLB_Diagram_Mark", 0x00FF0000, 0x00FFFFFF, true}, // 69
    {"Color_CLB_Diagram_Fix", 0x00000000, 0x00000000, true}, // 70
    {"Color_CLB_Diagram_Idle", 0x00008080, 0x00C0C0C0, true}, // 71
    {"Color_CLB_Diagram_Gas", 0x00008000, 0x00808080, true}, // 72
    {"Color_CLB_Diagram_Press", 0x00808000, 0x00808080, true}, // 73
    {"Color_CLB_Diagram_OutC", 0x00FFFFFF, 0x00FFFFFF, true}, // 74
    {"Color_CLB_Diagram_Calc", 0x00FF00FF, 0x00C0C0C0, true}, // 75
    {"Color_CLB_Diagram_Grid", 0x00000000, 0x00000000, false}, // 76
    {"Color_CLB_Alternative", 0x000000FF, 0x00000000, false}, // 77
    {"Color_CLB_Diagram_LineA", 0x00FF00FF, 0x00808080, true}, // 78
    {"Color_CLB_Diagram_PointA", 0x0003DFF8, 0x00808080, true}, // 79
    {"Color_CLB_Diagram_CalcA", 0x000000FF, 0x00C0C0C0, true}, // 80
    {"Color_CLB_Factor_BG", 0x00BDFC69, System_Color_Btn_Face, true}, // 81
    {"Color_CLB_Factor_TXT", 0x00000000, 0x00000000, false}, // 82
    {"Color_CLB_Map_Point_Line", 0x00FF0000, 0x00FFFFFF, true}, // 83
    {"Color_CLB_Map_Point_Gas", 0x0000FF00, 0x00808080, true}, // 84
    {"Color_CLB_Map_Point_Pet", 0x0000FFFF, 0x00C0C0C0, true}, // 85
    {"Color_CLB_Min_Petrol_BG", 0x00FFFFFF, System_Color_Btn_Face, true}, // 86
    {"Color_CLB_Min_Petrol_TXT", 0x00008080, 0x00000000, false}, // 87
    {"Color_CLB_Max_RPM_BG", 0x00FFFFFF, System_Color_Btn_Face, true}, // 88
    {"Color_CLB_Max_RPM_TXT", 0x00FF0000, 0x00000000, false}, // 89
    {"Color_MapRPM_Factor", 0x000000FF, System_Color_Btn_Face, false}, // 90
    {"Color_MapRPM_Gas_Tail", 0x00D7FFD7, System_Color_Btn_Face, false}, // 91
    {"Color_MapRPM_Pet_Tail", 0x00CCFFFF, System_Color_Btn_Face, false}, // 92
    {"Color_MapRPM_Cell_Corr", 0x00F0CAA6, 0x00808080, true}, // 93
    {"Color_MapRPM_Select_Cell", 0x00000000, System_Color_Btn_Face, false}, // 94
    {"Color_ACB_SCR_Name", 0x00008000, 0x00000000, false}, // 95
    {"Color_ACB_SCR_Type", 0x00FF0000, 0x00000000, false}, // 96
    {"Color_ACB_Process", 0x000000FF, 0x00000000, false}, // 97
    {"Color_ADJ_Factors", 0x00BF1DE2, 0x00808080, false}, // 98
    {"Color_ADJ_Marked", 0x0000FFFF, 0x00C0C0C0, true}, // 99
    {"Color_CFG_Level_Led_Gas", 0x0000FF00, 0x00808080, true}, // 100
    {"Color_CFG_Level_Led_Pet", 0x0000FFFF, 0x00C0C0C0, true}, // 101
    {"Color_CFG_Level_Reserve", 0x000000FF, 0x00000000, true}, // 102
    {"Color_CFG_Level_Led_Off", 0x00C0C0C0, 0x00FFFFFF, false}, // 103
};
// clang-format on

} // namespace

// Keeps a reference to the settings, which must outlive this object. They are not asked here, and
// no file is read: until Load_Color_Keys is called the built-in colours hold.
Color_Items::Color_Items(Ui_Settings_Access& settings)
    : Settings(settings)
{
    Set_Color_Defaults();
}

// Puts both tables back to the built-in colours, dropping loaded and set ones. The skin's text
// colour is not part of the tables and stays as it is.
void Color_Items::Set_Color_Defaults()
{
    for (int i = 0; i < Item_Count; ++i) {
        On_Table[i] = Defaults[i].On;
        Off_Table[i] = Defaults[i].Off;
    }
}

// Works on top of the colours now held. To get the defaults for keys the file lacks, call
// Set_Color_Defaults first; otherwise colours from an earlier load or from the setters remain.
void Color_Items::Load_Color_Keys(Key_File& file)
{
    // Writes straight into the table cell passed by reference, and only once the text has proved
    // to be a colour, so a bad value cannot leave a half-changed entry.
    const auto read = [&file](const QString& key, Color_Value& color) {
        if (!file.Key_File_Find(key.toLatin1()))
            return;
        if (const auto value = Colour_From_Text(QString::fromLatin1(file.Key_File_Value)))
            color = value->Number;
    };
    for (int i = 0; i < Item_Count; ++i) {
        const QString name = Item_Name(i);
        // The two keys are independent: a file with only Color_RPM_ON changes the ON colour of
        // item 0 and leaves its OFF colour alone.
        read(name + QStringLiteral("_ON"), On_Table[i]);
        read(name + QStringLiteral("_OFF"), Off_Table[i]);
    }
}

// Writes the defaults too, not just changed colours. A later change to the built-in table
// therefore does not show for a user whose saved file is loaded afterwards. The skin's text colour
// is not written.
void Color_Items::Save_Color_Keys(Key_File& file) const
{
    for (int i = 0; i < Item_Count; ++i) {
        const QByteArray name = Item_Name(i).toLatin1();
        file.Key_File_Write(name + "_ON", Colour_To_Text(On_Table[i]).toLatin1(), QByteArray());
        file.Key_File_Write(name + "_OFF", Colour_To_Text(Off_Table[i]).toLatin1(), QByteArray());
    }
}

// The order of the tests sets the priority: the coloured scheme wins over the skin, and the skin
// replaces OFF colours only. With colours off and the skin on, item 0 gives the skin's text
// colour, while item 12 is marked to keep its OFF colour and gives the grey 0x00808080. With the
// skin off as well, item 0 gives its own OFF colour, black.
Color_Value Color_Items::Get_Color_Item(int item) const
{
    if (!Is_Item(item))
        return 0;
    if (Settings.Colors_ON())
        return On_Table[item];
    if (!Settings.Skin_On() || Defaults[item].Keep_Off_Under_Skin)
        return Off_Table[item];
    // This is black until Set_Skin_Text_Color has been called.
    return Skin_Text;
}

// Uses the same condition as the item lookup, so plain texts and the items without the keep mark
// switch to the skin's colour together.
Color_Value Color_Items::Get_Font_Color() const
{
    return Is_Skin_Colors_On() ? Skin_Text : Settings.Font_Color();
}

bool Color_Items::Is_Skin_Colors_On() const
{
    return Settings.Skin_On() && !Settings.Colors_ON();
}

// Gives the stored ON colour whatever scheme is in use, unlike Get_Color_Item. The 0 for a number
// out of range looks the same as a real black, such as item 13's, so a caller that must tell them
// apart has to use Is_Item.
Color_Value Color_Items::On_Color(int item) const
{
    return Is_Item(item) ? On_Table[item] : 0;
}

Color_Value Color_Items::Off_Color(int item) const
{
    return Is_Item(item) ? Off_Table[item] : 0;
}

// A number out of range is ignored without a sign to the caller. The change lives in memory until
// Save_Color_Keys writes it.
void Color_Items::Set_On_Color(int item, Color_Value color)
{
    if (Is_Item(item))
        On_Table[item] = color;
}

void Color_Items::Set_Off_Color(int item, Color_Value color)
{
    if (Is_Item(item))
        Off_Table[item] = color;
}

// The numbers are tied to the rows Color_MSG_NotDefault_CFG, Color_MSG_WithoutDef_CFG and
// Color_MSG_Selected_CFG, in that order, and must follow if the rows move. All three keep their
// OFF colours under the skin, so its text colour never turns up here.
std::array<Color_Value, 3> Color_Items::Config_Mark_Colors() const
{
    return { Get_Color_Item(52), Get_Color_Item(53), Get_Color_Item(54) };
}

// An item out of range gives a null string, so the table is not read past its end.
QString Color_Items::Item_Name(int item)
{
    return Is_Item(item) ? QString::fromLatin1(Defaults[item].Name) : QString();
}

// Reads the constant table, not the object's, so it still gives the built-in colour after a load
// or Set_On_Color and can serve to reset a single item.
Color_Value Color_Items::Default_On_Color(int item)
{
    return Is_Item(item) ? Defaults[item].On : 0;
}

Color_Value Color_Items::Default_Off_Color(int item)
{
    return Is_Item(item) ? Defaults[item].Off : 0;
}

// False for a number out of range, the same answer as for an item that follows the skin.
bool Color_Items::Keeps_Off_Color_Under_Skin(int item)
{
    return Is_Item(item) && Defaults[item].Keep_Off_Under_Skin;
}
