#pragma once
#include "ui3d/config_window/config_actions.h"
#include "ui3d/config_window/config_captions.h"
#include "ui3d/config_window/config_stepping.h"
#include "ui3d/config_window/config_timers.h"
#include "ui3d/config_window/config_values.h"
#include "ui3d/config_window/config_window_model.h"
#include "ui3d/config_window/help_files_3d.h"
#include "ui3d/config_window/tools_stepping.h"
#include "ui3d/forms/title_buttons_3d.h"
#include "ui3d/forms/window_3d.h"
#include <QColor>
#include <QImage>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

class Vector_Label;
struct Live_State;
class Vector_Panel;

// What the configuration window needs of the rest of the 3D program; tests put a fake in.
class Config_3D_Services : public Config_3D_Action_Services
{
public:
    virtual ~Config_3D_Services() = default;
    // Every answer without a body is one the program gives (a program that forgets one does not compile); the
    // notifications at the end keep an empty body.

    // Start-up or a long transfer: openings from other windows are ignored.
    virtual bool UI_Blocked() const = 0;
    // Where the main window is (the window opens beside its top-left corner and as wide as it with the menu).
    virtual QRect Main_Window_Geometry() const = 0;
    // The free work area (maximised placement).
    virtual QRect Free_Work_Area() const = 0;
    virtual bool Tech_Box_Show() const = 0;
    virtual bool Firm_Box_Show() const = 0;
    virtual int Firmware_Version() const = 0;
    // The inputs of a caption pass (the language file is open between Begin_Texts and End_Texts).
    virtual Caption_Inputs Texts() = 0;
    // The menu icon of a name ("CFG_RPM"), or a null image when there is none.
    virtual QImage Menu_Icon(const QString& name) const = 0;
    virtual bool Link_Connected() const = 0;
    // The connected controller's settings are read and written by this program (not over the chained protocol,
    // of which this program takes the identification and the current data only).
    virtual bool Configuration_Served() const { return true; }
    // The identified controller is the reduced model.
    virtual bool KR_Model() const = 0;
    // The page locked: the link sends the marked parameters.
    virtual void Request_Transmission() = 0;
    // A change of the configuration that no controller took (none answers): it waits for a save.
    virtual void Keep_Unsent_Edit() = 0;
    // The fitter closes the window: changes that neither the controller nor a car file holds are asked about
    // first; false keeps the window open.
    virtual bool Fitter_May_Close() = 0;
    // What the page's values are made from (no configuration: the pages show none).
    virtual Value_Inputs Value_Sources() = 0;
    // A chosen software level sensor starts in its Wait mode.
    virtual void Set_Level_Mode(int mode) = 0;
    virtual QColor Level_Bar_Colour() const = 0;
    // What the colour page's circles and item list start with.
    virtual Colour_Page_Start Colour_Page() const = 0;
    // Which firm texts are set, for the about page's rows.
    virtual About_Contents About_Texts() = 0;
    // A help button: a file dialog, then the desktop's viewer.
    virtual void Open_Help(Help_File_Kind kind) = 0;
    // Runs a change of the program settings shown on the tools pages (with the context of the running program)
    // and what it asks for; false when there are no settings.
    virtual bool Edit_Tools_Settings(const std::function<Tools_Edit_Result(Tools_Edit_Context&)>& change) = 0;
    // A key typed into the step table: the cell's setting, or an order step of the current cylinder order.
    virtual void Type_ACB_Key(uint8_t id, int key) = 0;
    // The program's side of a tools button: errors clear (3), port setup (7), font (10), step table default,
    // load and save (79 to 81), skin, font colour, chosen colour item and factory colours (88, 90, 92, 95).
    virtual void Tools_Action(uint8_t id, int colour_item) = 0;
    // The password question: 7 clears the controller's password, 8 writes the typed one.
    virtual void Ask_Password_Change(int kind) = 0;
    // False while the controller's password keeps it locked: its password is neither set nor cleared then.
    virtual bool Password_Access() const = 0;
    // Text typed into a box of the password page (the typed password, its confirmation, name, phone, comments);
    // true when what the page shows changed.
    virtual bool Edit_Password_Text(uint8_t id, const QString& text) = 0;
    // The languages offered on the language page, and a choice of one (its texts and code page load).
    virtual QStringList Language_Names() = 0;
    virtual void Choose_Language(const QString& language) = 0;
    // The auto-calibration order of the settings, edited a step (1..6) at a time on the auto-calibration page, and
    // the settings file's share of it.
    virtual QByteArray ACB_Get_Order_Step(int step) const = 0;
    virtual void ACB_Set_Order_Step(int step, const QByteArray& text) = 0;
    // A key on a step; false when the order did not change.
    virtual bool ACB_Edit_Order_Step(int key, int step) = 0;
    virtual void ACB_Set_Default_Order() = 0;
    virtual bool ACB_Load_Settings() = 0;
    virtual bool ACB_Save_Settings() = 0;

