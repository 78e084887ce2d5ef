#pragma once
#include <QDialog>

// Dialog window "Form_Min_Max"; created once at start-up by the program block and kept until exit.
class TForm_Min_Max : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Min_Max(QWidget* parent = nullptr);
};
