/*
 * Drives the sidebar's brand card with synthetic clicks and drag events, then compares what it
 * shows, the notice in the app state and the guides saved on disk. Most tests prepare files or a
 * guide first, build the card through card(), drop on it with dropOn() and wait in readOut()
 * before looking at the outcome. The checks build their own stores, which meet the card's work in
 * the brands folder and the settings. A book is read on the work pool, so tests that look at the
 * card during a read hold the pool for one block and call readOut() after it.
 */
#include "ui/sidebar/SidebarFixture.h"

#include "checks/brand/BrandStore.h"
#include "checks/brand/GuideLogo.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeSpec.h"
#include "core/theme/ThemeStore.h"
#include "platform/desktop/DesktopColorScheme.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"
#include "support/ControlAudit.h"
#include "support/HeldWorkPool.h"
#include "support/MarkedBooks.h"
#include "support/ReadOnlyFolder.h"
#include "ui/kit/ThemeText.h"
#include "ui/sidebar/BrandLogoTile.h"
#include "ui/sidebar/BrandSlot.h"
#include "ui/sidebar/SidebarContents.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QBuffer>
#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

const QColor kRed(230, 20, 30);

// What a drop was answered with.
struct Answer {
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// The brand card over the real brand store of the temporary home: books
// written by Qt's PDF writer, pictures written by Qt, drops delivered as
// real drag and drop events.
class BrandSlotTest : public SidebarTest {
protected:
    // The theme store is shared by the whole process. Without this, TheCornersFollowTheStyle would
    // leave its last style selected for the tests that run after it.
    ~BrandSlotTest() override { ThemeStore::shared().select(saved); }

    BrandStore store() { return BrandStore(BrandStore::brandsFolder(), defaults); }

    // The card in the window, once it has read the store.
    BrandSlot& card()
    {
        // The window owns the card, so a test that ends with one needs no delete; tests that build
        // several in a loop delete each before the next. The wait begins after the constructor has
        // returned, so it relies on shown being emitted later, from the event loop.
        auto* made = new BrandSlot(state(), &window);
        made->setGeometry(0, 0, 260, 90);
        EXPECT_TRUE(waitForSignal(made, &BrandSlot::shown));
        showWindow(260, 90);
        return *made;
    }

    // A two-page brand book: its primary colour on the first page, a red
    // logo mark on the page that speaks of the logo.
    QUrl book(const QString& name)
    {
        writeMarkedBook(temp / name, {{u"Primary colours: Ocean Blue #0A3D62"_s},
                                      {u"Our logo"_s, {{QRectF(140, 100, 110, 80), kRed}}}});
        return url(name);
    }

    // A picture file: a white disc on nothing (a light logo) for PNG, a
    // navy card (a dark one) for JPEG.
    QUrl picture(const QString& name)
    {
        // The ending of the name picks the colours here and the file format in save(). JPEG holds
        // no transparency, which is why that variant gets a filled ground. Writing the same name
        // twice gives the same picture again.
        const bool png = name.endsWith(u".png"_s);
        QImage image(300, 120, QImage::Format_ARGB32);
        image.fill(png ? Qt::transparent : QColor(0x1A, 0x23, 0x7E));
        QPainter painter(&image);
        painter.setBrush(png ? Qt::white : QColor(0x30, 0x40, 0xA0));
        painter.drawEllipse(QRect(100, 10, 100, 100));
        painter.end();
        EXPECT_TRUE(image.save(temp / name));
        return url(name);
    }

    // A guide saved as the current one.
    BrandGuide savedGuide(const QString& name = u"Acme"_s)
    {
        // Relies on save() also making the guide the current one. The guide is read back, so
        // callers compare against what the store holds and not against what was passed in.
        store().save(BrandGuide(BrandGuide::newId(), name));
        return *store().current();
    }

    QString guideFolder(const BrandGuide& guide) const { return BrandStore::brandsFolder() + u'/' + guide.id; }

