/*
 * Runs a table of file names through FileOps::splitName and compares both halves, the stem and the
 * optional extension, after converting from UTF-8. The input name is attached to each failure so
 * the broken row can be found.
 */
#include "core/files/SplitName.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tarnwick;

namespace {

TEST(SplitNameTest, SplitsStemAndExtensionKeepingTarPairs)
{
    struct Case {
        const char* name;
        const char* stem;
        std::optional<const char*> extension;
    };
    // "tar" joins the extension only with a non-empty stem before it: "archive.tar.gz" gives
    // "tar.gz", but ".tar.gz" gives ".tar" and "gz". The joined "tar" comes back in lower case, as
    // "Backup.TAR.bz2" shows.
    const Case cases[] = {
        {"photo.jpg", "photo", "jpg"},
        {"a.b.c", "a.b", "c"},
        {"archive.tar.gz", "archive", "tar.gz"},
        {"Backup.TAR.bz2", "Backup", "tar.bz2"},
        {"my.archive.Tar.xz", "my.archive", "tar.xz"},
        {"tar.gz", "tar", "gz"},
        {".tar.gz", ".tar", "gz"},
        {"guitar.gz", "guitar", "gz"},
        {"README", "README", std::nullopt},
        {".hidden", ".hidden", std::nullopt},
        {".config.json", ".config", "json"},
        {"trailing.", "trailing.", std::nullopt},
        {"..", "..", std::nullopt},
        {"..gz", ".", "gz"},
        {"two..dots", "two.", "dots"},
        {"Résumé final.pdf", "Résumé final", "pdf"},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto [stem, extension] = FileOps::splitName(QString::fromUtf8(c.name));
        EXPECT_EQ(stem, QString::fromUtf8(c.stem)) << c.name;
        EXPECT_EQ(extension, c.extension ? std::optional(QString::fromUtf8(*c.extension)) : std::nullopt)
            << c.name;
    }
}

} // namespace
