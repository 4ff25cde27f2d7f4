/*
 * Checks how files become samples, vectors, part codes or recorded misses in a visual index. The
 * tests write pictures, a PDF and videos to a temporary folder, look at the samples `frames` takes
 * from them, then let `embedFile` or `embedMissing` store results and read these back from the
 * index. The fixture gives every test its own encoder and index, and vectors and misses are both
 * looked up under that encoder's manifest key. Tests of the catch-up first store a record of the
 * file with `indexed`, whereas `embedFile` is also called on files that have none.
 */
#include "search/semantic/EmbeddingTasks.h"

#include "platform/files/NativePath.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "search/semantic/PartSet.h"
#include "search/visual/AnalysisFixtures.h"
#include "search/visual/PictureAnalysis.h"
#include "support/MediaFixtures.h"
#include "support/TempHome.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick::EmbeddingTasks {
namespace {

using namespace Qt::StringLiterals;

// Shots the test decides.
class FixedShots final : public ShotSource {
public:
    explicit FixedShots(QList<Shot> shots) : shots_(std::move(shots)) {}
    // The path is ignored: every file asked about has the same shots, so a test that passes this
    // as `Sources::shots` fixes the cuts itself.
    std::optional<QList<Shot>> analysis(const QByteArray&) const override { return shots_; }

private:
    QList<Shot> shots_;
};

// A fatal assertion leaves only the function it stands in, so a failure here marks the test as
// failed but does not stop the caller.
void setTime(const QUrl& file, double seconds)
{
    ASSERT_TRUE(test::setModificationTime(nativePath(file), seconds));
}

class EmbeddingTasksTest : public test::TempHomeTest {
protected:
    QUrl picture(const QString& name, QSize size = {64, 48}, QColor colour = Qt::darkGreen)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the image is saved.
        QPainter(&image).fillRect(0, 0, size.width() / 2, size.height() / 2, Qt::yellow);
        const QString path = temp / name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return fileURL(path);
    }

    // A picture transparent but for a square of `content`.
    QUrl seeThrough(const QString& name, QColor content)
    {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // The square covers pixels 10 to 29 both ways: (0, 0) stays transparent and shows the
        // ground, while (20, 20) lies inside the content.
        QPainter(&image).fillRect(10, 10, 20, 20, content);
        const QString path = temp / name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return fileURL(path);
    }

    QUrl video(const QString& name, const QStringList& arguments)
    {
        const QString path = temp / name;
        EXPECT_TRUE(test::makeWithFfmpeg(path, arguments));
        return fileURL(path);
    }

    // The file as an indexed asset.
    void indexed(const QUrl& file) { index.store(VisualAnalysis::fileRecord(file)); }

    QString key() const { return encoder.encoder->manifest().key(); }

    // The base class is constructed before these members, which is why `temp` can already be used
    // to place the index.
    test::CountedEncoder encoder;
    VisualIndex index{temp / u"index.sqlite"_s};
};

TEST_F(EmbeddingTasksTest, AStillIsOneFlattenedSampleStoredWithoutATime)
{
    const QUrl file = picture(u"photo.png"_s, {1200, 600});
    const QList<Frame> samples = frames(file);
    ASSERT_EQ(samples.size(), 1);
    // The longer side sets the scale: 1200 shrinks to 512, and 600 × 512 / 1200 = 256 keeps the
    // proportions.
    EXPECT_EQ(samples[0].picture.size(), QSize(512, 256)) << "at most 512 pixels";
    EXPECT_FALSE(samples[0].picture.hasAlphaChannel());
    EXPECT_FALSE(samples[0].time);

    // The first number counts stored vectors, the second stored parts; without a parts encoder the
    // second stays 0.
    EXPECT_EQ(embedFile(file, *encoder.encoder, nullptr, index), (Stored{1, 0}));
    const VectorSet set = index.vectorSet(key());
    ASSERT_EQ(set.paths, QStringList{VisualIndex::indexPath(file)});
    // A sample without a time comes back from the index as -1, because the vector set holds plain
    // doubles.
    EXPECT_EQ(set.times, QList<double>{-1});
    EXPECT_EQ(set.dim, 768);
    EXPECT_TRUE(index.partPaths(PartSet::tag()).isEmpty()) << "no parts without a parts encoder";
}

