#include "config/settings.h"

#include "config/text_utilities.h"
#include "platform/colour_number.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

namespace
{

const QByteArray English = "English";

// Shown on the About page under the product's own name.
const QByteArray Maker_Tech_Box_Name = "service@vireto.example";
const QByteArray Maker_Firm_Box_Name = "Vireto";
const QByteArray Maker_Firm_Address = "Vireto workshop systems";
const QByteArray Maker_Firm_Phone = "";
const QByteArray Maker_Firm_eMail = "info@vireto.example";
const QByteArray Maker_Firm_Site = "www.vireto.example";

QByteArray Default_ACB_Order(int cylinders)
{
    switch (cylinders) {
    case 4:
        return "1+2+3+4";
    case 5:
        return "1+2+3+4+5";
    case 6:
        return "14+25+36";
    case 8:
        return "15+26+37+48";
    default:
        return {};
    }
}

QByteArray Path_Setting(const QString& folder, const QString& name)
{
    return QFile::encodeName(Path_Join(folder, name));
}

// The settings file of the program, also when an older copy named it in another letter case.
QString Find_Settings_File(const QString& folder, const QString& name)
{
    const QString exact = Path_Join(folder, name);
    if (QFileInfo::exists(exact))
        return exact;
    return Find_File_No_Case(folder.isEmpty() ? QStringLiteral(".") : folder, name).value_or(exact);
}

} // namespace

Settings_Class::Settings_Class(
    Settings_Environment environment, Settings_Language_Seam* language, Settings_Hooks hooks, Priority_System* priority)
    : Hooks(std::move(hooks))
    , Env(std::move(environment))
    , Language_Seam(language)
    , Priority_Seam(priority)
    , Access(Env.Access_Code_Hash)
{
    File_Path = Find_Settings_File(Env.Program_Folder, Env.Program_Name + QStringLiteral(".ini"));
    Port_Name = "COM1";
    CheckPassword = false;
    Language = English;
    Language_Font_Name = "Tahoma";
    Language_Font_Char = 1;
    Font_Color = 0;
    Program_Name = Env.Model_Display_Names;
}

bool Settings_Class::Is_Edition_Of_Another_Name() const
{
    return Env.Program_Name.compare(Env.Product_Name, Qt::CaseInsensitive) != 0;
}

Code_Page Settings_Class::Program_Code_Page() const
{
    return ::Code_Page::From_Setting(QString::fromLatin1(Code_Page));
}

void Settings_Class::Settings_Create()
{
    Settings_Set_Defaults();
    if (!Settings_Load_File() && Language_Seam)
        Language_Seam->List_Languages(*this);
    if (!Is_Edition_Of_Another_Name()) {
        Tech_Box_Show = true;
        Tech_Box_Name = Maker_Tech_Box_Name;
        Firm_Box_Show = true;
        Firm_Box_Name = Maker_Firm_Box_Name;
        Firm_Address = Maker_Firm_Address;
        Firm_Phone = Maker_Firm_Phone;
        Firm_eMail = Maker_Firm_eMail;
        Firm_Site = Maker_Firm_Site;
    }
}

