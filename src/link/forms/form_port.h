#pragma once
#include "link/port_search.h"
#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The port search window ("Search COM ports"): the listed ports, the port being
// tried with the progress through the list, or, while no port exists, a waiting
// panel with a turning wait sign.  The search itself is Port_Search; closing the
// window ends it.
class TForm_Port : public QDialog, public Port_Search_View
{
    Q_OBJECT
public:
    using Text_Lookup = std::function<QString(const QString& key, const QString& english)>;

    explicit TForm_Port(QWidget* parent = nullptr);

    // The search this window shows; none until the link is attached.
    void Set_Search(Port_Search* search);
    void Set_Text_Lookup(Text_Lookup lookup) { Lookup = std::move(lookup); }

    QPlainTextEdit* Memo_Ports_Name;
    QLabel* Label_Port_Quantity;
    QLabel* Panel_Port_Quantity;
    QFrame* Panel_Port;
    QLabel* Label_Port_Name;
    QLabel* Label_Port_Number;
    QLabel* Panel_Port_Name;
    QProgressBar* ProgressBar_Port;
    QFrame* Panel_Port_Search;
    QLabel* Label_Port_Search;
    QLabel* Image_Port_Wait;
    // What the last pass found: nothing, and what to check.
    QLabel* Label_Port_Pass;
    QPushButton* Button_Port_Cancel;

    void FormActivate();
    void Memo_Ports_NameClick();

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

    int Wait_Frame() const { return Wait_Index; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString Text(const QString& key, const QString& english) const;

    Port_Search* Search = nullptr;
    Text_Lookup Lookup;
    int Wait_Index = 0;
};
