#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class Mono;
class RowOrColumnLayout;
class ThemeText;

// The title block at the top of a tool page: a monospaced eyebrow ("HEX
// VIEWER / 007") with a state word and its coloured dot on the same line
// when they fit (24 points apart at least), else under it (6 apart), and
// the big one-line title under them.
//
// Contract:
// - Eyebrow and state are Mono captions; the dot is 5 points across, 6
//   after the state word, filled with the state colour.
// - The title is the content font, bold, 36 points, 26 when compact, 22
//   when narrow (FormCompactKey, FormNarrowKey, followed through the view
//   environment), with the theme's tracking less 1.4 (0.6 when narrow), in
//   the theme's text colour, shrinking to half before it is cut.
// - 18 points between the top row and the title, 13 when compact.
// - Texts are localised here. Main thread.
class ToolHero : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDot = 5;

    ToolHero(const QString& eyebrow, const QString& state, const QColor& stateColor, const QString& title,
             QWidget* parent = nullptr);

    void setEyebrow(const QString& eyebrow);
    void setState(const QString& state, const QColor& color);
    void setTitle(const QString& title);

    Mono& eyebrowLabel() const { return *eyebrow_; }
    Mono& stateLabel() const { return *state_; }
    ThemeText& titleLabel() const { return *title_; }
    QColor stateColor() const { return stateColor_; }
    // Whether the state sits on the eyebrow's line.
    bool stateBesideEyebrow() const;
    // The title's full size and the spacing under the top row, as the
    // flags have them now.
    double titleSize() const;
    double spacing() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void restyle();

    Mono* eyebrow_;
    Mono* state_;
    QWidget* dot_;
    QWidget* stateGroup_;
    RowOrColumnLayout* topRow_;
    ThemeText* title_;
    QVBoxLayout* column_;
    QColor stateColor_;
};

} // namespace tarnwick
