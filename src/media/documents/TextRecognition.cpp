#include "media/documents/TextRecognition.h"

#include "media/documents/PdfPages.h"

#include <QStringList>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <memory>
#include <mutex>

namespace tarnwick::TextRecognition {
namespace {

// The resolution told to the recogniser: an A4 or Letter page drawn at
// kPageEdge on its longer side is about that. (A picture's own resolution
// says nothing here: Qt gives every picture without one 96 dpi.)
constexpr int kPageDpi = 240;

// Loading the three languages' models takes long and much memory, so one
// recogniser serves every call, one at a time.
struct Recognizer {
    std::mutex lock;
    std::unique_ptr<tesseract::TessBaseAPI> api;
    bool ready = false;

    Recognizer() : api(std::make_unique<tesseract::TessBaseAPI>())
    {
        // Its notes on each page would only fill the log.
        api->SetVariable("debug_file", "/dev/null");
        ready = api->Init(nullptr, "rus+eng+ces", tesseract::OEM_LSTM_ONLY) == 0;
    }
    ~Recognizer() { api->End(); }
};

Recognizer& recognizer()
{
    static Recognizer shared;
    return shared;
}

// The picture handed to the shared recogniser, whose lock `hold` keeps.
bool setPicture(Recognizer& shared, const std::lock_guard<std::mutex>& hold, const QImage& gray)
{
    Q_UNUSED(hold);
    if (!shared.ready || gray.isNull())
        return false;
    shared.api->SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    shared.api->SetSourceResolution(kPageDpi);
    return true;
}

} // namespace

std::optional<QString> recognizeText(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    Recognizer& shared = recognizer();
    const std::lock_guard hold(shared.lock);
    if (!setPicture(shared, hold, gray))
        return std::nullopt;
    const std::unique_ptr<char[]> text(shared.api->GetUTF8Text());
    shared.api->Clear();
    if (!text)
        return std::nullopt;
    QStringList lines;
    for (const QString& line : QString::fromUtf8(text.get()).split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(u'\n');
}

QList<Line> recognizeLines(const QImage& picture)
{
    if (picture.isNull())
        return {};
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    Recognizer& shared = recognizer();
    const std::lock_guard hold(shared.lock);
    if (!setPicture(shared, hold, gray))
        return {};
    QList<Line> lines;
    if (shared.api->Recognize(nullptr) == 0) {
        const std::unique_ptr<tesseract::ResultIterator> line(shared.api->GetIterator());
        if (line) {
            do {
                const std::unique_ptr<char[]> text(line->GetUTF8Text(tesseract::RIL_TEXTLINE));
                const QString words = text ? QString::fromUtf8(text.get()).trimmed() : QString();
                int left = 0, top = 0, right = 0, bottom = 0;
                if (words.isEmpty() || !line->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
                    continue;
                lines.append({words, double(line->Confidence(tesseract::RIL_TEXTLINE)) / 100,
                              QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))});
            } while (line->Next(tesseract::RIL_TEXTLINE));
        }
    }
    shared.api->Clear();
    return lines;
}

std::optional<QString> recognizePage(const QUrl& pdf, int index)
{
    const std::optional<QImage> page = PdfPages::picture(pdf, index, kPageEdge);
    return page ? recognizeText(*page) : std::nullopt;
}

} // namespace tarnwick::TextRecognition
