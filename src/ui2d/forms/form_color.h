#pragma once
#include <QDialog>

// Dialog window "Form_Color"; created once at start-up by the program block and kept until exit.
class TForm_Color : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Color(QWidget* parent = nullptr);
};
