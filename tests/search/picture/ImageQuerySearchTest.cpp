/*
 * Follows a search by picture through its stages: the query is embedded and compared with stored
 * vectors and part codes, the best rows become hits and candidates, and each candidate's picture
 * is then loaded and matched against the query for a verdict. Verdicts finally adopt new hits and
 * move matches to the front. Made-up encoders and loaders give scores that can be worked out by
 * hand. The fixture's index and cancel flag are shared by a test's searches, so rows stay until
 * they are cleared and a cancel holds for the rest of that test.
 */
#include "search/picture/ImageQuerySearch.h"

#include "core/jobs/CancelFlag.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/PartSet.h"
#include "search/semantic/SemanticCatalog.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QMutex>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

using namespace ImageQuerySearch;
using Hit = VectorSet::Hit;

// Length of the vectors stored and of those the fixed encoder makes; they must agree to be
// compared. Only the first two components are ever set.
constexpr int kDim = 8;
const QString kModel = u"fake@1"_s;

// An encoder that sees every picture as (1.6, 1, 0 …): a vector stored
// along the first axis at s scores 1.6 × s, which is exact in single
// precision for the binary16 values the index stores; along the second
// axis it scores s itself.
Embedder fixedEncoder()
{
    return {kModel, [](const QImage&) {
                std::vector<float> made(kDim, 0.0f);
                made[0] = 1.6f;
                made[1] = 1.0f;
                return made;
            }};
}

