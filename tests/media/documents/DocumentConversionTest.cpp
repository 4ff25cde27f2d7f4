/*
 * Drives convert() from source file to written output and checks the names, the contents, the
 * error messages and what is left behind. Most tests put a shell script in LibreOffice's place:
 * fakeOffice() installs it, it logs its arguments to the file named by ARGS_FILE, and arguments()
 * reads them back. TMPDIR points into the test's folder, so intermediate files that were not
 * removed can be listed. A second fixture runs a few conversions with the real LibreOffice and
 * skips them where it is missing.
 */
#include "media/documents/AppRoute.h"
#include "media/documents/ConvertError.h"
#include "media/documents/DocumentConversion.h"

#include "core/jobs/CancelFlag.h"
#include "media/convert/ConvertError.h"
#include "media/convert/MediaTools.h"
#include "media/documents/PdfFacts.h"
#include "media/documents/SamplePdfs.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/store/AppFolders.h"
#include "search/files/DocumentFixtures.h"
#include "platform/files/WholeFile.h"
#include "support/OfficeRuns.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {
namespace {

// The arguments LibreOffice is started with end in "--outdir <folder>
// <source>"; the stand-in finds its output's name from them the same way.
constexpr const char* kScriptHead = R"(#!/bin/sh
printf '%s\n' "$@" >> "$ARGS_FILE"
for a in "$@"; do
    case "$prev" in --convert-to) to="$a";; --outdir) out="$a";; esac
    prev="$a"; src="$a"
done
name=$(basename -- "$src"); base="${name%.*}"; target="$out/$base.${to%%:*}"
)";

// Makes a run succeed: the target gets the word `made` and a newline, which is no real document
// but enough to check where files go.
constexpr const char* kWrites = "echo made > \"$target\"\n";

class DocumentConversionTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        // The script appends to this file and does not clear it, so within one test the arguments
        // of several runs follow each other and the last entry belongs to the latest run.
        qputenv("ARGS_FILE", QFile::encodeName(temp / u"args"_s));
        environment_.set("TMPDIR", QFile::encodeName(temp.folder(u"tmp"_s)));
    }
    // PATH is put back just for a test that called noOffice(); elsewhere it was not touched and
    // nothing was saved.
    void TearDown() override
    {
        if (savedPath_)
            qputenv("PATH", *savedPath_);
    }

    // The stand-in LibreOffice in the tool folder, doing `behaviour` once it
    // knows its source and output.
    void fakeOffice(const QByteArray& behaviour) const
    {
        const QString bin = AppFolders::applicationDataPath() + u"/bin"_s;
        QDir().mkpath(bin);
        QFile script(bin + u"/soffice"_s);
        // Truncated on opening, so a test can call this again to change the behaviour between two
        // conversions.
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(kScriptHead + behaviour);
        script.close();
        // Without the execute permission the script could not be started as a program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // No LibreOffice anywhere: neither in the tool folder nor on the path.
    void noOffice()
    {
        QFile::remove(AppFolders::applicationDataPath() + u"/bin/soffice"_s);
        // Saved before the change so that TearDown() can restore it; the replacement is an empty
        // folder, in which no program can be found.
        savedPath_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(temp.folder(u"empty-path"_s)));
    }

    // The arguments of the runs so far, one entry for each line the script printed. An empty
    // argument would be dropped by the split, and the list is empty when no run has started.
    QStringList arguments() const
    {
        QFile file(temp / u"args"_s);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QStringList entries(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The message of the failed conversion. It catches the document converter's error type;
    // another exception goes on to the test and fails it. A conversion that succeeds gives a text
    // of its own, so the comparison in the caller fails readably.
    QString failure(const QUrl& source, Format target, const OfficeRun& run = {}) const
    {
        try {
            convert(source, target, std::nullopt, 0.9, 150, run);
        } catch (const ConvertError& error) {
            return error.message();
        }
        return u"no failure"_s;
    }

    test::ScopedEnvironment environment_;
    // Holds a value from noOffice() on; empty means PATH is unchanged.
    std::optional<QByteArray> savedPath_;
};

TEST_F(DocumentConversionTest, ATargetTheSourceDoesNotOfferIsRefusedBeforeAnythingIsWritten)
{
    // The extension is in capitals, and the targets offered are the same as for a lower-case one
    // except that the source's own format, DOCX, is left out.
    const QUrl report = fileURL(temp.file(u"docs/Report.DOCX"_s, "not read"));
    EXPECT_EQ(targets(report),
              (QList<Format>{Format::pdf, Format::doc, Format::rtf, Format::txt, Format::html, Format::odt}));
    EXPECT_EQ(failure(report, Format::docx), u"Report.DOCX cannot be converted to DOCX."_s);
    // An .ai file counts as a source for PDF by its content, not by its name: this one holds no
    // PDF and is refused, while the next test converts one that does.
    const QUrl notPdf = fileURL(temp.file(u"docs/x.ai"_s, "just drawing data"));
    EXPECT_EQ(failure(notPdf, Format::pdf), u"x.ai cannot be converted to PDF."_s);
    // Refusal comes before any output is created, so the folder still holds just the two sources.
    EXPECT_EQ(entries(temp / u"docs"_s), (QStringList{u"Report.DOCX"_s, u"x.ai"_s}));
}

TEST_F(DocumentConversionTest, AnAiFileHoldingAPdfIsWrittenAnewAsPdf)
{
    test::writePdf(temp / u"x.ai"_s, u"artwork"_s);
    EXPECT_EQ(convert(fileURL(temp / u"x.ai"_s), Format::pdf, std::nullopt, 0.9, 150),
              QList<QUrl>{fileURL(temp / u"x.pdf"_s)});
    // Read back through the new file, which shows that the page and its text were carried over and
    // not just the name changed.
    const test::PdfFacts facts = test::readPdf(temp / u"x.pdf"_s);
    EXPECT_EQ(facts.pages, 1);
    EXPECT_TRUE(facts.firstPageText.contains(u"artwork"_s));
}

TEST_F(DocumentConversionTest, APdfBecomesPagePicturesSlidesOrItsTextInTheFolderGiven)
{
    const QUrl report = fileURL(temp.file(u"docs/report.pdf"_s, test::pages(2)));
    const QString out = temp.folder(u"out"_s);
    // One file for each page, numbered from 01 with two digits. The extension is the short form of
    // the format's name: .jpg here, .tif for TIFF below.
    EXPECT_EQ(convert(report, Format::jpeg, fileURL(out), 0.5, 72),
              (QList<QUrl>{fileURL(out + u"/report 01.jpg"_s), fileURL(out + u"/report 02.jpg"_s)}));
    EXPECT_EQ(QImage(out + u"/report 02.jpg"_s).size(), QSize(600, 800));
    EXPECT_EQ(convert(report, Format::tiff, fileURL(out), 0.5, 36).first(), fileURL(out + u"/report 01.tif"_s));
    EXPECT_EQ(convert(report, Format::ppsx, fileURL(out), 0.9, 150), QList<QUrl>{fileURL(out + u"/report.ppsx"_s)});

    // Without a folder the output goes beside the source, not into the folder used by the calls
    // before.
    EXPECT_EQ(convert(report, Format::txt, std::nullopt, 0.9, 150), QList<QUrl>{fileURL(temp / u"docs/report.txt"_s)});
    QFile text(temp / u"docs/report.txt"_s);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The pages' texts are joined by an empty line, with no newline at the end.
    EXPECT_EQ(text.readAll(), "Page 1\n\nPage 2");
    // The pictures and slides went to the given folder, so the source's folder gained nothing but
    // the text.
    EXPECT_EQ(entries(temp / u"docs"_s), (QStringList{u"report.pdf"_s, u"report.txt"_s}));
}

TEST_F(DocumentConversionTest, SlidesBecomePagePicturesThroughAPdfThatIsRemovedAfterwards)
{
    const QString sample = temp.file(u"sample.pdf"_s, test::pages(3));
    environment_.set("SAMPLE_PDF", QFile::encodeName(sample));
    fakeOffice("cp \"$SAMPLE_PDF\" \"$target\"\n");
    const QUrl talk = fileURL(temp.file(u"talk.key"_s, "slides"));
    EXPECT_EQ(convert(talk, Format::png, std::nullopt, 0.9, 36),
              (QList<QUrl>{fileURL(temp / u"talk 01.png"_s), fileURL(temp / u"talk 02.png"_s),
                           fileURL(temp / u"talk 03.png"_s)}));
    // LibreOffice was asked for a PDF although the target is PNG; the pages are drawn from that
    // PDF afterwards.
    EXPECT_TRUE(arguments().contains(u"pdf"_s)) << arguments().join(u' ').toStdString();
    EXPECT_TRUE(entries(temp / u"tmp"_s).isEmpty());
}

TEST_F(DocumentConversionTest, MarkdownToHtmlTakesTheNextFreeNameBesideTheSourceOrInTheFolderGiven)
{
    const QUrl notes = fileURL(temp.file(u"notes.md"_s, "# Notes\n"));
    // The same conversion three times over: each call finds the earlier outputs in the way and
    // moves on to the next name, without replacing one.
    for (const char* expected : {"notes.html", "notes (copy).html", "notes (copy 2).html"})
        EXPECT_EQ(convert(notes, Format::html, std::nullopt, 0.9, 150),
                  QList<QUrl>{fileURL(temp / QString::fromUtf8(expected))});
    QFile page(temp / u"notes (copy 2).html"_s);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("<h1>Notes</h1>\n"));

    const QString elsewhere = temp.folder(u"out"_s);
    // The name is free in the other folder, so the count starts again without a suffix.
    EXPECT_EQ(convert(notes, Format::html, fileURL(elsewhere), 0.9, 150),
              QList<QUrl>{fileURL(elsewhere + u"/notes.html"_s)});
    // Sorted by name, where a space comes before a closing bracket and a full stop: hence `(copy
    // 2)` before `(copy)`, and both before the plain name.
    EXPECT_EQ(entries(temp.path()), (QStringList{u"notes (copy 2).html"_s, u"notes (copy).html"_s, u"notes.html"_s,
                                                 u"notes.md"_s, u"out"_s, u"tmp"_s}));
}

