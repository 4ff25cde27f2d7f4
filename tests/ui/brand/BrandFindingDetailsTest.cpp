/*
 * Builds finding cards from handmade findings, clicks their fix pill and reads back the texts,
 * rectangles and heights they show. Which fix is open is kept in the guardian state and not just
 * in the card, so a test must drop that state to start closed again. The last test relies on the
 * same state the other way round: it runs a real check twice in a results view and expects the
 * replacement card to come up open.
 */
#include "ui/brand/BrandFindingCard.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/PseudoBundle.h"
#include "ui/brand/BrandFixture.h"
#include "ui/brand/BrandPillButton.h"
#include "ui/brand/BrandResultsView.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

using Preflight::Status;

class BrandFindingDetailsTest : public test::BrandFixture {
protected:
    // The reference holds only until the next call, which replaces the card. The state is made
    // once and reused, so a fix opened on one card can still be open on the next one for the same
    // finding.
    BrandFindingCard& card(const Preflight::Item& item)
    {
        if (!guardian)
            guardian = makeState();
        Preflight::Report report;
        report.url = QUrl::fromLocalFile(u"/l/Poster.pdf"_s);
        report.items = {item};
        shown = std::make_unique<BrandFindingCard>(*guardian, report, item, false);
        // The height depends on the width and is taken while laying out the card for 600, the
        // width used for the later measurements too.
        shown->resize(600, shown->heightForWidth(600));
        shown->show();
        return *shown;
    }

    // Section, code and name are the same for each finding made here, so the cases differ only in
    // their texts and status.
    static Preflight::Item finding(const QString& value, const QString& expected, const QString& fix,
                                   const QString& note, Status status = Status::fail)
    {
        Preflight::Item made;
        made.section = Preflight::Section::brand;
        made.code = u"BRAND_COLOR_OFF"_s;
        made.name = u"Colours"_s;
        made.value = value;
        made.expected = expected;
        made.fix = fix;
        made.note = note;
        made.status = status;
        return made;
    }

    std::unique_ptr<BrandGuardianState> guardian;
    // Declared after guardian and so destroyed before it, since the card refers to the state.
    std::unique_ptr<BrandFindingCard> shown;
};

