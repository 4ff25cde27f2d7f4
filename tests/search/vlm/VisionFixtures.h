#pragma once

#include "platform/thumbnails/CachedThumbnail.h"
#include "remote/cloud/CloudPlaceholders.h"
#include "support/MediaFixtures.h"
#include "support/PdfPages.h"
#include "support/TempFolder.h"
#include "support/VideoClips.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QString>

#include <mutex>

namespace tarnwick::test {

// The files the test names as held only in the cloud.
class NamedPlaceholders final : public CloudSync::CloudPlaceholders {
public:
    bool isDataless(const QUrl& file) const override
    {
        const std::lock_guard guard(lock_);
        return files_.contains(file);
    }
    std::optional<CloudSync::FileState> state(const QUrl&) const override { return std::nullopt; }
    bool startDownload(const QUrl&) const override { return false; }
    void add(const QUrl& file)
    {
        const std::lock_guard guard(lock_);
        files_.insert(file);
    }

private:
    mutable std::mutex lock_;
    QSet<QUrl> files_;
};

// A picture of one colour.
inline QImage solid(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// A one-page PDF whose crop box starts at (100, 100) and is 300 × 200
// points, with a red square filling its lower-left 50 × 50 points and the
// rest of the page left white.
inline QByteArray shiftedCropBoxPdf()
{
    const QByteArray content = "1 0 0 rg 100 100 50 50 re f\n";
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /CropBox [100 100 400 300] /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
    };
    return handWrittenPdf(objects);
}

// A thumbnail in the desktop's cache of the home for the file at `path`.
inline void cacheThumbnail(const QByteArray& path, QSize size, QColor colour, qint64 mtime)
{
    const QString folder = qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/thumbnails/large");
    QDir().mkpath(folder);
    QImage picture = solid(size, colour);
    picture.setText(QStringLiteral("Thumb::MTime"), QString::number(mtime));
    const QByteArray name = QCryptographicHash::hash(CachedThumbnail::thumbnailURI(path), QCryptographicHash::Md5).toHex();
    picture.save(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"), "png");
}

} // namespace tarnwick::test
