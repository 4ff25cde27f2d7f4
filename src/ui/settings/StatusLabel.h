#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

class GlyphImage;
class ThemeText;

// The small state label of a settings row: a symbol and a text in content
// font 11 in one colour ("Available", "Not installed"), and optionally a
// dim caption after them in content font 10, tracked ("without apt"). The
// colour is asked again at every theme change. Main thread.
class StatusLabel : public QWidget {
    Q_OBJECT
public:
    StatusLabel(const QString& symbol, const QString& text, std::function<QColor()> ink,
                const std::optional<QString>& caption = std::nullopt, QWidget* parent = nullptr);

    // The label in the accent colour, and in the dim text colour.
    static StatusLabel* accented(const QString& symbol, const QString& text,
                                 const std::optional<QString>& caption = std::nullopt);
    static StatusLabel* dimmed(const QString& symbol, const QString& text,
                               const std::optional<QString>& caption = std::nullopt);

    GlyphImage& glyph() const { return *glyph_; }
    ThemeText& text() const { return *text_; }
    ThemeText* caption() const { return caption_; }

private:
    GlyphImage* glyph_;
    ThemeText* text_;
    ThemeText* caption_ = nullptr;
};

} // namespace tarnwick