    // The drag entering the card and dropped on it, offered as a copy or a
    // move as a file manager's drag is, with Shift held, which proposes the
    // move.
    static Answer dropOn(BrandSlot& slot, const QList<QUrl>& files)
    {
        // The parameter hides the fixture's files(), hence the qualified call. The events keep a
        // bare pointer to the data, so it must live until the drop has been answered.
        const std::unique_ptr<QMimeData> data = SidebarTest::files(files);
        dragEnter(slot, *data);
        QDropEvent dropped(QPointF(slot.rect().center()), Qt::CopyAction | Qt::MoveAction, data.get(),
                           Qt::LeftButton, Qt::ShiftModifier);
        // Guards the setup: with both actions offered and Shift held, Qt proposes the move. A card
        // that merely accepted the proposal would answer MoveAction, so a CopyAction in the answer
        // shows that the card chose it.
        EXPECT_EQ(dropped.proposedAction(), Qt::MoveAction);
        QCoreApplication::sendEvent(&slot, &dropped);
        return {dropped.isAccepted(), dropped.dropAction()};
    }

    // Until the drop is over and the card shows the store's current guide
    // as it is on the disk.
    void readOut(BrandSlot& slot)
    {
        // The end of the read and the card's picture of the store are waited for together. After a
        // failed import both guides are empty and must count as the same, otherwise this would run
        // into its time limit.
        EXPECT_TRUE(spinUntil([&] {
            return !slot.isReading() && BrandSlotReading::sameLogo(slot.guide(), store().current());
        }));
        settle();
    }

    std::optional<AppNotice> notice() { return state().notice(); }

    static QColor backing(const BrandSlot& slot)
    {
        // Half the height keeps the sample clear of the rounded corners, and three pixels from the
        // left edge lies beside the logo, so the colour read is the tile's backing.
        const QImage drawn = slot.tile().grab().toImage();
        return drawn.pixelColor(3, drawn.height() / 2);
    }

    // Taken while the fixture is built, before a test body can select another theme.
    ThemeSpec saved = ThemeStore::shared().current();
};

TEST_F(BrandSlotTest, WithoutAGuideTheCardAsksForABookBesideTheShield)
{
    BrandSlot& slot = card();
    EXPECT_FALSE(slot.guide());
    EXPECT_EQ(slot.title().shownText(), u"Brand guide"_s);
    EXPECT_EQ(slot.subtitle().text(), u"Drop a brandbook PDF"_s);
    EXPECT_FALSE(slot.logo());
    EXPECT_EQ(slot.tile().size(), QSize(58, 58));
    EXPECT_EQ(slot.title().ink(), Theme::sidebarTextDim(0.9).resolve());
    // The shield is drawn in the middle of the tile, on its faint ground.
    const QImage tile = slot.tile().grab().toImage();
    // The ground is sampled near the left edge, outside the shield. The loop then covers the 18 by
    // 18 pixels from 20 to 37, about the middle of the 58 pixel tile; more than 30 of those 324
    // must differ from the ground, which an empty tile would fail.
    const QRgb ground = tile.pixel(4, tile.height() / 2);
    int inked = 0;
    for (int y = 20; y < 38; ++y)
        for (int x = 20; x < 38; ++x)
            inked += tile.pixel(x, y) != ground;
    EXPECT_GT(inked, 30);
}

TEST_F(BrandSlotTest, TheCardsTextsReadWholeInBothAppearances)
{
    // applyAppearance() changes the palette and the dark flag of the whole application. The checks
    // below are EXPECTs, which do not leave the body when they fail, so the restoring lines at the
    // end are still reached.
    const QPalette savedPalette = QApplication::palette();
    const bool savedDark = Theme::isDark();
    // No connection was opened under this name, so the object is a disconnected one and the
    // desktop's own colour setting cannot sway the result.
    DesktopColorScheme desktop{QDBusConnection(u"no-bus"_s)};
    BrandSlot& slot = card();
    for (const bool withGuide : {false, true}) {
        if (withGuide) {
            BrandGuide guide(BrandGuide::newId(), u"Acme"_s);
            // The logo goes in before the save, so that the guide written to disk already names
            // it. The card from the first round stays and has to pick the change up by itself.
            store().addLogo(picture(u"mark.png"_s).toLocalFile(), guide);
            store().save(guide);
            readOut(slot);
        }
        for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
            SCOPED_TRACE(std::string(withGuide ? "a guide, " : "no guide, ")
                         + (mode == AppearanceMode::dark ? "dark" : "light"));
            Theme::applyAppearance(mode, desktop);
            settle();
            const QStringList faults = auditControls(window);
            EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
        }
    }
    QApplication::setPalette(savedPalette);
    Theme::setDark(savedDark);
}

