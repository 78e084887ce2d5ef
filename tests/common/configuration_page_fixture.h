/*
 * Sets up the Configuration page alone, with its surroundings replaced by objects that record
 * calls and give scripted answers. The fixture fills Cfg with defaults, attaches it to the page
 * with the services and the in-memory car files, and then has the editor show it. A test works the
 * controls through the short helpers and checks Cfg, the lists in Services or the counters in
 * Files. Answers such as Dialog_Answer, Answer_Yes or Name_Due must be set before the action that
 * asks for them.
 */
#pragma once
#include "config/configuration.h"
#include "config/extended_parameters.h"
#include "config/forms/car_file_operations.h"
#include "config/forms/configuration_page.h"
#include "page_services_fake.h"
#include "platform/forms/cfg_up_down.h"
#include <QHash>
#include <QLineEdit>
#include <QSet>
#include <QStringList>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

// Records what the page asks of the program.
class Configuration_Page_Services_Recorder : public Page_Services_Fake
{
public:
    // A key that the test has not put into Texts gives an empty string.
    QString Text(const QString& key) override { return Texts.value(key); }
    bool Skin_On() const override { return Skin; }
    void Transmit_Item_Now(int code) override { Sent.push_back(code); }
    void Transmit_Item_Now_Direct(int code) override { Sent_Direct.push_back(code); }
    // Shares Pending with Request_Transmission, so that list keeps the order of both kinds of
    // call. The cause is not recorded.
    void Set_Pending_Request(Request_Code code, Request_Cause) override { Pending.push_back(int(code)); }
    void Show_Message(int kind, const QString& key, unsigned) override { Messages.push_back({ kind, key }); }
    bool Show_Dialogs() const override { return Dialogs; }
    QString Save_File_Dialog(const QString& folder, const QString& name) override
    {
        // Both file dialogs write to the same two fields, so these describe the last dialog asked
        // for, whether save or open.
        Dialog_Folder = folder;
        Dialog_Name = name;
        return Dialog_Answer;
    }
    QString Open_File_Dialog(const QString& folder, const QString& proposal) override
    {
        Dialog_Folder = folder;
        Dialog_Name = proposal;
        return Dialog_Answer;
    }
    void Cylinder_Count_Applied(int count, bool) override { Cylinders_Applied.push_back(count); }
    // The program's answer: the name's write (17) in the transmission's place while a car name is due.
    bool Request_Transmission(Request_Code kind, Request_Cause) override
    {
        // With Name_Due set, a request of kind 5 puts 17 into Pending and 5 into Name_Leads, and
        // returns true. Otherwise 5 goes into Pending and the answer is false. Name_Due is not
        // cleared here, so it holds until the test resets it.
        Pending.push_back(Name_Due ? 17 : int(kind));
        if (Name_Due)
            Name_Leads.push_back(int(kind));
        return Name_Due;
    }
    // The influence limits: factors beyond +-Limit step toward 0 by 5; the lambda factor only while Power.
    std::optional<Influence_Limit> Limit_Basic_Influence(Configuration_Class& cfg, Basic_Influence f) override
    {
        // The enum's value picks the entry, so this order must match the order of Basic_Influence.
        int* factor[] = { &cfg.Inf_Diff_Press, &cfg.Inf_Coll_Press, &cfg.Inf_Coll_Press_Big, &cfg.Inf_Temp_Gas };
        Limits_Asked.push_back(QStringLiteral("basic %1").arg(int(f)));
        // Only the Coll_Press range reaches below zero: -95 to 95 at the default Limit, against 0
        // to 95 for the others.
        return Clamp_To_Limit({ factor[int(f)] }, f == Basic_Influence::Coll_Press);
    }
    std::optional<Influence_Limit> Limit_Influence(Configuration_Class& cfg, Influence_Group group) override
    {
        // Noted before the refusal below, so a lambda request turned down for lack of Power is
        // still listed.
        Limits_Asked.push_back(QStringLiteral("group %1").arg(int(group)));
        if (group == Influence_Group::Lambda && !Power)
            return std::nullopt;
        return Clamp_To_Limit(Influence_Group_Factors(cfg, group), true);
    }
    Influence_Limit Clamp_To_Limit(const std::vector<int*>& factors, bool negative)
    {
        // Steps of 5 need not land on the limit: with Limit 95, 103 goes to 98 and then 93, while
        // -100 stops at -95. Values within the limit stay untouched. Limit must be at least 2 for
        // the steps to end, since at 1 a factor would swing between 3 and -2. The flag alters only
        // the range returned, not the stepping.
        for (int* f : factors)
            while (std::abs(*f) > Limit)
                *f += *f > 0 ? -5 : 5;
        return { negative ? -Limit : 0, Limit };
    }
    std::vector<int> Influence_Button_Pressed(
        Configuration_Class& cfg, Influence_Button button, int entry, int value) override
    {
        // The same list is returned whatever the button, entry or value; the test tells the
        // presses apart by Buttons.
        Buttons.push_back({ int(button), entry, value });
        cfg.Infl_DiffPress_S = 0; // what a Clear does to one of them
        return { 147 };
    }
    void Add_Status_Message(int colour_item, const QString& key) override { Ring.push_back({ colour_item, key }); }
    // Leaves Ring as it is, so Ring is the history of messages added and not the set still
    // showing.
    void Remove_Status_Message(const QString& key) override { Ring_Removed.push_back(key); }
    void Set_Special_Command_Bit(int bit) override { Special_Bits.push_back(bit); }
    bool Ask_Yes_No(const QString& text) override
    {
        Questions << text;
        return Answer_Yes;
    }
    void Default_Lambda_Corrector() override { ++Lambda_Defaults; }
    void Identity_Defaulted() override { ++Identity_Defaults; }