    // ---- notifications
    // A caption pass begins and ends.
    virtual void Begin_Texts() { }
    virtual void End_Texts() { }
    // The main window's look on this window's HUD.
    virtual void Copy_Look(Vector_Window& /*window*/) { }
    // The main window ignores its next activation (a page opened by id stays open).
    virtual void Skip_Next_Activation() { }
    // The errors page was built: its list shows the controller's active errors.
    virtual void Show_Errors_List() { }
    // A page was built: its elements take the 3D font.
    virtual void Page_Built() { }
};

// What other 3D windows call: the Control window's Config and Tools buttons, and right presses on readings.
class Config_3D_Entry
{
public:
    virtual ~Config_3D_Entry() = default;
    virtual void Open_3D_CFG_Window(bool with_menu, bool compressed, uint8_t mode) = 0;
    virtual void Open_3D_CFG_Page(uint8_t page) = 0;
};

// The configuration window of the 3D program: a side menu of categories, the page of elements built from the
// element table, a help line and a range line under it.
class TForm_3D_CFG : public Window_3D, public Config_3D_Entry
{
    Q_OBJECT
public:
    explicit TForm_3D_CFG(QWidget* parent = nullptr);
    ~TForm_3D_CFG() override;

    // Without services the window uses the defaults above (keys as texts).
    void Set_Services(Config_3D_Services* services);

