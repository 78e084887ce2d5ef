#pragma once
#include "ui3d/forms/osc_3d_view.h"
#include <QHash>
#include <QStringList>
#include <array>
#include <vector>

// The oscilloscope's program answered quietly: white channels, grey items (but those in `Item_Colours`), every
// dialog cancelled, the keys as texts (through `Text_Pattern`), no folder, a 1366 x 768 screen with the main window
// filling it. The chosen colours, the files asked for and the errors reported are kept; `Next_File` and `Next_Colour`
// answer the dialogs.
class Quiet_OSC_Services : public OSC_3D_Services
{
public:
    QColor Channel_Colour(int channel) const override { return Channel_Colours[size_t(channel)]; }
    void Set_Channel_Colour(int channel, QColor colour) override { Chosen_Colours.emplace_back(channel, colour); }
    QColor Colour_Item(const char* item) const override
    {
        return Item_Colours.value(QString::fromLatin1(item), Other_Item_Colour);
    }
    QColor Pick_Colour(QColor) override { return Next_Colour; }
    QString Text(const QString& key) const override { return Text_Pattern.arg(key); }
    QString Choose_File(bool save, const QString&) override
    {
        Chosen.push_back(save);
        return Next_File;
    }
    QString Default_Folder() const override { return Folder; }
    void Report_Error(const QString& text) override { Errors.push_back(text); }
    QRect Main_Place() const override { return Main; }
    QList<QRect> Screens() const override { return { QRect(0, 0, 1366, 768) }; }
    QRect Free_Area() const override { return Free; }

    Quiet_OSC_Services() { Channel_Colours.fill(QColor(Qt::white)); }
    std::array<QColor, OSC_3D_Channels> Channel_Colours;
    QHash<QString, QColor> Item_Colours;
    QColor Other_Item_Colour { 0xAB, 0xAB, 0xAB };
    QString Text_Pattern = QStringLiteral("%1");
    QColor Next_Colour;
    QString Next_File;
    QString Folder;
    QRect Main { 0, 0, 1366, 768 };
    QRect Free { 0, 0, 1366, 768 };
    std::vector<std::pair<int, QColor>> Chosen_Colours;
    std::vector<bool> Chosen;
    QStringList Errors;
};

// Answers the oscilloscope's Save dialog of a running program with `path` (Open: cancelled); every other question
// goes on to the program, whose answers come back when this ends.
class OSC_Recording_Answer : public OSC_3D_Services
{
public:
    OSC_Recording_Answer(OSC_3D_View& view, QString path)
        : View(view)
        , Program(view.Services())
        , Path(std::move(path))
    {
        View.Set_Services(*this);
    }
    ~OSC_Recording_Answer() override { View.Set_Services(Program); }
    OSC_Recording_Answer(const OSC_Recording_Answer&) = delete;
    OSC_Recording_Answer& operator=(const OSC_Recording_Answer&) = delete;

    QColor Channel_Colour(int channel) const override { return Program.Channel_Colour(channel); }
    void Set_Channel_Colour(int channel, QColor colour) override { Program.Set_Channel_Colour(channel, colour); }
    QColor Colour_Item(const char* item) const override { return Program.Colour_Item(item); }
    QColor Pick_Colour(QColor initial) override { return Program.Pick_Colour(initial); }
    QString Text(const QString& key) const override { return Program.Text(key); }
    QString Choose_File(bool save, const QString&) override { return save ? Path : QString(); }
    QString Default_Folder() const override { return Program.Default_Folder(); }
    void Report_Error(const QString& text) override { Program.Report_Error(text); }
    QRect Main_Place() const override { return Program.Main_Place(); }
    QList<QRect> Screens() const override { return Program.Screens(); }
    QRect Free_Area() const override { return Program.Free_Area(); }

private:
    OSC_3D_View& View;
    OSC_3D_Services& Program;
    QString Path;
};
