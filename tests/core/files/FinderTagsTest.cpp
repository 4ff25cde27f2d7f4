/*
 * Checks tags kept as one comma-separated UTF-8 value in the extended attribute user.xdg.tags, and
 * the colours and label numbers that belong to tag names. The file tests plant raw bytes, call a
 * function for one file or for many, and then compare the parsed names or the bytes left behind.
 * Both views are needed, because reading accepts spaces, empty parts and numbers, while writing
 * puts out the plain form. The colour tests touch no files and run without the fixture.
 */
#include "core/files/FinderTags.h"

#include "platform/files/NativePath.h"
#include "support/UserXattrTest.h"

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// The name under which callers list the attribute, while the value is stored as user.xdg.tags.
const QString kTagsName = QStringLiteral("com.apple.metadata:_kMDItemUserTags");

class FinderTagsTest : public UserXattrTest {
protected:
    // Plants the value without going through setFinderTags, so a test can start from forms the
    // setter does not write, such as a name followed by a line break and a number.
    QString tagged(const QString& name, const QByteArray& stored)
    {
        const QString path = temp.file(name);
        setRaw(path, "user.xdg.tags", stored);
        return path;
    }
};

TEST_F(FinderTagsTest, ReadsTheStoredNamesInOrder)
{
    // Each part between commas is trimmed, loses a line break with the number after it, and is
    // dropped if nothing is left. Order and repeated names are kept, so B,A,B gives three entries.
    const struct {
        QByteArray stored;
        QStringList tags;
    } cases[] = {
        {"Red,Project", {"Red", "Project"}},
        {"Red\n6,Project", {"Red", "Project"}},
        {"Green\n2", {"Green"}},
        {" Work , ,Home ,", {"Work", "Home"}},
        {"Zürich,Отчёт", {"Zürich", "Отчёт"}},
        {"B,A,B", {"B", "A", "B"}},
        {",", {}},
        {"Red,\xff", {}},  // not UTF-8: unreadable as a whole
    };
    for (const auto& [stored, tags] : cases) {
        const QString file = tagged(QStringLiteral("f"), stored);
        EXPECT_EQ(finderTags(file), tags) << stored.toStdString();
    }
    // A file without tags and a file that does not exist both read as an empty list, so this
    // result cannot tell a caller which of the two it was.
    EXPECT_EQ(finderTags(temp.file(QStringLiteral("untagged"))), QStringList());
    EXPECT_EQ(finderTags(temp / QStringLiteral("missing")), QStringList());
}

TEST_F(FinderTagsTest, ListedNamesDecideWhetherTheFileIsRead)
{
    const QString file = tagged(QStringLiteral("f"), "Blue");
    EXPECT_EQ(finderTags(file, QSet<QString>{kTagsName}), QStringList{"Blue"});
    // An empty set means that nothing was listed, not that the listing is unknown, so Blue stays
    // unread.
    EXPECT_EQ(finderTags(file, QSet<QString>{}), QStringList());
    EXPECT_EQ(finderTags(file, QSet<QString>{QStringLiteral("com.apple.metadata:kMDItemFinderComment")}),
              QStringList());
}

TEST_F(FinderTagsTest, SettingStoresNamesJoinedByCommasWithoutNumbers)
{
    const QString file = temp.file(QStringLiteral("f"));
    // Names that differ only in letter case are different tags, so both Red and red are stored.
    ASSERT_TRUE(setFinderTags({"Red", "Project", "red"}, file));
    EXPECT_EQ(raw(file, "user.xdg.tags"), QByteArray("Red,Project,red"));
    EXPECT_EQ(finderTags(file), QStringList({"Red", "Project", "red"}));

    // An empty list takes the attribute away instead of storing an empty value.
    ASSERT_TRUE(setFinderTags({}, file));
    EXPECT_EQ(raw(file, "user.xdg.tags"), std::nullopt);
    EXPECT_TRUE(setFinderTags({}, file)) << "removing tags that are not there succeeds";

    EXPECT_FALSE(setFinderTags({"Red"}, temp / QStringLiteral("missing")));
    EXPECT_FALSE(setFinderTags({}, temp / QStringLiteral("missing")));
}

