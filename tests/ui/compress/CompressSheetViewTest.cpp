/*
 * Checks the compression sheet through its widgets: head, methods, target, destination, file rows,
 * a run and its summary. `openSheet` builds it over a two-pane state, with the left pane as source
 * and the right one as the other pane, and chooses the reducer. That is either the standard one
 * behind the `hold` switch, for tests that look into a run, or a test's own, which gives fixed
 * outcomes or errors so that percentages and messages can be checked exactly. Rows are read back
 * from the list's model as copies, so they are fetched again after a change.
 */
#include "ui/compress/CompressSheetView.h"

#include "actions/archives/ArchiveBrowser.h"
#include "core/files/FileFormatting.h"
#include "core/theme/Appearance.h"
#include "core/theme/ColorMath.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "ui/compress/CompressDeckFixture.h"
#include "ui/compress/CompressFileRows.h"
#include "ui/compress/CompressResultsSummary.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

using CompressSheet::Destination;
using CompressSheet::Group;
using Compressor::ImageMethod;
using Compressor::PDFMethod;
using State = CompressFileRow::State;

// The sheet over the window on files made in "w" of the left pane, the
// right pane (the other pane) on `other`; with the real reductions unless a
// test gives its own.
class CompressSheetViewTest : public test::CompressDeckTest {
protected:
    // Removes the sheet while the fixture is still whole. A test may have deleted it already: the
    // `QPointer` is null then, and deleting null does nothing.
    void TearDown() override { delete sheet; }

    // Callers make the sources in the arguments, so the files exist before the left pane lists
    // `w`. The returned reference is good until `sheet` is deleted, which a test does itself
    // before a second call, as that call overwrites the pointer.
    CompressSheetView& openSheet(const QList<QUrl>& sources, const QString& other = u"out"_s,
                                 CompressionJob::Reducer reducer = {})
    {
        list(PaneSide::left, u"w"_s);
        state().pane(PaneSide::right).activeTab()->navigate(url(other));
        settle();
        AppState& app = state();
        // The tabs are looked up each time the host is asked, so a test can navigate a pane later
        // and the sheet gets the new tab state. `sources` is captured by copy because the lambda
        // outlives this call.
        CompressSheet::Host host{nullptr, [sources] { return sources; },
                                 [&app] { return app.pane(PaneSide::left).activeTab(); },
                                 [&app] { return app.pane(PaneSide::right).activeTab(); }};
        CompressSheet::Services services;
        services.defaults = &defaults;
        services.clock = estimateClock;
        services.preview = &preview;
        services.journal = &state().journal();
        if (reducer)
            services.reducer = std::move(reducer);
        else
            services.reducer = [this, standard = CompressionJob::standardReducer()](
                                   const QUrl& source, qint64 target, const CompressionJob::Request& request,
                                   const std::function<void(double)>& progress, const CancelFlag& flag) {
                // The job has to call this off the test's thread, or the sleep would block the
                // very loop that clears `hold`. The cancel flag is not looked at here, so a held
                // file reacts to Stop only once `hold` is false.
                while (hold)
                    QThread::msleep(5);
                return standard(source, target, request, progress, flag);
            };
        sheet = new CompressSheetView(std::move(host), std::move(services), &window);
        window.layout()->addWidget(sheet);
        showWindow(700, 1000);
        // Targets and rows depend on the file sizes, which may arrive after the sheet is built. At
        // least one file needs content, or the total stays 0 and this wait fails.
        EXPECT_TRUE(spinUntil([&] { return sheet->sheet().files().isEmpty() || sheet->sheet().totalBytes() > 0; }));
        settle();
        return *sheet;
    }

