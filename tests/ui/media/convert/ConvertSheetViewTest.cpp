#include "ui/media/convert/ConvertSheetView.h"

#include "core/panes/ToolTab.h"
#include "platform/store/AppFolders.h"
#include "support/EventLoop.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckProblems.h"
#include "ui/kit/ConvertThumb.h"
#include "ui/kit/Disclosure.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Mono.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SwitchRow.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/media/convert/ConvertConversionCard.h"
#include "ui/media/convert/ConvertFileList.h"
#include "ui/media/convert/ConvertFooter.h"
#include "ui/media/convert/ConvertPill.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/tools/ToolHero.h"

#include "ConvertViewFixture.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Stand-ins for the parts other widgets supply: a label of a given height
// that notes the flags it was made with.
struct StandIns {
    // One pair of compact and narrow for each time the output controls are made, so back() is the
    // latest.
    QList<std::pair<bool, bool>> made;
    // Read at the moment the field is made, so a test has to set it before open().
    int outputHeight = 40;

    // The output controls' maker holds a pointer to this object, which therefore has to be alive
    // whenever the view makes its parts again.
    ConvertColumnParts parts()
    {
        ConvertColumnParts parts;
        parts.outputControls = [this](ConvertSheetModel&, bool compact, bool narrow) -> QWidget* {
            made.append({compact, narrow});
            // A field, as the option panels hold, to put the focus in.
            auto* field = new QLineEdit(u"output controls"_s);
            field->setFixedHeight(outputHeight);
            return field;
        };
        parts.destinationCard = [](ConvertSheetModel&, bool, bool) -> QWidget* {
            return new QLabel(u"destination card"_s);
        };
        // The number is read once, when the label is made; the label doesn't follow the job
        // afterwards.
        parts.runStatus = [](ConvertSheetModel& model, bool, bool) -> QWidget* {
            return new QLabel(u"%1 made"_s.arg(model.job().outputs().size()));
        };
        return parts;
    }
};

class ConvertSheetViewTest : public test::ConvertModelTest {
protected:
    void SetUp() override
    {
        // The window answers the dismiss key with a counter of its own, apart from `dismissed`,
        // which open() connects to the host.
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++closedByEnvironment; });
        new QVBoxLayout(&window);
    }

    // Files of one byte each, in the order of `names`. Their size is what the totals in the source
    // header add up.
    QList<QUrl> files(const QStringList& names)
    {
        QList<QUrl> made;
        for (const QString& name : names)
            made.append(fileURL(temp.file(u"in/"_s + name, "x")));
        return made;
    }

    // A view over the files, as a sheet or in a tool tab of its own.
    ConvertSheetView& open(const QList<QUrl>& sources, bool inTool,
                           std::optional<ConversionJob::Engines> engineSet = std::nullopt,
                           QStringList toolFolders = {})
    {
        ConvertSheetView::Setup setup;
        if (inTool) {
            // The host gets a bare pointer, so the fixture keeps the ToolTab. In a tool tab the
            // sources come from this object, in a sheet from the pane's selection.
            tool = std::make_unique<ToolTab>(ToolTab::Kind::convert, sources);
            setup.host.tool = tool.get();
            // Looks at paneTab when it is called, not when it is made; null stands for no pane to
            // take an offer from.
            setup.offerTab = [this] { return paneTab; };
        } else {
            // Captures a copy, because `sources` is a reference and the host may be asked after
            // open() has returned.
            setup.host.activeSelection = [sources] { return sources; };
        }
        setup.host.dismiss = [this] { ++dismissed; };
        setup.engines = engineSet ? *engineSet : engines.engines();
        setup.toolFolders = std::move(toolFolders);
        setup.defaults = &defaults;
        // The window is the parent and owns the view, so a test that opens a second one deletes
        // the first itself.
        view = new ConvertSheetView(std::move(setup), standIns.parts(), &window);
        window.layout()->addWidget(view);
        window.resize(inTool ? 760 : 620, 900);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, int(test::kEventWait.count())));
        EXPECT_TRUE(test::spinUntil([&] { return view->model().prepared(); }));
        settle(view->model());
        // One more pass over the events, so that the widgets have taken in what the model found
        // before the test reads them.
        QCoreApplication::processEvents();
        return *view;
    }

    ConvertFooter& footer() const { return view->footer(); }
    ConvertContentColumn& column() const { return view->column(); }

    // Runs the Convert button to the end of the run.
    void convertAll()
    {
        QTest::mouseClick(&footer().convertButton(), Qt::LeftButton);
        EXPECT_TRUE(test::spinUntil([&] { return !view->model().job().running(); }, std::chrono::seconds(60)));
        // The job can be done before the view has reacted to it, so the loop gets another 30 ms
        // before labels and counters are read.
        test::runEventLoop(std::chrono::milliseconds(30));
    }

    QWidget window;
    StandIns standIns;
    std::unique_ptr<ToolTab> tool;
    TabModel* paneTab = nullptr;
    ConvertSheetView* view = nullptr;
    int closedByEnvironment = 0;
};

