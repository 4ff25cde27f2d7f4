/*
 * Opens the upscaling tool in a tab of the right pane and checks what its page shows before,
 * during and after a run: cards, footer, head, problems, keyboard focus and layout at several
 * widths. Helpers write picture heads that claim sizes without the pixels to match, so size limits
 * can be tried with tiny files. A test makes its sources, calls openTab(), acts through the sheet
 * or by a click, calls settle() and then reads the widgets through the fixture's accessors. A run
 * goes on in the event loop, so tests wait for it with spinUntil() or runToEnd(). Setting hold
 * before the start keeps a picture in progress, and started tells how many have begun. Tests that
 * open several tabs call closeTab() in between, because the accessors follow the one current
 * sheet.
 */
#include "ui/upscale/UpscaleDeckPage.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "media/upscale/UpscaleSettings.h"
#include "platform/store/Defaults.h"
#include "support/PrivateMounts.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckFileTile.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckOptionCard.h"
#include "ui/deck/DeckPair.h"
#include "ui/deck/DeckProblems.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/Disclosure.h"
#include "ui/kit/Mono.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/PrettyPath.h"
#include "ui/kit/RowOrColumnLayout.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/upscale/UpscaleDeckFooter.h"
#include "ui/upscale/UpscaleDeckText.h"
#include "ui/upscale/UpscaleFixture.h"
#include "ui/upscale/UpscaleModeCard.h"
#include "ui/upscale/UpscaleOutputCard.h"
#include "ui/upscale/UpscaleSourceCard.h"
#include "ui/upscale/UpscaleStatusLine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QScrollArea>
#include <QTest>
#include <QtEndian>

#include <sys/mount.h>
#include <zlib.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::grouped;
using test::spinUntil;
using Upscaler::Denoise;
using Upscaler::Mode;

// The accessors below look the page up through `sheet` at each call, so after closeTab() and
// another openTab() they reach the new page. A reference kept from an earlier call does not
// follow. They dereference the sheet and its deck unchecked and need an open tab, or a sheet that
// outlived its tab.
class UpscaleDeckPageTest : public test::UpscaleSheetTest {
protected:
    UpscaleDeckPage& page() const { return *sheet->deck(); }
    UpscaleSourceCard& source() const { return page().sourceCard(); }
    UpscaleOutputCard& output() const { return page().outputCard(); }
    UpscaleModeCard& mode() const { return page().modeCard(); }
    UpscaleDeckFooter& footer() const { return page().footer(); }
    const DeckHead& head() const { return page().deck().head(); }

    // A PNG whose header claims width × height, its pixels a mere 2 × 2: the
    // tool measures heads only.
    QUrl headerPNG(const QString& name, quint32 width, quint32 height)
    {
        // A real 2 × 2 PNG is written first and patched in place. Its signature takes bytes 0–7
        // and the first chunk's length 8–11; the type starts at 12, the width at 16 and the height
        // at 20, both big-endian.
        const QUrl made = picture(name, "PNG", {2, 2});
        QFile file(temp / (u"p/"_s + name));
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        qToBigEndian(width, bytes.data() + 16);
        // The checksum is taken after both sizes are written, or it would cover the old ones. It
        // spans 17 bytes from offset 12, the 4 of the type and the 13 of the fields, and so is
        // itself stored at 12 + 17 = 29.
        qToBigEndian(height, bytes.data() + 20);
        // The header's checksum covers its type and fields.
        qToBigEndian(quint32(::crc32(0, reinterpret_cast<const Bytef*>(bytes.constData() + 12), 17)),
                     bytes.data() + 29);
        // readAll() left the position at the end; without the seek the patched bytes would be
        // appended behind the old picture. The length is unchanged, so the write covers the old
        // content exactly, and the file is closed when `file` goes out of scope on return.
        file.seek(0);
        file.write(bytes);
        return made;
    }
    // A lossless WebP head of width × height (each at most 16384).
    QUrl headerWebP(const QString& name, quint32 width, quint32 height)
    {
        // The length is given because the literal holds zero bytes, at which a plain C string
        // would end. The two runs of zeros, at offsets 4 and 16, are sizes filled in below; byte
        // 20 is the lossless format's signature.
        QByteArray head("RIFF\0\0\0\0WEBPVP8L\0\0\0\0\x2F", 21);
        // Width and height are stored less one in 14 bits each, the width lowest: 5000 × 3000
        // becomes 4999 | 2999 << 14. A side of 16384 gives 16383, the most 14 bits hold; a side of
        // 0 would wrap round.
        const quint32 bits = (width - 1) | ((height - 1) << 14);
        head += QByteArray(4, '\0');
        qToLittleEndian(bits, head.data() + 21);
        head += QByteArray(8, '\0');
        // Both sizes leave out what stands before their own content: 8 bytes for the whole file,
        // 20 for the chunk. They are written last, once the head has its full 21 + 4 + 8 = 33
        // bytes, which gives 25 and 13.
        qToLittleEndian(quint32(head.size() - 8), head.data() + 4);
        qToLittleEndian(quint32(head.size() - 20), head.data() + 16);
        return file(name, head);
    }
    // A Photoshop head of width × height and nothing after it.
    QUrl headerPSD(const QString& name, quint32 width, quint32 height)
    {
        // The head is 4 + 22 = 26 bytes, big-endian: version 1 at 4, three channels at 12, 8 bits
        // a channel at 22 and RGB mode at 24. The height comes before the width here, the reverse
        // of the PNG head. Bytes 6–11 are reserved and stay zero.
        QByteArray head("8BPS", 4);
        head += QByteArray(22, '\0');
        qToBigEndian(quint16(1), head.data() + 4);
        qToBigEndian(quint16(3), head.data() + 12);
        qToBigEndian(height, head.data() + 14);
        qToBigEndian(width, head.data() + 18);
        qToBigEndian(quint16(8), head.data() + 22);
        qToBigEndian(quint16(3), head.data() + 24);
        return file(name, head);
    }
    // Closes the tab's view before the next case opens another.
    void closeTab()
    {
        // The hold is lifted first, since a held run would never end and the wait below would run
        // out. The wait checks `sheet` again on each turn, because the sheet may go away while
        // events are handled.
        hold = false;
        if (sheet) {
            EXPECT_TRUE(spinUntil([&] { return !sheet || !sheet->sheet().job().running(); }));
        }
        // The view is deleted only once no job is running. `sheet` and the builder are then reset,
        // so nothing of this tab is left when the next openTab() fills them again.
        delete host;
        sheet = nullptr;
        builder.reset();
        settle();
    }
    // The big number is drawn as a row of runs, in the tests four: width, "  ×  ", height and "
    // px". Comparing the list checks the separators and the unit together with the digits.
    QStringList heroTexts() const
    {
        QStringList texts;
        for (const DeckHeroNumber::Run& run : output().hero().runs())
            texts.append(run.text);
        return texts;
    }
    // The tool's tab lives in the right pane, so it counts as closed once that pane's active tab
    // no longer carries a tool. The sheet may still exist then, and tests go on reading it.
    bool closed() { return !state().pane(PaneSide::right).activeTab()->toolTab(); }
};