TEST_F(FinderTagsTest, ANameWithACommaIsRefusedRatherThanSplit)
{
    const QString file = tagged(QStringLiteral("f"), "Keep");
    // The comma separates names in the stored value, so the second name would read back as Smith
    // and Jones. One such name refuses the whole call: Clients is not stored either, and Keep
    // survives.
    EXPECT_FALSE(setFinderTags({"Clients", "Smith, Jones"}, file));
    EXPECT_EQ(raw(file, "user.xdg.tags"), QByteArray("Keep"));

    addFinderTag(QStringLiteral("a,b"), {file});
    EXPECT_EQ(finderTags(file), QStringList{"Keep"});
}

TEST_F(FinderTagsTest, AddingGivesTheTagOnlyToFilesThatLackIt)
{
    // A file that already carries the tag keeps its stored bytes untouched.
    const QString has = tagged(QStringLiteral("has"), "Work\n0 , Other");
    // Names match by exact case, so work does not count as Work. The file gains the tag at the end
    // and then holds both.
    const QString lowerCase = tagged(QStringLiteral("lower"), "work");
    const QString none = temp.file(QStringLiteral("none"));
    const QString missing = temp / QStringLiteral("missing");

    // The missing file stands before two that still need the tag, so giving up at the first
    // failure would show.
    addFinderTag(QStringLiteral("Work"), {has, missing, lowerCase, none});

    EXPECT_EQ(raw(has, "user.xdg.tags"), QByteArray("Work\n0 , Other"));
    EXPECT_EQ(raw(lowerCase, "user.xdg.tags"), QByteArray("work,Work"));
    EXPECT_EQ(raw(none, "user.xdg.tags"), QByteArray("Work"));
}

TEST_F(FinderTagsTest, RemovingRewritesTheRestAndDropsAnEmptyAttribute)
{
    // Holds the tag twice, and a number on another tag. Removing Red takes both copies and
    // rewrites the rest in plain form, so the number after Green goes as well.
    const QString several = tagged(QStringLiteral("several"), "Green\n2,Red,Project,Red");
    const QString only = tagged(QStringLiteral("only"), "Red");
    // Differs from the removed tag in letter case only, so it does not match and its bytes stay.
    const QString other = tagged(QStringLiteral("other"), "red");

    removeFinderTag(QStringLiteral("Red"), {several, temp / QStringLiteral("missing"), only, other});

    EXPECT_EQ(raw(several, "user.xdg.tags"), QByteArray("Green,Project"));
    EXPECT_EQ(raw(only, "user.xdg.tags"), std::nullopt);
    EXPECT_EQ(raw(other, "user.xdg.tags"), QByteArray("red"));
}

TEST_F(FinderTagsTest, CommonTagsAreThoseEveryFileCarries)
{
    const QString ab = tagged(QStringLiteral("ab"), "A,B");
    const QString bc = tagged(QStringLiteral("bc"), "B,C");
    const QString untagged = temp.file(QStringLiteral("untagged"));

    EXPECT_EQ(commonFinderTags({ab, bc}), QSet<QString>{"B"});
    EXPECT_EQ(commonFinderTags({ab}), (QSet<QString>{"A", "B"}));
    // One file without tags empties the result, whatever the others share.
    EXPECT_EQ(commonFinderTags({ab, bc, untagged}), QSet<QString>());
    EXPECT_EQ(commonFinderTags({}), QSet<QString>());
}

TEST_F(FinderTagsTest, AnyTagsAreThoseOfAllTheFilesTogether)
{
    // One value far longer than the others. Ten names of 5 bytes, 90 of 6 and 100 of 7 make 1290
    // bytes, and with 200 commas 1490.
    QByteArray many;
    QSet<QString> manyTags;
    for (int tag = 0; tag < 200; ++tag) {
        many += "Tag " + QByteArray::number(tag) + ',';
        manyTags.insert(QStringLiteral("Tag %1").arg(tag));
    }
    const struct {
        QList<QByteArray> stored; // one file each; empty: a file without tags
        QSet<QString> tags;
    } cases[] = {
        {{"Red,Project", "Blue\n4", "Red"}, {"Red", "Project", "Blue"}},
        // The same value again, and a shorter one after a longer one.
        {{"Red,Client A", "Blue", "Red,Client A", "Blue", "Red"}, {"Red", "Client A", "Blue"}},
        {{"Red,\xff", "Red"}, {"Red"}},  // a value that is not UTF-8 gives nothing
        {{"Red,\xff", "Blue"}, {"Blue"}},
        {{"", " , ", "Work"}, {"Work"}},
        {{many, "Red"}, manyTags + QSet<QString>{"Red"}},
        {{"", ""}, {}},
    };
    // Runs on across the cases, so that no file takes over a name, and with it an attribute, from
    // an earlier case.
    int made = 0;
    for (const auto& [stored, tags] : cases) {
        QList<QByteArray> files;
        for (const QByteArray& value : stored) {
            const QString name = QStringLiteral("f%1").arg(made++);
            // This function takes paths as native bytes, unlike the others tested here, which take
            // text.
            files.append(nativePath(value.isEmpty() ? temp.file(name) : tagged(name, value)));
        }
        // Puts a missing file in second place in each list, so each case also checks that it adds
        // nothing and stops nothing. The position is valid because each case has at least one
        // file.
        files.insert(1, nativePath(temp / QStringLiteral("missing")));
        EXPECT_EQ(anyFinderTags(files), tags) << stored.first().left(40).toStdString();
    }
    EXPECT_EQ(anyFinderTags({}), QSet<QString>());
}