// One flat colour without edges. The size is what matters to the tests that use it, for the
// query's lower limit and for the scaling of loaded pictures.
QImage plain(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

class ImageQuerySearchTest : public test::TempFolderTest {
protected:
    // Stores one vector without a time, as for a still picture. Given `along` 0.5 and `second` 0,
    // the fixed encoder's score is 0.5 × 1.6 = 0.8.
    void stored(const QString& path, float along, float second = 0)
    {
        std::vector<float> vector(kDim, 0.0f);
        vector[0] = along;
        vector[1] = second;
        index.setVectors(path, {{std::nullopt, vector}}, kModel);
    }
    // The plain search: no parts encoder, and 0 for the piece check, which switches it off. What
    // it finds comes from the stored vectors alone.
    Found search(const QImage& query = plain(64, 48))
    {
        return find(query, fixedEncoder(), std::nullopt, index, 0, cancel);
    }

    VisualIndex index{temp / u"index.sqlite"_s};
    CancelFlag cancel;
};

TEST_F(ImageQuerySearchTest, TheBestTableKeepsHitsWithinHalfOfTheTopAndEveryEntryAsACandidate)
{
    struct Case {
        const char* what;
        QList<std::tuple<QString, float, float>> rows;  // path and the two stored values
        QHash<QString, float> hits;
        qsizetype candidates;
    };
    // Worked through: 0.43 × 1.6 = 0.688 stays out, 0.4375 × 1.6 = 0.7 just enters. 0.625 and
    // 0.53125 give 1.0 and 0.85, 0.5 gives 0.8. The margin of 0.5 isn't taken on these scores: 1.0
    // and 0.85 are only 0.15 apart and the second still falls out, while 0.9 and 0.8 both stay.
    // The score reported for a hit is the plain one.
    const Case cases[] = {
        {"0.69 never enters", {{u"/p/a.png"_s, 0.43f, 0}}, {}, 0},
        {"0.7 is a candidate at -0.5, never a hit", {{u"/p/a.png"_s, 0.4375f, 0}}, {}, 1},
        {"1.0 and 0.85: only the first is within 0.5 of the top",
         {{u"/p/a.png"_s, 0.625f, 0}, {u"/p/b.png"_s, 0.53125f, 0}},
         {{u"/p/a.png"_s, 1.0f}},
         2},
        {"0.9 and 0.8: both are hits", {{u"/p/a.png"_s, 0, 0.9f}, {u"/p/b.png"_s, 0.5f, 0}},
         {{u"/p/a.png"_s, 0.9f}, {u"/p/b.png"_s, 0.8f}}, 2},
    };
    for (const Case& each : cases) {
        // An empty list removes a path's vectors. Without this, rows of the case before would
        // change the top score and the counts.
        for (const QString& path : index.vectorPaths(kModel))
            index.setVectors(path, {}, kModel);
        for (const auto& [path, along, second] : each.rows)
            stored(path, along, second);
        const Found found = search();
        // Equal sizes together with every expected path being present mean that there is no extra
        // hit.
        EXPECT_EQ(found.hits.size(), each.hits.size()) << each.what;
        for (auto hit = each.hits.begin(); hit != each.hits.end(); ++hit) {
            ASSERT_TRUE(found.hits.contains(hit.key())) << each.what;
            // A tolerance is needed because 0.9 has no exact binary16 form.
            EXPECT_NEAR(found.hits[hit.key()].score, hit.value(), 1e-3) << each.what;
        }
        EXPECT_EQ(found.candidates.size(), each.candidates) << each.what;
    }
}

TEST_F(ImageQuerySearchTest, AtMostTwentyFourCandidatesBestFirst)
{
    // Even the lowest row scores 0.4375 × 1.6 = 0.7 and enters, so the limit alone cuts 30 down to
    // 24. The highest, file 29, has 0.5825 and scores 0.932.
    for (int file = 0; file < 30; ++file)
        stored(u"/p/%1.png"_s.arg(file), 0.4375f + 0.005f * float(file));
    const Found found = search();
    ASSERT_EQ(found.candidates.size(), kMostCandidates);
    EXPECT_EQ(found.candidates.first().path, u"/p/29.png"_s);
    EXPECT_TRUE(std::is_sorted(found.candidates.begin(), found.candidates.end(),
                               [](const Hit& a, const Hit& b) { return a.score > b.score; }));
}

TEST_F(ImageQuerySearchTest, ThePieceCheckRescoresPlainPicturesOfTheFirstPassThatCanBeRead)
{
    const QString there = temp / u"there.png"_s;
    ASSERT_TRUE(plain(80, 60).save(there));
    stored(there, 0.3125f);  // 0.5: in the first pass, below the table's 0.7
    // Has the same stored score as the other picture but no file on disk, so there is nothing to
    // cut into pieces.
    stored(temp / u"gone.png"_s, 0.3125f);
    // The same search as the fixture's, with the piece check switched on by the fifth argument. It
    // raises the readable picture from 0.5 to 1.0.
    const Found checked = find(plain(64, 48), fixedEncoder(), std::nullopt, index, kMostCandidates, cancel);
    ASSERT_TRUE(checked.hits.contains(there));
    EXPECT_FLOAT_EQ(checked.hits[there].score, 1.0f) << "every piece looks alike to this encoder";
    EXPECT_FALSE(checked.hits.contains(temp / u"gone.png"_s));
    EXPECT_TRUE(search().hits.isEmpty()) << "without the piece check nothing reaches the table";
}

TEST_F(ImageQuerySearchTest, APartHitAtItsFloorIsAHitAtTheBottomOfTheScale)
{
    // A parts encoder that sees every picture alike, so every code of the
    // query is `code`; a row's whole picture `bits` away from it scores
    // cos(π bits / 768), its other rectangles as far from it as can be.
    std::vector<float> seen(PartSet::projection().size() / PartSet::kBits);
    // A fixed seed gives the same vector, and so the same code, in every run.
    QRandomGenerator random(5);
    for (float& value : seen)
        value = float(random.generateDouble() - 0.5);
    const Embedder parts{u"parts@1"_s, [seen](const QImage&) { return seen; }};
    const QList<quint64> code = PartSet::code(seen);
    // Builds a row's codes region by region. Region 0 is the query's code with `bits` bits
    // flipped, the other regions are its complement, in which every bit differs, so only region 0
    // can score.
    const auto row = [&code](int bits) {
        QList<quint64> codes;
        for (int region = 0; region < PartSet::kRegions; ++region)
            for (int word = 0; word < PartSet::kWords; ++word)
                codes.append(region == 0 ? code[word] : ~code[word]);
        // Flips the lowest bits word after word: 120 flips take all 64 bits of word 0 and 56 of
        // word 1. At 200 flips the last one lies in word 3, still inside region 0.
        for (int bit = 0; bit < bits; ++bit)
            codes[bit / 64] ^= quint64(1) << (bit % 64);
        return codes;
    };
    struct Case {
        int bits;
        bool candidate;
        std::optional<float> hit;
    };
    // The expected 0.8032 fits a line from 0.8 at the floor to 1.0 at a perfect match: 0.8 + 0.2 ×
    // (0.8819 − 0.88) / 0.12. One flipped bit more drops below the floor, which costs the hit but
    // not the candidate.
    const Case cases[] = {
        {120, true, 0.8032f},       // 0.8819: just above the floor of 0.88
        {121, true, std::nullopt},  // 0.87996: below it, still a part hit
        {200, false, std::nullopt}, // 0.68: no part hit at all
    };
    for (const Case& each : cases) {
        const QString path = u"/p/%1.png"_s.arg(each.bits);
        index.setParts(path, {{std::nullopt, row(each.bits), 400}}, PartSet::tag());
        // No vectors are stored in this test, so whatever is found comes from the part codes.
        const Found found = find(plain(64, 48), fixedEncoder(), parts, index, 0, cancel);
        EXPECT_EQ(found.candidates.size(), each.candidate ? 1 : 0) << each.bits;
        EXPECT_EQ(found.hits.contains(path), each.hit.has_value()) << each.bits;
        if (each.hit && found.hits.contains(path)) {
            EXPECT_NEAR(found.hits[path].score, *each.hit, 1e-4) << each.bits;
        }
        // Takes the row away again, since the next case counts every candidate in the index.
        index.setParts(path, {}, PartSet::tag());
    }
}

TEST_F(ImageQuerySearchTest, SmallQueriesAFailedEmbeddingAndACancelGiveTheEmptyAnswer)
{
    // Scores 1.0 for any query that gets through, so an empty answer below is due to the query,
    // the encoder or the cancel and not to an empty index.
    stored(u"/p/a.png"_s, 0.625f);
    // The shorter side decides: 31 is too small, however long the other side is.
    EXPECT_EQ(search(plain(31, 500)), empty());
    EXPECT_EQ(tooSmallMessage(plain(31, 500)),
              u"This picture is only 31 × 500 px — too small to search by. Use a piece at least 32 px on its shorter side."_s);
    EXPECT_EQ(search(plain(32, 32)).hits.size(), 1) << "32 × 32 is searched";

    // The exception must not leave find(); it ends in the same empty answer as a query that is too
    // small.
    const Embedder failing{kModel, [](const QImage&) -> std::vector<float> { throw std::runtime_error("no model"); }};
    EXPECT_EQ(find(plain(64, 64), failing, std::nullopt, index, 0, cancel), empty());

    // The flag stays set for the rest of this test, so the counting search below starts out
    // cancelled.
    cancel.cancel();
    EXPECT_EQ(search(), empty());

    // A search cancelled before it starts still runs its whole-picture
    // pass, and nothing after it.
    std::atomic<int> embedded = 0;
    const Embedder counting{kModel, [&embedded](const QImage& picture) {
                                ++embedded;
                                return fixedEncoder().embed(picture);
                            }};
    // The piece check is asked for here, so a count of 1 shows that the cancel, and not a limit of
    // 0, kept pieces from being embedded.
    EXPECT_EQ(find(plain(64, 64), counting, std::nullopt, index, kMostCandidates, cancel), empty());
    EXPECT_EQ(embedded, 1);
}

// A logo with edges in every direction.
QImage logo(int side, QColor ground = QColor(240, 200, 60))
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // All measures are fractions of the side, so the logo has the same shape at 64 and at 96
    // pixels. At 96 the ring is 9.6 pixels wide.
    painter.setPen(QPen(QColor(200, 40, 30), side / 10.0));
    painter.drawEllipse(QRectF(side * 0.1, side * 0.1, side * 0.5, side * 0.5));
    painter.fillRect(QRectF(side * 0.65, side * 0.15, side * 0.2, side * 0.7), QColor(20, 60, 160));
    return image;
}

