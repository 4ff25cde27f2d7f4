/*
 * Exercises the thumbnail cache in two ways: with a fake generator whose call count shows what was
 * answered from memory, and with files that are decoded for real. The thumbnail helper blocks
 * until the coroutine answers, after which the checks look into the cache's own records: stored
 * pictures, their order, their byte total and the keys known to have only an icon. Direct calls to
 * store reach the eviction limits without decoding anything. The file tests build their fixtures
 * in a temporary folder, partly with external tools, and the named pipe test starts its requests
 * together instead of one by one.
 */
#include "core/files/ThumbnailCache.h"

#include "support/EventLoop.h"
#include "support/TempFolder.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

// Answers every file with one colour and counts what it was asked.
class CountingGenerator : public ThumbnailGenerator {
public:
    explicit CountingGenerator(Outcome outcome = Outcome::thumbnail) : outcome_(outcome) {}

    Result generate(const QString&, int edge) const override
    {
        ++asked;
        if (outcome_ != Outcome::thumbnail)
            return {outcome_, {}};
        QImage image(edge, edge, QImage::Format_RGB32);
        image.fill(Qt::red);
        return {Outcome::thumbnail, image};
    }

    // Mutable because generate is const, and atomic so the count stays right even if calls come
    // from several threads.
    mutable std::atomic<int> asked = 0;

private:
    Outcome outcome_;
};

