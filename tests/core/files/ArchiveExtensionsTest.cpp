/*
 * Checks the extension tables behind archive recognition and the two lookups that answer for a
 * name. The tables are compared as sets: they must not overlap, and together they must make up the
 * known extensions. The lookups run over small arrays of names with their expected answers, and a
 * failure prints the name concerned. No file is created, since the cases are names alone.
 */
#include "core/files/ArchiveExtensions.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace ArchiveEngines;

TEST(ArchiveExtensionsTest, KnownExtensionsAreTheUnionOfTheEngineTablesAndHoldEveryPackage)
{
    // Starts as a copy of one table and grows by each table after its check, so comparing with the
    // union so far covers every pair.
    QSet<QString> union_ = bsdtarExtensions();
    const QList<const QSet<QString>*> tables{&compressedTarExtensions(), &sevenZipExtensions(),
                                              &unarExtensions(), &eitherExtensions()};
    qsizetype total = bsdtarExtensions().size() + singleExtensions().size();
    for (const QSet<QString>* table : tables) {
        EXPECT_FALSE(union_.intersects(*table)) << "no extension stands in two tables";
        union_.unite(*table);
        total += table->size();
    }
    // This table maps an extension to its kind, so its keys are checked one at a time.
    for (const QString& single : singleExtensions().keys()) {
        EXPECT_FALSE(union_.contains(single)) << single.toStdString();
        union_.insert(single);
    }
    // The sum counts each table by itself. As no extension stands twice, it is also the size of
    // the union, and adding an extension to a table means changing this number.
    EXPECT_EQ(total, 68);
    EXPECT_EQ(knownExtensions(), union_);
    EXPECT_EQ(packageExtensions().size(), 11);
    // With a set as its argument, contains() asks whether the whole set is included.
    EXPECT_TRUE(knownExtensions().contains(packageExtensions()));
}

TEST(ArchiveExtensionsTest, CompoundSuffixesAreFoundInAnyCaseAndInTheirOrder)
{
    const struct {
        const char* name;
        // Expected in lower case with the leading dot, or nullopt where ".tar" or ".gz" stands
        // alone or the suffix is not at the end.
        std::optional<QString> suffix;
    } cases[] = {
        {"Photos.TAR.GZ", QStringLiteral(".tar.gz")},
        {"notes.tar.zst", QStringLiteral(".tar.zst")},
        {"old.tar.Z", QStringLiteral(".tar.z")},
        {"data.tar.lzma", QStringLiteral(".tar.lzma")},  // not taken for ".tar.lz"
        {"backup.tar.lzo", QStringLiteral(".tar.lzo")},
        {"plain.tar", std::nullopt},
        {"photo.gz", std::nullopt},
        {"tar.gz.txt", std::nullopt},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(compoundExtension(QString::fromUtf8(item.name)), item.suffix) << item.name;
        // The URL overload has to agree with the one for plain names.
        EXPECT_EQ(compoundExtension(QUrl::fromLocalFile(QStringLiteral("/a/") + item.name)), item.suffix)
            << item.name;
    }
}

TEST(ArchiveExtensionsTest, AnArchiveNameHasAKnownExtensionOrACompoundSuffix)
{
    // "backup.tar.lzo" counts through its compound suffix while "a.lzo" does not, and ".zip" is a
    // name without a stem, not an extension.
    const struct {
        const char* name;
        bool archive;
    } cases[] = {
        {"a.ZIP", true},     {"setup.cab", true},  {"disk.qcow2", true}, {"old.sit", true},
        {"help.chm", true},  {"notes.Z", true},    {"x.tzo", true},      {"backup.tar.lzo", true},
        {"a.lzo", false},    {"report.pdf", false}, {"zip", false},      {".zip", false},
        {"folder.", false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(isArchiveName(QString::fromUtf8(item.name)), item.archive) << item.name;
}

// Lower-cased as QString::toLower() does it, whether the name is plain
// ASCII or not, short or longer than most.
TEST(ArchiveExtensionsTest, ANameIsTestedInLowerCaseBySystemRulesBeyondAscii)
{
    const QString longStem(300, u'n');
    const struct {
        QString name;
        bool archive;
    } cases[] = {
        {QStringLiteral("photo.TAR.Zst"), true},
        {QString::fromUtf8("r\u00e9sum\u00e9.tar.GZ"), true},
        {QString::fromUtf8("\u00dcn\u00efc\u00f6d\u00e9.ZIP"), true},
        {QString::fromUtf8("setup.AP\u212a"), true},     // the Kelvin sign lower-cases to "k"
        {QString::fromUtf8("old.tar.z\u017ft"), false},  // a long s stays one
        {QString::fromUtf8("\u00e4rchive.txt"), false},
        {longStem + QStringLiteral(".Tar.Lz4"), true},
        {longStem + QStringLiteral(".RAR"), true},
        {longStem + QStringLiteral(".rar.txt"), false},
    };
    // Only the last 20 characters are printed, which still shows the suffix of the 300-character
    // names.
    for (const auto& item : cases)
        EXPECT_EQ(isArchiveName(item.name), item.archive) << item.name.right(20).toStdString();
    EXPECT_EQ(compoundExtension(QString::fromUtf8("R\u00c9SUM\u00c9.TAR.BZ2")), QStringLiteral(".tar.bz2"));
}

TEST(ArchiveExtensionsTest, SingleKindsKeepTheirStoredWords)
{
    EXPECT_EQ(rawValue(Single::compress), "compress");
    EXPECT_EQ(fromRawValue<Single>(u"lzma"), Single::lzma);
    // Being a known word elsewhere is not enough: a word that names no single kind gives nullopt.
    EXPECT_EQ(fromRawValue<Single>(u"xz"), std::nullopt);
}

} // namespace
} // namespace tarnwick::test
