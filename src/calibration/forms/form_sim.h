#pragma once
#include <QDialog>

// Dialog window "Form_Sim"; created once at start-up by the program block and kept until exit.
class TForm_Sim : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Sim(QWidget* parent = nullptr);
};