// The fixed default time makes two items with the same path equal to the cache; a test passes
// another time to imitate an edited file.
FileItem fileItem(const QString& path, const QDateTime& modified = QDateTime::fromSecsSinceEpoch(1'700'000'000))
{
    FileItem item;
    item.url = QUrl::fromLocalFile(path);
    item.name = item.url.fileName();
    item.dateModified = modified;
    return item;
}

// Turns the asynchronous request into a plain call: waitFor runs an event loop until the task has
// finished, so the cache is settled when this returns.
std::optional<QImage> thumbnail(ThumbnailCache& cache, const FileItem& item, double size)
{
    return QCoro::waitFor(cache.thumbnail(item, size));
}

// Builds a key without a file item, so tests can call store directly and choose the bucket
// themselves.
ThumbnailCache::Key keyAt(int index, qint64 bucket)
{
    return {QStringLiteral("/photos/%1.jpg").arg(index), bucket, 0};
}

TEST(ThumbnailCacheTest, RoundsSizesUpTheLadder)
{
    // A size on a step keeps it and one just above moves up: 48 stays 48, 49 becomes 64. Sizes
    // past the top step are held at 512, as 1000 shows.
    const std::vector<std::pair<double, qint64>> cases{
        {20, 32}, {32, 32}, {48, 48}, {49, 64}, {64, 64}, {65, 96}, {300, 384}, {512, 512}, {1000, 512}};
    for (const auto& [size, bucket] : cases)
        EXPECT_EQ(ThumbnailCache::bucket(size), bucket) << size;
}

TEST(ThumbnailCacheTest, NearbySizesShareOnePictureAndAChangedFileGetsANewOne)
{
    auto generator = std::make_shared<CountingGenerator>();
    ThumbnailCache cache(generator);
    const FileItem photo = fileItem("/photos/a.jpg");
    EXPECT_EQ(cache.cachedImage(photo, 60), std::nullopt);
    ASSERT_TRUE(thumbnail(cache, photo, 60));
    ASSERT_TRUE(thumbnail(cache, photo, 64));
    // Sizes 60 and 64 both round up to 64, so the second request is answered from the cache; 50
    // below finds the same picture, while 65 falls into bucket 96 and costs another call.
    EXPECT_EQ(generator->asked, 1);
    EXPECT_TRUE(cache.cachedImage(photo, 50));
    ASSERT_TRUE(thumbnail(cache, photo, 65));
    EXPECT_EQ(generator->asked, 2);
    EXPECT_EQ(cache.order().size(), 2);

    // The modification time is part of what identifies a picture, so the same path five seconds
    // younger misses the cache and is generated afresh.
    const FileItem edited = fileItem("/photos/a.jpg", photo.dateModified.addSecs(5));
    EXPECT_EQ(cache.cachedImage(edited, 64), std::nullopt);
    ASSERT_TRUE(thumbnail(cache, edited, 64));
    EXPECT_EQ(generator->asked, 3);
    EXPECT_TRUE(cache.cachedImage(photo, 64)); // the old picture ages out in its time
}

TEST(ThumbnailCacheTest, FoldersPackagesAndIconOnlyFilesAreNotAskedAgain)
{
    auto generator = std::make_shared<CountingGenerator>(ThumbnailGenerator::Outcome::iconOnly);
    ThumbnailCache cache(generator);
    FileItem folder = fileItem("/photos/Trip");
    folder.isDirectory = true;
    FileItem package = fileItem("/photos/Library.photoslibrary");
    package.isDirectory = true;
    package.isPackage = true;
    EXPECT_EQ(thumbnail(cache, folder, 64), std::nullopt);
    EXPECT_EQ(thumbnail(cache, package, 64), std::nullopt);
    // Both the folder and the package are answered before the generator is reached, even though
    // this generator would have said iconOnly anyway; only the count tells the two apart.
    EXPECT_EQ(generator->asked, 0);

    const FileItem text = fileItem("/notes.txt");
    EXPECT_EQ(thumbnail(cache, text, 64), std::nullopt);
    EXPECT_EQ(thumbnail(cache, text, 64), std::nullopt);
    // Two requests, one call: the iconOnly answer is remembered by key in its own set, and no
    // picture is stored for it.
    EXPECT_EQ(generator->asked, 1);
    EXPECT_TRUE(cache.iconOnly().contains(ThumbnailCache::key(text, 64)));
    EXPECT_TRUE(cache.cache().isEmpty());
}

TEST(ThumbnailCacheTest, AFailureIsNotRememberedAndIsTriedAgain)
{
    auto generator = std::make_shared<CountingGenerator>(ThumbnailGenerator::Outcome::failed);
    ThumbnailCache cache(generator);
    const FileItem damaged = fileItem("/damaged.pdf");
    EXPECT_EQ(thumbnail(cache, damaged, 64), std::nullopt);
    EXPECT_EQ(thumbnail(cache, damaged, 64), std::nullopt);
    // A failure leaves no trace in the cache, so the second request reaches the generator again.
    // That lets a file which was unreadable for a moment get its picture later.
    EXPECT_EQ(generator->asked, 2);
    EXPECT_TRUE(cache.iconOnly().isEmpty());
}

TEST(ThumbnailCacheTest, AnotherSourceAnswersLaterRequestsAndStoredPicturesStay)
{
    auto first = std::make_shared<CountingGenerator>();
    auto second = std::make_shared<CountingGenerator>();
    ThumbnailCache cache(first);
    const FileItem stored = fileItem("/stored.jpg");
    ASSERT_TRUE(thumbnail(cache, stored, 64));
    cache.setGenerator(second);
    // This picture was stored before the switch, so neither generator is called for it; only the
    // new path below reaches the second one.
    EXPECT_TRUE(thumbnail(cache, stored, 64));
    EXPECT_TRUE(thumbnail(cache, fileItem("/later.jpg"), 64));
    EXPECT_EQ(first->asked, 1);
    EXPECT_EQ(second->asked, 1);
}

TEST(ThumbnailCacheTest, TheOldestStoredGoFirstPastNineHundredEntries)
{
    ThumbnailCache cache(std::make_shared<CountingGenerator>());
    for (int index = 0; index < 900; ++index)
        cache.store(keyAt(index, 32), QImage());
    // The images are null, yet each entry counts 32 * 32 * 4 = 4096 bytes, 3,686,400 in all. The
    // size is worked out from the key's bucket and not from the image, which keeps adding and
    // removing symmetrical.
    EXPECT_EQ(cache.bytes(), 900 * 32 * 32 * 4);
    // Storing a key again neither counts it twice nor makes it younger.
    cache.store(keyAt(0, 32), QImage(1, 1, QImage::Format_RGB32));
    EXPECT_EQ(cache.order().size(), 900);

    // Entry 901 exceeds the limit of 900, so the first stored key leaves, although it was stored
    // again a moment ago. Eviction follows the first time of storing.
    cache.store(keyAt(900, 64), QImage());
    EXPECT_FALSE(cache.cache().contains(keyAt(0, 32)));
    EXPECT_EQ(cache.order().size(), 900);
    EXPECT_EQ(cache.order().first(), keyAt(1, 32));
    EXPECT_EQ(cache.order().last(), keyAt(900, 64));
    // One small entry went and one of bucket 64 came: 899 * 4096 + 16,384 = 3,698,688 bytes.
    EXPECT_EQ(cache.bytes(), 899 * 32 * 32 * 4 + 64 * 64 * 4);
}

TEST(ThumbnailCacheTest, TheByteBudgetHoldsExactlyOneHundredTwentyEightLargestPictures)
{
    ThumbnailCache cache(std::make_shared<CountingGenerator>());
    // A picture of bucket 512 counts 512 * 512 * 4 = 1,048,576 bytes, so 128 of them make
    // 134,217,728, exactly the budget. Reaching the budget evicts nothing; only exceeding it does,
    // as the next store shows.
    for (int index = 0; index < 128; ++index)
        cache.store(keyAt(index, 512), QImage());
    EXPECT_EQ(cache.cache().size(), 128);
    EXPECT_EQ(cache.bytes(), ThumbnailCache::kByteBudget);
    cache.store(keyAt(128, 512), QImage());
    EXPECT_EQ(cache.cache().size(), 128);
    EXPECT_FALSE(cache.cache().contains(keyAt(0, 512)));
    EXPECT_EQ(cache.bytes(), ThumbnailCache::kByteBudget);

    ThumbnailCache single(std::make_shared<CountingGenerator>());
    // Counts 400,000,000 bytes, well over the budget on its own. The newest entry is kept even so,
    // since evicting it would leave the cache empty and the picture just made would be lost.
    const ThumbnailCache::Key huge{QStringLiteral("/huge.png"), 10'000, 0};
    single.store(huge, QImage());
    EXPECT_TRUE(single.cache().contains(huge));
    EXPECT_EQ(single.bytes(), qint64(10'000) * 10'000 * 4);
}

// Real files through the real decoders and helper.
class ThumbnailFilesTest : public TempFolderTest {
protected:
    // Returns false when the program can't be started, runs longer than 60 seconds, crashes or
    // exits with an error. The exit status is tested before the exit code because the code means
    // nothing after a crash.
    static bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(60'000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

    QString picture(const QString& name, const char* format)
    {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = temp / name;
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    QString pdf(const QString& name)
    {
        const QString path = temp / name;
        QPdfWriter writer(path);
        // Declared after the writer, so it is destroyed first and ends painting while the writer
        // still exists. The PDF is complete by the time the caller gets the path.
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 2000, 2000), Qt::blue);
        painter.drawText(QPoint(300, 300), QStringLiteral("Page one"));
        return path;
    }

    ThumbnailCache cache;
};

TEST_F(ThumbnailFilesTest, PicturesDocumentsAndVideosGetThumbnails)
{
    QStringList files{picture("photo.jpg", "JPEG"), picture("drawing.png", "PNG"),
                      temp.file("shape.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">)"
                                             R"(<rect width="400" height="200" fill="orange"/></svg>)"),
                      pdf("paper.pdf")};
    // Encodes drawing.png, so the list above must have been built first. A missing tool is
    // recorded as a failure, but the loop still checks the other formats.
    if (run("heif-enc", {"-q", "50", "-o", temp / "camera.heic", temp / "drawing.png"}))
        files.append(temp / "camera.heic");
    else
        ADD_FAILURE() << "heif-enc (libheif-examples) could not make the HEIC fixture";
    if (run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=duration=2:size=320x240:rate=10",
                       "-pix_fmt", "yuv420p", temp / "clip.mp4"}))
        files.append(temp / "clip.mp4");
    else
        ADD_FAILURE() << "ffmpeg could not make the video fixture";

    for (const QString& path : files) {
        const FileItem item(QUrl::fromLocalFile(path));
        const std::optional<QImage> image = thumbnail(cache, item, 128);
        ASSERT_TRUE(image) << path.toStdString();
        EXPECT_FALSE(image->isNull());
        // The longer side is what counts, so a wide picture may be much lower than 64. The lower
        // bound catches a decoder that returns a tiny image instead of one near the requested
        // size.
        EXPECT_LE(std::max(image->width(), image->height()), 128) << path.toStdString();
        EXPECT_GE(std::max(image->width(), image->height()), 64) << path.toStdString();
        EXPECT_TRUE(cache.cachedImage(item, 128)) << path.toStdString();
    }
}

TEST_F(ThumbnailFilesTest, DamagedFilesGiveNothingAndAreAskedAgain)
{
    // The contrast to the damaged files below: text that simply has no picture is remembered as
    // iconOnly.
    const FileItem text(QUrl::fromLocalFile(temp.file("notes.txt", "plain words")));
    EXPECT_EQ(thumbnail(cache, text, 64), std::nullopt);
    EXPECT_TRUE(cache.iconOnly().contains(ThumbnailCache::key(text, 64)));

    // The catalog points to object 9, which the file doesn't contain, so it looks like a PDF but
    // has no page to draw.
    const QString corrupt = temp.file("broken.pdf", "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 9 0 R >>\nendobj\ntrailer\n");
    ASSERT_TRUE(run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=duration=3:size=320x240:rate=10",
                               "-pix_fmt", "yuv420p", temp / "whole.mp4"}));
    QFile whole(temp / "whole.mp4");
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // By default ffmpeg writes the MP4 index at the end of the file, so the first eighth has a
    // valid start but can't be decoded.
    const QString cut = temp.file("cut.mp4", whole.read(whole.size() / 8));

    for (const QString& path : {corrupt, cut}) {
        const FileItem item(QUrl::fromLocalFile(path));
        EXPECT_EQ(thumbnail(cache, item, 64), std::nullopt) << path.toStdString();
        // The key must not be in the iconOnly set, or the second request would be answered from
        // there and the file would never be tried again.
        EXPECT_FALSE(cache.iconOnly().contains(ThumbnailCache::key(item, 64))) << path.toStdString();
        EXPECT_EQ(thumbnail(cache, item, 64), std::nullopt) << path.toStdString();
    }
    EXPECT_TRUE(cache.cache().isEmpty());
}