TEST_F(DocumentConversionTest, MarkdownToAWordDocumentGoesThroughAPageThatIsRemovedAfterwards)
{
    const QUrl notes = fileURL(temp.file(u"notes.md"_s, "# Notes\n"));
    fakeOffice(kWrites);
    EXPECT_EQ(convert(notes, Format::docx, std::nullopt, 0.9, 150), QList<QUrl>{fileURL(temp / u"notes.docx"_s)});
    // The last argument of the run is its source. LibreOffice was given an HTML page, not the
    // Markdown, and the page bears the source's base name because LibreOffice names its output
    // after what it reads.
    const QString handed = arguments().last();
    EXPECT_TRUE(handed.startsWith(temp / u"tmp/vl-md-"_s)) << handed.toStdString();
    EXPECT_TRUE(handed.endsWith(u"/notes.html"_s));
    EXPECT_TRUE(entries(temp / u"tmp"_s).isEmpty());

    // The second half repeats the conversion with a failing run: the intermediate folder must go
    // on this path too.
    fakeOffice("echo 'it broke' >&2; exit 1\n");
    // The message names the page that LibreOffice was given, notes.html, not the Markdown file the
    // caller passed.
    EXPECT_EQ(failure(notes, Format::docx), u"notes.html: LibreOffice: it broke"_s);
    EXPECT_TRUE(entries(temp / u"tmp"_s).isEmpty());
    // notes.docx remains from the first conversion, so an output of the failed one would have
    // taken this name.
    EXPECT_FALSE(QFile::exists(temp / u"notes (copy).docx"_s));
}

TEST_F(DocumentConversionTest, TablesPrintWithoutOfficeButOtherSpreadsheetsNeedIt)
{
    // Comes first, so that the table conversion below shows it needs no LibreOffice.
    noOffice();
    const QUrl data = fileURL(temp.file(u"data.csv"_s, "a,b\n1,2\n"));
    EXPECT_EQ(convert(data, Format::pdf, std::nullopt, 0.9, 150), QList<QUrl>{fileURL(temp / u"data.pdf"_s)});
    EXPECT_FALSE(isInstalled(u"soffice"_s));
    // The package to install follows the kind of document: calc for spreadsheets, impress for
    // slides, writer for texts. The target does not change it, as letter.odt to DOCX shows.
    const struct {
        const char* name;
        Format target;
        const char* message;
    } table[] = {
        {"data.numbers", Format::pdf, "data.numbers needs LibreOffice installed (sudo apt install libreoffice-calc-nogui)"},
        {"deck.pptx", Format::pdf, "deck.pptx needs LibreOffice installed (sudo apt install libreoffice-impress-nogui)"},
        {"deck.key", Format::pdf, "deck.key needs LibreOffice installed (sudo apt install libreoffice-impress-nogui)"},
        {"letter.pages", Format::pdf, "letter.pages needs LibreOffice installed (sudo apt install libreoffice-writer-nogui)"},
        {"letter.odt", Format::docx, "letter.odt needs LibreOffice installed (sudo apt install libreoffice-writer-nogui)"},
    };
    for (const auto& row : table)
        EXPECT_EQ(failure(fileURL(temp.file(QString::fromUtf8(row.name), "x")), row.target), QString::fromUtf8(row.message))
            << row.name;
}

