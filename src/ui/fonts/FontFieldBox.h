#pragma once

#include <QWidget>

class QHBoxLayout;

namespace tarnwick {

class GlyphImage;

// The framed box of the font manager's search and sample fields: a dim
// 11-point symbol, 6 points, then the content, padded 8 points at the
// sides and 5 at top and bottom, on the raised surface in a rounded frame
// (the style's corner radius) stroked inside with the stroke at 60 %.
// Main thread.
class FontFieldBox : public QWidget {
    Q_OBJECT
public:
    explicit FontFieldBox(const QString& symbol, QWidget* parent = nullptr);

    // Adds a content widget after the symbol (and those added before);
    // `stretch` as in a box layout.
    void add(QWidget* content, int stretch = 0);
    GlyphImage& symbol() const { return *symbol_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GlyphImage* symbol_;
    QHBoxLayout* row_;
};

} // namespace tarnwick