// A cluttered background with `pasted` laid in at its own size. The fixed seed draws the same
// blobs on every call, so two scenes differ only in what was pasted.
QImage sceneWith(const QImage& pasted, QPoint at)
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
    // Drawn last so that no blob covers it. At (220, 120) a 96-pixel logo ends at (316, 216), well
    // inside the 400 × 300 scene.
    painter.drawImage(at, pasted);
    return image;
}

TEST_F(ImageQuerySearchTest, VerdictsTellAnOccurrenceFromTheSamePictureAndCheckTheColours)
{
    const QImage sample = logo(96);
    // One picture that contains the sample, one that is the sample, and one that contains it with
    // another ground colour. The sample's shapes are in all three.
    const QHash<QString, QImage> pictures{
        {u"/p/scene.png"_s, sceneWith(sample, {220, 120})},
        {u"/p/same.png"_s, sample},
        {u"/p/recoloured.png"_s, sceneWith(logo(96, QColor(60, 200, 240)), {220, 120})},
    };
    QList<Hit> candidates;
    for (auto picture = pictures.begin(); picture != pictures.end(); ++picture)
        candidates.append({picture.key(), std::nullopt, 0.75f});
    candidates.append({u"/p/gone.png"_s, std::nullopt, 0.7f});
    // The loader stands in for reading files. Candidates are worked on side by side, which is fine
    // here because it only reads a constant hash.
    const QHash<QString, Verified> verified =
        verify(sample, candidates, kMostCandidates, cancel, [&pictures](const Hit& hit) -> std::optional<QImage> {
            return pictures.contains(hit.path) ? std::optional(pictures[hit.path]) : std::nullopt;
        });
    ASSERT_TRUE(verified.contains(u"/p/scene.png"_s));
    EXPECT_GT(verified[u"/p/scene.png"_s].score, 0.9f);
    EXPECT_FALSE(verified[u"/p/scene.png"_s].samePicture);
    ASSERT_TRUE(verified.contains(u"/p/same.png"_s));
    EXPECT_GT(verified[u"/p/same.png"_s].score, 0.9f);
    EXPECT_TRUE(verified[u"/p/same.png"_s].samePicture);
    ASSERT_TRUE(verified.contains(u"/p/recoloured.png"_s));
    // A failed colour check still gives a verdict, with a score of 0. That differs from a
    // candidate that couldn't be loaded, which is left out of the result.
    EXPECT_EQ(verified[u"/p/recoloured.png"_s].score, 0.0f) << "the shapes match, the colours do not";
    EXPECT_FALSE(verified.contains(u"/p/gone.png"_s)) << "a candidate that cannot be loaded has no verdict";
}

