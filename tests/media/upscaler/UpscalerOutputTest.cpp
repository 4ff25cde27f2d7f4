/*
 * Checks which format an upscaled picture is written in, given the source's file name and the
 * width and height passed with it. The files themselves needn't exist, as the rows give just a
 * name below /p/.
 */
#include "media/upscaler/UpscalerOutput.h"
#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

namespace tarnwick::Upscaler {
namespace {

TEST(UpscalerOutputTest, JpegAndTiffStayWebPStaysBelowItsLimitAndTheRestBecomesPng)
{
    // Both sides count separately for WebP: 16383 × 16383 stays, while 100 × 16384 becomes PNG
    // despite its far smaller area. The upper-case JPE row keeps the ending's case from mattering.
    const struct {
        const char* name;
        qint64 width;
        qint64 height;
        ImageFormat::Value format;
    } table[] = {
        {"a.jpg", 40000, 30000, ImageFormat::jpeg}, {"a.JPE", 10, 10, ImageFormat::jpeg},
        {"a.tiff", 20000, 10, ImageFormat::tiff},   {"a.webp", 8000, 6000, ImageFormat::webp},
        {"a.webp", 16383, 16383, ImageFormat::webp}, {"a.webp", 16384, 8000, ImageFormat::png},
        {"a.webp", 100, 16384, ImageFormat::png},   {"a.png", 10, 10, ImageFormat::png},
        {"a.psd", 10, 10, ImageFormat::png},        {"a.heic", 10, 10, ImageFormat::png},
        {"a.cr2", 10, 10, ImageFormat::png},        {"a", 10, 10, ImageFormat::png},
    };
    for (const auto& row : table)
        EXPECT_EQ(outputFormat(fileURL(QStringLiteral("/p/") + QString::fromUtf8(row.name)), row.width, row.height),
                  row.format)
            << row.name << " " << row.width << "x" << row.height;
}

} // namespace
} // namespace tarnwick::Upscaler
