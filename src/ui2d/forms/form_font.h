#pragma once
#include <QDialog>

// Dialog window "Form_Font"; created once at start-up by the program block and kept until exit.
class TForm_Font : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Font(QWidget* parent = nullptr);
};
