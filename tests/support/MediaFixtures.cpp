/*
 * Makes pictures, videos and sounds for tests, and measures what a sound file decodes to. Pictures
 * are encoded in memory by Qt, with an EXIF block from libexif spliced in where wanted; ffmpeg and
 * ffprobe run as child processes that are waited for. Problems are recorded as GoogleTest failures
 * on the spot, so a caller that gets false or an empty optional need not report them again. The
 * functions that return picture bytes do so even after such a failure.
 */
#include "support/MediaFixtures.h"

#include "support/KeptMedia.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>

#include <gtest/gtest.h>
#include <libexif/exif-data.h>

#include <cstdlib>
#include <cstring>

namespace tarnwick::test {

QByteArray solidPicture(int width, int height, QColor colour, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return encodedPicture(image, format);
}

QByteArray encodedPicture(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format;
    return buffer.data();
}

QByteArray jpegWithExif(int width, int height, QColor colour, int orientation,
                        const std::optional<QByteArray>& dateTimeOriginal)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return jpegWithExif(picture, orientation, dateTimeOriginal);
}

QByteArray jpegWithExif(const QImage& picture, int orientation, const std::optional<QByteArray>& dateTimeOriginal)
{
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* turn = exif_entry_new();
    // The entry joins its directory before it is initialised, because libexif takes the byte order
    // from the data the entry belongs to. The directory holds a reference of its own, so the one
    // from exif_entry_new is given back below.
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], turn);
    exif_entry_initialize(turn, EXIF_TAG_ORIENTATION);
    exif_set_short(turn->data, EXIF_BYTE_ORDER_INTEL, ExifShort(orientation));
    exif_entry_unref(turn);
    if (dateTimeOriginal) {
        ExifEntry* taken = exif_entry_new();
        exif_content_add_entry(exif->ifd[EXIF_IFD_EXIF], taken);
        exif_entry_initialize(taken, EXIF_TAG_DATE_TIME_ORIGINAL);
        // libexif sizes this entry for 19 characters ("YYYY:MM:DD HH:MM:SS") and a closing zero,
        // 20 bytes. Text of another length fails the test, and taking the smaller size keeps the
        // copy inside both buffers.
        EXPECT_EQ(size_t(taken->size), size_t(dateTimeOriginal->size() + 1));
        std::memcpy(taken->data, dateTimeOriginal->constData(), std::min(size_t(taken->size), size_t(dateTimeOriginal->size() + 1)));
        exif_entry_unref(taken);
    }
    unsigned char* block = nullptr;
    unsigned int length = 0;
    exif_data_save_data(exif, &block, &length);
    exif_data_unref(exif);
    const QByteArray exifBlock(reinterpret_cast<const char*>(block), int(length));
    std::free(block);

    // The APP1 segment goes right after the start-of-image marker.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "jpeg").write(picture));
    const QByteArray jpeg = buffer.data();
    QByteArray segment("\xFF\xE1", 2);
    // The length counts its own two bytes but not the marker, and goes high byte first whatever
    // the order inside the EXIF block: a block of 300 bytes gives 302, written as 0x01 0x2E.
    const int segmentLength = int(exifBlock.size()) + 2;
    segment.append(char(segmentLength >> 8)).append(char(segmentLength & 0xFF)).append(exifBlock);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

bool writeUndecodableCopy(const QString& path, const QString& copy)
{
    QFile video(path);
    if (!video.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return false;
    }
    const QByteArray bytes = video.readAll();
    // A box starts with four bytes of size, then its type, so it begins four bytes before the
    // name. A missing name gives -1 - 4 = -5, which the next check refuses.
    const qsizetype box = bytes.indexOf("mdat") - 4;
    if (box <= 0) {
        ADD_FAILURE() << path.toStdString() << " has no media box";
        return false;
    }
    const auto* size = reinterpret_cast<const uchar*>(bytes.constData() + box);
    // The size is big-endian and includes the 8-byte header: a box at 40 with size 256 ends at
    // 296, and the 248 bytes from 48 on are zeroed.
    const qsizetype end = box + ((qsizetype(size[0]) << 24) | (size[1] << 16) | (size[2] << 8) | size[3]);
    if (end > bytes.size()) {
        ADD_FAILURE() << path.toStdString() << ": the media box runs past the end";
        return false;
    }
    QFile out(copy);
    // The copy keeps the source's length, so the offsets by which the container finds its samples
    // still hold.
    const QByteArray zeroed = bytes.left(box + 8) + QByteArray(end - box - 8, '\0') + bytes.mid(end);
    if (!out.open(QIODevice::WriteOnly) || out.write(zeroed) != zeroed.size()) {
        ADD_FAILURE() << "cannot write " << copy.toStdString();
        return false;
    }
    return true;
}

bool makeWithFfmpeg(const QString& path, const QStringList& arguments)
{
    const auto make = [&arguments](const QString& into) {
        QProcess process;
        // The target goes last, after the caller's arguments, and -y lets ffmpeg replace a file
        // already there instead of asking.
        process.start("ffmpeg", QStringList{"-v", "error", "-y"} + arguments + QStringList{into});
        if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            ADD_FAILURE() << "ffmpeg could not make " << into.toStdString() << ": "
                          << process.readAllStandardError().toStdString();
            return false;
        }
        return true;
    };
    return KeptMedia::isRecipe(arguments, path) ? KeptMedia::copyKept(KeptMedia::buildTreeFolder(), path, arguments, make) : make(path);
}

std::optional<PlayedSound> playWithFfmpeg(const QString& path)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                            "stream=codec_name,sample_rate,channels", "-of", "default=nw=1", path});
    if (!probe.waitForFinished(60'000) || probe.exitCode() != 0) {
        ADD_FAILURE() << "ffprobe could not read " << path.toStdString() << ": "
                      << probe.readAllStandardError().toStdString();
        return std::nullopt;
    }
    PlayedSound sound;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == "codec_name")
            sound.codec = value;
        else if (key == "sample_rate")
            sound.sampleRate = value.toInt();
        else if (key == "channels")
            sound.channels = value.toInt();
    }
    // Without a sound track ffprobe can still exit with 0 and print nothing; the fields left at
    // their defaults then give it away.
    if (sound.codec.isEmpty() || sound.sampleRate <= 0) {
        ADD_FAILURE() << path.toStdString() << " holds no sound track ffprobe reads";
        return std::nullopt;
    }
    // Every sample decoded, as one channel of 16 bits at the track's rate.
    QProcess decode;
    decode.start("ffmpeg", {"-v", "error", "-xerror", "-i", path, "-map", "0:a:0", "-ac", "1", "-f", "s16le", "-"});
    if (!decode.waitForFinished(60'000) || decode.exitStatus() != QProcess::NormalExit || decode.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg could not decode " << path.toStdString() << ": "
                      << decode.readAllStandardError().toStdString();
        return std::nullopt;
    }
    // An exit code of 0 is not enough: at this log level, anything on the error stream counts as a
    // failed decoding.
    const QByteArray complaints = decode.readAllStandardError().trimmed();
    if (!complaints.isEmpty()) {
        ADD_FAILURE() << "ffmpeg complained decoding " << path.toStdString() << ": " << complaints.toStdString();
        return std::nullopt;
    }
    // Two bytes a sample on one channel: 88200 bytes at 44100 Hz are 1 second.
    sound.decodedSeconds = double(decode.readAllStandardOutput().size()) / 2 / sound.sampleRate;
    return sound;
}

} // namespace tarnwick::test
