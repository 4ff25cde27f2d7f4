/*
 * Writes JPEG and TIFF files from generated samples, changes the metadata of finished pictures and
 * builds ICC profiles in memory. setExif() and embedProfile() reopen a picture through Exiv2, so
 * it has to be written first; the profile functions return bytes that embedProfile() can take.
 * withEmptyGpsDirectory() instead works on the bytes of a JPEG and touches no file.
 */
#include "support/StillPictures.h"

#include "platform/files/NativePath.h"

#include <QFile>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <lcms2.h>
#include <tiffio.h>

#include <cstdio>
// libjpeg's header needs the size type and FILE declared before it.
#include <jpeglib.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tarnwick::test {
namespace {

// Exiv2 returns a different smart pointer type depending on its version; release() exists on both,
// so the callers see one type. A file it cannot open throws, which the callers turn into a test
// failure.
std::unique_ptr<Exiv2::Image> opened(const QString& path)
{
    return std::unique_ptr<Exiv2::Image>(Exiv2::ImageFactory::open(nativePath(path).toStdString()).release());
}

// The profile's bytes, with `description` as its description; the profile
// is closed.
QByteArray described(cmsHPROFILE profile, const char* description)
{
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsUInt32Number size = 0;
    // Without a buffer this call only reports the size; the second one fills the bytes.
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

QByteArray profileWith(const cmsCIExyYTRIPLE& primaries, const char* description)
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    // The sRGB curve: a gamma of 2.4 with a linear toe.
    const cmsFloat64Number parameters[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    // Type 4 is (aX + b)^g from d upwards and cX below, with the parameters in the order g, a, b,
    // c, d. At the join, X = 0.04045, both sides give about 0.00313.
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, parameters);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return described(profile, description);
}

// Lowest byte first: 0x8825 in 2 bytes becomes 25 88.
void appendLittle(QByteArray& bytes, quint32 value, int size)
{
    for (int index = 0; index < size; ++index)
        bytes.append(char((value >> (8 * index)) & 0xFF));
}

} // namespace

bool writeJpegRows(const QString& path, int width, int height, const JpegForm& form,
                   const std::function<void(int y, unsigned char* samples)>& fill)
{
    FILE* file = std::fopen(nativePath(path).constData(), "wb");
    EXPECT_TRUE(file) << path.toStdString();
    if (!file)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // Has to be in place before jpeg_create_compress(), which already reports its errors through
    // it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = form.components;
    info.in_color_space = form.components == 1 ? JCS_GRAYSCALE : form.components == 4 ? JCS_CMYK : JCS_RGB;
    // Chooses the stored colour space from in_color_space, so it comes after that field and before
    // the settings below, which it would overwrite.
    jpeg_set_defaults(&info);
    if (form.ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    info.density_unit = 0;
    jpeg_set_quality(&info, form.quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One buffer serves all rows: `fill` has to set width × components samples, or the row before
    // shows through.
    std::vector<JSAMPLE> row(size_t(width) * size_t(form.components));
    for (int y = 0; y < height; ++y) {
        fill(y, row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing flushes the last buffered bytes, so a full disk may show only here.
    return std::fclose(file) == 0;
}

bool writeJpeg(const QString& path, int width, int height, int components)
{
    return writeJpegRows(path, width, height, {components, 90, false}, [&](int y, unsigned char* samples) {
        // A ramp that shifts by one sample each row and wraps at 256: sample 255 of row 2 is 257 %
        // 256 = 1.
        for (size_t at = 0; at < size_t(width) * size_t(components); ++at)
            samples[at] = JSAMPLE((at + size_t(y)) % 256);
    });
}

bool writeTiffPages(const QString& path, int pages, int width, int height)
{
    TIFF* tiff = TIFFOpen(nativePath(path).constData(), "w");
    EXPECT_TRUE(tiff) << path.toStdString();
    if (!tiff)
        return false;
    std::vector<unsigned char> row(size_t(width) * 3, 128);
    bool written = true;
    for (int page = 0; page < pages; ++page) {
        // TIFFWriteDirectory() below ends a page and begins an empty directory, so each page needs
        // its tags again.
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, uint32_t(FILETYPE_PAGE));
        // Pages count from 0: the last of three is 2 of 3.
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, uint16_t(page), uint16_t(pages));
        for (int y = 0; y < height; ++y)
            written = written && TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) == 1;
        written = written && TIFFWriteDirectory(tiff) == 1;
    }
    TIFFClose(tiff);
    EXPECT_TRUE(written);
    return written;
}

bool setExif(const QString& path, const QList<std::pair<const char*, QString>>& entries)
{
    try {
        const std::unique_ptr<Exiv2::Image> image = opened(path);
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        // Creates the entry when it is missing and replaces its value otherwise; other entries
        // stay, as the data was read from the file first.
        for (const auto& [key, value] : entries)
            exif[key].setValue(value.toStdString());
        image->setExifData(exif);
        image->writeMetadata();
        return true;
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
        return false;
    }
}

bool embedProfile(const QString& path, const QByteArray& profile)
{
    try {
        const std::unique_ptr<Exiv2::Image> image = opened(path);
        // writeMetadata() writes back what the image object holds, so Exif that had not been read
        // would be lost from the file.
        image->readMetadata();
        Exiv2::DataBuf bytes(reinterpret_cast<const Exiv2::byte*>(profile.constData()), long(profile.size()));
        image->setIccProfile(bytes);
        image->writeMetadata();
        return true;
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
        return false;
    }
}

QByteArray srgbProfile(const char* description)
{
    return profileWith({{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}}, description);
}

QByteArray displayP3Profile(const char* description)
{
    // Only red and green differ from srgbProfile(); the blue primary, white point and curve are
    // the same.
    return profileWith({{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}}, description);
}

QByteArray labProfile(const char* description)
{
    // The null white point stands for lcms2's default, D50.
    return described(cmsCreateLab4Profile(nullptr), description);
}

QByteArray withEmptyGpsDirectory(const QByteArray& jpeg)
{
    // A little-endian TIFF header, IFD0 with the one GPS pointer entry and
    // no next directory, then the GPS directory: no entries, no next.
    QByteArray tiff("II*\0", 4);
    // Offsets count from the start of the TIFF header. IFD0 starts at 8, right after it, and takes
    // 2 bytes for the count, 12 for the entry and 4 for the next offset, so the GPS directory
    // starts at 8 + 18 = 26.
    appendLittle(tiff, 8, 4);
    appendLittle(tiff, 1, 2);
    appendLittle(tiff, 0x8825, 2);  // GPSInfo
    appendLittle(tiff, 4, 2);       // LONG
    appendLittle(tiff, 1, 4);
    appendLittle(tiff, 26, 4);      // where the GPS directory starts
    appendLittle(tiff, 0, 4);
    appendLittle(tiff, 0, 2);
    appendLittle(tiff, 0, 4);
    // The explicit length keeps both zero bytes; without it the text would end at the first.
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // A JPEG segment length is big-endian and counts its own two bytes: the body is 6 + 32 = 38
    // bytes, so 40 is written, as 00 28.
    segment.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF)).append(body);
    // The first two bytes are the start-of-image marker, which has to stay in front; the new
    // segment goes before all others.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace tarnwick::test