TEST_F(BrandFindingDetailsTest, TheBlocksAndTheFixFollowWhatTheFindingHolds)
{
    // The fix text is the fix and the note joined by a space, or whichever of the two is there.
    // With neither there is no pill, and without an expected value there is no brand block.
    const struct {
        const char* what;
        Preflight::Item item;
        bool brandBlock;
        std::optional<QString> fix;
    } cases[] = {
        {"everything", finding(u"#FF0000"_s, u"#D0021B"_s, u"Use Acme Red"_s, u"ΔE 12"_s), true,
         u"Use Acme Red ΔE 12"_s},
        {"no expected value", finding(u"#FF0000"_s, {}, u"Use Acme Red"_s, {}), false, u"Use Acme Red"_s},
        {"only a note", finding(u"#FF0000"_s, u"#D0021B"_s, {}, u"Seen on page 2"_s), true, u"Seen on page 2"_s},
        {"neither fix nor note", finding(u"#FF0000"_s, u"#D0021B"_s, {}, {}), true, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        BrandFindingCard& shownCard = card(row.item);
        EXPECT_EQ(shownCard.detectedText(), row.item.value);
        EXPECT_EQ(shownCard.brandText().has_value(), row.brandBlock);
        if (shownCard.brandText()) {
            EXPECT_EQ(*shownCard.brandText(), row.item.expected);
        }
        EXPECT_EQ(!shownCard.howToFixRect().isEmpty(), row.fix.has_value());
        EXPECT_FALSE(shownCard.fixOpen()) << "closed until asked";
        // Measured before the click, to compare with the height once the text is open.
        const int closedHeight = shownCard.heightForWidth(600);
        // Without a pill its rectangle is empty, and there is nothing to click.
        if (!row.fix)
            continue;
        // A click beside the pill opens nothing.
        QTest::mouseClick(&shownCard, Qt::LeftButton, {},
                          (shownCard.howToFixRect().topRight() + QPointF(20, 4)).toPoint());
        EXPECT_FALSE(shownCard.fixOpen());
        // The centre comes from the card's own layout, so the click follows the pill wherever the
        // blocks above push it.
        QTest::mouseClick(&shownCard, Qt::LeftButton, {}, shownCard.howToFixRect().center().toPoint());
        ASSERT_TRUE(shownCard.fixOpen());
        EXPECT_EQ(shownCard.shownFix(), *row.fix);
        EXPECT_TRUE(shownCard.howToFixRect().isEmpty()) << "an opened fix cannot be closed from the card";
        EXPECT_NE(shownCard.heightForWidth(600), closedHeight) << "the text takes the pill's place";
        // The state remembers the open fix by file path, code and name run together, without the
        // value or the fix text.
        EXPECT_TRUE(guardian->openFix().contains(u"/l/Poster.pdfBRAND_COLOR_OFFColours"_s));
        // The card goes before the state it refers to. The rows share path, code and name, so a
        // kept state could show the next row's fix as already open.
        shown.reset();
        guardian.reset();
    }
}

TEST_F(BrandFindingDetailsTest, AnErrorAndAWarningSayWhatTheyAreAndValuesAreShownAsStored)
{
    PseudoBundle pseudo;
    // The pseudo bundle puts looked-up texts in ⟦ ⟧, so a text without these brackets was shown as
    // it came.
    pseudo.install();
    // A value that reads like a key of the tables: shown as the check wrote it.
    BrandFindingCard& error = card(finding(u"Check the file is still there"_s, u"Add the mandatory text"_s, {}, {}));
    EXPECT_EQ(error.detectedText(), u"Check the file is still there"_s);
    EXPECT_EQ(error.brandText(), u"Add the mandatory text"_s);
    EXPECT_TRUE(error.kindText().startsWith(u"⟦ERROR⟧ / "_s)) << error.kindText().toStdString();
    EXPECT_TRUE(error.titleText().startsWith(u"⟦"_s)) << "a looked-up sentence";

    // This call destroys the card behind error, so that reference must not be used from here on.
    BrandFindingCard& warning = card(finding(u"12 mm"_s, u"15 mm"_s, {}, {}, Status::warn));
    EXPECT_TRUE(warning.kindText().startsWith(u"⟦WARNING⟧ / "_s)) << warning.kindText().toStdString();
    EXPECT_EQ(BrandFindingCard::colour(Status::warn), Theme::warning());
    EXPECT_EQ(BrandFindingCard::colour(Status::fail), signalOrange());
}

TEST_F(BrandFindingDetailsTest, AnOpenedFixStaysOpenWhenTheSameFileIsCheckedAgain)
{
    savedGuide();
    guardian = makeState();
    BrandResultsView results(*guardian, false);
    results.resize(800, 600);
    results.show();
    // The page says only "Summer sale" and lacks the mandatory text, which gives the single
    // finding this test needs.
    ASSERT_TRUE(guardian->checkLayouts(QList<QUrl>{pdf(u"bare.pdf"_s, {u"Summer sale"_s})}));
    ASSERT_TRUE(ranOut(*guardian));
    // Looks the card up afresh each time, because a new run replaces it. Anything but exactly one
    // card gives null, so a leftover old card fails the test too.
    const auto shownCard = [&results] {
        const QList<BrandFindingCard*> cards = results.findChildren<BrandFindingCard*>();
        return cards.size() == 1 ? cards.front() : nullptr;
    };
    ASSERT_NE(shownCard(), nullptr);
    ASSERT_FALSE(shownCard()->howToFixRect().isEmpty());
    QTest::mouseClick(shownCard(), Qt::LeftButton, {}, shownCard()->howToFixRect().center().toPoint());
    ASSERT_TRUE(shownCard()->fixOpen());
    EXPECT_EQ(shownCard()->shownFix(), u"Add the mandatory text"_s);

    ASSERT_TRUE(guardian->checkAgain());
    ASSERT_TRUE(ranOut(*guardian));
    // Objects given to deleteLater() stay children of the view until this event is handled.
    // Flushing it keeps an old card from being counted beside the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(shownCard(), nullptr) << "a card of the new run";
    // This card has not been clicked, so its open fix can only come from what the state kept.
    EXPECT_TRUE(shownCard()->fixOpen()) << "its fix open at once";
    EXPECT_TRUE(shownCard()->howToFixRect().isEmpty());
}

} // namespace
} // namespace tarnwick
