/*
 * Pins down the byte layout of binary payloads and the JSON form of an answer. packFields writes
 * each value big-endian in the width given beside it and appends optional data; readFields takes
 * the same widths and returns the numbers, or nothing when bytes are missing. Both ends must use
 * the same widths, as the payload doesn't carry them.
 */
#include "remote/transfers/FilePayloads.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarnwick::DirectTransfer {
namespace {

TEST(PackFields, AResendOfOneRangeIsTwentyTwoBytes)
{
    // The widths add up to 2 + 4 + 8 + 8 = 22 bytes, and 262,144 is 0x40000.
    const QByteArray payload = packFields({{1, 2}, {3, 4}, {0, 8}, {262'144, 8}});
    EXPECT_EQ(payload, QByteArray::fromHex("0001" "00000003" "0000000000000000" "0000000000040000"));
    EXPECT_EQ(payload.size(), 22);
    // Reading just the leading count works on the full payload, so a reader can learn the number
    // of ranges before it asks for them.
    const std::optional<QList<qint64>> count = readFields(payload, {2});
    ASSERT_TRUE(count);
    EXPECT_EQ(*count, QList<qint64>{1});
    EXPECT_EQ(readFields(payload, {2, 4, 8, 8}), (QList<qint64>{1, 3, 0, 262'144}));
}

TEST(PackFields, AResentChunkCarriesFlagIndexAndOffsetBeforeItsData)
{
    const QByteArray piece = "file bytes";
    const QByteArray payload = packFields({{1, 1}, {2, 4}, {0, 8}}, piece);
    EXPECT_EQ(payload, QByteArray::fromHex("01" "00000002" "0000000000000000") + piece);
    EXPECT_EQ(readFields(payload, {1, 4, 8}), (QList<qint64>{1, 2, 0}));
    // The header takes 1 + 4 + 8 = 13 bytes, so the file data starts at byte 13.
    EXPECT_EQ(payload.sliced(13), piece);
}

TEST(PackFields, ValuesWiderThanTheirFieldKeepTheirLowestBytes)
{
    // 300 is 0x12c; one byte keeps 0x2c and drops the rest without an error.
    EXPECT_EQ(packFields({{300, 1}}), QByteArray::fromHex("2c"));
    EXPECT_EQ(packFields({{0x1'0000'0001ULL, 4}}), QByteArray::fromHex("00000001"));
    EXPECT_EQ(packFields({{7, 4}}), QByteArray::fromHex("00000007"));
}

TEST(PackFields, ReadFieldsWantsEveryByteIgnoresTheRestAndReadsTheTopBitAsSign)
{
    const QByteArray done = QByteArray::fromHex("00000009");
    EXPECT_FALSE(readFields(done.first(3), {4}));
    // Five bytes cannot fill 2 + 4, and no partial result is given for the field that did fit.
    EXPECT_FALSE(readFields(QByteArray::fromHex("0001000000"), {2, 4}));
    EXPECT_EQ(readFields(done + "trailing", {4}), QList<qint64>{9});
    EXPECT_EQ(readFields({}, {}), QList<qint64>{});
    // Only a full 8-byte field can turn negative; the same bits in 4 bytes stay 4,294,967,295.
    EXPECT_EQ(readFields(QByteArray::fromHex("ffffffffffffffff"), {8}), QList<qint64>{-1});
    EXPECT_EQ(readFields(QByteArray::fromHex("8000000000000000"), {8}), QList<qint64>{std::numeric_limits<qint64>::min()});
    EXPECT_EQ(readFields(QByteArray::fromHex("ffffffff"), {4}), QList<qint64>{0xffffffffLL});
}

TEST(PackFields, AnswersRoundTripAndAMistypedAnswerIsUnreadable)
{
    const Answer accepted{true, {5'000, 1 << 20, 0}};
    EXPECT_EQ(answerFromJson(answerJson(accepted)), accepted);
    EXPECT_EQ(answerFromJson(R"({"accept":false,"have":[]})"), (Answer{false, {}}));
    // Both keys are required and types are not converted: 1 is no boolean, 1.5 is no whole number,
    // "1" is no number, and the outer value must be an object.
    for (const char* text : {R"({"have":[]})", R"({"accept":true})", R"({"accept":1,"have":[]})",
                             R"({"accept":true,"have":[1.5]})", R"({"accept":true,"have":["1"]})", "[]"})
        EXPECT_FALSE(answerFromJson(text)) << text;
}

} // namespace
} // namespace tarnwick::DirectTransfer
