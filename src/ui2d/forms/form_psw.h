#pragma once
#include <QDialog>

// Dialog window "Form_PSW"; created once at start-up by the program block and kept until exit.
class TForm_PSW : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_PSW(QWidget* parent = nullptr);
};
