#pragma once
#include <QDialog>

// Dialog window "Form_ICO"; created once at start-up by the program block and kept until exit.
class TForm_ICO : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_ICO(QWidget* parent = nullptr);
};
