#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

class QHBoxLayout;

namespace tarnwick {

class BrandGuardianState;
class BrandGuideMenu;
class BrandGuideSwatch;
class ThemeText;
class ThemedMenuButton;

// The card of the active guide above the brand guardian's pages: the
// guide's colour tile (its first three of the first five colours), the
// label "Active brand guide", the guide's name, what it holds (the reading
// line while a guide is read) on one line, or on two where the card is
// narrow (the second cut with "…" when two are too few), and the button
// that opens the guide menu; along its bottom edge a 5-point strip of the
// first five
// colours as equal bands (none without colours). One row, padded 20 (14
// compact) with a tile of 36 (30), on the card surface of radius 20 that
// clips the strip. It follows the state as it changes. Main thread; the
// state outlives it.
class BrandGuideHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr double kStripHeight = 5;
    static constexpr qsizetype kStripColours = 5;
    static constexpr int kMenuSide = 44;
    static constexpr int kSummaryLines = 2;

    explicit BrandGuideHeader(BrandGuardianState& state, QWidget* parent = nullptr);

    BrandGuideMenu& menu() const { return *menu_; }
    ThemedMenuButton& menuButton() const { return *menuButton_; }
    BrandGuideSwatch& swatch() const { return *swatch_; }
    ThemeText& label() const { return *label_; }
    ThemeText& name() const { return *name_; }
    // The summary or the reading line.
    ThemeText& summary() const { return *summary_; }

    bool isCompact() const { return compact_; }
    void setCompact(bool compact);

    // The strip's bands, left to right; none without colours.
    const QList<QColor>& strip() const { return strip_; }
    QRectF stripRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    BrandGuardianState& state_;
    BrandGuideMenu* menu_;
    QHBoxLayout* row_ = nullptr;
    BrandGuideSwatch* swatch_ = nullptr;
    ThemeText* label_ = nullptr;
    ThemeText* name_ = nullptr;
    ThemeText* summary_ = nullptr;
    ThemedMenuButton* menuButton_ = nullptr;
    QList<QColor> strip_;
    bool compact_ = false;
};

} // namespace tarnwick
