#include "platform/thumbnails/ThumbnailGenerator.h"

#include "platform/process/ProcessRunner.h"
#include "support/CaseCopy.h"
#include "support/ChildRun.h"
#include "support/PeakMemory.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kMiB = qint64(1) << 20;

// AddressSanitizer keeps freed memory in quarantine (256 MiB at most) before
// it reuses it, so a sanitizer build's peak holds that much more.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kAllocatorSlack = 256 * kMiB;
#else
constexpr qint64 kAllocatorSlack = 0;
#endif

// A JPEG of a few hundred bytes whose header declares `side` × `side`
// pixels: its data breaks off after the first blocks.
QByteArray jpegDeclaring(int side)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    // The baseline frame header: marker, length, precision, height, width.
    bytes[frame + 5] = char(side >> 8);
    bytes[frame + 6] = char(side & 0xFF);
    bytes[frame + 7] = char(side >> 8);
    bytes[frame + 8] = char(side & 0xFF);
    return bytes;
}

QString helperProgram()
{
    return QStringLiteral(TARNWICK_THUMBNAILER);
}

class ThumbnailGeneratorTest : public TempFolderTest {
protected:
    // Makes `count` pictures at once in a child process, one thread each,
    // and answers the outcomes and how far the child's resident memory rose
    // above what it held before. The child decodes through Qt's readers,
    // which take Qt's own locks: forked from a program that earlier cases
    // left with threads of their own (the bus connection's, the network
    // access manager's, a pool's), it could inherit one of those locks held
    // for good. So a case that calls this runs alone in a fresh copy of the
    // program, which has no other thread when it forks.
    struct SideBySide {
        std::vector<ThumbnailGenerator::Outcome> outcomes;
        qint64 peakRise = 0;
    };

    static SideBySide generateSideBySide(const QStringList& paths, int edge)
    {
        // Qt's picture readers and the content types are loaded here, so
        // the child only decodes.
        const QTemporaryDir warmUpFolder;
        const QString warmUp = warmUpFolder.filePath(QStringLiteral("warm-up.png"));
        QImage(4, 4, QImage::Format_RGB32).save(warmUp);
        ThumbnailGenerator::system()->generate(warmUp, edge);

        const std::optional<QByteArray> answer = runInChild(
            [&] {
                QFile reset(QStringLiteral("/proc/self/clear_refs"));
                if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
                    return QByteArray("no reset");
                reset.close();
                const qint64 before = processStatusBytes("VmRSS");
                std::vector<ThumbnailGenerator::Outcome> outcomes(size_t(paths.size()));
                std::vector<std::thread> threads;
                for (qsizetype index = 0; index < paths.size(); ++index) {
                    threads.emplace_back([&, index] {
                        outcomes[size_t(index)] = ThumbnailGenerator::system()->generate(paths[index], edge).outcome;
                    });
                }
                for (std::thread& thread : threads)
                    thread.join();
                QByteArray report = QByteArray::number(processStatusBytes("VmHWM") - before);
                for (const ThumbnailGenerator::Outcome outcome : outcomes)
                    report += ' ' + QByteArray::number(int(outcome));
                return report;
            },
            {.time = 110s, .moreAddressSpace = quint64(3) << 30});
        SideBySide result;
        if (!answer) {
            ADD_FAILURE() << "the child making the pictures crashed or did not end";
            return result;
        }
        const QList<QByteArray> fields = answer->split(' ');
        if (fields.size() != paths.size() + 1) {
            ADD_FAILURE() << answer->toStdString();
            return result;
        }
        result.peakRise = fields.first().toLongLong();
        for (qsizetype index = 1; index < fields.size(); ++index)
            result.outcomes.push_back(ThumbnailGenerator::Outcome(fields[index].toInt()));
        return result;
    }
};

// A few hundred bytes that declare 60000 × 60000 pixels are decoded by the
// helper under its limits, never in the program side by side; the picture
// the reader would invent for the missing data is no thumbnail.
TEST_F(ThumbnailGeneratorTest, TinyPicturesDeclaringHugeSizesTakeNoMemoryHereAndGiveNoPicture)
{
    if (test::ranInFreshCopy())
        return;
    const QByteArray tiny = jpegDeclaring(60000);
    ASSERT_LT(tiny.size(), 2048);
    for (const int count : {8, 16}) {
        QStringList paths;
        for (int index = 0; index < count; ++index)
            paths << temp.file(QStringLiteral("%1/huge-%2.jpg").arg(count).arg(index), tiny);
        const SideBySide made = generateSideBySide(paths, 256);
        EXPECT_LE(made.peakRise, ThumbnailGenerator::kDecodingBudget + 100 * kMiB + kAllocatorSlack)
            << count << " pictures: " << made.peakRise / kMiB << " MiB";
        for (const ThumbnailGenerator::Outcome outcome : made.outcomes)
            EXPECT_EQ(outcome, ThumbnailGenerator::Outcome::failed) << count << " pictures";
    }
}

// Real pictures whose decodes each take a good part of the budget all get
// their thumbnails, a few at a time.
TEST_F(ThumbnailGeneratorTest, LargePicturesDecodedSideBySideShareOneBudget)
{
    if (test::ranInFreshCopy())
        return;
    // TIFF is read whole before it is scaled: 144 MiB a picture.
    {
        QImage image(6000, 6000, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QImageWriter writer(temp / "large.tif", "tiff");
        writer.setCompression(1); // LZW
        ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    }
    QStringList paths;
    for (int index = 0; index < 16; ++index) {
        const QString path = temp / QStringLiteral("large-%1.tif").arg(index);
        ASSERT_TRUE(QFile::copy(temp / "large.tif", path));
        paths << path;
    }
    const SideBySide made = generateSideBySide(paths, 256);
    EXPECT_LE(made.peakRise, ThumbnailGenerator::kDecodingBudget + 100 * kMiB + kAllocatorSlack)
        << made.peakRise / kMiB << " MiB";
    ASSERT_EQ(made.outcomes.size(), 16U);
    for (const ThumbnailGenerator::Outcome outcome : made.outcomes)
        EXPECT_EQ(outcome, ThumbnailGenerator::Outcome::thumbnail);
}

// The helper program opens files by the same rule: a named pipe, whatever
// its name says, ends it at once with no picture.
TEST_F(ThumbnailGeneratorTest, TheHelperReadsNothingButRegularFiles)
{
    const QString pipe = temp / "pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString kind : {"pdf", "heif", "video", "image"}) {
        QElapsedTimer clock;
        clock.start();
        ProcessRunner::Options options;
        options.shouldStop = [&] { return clock.elapsed() > 20'000; };
        const ProcessRunner::Result result =
            ProcessRunner::run(helperProgram(), {kind, "64", "--", pipe}, options);
        EXPECT_EQ(result.status, 1) << kind.toStdString();
        EXPECT_TRUE(result.stdout.isEmpty()) << kind.toStdString();
        EXPECT_LT(clock.elapsed(), 20'000) << kind.toStdString() << " waited on the pipe";
    }
}

} // namespace