TEST_F(ConvertSheetViewTest, AnIdleSheetNamesItsFilesAndOffersCancelAndConvert)
{
    open(files({u"a.png"_s, u"b.png"_s, u"c.png"_s}), false);
    // The hero pads the number of files to three digits and the footer to two, so three files read
    // 003 here and 03 below.
    EXPECT_EQ(column().hero().eyebrowLabel().text(), u"CONVERSION / 003"_s);
    EXPECT_EQ(column().hero().stateLabel().text(), u"READY"_s);
    EXPECT_EQ(footer().idleText().text(), u"03 FILES / READY"_s);
    EXPECT_TRUE(footer().idleText().isVisible());
    EXPECT_FALSE(footer().progress().isVisible());
    EXPECT_FALSE(footer().runStatus()->isVisible());
    EXPECT_TRUE(footer().secondaryButton().isVisible());
    EXPECT_EQ(footer().secondaryButton().text(), u"Cancel"_s);
    EXPECT_TRUE(footer().convertButton().actionEnabled());
    EXPECT_EQ(footer().convertButton().text(), u"Convert"_s);
    EXPECT_FALSE(column().groupSwitch().isVisible()) << "one group";
    EXPECT_EQ(column().card().sourceLabel(), u"PNG"_s);
    EXPECT_EQ(column().card().outputLabel(), u"JPG"_s) << "the first target of pictures that are PNGs";
    EXPECT_TRUE(column().combineSwitch().isVisible());
    EXPECT_EQ(column().combineSwitch().note(), nullptr);
    ASSERT_NE(column().outputControls(), nullptr);
    EXPECT_TRUE(column().outputControls()->isVisible());
    ASSERT_NE(column().destinationCard(), nullptr);
    EXPECT_EQ(view->width(), ConvertSheetView::kSheetWidth);

    QTest::mouseClick(&footer().secondaryButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1) << "Cancel closes the sheet";
    // The flag is set although no run was ever started: closing the idle sheet cancels the job all
    // the same.
    EXPECT_TRUE(view->model().job().cancelled()) << "and cancels the job first";
}

TEST_F(ConvertSheetViewTest, NothingToConvertWaitsWithConvertOff)
{
    // No sources at all: the counters read 000 and 00, the card shows a dash and 0 B, and the
    // header has no thumbnail rather than an empty one.
    open({}, false);
    EXPECT_EQ(column().hero().eyebrowLabel().text(), u"CONVERSION / 000"_s);
    EXPECT_EQ(footer().idleText().text(), u"00 FILES / WAITING"_s);
    EXPECT_FALSE(footer().convertButton().actionEnabled());
    EXPECT_EQ(column().card().sourceLabel(), u"—"_s);
    EXPECT_EQ(column().card().sourceCaption(), u"SOURCE / 0 B"_s);
    EXPECT_EQ(column().sourceHeader().thumb(), nullptr);
    EXPECT_FALSE(column().sourceHeader().disclosure().isVisible());
}

