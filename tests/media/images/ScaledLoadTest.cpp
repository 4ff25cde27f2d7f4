/*
 * Loads pictures with and without a limit on the longer side and checks the size that results,
 * after any EXIF rotation.
 */
#include "media/images/ImageConvert.h"

#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tarnwick::ImageConvert {
namespace {

using ScaledLoadTest = test::TempFolderTest;

TEST_F(ScaledLoadTest, LargePicturesAreReadScaledAndUpright)
{
    // Orientation 6 is a quarter turn, so 4000 × 3000 becomes 3000 × 4000 and then 192 × 256. The
    // short side is cut, not rounded: 100 × 256 / 1000 = 25.6 gives 25. Smaller pictures keep
    // their size.
    const struct {
        const char* name;
        QByteArray content;
        std::optional<int> side;
        QSize size;
    } table[] = {
        {"turned.jpg", test::jpegWithExif(4000, 3000, Qt::red, 6, std::nullopt), 256, QSize(192, 256)},
        {"turned-whole.jpg", test::jpegWithExif(400, 300, Qt::red, 6, std::nullopt), std::nullopt, QSize(300, 400)},
        {"wide.png", test::solidPicture(1000, 100, Qt::blue, "png"), 256, QSize(256, 25)},
        {"small.png", test::solidPicture(40, 30, Qt::blue, "png"), 256, QSize(40, 30)},
        {"tall.tiff", test::solidPicture(300, 900, Qt::green, "tiff"), 256, QSize(85, 256)},
    };
    for (const auto& row : table) {
        const LoadedImage loaded = loadImage(fileURL(temp.file(row.name, row.content)), row.side);
        EXPECT_EQ(loaded.image.size(), row.size) << row.name;
    }
}

} // namespace
} // namespace tarnwick::ImageConvert
