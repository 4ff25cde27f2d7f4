/*
 * Feeds pictures to the visual search sheet by paste, drop and file chooser, and checks which
 * picture becomes the query and whether the out-of-index notice appears. make() builds a sheet on
 * the fixture's index, job and background indexer; a test then fills the clipboard or the scripted
 * chooser answer, triggers the input, waits for decoding and reads the sheet's state. The notice
 * depends on where the picture file lies relative to the indexed roots, so one folder is a root
 * and the other is not. The judging of folders is also tested alone, without a widget.
 */
#include "ui/visualsearch/VisualSearchSheet.h"

#include "core/panes/ToolTab.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "ui/visualsearch/IndexViewsFixture.h"
#include "ui/visualsearch/OutOfIndexNotice.h"
#include "ui/visualsearch/WordsField.h"
#include "state/clipboard/ClipboardCommands.h"
#include "state/tools/ToolTabs.h"
#include "support/TinySigLip.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The window form of the visual search over the real index of the index
// views' fixture, the tiny model installed as the base model, the real
// clipboard of the offscreen platform, and pictures drawn here: some in
// the indexed folder "Pictures", some elsewhere.
class PictureSearchSheetTest : public test::IndexViewsTest {
protected:
    // Only "Pictures" becomes an index root, and no picture is stored in the index: searches find
    // nothing, while the root alone decides about the notice. The extra line edit is a focus
    // target outside the sheet.
    PictureSearchSheetTest()
    {
        test::TinySigLip(test::baseLengthShape()).install(SemanticModel::base());
        pictures = temp.folder(u"Pictures"_s);
        elsewhere = temp.folder(u"Elsewhere"_s);
        index.addRoot(fileURL(pictures));
        other = new QLineEdit;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(other);
        ViewEnvironment::set<SheetDismissKey>(window, [] {});
    }
    ~PictureSearchSheetTest() override
    {
        // A search or decode still running works for this view and may use the encoder, so both
        // end before the model is released. The base fixture then waits for the work pool.
        if (view)
            test::spinUntil([&] { return !view->state().searching() && !view->state().decoding(); });
        QGuiApplication::clipboard()->clear();
        SemanticEncoder::release(SemanticModel::base());
    }

    // A null tool gives the window form, otherwise the form of that tab. The previous sheet is
    // deleted first, so a loop starts each round without a query picture, and a reference from an
    // earlier call must not be used after the next one.
    VisualSearchSheet& make(ToolTab* tool = nullptr)
    {
        delete view;
        VisualSearchSheet::Services services;
        services.state.index = &index;
        services.state.job = &job;
        services.commands.background = &background;
        services.picture.choose = [this](FileOps::FilesQuestion question) -> QCoro::Task<QList<QUrl>> {
            asked.push_back(question);
            const QList<QUrl> answer = chosen;
            co_return answer;
        };
        view = new VisualSearchSheet(state(), tool, services);
        // The layout makes the window the sheet's parent, which then owns it. Focus is set only
        // once the window is shown and active, since the paste keys are meant for the focused
        // words field.
        window.layout()->addWidget(view);
        showWindow(1400, 1000);
        window.activateWindow();
        view->words().setFocus();
        settleTarget();
        return *view;
    }

    QString picture(const QString& folder, const QString& name, QSize size = {120, 90})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        const QString path = folder + u'/' + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The clipboard takes ownership of the data, so each call needs a freshly allocated object.
    static void clip(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }
    static QMimeData* urls(const QStringList& paths, const QString& text = {})
    {
        auto* data = new QMimeData;
        QList<QUrl> list;
        for (const QString& path : paths)
            list.append(fileURL(path));
        data->setUrls(list);
        if (!text.isEmpty())
            data->setText(text);
        return data;
    }

    // Waits for decoding to end, because a pasted file becomes the query only after it has been
    // read. A failed ASSERT leaves just this helper, not the calling test.
    void pressPaste(QWidget& target, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(&target, Qt::Key_V, modifiers);
        ASSERT_TRUE(test::spinUntil([&] { return !view->state().decoding(); }));
        settle();
    }

    // Gives the notice about 100 ms (20 rounds of 5 ms) to settle. A fixed wait is needed where
    // the notice should stay hidden, as there is no change to wait for.
    bool noticeSettled()
    {
        for (int round = 0; round < 20; ++round) {
            QTest::qWait(5);
            settle();
        }
        return true;
    }