TEST_F(ConvertSheetViewTest, ADestinationProblemHoldsConvertBack)
{
    open(files({u"a.png"_s}), false);
    // No folder is given along with the custom destination, and the model reports that as a
    // problem.
    view->model().setDestination(ConvertSheetModel::Destination::custom);
    settle(view->model());
    ASSERT_TRUE(view->model().destinationProblem());
    EXPECT_FALSE(footer().convertButton().actionEnabled());
    // WAITING here means that Convert can't start, not that files are missing: the count still
    // says one.
    EXPECT_EQ(footer().idleText().text(), u"01 FILE / WAITING"_s);
}

TEST_F(ConvertSheetViewTest, ASheetStopsWithoutClosingAndClosesOnlyAfterwards)
{
    open(files({u"a.png"_s, u"bad.png"_s, u"c.png"_s}), false);
    // Held before the click, so the run stays in its first file while the running state is read.
    engines.hold();
    QTest::mouseClick(&footer().convertButton(), Qt::LeftButton);
    // The footer names the file being converted, so the wait is for current() and not just for
    // running().
    ASSERT_TRUE(test::spinUntil([&] { return view->model().job().current().has_value(); }));
    EXPECT_EQ(footer().secondaryButton().text(), u"Stop"_s);
    EXPECT_EQ(footer().secondaryButton().weight(), SheetButtonStyle::Weight::danger);
    EXPECT_TRUE(footer().progress().isVisible());
    EXPECT_FALSE(footer().idleText().isVisible());
    EXPECT_EQ(footer().convertingText().text(), u"Converting a.png…"_s);
    EXPECT_FALSE(footer().convertButton().actionEnabled());
    EXPECT_FALSE(column().combineSwitch().isEnabled()) << "locked while running";
    // None of the three files is finished, hence 0 %.
    EXPECT_EQ(column().hero().stateLabel().text(), u"0 %"_s);

    QTest::mouseClick(&footer().secondaryButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 0) << "Stop keeps the sheet";
    // Stop doesn't end a file that is being held, so the engines are let go for the job to finish.
    // 100 is far more than three files can use up.
    engines.release(100);
    ASSERT_TRUE(test::spinUntil([&] { return !view->model().job().running(); }));
    test::runEventLoop(std::chrono::milliseconds(20));
    EXPECT_TRUE(column().combineSwitch().isEnabled());
}

TEST_F(ConvertSheetViewTest, AfterARunTheFooterSumsUpAndTheProblemsShow)
{
    // The test engines fail the two files named bad, which leaves one output beside two failures.
    open(files({u"a.png"_s, u"bad1.png"_s, u"bad2.png"_s}), false);
    convertAll();
    // Something was made, so the button offers to close. The test after this one has failures
    // alone and keeps Cancel.
    EXPECT_EQ(footer().secondaryButton().text(), u"Close"_s) << "outputs and failures";
    EXPECT_TRUE(footer().runStatus()->isVisible());
    EXPECT_FALSE(footer().idleText().isVisible());
    EXPECT_EQ(column().hero().stateLabel().text(), u"FAILED 2"_s);
    ASSERT_NE(column().problems(), nullptr);
    EXPECT_EQ(column().problems()->rows().size(), 2);
    EXPECT_EQ(dismissed, 0) << "a run with failures stays in view";

    // The next run takes the problems away while it runs.
    engines.hold();
    QTest::mouseClick(&footer().convertButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return view->model().job().running(); }));
    // The list is gone rather than hidden: problems() is null while the new run works.
    EXPECT_EQ(column().problems(), nullptr);
    engines.release(100);
    ASSERT_TRUE(test::spinUntil([&] { return !view->model().job().running(); }));
}

