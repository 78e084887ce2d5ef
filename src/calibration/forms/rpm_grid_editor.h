#pragma once
#include "calibration/rpm_grid.h"
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class CFG_Up_Down;

// What the grid editor needs of the program: colours, the link, the live values of the operating point and
// the main window's actions. Every default does nothing, so a test overrides only what it watches.
class RPM_Grid_Editor_Services
{
public:
    virtual ~RPM_Grid_Editor_Services() = default;

    // ---- colours
    virtual QColor Color_Item(int item)
    {
        switch (item) {
        case 12:
            return QColor(0x00, 0xC0, 0x00);
        case 14:
            return QColor(0xFF, 0xFF, 0x00);
        case 52:
            return QColor(0xFF, 0xB0, 0xB0);
        case 90:
            return QColor(0xFF, 0x00, 0x00);
        case 91:
            return QColor(0xD7, 0xFF, 0xD7);
        case 92:
            return QColor(0xFF, 0xFF, 0xCC);
        case 93:
            return QColor(0xA6, 0xCA, 0xF0);
        default:
            return Qt::black;
        }
    }
    virtual QColor Window_Color() { return Qt::white; }
    // The colour of plain texts.
    virtual QColor Font_Color() { return Qt::black; }

    // ---- the link
    // Immediate transmission of a changed parameter's code (25: the grid).
    virtual void Transmit_Item_Now(int /*code*/) { }
    // The live values of the operating point.
    virtual int Engine_Speed() const { return 0; }
    virtual int Average_Petrol_Time() const { return 0; } // microseconds
    virtual int Work_State() const { return 0; } // 4: gas
    // Firmware whose grid has the fixed size 8 x 12.
    virtual bool Small_Grid() const { return false; }

    // ---- the mini configuration window and its grid group
    virtual bool MiniCFG_Grid_Shown() const { return false; }
    // Opens the mini configuration window again on the grid group, its check box unticked.
    virtual void Reopen_MiniCFG_Grid() { }

    // ---- the main window
    virtual void Select_Page(int /*page*/) { }
    virtual void Exit_Steps() { }
    virtual void Toggle_Maximized() { }
    // The active page becomes the page to return to.
    virtual void Remember_Page() { }
};

// The string grid of the editor: keys, mouse and selection go to the editor, cells are drawn by its colours.
class RPM_Grid_Table : public QTableWidget
{
    Q_OBJECT
public:
    explicit RPM_Grid_Table(QWidget* parent = nullptr);

signals:
    void Mouse_Down();
    void Mouse_Up();
    // A key the editor handles; the table does nothing else with it.
    void Key_Down(int key, bool& handled);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The editor of the RPM-dependence correction grid: the content of the Configuration page's panel
// Panel_CFG_Depend. It shows the grid it is given (header buttons over the speed and petrol-time axes, the
// cells, the edit with its allowed range, the size controls) and routes the fitter's edits to it; the values
// and their rules stay in the grid. Other code that changes the grid calls RPM_Grid_Refresh.
class RPM_Grid_Editor : public QWidget
{
    Q_OBJECT
public:
    enum class Edit_Mode { None, Column, Row, Cells };

    // `panel` is Panel_CFG_Depend: the editor fills it and shows or hides it.
    RPM_Grid_Editor(RPM_Grid_Class& grid, RPM_Grid_Editor_Services& services, QWidget* panel);
    RPM_Grid_Editor(RPM_Grid_Class& grid, std::unique_ptr<RPM_Grid_Editor_Services> services, QWidget* panel);
    ~RPM_Grid_Editor() override;

    RPM_Grid_Table* Grid_RPM;
    QLineEdit* Edit_CFG_Depend;
    QLabel* Label_CFG_Depend;
    QLabel* Label_CFG_Grid_RPM_Cols;
    QLineEdit* Edit_CFG_Grid_RPM_Cols;
    CFG_Up_Down* UpDown_CFG_Grid_RPM_Cols;
    QLabel* Label_CFG_Grid_RPM_Rows;
    QLineEdit* Edit_CFG_Grid_RPM_Rows;
    CFG_Up_Down* UpDown_CFG_Grid_RPM_Rows;
    QTimer Timer_CFG_RPM_Tail;

