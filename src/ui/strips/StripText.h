#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include <functional>

namespace tarnwick {

// One line of text in a strip: drawn in a font and an ink asked afresh at
// every theme change and paint, and, when it may be compressed, cut with
// an ellipsis to the width it is given.
//
// Contract:
// - Its ideal width (sizeHint) is the whole text; a text that is never
//   compressed asks for that much at least, one that may be asks only for
//   `minimumWidth` (at the tail or in the middle, as set).
// - An empty text asks for no width.
// - Takes no clicks; main thread.
class StripText : public QWidget {
    Q_OBJECT
public:
    enum class Squeeze { never, tail, middle };
    using FontMaker = std::function<QFont()>;
    using Ink = std::function<QColor(const QPalette&)>;

    StripText(FontMaker font, Ink ink, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void setSqueeze(Squeeze squeeze, int minimumWidth = 0);
    // The text as drawn at the present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The font with the current theme's letter tracking.
    static QFont tracked(QFont font);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyFont();

    FontMaker font_;
    Ink ink_;
    QString text_;
    Squeeze squeeze_ = Squeeze::never;
    int minimumWidth_ = 0;
};

} // namespace tarnwick