TEST_F(ImageQuerySearchTest, AColourShiftOfUpTo24IsTheSamePictureAndMoreIsNot)
{
    // Mid colours, so no channel is clipped by the shift.
    QImage sample(96, 96, QImage::Format_RGB32);
    sample.fill(QColor(100, 110, 90));
    QPainter painter(&sample);
    painter.fillRect(QRect(12, 12, 36, 48), QColor(160, 60, 70));
    painter.fillRect(QRect(54, 30, 30, 54), QColor(50, 80, 170));
    painter.end();
    // Made once from the unshifted sample and used for every case; adding the same amount to every
    // channel keeps the edges the shapes are found by.
    const std::optional<TemplateMatch::Plane> plane = TemplateMatch::grayPlane(sample, 256, 0, 0, true);
    ASSERT_TRUE(plane);
    // The highest channel value in the sample is 170, so even the largest shift stays in range:
    // 170 + 60 = 230.
    const auto shifted = [&sample](int by) {
        QImage made = sample;
        for (int y = 0; y < made.height(); ++y) {
            // Asking for a writable line detaches the copy, so `sample` keeps its colours for the
            // next case.
            auto* row = reinterpret_cast<QRgb*>(made.scanLine(y));
            for (int x = 0; x < made.width(); ++x)
                row[x] = qRgb(qRed(row[x]) + by, qGreen(row[x]) + by, qBlue(row[x]) + by);
        }
        return made;
    };
    // 24 and 25 stand on either side of the limit.
    const std::pair<int, bool> cases[] = {{0, true}, {24, true}, {25, false}, {60, false}};
    for (const auto& [by, kept] : cases) {
        const std::optional<Verified> made = verdict(sample, *plane, shifted(by));
        ASSERT_TRUE(made) << "shift " << by << ": the shapes are found either way";
        // Holds for every shift: whether it is the same picture is decided apart from the colours,
        // and too large a shift shows in the score alone.
        EXPECT_TRUE(made->samePicture) << "shift " << by;
        if (kept) {
            EXPECT_GT(made->score, 0.9f) << "shift " << by;
        } else {
            EXPECT_EQ(made->score, 0.0f) << "shift " << by;
        }
    }
}