TEST_F(ConvertSheetViewTest, FailuresAloneLeaveCancel)
{
    open(files({u"bad1.png"_s, u"bad2.png"_s}), false);
    convertAll();
    // Nothing was made, so there is no result to close on and the button keeps the wording of an
    // idle sheet.
    EXPECT_EQ(footer().secondaryButton().text(), u"Cancel"_s);
    QTest::mouseClick(&footer().secondaryButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(ConvertSheetViewTest, InAToolTabStopShowsOnlyWhileRunningAndClosesNothing)
{
    open(files({u"a.png"_s, u"b.png"_s}), true);
    EXPECT_FALSE(footer().secondaryButton().isVisible()) << "idle: only Convert";
    engines.hold();
    QTest::mouseClick(&footer().convertButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return view->model().job().running(); }));
    // The run is passed on to the ToolTab that open() gave to the host.
    EXPECT_TRUE(tool->busy()) << "the tab knows";
    EXPECT_TRUE(footer().secondaryButton().isVisible());
    EXPECT_EQ(footer().secondaryButton().text(), u"Stop"_s);
    QTest::mouseClick(&footer().secondaryButton(), Qt::LeftButton);
    engines.release(100);
    ASSERT_TRUE(test::spinUntil([&] { return !view->model().job().running(); }));
    EXPECT_TRUE(view->model().job().cancelled());
    // Neither Stop nor the end of the stopped run may call the host's dismiss.
    EXPECT_EQ(dismissed, 0);
    EXPECT_FALSE(footer().secondaryButton().isVisible());
}

TEST_F(ConvertSheetViewTest, ReturnPressesConvertOnlyWhileTheToolIsInFront)
{
    open(files({u"a.png"_s}), true);
    // Set on the window that holds the view, not on the view itself, which has to pick it up from
    // its surroundings.
    ViewEnvironment::set<ToolTabActiveKey>(window, false);
    QCoreApplication::processEvents();
    QWidget* field = column().outputControls();
    field->setFocus();
    window.activateWindow();
    QTest::keyClick(field, Qt::Key_Return);
    // There is nothing to wait for when no run should start, so the loop gets 30 ms in which a
    // wrongly started one could leave an output.
    test::runEventLoop(std::chrono::milliseconds(30));
    EXPECT_TRUE(view->model().job().outputs().isEmpty()) << "another tool is in front";

    ViewEnvironment::set<ToolTabActiveKey>(window, true);
    QCoreApplication::processEvents();
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return !view->model().job().outputs().isEmpty(); }));
}

TEST_F(ConvertSheetViewTest, CombiningPicturesMakesAPDF)
{
    open(files({u"a.png"_s, u"b.png"_s}), false);
    SwitchRow& combine = column().combineSwitch();
    QTest::mouseClick(&combine.toggle(), Qt::LeftButton);
    ASSERT_TRUE(view->model().imageToPDF());
    EXPECT_EQ(footer().convertButton().text(), u"Make PDF"_s);
    EXPECT_EQ(column().card().outputLabel(), u"PDF"_s);
    EXPECT_EQ(column().card().outputCaption(), u"OUTPUT FORMAT"_s);
    // The note exists while the switch is on and is null otherwise, so it is fetched again for
    // each check.
    ASSERT_NE(combine.note(), nullptr);
    EXPECT_EQ(combine.note()->text(), u"2 pages · one per image, sized by its dpi"_s);
    QTest::mouseClick(&combine.toggle(), Qt::LeftButton);
    EXPECT_EQ(combine.note(), nullptr);
    EXPECT_EQ(footer().convertButton().text(), u"Convert"_s);
}

TEST_F(ConvertSheetViewTest, TheGroupSwitchCountsEachGroupAndPicksOne)
{
    // Three pictures and one video make two groups, which brings up the switch; the pictures are
    // picked at first.
    open(files({u"a.png"_s, u"b.png"_s, u"c.png"_s, u"clip.mov"_s}), false);
    PillSwitch& groups = column().groupSwitch();
    ASSERT_TRUE(groups.isVisible());
    EXPECT_EQ(groups.titles(), (QStringList{u"Images · 3"_s, u"Video · 1"_s}));
    EXPECT_EQ(groups.selection(), 0);
    // The click goes to the switch as a whole, aimed at the middle of the second cell.
    QTest::mouseClick(&groups, Qt::LeftButton, {}, groups.cellRect(1).center().toPoint());
    EXPECT_EQ(view->model().group(), ConvertGroup::video);
    EXPECT_FALSE(column().combineSwitch().isVisible()) << "pictures only";
    // Card and header follow the picked group. The movie is the one file in it, so the header
    // gives its name and no count.
    EXPECT_EQ(column().card().sourceLabel(), u"MOV"_s);
    EXPECT_EQ(column().card().outputCaption(), u"H.264"_s);
    EXPECT_EQ(column().sourceHeader().title().text(), u"clip.mov"_s);
}