TEST_F(DocumentConversionTest, OfficeDocumentsHaveOneLibreOfficeRouteExceptWhereTheTableConverterReadsThem)
{
    // Rows without a route are handled elsewhere or in several steps. XLSX and CSV tables go to
    // the table converter, while XLS and Numbers files need LibreOffice. Slides to PNG have no
    // direct route because they pass through a PDF first.
    const struct {
        const char* name;
        Format target;
        bool routed;
    } table[] = {
        {"deck.pptx", Format::pdf, true},     {"deck.key", Format::pdf, true},   {"deck.ppt", Format::pptx, true},
        {"sheet.numbers", Format::pdf, true}, {"sheet.xls", Format::pdf, true},  {"sheet.xls", Format::xlsx, true},
        {"sheet.xlsx", Format::xlsx, false},  {"sheet.csv", Format::xlsx, false}, {"doc.pages", Format::pdf, true},
        {"notes.txt", Format::docx, false},   {"deck.pptx", Format::png, false},
    };
    for (const auto& row : table) {
        // The test creates no file under /x, so the routes are told from the name and the target.
        const QList<AppRoute> routes = appRoutes(fileURL(u"/x/"_s + QString::fromUtf8(row.name)), row.target);
        EXPECT_EQ(routes.size(), row.routed ? 1 : 0) << row.name;
        if (!routes.isEmpty()) {
            EXPECT_EQ(routes.first().name, u"LibreOffice"_s);
        }
    }

    // The second half runs the conversions themselves for the formats that have a route to PDF.
    fakeOffice(kWrites);
    for (const char* name : {"deck.pptx", "deck.key", "sheet.numbers", "sheet.xls"}) {
        const QUrl source = fileURL(temp.file(u"in/"_s + QString::fromUtf8(name), "x"));
        const QList<QUrl> written = convert(source, Format::pdf, std::nullopt, 0.9, 150);
        ASSERT_EQ(written.size(), 1) << name;
        EXPECT_EQ(written.first().fileName(), QString::fromUtf8(name).section(u'.', 0, 0) + u".pdf"_s);
        // LibreOffice reads the source at its own path, not a copy.
        EXPECT_TRUE(arguments().contains(localPath(source))) << name;
        // deck.pptx and deck.key both become deck.pdf. If the first stayed, the second would be
        // named `deck (copy).pdf` and the name check above would fail.
        QFile::remove(localPath(written.first()));
    }
}

TEST_F(DocumentConversionTest, NamesWithQuotesAndBackslashesArriveIntactAndEveryRunHasItsOwnProfile)
{
    fakeOffice(kWrites);
    // Quotes, backslashes, spaces and a leading dash would each break if the command were put
    // together as one shell line. Passed as separate arguments, the path arrives as a single
    // entry.
    const QString source = temp.file(u"we\"ird\\ dir/-deck \"1\".pptx"_s, "x");
    const QList<QUrl> written = convert(fileURL(source), Format::pdf, std::nullopt, 0.9, 150);
    EXPECT_EQ(written, QList<QUrl>{fileURL(temp / u"we\"ird\\ dir/-deck \"1\".pdf"_s)});
    const QStringList args = arguments();
    // Guards the fixed positions read below.
    ASSERT_GE(args.size(), 4);
    EXPECT_EQ(args.last(), source);
    EXPECT_EQ(args.mid(0, 3), (QStringList{u"--headless"_s, u"--norestore"_s, u"--nolockcheck"_s}));
    // The profile is passed as a file URL after the equals sign. Its folder must be gone once the
    // run has ended, which the expectation after the guard checks by turning the URL back into a
    // path.
    const QString profile = args[3];
    ASSERT_TRUE(profile.startsWith(u"-env:UserInstallation=file://"_s)) << profile.toStdString();
    EXPECT_FALSE(QDir(QUrl(profile.section(u'=', 1)).toLocalFile()).exists());
    EXPECT_EQ(args.at(args.indexOf(u"--convert-to"_s) + 1), u"pdf"_s);
    EXPECT_EQ(entries(temp / u"we\"ird\\ dir"_s), (QStringList{u"-deck \"1\".pdf"_s, u"-deck \"1\".pptx"_s}));
}

