/*
 * Runs searches by picture from a drawn picture through the embedding model and the vector index
 * to a second check of the best candidates. The view state starts a search when it gets a picture
 * or another media choice; first matches are shown, the check then marks the exact ones, and words
 * later filter the kept result. The slow stages run on a pool, so tests wait on the state's flags,
 * and they use counters and a gate in the check to observe or hold a stage. Dropped searches and
 * the notes for searches without results are covered too.
 */
#include "ui/visualsearch/PictureSearch.h"

#include "media/images/PixelPrep.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/threads/WorkPool.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/VisualIndexJob.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "support/EventLoop.h"
#include "support/HeldWorkPool.h"
#include "support/TempHome.h"
#include "support/TinySigLip.h"
#include "ui/visualsearch/VisualSearchResults.h"

#include <QPainter>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A logo with edges in every direction.
QImage logo(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(240, 200, 60));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 40, 30), side / 10.0));
    painter.drawEllipse(QRectF(side * 0.1, side * 0.1, side * 0.5, side * 0.5));
    painter.fillRect(QRectF(side * 0.65, side * 0.15, side * 0.2, side * 0.7), QColor(20, 60, 160));
    return image;
}

// A busy scene with the logo in it.
QImage sceneWith(const QImage& pasted)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(120, 130, 110));
    QPainter painter(&image);
    QRandomGenerator random(11);
    for (int blob = 0; blob < 50; ++blob) {
        painter.setBrush(QColor(random.bounded(256), random.bounded(256), random.bounded(256)));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random.bounded(400), random.bounded(300)), 10, 10);
    }
    // Drawn last so that no blob covers it. A 96 px logo at (220, 120) ends at (316, 216), inside
    // the 400 × 300 scene.
    painter.drawImage(QPoint(220, 120), pasted);
    return image;
}

// Stripes that share nothing with the logo.
QImage stripes(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 250));
    QPainter painter(&image);
    // Bands start at 0, 8, 16 and so on, each 4 px high: 0 and 16 are purple, 8 and 24 green, with
    // 4 px of background between them.
    for (int band = 0; band < side; band += 8)
        painter.fillRect(0, band, side, 4, band % 16 ? QColor(10, 140, 90) : QColor(90, 20, 160));
    return image;
}

// The search by picture of a view's state over a real index and settings
// under a temporary home, the tiny model installed as the base model, the
// pictures drawn and indexed here with the vectors the model gives them.
// Every check of a candidate and every use of the encoders is counted, and
// a check can be held.
class PictureSearchTest : public test::TempHomeTest {
protected:
    PictureSearchTest()
    {
        // The model has to be there before a test calls vectorOf() or searches. The members are
        // already built at this point, but they ask for encoders only when a search runs.
        test::TinySigLip(test::baseLengthShape()).install(SemanticModel::base());
        folder = temp.folder(u"Pictures"_s);
        index.addRoot(fileURL(folder));
    }
    ~PictureSearchTest() override
    {
        // Opened first: a check still waiting at the gate would otherwise keep the pool below from
        // finishing.
        open = true;
        test::spinUntil([&] { return !state.searching(); });
        // A dropped search may still be reading the fixture's index.
        workPool().waitForDone();
        SemanticEncoder::release(SemanticModel::base());
    }

    PictureSearch::Services services()
    {
        PictureSearch::Services made;
        made.encoders = [this] {
            ++encoded;
            return IndexerEncoders::acquire();
        };
        // Counted before the gate, so a test can tell that a check has begun and is being held.
        // The loop blocks the calling thread, which therefore must not be the test's own, as that
        // one opens the gate.
        made.load = [this](const VectorSet::Hit& hit) {
            ++checks;
            while (!open)
                QThread::msleep(2);
            return ImageQuerySearch::candidateImage(hit);
        };
        return made;
    }

    // The vector the search gives the picture itself.
    static std::vector<float> vectorOf(const QImage& picture)
    {
        const std::shared_ptr<SemanticEncoder> encoder = SemanticEncoder::current();
        encoder->prepare();
        return encoder->embedImage(PixelPrep::flattened(PixelPrep::downscaled(picture, 512)));
    }