TEST_F(ConvertSheetViewTest, TheSourceHeaderOfOneFileAndOfSeveral)
{
    open(files({u"a.png"_s}), false);
    ConvertSourceHeader& header = column().sourceHeader();
    EXPECT_EQ(header.title().text(), u"a.png"_s);
    // The details are filled in later, so they are waited for. They end in the name of the folder,
    // `in`.
    ASSERT_TRUE(test::spinUntil([&] { return header.details().text().endsWith(u"in"_s); }));
    ASSERT_NE(header.thumb(), nullptr);
    EXPECT_EQ(header.thumb()->side(), 36);
    EXPECT_FALSE(header.disclosure().isVisible());
    EXPECT_FALSE(header.pill().isVisible()) << "one source: no count";
    EXPECT_FALSE(header.bar().isVisible());

    // The first view has to go before open() adds another to the same window. `header` belonged to
    // it and isn't used from here on; footer() and column() follow the new `view`.
    delete view;
    open(files({u"x.png"_s, u"y.png"_s, u"z.png"_s}), false);
    ConvertSourceHeader& three = column().sourceHeader();
    EXPECT_EQ(three.title().text(), u"3 images"_s);
    // Three files of one byte each make 3 B.
    ASSERT_TRUE(test::spinUntil([&] { return three.details().text() == u"3 B total · in"_s; }));
    EXPECT_TRUE(three.pill().isVisible());
    EXPECT_EQ(three.pill().text(), u"3 selected"_s);
    EXPECT_FALSE(three.pill().highlighted());
    Disclosure& disclosure = three.disclosure();
    ASSERT_TRUE(disclosure.isVisible());
    EXPECT_EQ(three.fileList(), nullptr) << "closed at first";
    QTest::mouseClick(&disclosure.header(), Qt::LeftButton);
    // The list is made when the disclosure opens and is null until then.
    ASSERT_NE(three.fileList(), nullptr);
    EXPECT_TRUE(view->state().showFiles);
    EXPECT_EQ(three.fileList()->height(), 72);
}

TEST_F(ConvertSheetViewTest, OneFileShowsItsProgressWhileItConverts)
{
    open(files({u"a.png"_s}), false);
    engines.hold();
    QTest::mouseClick(&footer().convertButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return view->model().job().running(); }));
    // The bar was hidden for an idle file, so it has to appear with the run and go away after it.
    EXPECT_TRUE(column().sourceHeader().bar().isVisible());
    engines.release(1);
    ASSERT_TRUE(test::spinUntil([&] { return !view->model().job().running(); }));
    test::runEventLoop(std::chrono::milliseconds(20));
    EXPECT_FALSE(column().sourceHeader().bar().isVisible());
}

