/*
 * Drives the input wizard without a window: first the step machine, then the keys written into a
 * car file, then the rules for single inputs. Start picks step 1 or 2, Next and Back move
 * Input_Step and set the enabled flags, and the returned Input_Move tells the caller what to
 * request, save or transmit. With a controller, the last step waits until Saved or Wait_Timed_Out
 * ends the wait. The file tests pass in functions for comment text and encoding.
 */
#include "config/configuration.h"
#include "config/input_wizard.h"
#include "config/key_file.h"
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace
{

// Walks a fresh wizard from the start with the given link state to the last step.
Input_Wizard Walk_To_Last(bool connected, int* transmits)
{
    Input_Wizard wizard;
    wizard.Start(connected, true);
    // Without a controller the wizard starts at step 1, where Next is refused until the engine
    // runs; the loop below would then never end.
    if (!connected)
        wizard.Engine_State(true);
    while (wizard.Input_Step < Input_Step_Last) {
        const Input_Move move = wizard.Next(connected, 4);
        *transmits += move.Transmit ? 1 : 0;
    }
    return wizard;
}

QByteArray Latin1(const QString& text)
{
    return text.toLatin1();
}

} // namespace

TEST(Input_Wizard_Steps, StartSkipsStepOneOnlyWithARunningConnectedEngine)
{
    // Step 1 waits for a running engine, so it is skipped only when a controller is connected and
    // the engine runs; the mode request is then due at once and Next is open.
    const struct {
        bool Connected, Running;
        int Step, Request;
        bool Next;
    } table[] = {
        { true, true, 2, int(Input_Request_Mode), true },
        { true, false, 1, 0, false },
        { false, true, 1, 0, false },
        { false, false, 1, 0, false },
    };
    for (const auto& row : table) {
        Input_Wizard wizard;
        const Input_Move move = wizard.Start(row.Connected, row.Running);
        EXPECT_EQ(wizard.Input_Step, row.Step) << row.Connected << row.Running;
        EXPECT_EQ(int(move.Pending_Request), row.Request);
        EXPECT_EQ(wizard.Next_Enabled, row.Next);
        EXPECT_FALSE(wizard.Back_Enabled);
    }
}

TEST(Input_Wizard_Steps, NextOnStepOneFollowsTheEngine)
{
    Input_Wizard wizard;
    wizard.Start(false, false);
    // A refused Next leaves the step unchanged and returns Save_Up_To 0, so there is nothing to
    // save.
    EXPECT_EQ(wizard.Next(false, 1).Save_Up_To, 0);
    EXPECT_EQ(wizard.Input_Step, 1);
    wizard.Engine_State(true);
    EXPECT_TRUE(wizard.Next_Enabled);
    wizard.Engine_State(false);
    EXPECT_FALSE(wizard.Next_Enabled);
    wizard.Engine_State(true);
    // Arriving at step 2 outside petrol mode asks for the mode request; in petrol it does not.
    EXPECT_EQ(wizard.Next(true, 4).Pending_Request, Input_Request_Mode);
    EXPECT_EQ(wizard.Input_Step, 2);
    // Beyond step 1 the engine no longer governs Next.
    wizard.Engine_State(false);
    EXPECT_TRUE(wizard.Next_Enabled);
    wizard.Back();
    EXPECT_EQ(wizard.Input_Step, 1);
    EXPECT_FALSE(wizard.Back_Enabled);
    EXPECT_EQ(wizard.Next(true, 1).Pending_Request, Request_Code::None);
}

TEST(Input_Wizard_Steps, BackFromTheStartAtStepTwoReachesStepOne)
{
    Input_Wizard wizard;
    wizard.Start(true, true);
    wizard.Back(); // disabled at the start
    EXPECT_EQ(wizard.Input_Step, 2);
    wizard.Next(true, 1);
    wizard.Back();
    // Goes below the step the wizard started on: 3 to 2, then 2 to 1. Next is enabled there
    // because Start was told that the engine runs.
    wizard.Back();
    EXPECT_EQ(wizard.Input_Step, 1);
    EXPECT_FALSE(wizard.Back_Enabled);
    EXPECT_TRUE(wizard.Next_Enabled);
}

