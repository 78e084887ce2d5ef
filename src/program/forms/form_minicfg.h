#pragma once
#include "program/forms/control_place.h"
#include "program/minicfg_groups.h"
#include <QDialog>
#include <QLabel>
#include <functional>
#include <vector>

class QCheckBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;

// What the mini configuration window needs of its program.
struct MiniCFG_Seams {
    // The controls it borrows, by name (the Configuration page's registry, the Settings page's port group).
    std::function<QWidget*(const QString& name)> Find_Control;
    std::function<QString(const QString& key)> Text;
    std::function<MiniCFG_Conditions()> Conditions;
    // The window it places itself against.
    std::function<QWidget*()> Main_Window;
    // The main window's enabled state, given back on close as it was at opening.
    std::function<bool()> Main_Window_Enabled;
    std::function<void(bool enabled)> Enable_Main_Window;
    // After everything went back (group 28 shows the RPM grid on its page again, the page re-centres its box).
    std::function<void(int group)> Returned;
    // Group 28 starts the grid's operating-point trail.
    std::function<void()> RPM_Table_Shown;
    // Zendar: the tick box carries its own caption instead of the label beside it.
    bool Tick_Box_Caption = false;
};

// The mini configuration window: the very controls of one Configuration page group, borrowed while it shows.
class TForm_MiniCFG : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_MiniCFG(QWidget* parent = nullptr);
    ~TForm_MiniCFG() override;

    void Set_Seams(MiniCFG_Seams seams);
    // Opens the window for a group (closing, and so returning, a group already shown).
    void Show_MiniCFG(int group);

    bool MiniCFG_Shown = false;
    int MiniCFG_Group = 0;

    QFrame* Panel_MiniCFG;
    QGroupBox* GroupBox_MiniCFG_Help;
    QLabel* Label_MiniCFG_Help;
    QCheckBox* CheckBox_MiniCFG;
    QLabel* Label_MiniCFG;

    // The places of the borrowed controls, last borrowed last.
    const std::vector<Control_Place>& MiniCFG_Places() const { return Places; }
    const std::vector<QGroupBox*>& MiniCFG_Frames() const { return Frames; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Borrow(QWidget* control, QWidget* into, QGridLayout* layout, int row, int column, int column_span = 1);
    void Build_Group(const MiniCFG_View& group);
    void Return_All();
    void Place_Against_Main();
    QWidget* Find(const QString& name) const;
    bool Enabled_On_Page(const QString& name) const;

    MiniCFG_Seams Seams;
    QVBoxLayout* Panel_Layout = nullptr;
    std::vector<Control_Place> Places;
    std::vector<QGroupBox*> Frames;
    bool Main_Was_Enabled = true;
    bool Returning = false;
};
