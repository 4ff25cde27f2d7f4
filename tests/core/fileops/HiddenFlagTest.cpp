#include "core/fileops/FileOpsHidden.h"

#include "platform/files/FileResources.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace tarnwick::test {
namespace {

class HiddenFlagTest : public TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(temp / relative); }

    // Read as a listing reads it, afresh.
    bool isHidden(const QString& relative) const
    {
        const auto values = FileResources().read(temp / relative);
        return values && values->isHidden.value_or(false);
    }

    // The folder's list as it stands on disk; none when there is no list.
    std::optional<QByteArray> list(const QString& folder = {}) const
    {
        QFile file(folder.isEmpty() ? temp / ".hidden" : temp / (folder + "/.hidden"));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }
};

TEST_F(HiddenFlagTest, EachItemFlipsOnItsOwnAndOtherLinesStayInOrder)
{
    temp.file(".hidden", "keep-me\nShown Folder\nother\n");
    temp.file("plain.txt");
    temp.folder("Shown Folder");
    temp.file("twice.txt");

    FileOps::toggleHidden({url("plain.txt"), url("Shown Folder"), url("twice.txt"),
                           url("twice.txt")});

    EXPECT_TRUE(isHidden("plain.txt"));
    EXPECT_FALSE(isHidden("Shown Folder"));
    EXPECT_FALSE(isHidden("twice.txt"));  // flipped twice in one call
    EXPECT_EQ(list(), "keep-me\nother\nplain.txt\n");

    FileOps::toggleHidden({url("plain.txt"), url("Shown Folder")});

    EXPECT_FALSE(isHidden("plain.txt"));
    EXPECT_TRUE(isHidden("Shown Folder"));
    EXPECT_EQ(list(), "keep-me\nother\nShown Folder\n");
}

TEST_F(HiddenFlagTest, ListIsWrittenLineByLineAndRemovedWhenNoNameIsLeft)
{
    const struct {
        std::optional<QByteArray> before;
        QString name;  // toggled
        std::optional<QByteArray> after;
    } cases[] = {
        {std::nullopt, "a", "a\n"},
        {"one", "a", "one\na\n"},                  // the last line gets its line break
        {"one\n\nthree\n", "a", "one\n\nthree\na\n"},
        {"one\na\nthree", "a", "one\nthree"},
        {"a\nb\na\n", "a", "b\n"},                 // every line of the name goes
        {"a\n\n", "a", std::nullopt},
        {"A\n", "a", "A\na\n"},                    // names are exact
    };
    int index = 0;
    for (const auto& [before, name, after] : cases) {
        const QString folder = QString::number(index++);
        temp.folder(folder);
        if (before)
            temp.file(folder + "/.hidden", *before);
        temp.file(folder + '/' + name);

        FileOps::toggleHidden({url(folder + '/' + name)});

        EXPECT_EQ(list(folder), after) << folder.toStdString();
    }
}

TEST_F(HiddenFlagTest, ItemsThatCannotBeFlippedStayAsTheyWereAndTheOthersStillFlip)
{
    temp.file(".profile");
    temp.file("two\nlines");
    temp.file("lines");
    temp.file("Unlisted/.hidden/inside");  // a list that cannot be read
    temp.file("Unlisted/item.txt");
    temp.file("plain.txt");

    FileOps::toggleHidden({url(".profile"), url("gone.txt"), url("two\nlines"),
                           url("Unlisted/item.txt"), QUrl("https://example.com/plain.txt"),
                           url("plain.txt")});

    EXPECT_TRUE(isHidden(".profile"));  // hidden by its name, which no list undoes
    EXPECT_FALSE(isHidden("two\nlines"));
    EXPECT_FALSE(isHidden("lines"));  // a name with a line break must not list others
    EXPECT_FALSE(isHidden("Unlisted/item.txt"));
    EXPECT_TRUE(QFileInfo(temp / "Unlisted/.hidden").isDir());
    EXPECT_TRUE(isHidden("plain.txt"));
    EXPECT_EQ(list(), "plain.txt\n");  // nothing for the dotted, missing or unlistable names
}

} // namespace
} // namespace tarnwick::test