    // Hides the base fixture's pictures() function: within this class the name means the indexed
    // folder's path.
    QString pictures;
    QString elsewhere;
    QLineEdit* other;
    VisualSearchSheet* view = nullptr;
    QList<QUrl> chosen;
    std::vector<FileOps::FilesQuestion> asked;
};

TEST_F(PictureSearchSheetTest, CtrlVTakesAPictureFileElseLeavesTextToTheFieldElseTakesPictureData)
{
    const QString shot = picture(elsewhere, u"shot.png"_s);
    QFile notes(elsewhere + u"/notes.txt"_s);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    QFile damaged(elsewhere + u"/damaged.png"_s);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The name and the first bytes look like a PNG, but the rest cannot be decoded, so only
    // reading the file shows that it is no usable picture.
    damaged.write("\x89PNG broken");
    damaged.close();
    QImage bitmap(300, 200, QImage::Format_RGB32);
    bitmap.fill(Qt::darkGreen);

    // An empty name expects no query picture; a name without a file expects a picture that has no
    // location. The clipboard is a function because each round gives a new object away.
    struct Case {
        const char* label;
        std::function<QMimeData*()> clipboard;
        QString name;
        std::optional<QUrl> file;
        QString words;
    };
    const Case cases[] = {
        {"a picture file", [&] { return urls({notes.fileName(), shot}); }, u"shot.png"_s, fileURL(shot), {}},
        {"text", [] {
             auto* data = new QMimeData;
             data->setText(u"red car"_s);
             return data;
         },
         {}, std::nullopt, u"red car"_s},
        {"picture data", [&] {
             auto* data = new QMimeData;
             data->setImageData(bitmap);
             return data;
         },
         u"Pasted picture"_s, std::nullopt, {}},
        {"a file that is no picture with its name", [&] { return urls({notes.fileName()}, u"notes.txt"_s); }, {},
         std::nullopt, u"notes.txt"_s},
        {"a picture that cannot be decoded with a text", [&] { return urls({damaged.fileName()}, u"fallback"_s); },
         {}, std::nullopt, u"fallback"_s},
    };
    for (const Case& given : cases) {
        VisualSearchSheet& sheet = make();
        clip(given.clipboard());
        pressPaste(sheet.words());
        ASSERT_TRUE(test::spinUntil([&] { return sheet.words().toPlainText() == given.words; })) << given.label;
        EXPECT_EQ(sheet.state().queryImageName(), given.name) << given.label;
        EXPECT_EQ(sheet.state().queryImage().has_value(), !given.name.isEmpty()) << given.label;
        EXPECT_EQ(sheet.state().queryImageURL(), given.file) << given.label;
        if (!given.name.isEmpty()) {
            // By the time this is read the search may be running, or already over with a note or
            // with matches; any one of the three shows that the paste started it.
            EXPECT_TRUE(sheet.state().searching() || sheet.state().imageNote() || !sheet.state().matches().isEmpty())
                << given.label << ": searched";
        }
        noticeSettled();
        // Only a picture from a file has a folder to judge, and shot.png lies in the folder that
        // is not indexed.
        EXPECT_EQ(sheet.outOfIndexNotice().isVisible(), given.file.has_value()) << given.label;
    }
}

TEST_F(PictureSearchSheetTest, APasted8000PixelBitmapIsSearchedAt1024)
{
    VisualSearchSheet& sheet = make();
    QImage huge(8000, 1000, QImage::Format_RGB32);
    huge.fill(QColor(200, 40, 30));
    auto* data = new QMimeData;
    data->setImageData(huge);
    clip(data);
    pressPaste(sheet.words());
    ASSERT_TRUE(sheet.state().queryImage());
    // The longer side is brought to 1024 and the ratio kept: 1024 / 8000 = 0.128, and 1000 × 0.128
    // = 128.
    EXPECT_EQ(sheet.state().queryImage()->size(), QSize(1024, 128));
    EXPECT_EQ(sheet.state().queryImageName(), u"Pasted picture"_s);
    ASSERT_TRUE(test::spinUntil([&] { return !sheet.state().searching(); }));
    EXPECT_EQ(sheet.state().imageNote(), u"Nothing like this in the index yet — index the folders where it could be."_s);
}