    // Shows or hides the grid; hiding is refused while the mini configuration window shows its grid group.
    void RPM_Grid_Show(bool on);
    bool RPM_Grid_Shown() const;
    // Shows everything again from the grid (after the grid changed elsewhere); a running edit ends.
    void RPM_Grid_Refresh();
    // Without the grid capability: the header buttons go and the grid is hidden.
    void RPM_Grid_Free();

    void RPM_Grid_Layout();
    void RPM_Grid_Fit_Font();
    // After a valid reply while the grid is shown: the operating point and its trail.
    void RPM_Grid_Mark_Point();
    void RPM_Grid_Trail_Fade();
    void RPM_Grid_End_Edit();
    // While set the main window's keyboard commands are ignored.
    bool RPM_Grid_Has_Keys() const { return Has_Keys; }

    // ---- the handlers
    void RPM_Grid_Column_Header_Pressed(int number);
    void RPM_Grid_Row_Header_Pressed(int number);
    void RPM_Grid_Edit_Column();
    void RPM_Grid_Edit_Row();
    void RPM_Grid_Edit_Cells();
    void Grid_RPMMouseDown();
    void Grid_RPMMouseUp();
    void Grid_RPMSelectCell(int col, int row);
    bool Grid_RPMKeyDown(int key);
    bool Edit_CFG_DependKeyDown(int key);
    void Edit_CFG_DependChange();
    void Edit_CFG_DependClick();
    void UpDown_CFG_Grid_RPM_ColsClick();
    void UpDown_CFG_Grid_RPM_RowsClick();
    void Timer_CFG_RPM_TailTimer() { RPM_Grid_Trail_Fade(); }

    // ---- what the editor shows (tests read it)
    Edit_Mode Mode() const { return Current_Mode; }
    int Header_Index() const { return RPM_Grid_Header_Index; }
    // The colour a cell (0-based) is drawn in now.
    QColor Cell_Colour(int col, int row) const;
    // 1-based header buttons; nullptr outside the built size.
    QPushButton* Column_Header(int number) const;
    QPushButton* Row_Header(int number) const;
    QLabel* Corner_Panel() const { return Panel_CFG_Grid_RPM; }
    RPM_Grid_Rect Selection() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Build_Controls();
    void RPM_Grid_Build();
    void Free_Headers();
    void Show_Texts();
    void Show_Size();
    void Header_Clicked(QPushButton* button, bool column);
    void Release_Header();
    QPushButton* Pressed_Header() const;
    void Start_Header_Edit(bool column);
    void Set_Range(const QString& lower, const QString& upper, int colour_item);
    int Edit_Decimals() const;
    void Apply_Edit();
    void Edit_Key_Enter(bool apply);
    void Step_Edit(bool up);
    void Set_Edit_Text(const QString& text);
    void Clear_Paints();
    void Paint_Cell(const RPM_Grid_Point& point, std::optional<QColor> colour);
    bool Gas_Mode() const;
    QColor Normal_Colour(int col, int row) const;

    RPM_Grid_Class& Grid;
    std::unique_ptr<RPM_Grid_Editor_Services> Owned_Services;
    RPM_Grid_Editor_Services& Services;
    QWidget* Panel_CFG_Depend;
    QWidget* Edit_Strip;
    QLabel* Panel_CFG_Grid_RPM = nullptr;
    std::vector<QPushButton*> Column_Headers;
    std::vector<QPushButton*> Row_Headers;
    int Built_Cols = 0;
    int Built_Rows = 0;

    Edit_Mode Current_Mode = Edit_Mode::None;
    int RPM_Grid_Header_Index = 0;
    bool Has_Keys = false;
    QString Range_Lower;
    QString Range_Upper;
    QString Last_Good_Text;
    RPM_Grid_Rect Edit_Rect;
    bool Setting_Text = false;
    // Cells painted outside the drawing of the grid (the trail); cleared by a repaint in the normal colour.
    std::array<std::array<std::optional<QColor>, RPM_Grid_Rows_Max>, RPM_Grid_Cols_Max> Painted {};
};
