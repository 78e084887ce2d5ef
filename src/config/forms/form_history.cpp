#include "config/forms/form_history.h"
#include "platform/forms/named_controls.h"
#include "platform/regular_file.h"
#include <QFile>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace
{
// The change history is a short text; anything larger is not read whole.
constexpr qint64 History_Size_Limit = 4 * 1024 * 1024;
} // namespace

TForm_History::TForm_History(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_History"));
    setWindowTitle(QStringLiteral("History"));
    resize(560, 480);
    auto* layout = new QVBoxLayout(this);
    Memo_History = Named<QPlainTextEdit>(this, QStringLiteral("Memo_History"));
    Memo_History->setReadOnly(true);
    layout->addWidget(Memo_History);
}

QString TForm_History::Lang(const char* key, const char* english) const
{
    return Text ? Text(QLatin1String(key)) : QLatin1String(english);
}

void TForm_History::History_Show()
{
    // Over the middle of the main window: at its left edge it sat in the screen's corner whenever the main window
    // filled the screen.
    if (Main_Window)
        if (const QWidget* main = Main_Window()) {
            QRect frame = frameGeometry();
            frame.moveCenter(main->frameGeometry().center());
            move(frame.topLeft());
        }
    Memo_History->clear();
    const QString path = History_File ? History_File() : QString();
    QFile file;
    QString error;
    if (path.isEmpty() || !Open_Regular_File(file, path, error)) {
        Memo_History->setPlainText(Lang("Error_History_File", "History file not found"));
        return;
    }
    Memo_History->setPlainText(QString::fromLocal8Bit(file.read(History_Size_Limit)));
}

void TForm_History::FormActivate()
{
    setWindowTitle(Lang("Button_About_History_Hint", "History"));
}

void TForm_History::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}
