/*
 * Drives the receive page of a transfer sheet with key presses and clicks, then reads the outcome
 * from the sheet's problem text, the centre's stage and the stored relay address. The fixture
 * stores a running relay's address but opens no sheet; the first call of receive() does that, so a
 * test can change or remove the address beforehand. A good code starts a join and empties the
 * field, while a malformed one or a missing relay leaves the text in place under a message. The
 * later tests cover pasting and the card that edits the relay address.
 */
#include "ui/transfer/DirectTransferSheet.h"

#include "support/EventLoop.h"
#include "support/RelayProgram.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/transfer/ThisComputerCard.h"
#include "ui/transfer/TransferReceivePage.h"
#include "ui/transfer/TransferRelayCard.h"
#include "ui/transfer/TransferSheetFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Kind = DirectTransfer::Stage::Kind;

const QString kMalformed =
    u"That does not look like a transfer code. It has 16 letters and digits, like ABCD-EFGH-JKMN-PQRS."_s;
const QString kNoRelay = u"Add the relay address below first — codes work through it."_s;

// The receive page, with the relay program on 127.0.0.1 as the relay.
class PairingCodeEntryTest : public test::TransferSheetTest {
protected:
    void SetUp() override
    {
        TransferSheetTest::SetUp();
        defaults.set(QString::fromLatin1(DirectTransferCenter::kRelayKey), relay.url().toString());
    }

    // Opens the sheet and turns to page 1 on the first call; later calls return the same sheet's
    // page. Defaults that must be in place when the sheet opens have to be set before this runs.
    TransferReceivePage& receive()
    {
        if (!sheet) {
            open();
            sheet->setPage(1);
            settle();
        }
        return sheet->receivePage();
    }
    void type(const QString& text)
    {
        QLineEdit& field = receive().codeField();
        // Selecting first makes the typed keys replace what an earlier step left. An empty text
        // sends no key at all, so it would leave old text standing.
        field.selectAll();
        QTest::keyClicks(&field, text);
    }
    // Back to idle after a join began.
    void endSession()
    {
        // The stage may reach idle some time after cancel() returns, and the next case needs an
        // idle centre to start its join.
        center->cancel();
        EXPECT_TRUE(test::spinUntil([&] { return center->stage().kind == Kind::idle; }));
        settle();
    }

    DirectTransfer::test::RelayProgram relay;
};

TEST_F(PairingCodeEntryTest, AnyWayOfWritingTheCodeJoinsAndEmptiesTheField)
{
    const QString cases[] = {
        u"ABCD-EFGH-JKMN-PQRS"_s,
        u"abcd efgh jkmn pqrs\n"_s,
        u"ABCDEFGHJKMNPQRS"_s,
    };
    receive();
    for (const QString& code : cases) {
        SCOPED_TRACE(code.toStdString());
        // Set through the sheet instead of typed, so the line break in the second case arrives as
        // part of the text and not as a key press.
        sheet->setCodeText(code);
        settle();
        QTest::keyClick(&receive().codeField(), Qt::Key_Return);
        // Checked without waiting: the join has to have begun by the time the key press returns.
        EXPECT_EQ(center->stage().kind, Kind::connecting);
        EXPECT_EQ(sheet->codeText(), QString());
        EXPECT_EQ(sheet->codeProblem(), std::nullopt);
        EXPECT_EQ(receive().codeField().text(), QString());
        endSession();
    }
}

TEST_F(PairingCodeEntryTest, WhatIsNoCodeKeepsItsTextUnderTheMalformedMessage)
{
    // The empty text comes first because type() cannot clear a field that already holds something.
    // The others miss by one rule each: 15 characters, 17 characters, one of I, L, O, 0 or 1 in
    // the last place, and underscores as separators.
    const QString cases[] = {
        u""_s,
        u"ABCD-EFGH-JKMN-PQR"_s,
        u"ABCD-EFGH-JKMN-PQRST"_s,
        u"ABCD-EFGH-JKMN-PQRI"_s,
        u"ABCD-EFGH-JKMN-PQRL"_s,
        u"ABCD-EFGH-JKMN-PQRO"_s,
        u"ABCD-EFGH-JKMN-PQR0"_s,
        u"ABCD-EFGH-JKMN-PQR1"_s,
        u"ABCD_EFGH_JKMN_PQRS"_s,
    };
    for (const QString& code : cases) {
        SCOPED_TRACE(code.toStdString());
        type(code);
        QTest::keyClick(&receive().codeField(), Qt::Key_Return);
        settle();
        EXPECT_EQ(center->stage().kind, Kind::idle);
        EXPECT_EQ(sheet->codeProblem(), kMalformed);
        EXPECT_TRUE(receive().problemRow().isVisible());
        EXPECT_EQ(receive().problem().text(), kMalformed);
        EXPECT_EQ(receive().codeField().text(), code);
    }
}

