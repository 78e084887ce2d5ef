#pragma once
#include <QString>
#include <functional>

// What the Indication window's caption is made of.
struct Indic_3D_Caption_Input {
    QString Program_Name;
    QString Version;
    QString Date;
    // The setting CheckPassword.
    bool Check_Password = false;
    // The window has been shown once: before that the caption names no installer.
    bool Shown_Once = false;
    // The installer's name from the controller's password block.
    QString Installer_Name;
};

// The Indication window's caption: its own name, the program and its version, and the installer's name while the
// password check is on.
QString Indic_3D_Caption(const std::function<QString(const QString&)>& text, const Indic_3D_Caption_Input& in);