TEST_F(PictureSearchSheetTest, OtherKeysModifiersAndFocusPassCtrlVThrough)
{
    const QString shot = picture(elsewhere, u"shot.png"_s);
    VisualSearchSheet& sheet = make();
    clip(urls({shot}, u"shot.png"_s));
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::ControlModifier | Qt::ShiftModifier, Qt::ControlModifier | Qt::AltModifier, Qt::KeyboardModifiers()}) {
        pressPaste(sheet.words(), modifiers);
        EXPECT_FALSE(sheet.state().queryImage()) << int(modifiers);
    }
    QTest::keyClick(&sheet.words(), Qt::Key_Insert, Qt::ShiftModifier);
    settle();
    EXPECT_FALSE(sheet.state().queryImage()) << "Shift+Insert pastes only text";
    // Occurrences are counted instead of comparing the whole text, since the key presses before
    // may have left other characters in the field.
    EXPECT_EQ(sheet.words().toPlainText().count(u"shot.png"_s), 1) << sheet.words().toPlainText().toStdString();

    other->setFocus();
    pressPaste(*other);
    EXPECT_FALSE(sheet.state().queryImage()) << "another field has the focus";
    EXPECT_EQ(other->text(), u"shot.png"_s);
}

TEST_F(PictureSearchSheetTest, InATabCtrlVTakesAPictureOnlyWhileItsTabIsInFront)
{
    const QString shot = picture(elsewhere, u"shot.png"_s);
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::visualSearch));
    PaneModel& pane = state().pane(state().activeSide());
    const int toolIndex = pane.activeIndex();
    VisualSearchSheet& sheet = make(pane.activeTab()->toolTab().get());
    clip(urls({shot}));

    state().clipboard().newTab(pane);
    ASSERT_NE(pane.activeIndex(), toolIndex);
    // The words field is given the focus although its tab is behind, so it is the tab's place and
    // not the focus that must stop the paste.
    sheet.words().setFocus();
    pressPaste(sheet.words());
    EXPECT_FALSE(sheet.state().queryImage()) << "another tab is in front";

    pane.setActiveIndex(toolIndex);
    pressPaste(sheet.words());
    EXPECT_EQ(sheet.state().queryImageName(), u"shot.png"_s);
}

TEST_F(PictureSearchSheetTest, TheNoticeShowsForAPictureOutsideTheIndexedFoldersAndItsButtonIndexesThere)
{
    temp.folder(u"Pictures/sub"_s);
    const QString inside = picture(pictures + u"/sub"_s, u"inside.png"_s);
    // A link to the indexed folder: a picture reached through it counts as inside, although its
    // path does not begin with the root's.
    ASSERT_EQ(::symlink(nativePath(pictures).constData(), nativePath(temp / u"Link"_s).constData()), 0);
    const QString outside = picture(elsewhere, u"outside.png"_s);
    VisualSearchSheet& sheet = make();
    OutOfIndexNotice& notice = sheet.outOfIndexNotice();

    for (const QString& path : {inside, QString(temp / u"Link/sub/inside.png"_s)}) {
        ASSERT_TRUE(sheet.state().dropPictures({fileURL(path)}, false));
        // The query keeps the URL as it was dropped, so the link is followed for the notice
        // without changing the query.
        ASSERT_TRUE(test::spinUntil([&] { return sheet.state().queryImageURL() == fileURL(path); }));
        noticeSettled();
        EXPECT_FALSE(notice.isVisible()) << path.toStdString();
        EXPECT_EQ(notice.offer(), std::nullopt) << path.toStdString();
    }

    ASSERT_TRUE(sheet.state().dropPictures({fileURL(outside)}, false));
    ASSERT_TRUE(test::spinUntil([&] { return notice.isVisible(); }));
    EXPECT_EQ(notice.text().text(), u"“outside.png” isn’t in the indexed folders, so it won’t be among the results — "
                                    u"the search looks only where it has indexed."_s);
    ASSERT_TRUE(notice.indexButton().isVisible());
    EXPECT_EQ(notice.indexButton().text(), u"Index “Elsewhere” in the Background"_s);

    click(notice.indexButton());
    ASSERT_TRUE(test::spinUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices.back().title, u"Visual Search"_s);
    EXPECT_EQ(notices.back().text, u"Indexing “Elsewhere” in the background — search again when it’s done"_s);
    EXPECT_FALSE(notices.back().failed);
    // The fixture's background pass does no indexing, so becoming a root is enough for the notice
    // to go.
    ASSERT_TRUE(test::spinUntil([&] { return !notice.isVisible(); })) << "the folder is indexed now";
    EXPECT_TRUE(index.roots().contains(fileURL(elsewhere)));
}