// shownText() is what is really painted, so it differs from text() as soon as a label is shortened
// to fit. Comparing the two for each visible label finds a cut without naming the labels one by
// one.
TEST_F(UpscaleDeckPageTest, InATabThePageReplacesTheFormAndNoLabelIsCutAtTheDefaultSize)
{
    const QList<QUrl> sources{picture(u"a.jpg"_s, "JPG", {1920, 1080}), picture(u"b.png"_s, "PNG")};
    UpscaleSheet& shown = openTab(sources, 700, 900);
    ASSERT_NE(shown.deck(), nullptr);
    EXPECT_EQ(shown.form(), nullptr);
    EXPECT_EQ(page().deck().column().spacing(), 22);
    EXPECT_FALSE(head().state);
    // Every text inside the page's width is drawn whole.
    for (ThemeText* text : page().findChildren<ThemeText*>()) {
        if (!text->isVisibleTo(&page()) || text->text().isEmpty())
            continue;
        EXPECT_EQ(text->shownText(), text->text()) << text->text().toStdString();
        const QRect box(text->mapTo(&page(), QPoint(0, 0)), text->size());
        EXPECT_LE(box.right(), page().width()) << text->text().toStdString();
        EXPECT_GE(box.left(), 0) << text->text().toStdString();
    }
    // The privacy row keeps to one line.
    EXPECT_LT(page().privacy().height(), 2 * QFontMetrics(page().privacy().styledFont()).lineSpacing());
    EXPECT_EQ(footer().mainButton().text(), u"Upscale 2 images 4×"_s);
    EXPECT_TRUE(footer().mainButton().actionEnabled());
    const QRect button(footer().mainButton().mapTo(&page(), QPoint(0, 0)), footer().mainButton().size());
    EXPECT_LE(button.right(), page().width());
}

TEST_F(UpscaleDeckPageTest, InANarrowTabNothingRunsPastThePageAndTheTextsWrap)
{
    // Idle with the chosen mode's network missing, after a failure, and
    // while running: a pane 310 wide.
    const struct {
        // `run` starts the job and `finish` lets it end. Idle is the case that removes the photo
        // network, so it is also the one that expects the mode card's warning further down.
        const char* name;
        bool run;
        bool finish;
    } cases[] = {{"idle", false, false}, {"failed", true, true}, {"running", true, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The cases use the same file names, so whatever the last one left in the folder, results
        // included, is removed before the sources are made again.
        for (const QString& name : QDir(temp / u"p"_s).entryList(QDir::Files))
            QFile::remove(temp / (u"p/"_s + name));
        if (!each.run)
            uninstall(Mode::photo);
        // Set before the start, since the job looks at it while running. Only the running case
        // depends on the hold; in the idle one it is set too but nothing starts.
        hold = !each.finish;
        started = 0;
        // One real picture and one that cannot be read: the second gives the failed case its
        // problem rows, and two sources make the title "2 images" in place of a name.
        UpscaleSheet& shown = openTab({picture(u"a.jpg"_s, "JPG", {1920, 1080}), file(u"broken.png"_s, "not a picture")},
                                      310, 1400);
        shown.sheet().setDestination(UpscaleDestination::otherPane);
        settle();
        if (each.run) {
            shown.sheet().start();
            if (each.finish)
                runToEnd();
            else
                ASSERT_TRUE(spinUntil([&] { return started == 1; }));
            settle();
        }
        // The cards within the scroll area's view, the footer within the page.
        QWidget* view = page().deck().scrollArea().viewport();
        QWidget* cards = page().deck().scrollArea().widget();
        // A scroll area could hide cards wider than its view by scrolling sideways, so their width
        // is checked by itself, before the widgets inside are.
        EXPECT_LE(cards->width(), view->width());
        for (QWidget* widget : page().findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(&page()) || widget->size().isEmpty())
                continue;
            // Widgets among the cards are measured against the viewport, which is what can be seen
            // of them; the rest, such as the footer, stand outside the scroll area and are
            // measured against the page.
            QWidget* within = cards->isAncestorOf(widget) ? view : &page();
            const QRect box(widget->mapTo(within, QPoint(0, 0)), widget->size());
            EXPECT_GE(box.left(), 0) << widget->metaObject()->className();
            EXPECT_LE(box.right(), within->width()) << widget->metaObject()->className();
            // A text that is not cut by design is drawn whole: wrapped
            // onto as many lines as it needs, or as wide as it is.
            auto* text = qobject_cast<ThemeText*>(widget);
            if (!text || text->style().elide != Qt::ElideNone)
                continue;
            EXPECT_EQ(text->shownText(), text->text()) << text->text().toStdString();
            // A wrapping text with no limit on its lines must be as tall as its own width demands;
            // if the layout gave it less, the last lines would be clipped although shownText() is
            // still whole.
            if (text->style().wraps && !text->style().lines) {
                EXPECT_GE(text->height(), text->heightForWidth(text->width())) << text->text().toStdString();
            }
            // A text that neither wraps nor may shrink needs its full natural width. One pixel
            // less is accepted.
            if (!text->style().wraps && text->style().leastScale >= 1.0) {
                EXPECT_GE(text->width(), text->sizeHint().width() - 1) << text->text().toStdString();
            }
        }
        EXPECT_EQ(source().title().shownText(), u"2 images"_s);
        // The warning is expected in the idle case alone, since only there the network was
        // uninstalled. At this width the factor row has also given up its one-line form.
        EXPECT_EQ(mode().warning().isVisibleTo(&page()), !each.run);
        EXPECT_FALSE(output().factorRow().inRow());
        EXPECT_TRUE(footer().mainButton().isVisibleTo(&page()));
        closeTab();
        // Puts the network back for the next case; the two cases that run need it.
        install(Mode::photo);
    }
}