TEST_F(ImageQuerySearchTest, CandidatesAreLoadedFromTheirFilesAndAVideoAtItsFrame)
{
    // Red for twelve seconds, blue after.
    const QString clip = temp / u"clip.mp4"_s;
    // The clip runs for 14 s at 10 frames a second, and from 12 s on a blue box fills the frame. A
    // time of 12.5 s thus tells a real seek from simply taking the first frame.
    ASSERT_TRUE(test::makeWithFfmpeg(
        clip, {u"-f"_s, u"lavfi"_s, u"-i"_s,
               u"color=c=red:s=96x64:r=10:d=14,drawbox=x=0:y=0:w=iw:h=ih:color=blue:t=fill:enable='gte(t,12)'"_s,
               u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s}));
    const QString picture = temp / u"wide.png"_s;
    ASSERT_TRUE(plain(1200, 600).save(picture));
    const QString words = temp / u"words.png"_s;
    {
        QFile file(words);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all\n");
    }
    // Judges the centre pixel only, with wide limits, because video encoding shifts the colours a
    // little. A '?' means neither red nor blue.
    const auto dominant = [](const QImage& image) {
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        return centre.red() > 150 && centre.blue() < 100 ? 'r' : centre.blue() > 150 && centre.red() < 100 ? 'b' : '?';
    };
    struct Case {
        const char* what;
        Hit hit;
        std::optional<QSize> size;  // none: no picture
        char colour;
    };
    // The 1200 × 600 picture is brought down to 512 × 256, which keeps its 2:1 shape. A '?' in the
    // last column leaves the colour unchecked.
    const Case cases[] = {
        {"the frame at 12.5 s", {clip, 12.5, 0.8f}, QSize(96, 64), 'b'},
        {"a frame without a time is the first", {clip, std::nullopt, 0.8f}, QSize(96, 64), 'r'},
        {"a picture at most 512 pixels", {picture, std::nullopt, 0.8f}, QSize(512, 256), '?'},
        {"a file that is no picture", {words, std::nullopt, 0.8f}, std::nullopt, '?'},
        {"a file that is gone", {temp / u"gone.mp4"_s, 3.0, 0.8f}, std::nullopt, '?'},
    };
    for (const Case& each : cases) {
        const std::optional<QImage> loaded = candidateImage(each.hit);
        ASSERT_EQ(loaded.has_value(), each.size.has_value()) << each.what;
        if (!loaded)
            continue;
        EXPECT_EQ(loaded->size(), *each.size) << each.what;
        if (each.colour != '?') {
            EXPECT_EQ(dominant(*loaded), each.colour) << each.what;
        }
    }

    // Verified through the same loading, a candidate removed before its
    // turn simply has no verdict.
    const QString scene = temp / u"scene.png"_s;
    const QString removed = temp / u"removed.png"_s;
    ASSERT_TRUE(sceneWith(logo(96), {220, 120}).save(scene));
    ASSERT_TRUE(logo(96).save(removed));
    ASSERT_TRUE(QFile::remove(removed));
    // No loader is passed, so the candidates are read from their files.
    const QHash<QString, Verified> verified =
        verify(logo(96), {{scene, std::nullopt, 0.8f}, {removed, std::nullopt, 0.8f}}, kMostCandidates, cancel);
    ASSERT_TRUE(verified.contains(scene));
    EXPECT_GT(verified[scene].score, 0.9f);
    EXPECT_FALSE(verified.contains(removed));
}