void Settings_Class::Settings_Set_Defaults()
{
    Search_Port = false;
    Reply_Delay = 60;
    Delay_Compensation = 100;
    Save_Dir = true;
    Show_Dialogs = true;
    Save_Load_Data = true;
    CFG_File_Path = Path_Setting(Env.Program_Folder, QStringLiteral("Config"));
    CFG_File_Name = QFile::encodeName(Env.Program_Name + QStringLiteral(".cfg"));
    OSC_File_Path = Path_Setting(Env.Program_Folder, QStringLiteral("Oscilloscope"));
    OSC_File_Name = QFile::encodeName(Env.Program_Name + QStringLiteral(".osc"));
    Position_Top = 0;
    Position_Left = 0;
    Full_Screen = true;
    Transmit_Now = false;
    Select_Page = true;
    Page_Number = 0;
    Form_Style = false;
    Save_by_Closed = true;
    Show_Hint = true;
    UpDate = true;
    Show_New_Car = false;
    Hint_Length = 30;
    English_Menu = false;
    Priority = "High";
    Tools_Bar = false;
    Font_Size = 10;
    Font_Style = 1;
    Font_Color = 0;
    Graph_Text_Size = 0;
    Graph_Data_Size = 0;
    ICO_Disp_OffSet = 4;
    Language_Font_Name = "Tahoma";
    if (Language_Seam)
        Language_Seam->Set_Font_Defaults(*this);
    GEN_Averaging = true;
    GEN_Averaging_Num = 20;
    RPM_Change_Time = 1000;
    CLB_View_Grid = true;
    CLB_Diagram = false;
    OSC_Max_mls = 32;
    OSC_Max_RPM = 8000;
    OSC_Max_Deg = 1000;
    OSC_Max_Bar = 200;
    OSC_View_RPM = false;
    OSC_View_Gas = true;
    OSC_View_Petrol = true;
    OSC_View_DegVap = false;
    OSC_View_DegGas = false;
    OSC_View_PressDiff = true;
    OSC_View_PressColl = true;
    OSC_View_Liamb = true;
    OSC_View_Grid = true;
    OSC_Step_Grid = 4;
    ACB_SCR_Type = "Default";
    ACB_Animate = true;
    ACB_Lambda = true;
    ACB_Default_CLB = true;
    Settings_Default_ACB_Order(ACB_Cylinders);
    if (Hooks.ACB_Set_Defaults)
        Hooks.ACB_Set_Defaults(*this);
    ADJ_Pause = 10000;
    ADJ_Stabil_Time = 10000;
    Skin_On = true;
    Skin_Data = " Air ";
    Colors_ON = true;
    if (Hooks.Set_Color_Defaults)
        Hooks.Set_Color_Defaults();
}

void Settings_Class::Apply_Access_Code(const QByteArray& text)
{
    switch (Access.Check(text)) {
    case Access_Level::Service:
        Service_Mode = true;
        Errors_Mode = true;
        break;
    case Access_Level::Errors:
    case Access_Level::Errors_Show:
        Errors_Mode = true;
        break;
    case Access_Level::None:
        break;
    }
}

void Settings_Class::Read_Text(const char* key, QByteArray& field)
{
    if (Settings_File.Key_File_Find(key))
        field = Settings_File.Key_File_Value;
}

void Settings_Class::Read_Bool(const char* key, bool& field)
{
    if (Settings_File.Key_File_Read_Bool(key))
        field = Settings_File.Key_File_Bool;
}

void Settings_Class::Read_Int(const char* key, int& field)
{
    if (Settings_File.Key_File_Read_Int(key))
        field = Settings_File.Key_File_Int;
}

void Settings_Class::Read_Int_In(const char* key, int& field, int low, int high)
{
    if (Settings_File.Key_File_Read_Int(key))
        field = std::clamp(Settings_File.Key_File_Int, low, high);
}

void Settings_Class::Read_Seconds(const QByteArray& key, int& field_ms)
{
    // Held in milliseconds: a number of seconds that does not fit keeps the old value.
    constexpr int limit = std::numeric_limits<int>::max() / 1000;
    if (Settings_File.Key_File_Read_Int(key) && Settings_File.Key_File_Int >= -limit
        && Settings_File.Key_File_Int <= limit)
        field_ms = Settings_File.Key_File_Int * 1000;
}