TEST_F(UpscaleDeckPageTest, TabFromTheTabsBackgroundEntersThePage)
{
    // The other pane's list stands after the tab in the window.
    auto* other = new QListView;
    UpscaleSheet& shown = openTab({picture(u"a.png"_s, "PNG")}, 310, 900);
    // Adding the list to the layout gives it to the window, which then owns and deletes it. It
    // goes in after the tab, so a Tab key that left the page could land on it.
    window.layout()->addWidget(other);
    window.activateWindow();
    // A click on the page's background leaves the focus on the tab's view.
    host->setFocus(Qt::MouseFocusReason);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), host.data());
    QTest::keyClick(host, Qt::Key_Tab);
    EXPECT_TRUE(shown.deck()->isAncestorOf(QApplication::focusWidget()));
    // Thirty steps go on pressing Tab from whichever widget has the focus, so the list would be
    // noticed at any of them and not just after the first.
    for (int step = 0; step < 30; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), other);
    }
}

TEST_F(UpscaleDeckPageTest, TabGoesRoundThePageAndNeverIntoThePanes)
{
    UpscaleSheet& shown = openTab({picture(u"a.png"_s, "PNG")}, 420, 900);
    window.activateWindow();
    QWidget& first = footer().dismissButton();
    // The round starts at the footer's dismiss button, one of the page's own widgets, and each key
    // goes to the widget that has the focus at that moment.
    first.setFocus(Qt::TabFocusReason);
    settle();
    // A set keeps each widget once however often the round passes it. With 40 steps and at least 3
    // different widgets asked for, a focus stuck on one widget would fail although it never left
    // the page.
    QSet<QWidget*> visited;
    for (int step = 0; step < 40; ++step) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(shown.deck()->isAncestorOf(focused)) << focused->metaObject()->className();
        visited.insert(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_GE(visited.size(), 3);
    // Backwards must stay inside as well; one step is tried from wherever the round ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(shown.deck()->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(UpscaleDeckPageTest, TheHeadSaysUpscalingWhileRunningThenTheFailureAndItsProblem)
{
    const QUrl good = picture(u"a.png"_s, "PNG");
    const QUrl broken = file(u"broken.png"_s, "not a picture");
    // Holds the first picture, so the head, the buttons and the line naming the current file can
    // be read in the middle of a run. Without it the run could be over before settle() returns.
    hold = true;
    UpscaleSheet& shown = openTab({good, broken, picture(u"c.png"_s, "PNG")});
    shown.sheet().start();
    ASSERT_TRUE(spinUntil([&] { return started == 1; }));
    settle();
    EXPECT_EQ(head().state, u"UPSCALING"_s);
    EXPECT_EQ(head().stateColor, signalOrange());
    EXPECT_TRUE(footer().stopButton().isVisibleTo(&page()));
    EXPECT_FALSE(footer().dismissButton().isVisibleTo(&page()));
    EXPECT_FALSE(footer().mainButton().actionEnabled());
    EXPECT_EQ(footer().current().text(), u"Upscaling a.png…"_s);
    hold = false;
    runToEnd();

    // One failure is enough to keep the tab open, so its reason can be read. The head then counts
    // the failures and drops the orange of the running state.
    EXPECT_FALSE(closed());
    EXPECT_EQ(head().state, u"1 FAILED"_s);
    EXPECT_FALSE(head().stateColor);
    ASSERT_NE(page().problems(), nullptr);
    ASSERT_EQ(page().problems()->rows().size(), 1);
    // The row shows the job's own reason word for word, so it is compared with the job and not
    // with a fixed text.
    EXPECT_EQ(page().problems()->rows().first().second->text(), job().failures().first().second);
    EXPECT_EQ(footer().dismissButton().text(), u"Close"_s);
    EXPECT_TRUE(footer().status().isVisibleTo(&page()));
    EXPECT_EQ(footer().status().shown(), UpscaleStatusLine::Shown::summary);
    EXPECT_FALSE(footer().hint().isVisibleTo(&page()));
    // Two pictures or more: the results are the rows', never the status line's.
    EXPECT_EQ(source().status().text(), u"PNG · "_s + grouped("24 × 16 px · first of 3"));
}

TEST_F(UpscaleDeckPageTest, ACleanRunSaysDoneAndClosesTheTab)
{
    UpscaleSheet& shown = openTab({picture(u"a.png"_s, "PNG"), picture(u"b.png"_s, "PNG"), picture(u"c.png"_s, "PNG")});
    shown.sheet().start();
    ASSERT_TRUE(spinUntil([&] { return closed(); }, std::chrono::seconds(60)));
    // Closing takes the tab out of the pane, but the sheet has to outlive that, since head() is
    // read through it next. The assertion stops the test before a null sheet is dereferenced.
    ASSERT_TRUE(sheet);
    EXPECT_EQ(job().outcomes().size(), 3);
    EXPECT_EQ(head().state, u"DONE"_s);
}

TEST_F(UpscaleDeckPageTest, StoppingInTheThirdOfFiveKeepsTwoResultsAndClosesTheTab)
{
    QList<QUrl> sources;
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s})
        sources.append(picture(name + u".png"_s, "PNG"));
    // Counted from zero: pictures 0 and 1 pass and number 2, the third, is held. That is why three
    // starts are awaited below, and two results are expected at the end.
    holdFrom = 2;
    hold = true;
    UpscaleSheet& shown = openTab(sources);
    shown.sheet().start();
    ASSERT_TRUE(spinUntil([&] { return started == 3; }));
    // Stop twice: the second changes nothing more.
    footer().stopButton().click();
    footer().stopButton().click();
    // The held picture keeps the run from ending, so the stop button is still there after both
    // clicks. Only lifting the hold lets the job wind up and the tab close.
    EXPECT_TRUE(footer().stopButton().isVisibleTo(&page()));
    hold = false;
    ASSERT_TRUE(spinUntil([&] { return closed(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(sheet);
    // The interrupted third picture is neither a result nor a failure, and started staying at 3
    // shows that the fourth and fifth were never begun. With no failures the tab closes as after a
    // clean run.
    EXPECT_EQ(job().outcomes().size(), 2);
    EXPECT_TRUE(job().failures().isEmpty());
    EXPECT_EQ(started, 3);
}

TEST_F(UpscaleDeckPageTest, TheSourceAndOutputCardsDescribeTheFirstPictureAndTheLimit)
{
    // Each case carries a function rather than ready sources, because many reuse the name s.png
    // with another size. Made while the table is built, the files would clash; made in the loop,
    // each exists only for its own case.
    const struct {
        const char* name;
        std::function<QList<QUrl>()> make;
        int factor;
        const char* title;
        const char* status;
        QStringList hero;
        const char* from;
        bool tooLarge;
    } cases[] = {
        // A text file alone: the tab has no picture.
        {"none", [this] { return QList<QUrl>{file(u"notes.txt"_s, "notes")}; }, 4, "0 images", "", {u"—"_s, u"  ×  "_s, u"—"_s, u"  px"_s}, "",
         false},
        {"unmeasured", [this] { return QList<QUrl>{file(u"n.png"_s, "not a picture")}; }, 4, "n.png", "PNG",
         {u"—"_s, u"  ×  "_s, u"—"_s, u"  px"_s}, "", false},
        {"no format", [this] { return QList<QUrl>{picture(u"frame.ppm"_s, "PPM", {1920, 1080})}; }, 2, "frame.ppm",
         "1 920 × 1 080 px", {grouped("3 840"), u"  ×  "_s, grouped("2 160"), u"  px"_s}, "FROM 1 920 × 1 080 PX",
         false},
        {"first of three",
         [this] {
             // The first picture alone gives the numbers: 1920 × 4 = 7680 and 1080 × 4 = 4320. The
             // other two only show in the count, as "3 images" and "first of 3".
             return QList<QUrl>{picture(u"a.jpg"_s, "JPG", {1920, 1080}), picture(u"b.png"_s, "PNG"),
                                picture(u"c.png"_s, "PNG")};
         },
         4, "3 images", "JPEG · 1 920 × 1 080 px · first of 3",
         {grouped("7 680"), u"  ×  "_s, grouped("4 320"), u"  px"_s}, "FROM 1 920 × 1 080 PX", false},
        {"3100 at 4", [this] { return QList<QUrl>{headerPNG(u"s.png"_s, 3100, 3100)}; }, 4, "s.png",
         "Too large to upscale this much — try 2×", {grouped("12 400"), u"  ×  "_s, grouped("12 400"), u"  px"_s},
         "FROM 3 100 × 3 100 PX", true},
        {"3100 at 2", [this] { return QList<QUrl>{headerPNG(u"s.png"_s, 3100, 3100)}; }, 2, "s.png",
         "PNG · 3 100 × 3 100 px", {grouped("6 200"), u"  ×  "_s, grouped("6 200"), u"  px"_s},
         "FROM 3 100 × 3 100 PX", false},
        {"4331 at 2", [this] { return QList<QUrl>{headerPNG(u"s.png"_s, 4331, 4331)}; }, 2, "s.png",
         "Too large to upscale this much — try 2×", {grouped("8 662"), u"  ×  "_s, grouped("8 662"), u"  px"_s},
         "FROM 4 331 × 4 331 PX", true},
        {"4330 at 2", [this] { return QList<QUrl>{headerPNG(u"s.png"_s, 4330, 4330)}; }, 2, "s.png",
         "PNG · 4 330 × 4 330 px", {grouped("8 660"), u"  ×  "_s, grouped("8 660"), u"  px"_s},
         "FROM 4 330 × 4 330 PX", false},
        {"second too large",
         [this] { return QList<QUrl>{picture(u"a.png"_s, "PNG"), headerPNG(u"s.png"_s, 4331, 4331)}; }, 2,
         "2 images", "Too large to upscale this much — try 2×", {u"48"_s, u"  ×  "_s, u"32"_s, u"  px"_s},
         "FROM 24 × 16 PX", true},
        // The largest head a picture may claim: the products stay in 64 bits.
        {"huge head", [this] { return QList<QUrl>{headerPSD(u"h.psd"_s, 2147483647u, 2147483647u)}; }, 4, "h.psd",
         "Too large to upscale this much — try 2×",
         {grouped("8 589 934 588"), u"  ×  "_s, grouped("8 589 934 588"), u"  px"_s},
         "FROM 2 147 483 647 × 2 147 483 647 PX", true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        for (const QString& name : QDir(temp / u"p"_s).entryList(QDir::Files))
            QFile::remove(temp / (u"p/"_s + name));
        // Stored before the tab opens, so the page must come up with the case's factor from the
        // settings and not through a click on its switch.
        UpscaleSettings::setFactor(state().d(), each.factor);
        openTab(each.make());
        // Taken from the sheet and not from the case, because the sheet drops what is no picture:
        // notes.txt leaves an empty list, while n.png stays a source although it has no readable
        // size.
        const QList<QUrl> sources = sheet->sheet().sources();
        EXPECT_EQ(source().title().text(), grouped(each.title));
        EXPECT_EQ(source().status().text(), grouped(each.status));
        EXPECT_EQ(source().tile() != nullptr, !sources.isEmpty());
        // The digits are the first picture's sides times the factor, even when another source
        // breaks the limit. For the huge head 2 147 483 647 × 4 = 8 589 934 588, which no longer
        // fits in 32 bits.
        EXPECT_EQ(heroTexts(), each.hero);
        EXPECT_EQ(output().from().text(), grouped(each.from));
        // One source over the limit marks the whole list, as when a 24 × 16 picture comes before
        // one of 4331 × 4331. At 2× a square of 4330 passes with sides of 8660 and one of 4331
        // fails with 8662, so these two cases pin the limit.
        EXPECT_EQ(sheet->sheet().isTooLarge(), each.tooLarge);
        const QColor danger = Theme::dangerText();
        // Compares two truths: the danger colour has to be there when the limit is broken and must
        // be absent otherwise.
        EXPECT_EQ(source().status().ink() == danger, each.tooLarge);
        EXPECT_EQ(output().hero().color() == danger, each.tooLarge);
        // Cell 0 of the switch is 2× and cell 1 is 4×. The pixel count grows with the square of
        // the factor, hence 4× and 16× the pixels.
        EXPECT_EQ(output().factorSwitch().selection(), each.factor == 2 ? 0 : 1);
        EXPECT_EQ(output().pixels().text(), each.factor == 2 ? u"4× the pixels"_s : u"16× the pixels"_s);
        // A picture whose size is unknown does not block the start: n.png is a source and is not
        // found too large, so the button stays enabled.
        EXPECT_EQ(footer().mainButton().actionEnabled(), !sources.isEmpty() && !each.tooLarge);
        EXPECT_EQ(source().files().isVisibleTo(&page()), sources.size() >= 2);
        EXPECT_EQ(footer().mainButton().text(),
                  sources.size() >= 2 ? u"Upscale %1 images %2×"_s.arg(sources.size()).arg(each.factor)
                                      : u"Upscale %1×"_s.arg(each.factor));
        closeTab();
    }
}

TEST_F(UpscaleDeckPageTest, TheOutputCardsSwitchSetsTheFactorAndTheDigitsTurnDangerWhenTooLarge)
{
    UpscaleSettings::setFactor(state().d(), 2);
    // The side of 3100 is chosen to lie on both sides of the limit: 6200 at 2× passes and 12 400
    // at 4× does not, so the switch alone turns the warning on and off.
    openTab({headerPNG(u"s.png"_s, 3100, 3100)});
    EXPECT_FALSE(sheet->sheet().isTooLarge());
    EXPECT_EQ(output().hero().color(), Theme::text().resolve());
    QTest::mouseClick(&output().factorSwitch(), Qt::LeftButton, {},
                      output().factorSwitch().cellRect(1).center().toPoint());
    settle();
    EXPECT_EQ(sheet->sheet().factor(), 4);
    EXPECT_TRUE(sheet->sheet().isTooLarge());
    EXPECT_EQ(output().hero().color(), Theme::dangerText());
    EXPECT_EQ(heroTexts().first(), grouped("12 400"));
    EXPECT_EQ(source().status().text(), u"Too large to upscale this much — try 2×"_s);
    EXPECT_FALSE(footer().mainButton().actionEnabled());
    EXPECT_EQ(footer().mainButton().text(), u"Upscale 4×"_s);
    QTest::mouseClick(&output().factorSwitch(), Qt::LeftButton, {},
                      output().factorSwitch().cellRect(0).center().toPoint());
    settle();
    // Read from the settings and not from the sheet, which shows that a click on the switch is
    // also stored.
    EXPECT_EQ(UpscaleSettings::factor(state().d()), 2);
    EXPECT_TRUE(footer().mainButton().actionEnabled());
}

TEST_F(UpscaleDeckPageTest, ALongNameOffersTheFullNameAndOneRunsStatusSaysWhatBecameOfIt)
{
    // The border between short and long: 32 letters and ".png" make 36 characters and are short,
    // 37 are long. Without a picture there is no name, and so no long one.
    EXPECT_FALSE(UpscaleDeckText::longName(QUrl::fromLocalFile(u"/p/"_s + QString(32, u'a') + u".png"_s)));
    EXPECT_TRUE(UpscaleDeckText::longName(QUrl::fromLocalFile(u"/p/"_s + QString(33, u'a') + u".png"_s)));
    EXPECT_FALSE(UpscaleDeckText::longName(std::nullopt));

    openTab({picture(QString(32, u'b') + u".png"_s, "PNG")});
    EXPECT_FALSE(source().nameToggle().isVisibleTo(&page()));
    closeTab();

    const QUrl named = picture(QString(33, u'c') + u".png"_s, "PNG");
    UpscaleSheet& shown = openTab({named}, 420, 900);
    ASSERT_TRUE(source().nameToggle().isVisibleTo(&page()));
    EXPECT_EQ(source().nameToggleText().text(), u"Full filename"_s);
    // At 420 wide the long name is cut at first. The click makes the title wrap, so the whole name
    // can be read.
    EXPECT_NE(source().title().shownText(), source().title().text());
    source().nameToggle().click();
    settle();
    EXPECT_TRUE(page().fullName());
    EXPECT_EQ(source().nameToggleText().text(), u"Short filename"_s);
    EXPECT_TRUE(source().title().style().wraps);

    hold = true;
    shown.sheet().start();
    ASSERT_TRUE(spinUntil([&] { return started == 1; }));
    settle();
    EXPECT_TRUE(source().bar().isVisibleTo(&page()));
    hold = false;
    ASSERT_TRUE(spinUntil([&] { return closed(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(sheet);
    // A lone picture has no list of files to carry its result, so the status line names the saved
    // file. It can still be read after the tab has closed, as the sheet lives on.
    EXPECT_EQ(source().status().text(), u"Saved as "_s + QString(33, u'c') + u"@4x.png"_s);
    closeTab();

    openTab({file(u"broken.png"_s, "not a picture")});
    sheet->sheet().start();
    runToEnd();
    // For a lone picture that fails, the status line only points down; the reason itself is in the
    // problems, which therefore have to exist.
    EXPECT_EQ(source().status().text(), u"Didn’t work — the reason is below"_s);
    ASSERT_NE(page().problems(), nullptr);
}

TEST_F(UpscaleDeckPageTest, TheModeCardFollowsTheStoredWordsAndIgnoresClicksWhileRunning)
{
    // Neither word is one the tool knows. The page must fall back to the photo mode and, once the
    // noise switch shows, to Medium, without failing on them.
    state().d().set(u"upscale.mode"_s, u"sketch"_s);
    state().d().set(u"upscale.denoise"_s, u"loud"_s);
    hold = true;
    UpscaleSheet& shown = openTab({picture(u"a.png"_s, "PNG"), picture(u"b.png"_s, "PNG")});
    const QList<DeckOptionCard*>& options = mode().options();
    ASSERT_EQ(options.size(), 4);
    EXPECT_TRUE(options.at(0)->selected());
    EXPECT_EQ(mode().hint().text(), Mode(Mode::photo).detail());
    EXPECT_FALSE(mode().noise().isVisibleTo(&page()));

    options.at(2)->click();
    settle();
    EXPECT_TRUE(options.at(2)->selected());
    ASSERT_TRUE(mode().noise().isVisibleTo(&page()));
    // An unknown level reads as Medium and nothing is stored until picked.
    EXPECT_EQ(mode().noiseSwitch().selection(), 1);
    EXPECT_EQ(state().d().value(u"upscale.denoise"_s).toString(), u"loud"_s);
    // Option 3 has no noise setting, so the switch goes away and comes back with option 2. Showing
    // it again must not depend on a level having been picked.
    options.at(3)->click();
    settle();
    EXPECT_FALSE(mode().noise().isVisibleTo(&page()));
    options.at(2)->click();
    settle();
    EXPECT_TRUE(mode().noise().isVisibleTo(&page()));
    QTest::mouseClick(&mode().noiseSwitch(), Qt::LeftButton, {},
                      mode().noiseSwitch().cellRect(2).center().toPoint());
    settle();
    // Only the click on the third cell replaces the unknown word; until then the fallback was
    // display alone.
    EXPECT_EQ(state().d().value(u"upscale.denoise"_s).toString(), u"high"_s);
    EXPECT_EQ(mode().noiseSwitch().selection(), 2);

    shown.sheet().start();
    ASSERT_TRUE(spinUntil([&] { return started == 1; }));
    settle();
    // A click on another option during a run must change neither the sheet's mode nor the selected
    // card, since the job was started with the old one. The factor, the noise level and the
    // destination are locked as well.
    options.at(1)->click();
    settle();
    EXPECT_EQ(sheet->sheet().mode(), Mode::fast);
    EXPECT_TRUE(options.at(2)->selected());
    EXPECT_FALSE(mode().noiseSwitch().isEnabled());
    EXPECT_FALSE(output().factorSwitch().isEnabled());
    EXPECT_FALSE(page().destination().destinationSwitch().isEnabled());
    EXPECT_FALSE(page().destination().folderButton().isEnabled());
}

TEST_F(UpscaleDeckPageTest, TheMissingNetworkWarnsInTheModeCardAndBlocksTheButton)
{
    // The missing network belongs to a mode that is not selected at first, so the page opens
    // without a warning. Choosing option 1 brings the warning and blocks the button, yet the
    // choice itself is accepted.
    uninstall(Mode::graphics);
    UpscaleSheet& shown = openTab({picture(u"a.png"_s, "PNG")});
    EXPECT_FALSE(mode().warning().isVisibleTo(&page()));
    mode().options().at(1)->click();
    settle();
    EXPECT_TRUE(mode().warning().isVisibleTo(&page()));
    // The option is still offered; only the start is blocked.
    EXPECT_FALSE(mode().options().at(1)->unavailable());
    EXPECT_FALSE(footer().mainButton().actionEnabled());
    EXPECT_EQ(shown.sheet().mode(), Mode::graphics);
}

TEST_F(UpscaleDeckPageTest, AnUnknownStoredModeStartsOnlyWithThePhotoNetwork)
{
    // Which network is missing: the photo one blocks, any other does not.
    const struct {
        const char* name;
        std::vector<Mode> missing;
        bool enabled;
    } cases[] = {
        {"photo missing", {Mode::photo}, false},
        {"all but photo missing", {Mode::graphics, Mode::fast, Mode::accurate}, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Networks are removed before the tab opens. The unknown word counts as photo, so with
        // only the other three missing the start stays possible.
        for (const Mode missing : each.missing)
            uninstall(missing);
        state().d().set(u"upscale.mode"_s, u"sketch"_s);
        openTab({picture(u"a.png"_s, "PNG")});
        EXPECT_EQ(footer().mainButton().actionEnabled(), each.enabled);
        EXPECT_EQ(mode().warning().isVisibleTo(&page()), !each.enabled);
        // Falling back to photo must not rewrite the setting: the unknown word is still stored
        // after the page has been shown.
        EXPECT_EQ(state().d().value(u"upscale.mode"_s).toString(), u"sketch"_s);
        closeTab();
        // Each case has to begin with the full set, or the first one's missing photo network would
        // also block the second.
        for (const Mode missing : each.missing)
            install(missing);
    }
}

TEST_F(UpscaleDeckPageTest, ANarrowTabStacksTheFourModesInOrder)
{
    openTab({picture(u"a.png"_s, "PNG")}, 360, 1000);
    EXPECT_TRUE(mode().firstPair().stacked());
    EXPECT_TRUE(mode().secondPair().stacked());
    // Starts at -1 so that a first option at the very top, y = 0, still counts as lower. Each top
    // must be strictly greater than the last, which two options side by side would fail.
    int above = -1;
    for (DeckOptionCard* option : mode().options()) {
        const int top = option->mapTo(&page(), QPoint(0, 0)).y();
        EXPECT_GT(top, above);
        above = top;
    }
    closeTab();
    openTab({picture(u"a.png"_s, "PNG")}, 900, 1000);
    EXPECT_FALSE(mode().firstPair().stacked());
}

TEST_F(UpscaleDeckPageTest, TheDestinationLinesSayWhereAndWhatAndAChosenFolderStaysForTheNextAsk)
{
    temp.folder(u"home"_s);
    temp.folder(u"home/Pictures/Out"_s);
    // The lambda below holds `answer` and `asked` by reference: the test scripts the next reply by
    // changing `answer`, empty meaning cancelled, and reads the questions from `asked`. Both are
    // declared before the card that uses them, so they outlive it.
    std::optional<QUrl> answer;
    QList<FileOps::FolderQuestion> asked;
    UpscaleSheet& shown = openTab({picture(u"a.png"_s, "PNG"), picture(u"b.jpg"_s, "JPG")});
    // A second card over the same sheet, with the folder question replaced. It changes the sheet,
    // and the page's own card has to follow, which is why the checks below read `card` and not
    // `asking`.
    UpscaleDestinationCard asking(shown.sheet(), [&](FileOps::FolderQuestion question,
                                                     QWidget*) -> QCoro::Task<std::optional<QUrl>> {
        asked.append(question);
        std::optional<QUrl> given = answer;
        co_return given;
    });
    UpscaleDestinationCard& card = page().destination();
    EXPECT_EQ(page().destinationCard().caption()->text(), u"SAVE DESTINATION"_s);
    EXPECT_EQ(card.destinationSwitch().titles(), (QStringList{u"Same folder"_s, u"Other pane"_s}));
    EXPECT_EQ(card.destinationSwitch().selection(), 0);
    EXPECT_EQ(card.destinationLine().text(), u"p /"_s);
    EXPECT_EQ(card.nameLine().text(), u"a@4x.png and 1 more"_s);
    EXPECT_EQ(card.nameLine().toolTip(), card.nameLine().text());

    QTest::mouseClick(&card.destinationSwitch(), Qt::LeftButton, {},
                      card.destinationSwitch().cellRect(1).center().toPoint());
    settle();
    EXPECT_EQ(shown.sheet().destination(), UpscaleDestination::otherPane);
    EXPECT_EQ(card.destinationLine().text(), u"out /"_s);
    EXPECT_EQ(card.destinationLine().ink(), Theme::textDim().resolve());

    // A list of found files in the other pane is no folder to save into.
    tool->hostTab()->showList(u"Found"_s, {});
    settle();
    shown.sheet().setDestination(UpscaleDestination::sameFolder);
    shown.sheet().setDestination(UpscaleDestination::otherPane);
    settle();
    EXPECT_EQ(card.destinationLine().text(), u"The other pane is not a writable folder"_s);
    EXPECT_EQ(card.destinationLine().ink(), Theme::dangerText());
    EXPECT_TRUE(card.destinationLine().style().wraps);
    EXPECT_FALSE(footer().mainButton().actionEnabled());

    // A cancelled ask changes nothing; it starts in the first picture's folder.
    asking.chooseFolder();
    settle();
    ASSERT_EQ(asked.size(), 1);
    // No folder has been chosen yet, so the question starts beside the first picture, in p.
    EXPECT_EQ(asked.first().startFolder, url(u"p"_s));
    EXPECT_EQ(asked.first().confirmTitle, u"Save Here"_s);
    EXPECT_EQ(shown.sheet().destination(), UpscaleDestination::otherPane);

    answer = url(u"home/Pictures/Out"_s);
    asking.chooseFolder();
    settle();
    EXPECT_EQ(shown.sheet().destination(), UpscaleDestination::custom);
    // -1 means neither cell: a chosen folder is a third destination for which the switch has no
    // position.
    EXPECT_EQ(card.destinationSwitch().selection(), -1);
    // The home folder is passed in, so the result does not hang on the account the test runs
    // under. Inside it the path is shortened to "~"; with a home elsewhere the plain pretty path
    // is expected.
    EXPECT_EQ(UpscaleDeckText::destinationText(shown.sheet(), temp / u"home"_s), u"~ / Pictures / Out /"_s);
    EXPECT_EQ(UpscaleDeckText::destinationText(shown.sheet(), u"/elsewhere"_s),
              prettyPath(temp / u"home/Pictures/Out"_s, u"/elsewhere"_s) + u" /"_s);
    EXPECT_TRUE(footer().mainButton().actionEnabled());

    // Position 0 keeps the chosen folder for the next ask.
    QTest::mouseClick(&card.destinationSwitch(), Qt::LeftButton, {},
                      card.destinationSwitch().cellRect(0).center().toPoint());
    settle();
    EXPECT_EQ(card.destinationSwitch().selection(), 0);
    // Going back to the pictures' own folder changes the destination only. The sheet remembers the
    // chosen folder, and the third question starts there; being cancelled, it leaves the
    // destination as it was.
    EXPECT_EQ(shown.sheet().customFolder(), url(u"home/Pictures/Out"_s));
    answer.reset();
    asking.chooseFolder();
    settle();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.last().startFolder, url(u"home/Pictures/Out"_s));
    EXPECT_EQ(shown.sheet().destination(), UpscaleDestination::sameFolder);

    // The home folder itself.
    answer = url(u"home"_s);
    asking.chooseFolder();
    settle();
    EXPECT_EQ(UpscaleDeckText::destinationText(shown.sheet(), temp / u"home"_s), u"~ /"_s);
}

TEST_F(UpscaleDeckPageTest, AReadOnlyOtherPaneFailsEveryPictureWithItsReasonAndKeepsTheTabOpen)
{
    // Root writes into any folder its mode forbids, but not onto a volume
    // mounted read-only.
    if (!test::inPrivateMounts())
        GTEST_SKIP() << "this program cannot mount";
    const QString place = temp.folder(u"ro"_s);
    if (::mount("tmpfs", QFile::encodeName(place).constData(), "tmpfs", MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "mounting is refused here";
    // Unmounts however the test ends, an early return from a failed assertion included. MNT_DETACH
    // takes the folder out of the tree at once even if something still has it open, such as the
    // pane that shows it.
    const struct Unmount {
        QString path;
        ~Unmount() { ::umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
    } unmount{place};
    UpscaleSheet& shown = openTab({picture(u"a.png"_s, "PNG"), picture(u"b.png"_s, "PNG")});
    tool->hostTab()->navigate(url(u"ro"_s));
    // Navigation goes on in the event loop; choosing the destination before the pane has arrived
    // could still catch the old folder.
    ASSERT_TRUE(spinUntil([&] { return !tool->hostTab()->isLoading(); }));
    shown.sheet().setDestination(UpscaleDestination::otherPane);
    settle();
    // A plain folder: the run, not the page, finds it cannot be written.
    EXPECT_EQ(page().destination().destinationLine().text(), u"ro /"_s);
    ASSERT_TRUE(footer().mainButton().actionEnabled());
    footer().mainButton().click();
    runToEnd();

    EXPECT_FALSE(closed());
    EXPECT_TRUE(job().outcomes().isEmpty());
    EXPECT_EQ(head().state, u"2 FAILED"_s);
    ASSERT_NE(page().problems(), nullptr);
    ASSERT_EQ(page().problems()->rows().size(), 2);
    // Each picture fails for itself with the same reason, so there are two rows and not one for
    // the whole run.
    for (const auto& row : page().problems()->rows())
        EXPECT_EQ(row.second->text(), u"“ro” is read-only — choose another destination."_s);
    // Nothing was written at the destination, and the pictures' folder still holds just the two
    // originals: a failed run does not save beside them instead.
    EXPECT_TRUE(QDir(place).isEmpty());
    EXPECT_EQ(QDir(temp / u"p"_s).entryList(QDir::Files).size(), 2);
}

TEST_F(UpscaleDeckPageTest, ACustomDestinationWithoutAFolderAsksForOneAndNoSourcesLeaveABareSlash)
{
    UpscaleSheet& shown = openTab({file(u"notes.txt"_s, "notes")});
    ASSERT_TRUE(shown.sheet().sources().isEmpty());
    UpscaleDestinationCard& card = page().destination();
    // The line is the folder's name followed by " /". With no source there is no folder to name,
    // and only the ending is left.
    EXPECT_EQ(card.destinationLine().text(), u" /"_s);
    EXPECT_EQ(card.nameLine().text(), QString());
    EXPECT_EQ(footer().mainButton().text(), u"Upscale 4×"_s);
    EXPECT_FALSE(footer().mainButton().actionEnabled());
    EXPECT_EQ(footer().dismissButton().text(), u"Cancel"_s);
    EXPECT_EQ(footer().hint().text(), u"Original stays untouched"_s);
    EXPECT_TRUE(footer().hint().isVisibleTo(&page()));

    // Custom is set without a folder, a state the card must be able to show: no cell is selected
    // and the line asks for a folder in the danger colour.
    shown.sheet().setDestination(UpscaleDestination::custom);
    settle();
    EXPECT_EQ(card.destinationSwitch().selection(), -1);
    EXPECT_EQ(card.destinationLine().text(), u"Choose a folder"_s);
    EXPECT_EQ(card.destinationLine().ink(), Theme::dangerText());
    EXPECT_TRUE(card.destinationLine().style().wraps);
}

TEST_F(UpscaleDeckPageTest, ThePlannedNameTakesItsFormatFromTheFirstPictureAndTheFactor)
{
    // WebP allows at most 16383 pixels a side. A width of 5000 becomes 20 000 at 4×, so the plan
    // turns to PNG; at 2× it is 10 000 and the format stays. Without a readable size WebP is kept,
    // while HEIC and PSD sources are planned as PNG.
    const struct {
        const char* name;
        std::function<QUrl()> make;
        int factor;
        const char* line;
    } cases[] = {
        {"webp at 4", [this] { return headerWebP(u"scan.webp"_s, 5000, 3000); }, 4, "scan@4x.png"},
        {"webp at 2", [this] { return headerWebP(u"scan.webp"_s, 5000, 3000); }, 2, "scan@2x.webp"},
        {"webp without size at 4", [this] { return file(u"scan.webp"_s, "not a picture"); }, 4, "scan@4x.webp"},
        {"heic", [this] { return file(u"beach.heic"_s, "not a picture"); }, 4, "beach@4x.png"},
        {"psd", [this] { return headerPSD(u"logo.psd"_s, 40, 30); }, 2, "logo@2x.png"},
        {"png", [this] { return picture(u"icon.png"_s, "PNG"); }, 2, "icon@2x.png"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The cases share the name scan.webp, so the folder is emptied and each file is made only
        // when its turn comes.
        for (const QString& name : QDir(temp / u"p"_s).entryList(QDir::Files))
            QFile::remove(temp / (u"p/"_s + name));
        UpscaleSettings::setFactor(state().d(), each.factor);
        openTab({each.make()});
        // The name is planned when the page opens, before any run, so sources that could not be
        // upscaled at all still have one to check.
        EXPECT_EQ(page().destination().nameLine().text(), QString::fromUtf8(each.line));
        closeTab();
    }
}

} // namespace
} // namespace tarnwick