    static void click(QWidget& widget)
    {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(8, widget.height() / 2));
        settle();
    }
    void clickOption(AdaptiveChoice& choice, int index)
    {
        // `click` does nothing on a disabled button, so a choice switched off by the lock or by a
        // run stays as it is.
        choice.buttons().at(index)->click();
        settle();
    }
    void reduceToEnd()
    {
        click(sheet->reduceButton());
        // A failed `ASSERT` leaves only this helper, not the test that called it, so the test's
        // later checks still run.
        ASSERT_TRUE(spinUntil([&] { return !sheet->sheet().job().running(); }, std::chrono::seconds(60)));
        settle();
    }
    QList<CompressFileRow> rows() const
    {
        QList<CompressFileRow> shown;
        for (int index = 0; index < sheet->fileRows().rows().rowCount(); ++index)
            shown.append(sheet->fileRows().rows().row(index));
        return shown;
    }

    // Outcomes set by name: before and after sizes and whether the target
    // was reached; a name without an entry fails with its name.
    static CompressionJob::Reducer answering(QHash<QString, Compressor::Outcome> outcomes)
    {
        return [outcomes](const QUrl& source, qint64, const CompressionJob::Request&,
                          const std::function<void(double)>&, const CancelFlag&) -> Compressor::Outcome {
            // The captured map is const in this lambda, so files reduced at the same time only
            // read it. The error thrown for a missing name becomes that file's failed row.
            const auto found = outcomes.find(lastPathComponent(source));
            if (found == outcomes.end())
                throw Error(u"cannot read "_s + lastPathComponent(source));
            Compressor::Outcome outcome = *found;
            // Table entries leave the URL empty; it is filled in from the file that was asked for.
            outcome.url = source;
            return outcome;
        };
    }

    QPointer<CompressSheetView> sheet;
};

