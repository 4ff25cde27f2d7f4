/*
 * Checks how a list of reports becomes a results view: a total with a verdict over the reports
 * together, then a section per report with its badge, finding cards, passed checks and preview
 * button. Most tests build reports by hand and set them on the state before the view is made from
 * it. The last one starts with an empty view and runs the real check, so the sections have to
 * appear while the state announces its reports.
 */
#include "ui/brand/BrandResultsView.h"

#include "core/theme/ControlInk.h"
#include "ui/brand/BrandFindingCard.h"
#include "ui/brand/BrandFixture.h"
#include "ui/brand/BrandPassedChecks.h"
#include "ui/brand/BrandPillButton.h"
#include "ui/brand/BrandReportHeader.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

using Preflight::Status;

// The code is made from the name, so items with different names get different codes.
Preflight::Item item(Status status, const QString& name, const QString& value = u"found"_s)
{
    Preflight::Item made;
    made.section = Preflight::Section::brand;
    made.code = u"BRAND_"_s + name.toUpper();
    made.name = name;
    made.value = value;
    made.status = status;
    return made;
}

Preflight::Report report(const QString& path, const QList<Preflight::Item>& items)
{
    Preflight::Report made;
    made.url = QUrl::fromLocalFile(path);
    made.profileName = u"Acme"_s;
    made.items = items;
    return made;
}

class BrandResultsTest : public test::BrandFixture {
protected:
    // Gives the state its reports first, so the view finds them when it is built. Another call
    // replaces both state and view, and references from an earlier call must not be used after it.
    BrandResultsView& show(const QList<Preflight::Report>& reports, bool offersPreview = true)
    {
        guardian = makeState();
        guardian->setReports(reports);
        view = std::make_unique<BrandResultsView>(*guardian, offersPreview);
        view->resize(800, 600);
        view->show();
        return *view;
    }

    static QList<BrandFindingCard*> cards(const QWidget& section)
    {
        return section.findChildren<BrandFindingCard*>();
    }

    std::unique_ptr<BrandGuardianState> guardian;
    // Declared after the state it refers to, so it is destroyed before it.
    std::unique_ptr<BrandResultsView> view;
};

TEST_F(BrandResultsTest, TheVerdictCountsErrorsAndWarningsOverAllReports)
{
    const Preflight::Item info = item(Status::info, u"Colours"_s);
    const Preflight::Item warn = item(Status::warn, u"Margins"_s);
    const Preflight::Item fail = item(Status::fail, u"Legal text"_s);
    const Preflight::Item pass = item(Status::pass, u"Fonts"_s);
    // The hero number is errors plus warnings, padded to two digits, and is green only at zero.
    // The verdict goes by errors first: three or more are "Off brand.", one or two "A little off
    // brand.", and with none, warnings alone make it "Almost on brand." The last case adds up the
    // files, 2 + 2 = 4, although two errors in one file would be milder.
    const struct {
        const char* what;
        QList<Preflight::Report> reports;
        QString hero;
        bool green;
        QString verdict;
        QString counts;
    } cases[] = {
        {"nothing but information", {report(u"/l/a.pdf"_s, {info, pass})}, u"00"_s, true, u"On brand."_s,
         u"0 errors · 0 warnings · 1 passed check"_s},
        {"warnings only", {report(u"/l/a.pdf"_s, {warn, warn, warn, warn})}, u"04"_s, false, u"Almost on brand."_s,
         u"0 errors · 4 warnings · 0 passed checks"_s},
        {"one error", {report(u"/l/a.pdf"_s, {fail, pass})}, u"01"_s, false, u"A little off brand."_s,
         u"1 error · 0 warnings · 1 passed check"_s},
        {"two errors and warnings", {report(u"/l/a.pdf"_s, {fail, warn, fail, warn})}, u"04"_s, false,
         u"A little off brand."_s, u"2 errors · 2 warnings · 0 passed checks"_s},
        {"three errors", {report(u"/l/a.pdf"_s, {fail, fail, fail})}, u"03"_s, false, u"Off brand."_s,
         u"3 errors · 0 warnings · 0 passed checks"_s},
        {"two files of two errors", {report(u"/l/a.pdf"_s, {fail, fail}), report(u"/l/b.pdf"_s, {fail, fail, pass})},
         u"04"_s, false, u"Off brand."_s, u"4 errors · 0 warnings · 1 passed check"_s},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        BrandResultsView& shown = show(row.reports);
        EXPECT_EQ(shown.hero().value(), row.hero);
        EXPECT_EQ(shown.hero().color(), Theme::readable(row.green ? matchGreen() : signalOrange()));
        EXPECT_EQ(shown.verdict().text(), row.verdict);
        EXPECT_EQ(shown.counts().text(), row.counts);
        // A file without problems still gets its section.
        EXPECT_EQ(shown.sections().size(), row.reports.size());
    }
}

