#pragma once

#include "checks/brand/BrandGuide.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace tarnwick {

class BrandColourRow;
class FlowLayout;

// A group of the card's colours: one colour row each, flowing left to
// right 6 points apart and onto further rows when the card is narrow.
// The rows are made again only when the colours or their form change, so
// a change elsewhere in the guide leaves them be. Main thread.
class BrandColourFlow : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSpacing = 6;
    // What a row's remove button asks for; none for rows that cannot be
    // removed.
    using Remove = std::function<void(const BrandGuide::Color&)>;

    explicit BrandColourFlow(QWidget* parent = nullptr);

    // Shows `colours` as rows large or compact, removable with `remove`.
    void setColours(const QList<BrandGuide::Color>& colours, bool large, Remove remove = {});

    const QList<BrandColourRow*>& rows() const { return rows_; }

private:
    FlowLayout* flow_;
    QList<BrandColourRow*> rows_;
    QList<BrandGuide::Color> colours_;
    bool large_ = false;
    bool removable_ = false;
    bool made_ = false;
};

} // namespace tarnwick
