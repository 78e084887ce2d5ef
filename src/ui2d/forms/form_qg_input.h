#pragma once
#include <QDialog>

// Dialog window "Form_QG_Input"; created once at start-up by the program block and kept until exit.
class TForm_QG_Input : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_QG_Input(QWidget* parent = nullptr);
};