bool Settings_Class::Settings_Load_File()
{
    Key_File& file = Settings_File;
    Settings_File_Found = file.Key_File_Load(File_Path);
    if (!Settings_File_Found)
        return false;

    if (file.Key_File_Find("Secret_Key") && !Key_Trim(file.Key_File_Value).isEmpty()) {
        Apply_Access_Code(file.Key_File_Value);
        // The code must not wait in clear in the file for the exit, which a crash never reaches.
        Key_File without_code(file.Variant());
        if (without_code.Key_File_Open(File_Path) && without_code.Key_File_Delete("Secret_Key")
            && !without_code.Key_File_Save(File_Path))
            Settings_Error = without_code.Key_File_Error;
    }
    Apply_Access_Code(Env.First_Argument);

    if (Is_Edition_Of_Another_Name()) {
        for (int i = 0; i < int(Program_Name.size()); ++i)
            Read_Text(("Program_Name_" + QByteArray::number(i + 1)).constData(), Program_Name[i]);
        Read_Bool("Tech_Box_Show", Tech_Box_Show);
        Read_Text("Tech_Box_Name", Tech_Box_Name);
        Read_Bool("Firm_Box_Show", Firm_Box_Show);
        Read_Text("Firm_Box_Name", Firm_Box_Name);
        Read_Text("Firm_Address", Firm_Address);
        Read_Text("Firm_Phone", Firm_Phone);
        Read_Text("Firm_eMail", Firm_eMail);
        Read_Text("Firm_Site", Firm_Site);
    }

    Read_Text("Port_Name", Port_Name);
    Read_Bool("Search_Port", Search_Port);
    Read_Int_In("Reply_Delay", Reply_Delay, 1, 999);
    Read_Int_In("Delay_Compensation", Delay_Compensation, 1, 999);
    Read_Bool("Save_Dir", Save_Dir);
    Read_Bool("Show_Dialogs", Show_Dialogs);
    Read_Bool("Save_Load_Data", Save_Load_Data);
    Read_Text("CFG_File_Path", CFG_File_Path);
    Read_Text("CFG_File_Name", CFG_File_Name);
    Read_Text("OSC_File_Path", OSC_File_Path);
    Read_Text("OSC_File_Name", OSC_File_Name);
    Read_Int("Position_Top", Position_Top);
    Read_Int("Position_Left", Position_Left);
    Read_Bool("Full_Screen", Full_Screen);
    Read_Bool("Transmit_Now", Transmit_Now);
    Read_Bool("Select_Page", Select_Page);
    Read_Int_In("Page_Number", Page_Number, 0, 7);
    Read_Bool("Form_Style", Form_Style);
    Read_Bool("Save_by_Closed", Save_by_Closed);
    Read_Bool("Show_Hint", Show_Hint);
    Read_Bool("UpDate", UpDate);
    Read_Bool("CheckPassword", CheckPassword);
    Read_Bool("Show_New_Car", Show_New_Car);
    if (file.Key_File_Read_Int("Hint_Length"))
        Hint_Length = file.Key_File_Int >= 1 ? file.Key_File_Int : 30;
    Read_Text("Language", Language);
    Read_Bool("English_Menu", English_Menu);
    Read_Text("Priority", Priority);
    Read_Bool("Skin_On", Skin_On);
    Read_Text("Skin_Data", Skin_Data);
    Read_Bool("Tools_Bar", Tools_Bar);
    Read_Int("Font_Size", Font_Size);
    if (file.Key_File_Find("Font_Style"))
        Font_Style = Text_To_Font_Style(QString::fromLatin1(file.Key_File_Value));
    if (file.Key_File_Find("Font_Color")) {
        if (const auto colour = Colour_From_Text(QString::fromLatin1(file.Key_File_Value)))
            Font_Color = colour->Number;
    }
    Read_Int("Graph_Text_Size", Graph_Text_Size);
    Read_Int("Graph_Data_Size", Graph_Data_Size);
    Read_Int("ICO_Disp_OffSet", ICO_Disp_OffSet);
    Read_Text("Code_Page", Code_Page);

    if (Language_Seam)
        Language_Seam->List_Languages(*this);
    Read_Text((Language + "_N").constData(), Language_Font_Name);
    Read_Int((Language + "_C").constData(), Language_Font_Char);

    Read_Bool("GEN_Averaging", GEN_Averaging);
    Read_Int_In("GEN_Averaging_Num", GEN_Averaging_Num, 1, 100);
    Read_Int("RPM_Change_Time", RPM_Change_Time);
    Read_Bool("CLB_View_Grid", CLB_View_Grid);
    Read_Bool("CLB_Diagram", CLB_Diagram);
    Read_Int("OSC_Max_mls", OSC_Max_mls);
    Read_Int("OSC_Max_RPM", OSC_Max_RPM);
    Read_Int("OSC_Max_Deg", OSC_Max_Deg);
    Read_Int("OSC_Max_Bar", OSC_Max_Bar);
    Read_Bool("OSC_View_RPM", OSC_View_RPM);
    Read_Bool("OSC_View_Gas", OSC_View_Gas);
    Read_Bool("OSC_View_Petrol", OSC_View_Petrol);
    Read_Bool("OSC_View_DegVap", OSC_View_DegVap);
    Read_Bool("OSC_View_DegGas", OSC_View_DegGas);
    Read_Bool("OSC_View_PressDiff", OSC_View_PressDiff);
    Read_Bool("OSC_View_PressColl", OSC_View_PressColl);
    Read_Bool("OSC_View_Liamb", OSC_View_Liamb);
    Read_Bool("OSC_View_Grid", OSC_View_Grid);
    Read_Int("OSC_Step_Grid", OSC_Step_Grid);

    Read_Bool("ACB_Lambda", ACB_Lambda);
    Read_Bool("ACB_Animate", ACB_Animate);
    Read_Bool("ACB_Default_CLB", ACB_Default_CLB);
    Read_Text("ACB_SCR_Type", ACB_SCR_Type);
    Read_Text(("ACB_Script_" + QByteArray::number(ACB_Cylinders)).constData(), ACB_Script);
    for (int step = 0; step < ACB_Step_Count; ++step) {
        const QByteArray n = QByteArray::number(step + 1);
        Read_Seconds("ACB_Pause_Step_" + n, ACB_Pause_Step[step]);
        Read_Seconds("ACB_Stabil_Step_" + n, ACB_Stabil_Step[step]);
        Read_Int(("ACB_Compar_Step_" + n).constData(), ACB_Compar_Step[step]);
    }
    Read_Seconds("ADJ_Pause", ADJ_Pause);
    Read_Seconds("ADJ_Stabil_Time", ADJ_Stabil_Time);

    if (Hooks.Load_Sound_Keys)
        Hooks.Load_Sound_Keys(file);
    if (Hooks.Load_Indicator_Keys)
        Hooks.Load_Indicator_Keys(file);
    Read_Bool("Colors_ON", Colors_ON);
    if (Hooks.Load_Color_Keys)
        Hooks.Load_Color_Keys(file);

    file.Key_File_Release();
    if (OSC_Max_mls < 1 || OSC_Max_mls > 32)
        OSC_Max_mls = 32;
    if (OSC_Max_RPM < 500 || OSC_Max_RPM > 8000)
        OSC_Max_RPM = 8000;
    if (OSC_Max_Deg < 1 || OSC_Max_Deg > 1540)
        OSC_Max_Deg = 1000;
    if (OSC_Max_Bar < 1 || OSC_Max_Bar > 255)
        OSC_Max_Bar = 200;
    return true;
}