    // The picture saved and indexed with `vector` and the colour named.
    QString indexed(const QString& name, const QImage& picture, const std::vector<float>& vector,
                    const QString& colour = {})
    {
        // The file is really written because the check loads the candidate's pixels. The given
        // vector need not be the picture's own, which lets a test choose how well it scores. Time,
        // size and hex colour are fixed fillers; the colour name is what the words of a query can
        // match.
        const QString path = folder + u'/' + name;
        EXPECT_TRUE(picture.save(path));
        VisualAsset asset;
        asset.path = path;
        asset.mtime = 1000;
        asset.size = 1000;
        asset.width = picture.width();
        asset.height = picture.height();
        if (!colour.isEmpty())
            asset.colors = {{u"#808080"_s, 0.5, colour}};
        index.store(asset);
        index.setVectors(path, {{std::nullopt, vector}}, SemanticModel::base().key());
        return path;
    }

    // The logo, the scene that contains it, and stripes nothing like it.
    void indexThree()
    {
        // Logo and scene share one vector, so the model stage scores them alike and the check has
        // to tell "same picture" from "contains this". Stripes get a score of 0.1 against it, too
        // low to become a candidate.
        const std::vector<float> along = vectorOf(logo(96));
        indexed(u"logo.png"_s, logo(96), along, u"blue"_s);
        indexed(u"scene.png"_s, sceneWith(logo(96)), along, u"red"_s);
        indexed(u"stripes.png"_s, stripes(96), test::scoring(along, 0.1), u"red"_s);
    }

    void searchBy(const QImage& picture, const QString& name)
    {
        // Setting the picture starts the search by itself. The URL is only built from the name and
        // need not point at a saved file.
        state.setPicture(picture, name, fileURL(folder + u'/' + name));
    }

    bool settled() { return test::spinUntil([&] { return !state.searching(); }); }

    QStringList shown() const
    {
        QStringList names;
        for (const VisualQuery::Match& match : state.matches())
            names.append(match.asset.path.mid(match.asset.path.lastIndexOf(u'/') + 1)
                         + (match.exact ? u" *"_s : u""_s));
        return names;
    }

    // The two best, exact ones first whatever their order.
    QStringList firstTwo() const
    {
        QStringList two = shown().mid(0, 2);
        two.sort();
        return two;
    }

    QString reasonOf(const QString& name) const
    {
        // The slash keeps a name from matching the end of a longer one. The result is empty both
        // for a picture that is not shown and for one without reasons.
        for (const VisualQuery::Match& match : state.matches())
            if (match.asset.path.endsWith(u'/' + name))
                return match.reasons.value(0);
        return {};
    }

    QString folder;
    Defaults defaults{temp / u"defaults.json"_s};
    VisualIndex index{temp / u"visual-index.sqlite"_s};
    VisualIndexJob job{[this] {
        VisualIndexJob::Services given;
        given.index = &index;
        return given;
    }()};
    VisualSearchState state{[this] {
        VisualSearchState::Services given;
        given.index = &index;
        given.job = &job;
        given.settings = &defaults;
        return given;
    }()};
    std::atomic<int> encoded = 0;
    std::atomic<int> checks = 0;
    std::atomic<bool> open = true;
    // Declared last, since its services use the counters and the gate and it works on the state
    // above; it is also destroyed first.
    PictureSearch search{state, services()};
};

TEST_F(PictureSearchTest, TheFirstResultsShowAtOnceAndTheCheckThenPutsTheExactOnesFirst)
{
    indexThree();
    // Closed before the search starts, so the first matches can be seen while the check is held.
    open = false;
    {
        // Holding the pool makes sure that searching() is still true when it is read; when the
        // scope ends the queued work goes on.
        test::HeldWorkPool held;
        searchBy(logo(96), u"logo.png"_s);
        EXPECT_TRUE(state.searching());
    }
    ASSERT_TRUE(test::spinUntil([&] { return state.verifying(); }));
    EXPECT_TRUE(state.searching());
    EXPECT_TRUE(state.usedSemantic());
    EXPECT_TRUE(shown().contains(u"logo.png"_s)) << shown().join(u", "_s).toStdString();
    EXPECT_FALSE(std::any_of(state.matches().begin(), state.matches().end(), [](const auto& m) { return m.exact; }))
        << "nothing is exact before the check";
    open = true;
    ASSERT_TRUE(settled());
    EXPECT_FALSE(state.verifying());
    ASSERT_GE(state.matches().size(), 2);
    EXPECT_EQ(firstTwo(), (QStringList{u"logo.png *"_s, u"scene.png *"_s}));
    EXPECT_EQ(reasonOf(u"logo.png"_s), u"same picture"_s);
    EXPECT_EQ(reasonOf(u"scene.png"_s), u"contains this"_s);
    EXPECT_FALSE(shown().contains(u"stripes.png *"_s));
    EXPECT_EQ(state.imageNote(), std::nullopt);
    ASSERT_TRUE(state.pictureMatches());
    // The state keeps the full result together with the search and the media choice it belongs to,
    // which is what words are later applied to.
    EXPECT_EQ(state.pictureMatches()->generation, state.imageGeneration());
    EXPECT_EQ(state.pictureMatches()->media, u"all"_s);
    EXPECT_EQ(state.pictureMatches()->matches, state.matches());
}

