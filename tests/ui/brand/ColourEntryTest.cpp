/*
 * Types into the colour entry with simulated keys and clicks and checks what reaches the guide
 * held by the state. Every test starts from a state made over the saved guide with its one colour,
 * #D0021B. A typed text is either refused, leaving guide and text alone, or its first colour is
 * appended to the guide and the field emptied; some tests ask the state directly, without the
 * widgets. The store has to hold the same guide at the end as at the start, which TearDown()
 * checks after each test.
 */
#include "ui/brand/BrandColourEntry.h"

#include "ui/brand/BrandFixture.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeSlider.h"

#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Sets the hex and the name only, so role, share, CMYK and Pantone keep their defaults.
BrandGuide::Color colour(const QString& hex, const QString& name)
{
    BrandGuide::Color made;
    made.hex = hex;
    made.name = name;
    return made;
}

QStringList hexes(const BrandGuide& guide)
{
    QStringList shown;
    for (const BrandGuide::Color& each : guide.colors)
        shown.append(each.hex);
    return shown;
}

// The colour entry over the state of a real store with the guide "Acme"
// saved, the pieces shown in a row of the window.
class ColourEntryTest : public test::BrandFixture {
protected:
    // The guide has to be in the store before makeState(), because the tests count on the state
    // starting with it. The copy in saved is read back from the store, so later comparisons are
    // with what the store really holds.
    void SetUp() override
    {
        BrandFixture::SetUp();
        BrandGuide acme(u"ACME"_s, u"Acme"_s);
        acme.colors = {colour(u"#D0021B"_s, u"Acme Red"_s)};
        store().save(acme);
        saved = *store().current();
        brand = makeState();
        entry = BrandColourEntry::make(*brand);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        // Adding the pieces to the layout makes them children of the row, and the row a child of
        // the window.
        for (QWidget* piece : entry.pieces())
            line->addWidget(piece);
        window.layout()->addWidget(row);
        showWindow(700, 120);
    }

    void TearDown() override
    {
        // Typed edits change only the card's guide.
        EXPECT_EQ(store().current(), saved);
        BrandFixture::TearDown();
    }

    // Types the text into the field and presses Return.
    void enter(const QString& text)
    {
        entry.field->setFocus();
        // The keys add to what the field already holds. After a refused text a test has to clear
        // the field first, or the two texts run together.
        QTest::keyClicks(entry.field, text);
        QTest::keyClick(entry.field, Qt::Key_Return);
    }

    // Replaced in SetUp(); the tests also hand it to setGuide() to start over.
    BrandGuide saved{u""_s, u""_s};
    std::unique_ptr<BrandGuardianState> brand;
    BrandColourEntry entry;
};

TEST_F(ColourEntryTest, ABareLowerCaseHexIsAddedUpperCasedAndTheFieldEmpties)
{
    EXPECT_EQ(entry.field->prompt(), u"#F40009 · C0 M100 Y100 K0 · PANTONE 485 C"_s);
    EXPECT_GE(entry.field->width(), BrandColourEntry::kFieldWidth);
    EXPECT_GE(entry.field->width(), entry.field->promptWidth()) << "the whole prompt shows";
    enter(u"f40009"_s);
    // One colour from the set-up plus the new one. Additions go to the end, so back() is the typed
    // colour.
    ASSERT_EQ(brand->guide().colors.size(), 2);
    const BrandGuide::Color& added = brand->guide().colors.back();
    EXPECT_EQ(added.hex, u"#F40009"_s);
    EXPECT_TRUE(added.name.startsWith(u"Brand "_s)) << added.name.toStdString();
    EXPECT_EQ(added.role, std::nullopt);
    EXPECT_EQ(added.minShare, std::nullopt);
    EXPECT_EQ(entry.field->text(), QString());
    // The state holds the typed text as well as the field, and both have to be empty after an
    // addition.
    EXPECT_EQ(brand->newColor(), QString());
}

TEST_F(ColourEntryTest, AHexTheGuideHasChangesNothingAndKeepsTheText)
{
    enter(u"#F40009"_s);
    ASSERT_EQ(hexes(brand->guide()), (QStringList{u"#D0021B"_s, u"#F40009"_s}));
    const BrandGuide once = brand->guide();
    enter(u"#F40009"_s);
    EXPECT_EQ(brand->guide(), once);
    EXPECT_EQ(entry.field->text(), u"#F40009"_s);
    EXPECT_EQ(brand->newColor(), u"#F40009"_s);
    // Already in the saved guide, in lower case without its "#".
    entry.field->clear();
    // Trimmed and upper-cased this is #D0021B, the colour of the set-up, so it is refused. The
    // text stays exactly as typed, spaces included.
    enter(u" d0021b "_s);
    EXPECT_EQ(brand->guide(), once);
    EXPECT_EQ(entry.field->text(), u" d0021b "_s);
    // Tabs are trimmed too (pasted: a typed tab moves the focus on).
    ASSERT_TRUE(BrandGuardianState::typedColour(u"\t d0021b\t"_s));
    EXPECT_EQ(BrandGuardianState::typedColour(u"\t d0021b\t"_s)->hex, u"#D0021B"_s);
}

