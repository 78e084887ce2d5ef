#pragma once
#include "controller_emulator/controller_emulator.h"
#include "hex_file_builder.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "program/program_link.h"
#include "test_support.h"
#include <QDir>
#include <functional>
#include <gtest/gtest.h>

// A program of the family (its started fixture as `Fixture`) against a controller that sits in its loader, the
// loader window open on the HEX folder, which holds one intact firmware file.
template <typename Fixture> class Hostile_Loader : public Fixture
{
protected:
    // The settings name the plugged port with `settings_lines` after it; `open` opens the loader window.
    void Start_On_Loader(const QByteArray& settings_lines, const std::function<void()>& open)
    {
        ASSERT_TRUE(this->Plug(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted))
            << this->Plug_Error.toStdString();
        this->Controller->State().Loader_Device_Letter = 'E';
        this->Controller->Reboot_Into_Loader();
        Hex_File_Builder file('E');
        file.Program(2, 12).Info("Dunmar", "2014.03.25", "4.49").Program(3, 40);
        Good = file.Bytes;
        ASSERT_TRUE(QDir(this->Base.path()).mkpath(QStringLiteral("HEX")));
        ASSERT_TRUE(file.Write(Good_Path()));
        ASSERT_TRUE(this->Name_Port(settings_lines));
        this->Start_Program();
        open();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Loader().Loader_Connected_Mark(); }, 20000));
        ASSERT_TRUE(Listed());
    }
    void TearDown() override { this->Program.reset(); }
    Firmware_Loader& Loader() { return this->Context.Link_Owner->Firmware()->Loader(); }
    QString Good_Path() const { return this->Base.filePath(QStringLiteral("HEX/dunmar449.hex")); }
    // The list is filled: only the intact file is in it.
    bool Listed()
    {
        return test_support::Wait_Until(
            [&] {
                return !Loader().List_Timer().Enabled() && Loader().View().Files.size() == 1
                    && Loader().View().Files[0].File_Name == QStringLiteral("dunmar449.hex");
            },
            15000);
    }
    // Record headers the controller's loader received.
    int Headers_Received() const
    {
        int count = 0;
        for (const QByteArray& frame : this->Controller->Received_Frames())
            count += frame.size() > 1 && uint8_t(frame[0]) == 0xF1 && uint8_t(frame[1]) == 0x83;
        return count;
    }

    QByteArray Good;
};