TEST_F(BrandSlotTest, TheStandardSidebarTableMakesTheCardForTheBrandSection)
{
    const SidebarContents::Entry entry = SidebarContents::standard().entry(SidebarSection::brand);
    // Calling an empty function would throw, so the test stops here if the table has no maker for
    // the section.
    ASSERT_TRUE(entry.content);
    QWidget* made = entry.content(state(), &window);
    EXPECT_NE(qobject_cast<BrandSlot*>(made), nullptr);
}

TEST_F(BrandSlotTest, AClickOpensTheBrandGuardianAsASheetOrAsAToolTab)
{
    // A tool tab checks the files selected in the active pane.
    temp.file(u"l/poster.pdf"_s, "layout");
    list(state().activeSide(), u"l"_s, {u"poster.pdf"_s});
    for (const bool asTabs : {false, true}) {
        SCOPED_TRACE(asTabs ? "tools as tabs" : "tools as sheets");
        defaults.set(u"toolsAsTabs"_s, asTabs);
        // The first round leaves the guardian's sheet open. Without this reset the second round
        // would find it and fail its check that no sheet is shown.
        state().setSheet(std::nullopt);
        BrandSlot& slot = card();
        QTest::mouseClick(&slot, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        settle();
        const std::shared_ptr<ToolTab>& tool = state().pane(state().activeSide()).activeTab()->toolTab();
        if (asTabs) {
            EXPECT_FALSE(state().sheet());
            ASSERT_TRUE(tool);
            EXPECT_EQ(tool->kind(), ToolTab::Kind::brandGuardian);
            EXPECT_EQ(tool->sources(), QList<QUrl>{url(u"l/poster.pdf"_s)});
        } else {
            EXPECT_EQ(state().sheet(), SheetKind::brandGuardian);
        }
        delete &slot;
    }
}

TEST_F(BrandSlotTest, ABookDroppedWithPicturesMakesTheCurrentGuideWithItsLogoWhileTheWindowPaints)
{
    BrandSlot& slot = card();
    const QUrl logo = picture(u"mark.png"_s);
    Answer answer;
    int turns = 0;
    {
        // Keeps the read from finishing until the block ends, so the checks inside see the card in
        // the middle of it. readOut() belongs after the block: inside, it would wait for work that
        // cannot run.
        HeldWorkPool held;
        // The book lies between two pictures, so the card has to pick it out by kind and not by
        // its place in the drop.
        answer = dropOn(slot, {logo, book(u"Acme Book.pdf"_s), picture(u"other.jpg"_s)});
        // The book waits on the pool: the main thread keeps turning and
        // says what it does.
        QTimer turn;
        QObject::connect(&turn, &QTimer::timeout, [&] { ++turns; });
        // A timer of zero fires on each pass of the event loop. The count therefore tells whether
        // the main thread kept running: a read that blocked it would leave far fewer than the 20
        // turns asked for below.
        turn.start(0);
        runEventLoop(std::chrono::milliseconds(200));
        EXPECT_TRUE(slot.isReading());
        ASSERT_TRUE(notice());
        EXPECT_EQ(notice()->text, u"Reading “Acme Book.pdf”…"_s);
        EXPECT_FALSE(store().current());
    }
    EXPECT_GT(turns, 20);
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.action, Qt::CopyAction) << "a move would let the source remove the book";
    readOut(slot);

    const QList<BrandGuide> guides = store().list();
    ASSERT_EQ(guides.size(), 1);
    const BrandGuide& made = guides.front();
    EXPECT_EQ(made.name, u"Acme Book"_s);
    EXPECT_EQ(store().current()->id, made.id);
    EXPECT_TRUE(QFileInfo::exists(guideFolder(made) + u"/brand.json"_s));
    EXPECT_TRUE(made.logoFiles.isEmpty()) << "the pictures beside a book are not its logos";
    // The mark found inside the book has a place of its own, cardLogo with a fixed file name,
    // apart from logoFiles, where dropped pictures are listed.
    EXPECT_EQ(made.cardLogo, QString::fromLatin1(BrandCheck::kGuideLogoName));
    EXPECT_TRUE(QFileInfo::exists(guideFolder(made) + u'/' + QString::fromLatin1(BrandCheck::kGuideLogoName)));
    EXPECT_TRUE(QFileInfo::exists(logo.toLocalFile())) << "the dropped files stay";

    EXPECT_EQ(slot.guide()->id, made.id);
    EXPECT_EQ(slot.title().text(), u"Acme Book"_s);
    EXPECT_EQ(slot.subtitle().text(), made.summary());
    EXPECT_EQ(slot.title().ink(), Theme::sidebarText(1.0).resolve());
    ASSERT_TRUE(slot.logo());
    EXPECT_EQ(slot.tile().width(), BrandLogoTile::kLogoWidth);
    ASSERT_TRUE(notice());
    EXPECT_FALSE(notice()->failed);
    EXPECT_EQ(notice()->text, u"The brand guide “Acme Book” was made from “Acme Book.pdf”."_s);
}

