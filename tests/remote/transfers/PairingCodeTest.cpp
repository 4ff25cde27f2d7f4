#include "remote/transfers/PairingCode.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace tarnwick::DirectTransfer {
namespace {

TEST(PairingCode, MadeCodesAreFourGroupsOfAlphabetSymbols)
{
    const QRegularExpression written(QStringLiteral("^[A-HJKMNP-Z2-9]{4}(-[A-HJKMNP-Z2-9]{4}){3}$"));
    QSet<QString> codes;
    QSet<QChar> symbols;
    for (int round = 0; round < 1000; ++round) {
        const QString code = makePairingCode();
        ASSERT_EQ(code.size(), 19) << code.toStdString();
        EXPECT_EQ(code[4], u'-');
        EXPECT_EQ(code[9], u'-');
        EXPECT_EQ(code[14], u'-');
        ASSERT_TRUE(written.match(code).hasMatch()) << code.toStdString();
        for (const QChar forbidden : {u'I', u'L', u'O', u'0', u'1'})
            ASSERT_FALSE(code.contains(forbidden)) << code.toStdString();
        codes.insert(code);
        for (const QChar symbol : code)
            if (symbol != u'-')
                symbols.insert(symbol);
    }
    // 16,000 draws over 31 symbols reach every one; a fixed or narrowed draw
    // (a byte taken modulo a wrong size) would not, nor repeat this rarely.
    EXPECT_EQ(symbols.size(), 31);
    EXPECT_EQ(codes.size(), 1000);
}

// Without rejection the symbols of the first 8 indices (256 % 31) come up
// 9 times in 256 draws, the others 8 times; over 310,000 draws that is
// about 10,900 against 9,700 each, far outside the spread of a fair draw
// (about ±100).
TEST(PairingCode, EverySymbolIsEquallyLikely)
{
    QHash<QChar, int> seen;
    for (int round = 0; round < 310'000 / 16; ++round)
        for (const QChar symbol : makePairingCode())
            if (symbol != u'-')
                ++seen[symbol];
    int least = std::numeric_limits<int>::max();
    int most = 0;
    for (const int count : std::as_const(seen)) {
        least = std::min(least, count);
        most = std::max(most, count);
    }
    EXPECT_GT(least, 9'000);
    EXPECT_LT(most, 10'400);
}

TEST(PairingCode, TypedFormsNormaliseToTheSameSymbols)
{
    const QString made = makePairingCode();
    const std::optional<QString> expected = normalizedPairingCode(made);
    ASSERT_TRUE(expected);
    EXPECT_EQ(*expected, QString(made).remove(u'-'));
    QString spaced = made.toLower();
    spaced.replace(u'-', u' ');
    QString tabbed = made;
    tabbed.replace(4, 1, u'\t');
    tabbed.replace(9, 1, u'\n');
    tabbed.replace(14, 1, QStringLiteral("\r\n"));
    const QString padded = QStringLiteral("  ") + made + QStringLiteral("\u00a0\n");
    for (const QString& typed : {made, spaced, tabbed, padded, QString(made).remove(u'-')})
        EXPECT_EQ(normalizedPairingCode(typed), expected) << typed.toStdString();
}

TEST(PairingCode, WhatIsNotACodeGivesNone)
{
    for (const char* typed : {"ABCD-EFGH-JKMN-PQRO", // the letter O
                              "ABCD-EFGH-JKMN-PQR0", // the digit zero
                              "ABCD-EFGH-JKMN-PQRI", "ABCD-EFGH-JKMN-PQR1",
                              "ABCD-EFGH-JKMN-PQR",   // 15 symbols
                              "ABCD-EFGH-JKMN-PQRST", // 17 symbols
                              "ABCD.EFGH.JKMN.PQRS", "ABCD_EFGH_JKMN_PQRS", "", "----"})
        EXPECT_FALSE(normalizedPairingCode(QString::fromUtf8(typed))) << typed;
    EXPECT_EQ(normalizedPairingCode(QStringLiteral("abcd-efgh-jkmn-pqrs")), QStringLiteral("ABCDEFGHJKMNPQRS"));
}

TEST(PairingCode, RoomIdIsHexAndUnrelatedForNeighbourCodes)
{
    const QString code = QStringLiteral("ABCDEFGHJKMNPQRS");
    const QString neighbour = QStringLiteral("ABCDEFGHJKMNPQRT");
    const QString room = relayRoomID(code);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(room).hasMatch()) << room.toStdString();
    // Both computers derive it on their own from the same code.
    EXPECT_EQ(relayRoomID(*normalizedPairingCode(QStringLiteral("abcd efgh jkmn pqrs"))), room);
    const QString other = relayRoomID(neighbour);
    int same = 0;
    for (int index = 0; index < 32; ++index)
        same += room[index] == other[index];
    // Unrelated hex digits agree in about 2 of 32 places.
    EXPECT_LT(same, 10) << room.toStdString() << " " << other.toStdString();
}

TEST(PairingCode, CodeSecretIsNotTheRoomId)
{
    const QString code = QStringLiteral("ABCDEFGHJKMNPQRS");
    const QByteArray secret = codeSecret(code);
    ASSERT_EQ(secret.size(), 32);
    const QByteArray roomBytes = QByteArray::fromHex(relayRoomID(code).toLatin1());
    EXPECT_NE(secret.first(16), roomBytes);
    EXPECT_FALSE(secret.contains(roomBytes));
    EXPECT_EQ(codeSecret(code), secret);
    EXPECT_NE(codeSecret(QStringLiteral("ABCDEFGHJKMNPQRT")), secret);
}

} // namespace
} // namespace tarnwick::DirectTransfer