TEST_F(PairingCodeEntryTest, ABlankStoredRelayAsksForTheRelayFirst)
{
    // Blanks are not empty: no built-in address takes their place.
    defaults.set(QString::fromLatin1(DirectTransferCenter::kRelayKey), u"   "_s);
    // This is the first use of receive() here, so the sheet opens with the blank address already
    // stored.
    type(u"ABCD-EFGH-JKMN-PQRS"_s);
    QTest::keyClick(&receive().codeField(), Qt::Key_Return);
    settle();
    // The code itself is well formed, which leaves the relay as the one thing to complain about.
    EXPECT_EQ(sheet->codeProblem(), kNoRelay);
    EXPECT_EQ(receive().codeField().text(), u"ABCD-EFGH-JKMN-PQRS"_s);
    // The card and the link to it take turns: while the card is open, the link is hidden.
    EXPECT_TRUE(receive().relayCard().isVisible());
    EXPECT_FALSE(receive().thisComputer().relayLink().isVisible());
}

TEST_F(PairingCodeEntryTest, PasteTakesTheClipboardsTrimmedTextAndNothingElse)
{
    receive();
    type(u"typed"_s);
    QGuiApplication::clipboard()->setText(u"  abcd-efgh-jkmn-pqrs \n"_s);
    QTest::mouseClick(&receive().pasteButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(receive().codeField().text(), u"abcd-efgh-jkmn-pqrs"_s);
    // Pasting submits nothing.
    EXPECT_EQ(center->stage().kind, Kind::idle);

    // A fresh text in the field shows whether the next paste changes anything; the code pasted
    // before would not tell a skipped paste from a repeated one.
    type(u"kept"_s);
    auto* picture = new QMimeData;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture->setImageData(image);
    // The clipboard takes ownership of the mime data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(picture);
    QTest::mouseClick(&receive().pasteButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(receive().codeField().text(), u"kept"_s);
}

TEST_F(PairingCodeEntryTest, SaveIsRefusedOnlyForATextThatMakesNoAddress)
{
    // Removed before receive() opens the sheet, so the card is on screen from the start.
    defaults.remove(QString::fromLatin1(DirectTransferCenter::kRelayKey));
    TransferRelayCard& card = receive().relayCard();
    ASSERT_TRUE(card.isVisible());
    // Spaces alone leave Save enabled and a line break alone disables it, so a change that trims
    // both alike would fail here. A scheme with no host makes no address either.
    const struct {
        const char* what;
        QString text;
        bool enabled;
    } cases[] = {
        {"empty", u""_s, true},
        {"spaces", u"   "_s, true},
        {"a line break", u"\n"_s, false},
        {"host and port", u"127.0.0.1:9000/"_s, true},
        {"a scheme alone", u"https://"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sheet->setRelayText(c.text);
        settle();
        EXPECT_EQ(card.saveButton().isEnabled(), c.enabled);
    }
}

TEST_F(PairingCodeEntryTest, SavingStoresTheAddressAndTheLinkOpensTheCardAgain)
{
    defaults.remove(QString::fromLatin1(DirectTransferCenter::kRelayKey));
    TransferRelayCard& card = receive().relayCard();
    QTest::keyClicks(&card.field(), u"  127.0.0.1:9000/ "_s);
    QTest::mouseClick(&card.saveButton(), Qt::LeftButton);
    settle();
    // The stored text loses its outer blanks and nothing else; the slash stays. The URL made from
    // it gains the wss scheme and drops the slash.
    EXPECT_EQ(defaults.text(QString::fromLatin1(DirectTransferCenter::kRelayKey)), u"127.0.0.1:9000/"_s);
    EXPECT_EQ(center->relayURL(), QUrl(u"wss://127.0.0.1:9000"_s));
    EXPECT_FALSE(card.isVisible());
    ASSERT_TRUE(receive().thisComputer().relayLink().isVisible());

    QTest::mouseClick(&receive().thisComputer().relayLink(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(sheet->editingRelay());
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.field().text(), u"127.0.0.1:9000/"_s);
    EXPECT_FALSE(receive().thisComputer().relayLink().isVisible());

    // An emptied field saves an empty address: none is built in, so the
    // card stays for the next one.
    card.field().clear();
    // Clearing a QLineEdit from code emits no textEdited, so the sheet's own text is emptied here
    // as well.
    sheet->setRelayText(QString());
    QTest::mouseClick(&card.saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(defaults.text(QString::fromLatin1(DirectTransferCenter::kRelayKey)), QString());
    EXPECT_FALSE(sheet->editingRelay());
    EXPECT_EQ(center->relayURL(), std::nullopt);
    EXPECT_TRUE(card.isVisible());
}

} // namespace
} // namespace tarnwick