// Messages of the visual search, by type, from any thread.
QMutex loggedLock;
// Written under `loggedLock`, since messages may come from several threads at once.
QList<std::pair<QtMsgType, QString>> logged;

// Qt takes a plain function as its handler, so this one can't capture anything and writes to the
// globals above. Messages of other categories are dropped while it is installed.
void keepLogged(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (QByteArrayView(context.category) != "tarnwick.visualsearch")
        return;
    const QMutexLocker locked(&loggedLock);
    logged.append({type, message});
}

TEST_F(ImageQuerySearchTest, TheLogGivesEachCandidatesTimesAndNeverItsName)
{
    const QString name = u"/p/Private holiday of someone.png"_s;
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepLogged);
    // Debug messages are switched on too, so that the check for the name covers all the search
    // writes and not just its info lines.
    QLoggingCategory::setFilterRules(u"tarnwick.visualsearch.debug=true"_s);
    verify(logo(64), {{name, std::nullopt, 0.8f}}, kMostCandidates, cancel,
           [](const Hit&) -> std::optional<QImage> { return logo(64); });
    // Handler and filter rules hold for the whole process, so they are put back before the checks.
    // After that nothing adds to `logged`, and it is read without the lock.
    qInstallMessageHandler(before);
    QLoggingCategory::setFilterRules(QString());
    qsizetype infos = 0;
    for (const auto& [type, message] : logged) {
        infos += type == QtInfoMsg;
        // Not even at debug level: the log folder is no place for the
        // names of someone's pictures.
        EXPECT_FALSE(message.contains(u"holiday"_s)) << qPrintable(message);
    }
    EXPECT_EQ(infos, 1) << "one line of times and score per candidate";
}

TEST_F(ImageQuerySearchTest, NeverMoreThanSixCandidatesAtOnceAndNoneAfterACancel)
{
    std::atomic<int> running = 0, most = 0, loaded = 0;
    QList<Hit> candidates;
    for (int file = 0; file < 10; ++file)
        candidates.append({u"/p/%1.png"_s.arg(file), std::nullopt, 0.8f});
    const CandidateLoader counting = [&](const Hit&) -> std::optional<QImage> {
        const int now = ++running;
        // Raises `most` to `now` unless it is already as high. When another thread gets in first,
        // the failed exchange reloads `seen`: with `now` 4 and a 5 just stored, the loop ends and
        // the 5 stays.
        int seen = most;
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        // Keeps each load busy long enough for others to overlap with it; without the pause the
        // loads might come one after another and the lower limit below would fail.
        std::this_thread::sleep_for(30ms);
        --running;
        ++loaded;
        return plain(64, 64);
    };
    verify(logo(64), candidates, kMostCandidates, cancel, counting);
    // The limit holds candidates back without losing any: all 10 are loaded in the end.
    EXPECT_EQ(loaded, 10);
    EXPECT_LE(most, 6);
    EXPECT_GE(most, 2) << "they do run side by side";

    loaded = 0;
    // With the flag set beforehand not even the first candidate is loaded, so the result is empty
    // rather than partial.
    cancel.cancel();
    EXPECT_TRUE(verify(logo(64), candidates, kMostCandidates, cancel, counting).isEmpty());
    EXPECT_EQ(loaded, 0);
}

