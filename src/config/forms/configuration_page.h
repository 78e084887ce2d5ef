#pragma once
#include "config/cfg_page_editor.h"
#include "config/cfg_page_rules.h"
#include "config/forms/car_file_operations.h"
#include "config/forms/cfg_client_panel.h"
#include "config/forms/cfg_page_layout.h"
#include "config/forms/configuration_page_services.h"
#include "config/level_display.h"
#include "platform/forms/cfg_up_down.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

class Configuration_Class;
struct CFG_Editor_Row;

// The Configuration page (TabSheet_Configuration) of the main window: the options list that switches the groups,
// the help line, the editors of every configuration member, the car and owner data and the transfer and file
// buttons. Every control carries its name as objectName; Control() finds it.
class Configuration_Page : public QWidget, private CFG_Editor_Window
{
    Q_OBJECT
public:
    // The program showing the page decides its option lists (the RPM ratios) and its defaults.
    explicit Configuration_Page(Program_Variant program, QWidget* parent = nullptr);
    ~Configuration_Page() override;

    // The configuration the page edits and what it needs of the program; until attached the page shows and
    // edits nothing.
    void Attach(Configuration_Class& configuration, Configuration_Page_Services& services);
    // The same, the page keeping the services.
    void Attach(Configuration_Class& configuration, std::unique_ptr<Configuration_Page_Services> services);
    // The name on the pictured switch panel of the level group: the maker's "VIRETO" for the program names it ships
    // under, an edition's own program name otherwise.
    void Show_Pult_Name(const QString& program_name);
    void Attach_Car_Files(Car_File_Operations* car_files)
    {
        Car_Files = car_files;
        Client_Panel->Attach_Car_Files(car_files);
    }
    void Attach_Car_Files(std::unique_ptr<Car_File_Operations> car_files)
    {
        Owned_Car_Files = std::move(car_files);
        Attach_Car_Files(Owned_Car_Files.get());
    }

    QPushButton* Button_CFG_Receiv;
    QPushButton* Button_CFG_Transmitt;
    QPushButton* Button_CFG_Save;
    QPushButton* Button_CFG_Load;
    QPushButton* Button_CFG_Default;
    QPushButton* Button_CFG_User_Password;
    QFrame* Panel_CFG_Options_List;
    QFrame* Panel_CFG_Options;
    QFrame* Panel_CFG_Options_Help;
    QLabel* Label_CFG_Help;
    QLabel* Label_Car_File;

    // A control of the page by its name; nullptr when there is none.
    QWidget* Control(const QString& name) const { return Layout.Control(name); }
    template <class T> T* Control_As(const QString& name) const { return qobject_cast<T*>(Control(name)); }
    QStringList Control_Names() const { return Layout.All_Controls().keys(); }
    Program_Variant Program() const { return Shown_By; }

    // ---- language
    // Captions and hints from the language texts, then the options list rebuilt in the order the last
    // capability set-up chose.
    void Apply_Language();

    // ---- options list and help line
    void CFG_Options_List_Basic();
    void CFG_Options_List_Extended();
    void CFG_Build_Options_List();
    void CFG_Select_Option(int n);
    void CFG_Option_Key(char c);
    const CFG_Options_List_State& Options_List() const { return Options; }
    void CFG_Show_Help(const QString& text) override;
    // A typed value beyond an editor's range: the help line and a tip at the field say the range and what is set.
    void CFG_Show_Range_Refused(const CFG_Up_Down& up_down, const QString& typed);
    void CFG_Hover_Label(QLabel* label);
    void CFG_Unhighlight_Labels();
    void CFG_Color_Labels();
    // Up and Down arrow keys step the up-down by one position; true when the key was one of them.
    static bool Step_UpDown_By_Key(int key, CFG_Up_Down* up_down);
    // Up and Down keys of the main window: the previous or next entry of the options list.
    void Select_Options_Step(int step) { CFG_Option_Key(step < 0 ? 'U' : 'D'); }

    // ---- the editor rules: fill, changes, enabling, the influence and level groups
    CFG_Page_Editor& Editor() { return Page_Editor; }
    const CFG_Page_Editor& Editor() const { return Page_Editor; }

    // ---- marking and pictures (what the rules leave to the window)
    void CFG_Mark_Non_Defaults() override;
    // The edits whose value the configuration holds outside the editor's range: red italic text and a note in the
    // hint, apart from the non-default colour.
    void CFG_Mark_Out_Of_Range();
    void CFG_Draw_Polarity(bool plus) override;
    void CFG_Show_Inject_Picture(int index);
    void CFG_Hide_Inject_Picture();

    // ---- buttons
    // Asks first, naming what the defaults replace; Yes restores them.
    void Button_CFG_DefaultClick();
    // The configuration's defaults (and the map's with the configuration's calibration part) without a question.
    void CFG_Restore_Defaults();
    void Button_CFG_ReceivClick();
    void Button_CFG_TransmittClick();
    void CFG_Transmit();
    // The car and owner data with the car-file buttons.
    CFG_Client_Panel& Client() { return *Client_Panel; }

    // ---- the yellow-wire functions the firmware has (the capability set-up)
    void CFG_Fill_Yellow_Wire_List(const std::vector<int>& modes);

    // ---- influence and support table
    void Button_CFG_Infl_ClearClick();
    void Button_CFG_Infl_DefaultClick();
    void Button_CFG_Infl_CollPress_SetClick();

    // ---- gas-level sensor group: the copy of the switch panel
    void CFG_Set_Level_LEDs(const std::array<bool, 7>& lit) override;
    // LED index 0 red, 1..5 green 1..5, 6 yellow; nothing is drawn when it already shows the colour.
    void CFG_Paint_Level_LED(QLabel* image, const QColor& colour, int index);
    void CFG_Draw_Level_Marker(int value, int maximum);
    // The level display of a current-data reply.
    void CFG_Show_Level_Live(const Level_Display& display);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The options list and the groups fitted again to a new font.
    void Refit_To_Font();
    bool Refit_Queued = false;
    int Rows_Built_Width = 0; // the list's width its rows were last laid out for
    int Rows_Built_Tenths = 10; // and the window's text scale then

private:
    void Connect_Handlers();
    void Show_Group(int n, bool show);
    QString Hint_Of(QWidget* w) const;
    // Value edits paired with an up-down take typed numbers.
    void Associate_Value_Edits();
    void Mark(QWidget* w, bool marked);
    void Fill_Yellow_Wire_Items();
    void Show_Client_Data() override;
    void Fit_Level_Group() override;
    // Extended parameters and the influence table.
    void Connect_Extended_Handlers();
    bool Hover_Extended(QWidget* w);

    Program_Variant Shown_By;
    Configuration_Class* Config = nullptr;
    Configuration_Page_Services* Services = nullptr;
    // Until attached: no controller, nothing available, the program's own defaults.
    Quiet_Page_Services Idle_Services;
    CFG_Page_Layout Layout;
    CFG_Page_Editor Page_Editor;
    std::unique_ptr<Configuration_Page_Services> Owned_Services;
    std::unique_ptr<Car_File_Operations> Owned_Car_Files;
    Car_File_Operations* Car_Files = nullptr;
    CFG_Client_Panel* Client_Panel = nullptr; // a child of the page
    CFG_Options_List_State Options;
    bool Extended_Order_Chosen = true;
    int Current_Shown = 0; // the entry whose group is shown
    std::vector<int> Yellow_Wire_Modes { 1, 2, 4 }; // without a controller every function is offered

    std::array<QColor, 7> Level_LED_Colours; // what each LED shows on the switch-panel copy
};