// A named pipe that calls itself a photo, a document or a video has no
// picture: each request comes back by itself, and no decoding thread is
// left waiting for a writer, so the program can still end. (A reader left
// waiting is let go afterwards, so that a failure ends instead of hanging.)
TEST_F(ThumbnailFilesTest, NamedPipesGetNoThumbnailAndKeepNoThreadWaiting)
{
    QStringList pipes;
    for (const QString name : {"photo.jpg", "paper.pdf", "clip.mp4", "scan"}) {
        pipes << temp / name;
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipes.back()).constData(), 0600), 0);
    }
    // The outer optional says whether an answer came, the inner one whether it holds a picture.
    // The vector has its full size from the start, so the references used by the callbacks stay
    // valid.
    std::vector<std::optional<std::optional<QImage>>> answers(size_t(pipes.size()));
    std::vector<QCoro::Task<>> requests;
    for (qsizetype index = 0; index < pipes.size(); ++index) {
        requests.push_back(cache.thumbnail(FileItem(QUrl::fromLocalFile(pipes[index])), 128)
                               .then([&answers, index](std::optional<QImage> image) {
                                   answers[size_t(index)] = std::move(image);
                               }));
    }
    const auto allAnswered = [&] {
        return std::all_of(answers.begin(), answers.end(), [](const auto& answer) { return answer.has_value(); });
    };
    QElapsedTimer clock;
    clock.start();
    while (!allAnswered() && clock.elapsed() < 20'000)
        runEventLoop(20ms);
    // Taken before the rescue loop below, so answers that arrive only because a writer opened the
    // pipe still fail the test.
    const bool answeredInTime = allAnswered();
    while (!allAnswered() && clock.elapsed() < 60'000) {
        for (const QString& pipe : pipes) {
            // Opening for writing releases a reader blocked in open, and closing gives it end of
            // file. With O_NONBLOCK the call fails at once if the pipe has no reader, so the test
            // itself can't get stuck here.
            const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        runEventLoop(100ms);
    }
    EXPECT_TRUE(answeredInTime) << "a decoding thread waited on a pipe";
    // Needs an answer to be there and to be empty; a request that never came back fails as well.
    for (qsizetype index = 0; index < pipes.size(); ++index)
        EXPECT_TRUE(answers[size_t(index)] && !*answers[size_t(index)]) << pipes[index].toStdString();
    EXPECT_TRUE(cache.cache().isEmpty());
}

} // namespace
