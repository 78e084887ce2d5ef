#pragma once
#include "program/forms/form_psw.h"
#include <QList>
#include <QPoint>

// The password window's program as a test sees it: the keys as texts, code page 1252, a fixed day, every
// "Are you sure" answered No unless the test says Yes; what the window asked and sent is kept for the test.
class Quiet_PSW_Window_Services : public PSW_Window_Services
{
public:
    QString Text(const QString& key) override { return key; }
    Code_Page Program_Code_Page() override { return Code_Page(Code_Page_Number); }
    QDate Today() override { return Date; }
    bool Ask_Sure(const QPoint& at, const QString& question) override
    {
        Asked_At << at;
        Questions << question;
        return Answer;
    }
    void Set_Pending_Request(Request_Code code, Request_Cause) override { Pending << uint8_t(code); }
    void Reset_To_Defaults() override { ++Defaults; }
    void Set_Check_Password(bool on) override { Check_Password << on; }
    void Refresh_Caption() override { ++Captions; }
    QWidget* Main_Window() override { return nullptr; }
    void Show_First_Page() override { ++First_Page; }

    int Code_Page_Number = 1252;
    QDate Date { 2026, 12, 15 };
    bool Answer = false;
    QList<QPoint> Asked_At;
    QStringList Questions;
    QList<uint8_t> Pending;
    QList<bool> Check_Password;
    int Defaults = 0;
    int Captions = 0;
    int First_Page = 0;
};
