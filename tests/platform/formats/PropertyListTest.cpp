/*
 * Pins down how property lists are read and written. A value tree is written to binary form and
 * read back, and an XML list made by hand is read both as it is and after conversion to binary, so
 * both readers must give one QVariant. Input that can't be read and values that can't be written
 * both give nullopt instead of a partial result.
 */
#include "platform/formats/PropertyList.h"

#include "support/PlistFixtures.h"

#include <QDateTime>
#include <QUrl>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class PropertyListTest : public test::TempFolderTest {};

TEST_F(PropertyListTest, EveryKindOfValueSurvivesTheBinaryForm)
{
    // 2^40 needs more than 32 bits. Binary dates count seconds from the start of 2001, so "before"
    // is stored as a negative number, -31665600. The byte array is built with its length because
    // it starts with a zero byte.
    const QVariantMap tree{
        {"text", QString("Grüße\nzwei Zeilen")},
        {"count", qint64(-42)},
        {"large", qint64(1) << 40},
        {"ratio", 0.25},
        {"flag", true},
        {"when", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC)},
        {"before", QDateTime(QDate(1999, 12, 31), QTime(12, 0), Qt::UTC)},
        {"bytes", QByteArray("\0\x01\xff", 3)},
        {"list", QVariantList{QString("a"), qint64(1), QVariantMap{{"inner", false}}}},
        {"empty", QVariantMap()},
    };
    const std::optional<QByteArray> bytes = PropertyList::writeBinary(tree);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->startsWith("bplist00"));
    EXPECT_EQ(PropertyList::read(*bytes), QVariant(tree));
}

TEST_F(PropertyListTest, TheXmlAndBinaryFormsOfAnotherProgramRead)
{
    const QByteArray xml = test::xmlPlist({
        {"CFBundleShortVersionString", "<string>1.2</string>"},
        {"Build", "<integer>7</integer>"},
        {"Made", "<date>2001-01-02T00:00:00Z</date>"},
        {"Tags", "<array><string>Red</string><string>Work</string></array>"},
    });
    const QVariant expected(QVariantMap{
        {"CFBundleShortVersionString", QString("1.2")},
        {"Build", qint64(7)},
        {"Made", QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC)},
        {"Tags", QVariantList{QString("Red"), QString("Work")}},
    });
    EXPECT_EQ(PropertyList::read(xml), expected);
    EXPECT_EQ(PropertyList::read(test::binaryPlist(temp, xml)), expected);
}

TEST_F(PropertyListTest, WhatIsNoPropertyListReadsAsNoneAndOddValuesDoNotWrite)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray("plain text"), QByteArray("bplist00\x01\x02"),
                                    QByteArray("<plist><dict><key>a</key>")})
        EXPECT_EQ(PropertyList::read(bytes), std::nullopt) << bytes.toStdString();
    // A null variant has no written form. One QUrl inside a map makes the whole write fail; the
    // entry isn't dropped silently.
    EXPECT_EQ(PropertyList::writeBinary(QVariant()), std::nullopt);
    EXPECT_EQ(PropertyList::writeBinary(QVariantMap{{"url", QUrl("file:///x")}}), std::nullopt);
}

} // namespace
} // namespace tarnwick
