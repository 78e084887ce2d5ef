#pragma once
#include <QDialog>

// Dialog window "Form_NY"; created once at start-up by the program block and kept until exit.
class TForm_NY : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_NY(QWidget* parent = nullptr);
};