// The lines written under "tarnwick.visualsearch" while it lives.
class SearchLog {
public:
    SearchLog()
    {
        // Cleared before the handler is installed, hence without the lock. The handler is a plain
        // function pointer and cannot capture, which is why lines and lock are static and only one
        // log may live at a time. Messages of other categories are dropped meanwhile.
        lines().clear();
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (QLatin1String(context.category) == QLatin1String("tarnwick.visualsearch")) {
                const std::lock_guard guard(lock());
                lines().append(text);
            }
        });
    }
    ~SearchLog() { qInstallMessageHandler(previous_); }
    static QStringList taken()
    {
        // Copied under the lock, since messages can arrive from pool threads while the test reads.
        const std::lock_guard guard(lock());
        return lines();
    }

private:
    static std::mutex& lock()
    {
        static std::mutex made;
        return made;
    }
    static QStringList& lines()
    {
        static QStringList made;
        return made;
    }
    QtMessageHandler previous_;
};

TEST_F(PictureSearchTest, TheLogHoldsTheTimingsOfEachStageAndNoPath)
{
    indexThree();
    const SearchLog log;
    searchBy(logo(96), u"logo.png"_s);
    ASSERT_TRUE(settled());
    const QStringList lines = SearchLog::taken();
    // The two candidates are the logo and the scene; stripes score too low to reach the check.
    const QRegularExpression timing(u"^picture search: model \\+ index \\d+ ms, verify \\d+ ms for 2 candidates, "
                                    u"main thread wait \\d+ ms$"_s);
    EXPECT_EQ(lines.filter(timing).size(), 1) << lines.join(u'\n').toStdString();
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(u"Pictures"_s) || line.contains(u".png"_s)) << line.toStdString();
}

TEST_F(PictureSearchTest, WordsNarrowTheKeptMatchesWithoutSearchingOrCheckingAgain)
{
    indexThree();
    searchBy(logo(96), u"logo.png"_s);
    ASSERT_TRUE(settled());
    // These counters and the picture's generation must not move while words are applied;
    // runGeneration() is the one that rises with a new run.
    const int encodedBefore = encoded, checksBefore = checks;
    const qint64 pictureGeneration = state.imageGeneration();
    const QList<VisualQuery::Match> all = state.matches();

    state.setQuery(u"red"_s);
    const qint64 runBefore = state.runGeneration();
    {
        // Held in the pool's queue: a quick filter could be over already.
        test::HeldWorkPool held;
        state.run();
        EXPECT_TRUE(state.searching());
    }
    EXPECT_GT(state.runGeneration(), runBefore);
    ASSERT_TRUE(settled());
    // Stripes are indexed as red too, so their absence shows that words filter the kept matches
    // and not the whole index. The exact mark survives the filter.
    EXPECT_EQ(shown(), QStringList{u"scene.png *"_s}) << "only the red one of the matches";
    EXPECT_EQ(state.imageNote(), std::nullopt);

    // No indexed picture is green, and the note blames the words, not the index.
    state.setQuery(u"green"_s);
    state.run();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(state.matches().isEmpty());
    EXPECT_EQ(state.imageNote(), PictureSearch::nothingWithWords());

    // Clearing the words shows the kept matches as they were.
    state.clearWords();
    ASSERT_TRUE(settled());
    EXPECT_EQ(state.matches(), all);
    EXPECT_EQ(state.imageNote(), std::nullopt);

    EXPECT_EQ(encoded, encodedBefore) << "the picture is not embedded again";
    EXPECT_EQ(checks, checksBefore) << "no second check";
    EXPECT_EQ(state.imageGeneration(), pictureGeneration);
}

