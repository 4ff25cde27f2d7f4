#pragma once

#include <QUrl>
#include <QWidget>

#include <optional>

namespace tarnwick {

class ConvertThumb;
class ThumbnailCache;

// A file's thumbnail: bare, 36 points square (30 while the narrow flag is
// on), or, with a side s, a thumbnail 0.62 × s square centred on a rounded
// tile of s × s, radius 0.24 × s, filled with the elevated colour.
// Main thread.
class DeckFileTile : public QWidget {
    Q_OBJECT
public:
    static double bareSide(bool narrow) { return narrow ? 30 : 36; }

    DeckFileTile(const QUrl& url, std::optional<double> side, QWidget* parent = nullptr);
    DeckFileTile(const QUrl& url, std::optional<double> side, ThumbnailCache& cache, QWidget* parent = nullptr);

    ConvertThumb& thumb() const { return *thumb_; }
    std::optional<double> side() const { return side_; }
    // The tile's design corner radius, before the theme's mapping.
    std::optional<double> tileRadius() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    std::optional<double> side_;
    ConvertThumb* thumb_;
};

} // namespace tarnwick
