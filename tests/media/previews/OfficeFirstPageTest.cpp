#include "media/previews/OfficeFirstPage.h"

#include "core/jobs/CancelFlag.h"
#include "media/documents/AppRoute.h"
#include "media/documents/PdfFacts.h"
#include "platform/files/NativePath.h"
#include "support/EventLoop.h"
#include "support/OfficeRuns.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <future>

#include <signal.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// A letter of `lines` numbered lines, several pages long for many.
QByteArray letter(int lines)
{
    QByteArray text;
    for (int line = 1; line <= lines; ++line)
        text += "Line " + QByteArray::number(line) + " of a letter that goes on for pages.\n";
    return text;
}

// The real LibreOffice makes the documents and converts them.
class OfficeFirstPageTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        if (!DocumentConvert::isInstalled(u"soffice"_s))
            GTEST_SKIP() << "LibreOffice is not installed";
    }

    QString made(const QString& name, int lines, const QString& extension = u"odt"_s)
    {
        const std::optional<QString> document = madeByOffice(temp.path(), name, letter(lines), extension);
        EXPECT_TRUE(document) << "LibreOffice made no " << extension.toStdString();
        return document.value_or(QString());
    }
    static QStringList kept()
    {
        return QDir(OfficeFirstPage::cacheFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Whether the picture holds dark text on a light page.
    static bool looksLikeAPage(const QImage& picture)
    {
        qsizetype dark = 0;
        qsizetype light = 0;
        const QImage scan = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < scan.height(); ++y)
            for (int x = 0; x < scan.width(); ++x)
                (qGray(scan.pixel(x, y)) < 128 ? dark : light) += 1;
        return dark > 0 && light > 20 * dark;
    }

    const ThumbnailGenerator& generator = *ThumbnailGenerator::system();
};

TEST_F(OfficeFirstPageTest, ADocumentShowsItsFirstPageConvertedOncePerVersion)
{
    const QString odt = made(u"letter"_s, 300);
    const QString docx = made(u"memo"_s, 5, u"docx"_s);
    for (const QString& document : {odt, docx}) {
        SCOPED_TRACE(document.toStdString());
        const std::optional<QImage> page = OfficeFirstPage::read(fileURL(document), 300, generator);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->height(), 300) << "a portrait page fits the edge";
        EXPECT_LT(page->width(), page->height());
        EXPECT_TRUE(looksLikeAPage(*page));
    }
    ASSERT_EQ(kept().size(), 2) << qPrintable(kept().join(u", "_s));
    // Only the first page is written, of the long letter too.
    for (const QString& name : kept()) {
        const PdfFacts facts = readPdf(OfficeFirstPage::cacheFolder() + u'/' + name);
        EXPECT_EQ(facts.pages, 1);
        EXPECT_TRUE(facts.firstPageText.contains(u"Line 1 of a letter"_s)) << qPrintable(facts.firstPageText);
        EXPECT_FALSE(facts.firstPageText.contains(u"Line 300 "_s));
    }
    const QString letterPage = OfficeFirstPage::cacheFolder() + u'/' + kept().first();

    // Asked again, the kept page is drawn: nothing converts.
    struct stat before {};
    ASSERT_EQ(::stat(nativePath(letterPage).constData(), &before), 0);
    ASSERT_TRUE(OfficeFirstPage::read(fileURL(odt), 200, generator));
    ASSERT_TRUE(OfficeFirstPage::read(fileURL(docx), 200, generator));
    struct stat after {};
    ASSERT_EQ(::stat(nativePath(letterPage).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(kept().size(), 2);

    // A changed file is another version: converted again.
    QFile changed(odt);
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    ASSERT_TRUE(changed.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    changed.close();
    ASSERT_TRUE(OfficeFirstPage::read(fileURL(odt), 200, generator));
    EXPECT_EQ(kept().size(), 3);
    EXPECT_FALSE(OfficeFirstPage::isOfficeDocument(FileItem(QUrl::fromLocalFile(temp.file(u"notes.txt"_s, "plain")))));
    EXPECT_TRUE(OfficeFirstPage::isOfficeDocument(FileItem(fileURL(odt))));
}

TEST_F(OfficeFirstPageTest, AFailedStoppedOrOverdueConversionGivesNoPageAndKeepsNothing)
{
    const QString odt = made(u"letter"_s, 3000);
    const QString damaged = temp.file(u"damaged.docx"_s, "PK\x03\x04 not a word document");
    EXPECT_FALSE(OfficeFirstPage::read(fileURL(damaged), 200, generator));
    EXPECT_EQ(kept(), QStringList());

    const auto stopped = std::make_shared<CancelFlag>();
    stopped->cancel();
    EXPECT_FALSE(OfficeFirstPage::read(fileURL(odt), 200, generator, stopped));
    EXPECT_FALSE(OfficeFirstPage::read(fileURL(odt), 200, generator, {}, std::chrono::milliseconds(1)));
    EXPECT_EQ(kept(), QStringList());

    // Stopped while LibreOffice works on it: the office processes end. Those
    // found are frozen the moment they are seen, so a quick conversion cannot
    // finish before the stop comes; a frozen program is one that does not
    // answer the polite request, which the kill after it ends.
    const auto cancel = std::make_shared<CancelFlag>();
    std::future<std::optional<QImage>> running =
        std::async(std::launch::async, [&] { return OfficeFirstPage::read(fileURL(odt), 200, generator, cancel); });
    QList<pid_t> office;
    ASSERT_TRUE(spinUntil([&] {
        office = processesMentioning(nativePath(odt));
        for (const pid_t pid : office)
            ::kill(pid, SIGSTOP);
        return !office.isEmpty();
    }));
    cancel->cancel();
    ASSERT_EQ(running.wait_for(kEventWait), std::future_status::ready);
    EXPECT_FALSE(running.get());
    // Killed, the office's own children may take a moment more to end.
    for (const pid_t pid : office)
        EXPECT_TRUE(spinUntil([pid] { return !isRunning(pid); })) << pid;
    EXPECT_EQ(kept(), QStringList());
    EXPECT_TRUE(QFileInfo(odt).isFile()) << "the document itself is never touched";
}

} // namespace
} // namespace tarnwick::test
