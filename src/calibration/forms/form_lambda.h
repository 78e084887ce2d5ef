#pragma once
#include <QDialog>

// Dialog window "Form_Lambda"; created once at start-up by the program block and kept until exit.
class TForm_Lambda : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Lambda(QWidget* parent = nullptr);
};
