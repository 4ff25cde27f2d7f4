/*
 * Checks reduceOffice from end to end on zip packages that the tests write and read back with
 * libarchive, so member order, names and contents can be compared. The media inside is made with
 * much to spare or with nothing left to gain, and the target is often a fraction of the package's
 * real size. A run ends in an Outcome naming a new file beside the source, or in a CompressError.
 * Comparing the folder listing afterwards catches work files left behind.
 */
#include "media/compressor/OfficeReduction.h"

#include "core/files/FileFormatting.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/FileSize.h"
#include "platform/files/NativePath.h"
#include "media/compressor/CompressFailure.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

// One entry of a package, used both to describe what to write and to hold what was read back. A
// plain file needs just the first two fields.
struct Member {
    QByteArray name;
    QByteArray content;
    mode_t type = AE_IFREG;
    QByteArray link{};  // for a link
};

// A zip package of `members` in order, deflated at the strongest level.
void writePackage(const QString& path, const QList<Member>& members)
{
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_set_options(writer, "zip:compression=deflate,zip:compression-level=9");
    // ASSERT leaves this helper alone; the test that called it carries on with the failure
    // recorded.
    ASSERT_EQ(archive_write_open_filename(writer, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const Member& member : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.name.constData());
        archive_entry_set_filetype(entry, member.type);
        archive_entry_set_perm(entry, 0644);
        if (member.type == AE_IFLNK)
            archive_entry_set_symlink(entry, member.link.constData());
        // The size belongs to the header, which is written before the data. A link has no data, so
        // it gets 0 and its target travels in the symlink field.
        archive_entry_set_size(entry, member.type == AE_IFREG ? member.content.size() : 0);
        archive_write_header(writer, entry);
        if (member.type == AE_IFREG)
            archive_write_data(writer, member.content.constData(), size_t(member.content.size()));
        archive_entry_free(entry);
    }
    // Closing writes the directory at the end of the zip, which readers need to find the members.
    archive_write_close(writer);
    archive_write_free(writer);
}

// The members of a zip package in order, with their contents.
QList<Member> readPackage(const QString& path)
{
    // A package that can't be opened comes back as an empty list, so a caller's check of the
    // member count fails before anything is indexed.
    QList<Member> members;
    archive* reader = archive_read_new();
    archive_read_support_format_zip(reader);
    if (archive_read_open_filename(reader, QFile::encodeName(path).constData(), 65536) != ARCHIVE_OK) {
        archive_read_free(reader);
        return members;
    }
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
        Member member{archive_entry_pathname(entry), {}};
        char buffer[65536];
        // A return of 0 marks the end of the member and a negative one an error; both end the
        // loop. Members longer than 65,536 bytes are joined from several reads.
        for (la_ssize_t got; (got = archive_read_data(reader, buffer, sizeof buffer)) > 0;)
            member.content.append(buffer, got);
        members.append(member);
    }
    archive_read_free(reader);
    return members;
}

// A photo-like picture: smooth colour with grain.
QImage photo(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QRandomGenerator random(5);
    // Red and green rise from 0 to 254 across the picture, while blue jumps between 90 and 149.
    // That noise is what keeps an encode at quality 100 large.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), int(random.bounded(60)) + 90));
    return picture;
}

QByteArray encoded(const QImage& picture, const char* format, int quality = -1)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(picture));
    return buffer.data();
}

