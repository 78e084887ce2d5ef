#pragma once
#include "zendar/forms/form_set.h"

// Zendar's settings window's program as a test sees it: the keys as texts, English alone, no link, nothing set
// off; the port and font dialogs answer what the test put in.
class Quiet_Settings_Window_Services : public Settings_Window_Services
{
public:
    QString Text(const QString& key) override { return key; }
    QStringList List_Languages() override { return { QStringLiteral("English") }; }
    std::optional<QString> Choose_Port(const QString&) override { return Port_Answer; }
    std::optional<QFont> Choose_Font(const QFont&) override { return Font_Answer; }
    Link_Control* Link() override { return Port_Link; }
    void Language_Applied() override { }
    void Fonts_Applied() override { }
    void English_Menu_Applied() override { }
    void Show_Hint_Applied() override { }
    void Reply_Timing_Changed() override { }
    void Defaults_Applied() override { }
    void Apply_Fonts_And_Caption(QWidget*) override { }
    void Report_Failure(const QString&) override { }
    void Loader_Filter_Changed(bool) override { }

    std::optional<QString> Port_Answer;
    std::optional<QFont> Font_Answer;
    Link_Control* Port_Link = nullptr;
};
