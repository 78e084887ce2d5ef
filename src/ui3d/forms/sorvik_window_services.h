#pragma once
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_3d_psw.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_program.h"

// The main window's answers from Sorvik: its close ends the program unless a firmware load is going out, the link's
// state goes to the Control window, and the title buttons and moves go through the deferred actions.
class Sorvik_Program::Main_Window_Services : public CLB_3D_Services
{
public:
    explicit Main_Window_Services(Sorvik_Program& program)
        : Program(program)
    {
    }
    bool Close_Refused() const override;
    bool Close_Allowed() override;
    void Close_Requested() override;
    void Activated() override;
    void Status_Tick() override;
    void Link_Message(const QString& key) override;
    void Write_Given_Up(const QString& key, const QString& what) override;
    void Link_State_Changed() override;
    void Protocol_Activity(bool sent) override;
    void Link_Quality(int percent) override;
    void Status_Text(const QString& text, int colour_item) override;
    void Position_Changed() override;
    void Minimise_Pressed() override;
    void Maximise_Pressed() override;

private:
    Sorvik_Program& Program;
};

// The password window's answers from Sorvik: the language, the 3D colours, the program's code page, the main
// window's lock and place, the message window and the Indication window's caption (sorvik_password_3d.cpp).
class Sorvik_Program::Password_Window_Services : public PSW_3D_Services
{
public:
    explicit Password_Window_Services(Sorvik_Program& program)
        : Program(program)
    {
    }
    QString Text(const QString& key) const override;
    QColor Colour(const char* key) const override;
    QByteArray Encode(const QString& text) const override;
    QString Decode(const QByteArray& bytes) const override;
    void Enable_Main(bool on) override;
    void Show_Message(int kind) override;
    void Refresh_Caption() override;
    void Refresh_Font() override;
    QRect Owner_Geometry() const override;

private:
    Sorvik_Program& Program;
};

// The correction-map window's answers from Sorvik: its link and firmware, the map's send program (never to a
// class-0x35 controller), the language, the 3D look and the main window's places (sorvik_program_map.cpp).
class Sorvik_Program::Map_Window_Services : public Map_RPM_3D_Services
{
public:
    explicit Map_Window_Services(Sorvik_Program& program)
        : Program(program)
    {
    }
    bool Connected() const override;
    bool Small_Grid() const override;
    void Send_Map() override;
    QString Lang_Text(const QString& key) const override;
    bool Ask_Yes_No(const QString& text) override;
    uint32_t Colour(const char* key) const override;
    uint32_t Font_Colour() const override;
    QRect Main_Place() const override;
    QRect Free_Area() const override;
    void Apply_Fonts(int kind) override;

private:
    Sorvik_Program& Program;
};
