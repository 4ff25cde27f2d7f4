/*
 * Keeps a row of shortcut icons and insert strips in step with the stored launcher list and draws
 * the feedback for a drag over it. The list in WindowBars is the source: its change signal runs
 * follow, which empties the layout, reuses the widgets it can and lays them out again in list
 * order. LauncherDropZone supplies the targeted state and is told here where a drop belongs.
 */
#include "ui/chrome/LauncherBar.h"

#include "core/files/ResolvedPath.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "ui/chrome/LauncherIcon.h"
#include "ui/chrome/LauncherInsertStrip.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorSteps.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

constexpr int kGlyph = 15;

// "plus.app" where the shortcuts would be; it lights while the bar is a
// drop target.
class LauncherPlaceholder : public QWidget {
public:
    // The bar is still under construction when it makes this widget, so the reference may only be
    // stored here, not used.
    explicit LauncherPlaceholder(const LauncherBar& bar, QWidget* parent) : QWidget(parent), bar_(bar)
    {
        setFixedSize(LauncherIcon::kWidth, LauncherIcon::kHeight);
        const QString help = localized(QStringLiteral("Drag an app, folder or file here to make a shortcut"));
        setToolTip(help);
        setAccessibleName(help);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The secondary labels' tertiary ink where the palette names none.
        const QColor ink = bar_.isTargeted() ? Theme::accent()
                                             : Theme::ink(&ThemePalette::toolbarInk, withOpacity(Theme::text().resolve(), 0.3));
        const QRectF glyph((width() - kGlyph) / 2.0, (height() - kGlyph) / 2.0, kGlyph, kGlyph);
        GlyphImage::paint(painter, glyph, QStringLiteral("plus.app"), ink, false);
    }

private:
    const LauncherBar& bar_;
};

} // namespace

LauncherBar::LauncherBar(AppState& app, QWidget* parent)
    : LauncherDropZone(app, parent), row_(new QHBoxLayout(this)), placeholder_(new LauncherPlaceholder(*this, this))
{
    setFixedHeight(kHeight);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(1);
    connect(&app.bars(), &WindowBars::launcherItemsChanged, this, &LauncherBar::follow);
    follow();
}

void LauncherBar::follow()
{
    // Deletes the layout items only; the widgets are children of the bar and live on.
    while (row_->count() > 0)
        delete row_->takeAt(0);
    const QList<QUrl>& items = app().bars().launcherItems();
    placeholder_->setVisible(items.isEmpty());
    if (items.isEmpty())
        row_->addWidget(placeholder_);

    QHash<QString, LauncherIcon*> kept;
    for (LauncherIcon* icon : std::as_const(icons_))
        kept.insert(standardizedPath(icon->url()), icon);
    QList<LauncherIcon*> icons;
    for (const QUrl& url : items) {
        // Taking the icon out of the hash leaves there only those that no current item claims,
        // which are let go of below.
        LauncherIcon* icon = kept.take(standardizedPath(url));
        icons.append(icon ? icon : new LauncherIcon(app(), url, this));
    }
    for (LauncherIcon* gone : std::as_const(kept)) {
        gone->hide();
        gone->deleteLater();
    }
    icons_ = icons;

    // Three items need four strips. A strip stands for a position, not a path, so surplus ones go
    // from the end and the rest are renumbered.
    const qsizetype strips = items.isEmpty() ? 0 : items.size() + 1;
    while (strips_.size() > strips) {
        LauncherInsertStrip* gone = strips_.takeLast();
        gone->hide();
        gone->deleteLater();
    }
    while (strips_.size() < strips)
        strips_.append(new LauncherInsertStrip(app(), strips_.size(), this));

    for (qsizetype i = 0; i < strips; ++i) {
        strips_[i]->setIndex(i);
        row_->addWidget(strips_[i]);
        strips_[i]->show();
        // The last strip has no icon after it. Calling show matters because a child made under a
        // visible parent starts out hidden.
        if (i < icons_.size()) {
            row_->addWidget(icons_[i]);
            icons_[i]->show();
        }
    }
    updateGeometry();
}

// One past the last index, so a drop appends; with an empty list it is 0.
qsizetype LauncherBar::dropIndex() const { return app().bars().launcherItems().size(); }

// The placeholder reads isTargeted only while painting, so its ink needs a repaint to change.
void LauncherBar::targetedChanged() { placeholder_->update(); }

void LauncherBar::paintEvent(QPaintEvent*)
{
    if (!isTargeted())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::cornerRadius();
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(plate, withOpacity(Theme::accent(), 0.2));
}

} // namespace tarnwick
