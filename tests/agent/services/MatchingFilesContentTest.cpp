/*
 * Filters the files of a temporary folder by content through matchingFilesIn(): words inside
 * documents, colours in pictures and what a picture shows. A test makes the files, puts the
 * services it wants into services, fills a Match and reads the kept names, mostly through kept(),
 * which passes the fixture's simulation, warning and services along. Absent services matter too:
 * they end in a warning, in measuring the pictures themselves, or in names alone answering.
 */
#include "agent/planner/AgentSimulation.h"
#include "agent/services/MatchingFiles.h"
#include "media/documents/DocumentIndex.h"
#include "platform/files/NativePath.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using Swatches = QList<VisualAsset::Swatch>;

class MatchingFilesContentTest : public test::TempHomeTest {
protected:
    QUrl folderURL() const { return withDirectoryFlag(fileURL(temp.path()), true); }

    // A PNG drawn in bands of the colours given, left to right.
    QUrl picture(const QString& name, const QList<QColor>& bands)
    {
        QImage image(120, 80, QImage::Format_RGB32);
        QPainter painter(&image);
        // Whole pixels: two bands give 120 / 2 = 60 each. A count that does not divide 120 would
        // leave a strip at the right unpainted.
        const int width = image.width() / int(bands.size());
        for (qsizetype band = 0; band < bands.size(); ++band)
            painter.fillRect(int(band) * width, 0, width, image.height(), bands[band]);
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The bytes are PNG whatever the name says, also for the .jpg names used below.
        image.save(&buffer, "PNG");
        return fileURL(temp.file(name, bytes));
    }

    QStringList names(const QList<QUrl>& files) const
    {
        QStringList result;
        for (const QUrl& file : files)
            result.append(itemName(file));
        return result;
    }

    // Searches the whole temporary folder. It does not reset warning itself, so a note set before
    // the call is still there when the search starts.
    QStringList kept(const Match& match)
    {
        return names(matchingFilesIn(folderURL(), match, simulation, QDateTime::currentDateTime(), warning, nullptr,
                                     services));
    }

    // A picture search that answers `answer` and notes what it was asked.
    void recordSearch(const QList<QUrl>& answer = {})
    {
        // Holds a copy of the answer but reaches the fixture through its pointer, so each call is
        // added to asked, even when the answer is empty.
        services.pictureSearch = [this, answer](const QList<QUrl>& files, const QString& description) {
            asked.append({names(files), description});
            return answer;
        };
    }

    Simulation simulation;
    std::optional<QString> warning;
    ContentServices services;
    QList<std::pair<QStringList, QString>> asked;
    QStringList progress;

    static inline const QString kDocuments = u"Searching inside documents isn't available here."_s;
    static inline const QString kSigLip =
        u"Searching by what pictures show needs the SigLIP 2 model — Settings ▸ Tools ▸ Semantic search."_s;
};

