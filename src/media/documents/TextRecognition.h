#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QUrl>

#include <optional>

// Text recognition with Tesseract, in English, and in Russian and Czech where
// their data is installed. Blocking; any thread but the main one. Loaded
// recognisers are kept and shared: up to kMostRecognizers calls (half the
// processor's threads at most) run at once, each on a recogniser of its
// own; the others wait for one.
namespace tarnwick::TextRecognition {

// The most recognisers loaded at once (each holds the three languages'
// models).
inline constexpr int kMostRecognizers = 4;

// The long side a page is drawn at for recognition.
inline constexpr int kPageEdge = 2000;

// The lines recognised in the picture, in reading order, joined by line
// feeds (lines of nothing but white space left out); none when there are
// none or the languages' data is not installed.
std::optional<QString> recognizeText(const QImage& picture);

// One line the recogniser read: its text, its confidence (0 to 1) and its
// box in the picture's pixels.
struct Line {
    QString text;
    double confidence = 0;
    QRect box;
};

// The lines recognised in the picture, in reading order, each with its
// confidence and box (lines of nothing but white space left out); empty
// when there are none or the languages' data is not installed.
QList<Line> recognizeLines(const QImage& picture);

// Whether a recognised line is sure enough to be read: some text and a
// confidence of 0.3 or more (compared in single precision, as the
// recogniser's own figure is).
bool isConfident(const Line& line);

// The text recognised on the page `index` (from 0) of the PDF, drawn by the
// decoding helper at kPageEdge on its longer side; none when the page
// cannot be drawn or shows no text.
std::optional<QString> recognizePage(const QUrl& pdf, int index);

} // namespace tarnwick::TextRecognition