// --- Writing ---

void Settings_Class::Settings_Begin_Write()
{
    Settings_File.Key_File_Open(File_Path);
    Settings_File_Found = true;
    Kept_Language = Language;
    if (English_Menu)
        Language = English;
    Writing = true;
    if (Language_Seam) {
        Language_Seam->Load_Language_File();
        Texts_Loaded = true;
    }
}

QByteArray Settings_Class::Settings_Comment(const QByteArray& comment_key)
{
    if (!Language_Seam || comment_key.isEmpty())
        return {};
    return Program_Code_Page().Encode(Language_Seam->Get_Lang_Text(QString::fromLatin1(comment_key)));
}

void Settings_Class::Write_Text(const QByteArray& key, const QByteArray& value, const QByteArray& comment_key)
{
    Settings_File.Key_File_Write(key, value, Settings_Comment(comment_key));
}

void Settings_Class::Write_Bool(const QByteArray& key, bool value, const QByteArray& comment_key)
{
    Write_Text(key, Bool_To_Text(value).toLatin1(), comment_key);
}

void Settings_Class::Write_Int(const QByteArray& key, int value, const QByteArray& comment_key)
{
    Write_Text(key, QByteArray::number(value), comment_key);
}

void Settings_Class::Settings_Write(const QByteArray& key, const QByteArray& value)
{
    Write_Text(key, value, key + "_Rem");
}

