#pragma once
#include "program/delayed_event_queue.h"
#include "ui3d/client_database_3d.h"
#include "ui3d/forms/window_3d.h"
#include "ui3d/window_action_queue_3d.h"
#include <array>
#include <functional>
#include <memory>

class Title_Button_3D;
class Vector_Group_Box;
class Vector_Label;
class Vector_List_Box;
class Vector_Panel;

// What the client database window reaches in the program; an empty entry does nothing.
struct DTB_3D_Links {
    std::function<QString(const QString&)> Text;
    // The screen's free area: the window maximises over it and centres in it.
    std::function<QRect()> Work_Area;
    // Reads the car folder into the table (action 6).
    std::function<void(Client_Database_3D&)> Scan;
    // The wait indicator over this window, and its end.
    std::function<void()> Show_Wait;
    std::function<void()> Close_Wait;
    // The configured 3D font on the title, the header buttons, the group boxes and their labels (action 4).
    std::function<void()> Apply_Fonts;
};

// The client database: one row per car file of the configuration folder in ten columns, read-only. A header
// button sorts by its column; a click on a cell shows the row's comments and the cell under its caption. Every
// show reads the folder again behind the wait indicator.
class TForm_3D_DTB : public Window_3D
{
    Q_OBJECT
public:
    static constexpr QSize Design_Client { 640, 480 };
    static constexpr QSize Smallest { 400, 300 };
    static constexpr int Columns = Client_Database_3D::Columns;
    // The caption keys of the ten columns.
    static const std::array<const char*, Columns> Caption_Keys;
    enum Action : uint8_t { Show_Wait = 1, Nothing = 2, Toggle_Maximised = 3, Fonts = 4, Rescale = 5, Scan_Fill = 6 };

    explicit TForm_3D_DTB(QWidget* parent = nullptr);
    ~TForm_3D_DTB() override;

    void Attach(DTB_3D_Links links);
    // Shows the window at its designed size, centred, and starts the scan behind the wait indicator.
    void Show_DTB();

    // The folder read again and the rows shown in file order; the wait indicator ends.
    void DTB_Scan_Files();
    void DTB_Fill_List();
    // Rows ordered by a column 1..10 (the header buttons).
    void DTB_Sort_By_Column(int column);
    // The row of an item selected whole; its comments shown.
    void DTB_Select_Row(int item_index);
    void Run_Action(uint8_t action);

    Window_Action_Queue_3D& Queue() { return *Queue_; }
    QTimer& Timer_DTB() { return Timer.Timer(); }
    const Client_Database_3D& Database() const { return Table; }
    bool Open() const { return Open_; }
    bool Maximised() const { return Maximised_; }
    // The viewer's command key, handed over by the program's key gate: F switches it between maximised and its size.
    bool Key_Down(int key);
    Title_Button_3D& Max_Button() { return *Maximise; }
    Vector_List_Box* List() const { return ListBox_DTB; }
    Vector_Label* Comments_Label() const { return Label_DTB_Comments; }
    Vector_Label* Details_Label() const { return Label_DTB_Details; }
    Vector_Group_Box* Comments_Box() const { return GroupBox_DTB_Comments; }
    Vector_Group_Box* Details_Box() const { return GroupBox_DTB_Details; }
    Vector_Panel* Comments_Panel() const { return Panel_DTB_Comments; }
    Vector_Panel* Details_Panel() const { return Panel_DTB_Details; }
    int Current_Column() const { return Table.Current_Column(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString Text(const char* key) const;
    void Apply_Texts();
    void Set_Maximised(bool on);
    void Show_Rows();
    void Show_Details();
    void List_Clicked(int index);
    void List_Key_Up(int key);

    DTB_3D_Links Links;
    Client_Database_3D Table;
    std::array<QString, Columns> Captions;
    QTimer_Event_Timer Timer;
    std::unique_ptr<Window_Action_Queue_3D> Queue_;
    std::unique_ptr<Title_Button_3D> Maximise;
    bool Open_ = false;
    bool Maximised_ = false;
    bool Resizing = false;
    Vector_Panel* Panel_DTB = nullptr;
    Vector_List_Box* ListBox_DTB = nullptr;
    Vector_Panel* Panel_DTB_Comments = nullptr;
    Vector_Panel* Panel_DTB_Details = nullptr;
    Vector_Group_Box* GroupBox_DTB_Comments = nullptr;
    Vector_Group_Box* GroupBox_DTB_Details = nullptr;
    Vector_Label* Label_DTB_Comments = nullptr;
    Vector_Label* Label_DTB_Details = nullptr;
};
