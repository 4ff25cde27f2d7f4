#include "media/documents/TextRecognition.h"

#include "media/documents/PdfPages.h"

#include <QStringList>
#include <QThread>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// libgomp's, declared here so this file needs no OpenMP build of its own:
// with no level of parallel regions allowed on the calling thread, each of
// the recogniser's regions runs on that thread alone.
extern "C" void omp_set_max_active_levels(int);

namespace tarnwick::TextRecognition {
namespace {

// The resolution told to the recogniser: an A4 or Letter page drawn at
// kPageEdge on its longer side is about that. (A picture's own resolution
// says nothing here: Qt gives every picture without one 96 dpi.)
constexpr int kPageDpi = 240;

// English first, so words in the letters Latin and Cyrillic share ("ECHO",
// "HOTEL") read as the Latin ones, then Russian and Czech where their data
// is installed: a language without its data would stop the recogniser
// loading at all.
const std::string& languages()
{
    static const std::string chosen = [] {
        std::string list = "eng";
        tesseract::TessBaseAPI probe;
        probe.SetVariable("debug_file", "/dev/null");
        if (probe.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0)
            return list;
        std::vector<std::string> available;
        probe.GetAvailableLanguagesAsVector(&available);
        probe.End();
        for (const char* language : {"rus", "ces"}) {
            if (std::find(available.begin(), available.end(), language) != available.end())
                list += std::string("+") + language;
        }
        return list;
    }();
    return chosen;
}

// One loaded recogniser; it reads one picture at a time.
struct Recognizer {
    std::unique_ptr<tesseract::TessBaseAPI> api;
    bool ready = false;

    Recognizer() : api(std::make_unique<tesseract::TessBaseAPI>())
    {
        // Its notes on each page would only fill the log.
        api->SetVariable("debug_file", "/dev/null");
        ready = api->Init(nullptr, languages().c_str(), tesseract::OEM_LSTM_ONLY) == 0;
    }
    ~Recognizer() { api->End(); }
};

// Loading the three languages' models takes long and much memory, so the
// recognisers are kept and shared: at most kMostRecognizers of them, made
// as callers wait, each lent to one call at a time (the frames of a video
// are read several at once).
class Recognizers {
public:
    class Lease {
    public:
        Lease(Recognizers& owner, std::unique_ptr<Recognizer> recognizer)
            : owner_(owner), recognizer_(std::move(recognizer))
        {
        }
        ~Lease() { owner_.giveBack(std::move(recognizer_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        Recognizer& operator*() const { return *recognizer_; }
        Recognizer* operator->() const { return recognizer_.get(); }

    private:
        Recognizers& owner_;
        std::unique_ptr<Recognizer> recognizer_;
    };

    Lease take()
    {
        std::unique_lock hold(lock_);
        freed_.wait(hold, [&] { return !idle_.empty() || made_ < most_; });
        if (!idle_.empty()) {
            std::unique_ptr<Recognizer> recognizer = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(recognizer));
        }
        ++made_;
        hold.unlock();
        // Loaded outside the lock: the models take a while to read.
        return Lease(*this, std::make_unique<Recognizer>());
    }

private:
    void giveBack(std::unique_ptr<Recognizer> recognizer)
    {
        {
            const std::lock_guard hold(lock_);
            idle_.push_back(std::move(recognizer));
        }
        freed_.notify_one();
    }

    const int most_ = std::clamp(QThread::idealThreadCount() / 2, 1, kMostRecognizers);
    std::mutex lock_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Recognizer>> idle_;
    int made_ = 0;
};

Recognizers& recognizers()
{
    static Recognizers shared;
    return shared;
}

// The picture in grey handed to a lent recogniser; false when it has no
// languages' data or the picture is empty.
bool setPicture(Recognizer& recognizer, const QImage& gray)
{
    if (!recognizer.ready || gray.isNull())
        return false;
    // Recognisers already read side by side on the pool, up to half the
    // cores. Inside each, Tesseract's network asks OpenMP for a team of four
    // threads (a num_threads clause, which a thread count set here does not
    // override) that spin while they wait for each other: on a busy
    // machine one small picture then takes minutes. One thread each, as
    // Tesseract advises for several recognisers at once.
    omp_set_max_active_levels(0);
    recognizer.api->SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    recognizer.api->SetSourceResolution(kPageDpi);
    return true;
}

} // namespace

std::optional<QString> recognizeText(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    const Recognizers::Lease recognizer = recognizers().take();
    if (!setPicture(*recognizer, gray))
        return std::nullopt;
    const std::unique_ptr<char[]> text(recognizer->api->GetUTF8Text());
    recognizer->api->Clear();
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

bool isConfident(const Line& line)
{
    return float(line.confidence) >= 0.3f && !line.text.isEmpty();
}

QList<Line> recognizeLines(const QImage& picture)
{
    if (picture.isNull())
        return {};
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    const Recognizers::Lease recognizer = recognizers().take();
    if (!setPicture(*recognizer, gray))
        return {};
    QList<Line> lines;
    tesseract::TessBaseAPI& api = *recognizer->api;
    if (api.Recognize(nullptr) == 0) {
        const std::unique_ptr<tesseract::ResultIterator> line(api.GetIterator());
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
    api.Clear();
    return lines;
}

std::optional<QString> recognizePage(const QUrl& pdf, int index)
{
    const std::optional<QImage> page = PdfPages::picture(pdf, index, kPageEdge);
    return page ? recognizeText(*page) : std::nullopt;
}

} // namespace tarnwick::TextRecognition
