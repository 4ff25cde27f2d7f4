/*
 * Checks the information column shown for one font family, through the real widget in a shown
 * window. A test scans the fonts laid out in a temporary folder, chooses a family on the view,
 * waits for the column to report its rows as read, and then compares its texts and its switch with
 * the library. The column is built on first use over a FamilyActions object, which joins it to the
 * view and the shared state. Extra font files must be written before the scan, so that happens in
 * the set-up.
 */
#include "ui/fonts/FontViewFixture.h"

#include "ui/fonts/FamilyActions.h"
#include "ui/fonts/FamilyInfoColumn.h"
#include "ui/kit/ActivationSwitch.h"
#include "ui/kit/ThemeText.h"

#include <QTest>

namespace tarnwick::test {
namespace {

using Level = ActivationSwitch::Level;

class FamilyInfoPanel : public FontViewTest {
protected:
    void SetUp() override
    {
        // A skip inside the base set-up returns from that function only, so this one has to ask
        // before it goes on.
        FontViewTest::SetUp();
        if (IsSkipped())
            return;
        // Gives DejaVu Sans a third style beside its regular and bold ones; the counts and indexes
        // in the tests below rest on it.
        temp.file("Fonts/DejaVuSans-ExtraLight.ttf", dejavu("DejaVuSans-ExtraLight.ttf"));
        const QByteArray math = dejavu("DejaVuMathTeXGyre.ttf");
        if (math.isEmpty())
            GTEST_SKIP() << "fonts-dejavu-extra is not installed.";
        temp.file("System/DejaVuMathTeXGyre.ttf", math);
        // The math font lies outside Fonts and its folder is named as the system root, so its
        // family is made of system files.
        systemRoots = {temp / "System"};
    }
    FamilyInfoColumn& panel()
    {
        if (!panel_) {
            // The actions must exist before the column, whose constructor takes them by reference.
            actions_ = std::make_unique<FamilyActions>(view(), state());
            panel_ = new FamilyInfoColumn(*actions_, &window);
            showWindow(FamilyInfoColumn::kWidth, 700);
        }
        return *panel_;
    }
    void select(const QString& name)
    {
        view().chooseFamily(family(name));
        // On the first call the family is chosen before the column exists, because this condition
        // is what builds it. A timeout ends only this helper, and the test goes on after it.
        ASSERT_TRUE(spinUntil([&] { return panel().rowsRead(); }));
    }

private:
    std::unique_ptr<FamilyActions> actions_;
    FamilyInfoColumn* panel_ = nullptr;
};

FontFace faceOf(const QString& format)
{
    FontFace face;
    face.format = format;
    return face;
}

TEST_F(FamilyInfoPanel, TheSummaryCountsTheStylesAndNamesTheirFormats)
{
    EXPECT_EQ(FamilyInfoColumn::summary({faceOf(QStringLiteral("TTF"))}), QStringLiteral("1 style · TTF"));
    QList<FontFace> twelve;
    // Indexes 0, 3, 6 and 9 give four TTF faces and the other eight are OTF. TTF comes first in
    // the list but second in the text, so formats are merged and not named in order of appearance.
    for (int i = 0; i < 12; ++i)
        twelve.append(faceOf(i % 3 == 0 ? QStringLiteral("TTF") : QStringLiteral("OTF")));
    EXPECT_EQ(FamilyInfoColumn::summary(twelve), QStringLiteral("12 styles · OTF/TTF"));
}

TEST_F(FamilyInfoPanel, ThePanelDescribesTheFamilyItsFaceAndItsStylesInFaceOrder)
{
    scanned();
    select(QStringLiteral("DejaVu Sans"));
    FamilyInfoColumn& shown = panel();
    ASSERT_TRUE(shown.title());
    EXPECT_EQ(shown.title()->text(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(shown.summaryText()->text(), QStringLiteral("3 styles · TTF"));
    QStringList styles;
    for (const ThemeText* line : shown.styleLines())
        styles.append(line->text());
    QStringList expected;
    // The expected lines come from the library's own face list, so this compares the order as well
    // as the wording.
    for (const FontFace& face : family(QStringLiteral("DejaVu Sans")).faces)
        expected.append(face.style + QStringLiteral(" · ") + QString::number(face.weightClass()));
    EXPECT_EQ(styles, expected);
    ASSERT_EQ(styles.size(), 3);
    // The lightest first, then the regular face.
    EXPECT_LT(family(QStringLiteral("DejaVu Sans")).faces[0].weightClass(), 400) << styles[0].toStdString();
    EXPECT_TRUE(styles[1].endsWith(QStringLiteral(" · 400"))) << styles[1].toStdString();
    EXPECT_EQ(styles[2], QStringLiteral("Bold · 700"));

    QStringList labels;
    for (const auto& [label, value] : shown.infoRows()) {
        labels.append(label->text());
        EXPECT_TRUE(value->textInteractionFlags() & Qt::TextSelectableByMouse) << label->text().toStdString();
        EXPECT_FALSE(label->textInteractionFlags() & Qt::TextSelectableByMouse) << label->text().toStdString();
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("PostScript")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Glyphs")));
    EXPECT_EQ(labels.value(labels.size() - 1), QStringLiteral("File"));
    // The representative face's rows: DejaVu Sans itself, not its ExtraLight.
    for (const auto& [label, value] : shown.infoRows()) {
        if (label->text() == u"PostScript") {
            EXPECT_EQ(value->text(), QStringLiteral("DejaVuSans"));
        }
    }
}

TEST_F(FamilyInfoPanel, APartlyEnabledFamilysSwitchActivatesEveryFace)
{
    scanned();
    const FontFamily sans = family(QStringLiteral("DejaVu Sans"));
    // Index 2 is the bold style, so one face of three is active and the switch starts between off
    // and on.
    library().setActive(true, QList<FontFace>{sans.faces[2]});
    select(sans.name);
    ActivationSwitch* toggle = panel().activation();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->level(), Level::partial);
    EXPECT_EQ(toggle->stateWord(), QStringLiteral("Partly enabled"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    for (const FontFace& face : sans.faces)
        EXPECT_TRUE(library().isActive(face.file)) << face.postScript.toStdString();
    EXPECT_EQ(toggle->level(), Level::on);
    EXPECT_EQ(toggle->stateWord(), QStringLiteral("Enabled"));
}

TEST_F(FamilyInfoPanel, AFamilyOfSystemFontsReadsEnabledAndItsSwitchLeavesItSo)
{
    scanned();
    select(QStringLiteral("DejaVu Math TeX Gyre"));
    ActivationSwitch* toggle = panel().activation();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->stateWord(), QStringLiteral("Enabled"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(toggle->level(), Level::on);
    EXPECT_TRUE(library().isActive(family(QStringLiteral("DejaVu Math TeX Gyre")).faces[0].file));
    // The family reads as enabled although nothing was activated, and the click must not record an
    // activation either.
    EXPECT_TRUE(library().activated().isEmpty());
}

TEST_F(FamilyInfoPanel, AFaceThatCannotBeReadGivesNoRowsAndTheRestStays)
{
    scanned();
    const FontFamily serif = family(QStringLiteral("DejaVu Serif"));
    // Removed after the scan, the file is still listed by the library, and the failure comes when
    // the column reads it.
    QFile::remove(serif.faces[0].file.toLocalFile());
    select(serif.name);
    // The wait in select() has passed by now, so a failed read also counts as finished, with no
    // rows.
    EXPECT_TRUE(panel().infoRows().isEmpty());
    EXPECT_EQ(panel().title()->text(), serif.name);
    EXPECT_EQ(panel().styleLines().size(), serif.faces.size());
}

} // namespace
} // namespace tarnwick::test
