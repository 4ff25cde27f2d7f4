#pragma once

#include "core/files/FileItem.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace tarnwick {

class ThumbnailCache;
class ThumbView;

// The square thumbnail of one file, `side` points each way, clipped to a
// rounded rectangle of radius 10 (Theme::radius).
//
// Contract:
// - The file is read off the main thread when the view is made and again
//   whenever `url` changes; its picture comes through ThumbView from the
//   thumbnail cache, always asked at kRequestSize whatever the side, so
//   small and large tiles of one file share one thumbnail.
// - Until a thumbnail arrives the file's icon is drawn, fitted and inset
//   kIconInset; the thumbnail fills the square and the clip cuts what
//   overflows. A file without a thumbnail keeps its icon, silently.
// - After a URL change the old picture stays until the new one answers; an
//   answer for a URL no longer shown is dropped.
// Main thread.
class ConvertThumb : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRequestSize = 108;
    static constexpr double kIconInset = 4;
    static constexpr double kRadius = 10;

    ConvertThumb(const QUrl& url, double side, QWidget* parent = nullptr);
    ConvertThumb(const QUrl& url, double side, ThumbnailCache& cache, QWidget* parent = nullptr);

    const QUrl& url() const { return url_; }
    void setUrl(const QUrl& url);
    double side() const { return side_; }
    void setSide(double side);
    const ThumbView& thumb() const { return *thumb_; }
    // Whether the thumbnail (not the icon) is drawn now.
    bool showsThumbnail() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // After the file was read or its picture answered.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void read();

    QUrl url_;
    double side_;
    ThumbView* thumb_;
    bool hasItem_ = false;
};

} // namespace tarnwick
