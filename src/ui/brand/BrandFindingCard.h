#pragma once

#include "checks/preflight/PreflightReport.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QTextLayout;

namespace tarnwick {

class BrandGuardianState;

// The card of one warn or fail finding of a brand check: "ERROR / NAME" or
// "WARNING / NAME" in the card's colour (the monospaced caption), "Off
// brand: name." or "Worth a look: name." (14 semibold), the "Detected"
// block (12 dim over the value as stored, 13, 6 apart), the "Brand" block
// with the expected value when there is one, and the fix: the "How to fix"
// pill until the finding's key is among the state's opened fixes, then the
// fix and note (12, dim, localised). 12 apart, padded 16 (compact) or 22,
// on the card fill (the glass card colour, else the raised one at 60 %)
// tinted with the colour — signal orange at 8 % outlined at 35 % for an
// error, the warning colour at 6 % and 20 % for a warning — with corners
// of the theme's radius for 20.
//
// One widget draws it all: a run's list holds thousands of cards, and a
// widget per text would cost many times the texts themselves. Texts wrap
// to the width (laid out once a width, again after a theme change) and
// are never cut; the caption shrinks to 70 % before it is cut at its end.
// Main thread; the state outlives it.
class BrandFindingCard : public QWidget {
    Q_OBJECT
public:
    BrandFindingCard(BrandGuardianState& state, const Preflight::Report& report, const Preflight::Item& item,
                     bool compact, QWidget* parent = nullptr);
    ~BrandFindingCard() override;

    // Signal orange for an error, else the warning colour.
    static QColor colour(Preflight::Status status);
    // The fix and the note, the empty ones left out, joined by a space.
    static QString fixText(const Preflight::Item& item);

    const Preflight::Item& item() const { return item_; }
    const QString& key() const { return key_; }
    const QString& kindText() const { return kind_; }
    const QString& titleText() const { return title_; }
    const QString& detectedText() const { return item_.value; }
    // None without an expected value.
    std::optional<QString> brandText() const;
    // Whether the card has a fix to show, and whether it shows it.
    bool hasFix() const { return !fixText(item_).isEmpty(); }
    bool fixOpen() const;
    // The shown fix text; empty while closed.
    QString shownFix() const;
    // Where the "How to fix" pill lies now; empty when there is none.
    QRectF howToFixRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Piece {
        QString text;
        QFont font;
        std::function<QColor()> ink;
        double gapBefore = 0;
        bool oneLine = false;
    };
    struct Laid;

    QList<Piece> pieces() const;
    const Laid& laidOut(int width) const;
    QSizeF pillSize() const;
    int padding() const { return compact_ ? 16 : 22; }

    BrandGuardianState& state_;
    Preflight::Item item_;
    QString key_;
    QString kind_;
    QString title_;
    bool compact_;
    mutable std::unique_ptr<Laid> laid_;
};

} // namespace tarnwick