TEST_F(DocumentConversionTest, AFailingRunLeavesNothingInTheDestination)
{
    const QUrl deck = fileURL(temp.file(u"in/deck.pptx"_s, "x"));
    // Four ways to fail: a clean exit without a file, an exit code with an error text, a
    // half-written file with an error text, and a whole file with a bad exit code. What the
    // program wrote to its error output becomes the message; when it wrote nothing, `export
    // failed` stands in.
    const struct {
        const char* behaviour;
        const char* message;
    } table[] = {
        {"exit 0\n", "deck.pptx: LibreOffice: export failed"},
        {"echo 'it broke' >&2; exit 1\n", "deck.pptx: LibreOffice: it broke"},
        {"echo half > \"$target\"; echo 'ran out' >&2; exit 1\n", "deck.pptx: LibreOffice: ran out"},
        {"echo made > \"$target\"; exit 3\n", "deck.pptx: LibreOffice: export failed"},
    };
    for (const auto& row : table) {
        fakeOffice(row.behaviour);
        EXPECT_EQ(failure(deck, Format::pdf), QString::fromUtf8(row.message)) << row.behaviour;
        // Rows three and four did write a file, so this shows that a run's output stays out of the
        // source's folder until the run has succeeded.
        EXPECT_EQ(entries(temp / u"in"_s), QStringList{u"deck.pptx"_s}) << row.behaviour;
    }
}

