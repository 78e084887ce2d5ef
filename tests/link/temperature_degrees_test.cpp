#include "codec_fixture.h"
#include "link/parameter_decoders.h"
#include <QDataStream>
#include <QFile>
#include <gtest/gtest.h>

// A sensor table whose entries do not fall on whole degrees (0.186 degrees apart, truncated to tenths): every
// temperature the program writes reads back as the same degrees, to the nearest, also below zero.
TEST(Temperature_Degrees, AWrittenTemperatureReadsBackUnchanged)
{
    Codec_Fixture f(448);
    {
        QFile table(f.Temperatures.Path());
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        QDataStream out(&table);
        out.setByteOrder(QDataStream::LittleEndian);
        for (int i = 0; i < 1024; ++i)
            out << qint16(1500 - i * 1900 / 1023);
    }
    for (int degrees = -40; degrees <= 150; ++degrees) {
        const std::optional<int> word = f.Codec.Pack_Temperature_Parameter(0x41, degrees);
        ASSERT_TRUE(word.has_value());
        EXPECT_EQ(f.Codec.Unpack_Temperature_Degrees(0x41, *word), std::optional<int>(degrees)) << degrees;
    }
    // 30 C is written as the entry 29.9 (the later of two equally near entries); it reads as 30, not 29.
    const int word_30 = *f.Codec.Pack_Temperature_Parameter(0x41, 30);
    EXPECT_EQ(f.Codec.Unpack_Temperature(word_30), 299);
    EXPECT_EQ(f.Codec.Unpack_Temperature_Degrees(0x41, word_30), std::optional<int>(30));
}

namespace
{

class Recording_Temperature_Listener : public Temperature_Table_Listener
{
public:
    void Temperature_Table_Missing(const QString&) override { ++Missing; }
    void Temperature_Table_Found() override { ++Found; }
    void Temperature_Write_Refused(const QString&) override { ++Refused; }
    int Missing = 0;
    int Found = 0;
    int Refused = 0;
};

} // namespace

// Without the table no temperature reply changes the configuration: the five temperature members keep what the car
// file or the fitter gave them (0 is no temperature), a write sends back the controller's own code or nothing, and
// the loss is told once until the table returns.
TEST(Temperature_Degrees, WithoutTheTableTheConfigurationKeepsItsTemperaturesAndTheLossIsToldOnce)
{
    Codec_Fixture f(448);
    Recording_Temperature_Listener listener;
    f.Temperatures.Set_Listener(&listener);
    ASSERT_TRUE(QFile::rename(f.Temperatures.Path(), f.Temperatures.Path() + QStringLiteral(".away")));
    struct Case {
        uint8_t Code;
        int Configuration_Class::*Field;
    };
    const Case cases[] = {
        { 0x41, &Configuration_Class::PG_Temper },
        { 0x5B, &Configuration_Class::SaveMap_TempVap },
        { 0x95, &Configuration_Class::Supp_TempGas },
        { 0x9C, &Configuration_Class::GP_TempVap },
        { 0x9E, &Configuration_Class::Inject_AutoTempGas },
    };
    int value = 31;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Code));
        f.Config.*c.Field = ++value;
        EXPECT_FALSE(f.Codec.Pack_Temperature_Parameter(c.Code, value).has_value()) << "no code known: nothing sent";
        ASSERT_TRUE(Decode_Parameter(f.Codec, c.Code, 0x01, 0x40));
        EXPECT_EQ(f.Config.*c.Field, value);
        // The controller's own code goes back unchanged, whatever the editor holds.
        const std::optional<int> word = f.Codec.Pack_Temperature_Parameter(c.Code, value + 10);
        ASSERT_TRUE(word.has_value());
        EXPECT_EQ(*word, f.Codec.Low_First() ? 0x4001 : 0x0140);
    }
    EXPECT_EQ(listener.Missing, 1);
    EXPECT_EQ(listener.Refused, int(std::size(cases)));
    EXPECT_EQ(f.Codec.Unpack_Temperature_Degrees(0x41, 0x140), std::nullopt);

    ASSERT_TRUE(QFile::rename(f.Temperatures.Path() + QStringLiteral(".away"), f.Temperatures.Path()));
    ASSERT_TRUE(Decode_Parameter(f.Codec, 0x41, 0x00, 0x00));
    EXPECT_EQ(f.Config.PG_Temper, 150);
    EXPECT_EQ(listener.Found, 1);
    ASSERT_TRUE(QFile::remove(f.Temperatures.Path()));
    f.Codec.Unpack_Temperature(0);
    EXPECT_EQ(listener.Missing, 2) << "a new loss is told again";
}