    void Open_3D_CFG_Window(bool with_menu, bool compressed, uint8_t mode) override;
    void Open_3D_CFG_Page(uint8_t page) override;
    void Open_3D_CFG_Page_Now(uint8_t page);
    void Step_3D_CFG_Page(int delta);
    // A press on a side-menu item's label.
    void Select_Menu_Item(int position);
    // Every caption of the page and every menu name drawn in the largest pixel size up to the given one at which
    // it fits its box; after the texts and after the program's font is applied.
    void Fit_Texts(int caption_largest, int menu_largest);
    // A double press on the page or help panel, or the fit button.
    void Toggle_Fit_Mode();
    void Place_3D_CFG_Window(bool maximised);
    // The key handling of the window (after the shared hot keys); true when the key was used.
    bool Key_Down(int key);
    // The values of the page: availability, values, dependents and factory frames (Page_Shown pages only).
    void Refresh_3D_CFG_Page();
    // The fitter's close (the title's close button, Esc, the window manager): asked about changes neither in the
    // controller nor in a car file first. The program's own closes (a page opened anew, the main window
    // activated) ask nothing: the changes stay in memory.
    void Close_By_Fitter();
    // Selects the element at a position (0: none); object is the display object pointed at (1-based) or 0.
    void Select_3D_CFG_Element(int position, int object);
    // Selects the enabled element owning the control that carries a tag (in the client search only the position
    // moves); 0 when none owns it or it may not be picked, else its position.
    int Select_3D_CFG_Element_By_Tag(int tag);
    void Move_3D_CFG_Selection(int step);
    int Selection_Position() const { return Selection; }
    // After every current-data reply: the live readings, and on page 8 the gas level and the level mode.
    void Live_Reply(const Live_State& live, int received);
    void Update_3D_CFG_Live_Values(const Live_Readings& live);
    void Show_Gas_Level(const Gas_Level_3D& level, bool software);
    void Show_3D_Level_Mode();
    // Applies the level type chosen in element 67's box.
    void Apply_3D_Level_Type();
    void Update_3D_Level_Type_View();
    void Show_3D_Software_Level_Elements(bool software);
    void Show_3D_YW_Options(bool show);
    // The active controller errors, one line each, in the errors page's list (only while that page is shown).
    void Show_3D_CFG_Errors(const QStringList& lines);
    // Kept from one support change to the next.
    Influence_Limits_3D Limits;
    // Seams of the value stepping and typing that come with the editing of values.
    std::function<void(int delta)> Step_Value;
    std::function<void(int key)> Type_Key;
    std::function<void(int delta)> Move_Selection;
    // A button element of the page was pressed (the owner opens what the element stands for).
    std::function<void(Window_Mode_3D mode, int element_id)> Element_Pressed;
    // Changes of the selected element's value; each one marks, writes, restarts the timer and refreshes.
    void Step_3D_CFG_Value(int direction);
    void Set_3D_CFG_Check(bool state);
    void Set_3D_CFG_Level_Track(int position);
    // The same on a tools page: the settings change at once and nothing is marked.
    void Step_3D_Tools_Value(int direction);
    void Set_3D_Tools_Check(bool state);
    // A digit, Backspace or Delete on the selected cell of the step table.
    void Type_3D_Tools_Key(int key);
    // A button of a tools page pressed (the help buttons, the password buttons and the program's actions).
    void Run_3D_Tools_Action(uint8_t id);
    Blow_Off_Period_Limits Blow_Off_Limits;
    // Buttons, typed texts and combo boxes of the page; the lock freezes every control while a transfer runs.
    void Run_3D_CFG_Element_Action();
    void Set_3D_CFG_Text(const QString& text);
    void Set_3D_CFG_List_Index(int index);
    void Lock_3D_CFG_Page(bool on);
    // Client search typing on the car and owner pages: the search box takes input, the other frames go.
    void Set_3D_CFG_Search_Mode(bool on);
    bool Client_Search_Mode() const { return Search_Mode_; }
    // The car number box was left (the focus went to another item, Enter, the page or window closed): a number left
    // empty clears the car and owner texts now, not while it is being typed again.
    void Leave_3D_Car_Number(bool refresh = true);

    const Config_Window_Model& Model() const { return Model_; }
    Config_Window_Model& Model() { return Model_; }
    // The item made for a pool index, or nullptr.
    Vector_Item* Item_Of(Pool_Kind pool, uint8_t index) const;
    Vector_Panel& Page_Panel() { return *Page_Panel_; }
    Vector_Label& Help_Label() { return *Help_Label_; }
    Vector_Label& Range_Label() { return *Range_Label_; }
    int Menu_Item_Count() const { return static_cast<int>(Menu_Labels.size()); }
    Vector_Label* Menu_Label(int position) const;
    Vector_Panel* Menu_Highlight(int position) const;
    bool Maximised() const { return Maximised_; }

    // After each change of a value (the editing calls it).
    void Restart_3D_CFG_Timer();
    // The controller's saved flag changed (the current-data decoder calls it).
    void Show_3D_CFG_Save_State(bool unsaved);
    Config_Timers& Timers() { return *Timers_; }
    bool Page_Locked() const { return Page_Locked_; }
    // A configuration page of a controller whose settings this program does not read or write: its editors stay
    // locked and its help line says so.
    bool Settings_Not_Served() const;
    Vector_Label& Indicator_Label() { return *Indic_Label; }
    Title_Button_3D& Max_Button() { return *Max_Button_; }
    Title_Button_3D& Fit_Button() { return *Fit_Button_; }

    // The splitters: a drag by a distance from the current edge; false when the limits refuse it.
    bool Drag_Menu_Splitter(qreal x);
    bool Drag_Help_Splitter(qreal y);
    bool Drag_Range_Splitter(qreal y);