TEST_F(DocumentConversionTest, ARunPastItsDeadlineOrCancelledIsStoppedWithItsChildren)
{
    const QUrl deck = fileURL(temp.file(u"in/deck.pptx"_s, "x"));
    const QString pidFile = temp / u"child"_s;
    // The script starts a child that sleeps for a minute, notes its process number, writes half an
    // output and waits. The shell thus stays alive until it is stopped, and the child would
    // outlive it if the shell alone were killed.
    fakeOffice("sleep 60 & echo $! > '" + pidFile.toUtf8() + "'; echo half > \"$target\"; wait\n");
    // Set once the program is at work.
    auto cancelled = std::make_shared<CancelFlag>();
    // Presses cancel from a second thread, as convert() blocks this one. It looks for the marker
    // file 3000 times, 10 ms apart, so it gives up waiting after about 30 seconds and cancels
    // anyway.
    std::thread pressStop([&] {
        for (int look = 0; look < 3000 && !QFile::exists(pidFile + u".2"_s); ++look)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cancelled->cancel();
    });
    // The first run has a deadline of 800 ms and no flag; the second has an hour, so the flag is
    // what ends it.
    for (const OfficeRun& run : {OfficeRun{std::chrono::milliseconds(800)}, OfficeRun{std::chrono::hours(1), cancelled}}) {
        if (run.cancel) {
            // The same script plus the marker file ending in `.2`, which pressStop waits for. The
            // first script does not write it, so the flag is normally not raised before this run
            // is at work.
            fakeOffice("sleep 60 & echo $! > '" + pidFile.toUtf8() + "'; echo half > \"$target\"; touch '"
                       + pidFile.toUtf8() + ".2'; wait\n");
            try {
                convert(deck, Format::pdf, std::nullopt, 0.9, 150, run);
                ADD_FAILURE() << "converted";
            } catch (const MediaConvert::ConvertError& error) {
                // A cancelled run throws the media converter's error, a different type from the
                // one failure() catches, so the attempt is written out here.
                EXPECT_EQ(error.reason(), MediaConvert::ConvertError::Reason::cancelled);
            }
            // Joined as soon as the cancelled run is over; a thread destroyed while still joinable
            // would end the whole program.
            pressStop.join();
        } else {
            EXPECT_EQ(failure(deck, Format::pdf, run), u"deck.pptx: LibreOffice: stopped before it finished"_s);
        }
        // Both scripts overwrite this file, so it holds the child of the run just ended.
        QFile file(pidFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const pid_t child = file.readAll().trimmed().toInt();
        // A text that is no number reads as 0, which is not the process number of a child.
        ASSERT_GT(child, 0);
        EXPECT_FALSE(test::isRunning(child)) << "the sleeping child is still running";
        EXPECT_EQ(entries(temp / u"in"_s), QStringList{u"deck.pptx"_s});
    }
}

TEST_F(DocumentConversionTest, TheOutputTakesTheNextFreeNameAlsoWhenItIsTakenMeanwhile)
{
    const QString deck = temp.file(u"in/deck.pptx"_s, "x");
    temp.file(u"in/deck.pdf"_s, "earlier");
    // While it runs, the script also writes `deck (copy).pdf` beside the source; its output folder
    // lies inside the destination, so `$out/..` leads there. deck.pdf was taken before the start
    // and the first copy name meanwhile, which leaves `(copy 2)`.
    fakeOffice("echo made > \"$target\"; echo other > \"$out/../$base (copy).pdf\"\n");
    EXPECT_EQ(convert(fileURL(deck), Format::pdf, std::nullopt, 0.9, 150),
              QList<QUrl>{fileURL(temp / u"in/deck (copy 2).pdf"_s)});
    // Reads back all four files to show that none was overwritten. The texts written by `echo` end
    // in a newline, those made by the test do not.
    for (const auto& [name, content] : {std::pair{"deck.pdf", "earlier"}, {"deck (copy).pdf", "other\n"},
                                        {"deck (copy 2).pdf", "made\n"}, {"deck.pptx", "x"}}) {
        QFile file(temp / u"in/"_s + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(file.readAll(), QByteArray(content)) << name;
    }
}

TEST_F(DocumentConversionTest, OtherSpreadsheetsBecomeTableTextThroughAWorkbookThatIsRemoved)
{
    fakeOffice(kWrites);
    const QUrl book = fileURL(temp.file(u"book.numbers"_s, "x"));
    // XLSX is what LibreOffice writes here itself, so the workbook goes straight to the
    // destination.
    EXPECT_EQ(convert(book, Format::xlsx, std::nullopt, 0.9, 150), QList<QUrl>{fileURL(temp / u"book.xlsx"_s)});
    EXPECT_EQ(convert(book, Format::csv, std::nullopt, 0.9, 150), QList<QUrl>{fileURL(temp / u"book.csv"_s)});
    const QStringList args = arguments();
    // The last argument is the source LibreOffice was given or a path passed on its behalf; for
    // the CSV it must lie in the temporary folder.
    EXPECT_TRUE(args.last().startsWith(temp / u"tmp/vl-table-"_s)) << args.last().toStdString();
    EXPECT_TRUE(args.last().endsWith(u"/book.xlsx"_s));
    EXPECT_TRUE(entries(temp / u"tmp"_s).isEmpty());

    fakeOffice("echo 'no sheet' >&2; exit 1\n");
    // Here the message names the user's own file, as LibreOffice was given book.numbers itself.
    EXPECT_EQ(failure(book, Format::tsv), u"book.numbers: LibreOffice: no sheet"_s);
    EXPECT_TRUE(entries(temp / u"tmp"_s).isEmpty());
    EXPECT_FALSE(QFile::exists(temp / u"book.tsv"_s));
}

// The real LibreOffice, where it is installed: a few conversions only, as
// each takes seconds.
class RealOfficeTest : public DocumentConversionTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as it also sets TMPDIR. A skip raised in SetUp() keeps
        // the test's body from running.
        DocumentConversionTest::SetUp();
        if (!isInstalled(u"soffice"_s))
            GTEST_SKIP() << "LibreOffice is not installed";
    }
};

