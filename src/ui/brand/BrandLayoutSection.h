#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class BrandGuardianState;
class ThemeText;

// The content of the guide card's logo and layout section: one text per
// line of BrandCardPieces::layoutLines, content font 12 regular with the
// theme's letter spacing, wrapping onto as many lines as it needs, 8 points
// apart. It follows the state's guide and changes its texts in place; with
// no lines it holds none (the frame hides the section then). Main thread;
// the state outlives it.
class BrandLayoutSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 8;

    explicit BrandLayoutSection(BrandGuardianState& state, QWidget* parent = nullptr);

    // The lines shown, in order.
    const QList<ThemeText*>& lines() const { return lines_; }

private:
    void follow();

    BrandGuardianState& state_;
    QVBoxLayout* column_;
    QList<ThemeText*> lines_;
};

} // namespace tarnwick
