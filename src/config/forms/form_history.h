#pragma once
#include <QDialog>

// Dialog window "Form_History"; created once at start-up by the program block and kept until exit.
class TForm_History : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_History(QWidget* parent = nullptr);
};
