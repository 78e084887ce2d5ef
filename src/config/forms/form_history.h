#pragma once
#include <QDialog>
#include <functional>

class QPlainTextEdit;

// The program's change history: "History.ver" of the program folder as plain text.
class TForm_History : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_History(QWidget* parent = nullptr);

    // The language text of a key; the file of the change history; the main window it is placed against.
    void Set_Links(std::function<QString(const QString&)> text, std::function<QString()> history_file,
        std::function<QWidget*()> main_window)
    {
        Text = std::move(text);
        History_File = std::move(history_file);
        Main_Window = std::move(main_window);
    }

    QPlainTextEdit* Memo_History;

    // Fills and places the window: 30 pixels below the main window's top, at its left.
    void History_Show();
    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString Lang(const char* key, const char* english) const;

    std::function<QString(const QString&)> Text;
    std::function<QString()> History_File;
    std::function<QWidget*()> Main_Window;
};
