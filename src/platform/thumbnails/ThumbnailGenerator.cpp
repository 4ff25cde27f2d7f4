#include "platform/thumbnails/ThumbnailGenerator.h"

#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

constexpr auto kHelperTimeLimit = 10s;
// The largest image Qt may allocate for one decode, in megabytes.
constexpr int kImageAllocationLimit = 256;

enum class Decoder { image, pdf, heif, video, none };

// By name and content; `file` is the open file.
Decoder decoderFor(const QString& path, QFile& file)
{
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFileNameAndData(path, &file);
    file.seek(0);
    if (type.inherits(QStringLiteral("application/pdf")))
        return Decoder::pdf;
    if (type.inherits(QStringLiteral("image/heif")) || type.inherits(QStringLiteral("image/heic"))
        || type.name() == u"image/heic-sequence" || type.name() == u"image/heif-sequence")
        return Decoder::heif;
    if (type.name().startsWith(u"video/"))
        return Decoder::video;
    static const QList<QByteArray> imageTypes = QImageReader::supportedMimeTypes();
    if (imageTypes.contains(type.name().toLatin1()))
        return Decoder::image;
    for (const QString& alias : type.aliases()) {
        if (imageTypes.contains(alias.toLatin1()))
            return Decoder::image;
    }
    return Decoder::none;
}

ThumbnailGenerator::Result picture(QImage image)
{
    if (image.isNull())
        return {ThumbnailGenerator::Outcome::failed, {}};
    return {ThumbnailGenerator::Outcome::thumbnail, std::move(image)};
}

ThumbnailGenerator::Result decodeImage(QFile& file, int edge)
{
    QImageReader reader(&file);
    reader.setAllocationLimit(kImageAllocationLimit);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid() && (size.width() > edge || size.height() > edge)) {
        size.scale(edge, edge, Qt::KeepAspectRatio);
        reader.setScaledSize(size.expandedTo(QSize(1, 1)));
    } else if (!size.isValid()) {
        reader.setScaledSize(QSize(edge, edge));
    }
    return picture(reader.read());
}

QString helperProgram()
{
    const QString name = QStringLiteral("tarnwick-thumbnailer");
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + name;
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStringLiteral(TARNWICK_HELPER_FOLDER) + u'/' + name;
}

ThumbnailGenerator::Result runHelper(const QString& kind, const QString& path, int edge)
{
    const QDeadlineTimer deadline(kHelperTimeLimit);
    ProcessRunner::Options options;
    options.shouldStop = [deadline] { return deadline.hasExpired(); };
    try {
        const ProcessRunner::Result result =
            ProcessRunner::run(helperProgram(), {kind, QString::number(edge), QStringLiteral("--"), path}, options);
        if (result.status != 0 || deadline.hasExpired())
            return {};
        QImage image;
        image.loadFromData(result.stdout, "PNG");
        return picture(std::move(image));
    } catch (const ProcessRunner::LaunchError&) {
        return {};
    }
}

} // namespace

ThumbnailGenerator::~ThumbnailGenerator() = default;

ThumbnailGenerator::Result ThumbnailGenerator::generate(const QString& path, int edge) const
{
    // Opened by its bytes, as QFile would not find a name that is not UTF-8.
    const int descriptor = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return {};
    }
    switch (decoderFor(path, file)) {
    case Decoder::image:
        return decodeImage(file, edge);
    case Decoder::pdf:
        return runHelper(QStringLiteral("pdf"), path, edge);
    case Decoder::heif:
        return runHelper(QStringLiteral("heif"), path, edge);
    case Decoder::video:
        return runHelper(QStringLiteral("video"), path, edge);
    case Decoder::none:
        break;
    }
    return {Outcome::iconOnly, {}};
}

std::shared_ptr<const ThumbnailGenerator> ThumbnailGenerator::system()
{
    static const auto generator = std::make_shared<const ThumbnailGenerator>();
    return generator;
}

} // namespace tarnwick
