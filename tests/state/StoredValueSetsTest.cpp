/*
 * Pins the words under which enum-like values are stored, so that renaming or reordering a case
 * cannot silently change how existing settings and files are read. Each type has its word list as
 * a specialisation of storedWords, and one typed test runs over the types in Sets, comparing words
 * with allCases and trying misspellings. Journal kinds use free functions instead of members, so
 * they have a table and a test of their own.
 */
#include "capture/studio/CameraSpot.h"
#include "cards/monitor/MonitorCard.h"
#include "cards/monitor/MonitorStripItem.h"
#include "core/journal/JournalEntry.h"
#include "core/layout/SystemPlace.h"
#include "files/checksum/Checksum.h"
#include "media/convert/MediaConvert.h"
#include "remote/sharing/ShareDestination.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

// The stored words of each set, in declaration order, as settings and
// files written by earlier versions hold them.
template <typename Enum>
QStringList storedWords();

// The general template has no body, so a type added to Sets without a list here does not build.
template <>
QStringList storedWords<ShareDestination>()
{
    return {"googleDrive", "reduvada", "oneDrive", "dropbox", "s3", "webdav", "box", "pcloud", "mega"};
}
template <>
QStringList storedWords<MonitorStripItem>()
{
    return {"cpuGraph", "netGraph", "ram", "ssd", "netIn", "netOut", "cpuLoad", "temperature"};
}
template <>
QStringList storedWords<MonitorCard>()
{
    return {"cpu", "ram", "gpu", "storage", "network", "fans", "sensors", "battery", "cores", "processes"};
}
template <>
QStringList storedWords<SystemPlace>()
{
    return {"applications", "library", "userLibrary", "tmp", "trash"};
}
template <>
QStringList storedWords<Checksum::Algorithm>()
{
    return {"md2", "md4", "md5", "sha1", "sha224", "sha256", "sha384", "sha512"};
}
template <>
QStringList storedWords<MediaConvert::AudioFormat>()
{
    return {"wav", "aiff", "flac", "aac", "alac", "caf", "mp3", "ogg", "opus"};
}
template <>
QStringList storedWords<CameraSpot>()
{
    return {"topLeft", "top", "topRight", "left", "right", "bottomLeft", "bottom", "bottomRight"};
}

// Spellings a hand-edited or foreign file might hold for a word; none of
// them names a case unless it is the word itself.
QStringList otherSpellings(const QString& word)
{
    // Puts an underscore before each capital and lowers it: "oneDrive" becomes "one_drive". A word
    // without capitals comes out unchanged.
    QString snake;
    for (const QChar c : word)
        snake += c.isUpper() ? QStringLiteral("_") + c.toLower() : QString(c);
    QString capitalised = word;
    // Needs a word of at least one character, which holds for the lists above.
    capitalised[0] = capitalised[0].toUpper();
    // Some of these can equal the word or each other: for "s3" the lower-case and snake forms are
    // "s3" itself, and the upper-case and capitalised forms are both "S3". The caller has to skip
    // those equal to the word.
    return {word.toUpper(), word.toLower(), capitalised, snake, u' ' + word, word + u' ', QString()};
}

template <typename Enum>
class StoredValueSetTest : public testing::Test {};

using Sets = testing::Types<ShareDestination, MonitorStripItem, MonitorCard, SystemPlace,
                            Checksum::Algorithm, MediaConvert::AudioFormat, CameraSpot>;
TYPED_TEST_SUITE(StoredValueSetTest, Sets);

} // namespace

TYPED_TEST(StoredValueSetTest, EveryCaseWritesItsWordAndReadsBackOnlyFromIt)
{
    const QStringList words = storedWords<TypeParam>();
    // Must stop the test on a mismatch: the loop indexes allCases by the length of the word list.
    // It also catches a new case that has no word here yet.
    ASSERT_EQ(qsizetype(TypeParam::allCases.size()), words.size());
    for (qsizetype index = 0; index < words.size(); ++index) {
        const TypeParam value = TypeParam::allCases[size_t(index)];
        // Comparing by index ties the order of allCases to the list, so swapping two cases fails
        // even with their words intact.
        EXPECT_EQ(value.rawValue(), words[index]) << "declaration order";
        EXPECT_EQ(TypeParam::fromRawValue(words[index]), value);
        for (const QString& other : otherSpellings(words[index])) {
            // Leaves out spellings identical to the word, which rightly read back as its case. For
            // "ram" that removes "ram" twice and keeps "RAM", "Ram" and the forms with spaces.
            if (other != words[index]) {
                EXPECT_FALSE(TypeParam::fromRawValue(other)) << other.toStdString();
            }
        }
    }
}

TEST(StoredValueSetsTest, TheExamplesOfOddSpellingsReadAsNothing)
{
    EXPECT_EQ(ShareDestination::fromRawValue(u"oneDrive"), ShareDestination::oneDrive);
    EXPECT_EQ(ShareDestination::fromRawValue(u"s3"), ShareDestination::s3);
    for (const QStringView other : {u"OneDrive", u"onedrive", u"one_drive", u"S3"})
        EXPECT_FALSE(ShareDestination::fromRawValue(other)) << other.toString().toStdString();
}

TEST(StoredValueSetsTest, JournalKindsKeepTheirWords)
{
    using Kind = JournalEntry::Kind;
    // Kind is paired with its word explicitly, so this table does not depend on declaration order.
    const std::pair<Kind, const char*> words[] = {
        {Kind::copy, "copy"},      {Kind::move, "move"},           {Kind::rename, "rename"},
        {Kind::trash, "trash"},    {Kind::newFolder, "newFolder"}, {Kind::duplicate, "duplicate"},
        {Kind::sync, "sync"},      {Kind::undo, "undo"},
    };
    for (const auto& [kind, word] : words) {
        EXPECT_EQ(rawValue(kind), QString::fromLatin1(word));
        EXPECT_EQ(fromRawValue<Kind>(QString::fromLatin1(word)), kind);
    }
    // Reading is exact here too: neither letter case nor a separator is forgiven.
    for (const QStringView other : {u"new_folder", u"new folder", u"NewFolder", u"Copy"})
        EXPECT_FALSE(fromRawValue<Kind>(other)) << other.toString().toStdString();
}
