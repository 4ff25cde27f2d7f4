/*
 * Checks the facts held about each hash algorithm, the clean-up of hash text, and the reading and
 * writing of checksum lists. parseLine gives one line's hash with an optional name, parseList
 * gives the entries of a whole text, and listLine writes an entry back. The last test passes names
 * through the real sha256sum tool in both directions, so its own format is the yardstick there.
 */
#include "files/checksum/Checksum.h"

#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Checksum {
namespace {

// The upper-cased raw value must fail, so the lookup is case-sensitive. For "md5" that spelling is
// "MD5", the title itself, which is therefore refused as a raw value.
TEST(ChecksumTest, EachAlgorithmHasItsTitleAndOnlyItsExactRawValueNamesIt)
{
    const struct {
        Algorithm::Value algorithm;
        const char* raw;
        const char* title;
    } table[] = {
        {Algorithm::md2, "md2", "MD2"},          {Algorithm::md4, "md4", "MD4"},
        {Algorithm::md5, "md5", "MD5"},          {Algorithm::sha1, "sha1", "SHA-1"},
        {Algorithm::sha224, "sha224", "SHA-224"}, {Algorithm::sha256, "sha256", "SHA-256"},
        {Algorithm::sha384, "sha384", "SHA-384"}, {Algorithm::sha512, "sha512", "SHA-512"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(Algorithm(row.algorithm).title(), QString::fromUtf8(row.title)) << row.raw;
        EXPECT_EQ(Algorithm::fromRawValue(QString::fromUtf8(row.raw)), row.algorithm) << row.raw;
        EXPECT_EQ(Algorithm::fromRawValue(QString::fromUtf8(row.raw).toUpper()), std::nullopt) << row.raw;
    }
    EXPECT_EQ(Algorithm::fromRawValue(u"SHA256"), std::nullopt);
}

TEST(ChecksumTest, LengthsAndWeaknessFollowTheDigestSize)
{
    // Two hex digits stand for one byte: MD5's 16 bytes give 32 digits, SHA-512's 64 bytes give
    // 128.
    const struct {
        Algorithm::Value algorithm;
        int hexLength;
        bool weak;
    } table[] = {
        {Algorithm::md2, 32, true},     {Algorithm::md4, 32, true},     {Algorithm::md5, 32, true},
        {Algorithm::sha1, 40, true},    {Algorithm::sha224, 56, false}, {Algorithm::sha256, 64, false},
        {Algorithm::sha384, 96, false}, {Algorithm::sha512, 128, false},
    };
    for (const auto& row : table) {
        EXPECT_EQ(Algorithm(row.algorithm).hexLength(), row.hexLength) << Algorithm(row.algorithm).title().toStdString();
        EXPECT_EQ(Algorithm(row.algorithm).isWeak(), row.weak) << Algorithm(row.algorithm).title().toStdString();
    }
    // The vectors are compared in order, so the sequence md2, md4, md5 is part of the expectation.
    // Three algorithms share 32 digits, which is why a length leads to a list.
    EXPECT_EQ(algorithms(32), (std::vector<Algorithm>{Algorithm::md2, Algorithm::md4, Algorithm::md5}));
    EXPECT_EQ(algorithms(40), (std::vector<Algorithm>{Algorithm::sha1}));
    EXPECT_EQ(algorithms(128), (std::vector<Algorithm>{Algorithm::sha512}));
    EXPECT_TRUE(algorithms(33).empty());
    EXPECT_TRUE(algorithms(0).empty());
}

TEST(ChecksumTest, NormalizedHexKeepsOnlyDigitsLowerCased)
{
    EXPECT_EQ(normalizedHex(u" AB cd-12\tZz "_s), u"abcd12"_s);
    // QString() compares equal to an empty string, null or not, so this asks only for a result
    // without characters.
    EXPECT_EQ(normalizedHex(u"xyz"_s), QString());
    // Full-width digits and letters pass unchanged (lower-cased).
    EXPECT_EQ(normalizedHex(u"\uFF11\uFF21g"_s), u"\uFF11\uFF41"_s);
}

TEST(ChecksumTest, ParseLineReadsTheThreeFormsOfAListLine)
{
    using E = std::optional<ListEntry>;
    // A nullopt entry means the line yields nothing, while a nullopt inside ListEntry means a hash
    // without a name. In "Checksums for release" the hex letters are c, e, c, then f, then e, e,
    // a, e; "Tools: no hints" has none and gives no entry.
    const struct {
        const char* line;
        E entry;
    } table[] = {
        // Tagged, as BSD tools write it; the name keeps inner parentheses.
        {"SHA256 (a (1).txt) = ABCDEF0123", ListEntry{u"abcdef0123"_s, u"a (1).txt"_s}},
        {"MD5 (x) = zz", std::nullopt},
        // Digest first, one or two spaces, star for binary mode; tabs as spaces.
        {"d41d8cd98f00b204e9800998ecf8427e  empty.txt", ListEntry{u"d41d8cd98f00b204e9800998ecf8427e"_s, u"empty.txt"_s}},
        {"d41d8cd98f00b204e9800998ecf8427e *empty.bin", ListEntry{u"d41d8cd98f00b204e9800998ecf8427e"_s, u"empty.bin"_s}},
        {"\td41d8cd98f00b204e9800998ecf8427e\tname with space  ",
         ListEntry{u"d41d8cd98f00b204e9800998ecf8427e"_s, u"name with space"_s}},
        // Bare digest, and one printed in spaced groups, read whole.
        {"  D41D8CD98F00B204E9800998ECF8427E ", ListEntry{u"d41d8cd98f00b204e9800998ecf8427e"_s, std::nullopt}},
        {"deadbeef 01234567", ListEntry{u"deadbeef01234567"_s, std::nullopt}},
        // A heading: short first word, so its stray hex letters become a hash.
        {"Checksums for release", ListEntry{u"cecfeeae"_s, std::nullopt}},
        {"Tools: no hints", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(parseLine(QString::fromUtf8(row.line)), row.entry) << row.line;
}

TEST(ChecksumTest, ParseListSplitsAtEveryLineBreakAndDropsTheCarriageReturn)
{
    // This text has five lines, of which the blank one and "hmm ok" hold no hex digit and drop
    // out.
    const auto entries = parseList(u"aaaaaaaa  one.txt\r\nbbbbbbbb  two.txt\r\n\nhmm ok\u2028cccccccc"_s);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (ListEntry{u"aaaaaaaa"_s, u"one.txt"_s}));
    EXPECT_EQ(entries[1], (ListEntry{u"bbbbbbbb"_s, u"two.txt"_s}));
    EXPECT_EQ(entries[2], (ListEntry{u"cccccccc"_s, std::nullopt}));
}

// The names sha256sum escapes, each in a file of its own, read from what
// sha256sum writes and written back so that sha256sum -c checks them.
class ChecksumListTest : public test::TempFolderTest {
protected:
    // The fourth name holds a real backslash followed by the letter n. sha256sum doubles that
    // backslash, so a reader that replaced \n without first pairing the backslashes would put a
    // line break in the name. The last name needs no escape.
    const QStringList names{u"back\\slash.txt"_s, u"line\nbreak.txt"_s, u"carriage\rreturn.txt"_s,
                            u"\\n, not a break"_s, u"plain name.txt"_s};

    void SetUp() override
    {
        // Each file contains its own name, so the digests differ and a hash written beside the
        // wrong name fails the check.
        for (const QString& name : names)
            temp.file(name, name.toUtf8());
    }

    // Runs in the temporary folder, so names are given relative to it. The checks are EXPECT and
    // not ASSERT because a fatal assertion needs a function that returns void.
    QByteArray sha256sum(const QStringList& arguments) const
    {
        QProcess tool;
        tool.setWorkingDirectory(temp.path());
        tool.start(u"sha256sum"_s, arguments);
        EXPECT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return tool.readAllStandardOutput();
    }
};

TEST_F(ChecksumListTest, NamesSha256sumEscapesAreReadAndWrittenInItsForm)
{
    for (const bool tagged : {false, true}) {
        SCOPED_TRACE(tagged ? "tagged" : "plain");
        // The "--" ends the options, so what follows is taken as file names whatever it begins
        // with.
        const QStringList arguments = (tagged ? QStringList{u"--tag"_s} : QStringList{}) + QStringList{u"--"_s} + names;
        const std::vector<ListEntry> entries = parseList(QString::fromUtf8(sha256sum(arguments)));
        ASSERT_EQ(entries.size(), size_t(names.size()));
        for (qsizetype index = 0; index < names.size(); ++index) {
            // sha256sum writes its lines in the order of its arguments, so an entry and a name
            // with the same index belong together.
            EXPECT_EQ(entries[size_t(index)].name, names[index]);
            EXPECT_EQ(entries[size_t(index)].hash.size(), 64);
        }
    }

    QStringList lines;
    for (const ListEntry& entry : parseList(QString::fromUtf8(sha256sum(QStringList{u"--"_s} + names))))
        lines.append(listLine(entry.hash, *entry.name));
    QFile list(temp / u"list.sha256"_s);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write((lines.join(u'\n') + u'\n').toUtf8());
    // Closing flushes the buffered lines to disk; the tool opens the file by name right after.
    list.close();
    // With --strict a badly formed line also makes the exit code non-zero, which the helper
    // reports. Five names must give five OK lines.
    const QByteArray checked = sha256sum({u"--check"_s, u"--strict"_s, u"list.sha256"_s});
    EXPECT_EQ(checked.count(": OK\n"), names.size()) << checked.toStdString();
    EXPECT_EQ(listLine(u"ab12"_s, u"plain"_s), u"ab12  plain"_s);
}

} // namespace
} // namespace tarnwick::Checksum