TEST_F(EmbeddingTasksTest, ATransparentPictureLiesOnTheGroundItsContentStandsOutOn)
{
    struct Case {
        QColor content;
        QColor ground;
    };
    // Dark content has to land on white and light content on black. Dark blue shows that the
    // choice does not hang on pure black alone. The colour's name is part of the file name, so
    // each case writes a file of its own.
    for (const Case& sample : {Case{Qt::black, Qt::white}, Case{Qt::white, Qt::black}, Case{Qt::darkBlue, Qt::white}}) {
        const QList<Frame> samples = frames(seeThrough(sample.content.name() + u".png"_s, sample.content));
        ASSERT_EQ(samples.size(), 1);
        EXPECT_EQ(samples[0].picture.pixelColor(0, 0), sample.ground) << sample.content.name().toStdString();
        EXPECT_EQ(samples[0].picture.pixelColor(20, 20), sample.content);
    }
}

TEST_F(EmbeddingTasksTest, APlaceholderIsSeenThroughItsCachedThumbnailAndNeverRead)
{
    // Content that is no picture: a sample can only come from the cache.
    const QString path = temp / u"cloud.jpg"_s;
    QFile content(path);
    ASSERT_TRUE(content.open(QIODevice::WriteOnly) && content.write("not here yet") > 0);
    content.close();
    const QUrl file = fileURL(path);
    QImage thumbnail(256, 192, QImage::Format_RGB32);
    thumbnail.fill(Qt::red);
    ASSERT_TRUE(test::cacheThumbnail(file, thumbnail));

    Sources sources;
    // The same file is asked about twice. Without a placeholder source its text content is read
    // and gives no sample, so the sample further down can only come from the thumbnail.
    EXPECT_TRUE(frames(file, sources).isEmpty()) << "read as a file it is no picture";
    sources.placeholders = std::make_shared<test::CloudOnly>(QSet<QUrl>{file});
    const QList<Frame> samples = frames(file, sources);
    ASSERT_EQ(samples.size(), 1);
    // The thumbnail keeps its own size: 512 is an upper limit, and smaller pictures are not
    // enlarged to it.
    EXPECT_EQ(samples[0].picture.size(), QSize(256, 192));
    EXPECT_EQ(samples[0].picture.pixelColor(100, 100), QColor(Qt::red));
}

TEST_F(EmbeddingTasksTest, APdfIsItsFirstPageAtMost512Pixels)
{
    const QString path = temp / u"two pages.pdf"_s;
    {
        // The inner scope matters: the painter is destroyed before the writer, and both are gone,
        // with the PDF complete, before `frames` opens the file.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::blue);
        writer.newPage();
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::red);
    }
    const QList<Frame> samples = frames(fileURL(path));
    ASSERT_EQ(samples.size(), 1);
    EXPECT_EQ(std::max(samples[0].picture.width(), samples[0].picture.height()), 512);
    // An A4 page is upright, so the height is the side of 512 pixels and row 256 below is the
    // middle of the page. Red there would mean that the second page was taken.
    EXPECT_LT(samples[0].picture.width(), samples[0].picture.height());
    const QColor middle = samples[0].picture.pixelColor(samples[0].picture.width() / 2, 256);
    EXPECT_GT(middle.blue(), 200) << "the first page";
    EXPECT_LT(middle.red(), 50);
}

TEST_F(EmbeddingTasksTest, AVideoIsSampledByItsLowerCasedExtension)
{
    const QUrl file = video(u"CLIP.MOV"_s, {"-f", "lavfi", "-i", "color=c=green:s=1280x720:r=10:d=6", "-pix_fmt",
                                            "yuv420p"});
    const QList<Frame> samples = frames(file);
    // One plain shot of six seconds is sampled at its middle.
    ASSERT_EQ(samples.size(), 1);
    EXPECT_EQ(samples[0].time, 3.0);
    // 1280 × 720 scaled by 512 / 1280 = 0.4 gives 512 × 288.
    EXPECT_EQ(samples[0].picture.size(), QSize(512, 288));
    EXPECT_EQ(embedFile(file, *encoder.encoder, nullptr, index), (Stored{1, 0}));
    EXPECT_EQ(index.vectorSet(key()).times, (QList<double>{3.0}));
}