TEST(Input_Wizard_Steps, EveryNextSavesTheStepsUpToTheOneLeft)
{
    Input_Wizard wizard;
    wizard.Start(true, true);
    for (int step = 2; step < Input_Step_Last; ++step) {
        const Input_Move move = wizard.Next(true, 1);
        // Save_Up_To is the step just left, not the one reached: moving from 2 to 3 saves the
        // steps up to 2.
        EXPECT_EQ(move.Save_Up_To, step);
        EXPECT_EQ(wizard.Input_Step, step + 1);
    }
    EXPECT_EQ(wizard.Next(true, 1).Save_Up_To, 0) << "no step after the last";
}

TEST(Input_Wizard_Steps, LastStepTransmitsOnceAndWaitsForTheSave)
{
    int transmits = 0;
    Input_Wizard wizard = Walk_To_Last(true, &transmits);
    EXPECT_EQ(transmits, 1);
    EXPECT_TRUE(wizard.Waiting_Save);
    EXPECT_FALSE(wizard.Next_Enabled);
    EXPECT_FALSE(wizard.Start_ACB_Enabled);
    EXPECT_FALSE(wizard.Back_Enabled);
    EXPECT_FALSE(wizard.Cancel_Enabled);

    // Copies let both ends of the wait begin from the same state, since Saved and Wait_Timed_Out
    // change the wizard they are called on.
    Input_Wizard confirmed = wizard;
    confirmed.Saved(true);
    EXPECT_TRUE(confirmed.Start_ACB_Enabled);
    EXPECT_TRUE(confirmed.Back_Enabled);
    EXPECT_TRUE(confirmed.Cancel_Enabled);
    EXPECT_FALSE(confirmed.Waiting_Save);

    Input_Wizard timed_out = wizard;
    // A time-out frees Back and Cancel but not the run, as the save has not been confirmed.
    timed_out.Wait_Timed_Out();
    EXPECT_FALSE(timed_out.Start_ACB_Enabled);
    EXPECT_TRUE(timed_out.Back_Enabled);
    EXPECT_TRUE(timed_out.Cancel_Enabled);
    // A confirmation after the time-out still enables the run.
    timed_out.Saved(true);
    EXPECT_TRUE(timed_out.Start_ACB_Enabled);
}

TEST(Input_Wizard_Steps, LastStepWithoutControllerSendsNothingAndKeepsBackAndCancel)
{
    int transmits = 0;
    Input_Wizard wizard = Walk_To_Last(false, &transmits);
    EXPECT_EQ(transmits, 0);
    EXPECT_TRUE(wizard.Back_Enabled);
    EXPECT_TRUE(wizard.Cancel_Enabled);
    wizard.Saved(false);
    EXPECT_FALSE(wizard.Start_ACB_Enabled);
}

TEST(Input_Wizard_Steps, CancelReadsTheConfigurationBackByFirmware)
{
    // The rows stand on both sides of the changes at 155, 200 and 220. The code returns to 3 for
    // 200 to 219, so a check for a single minimum version would not be enough.
    const std::pair<int, int> table[] = {
        { 154, 3 },
        { 155, 18 },
        { 199, 18 },
        { 200, 3 },
        { 219, 3 },
        { 220, 18 },
        { 300, 18 },
    };
    for (const auto& [firmware, code] : table) {
        Input_Wizard wizard;
        wizard.Car_File_Set = true;
        EXPECT_EQ(int(wizard.Cancel(true, firmware)), code) << firmware;
        EXPECT_FALSE(wizard.Car_File_Set);
        EXPECT_EQ(wizard.Cancel(false, firmware), Request_Code::None) << "nothing to read without a controller";
    }
}

TEST(Input_Wizard_Steps, TransferFailureStepsBack)
{
    Input_Wizard wizard;
    wizard.Start(true, true);
    wizard.Next(true, 1);
    // From step 3 two failures lead back to step 1; a third changes nothing, as there is no step
    // below it.
    wizard.Transfer_Failed();
    EXPECT_EQ(wizard.Input_Step, 2);
    wizard.Transfer_Failed();
    EXPECT_EQ(wizard.Input_Step, 1);
    EXPECT_FALSE(wizard.Back_Enabled);
    EXPECT_TRUE(wizard.Next_Enabled);
    wizard.Transfer_Failed();
    EXPECT_EQ(wizard.Input_Step, 1);
}