TEST_F(MatchingFilesContentTest, WithoutTheDocumentIndexTextEndsTheEvaluationWhateverElseIsAsked)
{
    picture(u"red.png"_s, {Qt::red});
    temp.file(u"invoice.txt"_s, "invoice 2024");
    recordSearch();
    bool coloursAsked = false;
    services.colors = [&](const QUrl&) -> std::optional<Swatches> {
        coloursAsked = true;
        return Swatches{};
    };
    // All three content criteria are set, so the checks below show that neither colours nor the
    // picture search were tried once text could not be answered.
    Match match;
    match.text = u"invoice"_s;
    match.colors = {u"red"_s};
    match.description = u"a red car"_s;
    warning = u"an earlier note"_s;
    EXPECT_TRUE(kept(match).isEmpty());
    EXPECT_EQ(warning, kDocuments) << "the sentence replaces what was there";
    EXPECT_FALSE(coloursAsked);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(MatchingFilesContentTest, EveryWordOfTheTextIsAWordStartInAReadableDocument)
{
    temp.file(u"march.txt"_s, "Invoices paid in 2024, all of them");
    temp.file(u"april.txt"_s, "One invoice is still open");
    temp.file(u"may.md"_s, "Paid 2024 without a word of what");
    temp.folder(u"archive.txt"_s);
    picture(u"invoice 2024.png"_s, {Qt::white});
    // The index outlives each kept() call, which is why the second search below reads nothing.
    services.documents = std::make_shared<DocumentIndex>(temp / u"index/documents.sqlite"_s);
    services.progress = [&](const QString& line) { progress.append(line); };
    Match match;
    // Extra spaces only separate words. march.txt passes as “Invoices” starts with “invoice”;
    // april.txt lacks 2024 and may.md lacks the invoice.
    match.text = u"  invoice   2024 "_s;
    EXPECT_EQ(kept(match), QStringList{u"march.txt"_s});
    EXPECT_EQ(warning, std::nullopt);
    // Three documents read, the folder and the picture not among them.
    ASSERT_EQ(progress.size(), 3);
    EXPECT_TRUE(progress[0].startsWith(u"Reading 1 of 3: "_s)) << progress[0].toStdString();

    // Read once, the same search needs no second reading.
    progress.clear();
    EXPECT_EQ(kept(match), QStringList{u"march.txt"_s});
    EXPECT_TRUE(progress.isEmpty());
}

// Found by the bytes the listing read: names that are not UTF-8 or hold
// "%", "#" and "?", the same names in two subfolders and the words in only
// one of each pair.
TEST_F(MatchingFilesContentTest, DocumentsDeepInTheFolderAreKeptByTheirPathsBytes)
{
    // The first name holds the single byte E9, which is not valid UTF-8 before a space, so
    // decoding it as UTF-8 into a QString and back would not return the same bytes.
    const QList<QByteArray> names{"caf\xE9 #1.txt", "100% sure?.md", "plain.txt"};
    QList<QByteArray> expected;
    QList<QByteArray> made;
    for (const char* folder : {"a", "b"}) {
        const QByteArray base = nativePath(temp.folder(QLatin1StringView(folder))) + '/';
        for (qsizetype number = 0; number < names.size(); ++number) {
            const QByteArray path = base + names[number];
            // In folder a the names 0 and 2 hold the words, in folder b name 1, which gives three
            // files to find out of six.
            const bool holds = (number % 2 == 0) == (*folder == 'a');
            // fopen takes the name as raw bytes, with no conversion from QString that could alter
            // it.
            FILE* out = std::fopen(path.constData(), "w");
            ASSERT_NE(out, nullptr);
            std::fputs(holds ? "invoice of 2024" : "a letter", out);
            std::fclose(out);
            made.append(path);
            if (holds)
                expected.append(path);
        }
    }
    services.documents = std::make_shared<DocumentIndex>(temp / u"index/documents.sqlite"_s);
    Match match;
    match.text = u"invoice 2024"_s;
    match.subfolders = true;
    QList<QByteArray> found;
    for (const QUrl& file :
         matchingFilesIn(folderURL(), match, simulation, QDateTime::currentDateTime(), warning, nullptr, services))
        found.append(nativePath(file));
    // Sorted on both sides, so the order in which the folders are listed does not matter.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(found.size(), 3);
    for (const QByteArray& path : made)
        ::unlink(path.constData());
}

TEST_F(MatchingFilesContentTest, ColourProgressCountsEveryTwentiethCandidate)
{
    // Names run from shot00.jpg to shot44.jpg, with two digits that the colour service reads back
    // from position 4.
    for (int file = 0; file < 45; ++file)
        temp.file(u"shot%1.jpg"_s.arg(file, 2, 10, QChar(u'0')));
    temp.file(u"notes.txt"_s);
    temp.folder(u"shots.png"_s);
    QStringList looked;
    services.colors = [&](const QUrl& file) -> std::optional<Swatches> {
        looked.append(itemName(file));
        // Every third picture is red; one of those cannot be read at all.
        const int number = itemName(file).mid(4, 2).toInt();
        if (number == 3)
            return std::nullopt;
        const bool red = number % 3 == 0;
        // Red is listed for every readable picture, but at a share of 0.01 it is not enough; at
        // 0.5 it is.
        return Swatches{{u"#FF0000"_s, red ? 0.5 : 0.01, u"red"_s}, {u"#0000FF"_s, 0.4, u"blue"_s}};
    };
    services.progress = [&](const QString& line) { progress.append(line); };
    Match match;
    match.colors = {u"red"_s};
    const QStringList found = kept(match);
    // Reported for the first candidate and then each twentieth after it: 1, 21, 41. The total of
    // 45 leaves out notes.txt and the folder.
    EXPECT_EQ(progress, (QStringList{u"Looking at colours: 1 of 45"_s, u"Looking at colours: 21 of 45"_s,
                                     u"Looking at colours: 41 of 45"_s}));
    EXPECT_EQ(looked.size(), 45) << "neither the text file nor the folder named shots.png";
    EXPECT_FALSE(looked.contains(u"shots.png"_s));
    // Multiples of three from 0 to 42 make 15 pictures, less shot03.jpg, which gives no swatches.
    EXPECT_EQ(found.size(), 14);
    EXPECT_FALSE(found.contains(u"shot03.jpg"_s));
    EXPECT_EQ(warning, std::nullopt);
}

TEST_F(MatchingFilesContentTest, EveryColourAskedMustBeProminentInTheMeasuredPicture)
{
    // No colour service: the pictures themselves are measured.
    picture(u"red.png"_s, {Qt::red});
    picture(u"red and blue.png"_s, {Qt::red, Qt::blue});
    picture(u"blue.png"_s, {Qt::blue});
    // Its bytes are no image, so it is left out of the result without failing the search.
    temp.file(u"broken.png"_s, "no picture in here");
    Match match;
    // Asking for two colours narrows the result: red.png and blue.png each lack one.
    match.colors = {u"red"_s, u"blue"_s};
    EXPECT_EQ(kept(match), QStringList{u"red and blue.png"_s});
    match.colors = {u"blue"_s};
    QStringList blue = kept(match);
    blue.sort();
    EXPECT_EQ(blue, (QStringList{u"blue.png"_s, u"red and blue.png"_s}));
}

TEST_F(MatchingFilesContentTest, NamesAnswerADescriptionBeforeThePictureSearch)
{
    picture(u"Sunset_Beach_01.jpg"_s, {Qt::yellow});
    picture(u"zakat-02.jpg"_s, {Qt::red});
    picture(u"закат-01.jpg"_s, {Qt::red});
    picture(u"cat.png"_s, {Qt::gray});
    temp.file(u"notes.txt"_s);
    temp.folder(u"shots.png"_s);
    const QUrl cat = fileURL(temp / u"cat.png"_s);
    const QUrl beach = fileURL(temp / u"Sunset_Beach_01.jpg"_s);
    // The answer puts the cat before the beach picture and ignores what is asked, so if the search
    // ran for the first two descriptions, their results would differ.
    recordSearch({cat, beach});

    Match match;
    // Both words stand in the name, with case and underscores no hindrance, so the picture search
    // is not needed.
    match.description = u"sunset beach"_s;
    EXPECT_EQ(kept(match), QStringList{u"Sunset_Beach_01.jpg"_s});
    match.description = u"закат"_s;
    EXPECT_EQ(kept(match), QStringList{u"zakat-02.jpg"_s});
    EXPECT_TRUE(asked.isEmpty()) << "the names answered";

    // No word of more than three letters: the search is asked about every
    // picture, the folder with a picture's name too, and answers in its order.
    match.description = u"cat"_s;
    EXPECT_EQ(kept(match), (QStringList{u"cat.png"_s, u"Sunset_Beach_01.jpg"_s}));
    ASSERT_EQ(asked.size(), 1);
    QStringList pictures = asked[0].first;
    pictures.sort();
    EXPECT_EQ(pictures, (QStringList{u"Sunset_Beach_01.jpg"_s, u"cat.png"_s, u"shots.png"_s, u"zakat-02.jpg"_s,
                                     u"закат-01.jpg"_s}));
    EXPECT_EQ(asked[0].second, u"cat"_s);
    EXPECT_EQ(warning, std::nullopt);
}

TEST_F(MatchingFilesContentTest, WithoutThePictureSearchOnlyNamesCanAnswer)
{
    picture(u"Sunset_Beach_01.jpg"_s, {Qt::yellow});
    Match match;
    match.description = u"sunset beach"_s;
    EXPECT_EQ(kept(match), QStringList{u"Sunset_Beach_01.jpg"_s});
    EXPECT_EQ(warning, std::nullopt);

    // Neither word has more than three letters, so no name can answer, and with no search set the
    // result is empty and the model warning appears.
    match.description = u"a dog"_s;
    EXPECT_TRUE(kept(match).isEmpty());
    EXPECT_EQ(warning, kSigLip);
}

TEST_F(MatchingFilesContentTest, NoPictureToSearchIsNoAnswerAndNoWarning)
{
    temp.file(u"notes.txt"_s);
    // The recorded answer offers notes.txt, so it could turn up if the search were asked; with no
    // picture among the files it is not.
    recordSearch({fileURL(temp / u"notes.txt"_s)});
    Match match;
    match.description = u"a dog"_s;
    EXPECT_TRUE(kept(match).isEmpty());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(warning, std::nullopt);
}

} // namespace
} // namespace tarnwick::Agent
