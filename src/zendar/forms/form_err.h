#pragma once
#include "config/request_code.h"
#include <QDialog>
#include <QStringList>
#include <functional>

class QListWidget;
class QPushButton;
class QWidget;

// The errors the connected controller reports in its current data, one line per active error, and the button
// that clears the controller's error memory.
class TForm_ERR : public QDialog
{
public:
    // What the window needs of the program: the language text of a key, whether a controller is connected, a
    // pending request for the link, the activation's fonts and caption, and a rebuild of the list at the next reply.
    struct Links {
        std::function<QString(const QString&)> Text;
        std::function<bool()> Connected;
        std::function<void(Request_Code, Request_Cause)> Set_Pending_Request;
        std::function<void(QWidget*)> Apply_Fonts_And_Caption;
        std::function<void()> Request_Rebuild;
    };
    explicit TForm_ERR(QWidget* parent = nullptr);
    void Set_Links(Links links) { Link = std::move(links); }

    QWidget* Panel_ERR;
    QListWidget* Memo_ERR;
    QPushButton* Button_ERR_Clear;

    bool ERR_Window_Open = false;
    bool ERR_Refresh_Requested = false;

    void FormActivate();
    void Button_ERR_ClearClick();
    // The error list rebuilt from the link's keys (after a valid reply while the window is open).
    void Show_Error_Keys(const QStringList& keys);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Links Link;
};