TEST_F(PictureSearchTest, AnotherMediaChoiceOrAnotherPictureSearchesAfresh)
{
    indexThree();
    // Stored with its own vector, so that the stripes search further down has a strong match.
    indexed(u"stripes copy.png"_s, stripes(96), vectorOf(stripes(96)));
    searchBy(logo(96), u"logo.png"_s);
    ASSERT_TRUE(settled());
    const qint64 first = state.imageGeneration();
    const int checksBefore = checks;

    // The choice 0 stands for all media, 1 for images and 2 for videos. Changing it starts a new
    // search without a call of run().
    state.setMediaSelection(1);
    EXPECT_GT(state.imageGeneration(), first);
    ASSERT_TRUE(settled());
    EXPECT_GT(checks, checksBefore) << "images only: checked afresh";
    EXPECT_EQ(state.pictureMatches()->media, u"images"_s);
    EXPECT_EQ(firstTwo(), (QStringList{u"logo.png *"_s, u"scene.png *"_s}));

    state.setMediaSelection(2);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(state.matches().isEmpty()) << "no videos";
    EXPECT_EQ(state.imageNote(), PictureSearch::nothingInIndex());

    state.setMediaSelection(0);
    ASSERT_TRUE(settled());
    const qint64 logoGeneration = state.imageGeneration();
    searchBy(stripes(96), u"stripes copy.png"_s);
    // Read before the event loop turns: the old matches are cleared by setPicture() itself, not by
    // the arrival of the new answer.
    EXPECT_TRUE(state.matches().isEmpty()) << "the last picture's matches are gone at once";
    EXPECT_GT(state.imageGeneration(), logoGeneration);
    ASSERT_TRUE(settled());
    ASSERT_FALSE(state.matches().isEmpty());
    EXPECT_TRUE(shown().first().startsWith(u"stripes"_s)) << shown().join(u", "_s).toStdString();
    EXPECT_FALSE(shown().contains(u"logo.png *"_s));
    EXPECT_FALSE(shown().contains(u"scene.png *"_s));
}

TEST_F(PictureSearchTest, RemovingThePictureDuringTheCheckLeavesTheLateAnswersUnapplied)
{
    indexThree();
    open = false;
    searchBy(logo(96), u"logo.png"_s);
    // The flag alone could be set with the check still queued; a count above zero means that a
    // check has reached the gate.
    ASSERT_TRUE(test::spinUntil([&] { return state.verifying() && checks > 0; }));
    state.removePicture();
    EXPECT_FALSE(state.searching());
    EXPECT_FALSE(state.verifying());
    open = true;
    // Nothing is expected to change, so there is no condition to wait for; the released check gets
    // half a second to deliver its answer.
    test::runEventLoop(std::chrono::milliseconds(500));
    EXPECT_TRUE(state.matches().isEmpty());
    EXPECT_EQ(state.pictureMatches(), std::nullopt);
    EXPECT_EQ(state.imageNote(), std::nullopt);
    EXPECT_FALSE(state.searching());
    EXPECT_FALSE(state.queryImage());
}

TEST_F(PictureSearchTest, APictureUnder32PixelsOnItsShorterSideIsNotSearched)
{
    indexThree();
    struct Case {
        QSize size;
        std::optional<QString> note;
    };
    // The limit is inclusive and looks at the shorter side in either orientation: 31 × 400 and 400
    // × 31 are refused, 32 × 32 is searched.
    const Case cases[] = {
        {{31, 400}, u"This picture is only 31 × 400 px — too small to search by. Use a piece at least 32 px on its "
                    u"shorter side."_s},
        {{400, 31}, u"This picture is only 400 × 31 px — too small to search by. Use a piece at least 32 px on its "
                    u"shorter side."_s},
        {{32, 32}, std::nullopt},
    };
    for (const Case& given : cases) {
        QImage picture(given.size, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 30));
        const int before = encoded;
        searchBy(picture, u"piece.png"_s);
        ASSERT_TRUE(settled());
        const std::string label = QString(u"%1 × %2"_s).arg(given.size.width()).arg(given.size.height()).toStdString();
        if (given.note) {
            EXPECT_EQ(state.imageNote(), given.note) << label;
            EXPECT_EQ(encoded, before) << label << ": nothing runs";
            EXPECT_TRUE(state.matches().isEmpty()) << label;
        } else {
            EXPECT_EQ(encoded, before + 1) << label << " is searched";
            // A plain red square may or may not find something, so only the note about the size is
            // ruled out.
            EXPECT_FALSE(state.imageNote() && state.imageNote()->startsWith(u"This picture is only"_s)) << label;
        }
    }
}