TEST_F(EmbeddingTasksTest, ThirtyShotsGiveAtMost24Frames)
{
    // At 31 seconds the video outlasts the last shot, which ends at 30, so no shot is short of
    // pictures.
    const QUrl file = video(u"shots.mp4"_s, {"-f", "lavfi", "-i", "color=c=green:s=64x36:r=4:d=31", "-pix_fmt",
                                             "yuv420p"});
    QList<ShotSource::Shot> shots;
    for (int shot = 0; shot < 30; ++shot)
        shots.append({double(shot), double(shot + 1)});
    Sources sources;
    sources.shots = std::make_shared<FixedShots>(shots);
    const QList<Frame> samples = frames(file, sources);
    EXPECT_EQ(samples.size(), kMostVideoFrames);
    // The first shot runs from 0 to 1 second and its sample is taken at the middle, 0.5.
    EXPECT_EQ(samples[0].time, 0.5) << "inside the first shot";
}

TEST_F(EmbeddingTasksTest, AVideoOfNoLengthGivesNothingAndIsAMissInTheCatchUp)
{
    const QUrl file = video(u"empty.mp4"_s, {"-f", "lavfi", "-i", "color=c=red:s=64x36:r=10:d=1", "-frames:v", "0"});
    EXPECT_TRUE(frames(file).isEmpty());
    // `embedFile` reports that nothing was stored and returns normally; the miss is looked for
    // only after the catch-up below.
    EXPECT_EQ(embedFile(file, *encoder.encoder, nullptr, index), (Stored{0, 0}));
    EXPECT_TRUE(index.vectorPaths(key()).isEmpty());

    indexed(file);
    // Set after the record was stored, so the time expected in the miss is the file's own at the
    // catch-up, not the indexed one. 5000.25 has an exact binary form, which lets the comparison
    // below be exact.
    setTime(file, 5000.25);
    const auto nothing = [](const QUrl&, double) {};
    // The first number counts the files embedded, the second those that gave nothing.
    EXPECT_EQ(embedMissing(index, *encoder.encoder, nothing, [] { return false; }), (CatchUp{0, 1}));
    EXPECT_EQ(index.misses(key()), (QHash<QString, double>{{VisualIndex::indexPath(file), 5000.25}}));
    EXPECT_TRUE(pathsNeedingEmbedding(index, *encoder.encoder).isEmpty()) << "not tried again while unchanged";
}

TEST_F(EmbeddingTasksTest, PartCodesThatFailLeaveVectorsAndRemoveOldPartsButEmbedPartsKeepsThem)
{
    const QUrl file = picture(u"parts.png"_s);
    const QString path = VisualIndex::indexPath(file);
    // Stands for parts stored earlier: one row of codes without a time, for a sample whose longer
    // side is 64.
    const VisualIndex::PartEntry old{std::nullopt, QList<quint64>(PartSet::kRowWords, 7), 64};
    // The large model is not installed: its picture tower never loads.
    const auto missing = SemanticEncoder::create(SemanticModel::so400m());

    index.setParts(path, {old}, PartSet::tag());
    // A failed `embedParts` must not touch existing rows, since it has nothing to put in their
    // place.
    EXPECT_EQ(embedParts(file, *missing, index), 0);
    EXPECT_EQ(index.partPaths(PartSet::tag()), QSet<QString>{path}) << "old parts stay";

    // Here the vectors are new, so parts left from before could describe other content; they go
    // even though no new ones could be made.
    EXPECT_EQ(embedFile(file, *encoder.encoder, missing.get(), index), (Stored{1, 0}));
    EXPECT_EQ(index.vectorPaths(key()), QSet<QString>{path});
    EXPECT_TRUE(index.partPaths(PartSet::tag()).isEmpty()) << "old parts removed with the new vectors";

    // The same encoder serves for vectors and parts, so both numbers are 1 and the index holds
    // exactly one new row.
    EXPECT_EQ(embedFile(file, *encoder.encoder, encoder.encoder.get(), index), (Stored{1, 1}));
    const PartSet parts = index.partSet(PartSet::tag());
    ASSERT_EQ(parts.paths, QStringList{path});
    EXPECT_EQ(parts.sides, QList<qint32>{64}) << "the sample's longer side";
    EXPECT_EQ(parts.codes.size(), PartSet::kRowWords);
}