    // The help texts of the window, fetched at each show.
    struct Help_Texts {
        QString General, Transmitting, Not_Saved, Saved, Exit, Factory;
    } Help;
    void Show_3D_CFG_Help_Range(bool with_help, const QString& element_help = {}, const QString& minimum = {},
        const QString& factory = {}, const QString& maximum = {});

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Open_Window_Now(bool with_menu, bool compressed, uint8_t mode);
    void Build_Items();
    void Free_Items();
    void Apply_Texts();
    void Set_Help_Texts();
    // The page's captions as the last texts named them, for Fit_Texts.
    std::vector<QPointer<Vector_Item>> Fitted_Captions;
    void Build_Side_Menu();
    void Free_Side_Menu();
    void Page_Only_Layout();
    void Stack_Panels();
    void Show_Menu_Selection();
    void Sync_Build_Input();
    void After_Model_Change();
    // The after-build steps of a tools page on its items: masks, read-only list, colours, help buttons.
    void Finish_Tools_Page();
    // The colours page's lamps and the general colour button for the chosen colour item (1..49).
    void Show_3D_Tools_Colours(int colour_item);
    void Commit_3D_Tools_Change(const std::function<Tools_Edit_Result(Tools_Edit_Context&, uint8_t id)>& change);
    Config_3D_Services& Services();

    Config_Window_Model Model_;
    Config_3D_Services* Services_ = nullptr;
    std::unique_ptr<Config_3D_Services> Default_Services;

    Vector_Panel* Page_Panel_ = nullptr;
    Vector_Panel* Help_Splitter = nullptr;
    Vector_Panel* Help_Panel = nullptr;
    Vector_Label* Help_Label_ = nullptr;
    Vector_Label* Indic_Label = nullptr;
    Vector_Panel* Range_Splitter = nullptr;
    Vector_Panel* Range_Panel = nullptr;
    Vector_Label* Range_Label_ = nullptr;

    Vector_Panel* Menu_Panel = nullptr;
    Vector_Panel* Menu_Splitter = nullptr;
    std::vector<Vector_Panel*> Menu_Highlights;
    std::vector<Vector_Item*> Menu_Icons;
    std::vector<Vector_Label*> Menu_Labels;

    std::map<Control_Key, Vector_Item*> Items;
    // The design sizes the window was made with; the menu and the page-only layout change the widths.
    QSize Created_Window;
    QRectF Created_Layout;
    qreal Page_Width_Created = 384;
    qreal Help_Height_Created = 61;
    bool Maximised_ = false;
    bool Page_Locked_ = false;
    std::unique_ptr<Event_Timer> Transmit_Timer;
    std::unique_ptr<Event_Timer> Save_Timer;
    std::unique_ptr<Config_Timers> Timers_;
    std::unique_ptr<Title_Button_3D> Max_Button_;
    std::unique_ptr<Title_Button_3D> Fit_Button_;
    void Show_Indicator();
    void Fill_3D_CFG_Lists();
    void Apply_Values(const Page_Values& values);
    // Every control follows its element's enabled byte; locked, every one is off and the bytes stay.
    void Apply_Enabled(bool locked = false);
    void Set_Element_Items_Visible(uint8_t id, bool visible);
    void Bind_Selection();
    void Draw_3D_Level_Bar(long long value, long long full);
    template <typename Change> void Commit_3D_CFG_Change(Change change);
    void Bind_Editing();
    void Bind_Actions();
    void After_3D_CFG_Dependencies(uint8_t id, const Value_Inputs& in, int level_mode);
    void Show_Client_Matches(const QString& text);
    QString Element_Text(uint8_t id, Object_Kind kind) const;
    bool Search_Mode_ = false;
    // The car number was typed in its box, which the focus has not left since.
    bool Car_Number_Typing_ = false;
    int Selection = 0;
    int Last_Level_Mode = -1;
    // The controller's not-saved flag of the previous current-data reply.
    bool Last_Not_Saved = false;
};

// A text longer than its label is drawn smaller, down to a readable size, instead of being cut.
void Fit_3D_Label_Font(Vector_Label& label, int largest, bool wrap);
// Texts are not made smaller than this to fit their box.
constexpr int Smallest_3D_Label_Size = 7;
// The largest pixel size, down to the smallest, at which the label's text fits its box.
int Fitted_3D_Label_Size(const Vector_Label& label, int largest, bool wrap);
