#pragma once
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

// The Errors page (TabSheet_Errors) of the main window.
class Errors_Page : public QWidget
{
    Q_OBJECT
public:
    explicit Errors_Page(QWidget* parent = nullptr);

    QListWidget* Memo_ERR;
    QPushButton* Button_ERR_Clear;
    QLabel* Label_ERR_CPU_Freq_MHz;
    QLabel* Label_ERR_Quartz_Freq_Err;
};