TEST_F(BrandSlotTest, OfTwoBooksOnlyTheFirstIsRead)
{
    BrandSlot& slot = card();
    EXPECT_TRUE(dropOn(slot, {book(u"First.pdf"_s), book(u"Second.pdf"_s)}).accepted);
    readOut(slot);
    const QList<BrandGuide> guides = store().list();
    ASSERT_EQ(guides.size(), 1);
    EXPECT_EQ(guides.front().name, u"First"_s);
}

TEST_F(BrandSlotTest, ABookThatIsNoPdfMakesNoGuideAndSaysSoWithoutHanging)
{
    // Opening a FIFO to read blocks until somebody opens it for writing, and nobody does here. A
    // reader that simply opened the path would hang, so the second case passes only if the import
    // turns the file away without such an open.
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"text named .pdf", [this] { temp.file(u"Notes.pdf"_s, "no PDF at all"); }},
        {"a FIFO named .pdf",
         [this] { EXPECT_EQ(::mkfifo(QFile::encodeName(temp / u"Notes.pdf"_s).constData(), 0600), 0); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Both cases use one name, and mkfifo() fails on a path that exists. In the first round
        // there is nothing to remove, which does no harm.
        QFile::remove(temp / u"Notes.pdf"_s);
        BrandSlot& slot = card();
        each.make();
        EXPECT_TRUE(dropOn(slot, {url(u"Notes.pdf"_s)}).accepted) << "the drop starts a read";
        readOut(slot);
        EXPECT_TRUE(store().list().isEmpty());
        EXPECT_FALSE(slot.guide());
        ASSERT_TRUE(notice());
        EXPECT_TRUE(notice()->failed);
        EXPECT_TRUE(notice()->text.contains(u"“Notes.pdf”"_s)) << notice()->text.toStdString();
        delete &slot;
    }
}

