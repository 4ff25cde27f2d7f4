#pragma once

#include "checks/brand/BrandGuide.h"
#include "core/jobs/CancelFlag.h"
#include "ui/sidebar/BrandSlotDrop.h"
#include "ui/sidebar/BrandSlotReading.h"

#include <QAbstractButton>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QMimeData;

namespace tarnwick {

class AppState;
class BrandLogoTile;
class Defaults;
class ThemeText;

// The content of the sidebar's brand section: a card showing the current
// brand guide (its name and summary, else "Brand guide" and "Drop a
// brandbook PDF") with its logo tile. A click opens the brand guardian
// (as the Tools menu does); files dropped on it make a guide of a brand
// book or add pictures as the guide's logos.
//
// Contract:
// - The guide and its logo are read on the work pool (where the brand
//   store, which makes its folder, is made too) when the card is made and
//   on every change signal of the brand store, one read at a time
//   (signals meanwhile give one more read); each applied read emits
//   `shown`. The logo is decoded again only when the guide's id, logo
//   files, card logo or last save changed.
// - A drag is taken, and the card lit, only when its files would do
//   something (BrandSlotDrop::acts) and no dropped book or pictures are
//   being read; the drop is then answered as a copy, so the drag's source
//   never removes its files.
// - A book is read on the work pool (the window keeps painting) under the
//   notice "Reading …"; the outcome replaces that notice: the guide made,
//   or why none was. A book that gives no guide lets the dropped pictures
//   be added instead. Pictures that cannot be added are named in a failed
//   notice; the others are added.
// - A card that goes away while a book is read stops the book's logo
//   search and saves no guide of it.
// Main thread.
class BrandSlot : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSpacing = 8;
    static constexpr int kHorizontalPadding = 12;
    static constexpr int kVerticalPadding = 10;
    static constexpr double kTargetedBorder = 2;
    static constexpr double kNoticeSeconds = 6;

    // Over the program's brand store, with the state's settings.
    explicit BrandSlot(AppState& app, QWidget* parent = nullptr);
    ~BrandSlot() override;

    const std::optional<BrandGuide>& guide() const { return guide_; }
    const std::optional<BrandSlotReading::Logo>& logo() const;
    bool isTargeted() const { return targeted_; }
    // A dropped book or dropped pictures are being read.
    bool isReading() const { return reading_; }

    ThemeText& title() const { return *title_; }
    ThemeText& subtitle() const { return *subtitle_; }
    BrandLogoTile& tile() const { return *tile_; }

    // The card's corner radius under the current style.
    static double radius();

Q_SIGNALS:
    void shown();
    void readingChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refresh();
    static QCoro::Task<> reading(QPointer<BrandSlot> slot);
    static QCoro::Task<> takingDrop(QPointer<BrandSlot> slot, QPointer<AppState> app, BrandSlotDrop::Plan plan);
    void apply(BrandSlotReading::Shown shown);
    void setTargeted(bool targeted);
    void setReading(bool reading);
    bool takes(const QMimeData* data) const;
    void restyle();

    AppState& app_;
    // The settings the brand store keeps the current guide in.
    Defaults* defaults_;
    std::shared_ptr<CancelFlag> stop_ = std::make_shared<CancelFlag>();
    std::optional<BrandGuide> guide_;
    bool targeted_ = false;
    bool reading_ = false;
    bool refreshing_ = false;
    bool readAgain_ = false;
    ThemeText* title_;
    ThemeText* subtitle_;
    BrandLogoTile* tile_;
};

} // namespace tarnwick