TEST_F(ColourEntryTest, TypedTextsAddWhatTheColourSearchFinds)
{
    struct Case {
        QString typed;
        std::optional<QString> hex;  // none: nothing is added
        // Compared whole with the added colour: none here means the colour must carry no CMYK
        // values, and likewise for the Pantone name.
        std::optional<QList<qint64>> cmyk;
        std::optional<QString> pantone;
    };
    // A Pantone name alone gives no colour, while CMYK alone is converted: 0/100/100/0 becomes
    // #FF0000. Where a hex stands beside the CMYK values the hex wins, so the fifth text gives
    // #F40009 and keeps the other two as details. Of two hexes only the first is taken.
    const QList<Case> cases{
        {u"PANTONE 485 C"_s, std::nullopt, std::nullopt, std::nullopt},
        {u"not a colour"_s, std::nullopt, std::nullopt, std::nullopt},
        {u"C0 M100 Y100 K0"_s, u"#FF0000"_s, QList<qint64>{0, 100, 100, 0}, std::nullopt},
        {u"#00A0E0 #FFD100"_s, u"#00A0E0"_s, std::nullopt, std::nullopt},
        {u"#F40009 · C0 M100 Y100 K0 · PANTONE 485 C"_s, u"#F40009"_s, QList<qint64>{0, 100, 100, 0},
         u"PANTONE 485 C"_s},
        {u"##1a2b3c"_s, u"#1A2B3C"_s, std::nullopt, std::nullopt},
    };
    for (const Case& typed : cases) {
        SCOPED_TRACE(typed.typed.toStdString());
        // A refused case leaves its text behind and an accepted one leaves a second colour, so
        // guide, field and state are all put back before the next text.
        brand->setGuide(saved);
        entry.field->clear();
        brand->setNewColor(QString());
        QTest::keyClicks(entry.field, typed.typed);
        // Uses the button, where enter() uses Return, so both ways of adding are covered.
        QTest::mouseClick(entry.add, Qt::LeftButton);
        if (!typed.hex) {
            EXPECT_EQ(brand->guide(), saved);
            EXPECT_EQ(entry.field->text(), typed.typed);
            continue;
        }
        ASSERT_EQ(brand->guide().colors.size(), 2) << "only the first colour of the text";
        const BrandGuide::Color& added = brand->guide().colors.back();
        EXPECT_EQ(added.hex, *typed.hex);
        EXPECT_EQ(added.cmyk, typed.cmyk);
        EXPECT_EQ(added.pantone, typed.pantone);
        EXPECT_FALSE(added.name.isEmpty());
        if (typed.pantone) {
            EXPECT_EQ(added.name, *typed.pantone) << "named by the search";
        }
        EXPECT_EQ(entry.field->text(), QString());
    }
}

TEST_F(ColourEntryTest, WhileAGuideIsReadTheEntryAddsNothingAndKeepsTheText)
{
    brand->setAnalyzing(u"Reading acme.pdf…"_s);
    enter(u"#F40009"_s);
    EXPECT_EQ(brand->guide(), saved) << "the reading's result would drop it";
    EXPECT_EQ(entry.field->text(), u"#F40009"_s);
    // The pause holds for the state's own changes too: neither the removal nor the slider's 12 may
    // reach the guide.
    brand->removeColor(saved.colors.front());
    entry.tolerance->commit(12);
    EXPECT_EQ(brand->guide(), saved);
    brand->setAnalyzing(std::nullopt);
    // The refused text is still in the field, so Return alone is enough to add it once the reading
    // is over.
    QTest::keyClick(entry.field, Qt::Key_Return);
    EXPECT_EQ(brand->guide().colors.size(), 2);
}

TEST_F(ColourEntryTest, TheSearchNamesACmykColourByItsHex)
{
    const std::optional<BrandGuide::Color> red = BrandGuardianState::typedColour(u"C0 M100 Y100 K0"_s);
    const std::optional<BrandGuide::Color> sameRed = BrandGuardianState::typedColour(u"#FF0000"_s);
    ASSERT_TRUE(red && sameRed);
    // Both texts come to #FF0000, so the made-up name must be the same whichever way the colour
    // was written.
    EXPECT_EQ(red->name, sameRed->name);
    EXPECT_TRUE(red->name.startsWith(u"Brand "_s)) << red->name.toStdString();
}

TEST_F(ColourEntryTest, RemovingAColourTakesEveryColourOfItsHexOnly)
{
    BrandGuide guide = saved;
    guide.colors = {colour(u"#D0021B"_s, u"Acme Red"_s), colour(u"#00A0E0"_s, u"Sky"_s),
                    colour(u"#D0021B"_s, u"Red again"_s), colour(u"#d0021b"_s, u"Lower red"_s)};
    brand->setGuide(guide);
    // Colours are matched by the exact hex and not by name. Both entries written #D0021B go,
    // although neither has the given name, while #d0021b stays because the case differs.
    brand->removeColor(colour(u"#D0021B"_s, u"Whatever the name"_s));
    EXPECT_EQ(hexes(brand->guide()), (QStringList{u"#00A0E0"_s, u"#d0021b"_s}));
    brand->setGuide(saved);
}

TEST_F(ColourEntryTest, TheSliderSetsTheToleranceInWholeStepsWithinTwoToFifteen)
{
    ThemeSlider& slider = *entry.tolerance;
    EXPECT_EQ(slider.width(), BrandColourEntry::kSliderWidth);
    EXPECT_EQ(slider.toolTip(), u"ΔE tolerance"_s);
    EXPECT_EQ(slider.value(), 6);
    // Pairs of the value the slider is moved to and the tolerance kept: 9.6 rounds to 10 and 7.4
    // to 7, while 40 and 0 are held at the ends, 15 and 2.
    const QList<std::pair<double, double>> commits{{9.6, 10}, {40, 15}, {0, 2}, {7.4, 7}};
    for (const auto& [moved, tolerance] : commits) {
        slider.commit(moved);
        EXPECT_EQ(brand->guide().colorTolerance, tolerance) << moved;
    }
    // A press at the left end sets the least.
    slider.commit(12);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(1, slider.height() / 2));
    EXPECT_EQ(brand->guide().colorTolerance, 2);
    brand->setGuide(saved);
}

} // namespace
} // namespace tarnwick
