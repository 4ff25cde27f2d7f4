#pragma once

#include "ui/kit/LineLimit.h"

#include <QFont>
#include <QLabel>

#include <array>
#include <functional>
#include <optional>

namespace tarnwick {

// A text of the tool pages and their cards in one of the theme's fonts and
// colours: a label whose font and ink are asked again whenever the theme
// or the appearance changes, so nothing keeps an old theme's colour.
//
// Contract:
// - Face `content` is Typography::contentFont, `interface` Typography::font,
//   `monospaced` the system's fixed font; all at `size` points and `weight`.
//   Letter spacing: `letterSpacing` when given, else the current theme's
//   tracking when `tracking`, else none.
// - A text that `wraps` breaks onto as many lines as it needs and is never
//   cut in height; with `lines` above 0 it takes at most that many, the
//   last one ending in "…" when the text goes on (its height asks for no
//   more). One that does not wrap keeps one line: at its natural width
//   when laid out that wide; narrower, it first shrinks down to
//   `leastScale` of its size, then is cut as `elide` says (the middle, the
//   end); with Qt::ElideNone it never gets narrower than its natural width.
// - `cut` atWordEnd ends a text cut at its end (the last of `lines`, or one
//   line elided at its right) after its last whole word (elidedAtWordEnd).
// - A text made selectable shows what is selected of it while it is drawn
//   whole at its full size.
// - The text is shown as given: callers localise.
// Main thread.
class ThemeText : public QLabel {
    Q_OBJECT
public:
    enum class Face { content, interface, monospaced };
    struct Style {
        double size = 13;
        QFont::Weight weight = QFont::Normal;
        Face face = Face::content;
        bool tracking = false;
        std::optional<double> letterSpacing = std::nullopt;
        // Asked at every restyle; the theme's text colour when empty.
        std::function<QColor()> ink = {};
        bool wraps = false;
        // With `wraps`: the most lines shown, 0 for no limit.
        int lines = 0;
        Qt::TextElideMode elide = Qt::ElideNone;
        double leastScale = 1.0;
        TextCut cut = TextCut::anywhere;
        // A solid line through the text.
        bool strikeOut = false;
    };

    explicit ThemeText(Style style, const QString& text = {}, QWidget* parent = nullptr);

    const Style& style() const { return style_; }
    void setStyle(Style style);
    // The font the style asks for at its full size.
    QFont styledFont() const;
    // The colour the text is drawn in now.
    QColor ink() const;
    // The text as it is drawn at the present width (shrunk or cut).
    QString shownText() const;
    // The size the text is drawn at the present width.
    double shownSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    QFont fontAt(double scale) const;
    double fittingScale() const;
    bool limitsLines() const { return style_.wraps && style_.lines > 0; }
    // The height of `lines` lines of the styled font, with the margins.
    int limitedHeight() const;
    // The width and height of the text on one line in the styled font.
    // Layouts ask for the size hint again after any change among their
    // items and every paint asks whether the text fits: shaping the text
    // was most of a first paint of a page of texts. For `naturalText_` in
    // the present style; empty until asked.
    QSizeF naturalSize() const;
    double naturalWidth() const { return naturalSize().width(); }

    Style style_;
    // The heights of the text shown at the last few widths asked: a layout
    // asks again after any change among its items, and laying a wrapping
    // text out is most of what answering costs. For `heightsText_`, in the
    // present font and margins.
    struct Height {
        int width = -1;
        int height = 0;
    };
    mutable QString naturalText_;
    mutable QSizeF natural_;
    mutable QString heightsText_;
    mutable std::array<Height, 4> heights_{};
    mutable size_t nextHeight_ = 0;
};

} // namespace tarnwick
