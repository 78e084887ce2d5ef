#pragma once
#include <QDialog>

// Dialog window "Form_QG_Drive"; created once at start-up by the program block and kept until exit.
class TForm_QG_Drive : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_QG_Drive(QWidget* parent = nullptr);
};