void Settings_Class::Settings_Write_Keys()
{
    if (Hooks.Capture_Window_State)
        Hooks.Capture_Window_State(*this);
    // While English_Menu switches the comments to English, the keys still name the chosen language.
    const QByteArray language = Writing ? Kept_Language : Language;
    auto with_rem = [](const char* key) { return QByteArray(key) + "_Rem"; };
    auto flag = [&](const char* key, bool value) { Write_Bool(key, value, with_rem(key)); };
    auto number = [&](const char* key, int value) { Write_Int(key, value, with_rem(key)); };
    auto text = [&](const char* key, const QByteArray& value) { Write_Text(key, value, with_rem(key)); };

    text("Port_Name", Port_Name);
    flag("Search_Port", Search_Port);
    number("Reply_Delay", Reply_Delay);
    Write_Int("Delay_Compensation", Delay_Compensation, "Delay_Compens_Rem");
    flag("Save_Dir", Save_Dir);
    flag("Show_Dialogs", Show_Dialogs);
    flag("Save_Load_Data", Save_Load_Data);
    number("Position_Top", Position_Top);
    number("Position_Left", Position_Left);
    flag("Full_Screen", Full_Screen);
    flag("Transmit_Now", Transmit_Now);
    flag("Select_Page", Select_Page);
    flag("Form_Style", Form_Style);
    flag("Save_by_Closed", Save_by_Closed);
    flag("Show_Hint", Show_Hint);
    flag("UpDate", UpDate);
    flag("Show_New_Car", Show_New_Car);
    number("Hint_Length", Hint_Length);
    text("Language", language);
    flag("English_Menu", English_Menu);
    Write_Text(language + "_N", Language_Font_Name, "Language_FontName_Rem");
    Write_Int(language + "_C", Language_Font_Char, "Language_FontChar_Rem");
    number("Page_Number", Page_Number);
    flag("CheckPassword", CheckPassword);
    Write_Bool("Skin_On", Skin_On);
    Write_Text("Skin_Data", Skin_Data);
    flag("GEN_Averaging", GEN_Averaging);
    number("GEN_Averaging_Num", GEN_Averaging_Num);
    number("RPM_Change_Time", RPM_Change_Time);
    flag("CLB_View_Grid", CLB_View_Grid);
    flag("CLB_Diagram", CLB_Diagram);
    if (!Code_Page.isEmpty())
        text("Code_Page", Code_Page);
    if (Hooks.Save_Sound_Keys)
        Hooks.Save_Sound_Keys(Settings_File);
    if (Hooks.Save_Indicator_Keys)
        Hooks.Save_Indicator_Keys(Settings_File);
    if (Hooks.Save_Font_Keys)
        Hooks.Save_Font_Keys(Settings_File);
    Write_Bool("Colors_ON", Colors_ON);
    if (Hooks.Save_Color_Keys)
        Hooks.Save_Color_Keys(Settings_File);
}

bool Settings_Class::Set_Key(const QByteArray& key, const QByteArray& value, const QByteArray& comment)
{
    Key_File file(Settings_File.Variant());
    if (file.Key_File_Set(File_Path, key, value, comment)) {
        Settings_File_Found = true;
        return true;
    }
    if (Settings_Error.isEmpty())
        Settings_Error = file.Key_File_Error;
    return false;
}

QByteArray Settings_Class::Comment_Once(const QByteArray& comment_key, bool english_menu_rule)
{
    if (!Language_Seam)
        return {};
    const QByteArray kept = Language;
    if (english_menu_rule && English_Menu)
        Language = English;
    Language_Seam->Load_Language_File();
    const QByteArray comment = Settings_Comment(comment_key);
    Language_Seam->Release_Language();
    Language = kept;
    return comment;
}

