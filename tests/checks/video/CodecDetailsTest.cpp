#include "checks/video/CodecDetails.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {
namespace {

// An avcC record: version 1, profile, compatibility, level, the length
// size byte, one sequence and one picture parameter set of a few bytes,
// then `extension`.
QByteArray avc(uint8_t profile, uint8_t level, const QByteArray& extension)
{
    QByteArray record = QByteArray::fromHex("01") + char(profile) + char(0) + char(level) + QByteArray::fromHex("FF");
    record += QByteArray::fromHex("E1" "0004" "67640028");  // one SPS of 4 bytes
    record += QByteArray::fromHex("01" "0003" "68EE3C");    // one PPS of 3 bytes
    return record + extension;
}

// An hvcC record of 23 bytes with the profile byte, level byte, chroma
// format and depth.
QByteArray hevc(uint8_t profileByte, uint8_t level, uint8_t chroma, uint8_t depthMinus8)
{
    QByteArray record(23, '\0');
    record[0] = 1;
    record[1] = char(profileByte);
    record[12] = char(level);
    record[16] = char(0xFC | chroma);
    record[17] = char(0xF8 | depthMinus8);
    return record;
}

TEST(CodecDetailsTest, HighProfileRecordsCarryChromaAndDepth)
{
    const CodecDetails high422{u"High"_s, u"4.1"_s, u"4:2:2"_s, 10};
    EXPECT_EQ(avcDetails(avc(100, 41, QByteArray::fromHex("FEFAFA"))), high422);
    EXPECT_EQ(avcDetails(avc(83, 30, QByteArray::fromHex("FFF9F9"))),
              (CodecDetails{u"profile 83"_s, u"3.0"_s, u"4:4:4"_s, 9}))
        << "83 carries the extension and has no name";
}

TEST(CodecDetailsTest, OtherRecordsGiveTheirDefaults)
{
    const struct {
        const char* what;
        QByteArray record;
        CodecDetails details;
    } cases[] = {
        {"Main never reads the extension", avc(77, 31, QByteArray::fromHex("FEFAFA")),
         {u"Main"_s, u"3.1"_s, u"4:2:0"_s, 8}},
        {"extension of two bytes", avc(110, 9, QByteArray::fromHex("FEFA")), {u"High 10"_s, u"0.9"_s, u"4:2:0"_s, 8}},
        {"cut picture set", avc(122, 40, {}).left(14), {u"High 4:2:2"_s, u"4.0"_s, u"4:2:0"_s, 8}},
        {"cut sequence set", avc(244, 52, {}).left(8), {u"High 4:4:4"_s, u"5.2"_s, u"4:2:0"_s, 8}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(avcDetails(each.record), each.details) << each.what;
}

TEST(CodecDetailsTest, ShortOrOtherVersionsAreNoRecord)
{
    EXPECT_EQ(avcDetails(avc(100, 41, {}).left(6)), std::nullopt);
    QByteArray version0 = avc(100, 41, QByteArray::fromHex("FEFAFA"));
    version0[0] = 0;
    EXPECT_EQ(avcDetails(version0), std::nullopt);
    EXPECT_EQ(hevcDetails(hevc(1, 93, 1, 0).left(22)), std::nullopt);
    QByteArray hevc0 = hevc(1, 93, 1, 0);
    hevc0[0] = 0;
    EXPECT_EQ(hevcDetails(hevc0), std::nullopt);
}

TEST(CodecDetailsTest, HevcRecordsGiveProfileTierLevelChromaAndDepth)
{
    const struct {
        QByteArray record;
        CodecDetails details;
    } cases[] = {
        {hevc(0x01, 123, 1, 0), {u"Main"_s, u"4.1"_s, u"4:2:0"_s, 8}},
        {hevc(0x02, 150, 1, 2), {u"Main 10"_s, u"5"_s, u"4:2:0"_s, 10}},
        {hevc(0x22, 180, 1, 2), {u"Main 10 (High tier)"_s, u"6"_s, u"4:2:0"_s, 10}},
        {hevc(0x04, 153, 2, 4), {u"RExt"_s, u"5.1"_s, u"4:2:2"_s, 12}},
        {hevc(0x09, 90, 0, 0), {u"profile 9"_s, u"3"_s, u"4:0:0"_s, 8}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(hevcDetails(each.record), each.details) << each.details.profile->toStdString();
}

TEST(CodecDetailsTest, EveryCutOfARecordStaysInsideIt)
{
    // The readers see only the bytes they are given: a copy cut anywhere
    // holds no more than its own length, so a read past it would be caught
    // by the sanitizers.
    const QByteArray whole = avc(100, 41, QByteArray::fromHex("FEFAFA"));
    for (qsizetype length = 0; length <= whole.size(); ++length) {
        const QByteArray cut(whole.constData(), length);
        const std::optional<CodecDetails> details = avcDetails(cut);
        EXPECT_EQ(details.has_value(), length >= 7) << length;
    }
    const QByteArray record = hevc(0x22, 180, 1, 2);
    for (qsizetype length = 0; length <= record.size(); ++length)
        EXPECT_EQ(hevcDetails(QByteArray(record.constData(), length)).has_value(), length >= 23) << length;
}

} // namespace
} // namespace tarnwick::VideoPreflight