TEST(Input_Wizard_Files, StepKeysGoIntoTheCarFileWithTheirComments)
{
    Configuration_Class config;
    config.Car_Model = QStringLiteral("Astra");
    config.Car_Comments = Store_Comments(QStringLiteral("one\ntwo"));
    config.LPG_on = false;
    config.Polarity_Pulse = true;
    config.PG_Temper = 35;
    config.Pressure_1_Bar = 1315;
    Key_File file;
    file.Key_File_Parse("Car_Model                    Old {old}\r\nReply_Delay                  60 {x}\r\n");
    // Writes steps 1 to 12. The first function receives the comment key, such as Car_Model_Rem,
    // and returns its text; the second turns text into the bytes of the file.
    Input_Write_Step_Keys(
        file, config, 12, [](const QString& key) { return key.toLatin1() + " text"; }, Latin1);
    const QByteArray text = file.Key_File_Text();
    // The key column is 29 wide; the old entry is replaced in place, the foreign one stays.
    EXPECT_TRUE(text.startsWith("Car_Model                    Astra {Car_Model_Rem text}\r\n")) << text.constData();
    // Key_File_Find also loads the entry it finds, so Key_File_Value has to be read after this
    // call.
    EXPECT_TRUE(file.Key_File_Find("Reply_Delay"));
    EXPECT_EQ(file.Key_File_Value, "60");
    EXPECT_TRUE(text.contains("LPG_on                       False {LPG_on_Rem text}\r\n"));
    EXPECT_TRUE(text.contains("Polarity_Pulse               True {"));
    EXPECT_TRUE(text.contains("PG_Temper                    35 {"));
    EXPECT_TRUE(text.contains("Pressure_1_Bar               1315 {"));
    EXPECT_TRUE(text.contains("Car_Comments                 one\x1D\x1Atwo {"));
    QStringList expected;
    for (int step = 1; step <= 12; ++step)
        expected += Input_Step_Keys(step);
    for (const QString& key : expected)
        EXPECT_TRUE(file.Key_File_Find(key.toLatin1())) << qPrintable(key);
    // The extra entry is Reply_Delay, which belongs to no step; Car_Model was there before and
    // must not appear twice.
    EXPECT_EQ(file.Key_File_Keys.size(), expected.size() + 1);
}

TEST(Input_Wizard_Files, OnlyTheStepsReachedAreWritten)
{
    Configuration_Class config;
    Key_File file;
    file.Key_File_Parse(QByteArray());
    Input_Write_Step_Keys(
        file, config, 4, [](const QString&) { return QByteArray(); }, Latin1);
    // Steps 1 and 4 have no keys, so writing up to step 4 gives only those of steps 2 and 3.
    EXPECT_EQ(file.Key_File_Keys.size(), Input_Step_Keys(2).size() + Input_Step_Keys(3).size());
    EXPECT_FALSE(file.Key_File_Find("RPM_Source"));
    for (int step : { 1, 4, 13 })
        EXPECT_TRUE(Input_Step_Keys(step).isEmpty()) << step;
}

