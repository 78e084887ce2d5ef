#pragma once
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QtGlobal>
#include <gtest/gtest.h>

// Pictures of windows for a person to look at. They are written only when a folder is named in
// VIRETO_SCREENSHOT_DIR, and only into that folder, so a test run leaves nothing behind and parallel runs never
// write the same file; tools/screenshots.sh names one and runs the picture programs too.
namespace test_support
{

// The folder named for pictures, or empty when none is.
inline QString Screenshot_Folder()
{
    return qEnvironmentVariable("VIRETO_SCREENSHOT_DIR");
}

inline bool Screenshots_Wanted()
{
    return !Screenshot_Folder().isEmpty();
}

// The picture under `name` (a plain file name) in the named folder; true when none is wanted or it was written.
inline bool Keep_Picture(const QImage& image, const QString& name)
{
    const QString folder = Screenshot_Folder();
    if (folder.isEmpty())
        return true;
    QDir().mkpath(folder);
    return image.save(QDir(folder).filePath(name));
}

inline bool Keep_Picture(const QPixmap& pixmap, const QString& name)
{
    return !Screenshots_Wanted() || Keep_Picture(pixmap.toImage(), name);
}

// The whole screen as the fitter sees it at a step of a test, named by the test and the step, when pictures are
// wanted (under a real X server it is the server's own picture).
inline void Keep_Screen(const char* step)
{
    if (!Screenshots_Wanted())
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The server shows what the windows painted once they have had the time to paint it.
    QTest::qWait(300);
    const QSize size = screen->size();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = QStringLiteral("%1_%2_%3x%4.png")
                       .arg(QLatin1String(test ? test->test_suite_name() : "screen"), QLatin1String(step))
                       .arg(size.width())
                       .arg(size.height());
    name.replace(u' ', u'_');
    name.replace(u'/', u'_');
    Keep_Picture(screen->grabWindow(0), name);
}

// A widget's picture; the widget is grabbed only when the picture is wanted.
inline bool Keep_Picture(QWidget& widget, const QString& name)
{
    return !Screenshots_Wanted() || Keep_Picture(widget.grab().toImage(), name);
}

// A vector window's own rendering (anything with Render() giving a QImage), made only when wanted.
template <typename Window> bool Keep_Rendering(Window& window, const QString& name)
{
    return !Screenshots_Wanted() || Keep_Picture(window.Render(), name);
}

} // namespace test_support
