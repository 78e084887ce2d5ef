#pragma once
#include "link/port_search.h"
#include "ui3d/forms/window_3d.h"

class Vector_Label;
class Vector_Panel;
class Vector_Progress_Bar;

// The port search window: the list view (ports found, the port tried, its number and the progress through the
// list, every listed name) and the search view (a text and a busy animation while no port is listed).
class TForm_3D_Port : public Window_3D, public Port_Search_View
{
    Q_OBJECT
public:
    explicit TForm_3D_Port(QWidget* parent = nullptr);
    // The panel is 258 x 80 inside the HUD.
    static constexpr QSize Design_Client { 292, 134 };

    void Apply_Texts(const std::function<QString(const QString&)>& lang_text);
    // The colours of the search texts: waiting (information) and ports found (complete).
    QColor Information_Colour { 0x00, 0x00, 0xFF };
    QColor Complete_Colour { 0x00, 0xFF, 0x00 };
    // The user closed the window: the search stops.
    std::function<void()> Closed;

    // Port_Search_View
    void Show_Search_Window() override;
    void Close_Search_Window() override;
    void Show_Listed_Ports(const QStringList& names) override;
    void Show_Trying_Ports(int list_length) override;
    void Show_Waiting_For_Ports() override;
    void Show_Ports_Found() override;
    void Show_Current_Port(int number, const QString& name) override;
    void Show_Wait_Frame() override;
    void Show_Pass_Ended(int ports) override;
    // The colour of the line that a pass found no controller.
    QColor Warning_Colour { 0xC0, 0x00, 0x00 };

    bool Search_View() const { return Searching; }
    Vector_Label* Count_Label() const { return Count; }
    Vector_Label* Name_Label() const { return Name; }
    Vector_Label* Number_Label() const { return Number; }
    Vector_Label* Memo() const { return Memo_; }
    Vector_Label* Search_Label() const { return Search_Text; }
    Vector_Progress_Bar* Progress() const { return Progress_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Set_Search_View(bool on);

    Vector_Panel* Panel = nullptr;
    std::vector<Vector_Item*> List_Items;
    Vector_Label* Count = nullptr;
    Vector_Label* Name = nullptr;
    Vector_Label* Number = nullptr;
    Vector_Label* Memo_ = nullptr;
    Vector_Label* Search_Text = nullptr;
    Vector_Item* Indicator = nullptr;
    Vector_Progress_Bar* Progress_ = nullptr;
    QString Waiting_Text;
    QString Found_Text;
    QString Pass_Text = QLatin1String(Search_Pass_Ended_English);
    bool Searching = false;
};