TEST_F(CompressSheetViewTest, TheHeadShowsTheCountPhraseForOneGroupAndTheOrderedChoiceForMore)
{
    CompressSheetView& one = openSheet({jpeg(u"a.jpg"_s), jpeg(u"b.jpg"_s)});
    EXPECT_TRUE(one.countPhrase().isVisibleTo(&one));
    EXPECT_EQ(one.countPhrase().text(), u"2 images"_s);
    delete sheet;

    // Sources in another order than the groups': the choice keeps the groups'.
    CompressSheetView& more = openSheet({pdf(u"doc.pdf"_s), jpeg(u"c.jpg"_s), jpeg(u"d.jpg"_s)});
    EXPECT_FALSE(more.countPhrase().isVisibleTo(&more));
    QStringList labels;
    for (QAbstractButton* button : more.groupChoice().buttons())
        labels.append(button->text());
    EXPECT_EQ(labels, (QStringList{u"Images · 2"_s, u"PDF · 1"_s}));
    clickOption(more.groupChoice(), 1);
    EXPECT_EQ(more.sheet().group(), Group::pdf);
    EXPECT_TRUE(more.pdfMethodRow().isVisibleTo(&more));
    EXPECT_FALSE(more.imageMethodRow().isVisibleTo(&more));
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(CompressSheetViewTest, ANewSheetLocksResolutionAndCheckingTheLockSwitchesTheMethodsBack)
{
    CompressSheetView& view = openSheet({jpeg(u"a.jpg"_s)});
    EXPECT_TRUE(view.lockToggle().isOn());
    EXPECT_FALSE(view.imageMethodChoice().isEnabled());
    EXPECT_FALSE(view.pdfMethodChoice().isEnabled());

    click(view.lockToggle());
    // Turning the lock off is stored at once, without waiting for a run.
    EXPECT_EQ(defaults.boolean(u"reduceLockResolution"_s), false);
    ASSERT_TRUE(view.imageMethodChoice().isEnabled());
    clickOption(view.imageMethodChoice(), 1);
    // The PDF method is changed too, though the only file is a picture, so that one lock can be
    // seen to reset both methods.
    clickOption(view.pdfMethodChoice(), 1);
    ASSERT_EQ(view.sheet().imageMethod(), ImageMethod::resolution);
    ASSERT_EQ(view.sheet().pdfMethod(), PDFMethod::pagesAsImages);

    click(view.lockToggle());
    EXPECT_TRUE(view.sheet().lockResolution());
    EXPECT_EQ(view.sheet().imageMethod(), ImageMethod::compression);
    EXPECT_EQ(view.sheet().pdfMethod(), PDFMethod::keepText);
    EXPECT_TRUE(view.imageMethodChoice().buttons().at(0)->isChecked());

    // Unlocking brings back neither of the methods chosen before the lock.
    click(view.lockToggle());
    EXPECT_EQ(view.sheet().imageMethod(), ImageMethod::compression);
    EXPECT_EQ(view.sheet().pdfMethod(), PDFMethod::keepText);
}

TEST_F(CompressSheetViewTest, ResolutionHidesTheJpegBoxAndNamesItsQuality)
{
    CompressSheetView& view = openSheet({jpeg(u"a.jpg"_s)});
    EXPECT_TRUE(view.jpegRow().isVisibleTo(&view));
    EXPECT_TRUE(view.pictureNoteText().text().startsWith(u"JPEG and HEIC are re-saved"_s));
    click(view.lockToggle());
    clickOption(view.imageMethodChoice(), 1);
    EXPECT_FALSE(view.jpegRow().isVisibleTo(&view));
    EXPECT_TRUE(view.pictureNoteText().text().contains(u"85% quality"_s)) << view.pictureNoteText().text().toStdString();
    clickOption(view.imageMethodChoice(), 0);
    EXPECT_TRUE(view.jpegRow().isVisibleTo(&view));
}

TEST_F(CompressSheetViewTest, TheTargetShowsItsPercentAndTheShareOfTheTotalWithoutAByteFraction)
{
    // Sizes whose 35 % have a fraction: 1,001 + 2,002 bytes.
    CompressSheetView& view = openSheet({file(u"a.jpg"_s, QByteArray(1001, 'a')), file(u"b.jpg"_s, QByteArray(2002, 'b'))});
    ASSERT_EQ(view.sheet().totalBytes(), 3003);
    view.sheet().setRatio(0.35);
    settle();
    EXPECT_EQ(view.percent().text(), u"35%"_s);
    // 35 % of 3,003 is 1,051.05, cut to 1,051.
    EXPECT_EQ(view.targetSize().text(), formatBytes(1051));
    EXPECT_EQ(view.nowNote().text(), u"Now "_s + formatBytes(3003));
    // The idle rows aim at the new share at once.
    EXPECT_EQ(rows().at(0).second, u"→ "_s + formatBytes(350));
    // Each row is cut on its own: 2,002 × 0.35 is 700.7 and becomes 700, not 701. The rows
    // therefore add up to 1,050, one less than the target of the whole.
    EXPECT_EQ(rows().at(1).second, u"→ "_s + formatBytes(700));
    view.sheet().setRatio(0.8);
    settle();
    // 1,001 × 0.8 is 800.8, cut to 800; the row's original size below does not move with the
    // ratio.
    EXPECT_EQ(rows().at(0).second, u"→ "_s + formatBytes(800));
    EXPECT_EQ(rows().at(0).sizes, formatBytes(1001));
}

TEST_F(CompressSheetViewTest, AnArchiveInTheOtherPaneBlocksReduceAndALocalFolderShowsItsPath)
{
    // Has to be in place before the right pane goes to `Pack.zip/Docs`, a path that exists only
    // inside the archive.
    FolderSource::install(std::make_shared<const ArchiveBrowser::FolderSourceWithArchives>());
    temp.file(u"pack/Docs/a.txt"_s, "inside");
    // Zipping from within `pack` puts `Docs` at the top of the archive, where the path used below
    // expects it.
    ASSERT_EQ(ProcessRunner::run(u"/usr/bin/zip"_s, {u"-qr"_s, temp / u"Pack.zip"_s, u"Docs"_s},
                                 {.directory = temp / u"pack"_s})
                  .status,
              0);
    CompressSheetView& view = openSheet({jpeg(u"a.jpg"_s, 80)}, u"Pack.zip/Docs"_s);
    // The archive does not matter while the other pane is not the destination; it blocks the
    // button only once that is chosen.
    EXPECT_TRUE(view.reduceButton().isEnabled());
    EXPECT_FALSE(view.destinationLine().isVisibleTo(&view));
    clickOption(view.destinationChoice(), 1);
    EXPECT_EQ(view.destinationLine().text(), u"The other pane is not a writable folder"_s);
    EXPECT_EQ(view.destinationLine().ink(), Theme::dangerText());
    EXPECT_FALSE(view.reduceButton().isEnabled());

    // No control of the sheet is touched here: navigating the pane must be enough to lift the
    // block.
    state().pane(PaneSide::right).activeTab()->navigate(url(u"out"_s));
    ASSERT_TRUE(spinUntil([&] { return view.reduceButton().isEnabled(); }));
    EXPECT_EQ(view.destinationLine().text(), temp / u"out"_s);
    EXPECT_EQ(view.destinationLine().ink(), Theme::textDim().resolve());
}

TEST_F(CompressSheetViewTest, ReducingTwoPicturesWritesTheirCopiesAndShowsTheSummary)
{
    CompressSheetView& view = openSheet({jpeg(u"one.jpg"_s, 320, 3), jpeg(u"two.jpg"_s, 320, 5)});
    EXPECT_EQ(view.dismissButton().text(), u"Cancel"_s);
    EXPECT_FALSE(view.summary().isVisibleTo(&view));
    reduceToEnd();
    // The copies land beside the originals, with the suffix before the extension. Sorting by name
    // makes the comparison independent of which one finished first.
    const QStringList made = QDir(temp / u"w"_s).entryList({u"*(compressed)*"_s}, QDir::Files, QDir::Name);
    EXPECT_EQ(made, (QStringList{u"one (compressed).jpg"_s, u"two (compressed).jpg"_s}));
    ASSERT_EQ(view.sheet().job().outcomes().size(), 2);
    EXPECT_TRUE(view.summary().isVisibleTo(&view));
    EXPECT_TRUE(view.summary().totals().text().contains(u" → "_s));
    EXPECT_EQ(view.dismissButton().text(), u"Close"_s);
    for (const CompressFileRow& row : rows())
        EXPECT_EQ(row.state, State::result) << row.name.toStdString();
    int closed = dismissed;
    click(view.dismissButton());
    EXPECT_EQ(dismissed, closed + 1);
}

TEST_F(CompressSheetViewTest, DuringARunOnlyStopShowsAndRowsGoFromIdleToABar)
{
    hold = true;
    CompressSheetView& view = openSheet({jpeg(u"a.jpg"_s), jpeg(u"b.jpg"_s), jpeg(u"c.jpg"_s)});
    click(view.reduceButton());
    // Two files are reduced at a time, so with both held the third waits and its row stays idle.
    ASSERT_TRUE(spinUntil([&] { return view.sheet().job().active().size() == 2; }));
    settle();
    EXPECT_TRUE(view.stopButton().isVisibleTo(&view));
    EXPECT_FALSE(view.reduceButton().isVisibleTo(&view));
    EXPECT_FALSE(view.dismissButton().isVisibleTo(&view));
    EXPECT_FALSE(view.slider().isEnabled());
    EXPECT_FALSE(view.lockToggle().isEnabled());
    EXPECT_FALSE(view.destinationChoice().isEnabled());
    EXPECT_TRUE(view.progressBlock().isVisibleTo(&view));
    const QList<CompressFileRow> shown = rows();
    EXPECT_EQ(shown.at(0).state, State::progress);
    EXPECT_EQ(shown.at(1).state, State::progress);
    EXPECT_EQ(shown.at(2).state, State::idle);
    // Stop comes before the release: the other way round, a held file could finish and let the
    // third one start.
    click(view.stopButton());
    hold = false;
    ASSERT_TRUE(spinUntil([&] { return !view.sheet().job().running(); }, std::chrono::seconds(60)));
    settle();
    // The file never started shows its sizes again.
    EXPECT_EQ(rows().at(2).state, State::idle);
    EXPECT_TRUE(view.reduceButton().isVisibleTo(&view));
}

TEST_F(CompressSheetViewTest, RowsAndSummaryTellResultsMissesAndFailures)
{
    // In the first case each file saves 49.5 %: its row rounds to 50, while the total, 3,000 to
    // 1,515, is cut to 49. In the second the missed file still counts, so 400 + 900 + 500 = 1,800,
    // a saving of 40 %. In the third no name has an outcome, so each file throws.
    const struct {
        const char* name;
        QHash<QString, Compressor::Outcome> outcomes;
        QStringList savings;  // per row; empty for a failed row
        QString totals;       // empty when the label is left out
        QString missed;
        QString failed;
        // Stays `Cancel` when no file was reduced and turns to `Close` once there is a result.
        QString dismiss;
    } table[] = {
        // The rows round, the summary truncates.
        {"rounded and truncated",
         {{u"a.jpg"_s, {{}, 1000, 505, u"note a"_s, true}}, {u"b.jpg"_s, {{}, 1000, 505, u"note b"_s, true}},
          {u"c.jpg"_s, {{}, 1000, 505, u"note c"_s, true}}},
         {u"−50%"_s, u"−50%"_s, u"−50%"_s},
         formatBytes(3000) + u" → "_s + formatBytes(1515) + u" (−49%)"_s,
         {},
         {},
         u"Close"_s},
        {"one of three missed",
         {{u"a.jpg"_s, {{}, 1000, 400, {}, true}}, {u"b.jpg"_s, {{}, 1000, 900, u"Lowest quality reached"_s, false}},
          {u"c.jpg"_s, {{}, 1000, 500, {}, true}}},
         {u"−60%"_s, u"−10%"_s, u"−50%"_s},
         formatBytes(3000) + u" → "_s + formatBytes(1800) + u" (−40%)"_s,
         u"1 could not reach the target"_s,
         {},
         u"Close"_s},
        {"all failed", {}, {{}, {}, {}}, {}, {}, u"3 failed"_s, u"Cancel"_s},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The fixed reducer never opens the files, so their contents do not matter; the sizes in
        // the rows and totals come from the table.
        CompressSheetView& view = openSheet({file(u"a.jpg"_s), file(u"b.jpg"_s), file(u"c.jpg"_s)}, u"out"_s,
                                            answering(row.outcomes));
        reduceToEnd();
        const QList<CompressFileRow> shown = rows();
        for (qsizetype index = 0; index < shown.size(); ++index) {
            EXPECT_EQ(shown[index].state, row.savings[index].isEmpty() ? State::failure : State::result);
            EXPECT_EQ(shown[index].second, row.savings[index]);
        }
        CompressResultsSummary& summary = view.summary();
        EXPECT_EQ(summary.totals().isVisibleTo(&view), !row.totals.isEmpty());
        if (!row.totals.isEmpty()) {
            EXPECT_EQ(summary.totals().text(), row.totals);
        }
        EXPECT_EQ(summary.missed().isVisibleTo(&view), !row.missed.isEmpty());
        if (!row.missed.isEmpty()) {
            EXPECT_EQ(summary.missed().text(), row.missed);
        }
        EXPECT_EQ(summary.failed().isVisibleTo(&view), !row.failed.isEmpty());
        if (!row.failed.isEmpty()) {
            EXPECT_EQ(summary.failed().text(), row.failed);
        }
        EXPECT_EQ(view.dismissButton().text(), row.dismiss);
        // `view` and `summary` end with the sheet. The sources are removed as well, so each case
        // makes them afresh.
        delete sheet;
        for (const QString& name : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s})
            QFile::remove(temp / (u"w/"_s + name));
    }
}

