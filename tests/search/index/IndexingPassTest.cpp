/*
 * Runs indexing passes over real files in a temporary folder and checks the counts they return
 * against what the index holds afterwards. One fixture writes the media, feeds clock, placeholder
 * state and classifier to the pass through its options, and records the progress reports. Tests
 * change a condition between passes over the same index, so the expected counts build on the
 * passes before. Counts read indexed, skipped, failed, then files the index did not keep. Two
 * tests run the pass in a child process, and a derived fixture mounts a disk over the root to tell
 * an absent disk from deleted files.
 */
#include "search/index/IndexingPass.h"

#include "platform/files/NativePath.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "search/semantic/EmbeddingTasks.h"
#include "search/semantic/PartSet.h"
#include "search/visual/AnalysisFixtures.h"
#include "support/ChildRun.h"
#include "support/MediaFixtures.h"
#include "support/PrivateMounts.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <mutex>

namespace tarnwick::IndexingPass {
namespace {

using namespace Qt::StringLiterals;
using Counts = IndexingPass::Counts;

// Pins the time in seconds, so tests can compare stored times exactly. A failed ASSERT_TRUE leaves
// only this helper; the calling test carries on.
void setTime(const QString& path, double seconds)
{
    ASSERT_TRUE(test::setModificationTime(QFile::encodeName(path), seconds));
}

// Placeholders the test turns on and off.
class SwitchedPlaceholders final : public CloudSync::CloudPlaceholders {
public:
    // Takes the same lock as set(), so a query from another thread never meets the set half
    // changed.
    bool isDataless(const QUrl& file) const override
    {
        const std::lock_guard guard(lock_);
        return files_.contains(file);
    }
    // With no state to give and every download refused, a dataless file stays one until the test
    // calls set().
    std::optional<CloudSync::FileState> state(const QUrl&) const override { return std::nullopt; }
    bool startDownload(const QUrl&) const override { return false; }
    void set(const QUrl& file, bool dataless)
    {
        const std::lock_guard guard(lock_);
        if (dataless)
            files_.insert(file);
        else
            files_.remove(file);
    }

private:
    mutable std::mutex lock_;
    QSet<QUrl> files_;
};

// A classifier that takes the process down, as a decoder fault would.
class CrashingClassifier final : public ImageClassifier {
public:
    // abort() unwinds nothing, so whatever the pass would write after the analysis is never
    // written. Use it only inside a child process.
    QList<VisualAsset::Label> classify(const QImage&) const override { std::abort(); }
};

class IndexingPassTest : public test::TempHomeTest {
protected:
    // The lambdas capture this and read the members when called, so a test moves the clock by
    // assigning to now and starts a fresh record by clearing reports.
    IndexingPassTest()
    {
        QDir().mkpath(root);
        options.analysis = {classifier, ShotSource::system()};
        options.placeholders = placeholders;
        options.now = [this] { return now; };
        options.progress = [this](const QUrl& file, double fraction) { reports.append({file, fraction}); };
    }

    // Makes the folders on the way and replaces a file already there. The file is closed, and so
    // flushed, before the caller gets the path.
    QString write(const QString& relative, const QByteArray& content)
    {
        const QString path = root + u'/' + relative;
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        return path;
    }

    // The suffix picks the format and is compared with exact case: ".png" gives a PNG, and any
    // other ending, ".JPG" included, gives a JPEG.
    QString picture(const QString& relative, QColor colour = Qt::darkGreen)
    {
        return write(relative, test::solidPicture(40, 30, colour, relative.endsWith(u".png"_s) ? "png" : "jpeg"));
    }