TEST_F(ConvertSheetViewTest, ANewerPaneSelectionIsOfferedInAToolTab)
{
    const QList<QUrl> sources = files({u"a.png"_s, u"b.png"_s, u"c.png"_s});
    TabModel pane(fileURL(temp / u"in"_s));
    // The pane lists its folder in the background, so the selection is set once loading has ended.
    ASSERT_TRUE(test::spinUntil([&] { return !pane.isLoading(); }));
    paneTab = &pane;
    // The same three files in reverse. The offer goes by the set of files, so the order alone must
    // not raise one.
    pane.setSelection({sources.at(2), sources.at(1), sources.at(0)});
    open(sources, true);
    ConvertSourceHeader& header = column().sourceHeader();
    EXPECT_FALSE(header.pill().highlighted()) << "the same files in another order";
    EXPECT_EQ(header.pill().text(), u"3 selected"_s);

    pane.setSelection({sources.at(0), sources.at(1)});
    // Refreshed by hand, so the test doesn't depend on when the view notices the pane's change.
    view->refresh();
    ASSERT_TRUE(header.pill().highlighted());
    EXPECT_EQ(header.pill().text(), u"Use selection (2)"_s);
    EXPECT_EQ(header.pill().toolTip(), u"Convert the files now selected in the pane"_s);
    // Read right before the click. New sources and a new source tab together have to raise the
    // revision by one, not by two.
    const qint64 revision = tool->revision();
    QTest::mouseClick(&header.pill(), Qt::LeftButton);
    // Compared as sets, because the order of the files isn't what matters here.
    EXPECT_EQ(QSet<QUrl>(tool->sources().begin(), tool->sources().end()), (QSet<QUrl>{sources.at(0), sources.at(1)}));
    EXPECT_EQ(tool->sourceTab(), &pane);
    EXPECT_EQ(tool->revision(), revision + 1);
}

// Needs no view: of() answers from the pane, the tool's present sources and whether a job runs.
// The first call gets an offer, {a, b} selected against {a}; each later one takes away a single
// condition for it.
TEST(ConvertSelectionOffer, NoOfferWhileRunningForAToolsTabOrTheSameFiles)
{
    test::TempFolder temp;
    const QUrl a = fileURL(temp.file(u"a.png"_s, "x"));
    const QUrl b = fileURL(temp.file(u"b.png"_s, "x"));
    TabModel pane(fileURL(temp.path()));
    ASSERT_TRUE(test::spinUntil([&] { return !pane.isLoading(); }));
    pane.setSelection({a, b});
    EXPECT_TRUE(ConvertSelectionOffer::of(&pane, {a}, false));
    EXPECT_FALSE(ConvertSelectionOffer::of(&pane, {a}, true)) << "running";
    EXPECT_FALSE(ConvertSelectionOffer::of(&pane, {b, a}, false)) << "the same set";
    EXPECT_FALSE(ConvertSelectionOffer::of(nullptr, {a}, false));
    // An empty selection differs from {a} too, but it would leave nothing to convert.
    pane.setSelection({});
    EXPECT_FALSE(ConvertSelectionOffer::of(&pane, {a}, false)) << "nothing selected";
}