TEST_F(PictureSearchSheetTest, ThePictureButtonOfEitherFormChoosesThePictureToSearchBy)
{
    const QString shot = picture(pictures, u"shot.png"_s);
    chosen = {fileURL(shot)};
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::visualSearch));
    ToolTab* tool = state().pane(state().activeSide()).activeTab()->toolTab().get();
    for (ToolTab* form : {static_cast<ToolTab*>(nullptr), tool}) {
        VisualSearchSheet& sheet = make(form);
        // The list of questions grows over both rounds, so its size is compared with the one
        // before the click.
        const std::size_t before = asked.size();
        ASSERT_TRUE(sheet.pictureButton().isVisible());
        click(sheet.pictureButton());
        ASSERT_TRUE(test::spinUntil([&] { return sheet.state().queryImage().has_value(); }))
            << (form ? "tab" : "window");
        EXPECT_EQ(asked.size(), before + 1);
        EXPECT_EQ(sheet.state().queryImageName(), u"shot.png"_s);
        EXPECT_EQ(sheet.state().queryImageURL(), fileURL(shot));
        noticeSettled();
        EXPECT_FALSE(sheet.outOfIndexNotice().isVisible()) << "the picture is in an indexed folder";
    }
}

TEST(OutOfIndexJudgeTest, TheTopFolderAndSystemFoldersAreOfferedWithoutIndexing)
{
    test::TempFolder temp;
    const QString root = temp.folder(u"Indexed"_s);
    const QString beside = temp.folder(u"Beside"_s);
    // No offer means that the picture is inside a root. In an offer the last value says whether
    // indexing may be proposed: it is false for the top folder and for the one under /usr.
    struct Case {
        QString picture;
        std::optional<OutOfIndexNotice::Offer> offer;
    };
    const Case cases[] = {
        {root + u"/a.png"_s, std::nullopt},
        {root + u"/deeper/still/a.png"_s, std::nullopt},
        {beside + u"/a.png"_s, OutOfIndexNotice::Offer{fileURL(beside), u"Beside"_s, true}},
        {u"/a.png"_s, OutOfIndexNotice::Offer{fileURL(u"/"_s), u"/"_s, false}},
        {u"/usr/share/pixmaps/a.png"_s, OutOfIndexNotice::Offer{fileURL(u"/usr/share/pixmaps"_s), u"pixmaps"_s, false}},
        // A name that only begins like the indexed folder is beside it.
        {root + u"ed/a.png"_s, OutOfIndexNotice::Offer{fileURL(root + u"ed"_s), u"Indexeded"_s, true}},
    };
    for (const Case& given : cases)
        EXPECT_EQ(OutOfIndexNotice::judge(fileURL(given.picture), {fileURL(root)}), given.offer)
            << given.picture.toStdString();

    // Names that are not UTF-8 keep their bytes all the way up.
    const QByteArray odd = nativePath(temp.path()) + "/Fotos \xff";
    // Made with raw bytes, since 0xff cannot occur in UTF-8 and the name must reach the file
    // system unchanged.
    ASSERT_EQ(::mkdir(odd.constData(), 0755), 0);
    EXPECT_EQ(OutOfIndexNotice::judge(fileURL(odd + "/b\xfe.png"), {fileURL(odd)}), std::nullopt);
    const std::optional<OutOfIndexNotice::Offer> offer =
        OutOfIndexNotice::judge(fileURL(odd + "/b\xfe.png"), {fileURL(root)});
    ASSERT_TRUE(offer);
    // Compared as native bytes, so a byte lost on the way into the folder's URL would show.
    EXPECT_EQ(nativePath(offer->folder), odd);
    EXPECT_TRUE(offer->indexable);
}

} // namespace
} // namespace tarnwick
