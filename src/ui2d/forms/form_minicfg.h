#pragma once
#include <QDialog>

// Dialog window "Form_MiniCFG"; created once at start-up by the program block and kept until exit.
class TForm_MiniCFG : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_MiniCFG(QWidget* parent = nullptr);
};