TEST_F(PictureSearchTest, NothingIndexedLikeThePictureSaysSo)
{
    searchBy(logo(96), u"logo.png"_s);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(state.matches().isEmpty());
    EXPECT_EQ(state.imageNote(), PictureSearch::nothingInIndex());
    EXPECT_EQ(PictureSearch::nothingInIndex(), u"Nothing like this in the index yet — index the folders where it could be."_s);
    EXPECT_EQ(PictureSearch::nothingWithWords(),
              u"Nothing like this picture matches these words — remove some words, or clear them to see everything "
              u"like the picture."_s);
}

TEST_F(PictureSearchTest, WithoutAModelThereAreNoResultsAndTheModelSaysWhy)
{
    indexThree();
    // The model is there but gives no encoder, as one that fails to load.
    PictureSearch::Services none = services();
    none.encoders = [] { return IndexerEncoders::Pair(); };
    // A second search on the same state: the expectations hold only if the one built last answers,
    // since the fixture's own has an encoder.
    PictureSearch without(state, none);
    searchBy(logo(96), u"logo.png"_s);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(state.matches().isEmpty());
    ASSERT_TRUE(state.imageNote());
    EXPECT_TRUE(state.imageNote()->startsWith(u"Search by picture needs the SigLIP 2 Base model. It is installed but "
                                              u"didn’t load"_s))
        << state.imageNote()->toStdString();
    // Without an encoder there is no vector to find candidates with, so no picture is loaded for
    // the check.
    EXPECT_EQ(checks, 0);
}

TEST_F(PictureSearchTest, AChosenPictureIsSearchedAndOneThatCannotBeDecodedKeepsTheOneBefore)
{
    indexThree();
    // One answer for each choosePicture() call, taken in order: the logo, a damaged file, and an
    // empty list for a cancelled panel.
    QList<QList<QUrl>> answers{{fileURL(folder + u"/logo.png"_s)}};
    QFile damaged(folder + u"/damaged.png"_s);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x89PNG not really");
    damaged.close();
    answers.append(QList<QUrl>{fileURL(damaged.fileName())});
    answers.append(QList<QUrl>());
    std::vector<FileOps::FilesQuestion> asked;
    PictureSearch::Services scripted = services();
    // Captures the lists above by reference, so they are declared before the chooser and outlive
    // it.
    scripted.choose = [&](FileOps::FilesQuestion question) -> QCoro::Task<QList<QUrl>> {
        asked.push_back(question);
        co_return answers.takeFirst();
    };
    PictureSearch chooser(state, scripted);

    chooser.choosePicture();
    ASSERT_TRUE(test::spinUntil([&] { return state.queryImage() && !state.searching(); }));
    EXPECT_EQ(state.queryImageName(), u"logo.png"_s);
    EXPECT_EQ(state.queryImageURL(), fileURL(folder + u"/logo.png"_s));
    EXPECT_EQ(shown().first(), u"logo.png *"_s);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].onePicture);
    EXPECT_EQ(asked[0].confirmTitle, u"Search"_s);
    EXPECT_EQ(asked[0].message,
              u"A screenshot or a part of one — Tarnwick finds the images and videos where it appears"_s);

    chooser.choosePicture();
    // The search for the logo ends without a note, so a note seen here comes from the damaged
    // file.
    ASSERT_TRUE(test::spinUntil([&] { return state.imageNote().has_value(); }));
    EXPECT_EQ(state.imageNote(), VisualSearchState::undecodableNote(u"damaged.png"_s));
    EXPECT_EQ(state.queryImageName(), u"logo.png"_s) << "the picture before stays";

    chooser.choosePicture();
    // A cancelled panel leaves nothing to wait for, hence the fixed time.
    test::runEventLoop(std::chrono::milliseconds(100));
    EXPECT_EQ(state.queryImageName(), u"logo.png"_s) << "a cancelled chooser changes nothing";
}

} // namespace
} // namespace tarnwick