TEST_F(CompressSheetViewTest, AMissedTargetShowsInTheWarningColourWithItsNoteOnHover)
{
    openSheet({file(u"a.jpg"_s), file(u"b.jpg"_s)}, u"out"_s,
                                        answering({{u"a.jpg"_s, {{}, 1000, 900, u"Lowest quality reached"_s, false}},
                                                   {u"b.jpg"_s, {{}, 1000, 400, u"Quality 70"_s, true}}}));
    reduceToEnd();
    const CompressFileRow missed = rows().at(0);
    const CompressFileRow reached = rows().at(1);
    EXPECT_EQ(CompressFileRowDelegate::savingInk(missed), Theme::warningInk().resolve());
    EXPECT_EQ(CompressFileRowDelegate::savingInk(reached), Theme::accentText());
    // Written as text: each reads at 4.5:1 on the sheet's raised ground in
    // both appearances (the light appearance's raw orange does not).
    for (const bool dark : {false, true}) {
        // `savingInk` takes no appearance and follows the global theme, so the theme is switched
        // for each pass and put back to light after the loop.
        Theme::setDark(dark);
        // The mask drops the alpha byte of the ARGB value and leaves the RGB part for the contrast
        // calculation.
        const ThemeColor ground = Theme::elevated().resolve(dark).rgb() & 0xFFFFFF;
        for (const CompressFileRow& row : {missed, reached})
            EXPECT_GE(Theme::contrastRatio(CompressFileRowDelegate::savingInk(row).rgb() & 0xFFFFFF, ground), 4.5)
                << (dark ? "dark" : "light");
    }
    Theme::setDark(false);
    // Layout and tool tip are worked out from a rectangle and a row alone, so no view is needed. A
    // point inside the saving gives the note; one at the left edge gives nothing.
    const QRect rect(0, 0, 400, CompressFileRowDelegate::kLineHeight);
    const QRect saving = CompressFileRowDelegate::geometry(rect, missed).saving;
    ASSERT_FALSE(saving.isEmpty());
    EXPECT_EQ(CompressFileRowDelegate::toolTip(rect, missed, saving.center()), u"Lowest quality reached"_s);
    EXPECT_EQ(CompressFileRowDelegate::toolTip(rect, missed, QPoint(2, 10)), std::nullopt);
}