TEST_F(BrandResultsTest, EachSectionShowsItsBadgeProblemsWorstFirstAndPassedChecksButNoInformation)
{
    const Preflight::Item info = item(Status::info, u"Colours"_s);
    const Preflight::Item pass = item(Status::pass, u"Fonts"_s, u"Inter"_s);
    // The kinds are mixed on purpose of order: errors must come first, Legal text before Logo as
    // in the list, then Margins before Palette.
    const QList<Preflight::Item> mixed{item(Status::warn, u"Margins"_s), item(Status::fail, u"Legal text"_s), info,
                                       item(Status::warn, u"Palette"_s), pass, item(Status::fail, u"Logo"_s)};
    const struct {
        const char* what;
        QList<Preflight::Item> items;
        QString badge;
        QStringList cards;
        int passedRows;
    } cases[] = {
        {"mixed", mixed, u"FAILED"_s, {u"Legal text"_s, u"Logo"_s, u"Margins"_s, u"Palette"_s}, 1},
        {"information at worst", {info, pass}, u"PASSED"_s, {}, 1},
        {"warnings at worst", {item(Status::warn, u"Margins"_s)}, u"WARNING"_s, {u"Margins"_s}, 0},
        {"no problems", {pass, pass}, u"PASSED"_s, {}, 2},
        {"no items", {}, u"PASSED"_s, {}, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        BrandResultsView& shown = show({report(u"/l/Poster.pdf"_s, row.items)});
        // The view was given one report, so the front section is the one under test.
        QWidget& section = *shown.sections().front();
        const QList<BrandReportHeader*> headers = section.findChildren<BrandReportHeader*>();
        ASSERT_EQ(headers.size(), 1);
        EXPECT_EQ(headers.front()->badge().word, row.badge);
        EXPECT_EQ(headers.front()->name(), u"Poster.pdf"_s);
        EXPECT_EQ(headers.front()->subtitle(), u"PDF · Brand compliance"_s);
        QStringList names;
        for (const BrandFindingCard* card : cards(section))
            names.append(card->item().name);
        EXPECT_EQ(names, row.cards) << "errors first, each kind in the check's order";
        const QList<BrandPassedChecks*> passed = section.findChildren<BrandPassedChecks*>();
        // With nothing passed, the block is not there at all, rather than there with no rows.
        EXPECT_EQ(passed.size(), row.passedRows > 0 ? 1 : 0) << "no empty block";
        if (!passed.isEmpty()) {
            EXPECT_EQ(passed.front()->rows(), row.passedRows) << "information is no passed check";
        }
    }
}

TEST_F(BrandResultsTest, OnlyPdfAndIllustratorFilesOfferThePreviewAndCompactShowsOnlyTheEye)
{
    // The upper-case ending shows that the case of the file's extension does not matter.
    const QList<Preflight::Report> reports{report(u"/l/Poster.PDF"_s, {}), report(u"/l/Photo.png"_s, {}),
                                           report(u"/l/Letter.docx"_s, {}), report(u"/l/Mark.ai"_s, {})};
    BrandResultsView& shown = show(reports);
    // Looks the button up afresh on each call, so a button replaced by the switch to compact is
    // found too; null means the section offers none.
    const auto previewOf = [&](qsizetype index) {
        return shown.sections()[index]->findChild<BrandPillButton*>(u"preview"_s);
    };
    ASSERT_NE(previewOf(0), nullptr);
    EXPECT_EQ(previewOf(0)->text(), u"Preview"_s);
    EXPECT_EQ(previewOf(1), nullptr);
    EXPECT_EQ(previewOf(2), nullptr);
    ASSERT_NE(previewOf(3), nullptr);
    QSignalSpy asked(&shown, &BrandResultsView::previewRequested);
    // Clicks the last section, so a signal that carried the first file's address would be noticed.
    QTest::mouseClick(previewOf(3), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().front().toUrl(), QUrl::fromLocalFile(u"/l/Mark.ai"_s));

    // Changed on the view that is already showing, which has to follow without being made again.
    ViewEnvironment::set<FormCompactKey>(shown, true);
    ASSERT_NE(previewOf(0), nullptr);
    EXPECT_TRUE(previewOf(0)->text().isEmpty()) << "the eye alone";
    EXPECT_LT(previewOf(0)->sizeHint().width(), 40);

    // From here `shown` and `previewOf` refer to the replaced view and must not be used. The first
    // file is a PDF, so only the switched-off offer can remove its button.
    BrandResultsView& without = show(reports, false);
    EXPECT_EQ(without.sections().front()->findChild<BrandPillButton*>(u"preview"_s), nullptr)
        << "no page to show it on";
}

TEST_F(BrandResultsTest, ARunOfTheRealCheckGrowsTheSectionsFileByFile)
{
    // The guide is saved before the state is made, so the run has something to check against.
    savedGuide();
    BrandResultsView& shown = show({});
    EXPECT_TRUE(shown.sections().isEmpty());
    std::vector<qsizetype> sections;
    // Qt calls slots in the order they were connected, and the view was built before this
    // connection, so the count is read after an update the view connected for itself.
    QObject::connect(guardian.get(), &BrandGuardianState::reportsChanged, &shown,
                     [&] { sections.push_back(shown.sections().size()); });
    ASSERT_TRUE(guardian->checkLayouts(QList<QUrl>{pdf(u"good.pdf"_s), pdf(u"bare.pdf"_s, {u"Sale"_s})}));
    ASSERT_TRUE(ranOut(*guardian));
    // One announcement per file, with the section already in place each time, and none for a
    // cleared list at the start.
    EXPECT_EQ(sections, (std::vector<qsizetype>{1, 2}));
    EXPECT_EQ(shown.verdict().text(), u"A little off brand."_s);
    // The missing legal text is the second file's only problem. That single error also explains
    // the verdict above.
    const QList<BrandFindingCard*> found = shown.sections()[1]->findChildren<BrandFindingCard*>();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front()->kindText(), u"ERROR / LEGAL TEXT"_s);
    EXPECT_EQ(found.front()->titleText(), u"Off brand: legal text."_s);
    EXPECT_EQ(shown.sections()[0]->findChildren<BrandPassedChecks*>().size(), 1);
}

} // namespace
} // namespace tarnwick
