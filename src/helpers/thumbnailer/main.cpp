// The thumbnail helper: decodes one PDF, HEIF, video or picture file and
// writes its thumbnail as PNG to standard output, or reads the facts of a
// video, a PDF or a sound and writes them as one JSON object. It runs
// outside the application, under the memory and time limits the application
// gives it, so that a hostile file crashes or hangs the helper, not the
// window.
//
//   tarnwick-thumbnailer pdf|heif|video|image EDGE -- PATH
//   tarnwick-thumbnailer page EDGE INDEX -- PATH   (a PDF's page, from 0)
//   tarnwick-thumbnailer facts video|pdf|pdftext|audio -- PATH
//   tarnwick-thumbnailer cmyk SIDE -- PATH        (a CMYK picture's inks, sampled small)
//
// Exit status 0 with the PNG or the JSON; 1 when the file gives none; 2 for
// wrong arguments.

#include "helpers/shared/StandardOutput.h"
#include "helpers/thumbnailer/AudioProbe.h"
#include "helpers/thumbnailer/CmykPictures.h"
#include "helpers/thumbnailer/Decoders.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

namespace {

using tarnwick::helpers::writeAll;

int writeFacts(const QByteArray& kind, const QByteArray& path)
{
    using namespace tarnwick::thumbnailer;
    std::optional<QJsonObject> facts;
    if (kind == "video")
        facts = videoFacts(path);
    else if (kind == "pdf")
        facts = pdfFacts(path);
    else if (kind == "pdftext")
        facts = pdfTexts(path);
    else if (kind == "audio")
        facts = audioFacts(path);
    else
        return 2;
    if (!facts)
        return 1;
    return writeAll(QJsonDocument(*facts).toJson(QJsonDocument::Compact));
}

int writePng(const QImage& image)
{
    if (image.isNull())
        return 1;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return 1;
    return writeAll(png);
}

std::optional<int> number(const char* text, int least, int most)
{
    bool isNumber = false;
    const int value = QByteArray(text).toInt(&isNumber);
    if (!isNumber || value < least || value > most)
        return std::nullopt;
    return value;
}

int writePage(const char* edgeText, const char* indexText, const QByteArray& path)
{
    const std::optional<int> edge = number(edgeText, 1, 4096);
    const std::optional<int> index = number(indexText, 0, std::numeric_limits<int>::max());
    if (!edge || !index)
        return 2;
    return writePng(tarnwick::thumbnailer::pdfPage(path, *edge, *index));
}

// Qt's JPEG reader only warns when the data breaks off or is damaged, and
// paints the rest of the picture grey: that is no thumbnail, so the helper
// ends at once, which also spares it decoding the rest.
void endOnDamagedPicture(QtMsgType type, const QMessageLogContext& context, const QString&)
{
    if (type != QtDebugMsg && type != QtInfoMsg && context.category
        && std::strcmp(context.category, "qt.gui.imageio.jpeg") == 0)
        ::_exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    const bool page = argc == 6 && std::strcmp(argv[1], "page") == 0 && std::strcmp(argv[4], "--") == 0;
    if (!page && (argc != 5 || std::strcmp(argv[3], "--") != 0))
        return 2;
    // The reader's warnings are heard whatever the user's logging rules say.
    qunsetenv("QT_LOGGING_RULES");
    qunsetenv("QT_LOGGING_CONF");
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=true"));
    qInstallMessageHandler(endOnDamagedPicture);
    if (page)
        return writePage(argv[2], argv[3], argv[5]);
    const QByteArray kind = argv[1];
    if (kind == "facts")
        return writeFacts(argv[2], argv[4]);
    const std::optional<int> edge = number(argv[2], 1, 4096);
    if (!edge)
        return 2;
    const QByteArray path = argv[4];
    if (kind == "cmyk")
        return writeAll(QJsonDocument(tarnwick::thumbnailer::cmykPicture(path, *edge)).toJson(QJsonDocument::Compact));

    using namespace tarnwick::thumbnailer;
    QImage image;
    if (kind == "pdf")
        image = pdfPage(path, *edge);
    else if (kind == "heif")
        image = heifImage(path, *edge);
    else if (kind == "video")
        image = videoFrame(path, *edge);
    else if (kind == "image")
        image = picture(path, *edge);
    else
        return 2;
    return writePng(image);
}
