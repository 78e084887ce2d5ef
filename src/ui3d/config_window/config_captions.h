#pragma once
#include "ui3d/config_window/element_table.h"
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>

// The caption pass of a configuration page: captions of labels, check boxes, radio buttons, buttons and group
// frames, the window title and every object's hint, all by language key in the current language.

struct Caption_Inputs {
    // The text of a language key (the language file's, else the built-in English, else the key).
    std::function<QString(const QString&)> Text;
    bool KR_Model = false;
    bool RPM_Sensitiv_Supported = false;
    int Service_Time = 0;
    int PG_Yellow_Wire = 0;
    int Level_Mode = 0;
    // The executable's name without extension.
    QString Exe_Name;
    // What the level-type box (element 67) shows.
    QString Level_Type_Text;
    // The display name of the colour item chosen on the colours page.
    QString Chosen_Colour_Name;
    QString Tech_Box_Name, Firm_Box_Name, Firm_Address, Firm_Phone, Firm_eMail, Firm_Site;
};

using Control_Key = std::pair<Pool_Kind, uint8_t>;
// What the pass sets; a control or title that is absent keeps its text.
struct Page_Texts {
    std::optional<QString> Title;
    std::map<Control_Key, QString> Captions;
    std::map<Control_Key, QString> Hints;
    std::optional<QString> PSW_Prompt_Text;
    std::optional<QString> ACB_Order_Text;
};

Page_Texts Make_3D_CFG_Texts(const Element_Table_3D& table, int page, const Caption_Inputs& in);

// The language key of a group frame's caption by frame number ("" for frame 49, whose caption is the firm's name,
// and for numbers without caption).
QString Group_Frame_Key(int frame_number);
