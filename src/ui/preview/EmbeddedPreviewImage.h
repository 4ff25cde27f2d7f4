#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace tarnwick {

// The picture a file carries inside itself (EPS, Blender, Cinema 4D), fitted
// with 6 points of padding; the file's 96-point icon until it is read and
// when there is none.
//
// Contract:
// - The file is read off the main thread; each new URL starts a new read
//   and the previous picture stays until it answers. An answer for a URL no
//   longer shown is dropped, however late it comes.
// Main thread.
class EmbeddedPreviewImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 96;
    static constexpr int kPadding = 6;

    explicit EmbeddedPreviewImage(QWidget* parent = nullptr);

    void setUrl(const QUrl& url);
    const QUrl& url() const { return url_; }
    // The picture shown; none while the icon shows.
    const std::optional<QImage>& image() const { return image_; }
    bool isReading() const { return reading_; }

Q_SIGNALS:
    void read();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QUrl url_;
    qint64 generation_ = 0;
    bool reading_ = false;
    std::optional<QImage> image_;
};

} // namespace tarnwick
