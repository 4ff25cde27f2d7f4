#pragma once

#include "core/files/FileItem.h"
#include "core/files/ThumbnailCache.h"
#include "platform/thumbnails/ThumbnailGenerator.h"
#include "ui/kit/RowEnvironment.h"
#include "support/TempFolder.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace tarnwick::test {

// The system's thumbnail generator, counted; a path can be held back until
// the test lets it go, so an answer arrives when the test wants it.
class CountedGenerator : public ThumbnailGenerator {
public:
    Result generate(const QString& path, int edge) const override
    {
        ++asked;
        {
            std::unique_lock lock(mutex_);
            gate_.wait(lock, [&] { return !held_.contains(path); });
        }
        return ThumbnailGenerator::system()->generate(path, edge);
    }

    void hold(const QString& path)
    {
        std::lock_guard lock(mutex_);
        held_.insert(path);
    }
    void release(const QString& path)
    {
        {
            std::lock_guard lock(mutex_);
            held_.remove(path);
        }
        gate_.notify_all();
    }

    mutable std::atomic<int> asked = 0;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable gate_;
    QSet<QString> held_;
};

// A picture file of one colour, `width` × `height`, in the format its
// name's extension names.
inline QString pictureFile(const TempFolder& temp, const QString& name, int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = temp / name;
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

inline FileItem itemAt(const QString& path)
{
    return FileItem(QUrl::fromLocalFile(path));
}

inline void setTags(const QString& path, const QString& tags)
{
    QProcess process;
    process.start("/usr/bin/setfattr", {"-n", "user.xdg.tags", "-v", tags, "--", path});
    ASSERT_TRUE(process.waitForFinished(10'000) && process.exitCode() == 0)
        << process.readAllStandardError().toStdString();
}

// A row as its cells see it.
inline RowContext rowOf(bool selected, const PaneFocus* focus = &PaneFocus::shared(), ListScale scale = {})
{
    RowContext row;
    row.selected = selected;
    row.focus = focus;
    row.scale = scale;
    return row;
}

// The colour at a point of an image, for probing what a painter drew.
inline QColor at(const QImage& image, double x, double y)
{
    return image.pixelColor(int(x), int(y));
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace tarnwick::test
