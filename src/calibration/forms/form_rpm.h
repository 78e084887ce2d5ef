#pragma once
#include <QDialog>

// Dialog window "Form_RPM"; created once at start-up by the program block and kept until exit.
class TForm_RPM : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_RPM(QWidget* parent = nullptr);
};