TEST_F(RealOfficeTest, AWordDocumentBecomesAPdfWithItsText)
{
    const QString docx = temp / u"report.docx"_s;
    // The smallest package LibreOffice will open as a Word document: the content types, the
    // relationship that points to the main part, and the body with two paragraphs, one of them
    // with letters beyond ASCII.
    test::writeZip(docx, {
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Default Extension="xml" ContentType="application/xml"/>)"
         R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)"},
        {"_rels/.rels",
         R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)"},
        {"word/document.xml", test::docxBody({{u"Quarterly report ready"_s}, {u"Čtvrtletní zpráva"_s}})},
    });
    EXPECT_EQ(convert(fileURL(docx), Format::pdf, std::nullopt, 0.9, 150), QList<QUrl>{fileURL(temp / u"report.pdf"_s)});
    const test::PdfFacts facts = test::readPdf(temp / u"report.pdf"_s);
    EXPECT_EQ(facts.pages, 1);
    EXPECT_TRUE(facts.firstPageText.contains(u"Quarterly report ready"_s)) << facts.firstPageText.toStdString();
    EXPECT_TRUE(facts.firstPageText.contains(u"Čtvrtletní zpráva"_s));
    // No entry with `.converting` in its name may be left beside the finished PDF.
    EXPECT_EQ(entries(temp.path()).filter(u".converting"_s), QStringList{});
}

TEST_F(RealOfficeTest, ASourceNamedInAnotherEncodingGivesAnOutputOfItsOwnName)
{
    // "café menu" in Latin-1, as an old disk or archive holds it.
    const QByteArray folder = nativePath(temp.folder(u"letters"_s));
    // The single byte E9 followed by a space is not valid UTF-8, so the path is kept as bytes
    // throughout and not passed through a QString.
    const QByteArray source = folder + "/caf\xe9 menu.rtf";
    ASSERT_EQ(createWholeFile(source, test::longRichText(3)), 0);
    EXPECT_EQ(convert(fileURL(source), Format::docx, std::nullopt, 0.9, 150),
              QList<QUrl>{fileURL(folder + "/caf\xe9 menu.docx")});
    const WholeFile written = readWholeFile(folder + "/caf\xe9 menu.docx", 1 << 20);
    ASSERT_EQ(written.error, 0);
    // A DOCX file is a ZIP archive, and those begin with these two letters.
    EXPECT_TRUE(written.content.startsWith("PK"));
    // Listed as bytes: Qt leaves out names that are not UTF-8.
    QList<QByteArray> names;
    if (DIR* listing = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(listing)) {
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names.append(entry->d_name);
        }
        ::closedir(listing);
    }
    // readdir() gives the names in no set order, so they are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (QList<QByteArray>{"caf\xe9 menu.docx", "caf\xe9 menu.rtf"}));
    // Removed as bytes too, which the temporary folder's own clean-up cannot.
    for (const QByteArray& name : names)
        ::unlink((folder + '/' + name).constData());
}

TEST_F(RealOfficeTest, AnOldWorkbookBecomesAnXlsxWorkbook)
{
    // The old workbook is made by LibreOffice from a table text.
    const QString csv = temp.file(u"make/book.csv"_s, "a,b\n1,2\n");
    const std::optional<QUrl> program = MediaConvert::toolURL(u"soffice"_s);
    ASSERT_TRUE(program);
    // A profile in the test's folder keeps this run apart from the user's own LibreOffice settings
    // and from an instance already open.
    const QString profile = QUrl::fromLocalFile(temp / u"profile"_s).toString();
    // The table lies in `make` while the workbook goes to the folder above, so the conversion
    // under test starts beside nothing but its source. The result of the run is not looked at; the
    // check for book.xls shows whether it worked.
    ProcessRunner::run(localPath(*program), {u"--headless"_s, u"-env:UserInstallation="_s + profile, u"--convert-to"_s,
                                             u"xls"_s, u"--outdir"_s, temp.path(), csv});
    ASSERT_TRUE(QFile::exists(temp / u"book.xls"_s));
    EXPECT_EQ(convert(fileURL(temp / u"book.xls"_s), Format::xlsx, std::nullopt, 0.9, 150),
              QList<QUrl>{fileURL(temp / u"book.xlsx"_s)});
    QFile workbook(temp / u"book.xlsx"_s);
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    // An XLSX workbook is a ZIP archive, unlike the old XLS format, so these letters show that the
    // file was converted and not just renamed.
    EXPECT_TRUE(workbook.read(2) == "PK");
    EXPECT_TRUE(entries(temp / u"tmp"_s).filter(u"vl-table-"_s).isEmpty());
}

} // namespace
} // namespace tarnwick::DocumentConvert