TEST(FinderTagColors, NamesMapToLabelNumbersAndColors)
{
    // Project is no colour name, so this is the colour that the cases below expect for names
    // without one of their own.
    const QColor secondary = tagColor(QStringLiteral("Project"));
    const QColor red = QColor::fromRgbF(0.871f, 0.290f, 0.216f);
    const QColor blue = QColor::fromRgbF(0.227f, 0.412f, 0.541f);
    const QColor orange = QColor::fromRgbF(0.941f, 0.569f, 0.173f);
    const QColor gray = QColor::fromRgbF(0.725f, 0.725f, 0.745f);
    // These three come from tagColor itself, so the table checks that other spellings agree with
    // them, and the set at the end checks that they differ from the rest.
    const QColor yellow = tagColor(QStringLiteral("yellow"));
    const QColor green = tagColor(QStringLiteral("green"));
    const QColor purple = tagColor(QStringLiteral("purple"));

    // The two lookups differ in strictness. Russian names get a colour in the letter cases shown,
    // and with ё or е, but their label number is 0. Among English names, red and GRAY get neither,
    // while YELLOW gets its colour without a number, so letter case cannot be treated alike for
    // all of them.
    const struct {
        QString name;
        QColor color;
        int labelNumber;
    } cases[] = {
        {"Red", red, 6},           {"Blue", blue, 4},          {"Orange", orange, 7},
        {"Gray", gray, 1},         {"Green", green, 2},        {"Purple", purple, 3},
        {"Yellow", yellow, 5},     {"red", secondary, 0},      {"GRAY", secondary, 0},
        {"красный", red, 0},       {"Оранжевый", orange, 0},   {"СИНИЙ", blue, 0},
        {"Серый", gray, 0},        {"Жёлтый", yellow, 0},      {"желтый", yellow, 0},
        {"Зелёный", green, 0},     {"зеленый", green, 0},      {"Фиолетовый", purple, 0},
        {"YELLOW", yellow, 0},     {"", secondary, 0},
    };
    for (const auto& [name, color, number] : cases) {
        EXPECT_EQ(tagColor(name), color) << name.toStdString();
        EXPECT_EQ(labelNumber(name), number) << name.toStdString();
    }

    // The colours that are not the table's still differ from each other.
    const QSet<QRgb> distinct{red.rgb(), blue.rgb(), orange.rgb(), gray.rgb(),
                              yellow.rgb(), green.rgb(), purple.rgb(), secondary.rgb()};
    // Seven label colours and the secondary one make 8. Two equal values would fall together in
    // the set and lower the count.
    EXPECT_EQ(distinct.size(), 8);
}

TEST(FinderTagColors, OnlyTheExactRawValueIsALabelColour)
{
    for (const FinderTag tag : FinderTag::allCases) {
        // Ties the type to the free functions: a raw value leads back to its tag, and both ways to
        // a number or a colour agree.
        EXPECT_EQ(FinderTag::fromRawValue(tag.rawValue()), tag);
        EXPECT_EQ(tag.labelNumber(), labelNumber(tag.rawValue()));
        EXPECT_EQ(tagColor(tag.rawValue()), tag.color());
    }
    EXPECT_EQ(FinderTag::fromRawValue(QStringLiteral("red")), std::nullopt);
    // Green has a colour and a label number as a tag name, yet it is no raw value. So fromRawValue
    // cannot stand in for tagColor or labelNumber.
    EXPECT_EQ(FinderTag::fromRawValue(QStringLiteral("Green")), std::nullopt);
}

} // namespace