    // Only the 20 by 10 rectangle is opaque, 200 of 1200 pixels. The temporary painter ends with
    // its statement, so the image is finished before it is saved.
    QString transparentPicture(const QString& relative)
    {
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter(&image).fillRect(5, 5, 20, 10, Qt::red);
        const QString path = root + u'/' + relative;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Two seconds at five frames a second make ten plain blue frames. The sides are even numbers,
    // as yuv420p needs.
    QString clip(const QString& relative)
    {
        const QString path = root + u'/' + relative;
        EXPECT_TRUE(test::makeWithFfmpeg(
            path, {"-f", "lavfi", "-i", "color=c=blue:s=64x36:r=5:d=2", "-pix_fmt", "yuv420p"}));
        return path;
    }

    // The painter is declared after the writer and so destroyed first, which ends the painting and
    // completes the document before the function returns.
    QString pdf(const QString& relative)
    {
        const QString path = root + u'/' + relative;
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 2000, 2000), Qt::blue);
        return path;
    }

    // Uses the same index and the current options each time, so a second call shows what the first
    // one left behind.
    Counts pass() { return indexFolder(fileURL(root), index, options); }

    // Paths are relative to the root and sorted, so no test depends on the order in which the
    // folder is walked.
    QStringList walked()
    {
        QStringList names;
        for (const QUrl& file : indexableFiles(fileURL(root), *placeholders))
            names.append(localPath(file).mid(root.size() + 1));
        names.sort();
        return names;
    }

    // The form in which the index names a file, for the calls that take a string instead of a URL.
    static QString key(const QString& path) { return VisualIndex::indexPath(fileURL(path)); }

    QList<double> fractions() const
    {
        QList<double> values;
        for (const auto& [file, fraction] : reports)
            values.append(fraction);
        return values;
    }

