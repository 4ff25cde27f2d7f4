#include "media/documents/TextRecognition.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QtConcurrentMap>

#include <gtest/gtest.h>

namespace tarnwick::TextRecognition {
namespace {

using namespace Qt::StringLiterals;

// White with each line in black DejaVu Sans Bold of 60 pixels, its top at
// the given height.
QImage page(const QList<std::pair<QString, int>>& lines)
{
    QImage picture(1400, 700, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(u"DejaVu Sans"_s);
    font.setBold(true);
    font.setPixelSize(60);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const auto& [text, top] : lines)
        painter.drawText(QRect(100, top, 1200, 120), Qt::AlignLeft | Qt::AlignTop, text);
    return picture;
}

TEST(TextRecognitionTest, LinesComeInReadingOrderWithTheirBoxesAndConfidence)
{
    const QList<Line> lines = recognizeLines(page({{u"FIRST LINE HERE"_s, 100}, {u"SECOND ONE BELOW"_s, 400}}));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].text, u"FIRST LINE HERE"_s);
    EXPECT_EQ(lines[1].text, u"SECOND ONE BELOW"_s);
    for (const Line& line : lines) {
        EXPECT_GT(line.confidence, 0.3);
        EXPECT_LE(line.confidence, 1.0);
        EXPECT_NEAR(line.box.left(), 100, 12);
    }
    // Capitals of 60-pixel type stand about 44 pixels tall below the top.
    EXPECT_NEAR(lines[0].box.top(), 100 + 11, 10);
    EXPECT_NEAR(lines[1].box.bottom(), 400 + 55, 10);
    EXPECT_TRUE(recognizeLines(QImage()).isEmpty());
}

TEST(TextRecognitionTest, PicturesReadAtOnceEachGiveTheirOwnText)
{
    // More pictures than recognisers: some calls wait for one to be free,
    // and none reads another's picture.
    QList<QString> words;
    for (const char* word : {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF", "HOTEL", "INDIA",
                             "JULIETT"})
        words.append(QString::fromLatin1(word));
    const std::function<QString(const QString&)> read = [](const QString& word) {
        const QList<Line> lines = recognizeLines(page({{word, 300}}));
        return lines.size() == 1 ? lines.first().text : QString();
    };
    EXPECT_EQ(QtConcurrent::blockingMapped(words, read), words);
}

TEST(TextRecognitionTest, ARecognitionStartsNoThreadsOfItsOwn)
{
    // Tesseract's network asks OpenMP for teams of threads that spin while
    // they wait for each other, which on a busy machine turns moments into
    // minutes. Read on this thread, which lives on: a team it made would
    // stay beside it.
    const auto threads = [] {
        return QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    const qsizetype before = threads();
    const QList<Line> lines = recognizeLines(page({{u"ONE THREAD"_s, 300}}));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().text, u"ONE THREAD"_s);
    EXPECT_LE(threads(), before) << "the recognition ran on its caller's thread alone";
}

} // namespace
} // namespace tarnwick::TextRecognition
