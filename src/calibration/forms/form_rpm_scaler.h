#pragma once
#include <QDialog>

// Dialog window "Form_RPM_Scaler"; created once at start-up by the program block and kept until exit.
class TForm_RPM_Scaler : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_RPM_Scaler(QWidget* parent = nullptr);
};
