#pragma once
#include <QDialog>

// Dialog window "Form_Loader"; created once at start-up by the program block and kept until exit.
class TForm_Loader : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Loader(QWidget* parent = nullptr);
};
