#pragma once
#include <QDialog>

// Dialog window "Form_DTB"; created once at start-up by the program block and kept until exit.
class TForm_DTB : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_DTB(QWidget* parent = nullptr);
};