TEST(Input_Wizard_Rules, CarNumbersAreCutAndRefused)
{
    const auto utf8 = [](const QString& text) { return text.toUtf8(); };
    const auto cp1251 = [](const QString& text) {
        QStringEncoder encoder("windows-1251");
        // encode() returns a proxy that converts later and refers to the encoder, so it is turned
        // into a QByteArray here, while the local encoder still exists.
        return QByteArray(encoder.encode(text));
    };
    // The limit is 8 bytes in the chosen encoding, so AB123CDEF loses its last letter. Refusing
    // differs from cutting: a forbidden character keeps the old number, while an overlong text is
    // shortened. One dot is accepted, two in a row are not.
    const struct {
        const char* Typed;
        const char* Kept;
        bool Refused, Cut;
        bool Single_Byte;
    } table[] = {
        { "AB123CD", "AB123CD", false, false, false },
        { "AB123CDEF", "AB123CDE", false, true, false },
        { "", "", false, false, false },
        { "AB/12", "old", true, false, false },
        { "A\\B", "old", true, false, false },
        { "..", "old", true, false, false },
        { "a..b", "old", true, false, false },
        { "A:B", "old", true, false, false },
        { "A*B", "old", true, false, false },
        { "A?B", "old", true, false, false },
        { "A\"B", "old", true, false, false },
        { "A<B", "old", true, false, false },
        { "A|B", "old", true, false, false },
        { "A\tB", "old", true, false, false },
        { "A.B", "A.B", false, false, false },
        // Eight Cyrillic letters are 16 bytes in UTF-8 but 8 in the single-byte code page.
        { "АБВГДЕЖЗ", "АБВГ", false, true, false },
        { "АБВГДЕЖЗИ", "АБВГДЕЖЗ", false, true, true },
    };
    for (const auto& row : table) {
        const QString typed = QString::fromUtf8(row.Typed);
        const Car_Number_Check check = row.Single_Byte ? Check_Car_Number(QStringLiteral("old"), typed, cp1251)
                                                       : Check_Car_Number(QStringLiteral("old"), typed, utf8);
        EXPECT_EQ(check.Text, QString::fromUtf8(row.Kept)) << row.Typed;
        EXPECT_EQ(check.Refused, row.Refused) << row.Typed;
        EXPECT_EQ(check.Cut, row.Cut) << row.Typed;
    }
}

TEST(Input_Wizard_Rules, SensitivitySteps)
{
    // The step is 10 from 10 to 300 and 50 above, with single steps just below 10. At 300 the
    // direction decides: 350 up, 290 down. The ends 5 and 2000 hold, so 1990 goes to 2000.
    const struct {
        int From;
        bool Up;
        int To;
    } table[] = {
        { 9, true, 10 },
        { 10, true, 20 },
        { 290, true, 300 },
        { 300, true, 350 },
        { 350, false, 300 },
        { 300, false, 290 },
        { 20, false, 10 },
        { 10, false, 9 },
        { 5, false, 5 },
        { 1990, true, 2000 },
        { 2000, true, 2000 },
    };
    for (const auto& row : table)
        EXPECT_EQ(RPM_Sensitiv_Step(row.From, row.Up), row.To) << row.From << (row.Up ? " up" : " down");
}

TEST(Input_Wizard_Rules, TemperaturesPushEachOtherApart)
{
    // Petrol-to-gas must stay above the vaporizer temperature. The stepped one takes its new
    // value, and on a collision the other moves 5 away: stepping 25 down to 20 onto 20 pushes the
    // vaporizer to 15. Where the other has no room left, Refused is set and both keep their old
    // values.
    const struct {
        bool Vaporizer; // which one the fitter steps
        int PG, Vap, New;
        Temperature_Pair Expected;
    } table[] = {
        { false, 30, 20, 25, { 25, 20, false } },
        { false, 25, 20, 20, { 20, 15, false } }, // petrol-to-gas onto the vaporizer's: vaporizer one step down
        { true, 30, 20, 25, { 30, 25, false } },
        { true, 30, 25, 30, { 35, 30, false } }, // vaporizer onto petrol-to-gas: that one step up
        { true, 110, 105, 110, { 110, 105, true } }, // top of the range: refused
        { false, 10, 0, 5, { 5, 0, false } },
        { false, 10, 5, 5, { 5, 0, false } },
    };
    for (const auto& row : table) {
        const Temperature_Pair pair
            = row.Vaporizer ? Step_GP_TempVap(row.PG, row.Vap, row.New) : Step_PG_Temper(row.PG, row.Vap, row.New);
        EXPECT_EQ(pair.PG_Temper, row.Expected.PG_Temper) << row.PG << " " << row.Vap << " " << row.New;
        EXPECT_EQ(pair.GP_TempVap, row.Expected.GP_TempVap) << row.PG << " " << row.Vap << " " << row.New;
        EXPECT_EQ(pair.Refused, row.Expected.Refused) << row.PG << " " << row.Vap << " " << row.New;
        EXPECT_NE(pair.PG_Temper, pair.GP_TempVap);
    }
}

TEST(Input_Wizard_Rules, PolarityKeepsExactlyOneBox)
{
    // Plus is the current polarity, Box_Plus tells which box was clicked, and Checked is the state
    // that box has after the click.
    const struct {
        bool Plus, Box_Plus, Checked, Result;
    } table[] = {
        { false, true, true, true }, // plus ticked
        { true, false, true, false }, // minus ticked
        { true, true, false, true }, // the ticked plus unticked: stays
        { false, false, false, false }, // the ticked minus unticked: stays
    };
    for (const auto& row : table)
        EXPECT_EQ(Polarity_After_Toggle(row.Plus, row.Box_Plus, row.Checked), row.Result);
}

