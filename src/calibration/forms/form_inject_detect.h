#pragma once
#include <QDialog>

// Dialog window "Form_Inject_Detect"; created once at start-up by the program block and kept until exit.
class TForm_Inject_Detect : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Inject_Detect(QWidget* parent = nullptr);
};
