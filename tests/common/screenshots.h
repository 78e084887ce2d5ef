#pragma once
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <QtGlobal>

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