    const QString root = temp / u"Pictures"_s;
    // Its seen counter tells a real analysis from a skip, which the counts alone do not always
    // show.
    const std::shared_ptr<test::ExactClassifier> classifier =
        std::make_shared<test::ExactClassifier>(QList<VisualAsset::Label>{{u"plant"_s, 0.7}});
    const std::shared_ptr<SwitchedPlaceholders> placeholders = std::make_shared<SwitchedPlaceholders>();
    double now = 2'000'000'000;
    QList<std::pair<QUrl, double>> reports;
    Options options;
    // Lies beside the root, not in it, so removing the root or mounting a disk over it leaves the
    // database alone.
    VisualIndex index{temp / u"index.sqlite"_s};
    // A second connection, with which a test damages a database behind the back of its index.
    sqlite3* raw = nullptr;
};

TEST_F(IndexingPassTest, TheWalkKeepsOnlyVisibleMediaOutsidePackagesAndSkippedFolders)
{
    picture(u"photo.JPG"_s);
    clip(u"clip.mov"_s);
    write(u"notes.txt"_s, "words");
    picture(u".hidden.png"_s);
    picture(u".cache/inside.png"_s);
    picture(u"Installer.pkg/Contents/art.png"_s);
    picture(u"node_modules/icon.png"_s);
    // The skipped names are matched with exact case: Pods is passed over while pods is walked. The
    // test needs a file system that keeps the two apart.
    picture(u"Pods/Pod.png"_s);
    picture(u"pods/pod.png"_s);
    ASSERT_TRUE(QFile::link(root + u"/photo.JPG"_s, root + u"/link.jpg"_s));
    QDir().mkpath(temp / u"elsewhere"_s);
    // Lies outside the root and can be reached from it only through the folder link made next,
    // which the walk must not follow.
    picture(u"../elsewhere/far.png"_s);
    ASSERT_TRUE(QFile::link(temp / u"elsewhere"_s, root + u"/linked folder"_s));
    // Opening a pipe that has no writer blocks the reader, so the walk has to turn it down by its
    // type despite the picture suffix.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + u"/pipe.png"_s).constData(), 0600), 0);
    EXPECT_EQ(walked(), (QStringList{u"clip.mov"_s, u"photo.JPG"_s, u"pods/pod.png"_s}));
    EXPECT_TRUE(indexableFiles(fileURL(temp / u"nowhere"_s), *placeholders).isEmpty());
}

TEST_F(IndexingPassTest, TransportStreamsAreTakenByTheirSyncBytes)
{
    QByteArray stream(400, '\0');
    // One 0x47 among zeros is enough: at offset 0 for a plain stream, at offset 4 where four bytes
    // of time stamp come before the packet.
    stream[0] = 0x47;
    write(u"stream.m2ts"_s, stream);
    QByteArray timed(400, '\0');
    timed[4] = 0x47;
    write(u"timed.m2ts"_s, timed);
    const QString source = write(u"source.m2ts"_s, "// a source file sharing the extension");
    const QString cloud = write(u"cloud.m2ts"_s, "");
    // The file is empty, so no byte could speak for it; as a placeholder it is listed all the
    // same.
    placeholders->set(fileURL(cloud), true);
    EXPECT_EQ(walked(), (QStringList{u"cloud.m2ts"_s, u"stream.m2ts"_s, u"timed.m2ts"_s}));
    (void)source;
}

TEST_F(IndexingPassTest, OnlyWhatTheIndexKeptCountsAsIndexed)
{
    picture(u"one.jpg"_s);
    picture(u"two.png"_s);
    {
        // A folder where the index file should be: nothing can be kept.
        VisualIndex unopened(temp.folder(u"blocked.sqlite"_s));
        ASSERT_TRUE(unopened.openFailure());
        EXPECT_EQ(indexFolder(fileURL(root), unopened, options), (Counts{0, 0, 0, 2}));
    }
    {
        // The full-text table gone: each record is refused whole.
        const QString path = temp / u"broken.sqlite"_s;
        VisualIndex broken(path);
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        // Dropped once the index has opened the file and made its tables, so opening succeeds and
        // only the storing of records fails.
        ASSERT_EQ(sqlite3_exec(raw, "DROP TABLE search", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        EXPECT_EQ(indexFolder(fileURL(root), broken, options), (Counts{0, 0, 0, 2}));
        EXPECT_EQ(broken.assetCount(), 0) << "no record without its full-text row";
        EXPECT_TRUE(broken.failedPaths().isEmpty()) << "a file the index did not keep is not held back as failed";
    }
    // The refusals above left nothing that holds the files back: an index that works takes both.
    EXPECT_EQ(pass(), (Counts{2, 0, 0, 0}));
}

TEST_F(IndexingPassTest, AFileIsAnalysedAgainOnlyOnceItsTimeMovedByASecond)
{
    const QString photo = picture(u"photo.jpg"_s);
    setTime(photo, 1000.0);
    EXPECT_EQ(pass(), (Counts{1, 0, 0}));
    EXPECT_EQ(index.storedModificationTime(fileURL(photo)), 1000.0);
    EXPECT_EQ(index.sampler(key(photo)), 1);
    // 0.9 seconds from the stored 1000.0 is too little and the file is skipped; 1001.0 is exactly
    // one second away and is enough.
    setTime(photo, 1000.9);
    EXPECT_EQ(pass(), (Counts{0, 1, 0}));
    setTime(photo, 1001.0);
    EXPECT_EQ(pass(), (Counts{1, 0, 0}));
    EXPECT_EQ(classifier->seen, 2);
}

TEST_F(IndexingPassTest, AFailureHoldsTheFileBackUntilARetry)
{
    const QString broken = write(u"broken.png"_s, "no picture at all");
    setTime(broken, 1500.0);
    EXPECT_EQ(pass(), (Counts{0, 0, 1}));
    // The record holds the file's own time, which is what holds it back. The time of the try is
    // left empty, as the file is no placeholder.
    EXPECT_EQ(index.failure(fileURL(broken)), (VisualIndex::FailureRecord{1500.0, std::nullopt}));
    EXPECT_EQ(pass(), (Counts{0, 1, 0}));
    options.retryFailed = true;
    EXPECT_EQ(pass(), (Counts{0, 0, 1})) << "analysed again";
    options.retryFailed = false;
    // Writing the file again gives it the present time, far from the 1500 in the failure record,
    // so it is tried without retryFailed. Success then removes the record.
    write(u"broken.png"_s, test::solidPicture(20, 20, Qt::red, "png"));
    EXPECT_EQ(pass(), (Counts{1, 0, 0})) << "a new time is tried";
    EXPECT_FALSE(index.failure(fileURL(broken)));
}

TEST_F(IndexingPassTest, APlaceholderThatFailedIsTriedAfterADayOrOnceDownloaded)
{
    const QString photo = picture(u"cloud.jpg"_s);
    const QUrl file = fileURL(photo);
    // The picture is whole on disk throughout; only this switch makes the pass treat it as a
    // placeholder.
    placeholders->set(file, true);
    // No cached thumbnail: the analysis of the placeholder fails.
    EXPECT_EQ(pass(), (Counts{0, 0, 1}));
    EXPECT_EQ(index.failure(file)->tried, now);
    const double failedAt = now;
    // 23 hours after the failure the file is still held back; at exactly 24 hours it is tried
    // again, so the limit itself counts as passed.
    now = failedAt + 23 * 3600;
    EXPECT_EQ(pass(), (Counts{0, 1, 0}));
    now = failedAt + 24 * 3600;
    EXPECT_EQ(pass(), (Counts{0, 0, 1}));
    // The second failure is only an hour old here, so the waiting time cannot be what lets the
    // file through; the download is.
    now += 3600;
    placeholders->set(file, false);
    EXPECT_EQ(pass(), (Counts{1, 0, 0})) << "downloaded";
    // Both failed tries ended before the classifier was asked.
    EXPECT_EQ(classifier->seen, 1);
}

TEST_F(IndexingPassTest, APlaceholderVideoIsSampledInFullOnceItsDataArrives)
{
    const QString video = clip(u"trip.mov"_s);
    const QUrl file = fileURL(video);
    placeholders->set(file, true);
    QImage thumbnail(128, 72, QImage::Format_RGB32);
    thumbnail.fill(Qt::blue);
    ASSERT_TRUE(test::cacheThumbnail(file, thumbnail));
    EXPECT_EQ(pass(), (Counts{1, 0, 0}));
    EXPECT_EQ(index.lowResolutionPaths(), QSet<QString>{key(video)});
    // 0 marks a video analysed from its thumbnail alone. Compare the 3 it gets below, once its
    // frames can be read.
    EXPECT_EQ(index.sampler(key(video)), 0);
    EXPECT_EQ(pass(), (Counts{0, 1, 0})) << "still in the cloud";

    // The modification time stays the same, so the arrival of the data alone must bring the file
    // back.
    placeholders->set(file, false);
    EXPECT_EQ(pass(), (Counts{1, 0, 0}));
    EXPECT_TRUE(index.lowResolutionPaths().isEmpty());
    EXPECT_EQ(index.sampler(key(video)), 3);
    EXPECT_EQ(pass(), (Counts{0, 1, 0}));
    // 1 is below the 3 a full pass leaves, which is enough to have an unchanged video analysed
    // again.
    index.setSampler(1, key(video));
    EXPECT_EQ(pass(), (Counts{1, 0, 0})) << "sampled by an older pass";
}

TEST_F(IndexingPassTest, APlaceholderPictureIsStampedAtOnceAndAnalysedInFullOnceDownloaded)
{
    const QString photo = picture(u"cloud.jpg"_s);
    const QUrl file = fileURL(photo);
    placeholders->set(file, true);
    QImage thumbnail(128, 96, QImage::Format_RGB32);
    // Yellow against the dark green of the file itself, so the stored colour tells which of the
    // two was analysed.
    thumbnail.fill(Qt::yellow);
    ASSERT_TRUE(test::cacheThumbnail(file, thumbnail));
    EXPECT_EQ(pass(), (Counts{1, 0, 0}));
    // A picture gets its final value even from a thumbnail, where a video stays at 0. What brings
    // it back after the download is therefore its place among the low resolution paths.
    EXPECT_EQ(index.sampler(key(photo)), 1);
    EXPECT_EQ(index.lowResolutionPaths(), QSet<QString>{key(photo)});
    EXPECT_EQ(pass(), (Counts{0, 1, 0}));
    placeholders->set(file, false);
    EXPECT_EQ(pass(), (Counts{1, 0, 0}));
    EXPECT_TRUE(index.lowResolutionPaths().isEmpty());
    EXPECT_EQ(index.storedColors(file)->colors.value(0).name, u"green"_s) << "its own pixels, not the thumbnail's";
}

TEST_F(IndexingPassTest, APictureOfAFormatWithAlphaIsTestedOnceForTransparency)
{
    const QString opaque = picture(u"opaque.png"_s);
    const QString clear = transparentPicture(u"clear.png"_s);
    EXPECT_EQ(pass(), (Counts{2, 0, 0}));
    // Puts both files back to the state before the transparency test while their times stay
    // unchanged. The pass then analyses the transparent one again and counts the opaque one as
    // skipped, but stamps both with 1, so the pass after it skips the two.
    index.setSampler(0, key(opaque));
    index.setSampler(0, key(clear));
    classifier->seen = 0;
    EXPECT_EQ(pass(), (Counts{1, 1, 0}));
    EXPECT_EQ(classifier->seen, 1) << "only the transparent one";
    EXPECT_EQ(index.sampler(key(opaque)), 1);
    EXPECT_EQ(index.sampler(key(clear)), 1);
    EXPECT_EQ(pass(), (Counts{0, 2, 0}));
}

TEST_F(IndexingPassTest, ADocumentIsAnalysedAndStamped)
{
    const QString document = pdf(u"leaflet.pdf"_s);
    EXPECT_EQ(pass(), (Counts{1, 0, 0}));
    // The same value as for a picture; only a video gets 3.
    EXPECT_EQ(index.sampler(key(document)), 1);
}

TEST_F(IndexingPassTest, AnUnchangedFileGetsMissingVectorsUnlessAMissHoldsItBack)
{
    test::CountedEncoder counted;
    const QString model = counted.encoder->manifest().key();
    const QString photo = picture(u"photo.jpg"_s);
    setTime(photo, 1000.0);
    EXPECT_EQ(pass(), (Counts{1, 0, 0}));
    ASSERT_TRUE(index.vectorPaths(model).isEmpty()) << "no encoder, no vectors";

    options.encoder = counted.encoder.get();
    // The miss carries the file's own time, 1000.0, so it speaks for the present content and the
    // encoder is not asked.
    index.setMiss(key(photo), model, 1000.0);
    reports.clear();
    EXPECT_EQ(pass(), (Counts{0, 1, 0}));
    EXPECT_EQ(counted.pictures(), 0);
    EXPECT_EQ(fractions(), QList<double>{1.0}) << "only the root";

    // A miss from time 900.0 is about older content and holds nothing back. The file still counts
    // as skipped, since it gets a vector without being analysed again.
    index.setMiss(key(photo), model, 900.0);
    reports.clear();
    EXPECT_EQ(pass(), (Counts{0, 1, 0}));
    EXPECT_EQ(index.vectorPaths(model), QSet<QString>{key(photo)});
    // One file has work to do, so it is reported at 0 of 1 before the root closes with 1.0.
    EXPECT_EQ(fractions(), (QList<double>{0, 1.0})) << "the embedded file is reported";
    EXPECT_FALSE(index.misses(model).contains(key(photo)));

    // An empty list takes the vectors away, so the file lacks them again, this time with a miss
    // that matches its time.
    index.setVectors(key(photo), {}, model);
    index.setMiss(key(photo), model, 1000.0);
    options.retryFailed = true;
    EXPECT_EQ(pass(), (Counts{0, 1, 0}));
    EXPECT_EQ(index.vectorPaths(model), QSet<QString>{key(photo)}) << "a retry passes over the miss";
}

TEST_F(IndexingPassTest, MissingPartsOfAnUnchangedFileWaitForARetryWhileAPartMissHolds)
{
    test::CountedEncoder counted;
    const QString photo = picture(u"photo.jpg"_s);
    setTime(photo, 1000.0);
    EXPECT_EQ(pass(), (Counts{1, 0, 0}));
    options.partsEncoder = counted.encoder.get();
    // Misses for parts are kept under the tag of the part set, where those for vectors use the key
    // of the model.
    index.setMiss(key(photo), PartSet::tag(), 1000.0);
    EXPECT_EQ(pass(), (Counts{0, 1, 0}));
    EXPECT_TRUE(index.partPaths(PartSet::tag()).isEmpty());
    // The retry makes the parts and clears the miss, yet the file counts as skipped, because its
    // analysis is not repeated.
    options.retryFailed = true;
    EXPECT_EQ(pass(), (Counts{0, 1, 0}));
    EXPECT_EQ(index.partPaths(PartSet::tag()), QSet<QString>{key(photo)});
    EXPECT_FALSE(index.misses(PartSet::tag()).contains(key(photo)));
}

TEST_F(IndexingPassTest, AReanalysisWithoutAVectorLeavesNoneOfAnyModelAndAMiss)
{
    // The large model is not installed, so its encoder embeds nothing.
    const auto missing = SemanticEncoder::create(SemanticModel::so400m());
    const QString photo = picture(u"photo.jpg"_s);
    setTime(photo, 1000.0);
    EXPECT_EQ(pass(), (Counts{1, 0, 0}));
    // Vectors of a model this pass does not use, and parts, both describing the content as it was
    // at 1000.0.
    index.setVectors(key(photo), {{std::nullopt, std::vector<float>(8, 0.5f)}}, u"other@1"_s);
    index.setParts(key(photo), {{std::nullopt, QList<quint64>(PartSet::kRowWords, 1), 40}}, PartSet::tag());

    options.encoder = missing.get();
    // Five seconds on, the file is analysed again. What was derived from the old content must go
    // even though nothing replaces it, or a search would match a picture that is no longer there.
    setTime(photo, 1005.0);
    EXPECT_EQ(pass(), (Counts{1, 0, 0}));
    EXPECT_TRUE(index.vectorPaths(u"other@1"_s).isEmpty());
    EXPECT_TRUE(index.partPaths(PartSet::tag()).isEmpty()) << "parts of the old content go too";
    // The miss bears the new time, 1005.0, so later passes do not ask this model again until the
    // file changes or a retry is wanted.
    EXPECT_EQ(index.misses(missing->manifest().key()), (QHash<QString, double>{{key(photo), 1005.0}}));
}

TEST_F(IndexingPassTest, ProgressIsReportedBeforeEachFileThenForTheRoot)
{
    for (const QString& name : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s, u"d.jpg"_s})
        picture(name);
    QList<bool> storedBefore;
    // Replaces the fixture's callback to look into the index at the moment of each report: a file
    // has no stored time yet when it is announced. The fifth false belongs to the root, which is a
    // folder and has no row.
    options.progress = [&](const QUrl& file, double fraction) {
        reports.append({file, fraction});
        storedBefore.append(index.storedModificationTime(file).has_value());
    };
    QList<QUrl> paused;
    options.pause = [&](const QUrl& file) {
        paused.append(file);
        return 0.0;
    };
    EXPECT_EQ(pass(), (Counts{4, 0, 0}));
    QList<double> sorted = fractions();
    // Compared in the order the reports came: with four files the steps are 0/4, 1/4, 2/4 and 3/4,
    // then 1.0 for the root.
    EXPECT_EQ(sorted, (QList<double>{0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(reports.last().first, fileURL(root));
    EXPECT_EQ(storedBefore, (QList<bool>{false, false, false, false, false}));
    EXPECT_EQ(paused.size(), 4);
    paused.clear();
    EXPECT_EQ(pass(), (Counts{0, 4, 0}));
    EXPECT_TRUE(paused.isEmpty()) << "unchanged files cost no pause";
}

TEST_F(IndexingPassTest, ACancelledPassDoesNothingButReportTheRoot)
{
    const QString kept = picture(u"kept.jpg"_s);
    EXPECT_EQ(pass(), (Counts{1, 0, 0}));
    // One file gone and one new: a pass that ran would drop the first and index the second, so
    // doing neither shows that it stopped before both steps.
    QFile::remove(kept);
    picture(u"new.jpg"_s);
    options.isCancelled = [] { return true; };
    reports.clear();
    EXPECT_EQ(pass(), (Counts{0, 0, 0}));
    EXPECT_EQ(reports, (QList<std::pair<QUrl, double>>{{fileURL(root), 1.0}}));
    EXPECT_EQ(index.allAssetPaths(), QStringList{key(kept)}) << "nothing pruned";
}

TEST_F(IndexingPassTest, VanishedFilesAreForgottenButNotWhenTheRootIsGone)
{
    const QString gone = picture(u"gone.jpg"_s);
    const QString stays = picture(u"stays.jpg"_s);
    const QString broken = write(u"broken.png"_s, "no picture");
    EXPECT_EQ(pass(), (Counts{2, 0, 1}));
    // The keys are taken while the files exist, so they are the ones the pass stored.
    const QString goneKey = key(gone);
    const QString brokenKey = key(broken);
    QFile::remove(gone);
    QFile::remove(broken);
    // Only the file that stays is counted. The row of the deleted picture and the failure record
    // of the broken one are both dropped.
    EXPECT_EQ(pass(), (Counts{0, 1, 0}));
    EXPECT_EQ(index.allAssetPaths(), QStringList{key(stays)});
    EXPECT_FALSE(index.failedPaths().contains(brokenKey));
    EXPECT_FALSE(index.failedPaths().contains(goneKey));

    const QString staysKey = key(stays);
    // With the root itself missing, the absence of its files proves nothing, so the remaining row
    // must survive.
    ASSERT_TRUE(QDir(root).removeRecursively());
    EXPECT_EQ(pass(), (Counts{0, 0, 0}));
    EXPECT_EQ(index.allAssetPaths(), QStringList{staysKey});
}

TEST_F(IndexingPassTest, AFileOutOfReachIsKeptWhileAVanishedOneGoes)
{
    const QString locked = picture(u"locked/inside.jpg"_s);
    const QString gone = picture(u"gone.jpg"_s);
    EXPECT_EQ(pass(), (Counts{2, 0, 0}));
    const QString lockedKey = key(locked);
    QFile::remove(gone);
    // The pass runs as a user who may not read the folder; this program
    // runs as one who may read anything.
    const QString database = temp / u"index.sqlite"_s;
    // The other user must be able to pass through these folders, and SQLite needs to create files
    // beside the database.
    for (const QString& path : {temp.path(), root})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0777), 0);
    // With the journal beside it, which the other user writes too.
    for (const QString& file : {database, database + u"-wal"_s, database + u"-shm"_s})
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0) << file.toStdString();
    // Only the owner may enter, so the child sees the folder but not the picture in it.
    ASSERT_EQ(::chmod(QFile::encodeName(root + u"/locked"_s).constData(), 0700), 0);
    const std::optional<QByteArray> answer = test::runInChild([&] {
        // The group is changed first, because once the user is no longer root, changing the group
        // would be refused.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return QByteArray("cannot change user");
        // The child opens a connection of its own, since a SQLite connection must not be carried
        // over into a forked process.
        VisualIndex own(database);
        const Counts counts = indexFolder(fileURL(root), own, Options{});
        // The sum is 0 only if no file was counted in any way; a single skipped one would already
        // show that the folder was entered.
        return QByteArray::number(counts.indexed + counts.skipped + counts.failed);
    });
    ASSERT_TRUE(answer);
    ASSERT_EQ(*answer, "0") << "the locked folder is not entered";
    // Read through the parent's connection: the child dropped the row of the deleted file and kept
    // the one it could not check.
    EXPECT_EQ(index.allAssetPaths(), QStringList{lockedKey});
}

// A disk holding an indexed folder, mounted in this program's own mount
// namespace.
class IndexingPassMountTest : public IndexingPassTest {
protected:
    // A skip here leaves out the test body, but TearDown() still runs, so unmount() has to cope
    // with nothing being mounted.
    void SetUp() override
    {
        if (!test::inPrivateMounts())
            GTEST_SKIP() << "no private mount namespace here, so nothing is mounted";
        if (!mountDisk())
            GTEST_SKIP() << "mounting a tmpfs is refused here";
    }
    void TearDown() override { unmount(); }

    // Covers the root folder that the constructor made. The result is remembered, so that only a
    // mount that succeeded is undone.
    bool mountDisk()
    {
        mounted = ::mount("tmpfs", QFile::encodeName(root).constData(), "tmpfs", 0, "size=4m") == 0;
        return mounted;
    }
    // MNT_DETACH takes the disk out of the tree at once, even if a file on it is still open.
    // Clearing the flag lets a test unmount early and TearDown() call this again.
    void unmount()
    {
        if (mounted)
            ::umount2(QFile::encodeName(root).constData(), MNT_DETACH);
        mounted = false;
    }

    bool mounted = false;
};

TEST_F(IndexingPassMountTest, AnUnmountedDiskKeepsTheRowsOfItsFiles)
{
    index.addRoot(fileURL(root));
    const QString photo = picture(u"on the disk.jpg"_s);
    const QString photoKey = key(photo);
    EXPECT_EQ(pass(), (Counts{1, 0, 0}));
    unmount();
    // The folder still exists and is empty, just as if its files had been deleted, so a check for
    // a missing root would not protect the rows.
    ASSERT_TRUE(QDir(root).isEmpty()) << "the mount point is left";
    EXPECT_EQ(pass(), (Counts{0, 0, 0}));
    EXPECT_EQ(index.allAssetPaths(), QStringList{photoKey});

    // An empty disk mounted there instead (which may get the number the
    // first one had) is no sign that the files went either.
    ASSERT_TRUE(mountDisk());
    EXPECT_EQ(pass(), (Counts{0, 0, 0}));
    EXPECT_EQ(index.allAssetPaths(), QStringList{photoKey});
}

TEST_F(IndexingPassMountTest, AnEmptyMountPointIsNotPruned)
{
    // Rows under a folder that was never looked at by a pass.
    VisualAsset asset;
    asset.path = root + u"/was here.jpg"_s;
    asset.mtime = 1000;
    // Stored by hand, with neither addRoot() nor an earlier pass, so the index has no knowledge of
    // the disk to compare with. An empty root must then be enough to keep the row.
    index.store(asset);
    EXPECT_EQ(pass(), (Counts{0, 0, 0}));
    EXPECT_EQ(index.allAssetPaths(), QStringList{asset.path});
}

TEST_F(IndexingPassTest, APassThatDiesInAnAnalysisLeavesTheFileFailed)
{
    const QString photo = picture(u"fatal.jpg"_s);
    setTime(photo, 1200.0);
    const QString database = temp / u"index.sqlite"_s;
    // The crash has to stay in the child. runInChild() gives no answer when the child dies, and
    // "ended" would come back only if the pass survived.
    const std::optional<QByteArray> answer = test::runInChild([&] {
        VisualIndex own(database);
        Options fatal;
        fatal.analysis = {std::make_shared<CrashingClassifier>(), ShotSource::system()};
        indexFolder(fileURL(root), own, fatal);
        return QByteArray("ended");
    });
    ASSERT_FALSE(answer) << "the child was to crash";
    // The dead process could write nothing after the abort, so the failure must have been recorded
    // before the analysis began.
    EXPECT_EQ(index.failure(fileURL(photo)), (VisualIndex::FailureRecord{1200.0, std::nullopt}));
    // The classifier works here, yet the record for time 1200.0 holds the file back, so one fatal
    // file cannot bring down every pass. The retry below succeeds and clears it.
    EXPECT_EQ(pass(), (Counts{0, 1, 0})) << "not tried again";
    options.retryFailed = true;
    EXPECT_EQ(pass(), (Counts{1, 0, 0}));
    EXPECT_FALSE(index.failure(fileURL(photo)));
}

} // namespace
} // namespace tarnwick::IndexingPass
