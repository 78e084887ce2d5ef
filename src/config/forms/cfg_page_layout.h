#pragma once
#include "config/cfg_page_editor.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

// The controls of the Configuration page's groups, row by row. A row is a blank-separated list of control
// names; a row that names a "GroupBox_" or "Panel_" alone opens a frame inside the group that takes the rows up
// to the row "end"; a row that begins with "*" places its controls one per column from the first. The kind of each
// control follows its name's prefix.
struct CFG_Group_Layout {
    const char* Group = "";
    std::vector<const char*> Rows;
};

const std::vector<CFG_Group_Layout>& CFG_Group_Layouts();

// Controls of the page outside the groups: shown with the influence entries (13, 14, 15) and with the car and
// owner entries (16, 17, 18).
const std::vector<const char*>& CFG_Influence_Buttons();
const std::vector<const char*>& CFG_Client_Buttons();

class QFrame;
class QLabel;
class QPushButton;

// The controls of the Configuration page, built into the page from the tables above: the frames, the options list
// with its pictures, the groups with their rows and the button rows; then the sizes and places of what it shows.
// Every control carries its name as objectName. The editor rules reach the controls through it.
class CFG_Page_Layout : public CFG_Editor_Controls
{
public:
    explicit CFG_Page_Layout(QWidget& page);

    QFrame* Panel_CFG_Options_List = nullptr;
    QFrame* Panel_CFG_Options = nullptr;
    QFrame* Panel_CFG_Options_Help = nullptr;
    QLabel* Label_CFG_Help = nullptr;
    QLabel* Label_Car_File = nullptr;
    QPushButton* Button_CFG_Receiv = nullptr;
    QPushButton* Button_CFG_Transmitt = nullptr;
    QPushButton* Button_CFG_Save = nullptr;
    QPushButton* Button_CFG_Load = nullptr;
    QPushButton* Button_CFG_Default = nullptr;
    QPushButton* Button_CFG_User_Password = nullptr;

    // A control by its name; nullptr when there is none.
    QWidget* Control(const QString& name) const { return Controls.value(name); }
    template <class T> T* Control_As(const QString& name) const { return qobject_cast<T*>(Control(name)); }
    const QHash<QString, QWidget*>& All_Controls() const { return Controls; }
    // The label that a control's row highlights (nullptr none), and the controls of a label's row.
    QLabel* Row_Label_Of(QWidget* w) const;
    QString Row_Label_Name(const QString& control) const { return Hover_Labels.value(control); }
    QStringList Row_Controls(const QString& label) const { return Hover_Labels.keys(label); }
    // The caption labels of the page (they light up for the row under the mouse).
    const std::vector<QLabel*>& Labels() const { return Page_Labels; }

    // The list's pictures, drawn for rows of the given width (again only when the width changed).
    void Draw_Options_Pictures(int width = 217);
    // A group centred in the options area; on a large area it takes a good part of it.
    // `keep_place`: a group shown while the fitter works in it takes its new size where it stands (inside the area),
    // so that the control under the mouse does not move away.
    void Place_Group(QWidget* group, bool keep_place = false);
    void Centre_Groups();
    // The list is as wide as its longest entry needs (within bounds).
    void Fit_Options_List_Width();
    // An entry's text in its row, shrunk or shortened to fit.
    void Set_Entry_Text(QLabel* label, const QString& text);
    // The level group takes the size of the panel it shows.
    void Fit_Level_Group();

    // ---- the controls as the editor rules reach them
    bool Exists(const QString& name) const override { return Control(name) != nullptr; }
    bool Enabled(const QString& name) const override;
    void Set_Enabled(const QString& name, bool on) override;
    void Set_Visible(const QString& name, bool on) override;
    bool Checked(const QString& name) const override;
    void Set_Checked(const QString& name, bool on) override;
    void Show_Checked(const QString& name, bool on) override;
    int Position(const QString& name) const override;
    void Set_Position(const QString& name, int position) override;
    int Increment(const QString& name) const override;
    void Set_Increment(const QString& name, int increment) override;
    int Maximum(const QString& name) const override;
    int Minimum(const QString& name) const override;
    void Set_Range(const QString& name, int minimum, int maximum) override;
    void Set_Minimum(const QString& name, int minimum) override;
    bool Typed(const QString& name) const override;
    QString Text(const QString& name) const override;
    void Set_Text(const QString& name, const QString& text) override;
    void Set_Hint(const QString& name, const QString& text) override;
    QString Combo_Text(const QString& name) const override;
    void Show_Combo_Text(const QString& name, const QString& text) override;
    int Combo_Index(const QString& name) const override;
    std::vector<int> Combo_Values(const QString& name) const override;
    void Show_Combo_Value(const QString& name, int value) override;

    // Captions (and the two sensor-check groups) are labels; value edits show a number the page writes.
    static bool Is_Label_Name(const QString& name);
    static bool Is_Value_Edit(const QString& name);

private:
    void Build_Frames();
    void Build_Options_List();
    void Build_Groups();
    void Build_Level_Group();
    void Align_Influence_Headers();
    void Build_Bottom();
    void Register(QWidget* w);

    QWidget& Page;
    QHash<QString, QWidget*> Controls;
    QHash<QString, QString> Hover_Labels; // control -> the label its row highlights
    std::vector<QLabel*> Page_Labels;
    int Options_Picture_Width = -1; // of the options list's pictures as last drawn
};
