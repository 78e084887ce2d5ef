/*
 * Runs the real program against an in-process controller emulator, so a test can act on the
 * diagram and check what reached the controller. Set-up plugs the emulator, starts the program,
 * waits for the link, then waits until both hold the same map. From there a test drags a node and
 * compares the two maps or reads the frames the emulator received. The accessors dereference the
 * program's pointers unchecked, so they rely on set-up having succeeded.
 */
#pragma once
#include "calibration/calibration_map.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_shapes.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include <cstdint>
#include <gtest/gtest.h>

// Sorvik connected to the emulator, its diagram showing the controller's map.
class Sorvik_Diagram_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Plug(
            emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port());
        Controller->State().Live_Frozen = true;
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
        ASSERT_TRUE(Program->Diagram && Program->Diagram->View);
        // The connection program reads the map: the diagram holds the controller's curve.
        const bool matched = test_support::Wait_Until([&] { return Emulator_Matches_Map(); }, 5000);
        if (!matched) {
            QString t = QString::fromLatin1(Controller->Received_Commands().toHex(' '));
            // Petrol is printed raw here, so a pair that differs by 32768 still counts as equal in
            // the comparison.
            for (int i = 0; i < 9; ++i)
                t += QStringLiteral(" | %1/%2 %3/%4")
                         .arg(Controller->State().Map[i].Petrol)
                         .arg(Controller->State().Map[i].Gas)
                         .arg(Map().CLB_Petrol_Points[i])
                         .arg(Map().CLB_Gas_Points[i]);
            ADD_FAILURE() << t.toStdString() << " n=" << Controller->State().Map_Point_Count();
        }
        ASSERT_TRUE(matched);
    }
    // Also runs when an assertion stopped set-up early; resetting an empty pointer does nothing.
    void TearDown() override { Program.reset(); }

    Diagram_View_3D& Diagram() { return *Program->Diagram->View; }
    const Calibration_Map_Class& Map() const { return Context.Calibration.Map; }
    bool Emulator_Matches_Map() const
    {
        const int n = Controller->State().Map_Point_Count();
        // CLB_Last_Point is an index, not a count: nine points match a last point of 8.
        if (n != Map().CLB_Last_Point + 1)
            return false;
        for (int i = 0; i < n; ++i) {
            const auto& p = Controller->State().Map[size_t(i)];
            // The top bit of petrol is masked off before comparing, so 0x8123 equals 0x0123; gas
            // must match in full.
            if (p.Gas != Map().CLB_Gas_Points[size_t(i)] || (p.Petrol & 0x7FFF) != Map().CLB_Petrol_Points[size_t(i)])
                return false;
        }
        return true;
    }
    // The last word written to a map code ('a' .. '~') in the map frames ('3': code, high byte, low byte, ...),
    // or -1.
    int Last_Word(uint8_t code) const
    {
        int word = -1;
        // Later frames overwrite earlier finds. Triples start at byte 2 and the frame's final byte
        // is left out: a 9-byte frame gives triples at 2 and 5. Bytes 0x01, 0x2C make 300.
        for (const QByteArray& f : Controller->Received_Frames())
            if (uint8_t(f[1]) == '3')
                for (int i = 2; i + 2 <= f.size() - 2; i += 3)
                    if (uint8_t(f[i]) == code)
                        word = uint8_t(f[i + 1]) << 8 | uint8_t(f[i + 2]);
        return word;
    }
    void Drag(int node, QPointF by)
    {
        Vector_Circle* c = Diagram().Node_Circles[size_t(node)];
        // The signals are emitted directly, without hit-testing; the offset is relative to the
        // press point.
        emit c->Mouse_Down(Qt::LeftButton, { 7, 7 });
        emit c->Mouse_Move(Qt::LeftButton, QPointF(7, 7) + by);
        emit c->Mouse_Up(Qt::LeftButton, QPointF(7, 7) + by);
    }
    // A fixed wait on the event loop.
    static void QTest_Wait(int ms)
    {
        // The condition never holds, so the full time passes, scaled by Test_Time, while events
        // are still handled.
        test_support::Wait_Until([] { return false; }, ms);
    }
};