    QStringList Questions;
    bool Answer_Yes = true;
    int Lambda_Defaults = 0;
    int Identity_Defaults = 0;

    int Limit = 95;
    QStringList Limits_Asked;
    std::vector<std::tuple<int, int, int>> Buttons;
    std::vector<std::pair<int, QString>> Ring;
    QStringList Ring_Removed;
    std::vector<int> Special_Bits;

    QHash<QString, QString> Texts;
    bool Skin = false;
    bool Dialogs = true;
    QString Dialog_Answer;
    QString Dialog_Folder;
    QString Dialog_Name;
    bool Name_Due = false;
    std::vector<int> Name_Leads;
    std::vector<int> Sent;
    std::vector<int> Sent_Direct;
    std::vector<int> Pending;
    std::vector<int> Cylinders_Applied;
    std::vector<std::pair<int, QString>> Messages;
};

// A car-file module in memory: files are names in a set.
class Car_Files_In_Memory : public Car_File_Operations
{
public:
    QString Car_Folder() const override { return Folder; }
    QString Car_File_Name() const override { return Name; }
    // Cuts the four characters of ".cfg": "AB123.cfg" gives "AB123". Both "Default" and a bare
    // ".cfg" give an empty number.
    QString Car_Number() const override { return Name == "Default" ? QString() : Name.chopped(4); }
    bool Car_File_Chosen() const override { return Name != "Default" && Name != ".cfg"; }
    bool Set_Current_File(const QString& folder, const QString& file_name) override
    {
        Folder = folder;
        Name = file_name;
        ++Current_Set;
        return true;
    }
    void Take_File_Path(const QString& folder, const QString& file_name) override
    {
        // Keeps the path apart; the current Folder and Name do not change until Set_Current_File
        // is called.
        Load_Path = folder + "/" + file_name;
    }
    QString Load_Proposal() const override { return Name; }
    Outcome Check_Load(const QString&) const override { return {}; }
    Outcome Load_File() override
    {
        // Only counts; no configuration value is changed by a load.
        ++Loads;
        return {};
    }
    Outcome Save_File() override
    {
        ++Saves;
        // From now on Car_File_State finds this name and turns from blue to red, unless the number
        // is the controller's.
        Existing.insert(Name);
        return {};
    }
    State Car_File_State() const override
    {
        // Without a car number the state goes back as constructed, with no text chosen.
        State s;
        if (Car_Number().isEmpty())
            return s;
        s.Shown = true;
        // Checked before the existing files, so the controller's own number is green even when its
        // file is already saved. This comparison ignores case, while the lookup in Existing does
        // not.
        if (Car_Number().compare(Controller, Qt::CaseInsensitive) == 0) {
            s.Text_Key = "Error_CurrentWrite";
            s.Label_Colour = State::Green;
        } else if (Existing.contains(Name)) {
            s.Text_Key = "Error_ExistWrite";
            s.Label_Colour = State::Red;
        } else {
            s.Text_Key = "Error_NewWrite";
            s.Label_Colour = State::Blue;
        }
        return s;
    }
    bool Car_Number_Changed(QString& text) override
    {
        // The length is tested before the cut, as the result reports whether anything was lost.
        // "ABCDEFGHIJ" becomes "ABCDEFGH" in the caller's text, Name becomes "ABCDEFGH.cfg" and
        // true is returned. An empty text leaves ".cfg", the same name New_Client sets.
        const bool cut = text.size() > 8;
        text = text.left(8);
        Name = text + ".cfg";
        return cut;
    }
    void New_Client() override { Name = ".cfg"; }
    bool Client_Data_Unsaved() const override { return Unsaved; }
    void Stamp_Save_Date_And_ID() override { ++Stamps; }
    void Configuration_Transmission_Started() override { }

