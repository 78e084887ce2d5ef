#include "codec_fixture.h"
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
        EXPECT_EQ(f.Codec.Unpack_Temperature_Degrees(0x41, *word), degrees) << degrees;
    }
    // 30 C is written as the entry 29.9 (the later of two equally near entries); it reads as 30, not 29.
    const int word_30 = *f.Codec.Pack_Temperature_Parameter(0x41, 30);
    EXPECT_EQ(f.Codec.Unpack_Temperature(word_30), 299);
    EXPECT_EQ(f.Codec.Unpack_Temperature_Degrees(0x41, word_30), 30);
}
