/*
 * Checks which requests to the icon cache share an icon and what that icon looks like under
 * different themes. Equal QIcon cache keys show that two requests got the same icon, while
 * comparing rendered pixels shows what it draws or whether it is the desktop's own. The cache
 * comes from IconCache::shared() instead of being built for each test, so no test should count on
 * finding it empty. Theme and appearance must be set before an icon is requested, because both
 * influence the answer.
 */
#include "ArtworkImages.h"
#include "core/artwork/IconCache.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "platform/desktop/WorkspaceIcons.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

namespace tarnwick {
namespace {

using test::hex;
using test::near;

class IconCacheTest : public test::CurrentThemeTest {
protected:
    // The icon theme is chosen first, so that the QIcon::fromTheme calls used for comparison have
    // a theme to look names up in.
    void SetUp() override
    {
        WorkspaceIcons::useIconTheme();
        Theme::setDark(false);
    }

    // The id has to name a built-in theme, because the result is dereferenced without a check.
    static void useBuiltIn(const char* id) { use(*ThemeSpec::builtIn(QString::fromLatin1(id))); }
    FileItem item(const QString& path) const { return FileItem(fileURL(path)); }
    // At the default side of 100, pixel positions can be read as percentages of the icon's side.
    static QImage rendered(const QIcon& icon, int side = 100) { return icon.pixmap(QSize(side, side)).toImage(); }

