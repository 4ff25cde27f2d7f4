#pragma once

#include "platform/files/NativePath.h"
#include "platform/thumbnails/CachedThumbnail.h"
#include "search/visual/ImageClassifier.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <atomic>
#include <functional>

// Pictures with real text and classifiers with known answers for the
// visual analyses.
namespace tarnwick::test {

// A classifier whose answer for each picture the test decides, counting
// the pictures it saw.
class ExactClassifier final : public ImageClassifier {
public:
    using Answer = std::function<QList<VisualAsset::Label>(const QImage&)>;

    explicit ExactClassifier(QList<VisualAsset::Label> labels)
        : answer_([labels](const QImage&) { return labels; })
    {
    }
    explicit ExactClassifier(Answer answer) : answer_(std::move(answer)) {}

    QList<VisualAsset::Label> classify(const QImage& picture) const override
    {
        ++seen;
        return answer_(picture);
    }

    mutable std::atomic<int> seen = 0;

private:
    Answer answer_;
};

// `text` in DejaVu Sans Bold of `pixels` height, drawn with its top-left
// corner at `at` in `colour`.
inline void drawText(QImage& picture, const QString& text, QPoint at, int pixels, QColor colour = Qt::black)
{
    QPainter painter(&picture);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(pixels);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(at, QSize(picture.width() - at.x(), pixels * 2)), Qt::AlignLeft | Qt::AlignTop, text);
}

// A picture of `size` on `ground` with one line of text.
inline QImage textPicture(QSize size, const QString& text, QPoint at, int pixels, QColor ground = Qt::white,
                          QColor colour = Qt::black)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(ground);
    drawText(picture, text, at, pixels, colour);
    return picture;
}

// Writes `thumbnail` as the desktop's cached thumbnail of the file (under
// the XDG cache of the test's home).
inline bool cacheThumbnail(const QUrl& file, const QImage& thumbnail)
{
    const QString folder = qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/thumbnails/large");
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray name =
        QCryptographicHash::hash(CachedThumbnail::thumbnailURI(nativePath(file)), QCryptographicHash::Md5).toHex();
    return thumbnail.save(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
}

} // namespace tarnwick::test
