/*
 * Checks how copied text is read as file paths and how those paths become a place to go to.
 * fileURLsFromPathText works line by line and gives all the items or none: one line that names
 * nothing empties the result. pasteboardLocation takes the text from the clipboard and answers
 * with a folder and the names in it. Both run on real files in a temporary folder.
 */
#include "files/clipboard/PathText.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class PathTextTest : public TempFolderTest {
protected:
    // The temporary folder is passed as the home folder, so "~" leads there and not to the home of
    // whoever runs the tests.
    QList<QUrl> parsed(const QString& text) const
    {
        return Clipboard::fileURLsFromPathText(text, fileURL(temp.path()), resolver);
    }

    // Knows a single link and refuses the others, which lets the table try both answers.
    Clipboard::LucidLinkResolver resolver = [this](const QString& link) -> std::optional<QUrl> {
        if (link == QStringLiteral("lucid://space/My File.txt"))
            return fileURL(temp / "Work/My File.txt");
        return std::nullopt;
    };
};

TEST_F(PathTextTest, EachLineNamesOneExistingItem)
{
    const QString file = temp.file("Work/My File.txt");
    const QString other = temp.file("Work/b.txt");
    const QString folder = temp.folder("Work");
    ASSERT_EQ(::symlink("/nonexistent", nativePath(temp / "Work/dangling").constData()), 0);
    // A dangling link counts as an existing item, since the link itself is there. "Work/b.txt"
    // exists in the temporary folder but is refused as a relative path, and a file URL that names
    // another host is refused as well.
    const struct {
        QString text;
        QList<QUrl> urls;
    } cases[] = {
        {u'"' + file + u'"', {fileURL(file)}},
        {u'\'' + file + u'\'', {fileURL(file)}},
        {temp.path() + QStringLiteral("/Work/My\\ File.txt"), {fileURL(file)}},
        {QStringLiteral("  ") + file + QStringLiteral("\t\r\n\r\n\u2028") + other + u' ', {fileURL(file), fileURL(other)}},
        {fileURL(file).toString(QUrl::FullyEncoded), {fileURL(file)}},
        {QStringLiteral("~"), {fileURL(temp.path())}},
        {QStringLiteral("~/Work/./b.txt"), {fileURL(other)}},
        {folder + QStringLiteral("/../Work/"), {fileURL(folder)}},
        {QStringLiteral("lucid://space/My File.txt"), {fileURL(file)}},
        {temp / "Work/dangling", {fileURL(temp / "Work/dangling")}},
        // One line that names nothing, or is no path, rejects the whole text.
        {file + QStringLiteral("\nWork/b.txt"), {}},
        {file + QStringLiteral("\n") + temp / "Work/missing.txt", {}},
        {file + QStringLiteral("\nhttps://example.com/a.txt"), {}},
        {QStringLiteral("file://host.example/etc/hosts"), {}},
        {QStringLiteral("lucid://space/unknown"), {}},
        {QStringLiteral("Just some words."), {}},
        {QStringLiteral(" \n\t\n"), {}},
    };
    for (const auto& step : cases)
        EXPECT_EQ(parsed(step.text), step.urls) << step.text.toStdString();
}

TEST_F(PathTextTest, FiveHundredLinesAreAcceptedFiveHundredAndOneAreNot)
{
    const QString file = temp.file("a.txt");
    const QStringList fiveHundred(500, file);
    // The same path repeated gives 500 results, so duplicates are kept.
    EXPECT_EQ(parsed(fiveHundred.join(u'\n')).size(), 500);
    // One line too many empties the result; it is not cut down to the first 500.
    EXPECT_TRUE(parsed((fiveHundred + QStringList{file}).join(u'\n')).isEmpty());
    // Blank lines do not count.
    EXPECT_EQ(parsed(fiveHundred.join(QStringLiteral("\n\n  \n"))).size(), 500);
}

TEST_F(PathTextTest, ANameThatIsNotUtf8IsFoundByItsBytes)
{
    // The single byte E9 before ".txt" is not valid UTF-8. The file is made with open() from raw
    // bytes, because a name that passed through a QString as UTF-8 would lose that byte.
    const QByteArray bytes = nativePath(temp.path()) + "/caf\xe9.txt";
    const int fd = ::open(bytes.constData(), O_CREAT | O_WRONLY | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(parsed(fileURL(bytes).toString(QUrl::FullyEncoded)), QList<QUrl>{fileURL(bytes)});
}

// pasteboardLocation is called without a home folder, unlike the parser above, so the fixture has
// to supply the user's home.
class PasteboardLocationTest : public TempHomeTest {
protected:
    ~PasteboardLocationTest() override { QGuiApplication::clipboard()->clear(); }

    // An empty text sets no text format at all, so put({}) leaves data without any format on the
    // clipboard.
    static void put(const QString& text, const QList<QUrl>& urls = {})
    {
        auto* data = new QMimeData;
        if (!text.isEmpty())
            data->setText(text);
        if (!urls.isEmpty())
            data->setUrls(urls);
        QGuiApplication::clipboard()->setMimeData(data);
    }
};

TEST_F(PasteboardLocationTest, CopiedPathsLeadToTheFirstItemsFolderAndItsNames)
{
    const QString a = temp.file("One/a.txt");
    const QString b = temp.file("One/b.txt");
    const QString c = temp.file("Two/c.txt");
    const QString one = temp.folder("One");

    // The first path decides the folder. Here that is Two, so a.txt and b.txt in One are left out.
    put(c + u'\n' + a + u'\n' + b);
    EXPECT_EQ(Clipboard::pasteboardLocation(),
              (Clipboard::PasteboardLocation{fileURL(temp / "Two"), {QStringLiteral("c.txt")}}));

    // With a.txt first the folder is One, and b.txt is still picked up although c.txt from Two
    // stands between them.
    put(a + u'\n' + c + u'\n' + b);
    EXPECT_EQ(Clipboard::pasteboardLocation(),
              (Clipboard::PasteboardLocation{fileURL(one), {QStringLiteral("a.txt"), QStringLiteral("b.txt")}}));

    // A single folder is itself the place to go to, not an item to be named in its parent.
    put(u'"' + one + u'"');
    EXPECT_EQ(Clipboard::pasteboardLocation(), (Clipboard::PasteboardLocation{fileURL(one), {}}));

    // "~" is the user's home, one folder, so no names.
    put(QStringLiteral("~"));
    EXPECT_EQ(Clipboard::pasteboardLocation(), (Clipboard::PasteboardLocation{fileURL(home.path()), {}}));
}

TEST_F(PasteboardLocationTest, FilesOnTheClipboardOrTextThatNamesNothingGiveNoLocation)
{
    const QString a = temp.file("a.txt");
    // The text alone would give a location, but files on the clipboard take precedence and there
    // is none.
    put(a, {fileURL(a)});
    EXPECT_EQ(Clipboard::pasteboardLocation(), std::nullopt);
    put(a + QStringLiteral("\nnot a path"));
    EXPECT_EQ(Clipboard::pasteboardLocation(), std::nullopt);
    put({});
    EXPECT_EQ(Clipboard::pasteboardLocation(), std::nullopt);
}

} // namespace
