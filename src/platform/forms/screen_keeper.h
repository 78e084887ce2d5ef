#pragma once
#include <QObject>
#include <QRect>

class QWidget;

// Where a window goes that must be seen whole: at least as large as its layout needs (a word-wrapped text at the
// window's width included), at most the free area, and with its frame inside the free area of the screen (`area`,
// the frame's margins beside the client given by `frame_margins`: left, top, right and bottom). Returns the
// client geometry.
QRect Screen_Kept_Geometry(QRect client, QSize least, QRect area, const QMargins& frame_margins);

// Keeps every dialog and question box of the program whole on its screen: once a dialog is shown (after its own
// placement), again once the desktop's window manager has framed and placed it (its title bar is not known before),
// and whenever it moves or changes size, it is grown to what its layout needs and moved so that its frame
// lies inside the screen's free area, whatever window opened it and wherever that window lies.
class Screen_Keeper : public QObject
{
public:
    Screen_Keeper();
    ~Screen_Keeper() override;
    Screen_Keeper(const Screen_Keeper&) = delete;
    Screen_Keeper& operator=(const Screen_Keeper&) = delete;

    static void Keep_Whole(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