bool Settings_Class::Settings_Set_Key(const QByteArray& key, const QByteArray& value)
{
    Settings_Error.clear();
    return Set_Key(key, value, Comment_Once(key + "_Rem", true));
}

bool Settings_Class::Settings_Read_Language_Font()
{
    if (!Settings_File.Key_File_Load(File_Path))
        return false;
    Read_Text((Language + "_N").constData(), Language_Font_Name);
    Read_Int((Language + "_C").constData(), Language_Font_Char);
    Settings_File.Key_File_Release();
    return true;
}

bool Settings_Class::Settings_End_Write()
{
    Settings_Error.clear();
    bool saved = Settings_File.Key_File_Save(File_Path);
    if (!saved)
        Settings_Error = Settings_File.Key_File_Error;
    if (Texts_Loaded && Language_Seam)
        Language_Seam->Release_Language();
    Texts_Loaded = false;
    if (Writing)
        Language = Kept_Language;
    Writing = false;
    if (!Set_Key("Language", Language, Comment_Once("Language_Rem")))
        saved = false;
    return saved;
}

bool Settings_Class::Settings_Exit_Write()
{
    Settings_Error.clear();
    bool ok = true;
    if (Save_by_Closed) {
        Settings_Begin_Write();
        Settings_Write_Keys();
        if (Hooks.OSC_Save_Settings)
            Hooks.OSC_Save_Settings(Settings_File);
        if (Hooks.ACB_Save_Settings)
            Hooks.ACB_Save_Settings(Settings_File);
        if (Texts_Loaded && Language_Seam)
            Language_Seam->Release_Language();
        Texts_Loaded = false;
        Language = Kept_Language;
        Writing = false;
        if (!Settings_File.Key_File_Save(File_Path)) {
            Settings_Error = Settings_File.Key_File_Error;
            ok = false;
        }
    } else if (Select_Page) {
        if (Hooks.Capture_Window_State)
            Hooks.Capture_Window_State(*this);
        ok = Set_Key("Page_Number", QByteArray::number(Page_Number), Comment_Once("Page_Number_Rem", true)) && ok;
    }
    ok = Set_Key("Language", Language, Comment_Once("Language_Rem")) && ok;
    Service_Mode = false;
    Errors_Mode = false;
    ok = Set_Key("Secret_Key", {}, {}) && ok;
    return ok;
}

// --- Priority ---

QByteArray Settings_Class::Settings_Get_Priority() const
{
    if (!Priority_Seam)
        return Priority;
    return Process_Priority(*Priority_Seam).Get_Priority(QString::fromLatin1(Priority)).toLatin1();
}

QByteArray Settings_Class::Settings_Set_Priority(const QByteArray& name)
{
    if (Priority_Seam)
        Priority = Process_Priority(*Priority_Seam)
                       .Set_Priority(QString::fromLatin1(name), QString::fromLatin1(Priority))
                       .toLatin1();
    Settings_Begin_Write();
    Write_Text("Priority", Priority, "Priority_Rem");
    Settings_End_Write();
    return Priority;
}

// --- Automatic calibration order ---

void Settings_Class::Settings_Default_ACB_Order(int cylinders)
{
    const QByteArray order = Default_ACB_Order(cylinders);
    if (order.isEmpty())
        return;
    ACB_Cylinders = cylinders;
    ACB_Script = order;
}

void Settings_Class::Settings_ACB_Order(Key_File& file, bool cng_variator)
{
    if (Default_ACB_Order(ACB_Cylinders).isEmpty())
        return;
    if (cng_variator) {
        ACB_Script.clear();
        for (int cylinder = 1; cylinder <= ACB_Cylinders; ++cylinder)
            ACB_Script += QByteArray::number(cylinder);
    } else if (file.Key_File_Find("ACB_Script_" + QByteArray::number(ACB_Cylinders))) {
        ACB_Script = file.Key_File_Value;
    }
}