TEST(Input_Wizard_Rules, FirmwareEnabling)
{
    // The rows sit on both sides of the thresholds 200, 205 and 224; each later feature comes on
    // top of the earlier ones.
    const struct {
        int Firmware;
        bool Plus, Delay, Preheating;
    } table[] = {
        { 199, false, false, false },
        { 200, true, false, false },
        { 204, true, false, false },
        { 205, true, true, false },
        { 223, true, true, false },
        { 224, true, true, true },
    };
    for (const auto& row : table) {
        const Input_Firmware_Enabling e = Input_Enabling_For(row.Firmware);
        EXPECT_EQ(e.Non_Sequential_And_Plus, row.Plus) << row.Firmware;
        EXPECT_EQ(e.PG_Delay, row.Delay) << row.Firmware;
        EXPECT_EQ(e.Preheating, row.Preheating) << row.Firmware;
    }
}

TEST(Input_Wizard_Rules, PolarityPicturesFollowThePulse)
{
    // The minus picture is the plus one with y 10 and 40 exchanged. As y grows downward in Qt, 10
    // is the high level; the pulse lies between x 30 and 50, and the line runs on to the given
    // width of 110.
    const std::vector<QPoint> plus { { 0, 40 }, { 30, 40 }, { 30, 10 }, { 50, 10 }, { 50, 40 }, { 110, 40 } };
    const std::vector<QPoint> minus { { 0, 10 }, { 30, 10 }, { 30, 40 }, { 50, 40 }, { 50, 10 }, { 110, 10 } };
    EXPECT_EQ(Polarity_Pulse_Points(true, 110), plus);
    EXPECT_EQ(Polarity_Pulse_Points(false, 110), minus);
}

TEST(Input_Wizard_Rules, NonDefaultSwitchOverValuesAreMarked)
{
    Configuration_Class config;
    config.PG_Temper = 30;
    config.PG_Pressure = 6;
    config.PG_RPM = 600;
    config.PG_Time = 20;
    config.PG_Delay = 5;
    config.GP_Pressure = 5;
    config.GP_Time = 10;
    config.PG_Preheating_ms = 10;
    config.GP_TempVap = 20;
    EXPECT_TRUE(Input_Non_Default_Keys(config, true, true).isEmpty());
    config.PG_RPM = 700;
    config.GP_Time = 11;
    config.PG_Preheating_ms = 12;
    config.GP_TempVap = 25;
    EXPECT_EQ(Input_Non_Default_Keys(config, true, true),
        QStringList({ "PG_RPM", "GP_Time", "PG_Preheating_ms", "GP_TempVap" }));
    // Disabled editors are never marked.
    EXPECT_EQ(Input_Non_Default_Keys(config, false, false), QStringList({ "PG_RPM", "GP_Time" }));
}

TEST(Input_Wizard_Rules, CommentsRoundTrip)
{
    // A hex escape takes in all hex digits that follow, so these literals work because the next
    // letter, s, is not one; a word starting with a to f or a digit would need a split literal.
    EXPECT_EQ(Store_Comments(QStringLiteral("first\nsecond")), QStringLiteral("first\x1D\x1Asecond"));
    EXPECT_EQ(Store_Comments(QStringLiteral("first\r\nsecond")), QStringLiteral("first\x1D\x1Asecond"));
    EXPECT_EQ(Load_Comments(QStringLiteral("first\x1D\x1Asecond")), QStringLiteral("first\nsecond"));
    // Text with \r\n comes back with \n alone, so only \n is used here, along with an empty text,
    // a blank line and letters outside ASCII.
    for (const char* text : { "", "one", "one\ntwo\n\nthree", "\n", "ä\nö" }) {
        const QString memo = QString::fromUtf8(text);
        EXPECT_FALSE(Store_Comments(memo).contains(QLatin1Char('\n')));
        EXPECT_EQ(Load_Comments(Store_Comments(memo)), memo) << text;
    }
}
