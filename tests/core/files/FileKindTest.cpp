/*
 * Checks how FileKind turns a bare extension into a kind, and a kind into its raw text and back.
 * No file is touched: the text passed in decides the result.
 */
#include "core/files/FileKind.h"

#include <gtest/gtest.h>

using namespace tarnwick;

TEST(FileKindTest, ExtensionsInAnyCase)
{
    // The whole text is looked up, so tar.gz and .jpg fall back to file although gz and JPG are
    // known. Callers must pass the last part without its dot.
    const struct {
        const char* ext;
        FileKind kind;
    } cases[] = {
        {"JPG", FileKind::image},        {"jpeg", FileKind::image},
        {"eps", FileKind::image},        {"", FileKind::file},
        {"Tar", FileKind::archive},      {"gz", FileKind::archive},
        {"iso", FileKind::archive},      {"sparsebundle", FileKind::disk},
        {"blend1", FileKind::model},     {"indd", FileKind::ai},
        {"afdesign", FileKind::ai},      {"app", FileKind::app},
        {"folder", FileKind::file},      {"md", FileKind::text},
        {"plist", FileKind::code},       {"key", FileKind::slides},
        {"KEY", FileKind::slides},       {"woff2", FileKind::font},
        {"sxr", FileKind::exr},          {"psb", FileKind::psd},
        {"r3d", FileKind::video},        {"caf", FileKind::audio},
        {"tsv", FileKind::table},        {"pdf", FileKind::pdf},
        {"tar.gz", FileKind::file},      {".jpg", FileKind::file},
    };
    for (const auto& [ext, kind] : cases)
        EXPECT_EQ(FileKind::fromExtension(QString::fromUtf8(ext)), kind) << ext;
}

TEST(FileKindTest, RawValuesAreTheExactCaseNames)
{
    ASSERT_EQ(FileKind::allCases.size(), 18u);
    EXPECT_EQ(FileKind::allCases.front(), FileKind::folder);
    EXPECT_EQ(FileKind::allCases.back(), FileKind::file);
    // The round trip would fail if two kinds had the same raw text, since one text can lead back
    // to only one of them.
    for (FileKind kind : FileKind::allCases)
        EXPECT_EQ(FileKind::fromRawValue(kind.rawValue()), kind) << kind.rawValue().toStdString();

    EXPECT_EQ(FileKind(FileKind::exr).rawValue(), "exr");
    EXPECT_EQ(FileKind::fromRawValue(u"exr"), FileKind::exr);
    // Unlike extensions, raw values are case-sensitive, and unknown or empty text gives no value
    // instead of file.
    EXPECT_FALSE(FileKind::fromRawValue(u"Image").has_value());
    EXPECT_FALSE(FileKind::fromRawValue(u"").has_value());
}
