#pragma once
#include <QDialog>

// Dialog window "Form_Sound"; created once at start-up by the program block and kept until exit.
class TForm_Sound : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Sound(QWidget* parent = nullptr);
};
