#pragma once
#include <QDialog>

// Dialog window "Form_QG_Error"; created once at start-up by the program block and kept until exit.
class TForm_QG_Error : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_QG_Error(QWidget* parent = nullptr);
};