    IconCache& cache = IconCache::shared();
    test::TempFolder temp;
};

TEST_F(IconCacheTest, IconsHaveTheSizeOfTheirBucket)
{
    const FileItem file = item(temp.file("notes.txt", "x"));
    // One theme that draws its icons and one that takes them from the desktop, so both kinds of
    // icon must report the bucket's size.
    for (const char* theme : {"instrument", "graphite"}) {
        useBuiltIn(theme);
        struct Case {
            double size;
            int bucket;
        };
        // A size goes up to the next bucket, 16 to 32 and 33 to 48, and one beyond the largest is
        // held at 512. icon gets the raw size here, folderIcon the bucket itself.
        for (const Case c : {Case{16, 32}, Case{33, 48}, Case{600, 512}}) {
            for (const QIcon& icon : {cache.icon(file, false, c.size), cache.folderIcon(c.bucket, false)}) {
                ASSERT_EQ(icon.availableSizes(), QList<QSize>{QSize(c.bucket, c.bucket)}) << theme << " " << c.size;
                EXPECT_EQ(icon.pixmap(icon.availableSizes().front()).size(), QSize(c.bucket, c.bucket));
            }
        }
    }
    useBuiltIn("instrument");
    // 50 units at a pixel ratio of 2 need 100 real pixels, far more than the 32 of the bucket. At
    // 100 the tile's edge covers 4 to 10, so pixel 7 is pure edge and 15 pure tile only if the
    // icon was painted afresh at that size.
    const QPixmap sharp = cache.icon(file, false, 16).pixmap(QSize(50, 50), 2.0);
    EXPECT_EQ(sharp.size(), QSize(100, 100)) << "painted at the destination's pixel ratio";
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    EXPECT_TRUE(near(sharp.toImage(), 15, 50, 0xF4F4F4)) << "the tile, not a scaled 32-pixel picture";
    EXPECT_TRUE(near(sharp.toImage(), 7, 50, 0xB3B3B3)) << "the edge";
}

TEST_F(IconCacheTest, FilesShareAnIconPerExtensionWhileApplicationsAndPackagesHaveTheirOwn)
{
    // Same extension in different case, with different names and contents: only the extension,
    // without regard to case, may decide which icon is shared.
    const FileItem upper = item(temp.file("a.JPG", "x"));
    const FileItem lower = item(temp.file("b.jpg", "y"));
    const FileItem png = item(temp.file("c.png", "z"));
    const FileItem trash = item(temp.file("trash.desktop", "[Desktop Entry]\nType=Application\nName=T\nIcon=user-trash\n"));
    const FileItem computer = item(temp.file("computer.desktop", "[Desktop Entry]\nType=Application\nIcon=computer\n"));
    const FileItem package = item(temp.folder("Thing.bundle"));
    const FileItem plainFolder = item(temp.folder("Plain"));
    // The key comparisons below mean something only if these items are recognised as applications
    // and a package, so the test stops here otherwise.
    ASSERT_TRUE(trash.isApplication && computer.isApplication && package.isPackage);
    for (const char* theme : {"instrument", "mono-flat", "bauhaus", "teenage", "graphite"}) {
        useBuiltIn(theme);
        EXPECT_EQ(cache.icon(upper, false, 64).cacheKey(), cache.icon(lower, false, 64).cacheKey()) << theme;
        EXPECT_NE(cache.icon(upper, false, 64).cacheKey(), cache.icon(png, false, 64).cacheKey()) << theme;
        EXPECT_NE(cache.icon(trash, false, 64).cacheKey(), cache.icon(computer, false, 64).cacheKey()) << theme;
        // Pixels are compared, not keys, since an icon fetched separately from the desktop theme
        // need not carry the cached icon's key.
        EXPECT_EQ(rendered(cache.icon(trash, false, 64)), rendered(QIcon::fromTheme("user-trash")))
            << theme << ": the application's own icon";
        EXPECT_EQ(rendered(cache.icon(package, false, 64)), rendered(QIcon::fromTheme("package-x-generic")))
            << theme << ": a package keeps the desktop's icon";
        EXPECT_EQ(cache.icon(plainFolder, false, 64).cacheKey(), cache.folderIcon(64, false).cacheKey()) << theme;
        // A bare URL must lead to the same shared folder icon as the FileItem does.
        EXPECT_EQ(cache.icon(fileURL(plainFolder.path()), 64).cacheKey(), cache.folderIcon(64, false).cacheKey()) << theme;
    }
}

TEST_F(IconCacheTest, DrawnStylesDrawTheKindAndTheClassicStyleAsksTheDesktop)
{
    const FileItem photo = item(temp.file("photo.jpg", "x"));
    useBuiltIn("graphite");
    EXPECT_EQ(rendered(cache.icon(photo, false, 64)), rendered(QIcon::fromTheme("image-x-generic")));
    EXPECT_EQ(rendered(cache.folderIcon(64, false)), rendered(QIcon::fromTheme("folder")))
        << "no folder symbol here: the desktop's folder icon";
    EXPECT_EQ(IconCache::symbolIcon("folder.fill", 0x123456, 64), std::nullopt);

    useBuiltIn("instrument");
    const QImage instrument = rendered(cache.icon(photo, false, 64));
    EXPECT_TRUE(near(instrument, 50, 50, 0xFF4F18)) << "the dial's dot " << hex(instrument, 50, 50);
    EXPECT_EQ(rendered(cache.icon(fileURL(photo.path()), 64)), instrument) << "a bare URL gets the same drawing";
    // Even under a theme that draws its own icons, a folder whose name ends in .app gets the
    // desktop's package icon when only its URL is given.
    const QString app = temp.folder("Tool.app");
    EXPECT_EQ(rendered(cache.icon(fileURL(app), 64)), rendered(QIcon::fromTheme("package-x-generic")));
}

TEST_F(IconCacheTest, TheAppearanceIsPartOfTheKeyAndDrawnIconsFollowIt)
{
    useBuiltIn("instrument");
    const FileItem file = item(temp.file("notes.txt", "x"));
    const QIcon light = cache.icon(file, false, 64);
    EXPECT_TRUE(near(rendered(light), 15, 50, 0xF4F4F4));
    Theme::setDark(true);
    const QIcon dark = cache.icon(file, false, 64);
    EXPECT_NE(dark.cacheKey(), light.cacheKey());
    // Only the key is kept, to be compared with that of the light folder icon requested next.
    const qint64 darkFolder = cache.folderIcon(64, false).cacheKey();
    Theme::setDark(false);
    EXPECT_NE(cache.folderIcon(64, false).cacheKey(), darkFolder);
    // Back to dark before painting. The icon requested in light now shows the tile as 0x242424 and
    // not 0xF4F4F4: the appearance separates the entries, but an icon does not hold on to the
    // colours of the time it was requested.
    Theme::setDark(true);
    EXPECT_TRUE(near(rendered(dark), 15, 50, 0x242424)) << hex(rendered(dark), 15, 50);
    EXPECT_TRUE(near(rendered(light), 15, 50, 0x242424)) << "colours are resolved when painted";
}

TEST_F(IconCacheTest, FolderTintsFollowTheStyleAndTheSelection)
{
    ThemeSpec bauhaus = *ThemeSpec::builtIn("bauhaus");
    bauhaus.glass = true;
    use(bauhaus);
    // Glass turns the selected folder to the muted yellow; without glass, further down, it is the
    // full 0xF2C230. Unselected folders use the theme's folder colour.
    EXPECT_EQ(IconCache::folderTint(true), 0xD9B45Au);
    EXPECT_EQ(IconCache::folderTint(false), Theme::folderTintRGB());
    const QImage selected = rendered(cache.folderIcon(96, true));
    // With a tolerance of 0 the painted body must have exactly the tint that folderTint reports.
    EXPECT_TRUE(near(selected, 50, 60, 0xD9B45A, 0)) << hex(selected, 50, 60);
    const QImage unselected = rendered(cache.folderIcon(96, false));
    EXPECT_TRUE(near(unselected, 50, 60, Theme::folderTintRGB(), 0)) << hex(unselected, 50, 60);
    bauhaus.glass = false;
    use(bauhaus);
    EXPECT_EQ(IconCache::folderTint(true), 0xF2C230u);

    ThemeSpec black = plainTheme();
    black.accent = 0x000000;
    black.flat = false;
    use(black);
    EXPECT_EQ(IconCache::folderTint(true), 0x1A1A1Au) << "25.5 rounds away from zero to 26";
    black.accent = 0x80FF0A;
    use(black);
    // 0x80 is 128, and 128 + 12.7 rounds to 141 or 0x8D; 0xFF has nowhere to go; 0x0A is 10, and
    // 10 + 24.5 rounds up to 35 or 0x23.
    EXPECT_EQ(IconCache::folderTint(true), 0x8DFF23u) << "each channel a tenth toward white";
    // The accent is left at 0x80FF0A, so a tint still made from it would come out as 0x8DFF23 and
    // not match the lightened folder colour.
    black.flat = true;
    use(black);
    const ThemeColor folder = Theme::folderTintRGB();
    // Lightens a single channel. The shifts in the expectation bind tighter than & and |, so each
    // channel is cut out, lightened and put back in its place without further brackets.
    const auto lighter = [](int c) { return ThemeColor(std::round(c + (255 - c) * 0.1)); };
    EXPECT_EQ(IconCache::folderTint(true),
              lighter(folder >> 16 & 0xFF) << 16 | lighter(folder >> 8 & 0xFF) << 8 | lighter(folder & 0xFF))
        << "a flat theme lightens its folder colour";

    useBuiltIn("teenage");
    const QImage teenage = rendered(cache.folderIcon(96, false));
    EXPECT_TRUE(near(teenage, 50, 50, Theme::folderTintRGB(), 0)) << "the hardware folder takes the tint";
}

} // namespace
} // namespace tarnwick
