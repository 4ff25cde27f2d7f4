#include "agent/services/DescriptionNames.h"

#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QList<QUrl> urls(const QStringList& names)
{
    QList<QUrl> files;
    for (const QString& name : names)
        files.append(fileURL(u"/shots/"_s + name));
    return files;
}

TEST(DescriptionNamesTest, SignificantWordsMustAllBeMetByNameWords)
{
    const QList<QUrl> files = urls({u"Sunset_Beach_01.jpg"_s, u"sunset-city.png"_s, u"beach v2.jpg"_s,
                                    u"zakat_02.jpg"_s, u"закат-01.jpg"_s, u"Mountains 1920x1080.jpg"_s,
                                    u"kittens.jpg"_s, u"summer.jpg"_s, u"catalog.jpg"_s});
    struct Case {
        QString description;
        std::optional<QStringList> kept;
    };
    const Case cases[] = {
        // Both words, in any case and separated any way, and no other file.
        {u"sunset beach"_s, QStringList{u"Sunset_Beach_01.jpg"_s}},
        {u"SUNSET"_s, QStringList{u"Sunset_Beach_01.jpg"_s, u"sunset-city.png"_s}},
        // A stem meets the name words that begin with it: "sunsets" is
        // cut to "sunse", "sunset" to "suns".
        {u"sunsets"_s, QStringList{u"Sunset_Beach_01.jpg"_s, u"sunset-city.png"_s}},
        // The version of "beach v2" and the pixel size are no name words.
        {u"beaches"_s, QStringList{u"Sunset_Beach_01.jpg"_s, u"beach v2.jpg"_s}},
        {u"mountain"_s, QStringList{u"Mountains 1920x1080.jpg"_s}},
        // A Cyrillic word is compared through its Latin stem "zaka": the
        // Latin name has it, the Cyrillic name's word does not begin so.
        {u"закат"_s, QStringList{u"zakat_02.jpg"_s}},
        // Three letters or fewer say nothing, though "catalog" begins with
        // "cat"; nor do generic words.
        {u"cat"_s, std::nullopt},
        {u"a red cat"_s, std::nullopt},
        {u"photos"_s, std::nullopt},
        {u""_s, std::nullopt},
        // Significant, but no name has it.
        {u"sunset owls"_s, std::nullopt},
    };
    for (const Case& item : cases) {
        const std::optional<QList<QUrl>> found = filesNamed(item.description, files);
        std::optional<QStringList> names;
        if (found) {
            names.emplace();
            for (const QUrl& file : *found)
                names->append(file.fileName());
        }
        EXPECT_EQ(names, item.kept) << item.description.toStdString();
    }
}

TEST(DescriptionNamesTest, AShortNameWordDoesNotMeetAStem)
{
    // "sun" begins "sunset"'s stem but has only three characters.
    EXPECT_EQ(filesNamed(u"sunset"_s, urls({u"sun.jpg"_s})), std::nullopt);
    EXPECT_EQ(filesNamed(u"sunsetting"_s, urls({u"sunset.jpg"_s})), urls({u"sunset.jpg"_s}));
}

} // namespace
} // namespace tarnwick::Agent