TEST_F(ConvertSheetViewTest, TheSheetScrollsAboveItsHeightLimit)
{
    // Higher than the window's 900, so the content can't fit and the scroll bar has to get a
    // range.
    standIns.outputHeight = 1200;
    open(files({u"a.png"_s}), false);
    QScrollArea& scroll = view->scrollArea();
    EXPECT_LE(scroll.height(), ConvertSheetView::kSheetScrollHeight);
    EXPECT_GT(scroll.verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(footer().isVisible());
    EXPECT_GE(footer().geometry().top(), scroll.geometry().bottom()) << "the footer stays under the content";
}

TEST_F(ConvertSheetViewTest, PartsAreMadeAgainForNewFlags)
{
    open(files({u"a.png"_s}), true);
    ASSERT_FALSE(standIns.made.isEmpty());
    EXPECT_EQ(standIns.made.back(), std::make_pair(false, false));
    ViewEnvironment::set<FormCompactKey>(window, true);
    ViewEnvironment::set<FormNarrowKey>(window, true);
    // Both keys are set before the loop turns. Looking at the last pair afterwards allows for one
    // rebuild or several.
    QCoreApplication::processEvents();
    EXPECT_EQ(standIns.made.back(), std::make_pair(true, true));
    // Without the narrow flag the stacked card uses 40, as the test over the widths below finds.
    EXPECT_EQ(column().card().labelSizeAt(300), 32) << "narrow stack";
}

TEST_F(ConvertSheetViewTest, TheCardFallsFromTheWideRowToTheStack)
{
    open(files({u"a.png"_s}), false);
    const ConvertConversionCard& card = column().card();
    EXPECT_EQ(card.labelSizeAt(2000), 60);
    EXPECT_FALSE(card.stackedAt(2000));
    double last = 60;
    bool sawStack = false;
    // Goes from 2000 down to 50 in steps of 10. In the wide row the label has 60, 46 or 36 and may
    // never grow as the card narrows. The stack uses 40, which is more than 36, so `last` is
    // compared and updated in the row's branch alone.
    for (int width = 2000; width > 40; width -= 10) {
        const double size = card.labelSizeAt(width);
        if (card.stackedAt(width)) {
            sawStack = true;
            EXPECT_EQ(size, 40);
        } else {
            EXPECT_LE(size, last) << "never grows as it narrows";
            EXPECT_TRUE(size == 60 || size == 46 || size == 36);
            last = size;
        }
    }
    // Without this the loop could pass without ever reaching the stack.
    EXPECT_TRUE(sawStack);
}

// The program's own converters: two PNGs become JPEGs and a WAV an MP3
// through a stand-in lame in the tool folder, as a sheet and in a tab.
class ConvertSheetViewEndToEndTest : public ConvertSheetViewTest,
                                     public testing::WithParamInterface<bool> {};

TEST_P(ConvertSheetViewEndToEndTest, PicturesToJPEGAndASoundToMP3)
{
    const bool inTool = GetParam();
    temp.file(u"in/one.png"_s, test::solidPicture(40, 30, Qt::red, "png"));
    temp.file(u"in/two.png"_s, test::solidPicture(20, 50, Qt::blue, "png"));
    // The empty list of tool folders doesn't matter for pictures, which need no encoder program.
    open({fileURL(temp / u"in/one.png"_s), fileURL(temp / u"in/two.png"_s)}, inTool,
         ConversionJob::Engines::standard(), {});
    EXPECT_EQ(column().card().outputLabel(), u"JPG"_s);
    convertAll();
    EXPECT_TRUE(view->model().job().failures().isEmpty());
    EXPECT_TRUE(QFileInfo(temp / u"in/one.jpg"_s).isFile());
    EXPECT_TRUE(QFileInfo(temp / u"in/two.jpg"_s).isFile());
    EXPECT_EQ(dismissed, 1) << "a run that made everything closes the view";
    // The second open() puts a new view in the same window. `dismissed` isn't reset, so the second
    // run has to bring it to 2.
    delete view;

    const QString bin = AppFolders::toolsPath();
    ASSERT_TRUE(QDir().mkpath(bin));
    QFile lame(bin + u"/lame"_s);
    ASSERT_TRUE(lame.open(QIODevice::WriteOnly));
    // lame's last argument is the file it writes.
    lame.write("#!/bin/sh\nfor out; do :; done\nprintf 'mp3' > \"$out\"\n");
    lame.close();
    // The script has to be executable to be run as a program.
    lame.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString wav = temp / u"in/tone.wav"_s;
    // Half a second of a 440 Hz tone, made as a real WAV because the standard engines read it.
    ASSERT_TRUE(test::makeWithFfmpeg(wav, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440:duration=0.5"_s}));
    open({fileURL(wav)}, inTool, ConversionJob::Engines::standard(), {bin});
    ASSERT_TRUE(view->model().canEncodeMP3());
    EXPECT_EQ(column().card().outputLabel(), u"MP3"_s);
    convertAll();
    EXPECT_TRUE(view->model().job().failures().isEmpty())
        << view->model().job().failures().value(0).message.toStdString();
    QFile mp3(temp / u"in/tone.mp3"_s);
    ASSERT_TRUE(mp3.open(QIODevice::ReadOnly));
    EXPECT_EQ(mp3.readAll(), "mp3");
    EXPECT_EQ(dismissed, 2);
}

// Bool() runs the test twice, with false for the sheet and true for the tool tab.
INSTANTIATE_TEST_SUITE_P(SheetAndTab, ConvertSheetViewEndToEndTest, testing::Bool());

} // namespace
} // namespace tarnwick