TEST_F(BrandSlotTest, PicturesWithoutAGuideAreRefusedAndChangeNothing)
{
    BrandSlot& slot = card();
    const std::unique_ptr<QMimeData> data = files({picture(u"mark.png"_s)});
    EXPECT_FALSE(dragEnter(slot, *data));
    EXPECT_FALSE(slot.isTargeted());
    // The drop is sent straight to the card although the drag was refused, which Qt would not do
    // in a real drag. The drop handler thus has to refuse by itself.
    EXPECT_FALSE(dropOn(slot, {picture(u"mark.png"_s), picture(u"other.jpg"_s)}).accepted);
    // Gives work started by mistake a chance to show before the checks that nothing happened.
    settle();
    EXPECT_FALSE(slot.isReading());
    EXPECT_TRUE(store().list().isEmpty());
    EXPECT_FALSE(notice());
    temp.file(u"notes.txt"_s, "words");
    EXPECT_FALSE(dropOn(slot, {url(u"notes.txt"_s)}).accepted)
        << "files that are neither book nor picture";
}

TEST_F(BrandSlotTest, PicturesAreCopiedIntoTheGuideUnderFreeNamesAndTheLogoReloads)
{
    const BrandGuide guide = savedGuide();
    // A file of the guide's folder the copies must leave as it is.
    const QByteArray before = "an older mark";
    {
        // The inner block closes the file, which puts its bytes on the disk before the drop is
        // made.
        QFile older(guideFolder(guide) + u"/mark.png"_s);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write(before);
    }
    BrandSlot& slot = card();
    ASSERT_EQ(slot.guide()->id, guide.id);
    EXPECT_FALSE(slot.logo());

    const std::unique_ptr<QMimeData> data = files({picture(u"mark.png"_s)});
    EXPECT_TRUE(dragEnter(slot, *data));
    EXPECT_TRUE(slot.isTargeted());
    const Answer answer = dropOn(slot, {picture(u"mark.png"_s), picture(u"navy.jpg"_s)});
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.action, Qt::CopyAction);
    EXPECT_FALSE(slot.isTargeted());
    readOut(slot);

    const BrandGuide now = *store().guide(guide.id);
    // mark.png is taken by the older file, so the copy becomes “mark 2.png”, while navy.jpg is
    // free and keeps its name. The order is that of the drop, which makes the white disc the first
    // logo and hence a light one.
    EXPECT_EQ(now.logoFiles, (QStringList{u"mark 2.png"_s, u"navy.jpg"_s}));
    QFile kept(guideFolder(guide) + u"/mark.png"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    EXPECT_TRUE(QFileInfo::exists(guideFolder(guide) + u"/navy.jpg"_s));
    EXPECT_TRUE(QFileInfo::exists(temp / u"navy.jpg"_s));
    EXPECT_EQ(slot.guide()->logoFiles, now.logoFiles);
    ASSERT_TRUE(slot.logo()) << "the first logo file stands for the guide";
    EXPECT_TRUE(slot.logo()->light);
    ASSERT_TRUE(notice());
    EXPECT_FALSE(notice()->failed);
    EXPECT_EQ(notice()->text, u"2 logos added to “Acme”."_s);
}

// A picture whose name is no UTF-8 is found by its bytes and copied under
// the name's readable form, which the guide's JSON can hold: the guide is
// still read afterwards.
TEST_F(BrandSlotTest, APictureNamedInBytesThatAreNoUtf8IsFoundAndKeptUnderItsReadableName)
{
    const BrandGuide guide = savedGuide();
    BrandSlot& slot = card();
    ASSERT_EQ(slot.guide()->id, guide.id);
    // The bytes FF and FE occur in no valid UTF-8. Such a name does not survive the way through a
    // QString, so the picture is encoded in memory and written with the system's own calls under
    // the raw bytes.
    const QByteArray name = "logo-\xff\xfe.png";
    const QByteArray path = QFile::encodeName(temp.path()) + '/' + name;
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    const int written = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(written, 0);
    ASSERT_EQ(::write(written, png.constData(), size_t(png.size())), png.size());
    ::close(written);
    EXPECT_TRUE(dropOn(slot, {fileURL(path)}).accepted);
    readOut(slot);
    const std::optional<BrandGuide> now = store().guide(guide.id);
    ASSERT_TRUE(now);
    ASSERT_EQ(now->logoFiles.size(), 1);
    struct stat copied {};
    // fromUtf8() puts the replacement character U+FFFD in place of the invalid bytes. The stat()
    // below then looks for that name in UTF-8, proving that the list and the file in the folder
    // agree.
    EXPECT_EQ(now->logoFiles[0], QString::fromUtf8(name));
    EXPECT_EQ(::stat((QFile::encodeName(guideFolder(guide)) + '/' + now->logoFiles[0].toUtf8()).constData(), &copied),
              0);
}