TEST_F(EmbeddingTasksTest, TheCatchUpReportsEachFileBeforeEmbeddingIt)
{
    QList<QUrl> files;
    for (const QString& name : {u"a.png"_s, u"b.png"_s, u"c.png"_s, u"d.png"_s}) {
        files.append(picture(name));
        indexed(files.last());
    }
    // A miss of an older version of the file, cleared once it embeds.
    setTime(files[1], 2000.0);
    // The miss is 1000 seconds older than the file, so it does not hold the file back; embedding
    // it must also delete the entry.
    index.setMiss(VisualIndex::indexPath(files[1]), key(), 1000.0);
    QList<std::pair<QUrl, double>> reports;
    QList<bool> storedBefore;
    const auto progress = [&](const QUrl& file, double fraction) {
        reports.append({file, fraction});
        // Looks up the reported file while the report is running: a vector found now would mean
        // that the report came after the work.
        storedBefore.append(index.vectorPaths(key()).contains(VisualIndex::indexPath(file)));
    };
    EXPECT_EQ(embedMissing(index, *encoder.encoder, progress, [] { return false; }), (CatchUp{4, 0}));
    ASSERT_EQ(reports.size(), 4);
    QList<double> fractions;
    for (const auto& [file, fraction] : reports)
        fractions.append(fraction);
    // The fraction counts the files finished before the reported one, 0/4 to 3/4, so 1 is never
    // reported.
    EXPECT_EQ(fractions, (QList<double>{0, 0.25, 0.5, 0.75}));
    EXPECT_EQ(storedBefore, (QList<bool>{false, false, false, false}));
    EXPECT_EQ(index.vectorPaths(key()).size(), 4);
    EXPECT_TRUE(index.misses(key()).isEmpty());
    EXPECT_EQ(encoder.pictures(), 4);
    EXPECT_EQ(embedMissing(index, *encoder.encoder, progress, [] { return false; }), (CatchUp{0, 0}))
        << "nothing left to do";
}

TEST_F(EmbeddingTasksTest, AMissIsRetriedOnceTheFileMovedBySecond)
{
    const QUrl file = picture(u"missed.png"_s);
    const QString path = VisualIndex::indexPath(file);
    struct Case {
        double now;
        bool needed;
    };
    // What counts is the distance between the two times, in either direction. 0.6 seconds is still
    // the same file, a full second or 1.1 is a changed one. Comparing rounded seconds would fail
    // at 1000.6, and comparing truncated ones at 999.4.
    for (const Case& sample : {Case{1000.0, false}, Case{1000.6, false}, Case{999.4, false}, Case{1001.0, true},
                               Case{998.9, true}}) {
        setTime(file, sample.now);
        EXPECT_EQ(needsEmbedding(path, {}, {{path, 1000.0}}), sample.needed) << sample.now;
    }
    EXPECT_FALSE(needsEmbedding(path, {path}, {})) << "stored";
    EXPECT_TRUE(needsEmbedding(path, {}, {})) << "never tried";
    // A file that is gone has the time 0, which is 1000 seconds from the miss, so it counts as
    // changed.
    EXPECT_TRUE(needsEmbedding(temp / u"gone.png"_s, {}, {{temp / u"gone.png"_s, 1000.0}})) << "reads as 0";
}

TEST_F(EmbeddingTasksTest, CancellingBeforeTheFirstFileWritesNothing)
{
    const QUrl file = picture(u"waiting.png"_s);
    indexed(file);
    int reports = 0;
    // Cancelling is asked about before the first report. Since no miss is written either, the file
    // remains due for the next run.
    EXPECT_EQ(embedMissing(index, *encoder.encoder, [&](const QUrl&, double) { ++reports; }, [] { return true; }),
              (CatchUp{0, 0}));
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(index.vectorPaths(key()).isEmpty());
    EXPECT_TRUE(index.misses(key()).isEmpty());
    EXPECT_EQ(encoder.pictures(), 0);
}

} // namespace
} // namespace tarnwick::EmbeddingTasks