TEST_F(CompressSheetViewTest, ALongFailureWrapsOntoMoreLinesAndCanBeSelected)
{
    const QString reason = u"cannot read a.jpg because "_s + QString(u"the reason goes on and on "_s).repeated(8);
    CompressSheetView& view = openSheet({file(u"a.jpg"_s)}, u"out"_s,
                                        [reason](const QUrl&, qint64, const CompressionJob::Request&,
                                                 const std::function<void(double)>&,
                                                 const CancelFlag&) -> Compressor::Outcome { throw Error(reason); });
    reduceToEnd();
    const CompressFileRow failed = rows().at(0);
    ASSERT_EQ(failed.state, State::failure);
    EXPECT_EQ(failed.failure, reason);
    // At a width of 300 the reason cannot fit on one line; one and a half line heights is the
    // least that counts as wrapped.
    EXPECT_GE(CompressFileRowDelegate::height(300, failed), 3 * CompressFileRowDelegate::kLineHeight / 2);
    const QModelIndex first = view.fileRows().model()->index(0, 0);
    // Text painted by a delegate cannot be selected, so a failed row keeps an editor open, here a
    // label, which `indexWidget` returns.
    ASSERT_TRUE(view.fileRows().isPersistentEditorOpen(first));
    auto* text = qobject_cast<QLabel*>(view.fileRows().indexWidget(first));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->wordWrap());
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(text->text(), reason);
    // Its row is laid out taller than a line.
    EXPECT_GT(view.fileRows().visualRect(first).height(), CompressFileRowDelegate::kLineHeight);
}

} // namespace
} // namespace tarnwick