TEST_F(BrandSlotTest, PicturesThatCannotBeCopiedAreNamedAndTheOthersAdded)
{
    const BrandGuide guide = savedGuide();
    BrandSlot& slot = card();
    // The FIFO is a picture by name but cannot be copied like a file. It comes first in the drop,
    // so mark.png is added only if one failure does not end the whole import.
    ASSERT_EQ(::mkfifo(QFile::encodeName(temp / u"pipe.png"_s).constData(), 0600), 0);
    EXPECT_TRUE(dropOn(slot, {url(u"pipe.png"_s), picture(u"mark.png"_s)}).accepted);
    readOut(slot);
    EXPECT_EQ(store().guide(guide.id)->logoFiles, QStringList{u"mark.png"_s});
    ASSERT_TRUE(notice());
    EXPECT_TRUE(notice()->failed);
    const QStringList lines = notice()->text.split(u'\n');
    // The notice has one line for what was added and one for the file that failed. It counts as
    // failed even though a logo went in.
    ASSERT_EQ(lines.size(), 2) << notice()->text.toStdString();
    EXPECT_EQ(lines[0], u"1 logo added to “Acme”."_s);
    EXPECT_TRUE(lines[1].startsWith(u"“pipe.png”"_s)) << lines[1].toStdString();

    {
        // A folder refusing every copy: nothing is added, both are named.
        const ReadOnlyFolder readOnly(guideFolder(guide));
        EXPECT_TRUE(dropOn(slot, {picture(u"one.png"_s), picture(u"two.jpg"_s)}).accepted);
        readOut(slot);
    }
    EXPECT_EQ(store().guide(guide.id)->logoFiles, QStringList{u"mark.png"_s});
    EXPECT_FALSE(QFileInfo::exists(guideFolder(guide) + u"/one.png"_s));
    ASSERT_TRUE(notice());
    EXPECT_TRUE(notice()->failed);
    EXPECT_TRUE(notice()->text.contains(u"“one.png”"_s)) << notice()->text.toStdString();
    EXPECT_TRUE(notice()->text.contains(u"“two.jpg”"_s)) << notice()->text.toStdString();
}

TEST_F(BrandSlotTest, ALightLogoLiesOnNearBlackADarkOneOnWhite)
{
    const struct {
        const char* name;
        bool light;
        QColor backing;
    } cases[] = {{"light.png", true, BrandLogoTile::darkBacking()}, {"dark.jpg", false, Qt::white}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Each round saves a new guide, which becomes the current one, before the card is built,
        // so the card reads it at its start and no readOut() is needed.
        BrandGuide guide(BrandGuide::newId(), u"Acme"_s);
        store().addLogo(picture(QString::fromLatin1(each.name)).toLocalFile(), guide);
        store().save(guide);
        BrandSlot& slot = card();
        ASSERT_TRUE(slot.logo());
        EXPECT_EQ(slot.logo()->light, each.light);
        EXPECT_EQ(backing(slot).rgb(), each.backing.rgb());
        delete &slot;
    }
}

TEST_F(BrandSlotTest, ALogoFileThatIsNoPictureShowsTheShield)
{
    BrandGuide guide(BrandGuide::newId(), u"Acme"_s);
    store().addLogo(temp.file(u"broken.png"_s, "no picture"), guide);
    store().save(guide);
    BrandSlot& slot = card();
    // The guide still shows although its logo cannot be decoded; the tile falls back to the square
    // it has without a guide.
    EXPECT_EQ(slot.guide()->id, guide.id);
    EXPECT_FALSE(slot.logo());
    EXPECT_EQ(slot.tile().size(), QSize(58, 58));
}