TEST(ImageQueryVerdictsTest, VerifiedCandidatesAreAdoptedAndPromoted)
{
    // 0.89 and 0.9 stand on either side of the score a verdict needs to count; the clip's 0.95 is
    // clearly above it.
    const QHash<QString, Verified> verified{
        {u"/v/clip.mp4"_s, {0.95f, false}}, {u"/p/near.png"_s, {0.89f, true}}, {u"/p/new.png"_s, {0.9f, true}}};
    const QHash<QString, Hit> hits{{u"/v/clip.mp4"_s, {u"/v/clip.mp4"_s, 75.9, 0.93f}}};
    // The new picture is adopted at 0.8, which is neither its verified 0.9 nor the 0.71 it had as
    // a candidate. The clip keeps 0.93 although its verdict says 0.95, and 0.89 isn't adopted at
    // all.
    const QHash<QString, Hit> adopted = adoptVerified(
        hits, {{u"/v/clip.mp4"_s, 75.9, 0.7f}, {u"/p/new.png"_s, std::nullopt, 0.71f}, {u"/p/near.png"_s, std::nullopt, 0.72f}},
        verified);
    EXPECT_EQ(adopted.size(), 2);
    EXPECT_EQ(adopted[u"/v/clip.mp4"_s].score, 0.93f) << "a hit already there is kept";
    EXPECT_EQ(adopted[u"/p/new.png"_s], (Hit{u"/p/new.png"_s, std::nullopt, 0.8f}));

    VisualQuery::Match plainMatch, near, clip;
    plainMatch.asset.path = u"/p/other.png"_s;
    near.asset.path = u"/p/near.png"_s;
    near.reasons = {u"similar 80%"_s};
    clip.asset.path = u"/v/clip.mp4"_s;
    clip.time = 75.9;
    clip.reasons = {u"red 30%"_s, u"similar 91%"_s};
    // The clip moves from last to first; the two others keep their order behind it. "new.png" has
    // a verdict but no match in the list, and none is made for it.
    const QList<VisualQuery::Match> promoted = promoteVerified({plainMatch, near, clip}, verified);
    ASSERT_EQ(promoted.size(), 3);
    EXPECT_EQ(promoted[0].asset.path, u"/v/clip.mp4"_s);
    // The "similar 91%" reason gives way to the new one in front, and the colour reason stays. The
    // time is cut to whole seconds and not rounded: 75.9 s is 1:15.
    EXPECT_EQ(promoted[0].reasons, (QStringList{u"contains this at 1:15"_s, u"red 30%"_s}));
    EXPECT_TRUE(promoted[0].exact);
    EXPECT_EQ(promoted[1], plainMatch);
    EXPECT_EQ(promoted[2], near) << "0.89 changes nothing";
}

TEST(ImageQueryVerdictsTest, TheMessagesAndAnEmptyPhrase)
{
    // With the picture described and 3 matches there is nothing to explain. A picture that isn't
    // described gets its own message, whatever the count says.
    EXPECT_EQ(noMatchMessage(u"a.png"_s, true, 3), std::nullopt);
    EXPECT_EQ(noMatchMessage(u"a.png"_s, true, 0),
              u"Nothing in the index looks similar enough to “a.png” — index more folders, or search by picture with a part of it."_s);
    EXPECT_EQ(noMatchMessage(u"a.png"_s, false, 3),
              u"“a.png” isn’t described by the model yet, so there’s nothing to compare it with — use Describe Now (or let background indexing reach it), then try again."_s);
    // An empty phrase gives no hits value at all rather than an empty set of hits, together with
    // the base model.
    const auto [hits, model] = test::runTask(phraseHits(QString()));
    EXPECT_FALSE(hits);
    EXPECT_EQ(model, SemanticModel::base());
}

} // namespace
} // namespace tarnwick