    QString Folder = "/cars";
    QString Name = "Default";
    QString Controller;
    QString Load_Path;
    QSet<QString> Existing;
    int Loads = 0;
    int Saves = 0;
    int Stamps = 0;
    int Current_Set = 0;
    bool Unsaved = false;
};

// The Configuration page of ViretoGAS on its own, at firmware 4.20 with the defaults, over the recorders above.
struct Configuration_Page_Fixture : ::testing::Test {
    Configuration_Page_Fixture()
    {
        // The firmware and the defaults are in place before Attach, so the page first meets them
        // complete. CFG_Show comes last, once the car files are attached too.
        Services.Firmware = 420;
        CFG_Set_Sensor_Defaults(Cfg, Program_Variant::ViretoGAS);
        CFG_Set_Defaults(Cfg, Default_Conditions(Program_Variant::ViretoGAS));
        Page.resize(1000, 650);
        Page.Attach(Cfg, Services);
        Page.Attach_Car_Files(&Files);
        Page.Editor().CFG_Show();
    }
    template <class T = QWidget> T* W(const char* name)
    {
        // A wrong name or type fails the test with that name but does not stop it, and null is
        // returned. Text, Step, Set_And_Run and Marked use the pointer at once, so they need a
        // control that exists.
        auto* w = Page.Control_As<T>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString Text(const char* edit) { return W<QLineEdit>(edit)->text(); }
    CFG_Up_Down* U(const char* name) { return W<CFG_Up_Down>(name); }
    void Step(const char* up_down, bool up) { U(up_down)->Step(up); }
    void Set_And_Run(const char* up_down, int position)
    {
        // The position comes first, because the editor is then told by name which control changed
        // and has to find the new value there.
        U(up_down)->Set_Position(position);
        Page.Editor().Member_Changed(QLatin1String(up_down));
    }
    // A control that never had the property counts as not marked.
    bool Marked(const char* name) { return W(name)->property("CFG_Marked").toBool(); }
    void Connect()
    {
        Services.Is_Connected = true;
        // Drops what was sent earlier, so Sent holds only items from after the connection.
        // Sent_Direct and Pending are kept.
        Services.Sent.clear();
    }

    // Page is declared last and so destroyed first, while the configuration, services and car
    // files it was attached to still exist.
    Configuration_Class Cfg;
    Configuration_Page_Services_Recorder Services;
    Car_Files_In_Memory Files;
    Configuration_Page Page { Program_Variant::ViretoGAS };
};