TEST_F(BrandSlotTest, TheCornersFollowTheStyle)
{
    // In each case the tile's radius is the card's less 4, as 16 and 12 for instrument. Both are
    // static and follow the selected theme, so no card is built.
    const struct {
        ThemeStyle style;
        double card;
        double tile;
    } cases[] = {{ThemeStyle::instrument, 16, 12}, {ThemeStyle::teenage, 10, 6}, {ThemeStyle::classic, 12, 8},
                 {ThemeStyle::bauhaus, 12, 8}};
    for (const auto& each : cases) {
        SCOPED_TRACE(int(each.style));
        ThemeSpec theme = ThemeSpec::graphite();
        theme.style = each.style;
        ThemeStore::shared().select(theme);
        EXPECT_EQ(BrandSlot::radius(), each.card);
        EXPECT_EQ(BrandLogoTile::radius(), each.tile);
    }
}

TEST_F(BrandSlotTest, AGuideSavedElsewhereShowsThroughTheStoresSignal)
{
    // The card exists before the save, and the save goes through another store object. The card
    // can therefore learn of the guide only by being told of the change.
    BrandSlot& slot = card();
    BrandGuide guide(BrandGuide::newId(), u"Nordwind"_s);
    BrandGuide::Color ocean;
    ocean.hex = u"#0A3D62"_s;
    ocean.name = u"Ocean"_s;
    guide.colors.append(ocean);
    store().save(guide);
    ASSERT_TRUE(spinUntil([&] { return slot.guide() && slot.guide()->id == guide.id; }));
    EXPECT_EQ(slot.title().text(), u"Nordwind"_s);
    EXPECT_EQ(slot.subtitle().text(), store().current()->summary());
}

TEST_F(BrandSlotTest, ASecondDropWhileABookIsReadIsRefused)
{
    BrandSlot& slot = card();
    {
        // Holding the pool keeps the first book unread, so both the drag and the second drop meet
        // a busy card. The second book must be turned away and not queued: one guide is left once
        // the first is read.
        HeldWorkPool held;
        EXPECT_TRUE(dropOn(slot, {book(u"First.pdf"_s)}).accepted);
        const std::unique_ptr<QMimeData> data = files({book(u"Second.pdf"_s)});
        EXPECT_FALSE(dragEnter(slot, *data));
        EXPECT_FALSE(slot.isTargeted());
        EXPECT_FALSE(dropOn(slot, {book(u"Second.pdf"_s)}).accepted);
    }
    readOut(slot);
    const QList<BrandGuide> guides = store().list();
    ASSERT_EQ(guides.size(), 1);
    EXPECT_EQ(guides.front().name, u"First"_s);
    EXPECT_TRUE(dropOn(slot, {book(u"Second.pdf"_s)}).accepted) << "once read, the card takes drops again";
    readOut(slot);
    EXPECT_EQ(store().list().size(), 2);
}

TEST_F(BrandSlotTest, ACardThatGoesAwayWhileABookIsReadSavesNoGuide)
{
    BrandSlot* slot = &card();
    {
        HeldWorkPool held;
        EXPECT_TRUE(dropOn(*slot, {book(u"Acme Book.pdf"_s)}).accepted);
        // The import is still held at this point, so it outlives the card that started it. Its
        // result must neither reach the deleted card nor be saved without it.
        delete slot;
    }
    // The import runs out on the pool.
    ASSERT_TRUE(workPool().waitForDone(int(kEventWait.count())));
    // Delivers what the finished import may have queued for the main thread, so a late save would
    // be in the store before it is checked.
    settle();
    EXPECT_TRUE(store().list().isEmpty());
}

} // namespace
} // namespace tarnwick::test