// Bytes that no deflate makes smaller, as drawings and pictures are.
QByteArray dense(qsizetype length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    QRandomGenerator random(9);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

const Member kTypes{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"};
// Two thousand equal letters pack to almost nothing, so the text hardly adds to the package size
// from which targets are taken.
const Member kDocument{"word/document.xml", QByteArray("<w:document>") + QByteArray(2000, 'w') + "</w:document>"};

class OfficeReductionTest : public test::TempFolderTest {
protected:
    // Writing to a name again replaces the file, which lets the loops below reuse one package
    // name.
    QString package(const QString& name, const QList<Member>& members)
    {
        const QString path = temp / name;
        writePackage(path, members);
        return path;
    }

    Outcome reduce(const QString& source, qint64 target, bool lock, const std::function<void(double)>& progress = {},
                   const std::function<bool()>& isCancelled = {})
    {
        return reduceOffice(fileURL(source), target, std::nullopt, VideoCodec::h264, lock, progress, isCancelled);
    }

    // Folders and hidden entries are listed too, so a work folder with a leading dot would show.
    // Sorting by name gives the comparisons a fixed order.
    QStringList entries() const
    {
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
};

TEST(OfficeBudgetTest, HalfOfEverythingElseIsTakenOffAboveAFloor)
{
    // Half of the second number comes off the first: 2,000,000 − 500,000 = 1,500,000. With
    // 3,000,000 the result would be −500,000, so the floor of 50,000 holds instead. With 1,900,000
    // the subtraction gives 1,000,000 − 950,000, which is exactly 50,000.
    EXPECT_DOUBLE_EQ(officeBudget(2'000'000, 1'000'000), 1'500'000);
    EXPECT_DOUBLE_EQ(officeBudget(1'000'000, 3'000'000), 50'000);
    EXPECT_DOUBLE_EQ(officeBudget(1'000'000, 1'900'000), 50'000);
}

TEST_F(OfficeReductionTest, APackageWithoutPicturesOrVideoSaysWhy)
{
    struct Case {
        QList<Member> members;
        QString reason;
    };
    // The first package has no media at all, the second has media of a kind that isn't handled.
    // The message adds up the two drawings, 700,000 + 500,000 bytes; being dense, they weigh about
    // the same packed and unpacked.
    for (const Case& c :
         {Case{{kTypes, kDocument},
               u"there are no images or video inside to compress — only text and layout, which are already zipped. "
               "It can’t be made lighter here."_s},
          Case{{kTypes, {"ppt/media/image1.emf", dense(700'000)}, {"ppt/media/image2.emf", dense(500'000)}},
               u"no bitmap images or video inside — "_s + formatBytes(1'200'000)
                   + u" is vector graphics (EMF/WMF), which can’t be compressed here."_s}}) {
        const QString source = package(u"Deck.pptx"_s, c.members);
        const std::optional<CompressError> error = test::compressFailure([&] { reduce(source, 1000, false); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), u"Deck.pptx: "_s + c.reason);
        EXPECT_EQ(entries(), QStringList{u"Deck.pptx"_s});
    }
}

TEST_F(OfficeReductionTest, ALargePhotoIsRecompressedAndThePackageKeepsItsOrder)
{
    const QByteArray jpeg = encoded(photo({1600, 1200}), "jpeg", 100);
    const QList<Member> members{kTypes, kDocument, {"word/media/image1.jpg", jpeg},
                                {"word/media/image2.emf", QByteArray(3000, 'e')}};
    const QString source = package(u"Report.docx"_s, members);
    const qint64 before = fileSize(fileURL(source));
    const Outcome outcome = reduce(source, before / 4, false);
    EXPECT_EQ(outcome.url, fileURL(temp / u"Report (compressed).docx"_s));
    EXPECT_LT(outcome.after, before);
    EXPECT_EQ(outcome.after, fileSize(outcome.url));
    EXPECT_EQ(outcome.note, u"1 image recompressed inside the package, 1 vector graphic left as is"_s);
    const QList<Member> copy = readPackage(localPath(outcome.url));
    ASSERT_EQ(copy.size(), 4);
    // Other parts of an Office package refer to media by name, so a renamed picture would be lost
    // to the document even if its bytes were fine.
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(copy[index].name, members[index].name);
    EXPECT_EQ(copy[1].content, kDocument.content);
    EXPECT_EQ(copy[3].content, members[3].content);
    EXPECT_LT(copy[2].content.size(), jpeg.size());
    EXPECT_FALSE(QImage::fromData(copy[2].content).isNull());
    EXPECT_EQ(entries(), (QStringList{u"Report (compressed).docx"_s, u"Report.docx"_s}));
}

TEST_F(OfficeReductionTest, LockResolutionTouchesOnlyJpegAndKeepsEveryPixel)
{
    const QImage picture = photo({800, 600});
    struct Case {
        QByteArray member;
        QByteArray data;
        bool lock;
        bool changes;
    };
    // The rows cross two kinds of member with the lock. The .jpe one is re-encoded with the lock
    // on and left alone with it off; for the PNG it is the other way round.
    for (const Case& c : {Case{"word/media/photo.jpe", encoded(picture, "jpeg", 100), true, true},
                          Case{"word/media/photo.jpe", encoded(picture, "jpeg", 100), false, false},
                          Case{"word/media/chart.png", encoded(picture, "png"), true, false},
                          Case{"word/media/chart.png", encoded(picture, "png"), false, true}}) {
        const QString source = package(u"Report.docx"_s, {kTypes, kDocument, {c.member, c.data}});
        const qint64 before = fileSize(fileURL(source));
        std::optional<Outcome> outcome;
        const std::optional<CompressError> error = test::compressFailure([&] { outcome = reduce(source, before / 3, c.lock); });
        const QString what = QString::fromLatin1(c.member) + (c.lock ? u" locked"_s : u" unlocked"_s);
        if (!c.changes) {
            // Repacked at the level it was packed with, the package is no
            // smaller.
            ASSERT_TRUE(error) << what.toStdString();
            EXPECT_TRUE(error->message().startsWith(u"Report.docx: media inside is already compact ("_s));
            // Compared with c.lock and not with true: the advice has to be there when the lock is
            // on and absent when it is off.
            EXPECT_EQ(error->message().endsWith(u". With Lock resolution, PNG and TIFF inside stay untouched — turn "
                                                "it off to scale them down."_s),
                      c.lock)
                << error->message().toStdString();
            EXPECT_EQ(entries(), QStringList{u"Report.docx"_s});
            continue;
        }
        ASSERT_TRUE(outcome) << what.toStdString() << " " << error->message().toStdString();
        const QList<Member> copy = readPackage(localPath(outcome->url));
        ASSERT_EQ(copy.size(), 3);
        const QImage inside = QImage::fromData(copy[2].content);
        ASSERT_FALSE(inside.isNull()) << what.toStdString();
        if (c.lock) {
            EXPECT_EQ(inside.size(), picture.size()) << what.toStdString();
        }
        EXPECT_TRUE(outcome->note.startsWith(u"1 image recompressed inside the package"_s));
        // Under the lock either ending will do, as lowering quality may or may not reach a third
        // of the package size. Without the lock neither may appear.
        EXPECT_EQ(outcome->note.endsWith(u" · full resolution kept"_s) || outcome->note.endsWith(u"target not reached"_s),
                  c.lock);
        // The next rounds use the same source name. A result left here would spoil their listing
        // check and push a later result to a numbered name.
        QFile::remove(localPath(outcome->url));
    }
}

TEST_F(OfficeReductionTest, APackageThatUnpacksFarBeyondItsSizeIsRefused)
{
    // 50 MB of one byte packs into a few dozen kilobytes.
    const QString source = package(u"Report.docx"_s, {kTypes, {"word/media/bomb.bmp", QByteArray(50'000'000, 'x')}});
    // Deflate reaches about 1,032 to 1 at best, so 50,000,000 bytes still take roughly 48 KB.
    const std::optional<CompressError> error = test::compressFailure([&] { reduce(source, 1000, false); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), u"Report.docx: it unpacks to far more than its own size, so it isn’t opened."_s);
    EXPECT_EQ(entries(), QStringList{u"Report.docx"_s});
}

TEST_F(OfficeReductionTest, LinksAndNamesLeadingOutsideRefuseThePackage)
{
    const QByteArray jpeg = encoded(photo({400, 300}), "jpeg", 100);
    // The first two packages also hold an ordinary picture. The whole package has to be refused,
    // not just the one member skipped.
    for (const QList<Member>& members :
         {QList<Member>{kTypes, {"word/media/key.jpg", {}, AE_IFLNK, "/root/.ssh/id_rsa"}, {"word/media/a.jpg", jpeg}},
          QList<Member>{kTypes, {"../x.jpg", jpeg}, {"word/media/a.jpg", jpeg}},
          QList<Member>{kTypes, {"/etc/x.jpg", jpeg}}}) {
        const QString source = package(u"Report.docx"_s, members);
        const std::optional<CompressError> error = test::compressFailure([&] { reduce(source, 1000, false); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), u"Report.docx: the package holds a link or a name that leads outside it, so it "
                                    "isn’t opened."_s);
        EXPECT_EQ(entries(), QStringList{u"Report.docx"_s});
    }
    // This is where ../x.jpg would land if it were unpacked from a folder directly inside temp.
    EXPECT_FALSE(QFile::exists(temp / u"x.jpg"_s));
}

TEST_F(OfficeReductionTest, AVideoInsideIsReducedInItsPlaceAndProgressIsCapped)
{
    const QString clip = temp / u"clip.m4v"_s;
    // Quantiser 0 makes x264 encode without loss, so one second of video is large and has much to
    // give. The container is named outright and not left to the .m4v suffix.
    ASSERT_TRUE(test::makeWithFfmpeg(clip, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=640x360:rate=25:duration=1"_s,
                                            u"-c:v"_s, u"libx264"_s, u"-qp"_s, u"0"_s, u"-pix_fmt"_s, u"yuv420p"_s,
                                            u"-f"_s, u"mp4"_s}));
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray video = file.readAll();
    file.remove();
    const QByteArray jpeg = encoded(photo({1200, 900}), "jpeg", 100);
    const QString source = package(u"Deck.pptx"_s, {kTypes, {"ppt/media/image1.jpg", jpeg},
                                                    {"ppt/media/image2.jpg", jpeg}, {"ppt/media/media1.m4v", video}});
    // Takes the usual result name, so the run has to move on to a numbered one and leave this file
    // in the folder.
    temp.file(u"Deck (compressed).pptx"_s, "someone else's");
    const qint64 before = fileSize(fileURL(source));
    QList<double> seen;
    const Outcome outcome = reduce(source, before / 5, false, [&](double fraction) { seen.append(fraction); });
    EXPECT_EQ(outcome.url, fileURL(temp / u"Deck (compressed) 2.pptx"_s));
    EXPECT_EQ(outcome.note, u"2 images, 1 video recompressed inside the package"_s);
    const QList<Member> copy = readPackage(localPath(outcome.url));
    ASSERT_EQ(copy.size(), 4);
    EXPECT_EQ(copy[3].name, "ppt/media/media1.m4v");
    EXPECT_LT(copy[3].content.size(), video.size());
    ASSERT_GE(seen.size(), 4);
    // There are three media files, yet the first reports go in ninths, so progress isn't simply
    // files done out of three: the third report stands at 0.33, not at 1.
    EXPECT_EQ(seen.mid(0, 3), (QList<double>{1.0 / 9, 2.0 / 9, 3.0 / 9}));
    EXPECT_EQ(seen.last(), 1.0);
    // The last value is left out: 1.0 marks the finished package, and earlier reports have to stay
    // at or below 0.95.
    for (qsizetype index = 0; index + 1 < seen.size(); ++index)
        EXPECT_LE(seen[index], 0.95);
    EXPECT_EQ(entries(), (QStringList{u"Deck (compressed) 2.pptx"_s, u"Deck (compressed).pptx"_s, u"Deck.pptx"_s}));
}

TEST_F(OfficeReductionTest, ACancelBeforeAMediaFileLeavesNothing)
{
    const QByteArray jpeg = encoded(photo({800, 600}), "jpeg", 100);
    const QString source = package(u"Report.docx"_s, {kTypes, {"word/media/a.jpg", jpeg}, {"word/media/b.jpg", jpeg}});
    int asked = 0;
    int visited = 0;
    const std::optional<CompressError> error = test::compressFailure([&] {
        // Answers no to the first question, and yes to a later one once a progress report has come
        // in. The run thus gets past its start and is stopped with media still to do.
        reduce(source, 1000, false, [&](double) { ++visited; }, [&] { return ++asked > 1 && visited >= 1; });
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), CompressError::Reason::cancelled);
    EXPECT_EQ(visited, 1);
    EXPECT_EQ(entries(), QStringList{u"Report.docx"_s});
}

} // namespace
} // namespace tarnwick::Compressor
