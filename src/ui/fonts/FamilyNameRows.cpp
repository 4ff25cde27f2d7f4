/*
 * Mirrors the state's visible families as text items and refills the whole list whenever the
 * library, the section or the query changes. Items carry nothing but the name, which is also the
 * key for clicks and scroll targets. Each refill ends by trying the pending scroll target again.
 */
#include "ui/fonts/FamilyNameRows.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "fonts/library/FontLibrary.h"
#include "ui/fonts/FontManagerState.h"

namespace tarnwick {

FamilyNameRows::FamilyNameRows(FontManagerState& state, QWidget* parent) : QListWidget(parent), state_(state)
{
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Names clear of the edges and of each other.
    setSpacing(6);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const QString name = item->text();
        // The name is looked up among the families visible now; if two share it, the first is
        // chosen, and if none has it the click does nothing.
        for (const FontFamily& family : state_.visibleFamilies())
            if (family.name == name) {
                state_.chooseFamily(family);
                return;
            }
    });
    const auto refill = [this] { fill(); };
    connect(&state_.library(), &FontLibrary::familiesChanged, this, refill);
    connect(&state_.library(), &FontLibrary::stateChanged, this, refill);
    connect(&state_, &FontManagerState::sectionChanged, this, refill);
    connect(&state_, &FontManagerState::queryChanged, this, refill);
    connect(&state_, &FontManagerState::scrollTargetChanged, this, [this] { serveScrollTarget(); });
    connect(&state_, &FontManagerState::lightPreviewChanged, this, [this] { showLook(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { showLook(); });
    fill();
    showLook();
}

QStringList FamilyNameRows::names() const
{
    QStringList shown;
    for (int row = 0; row < count(); ++row)
        shown.append(item(row)->text());
    return shown;
}

void FamilyNameRows::fill()
{
    clear();
    for (const FontFamily& family : state_.visibleFamilies())
        addItem(family.name);
    // A target whose family was not listed before may have a row now.
    serveScrollTarget();
}

void FamilyNameRows::serveScrollTarget()
{
    const std::optional<QString> target = state_.scrollTarget();
    if (!target)
        return;
    const QList<QListWidgetItem*> found = findItems(*target, Qt::MatchExactly);
    // The target stays set when it has no row, so a later fill can still serve it.
    if (found.isEmpty())
        return;
    // Making a row current emits no itemClicked, so scrolling to a family does not choose it.
    // Clearing the target comes last; if that calls this function again, it returns at the empty
    // target.
    setCurrentItem(found.first());
    scrollToItem(found.first(), QAbstractItemView::PositionAtCenter);
    state_.setScrollTarget(std::nullopt);
}

void FamilyNameRows::showLook()
{
    setFont(Typography::contentFont(13));
    QPalette palette = this->palette();
    const bool light = state_.lightPreview();
    palette.setColor(QPalette::Base, light ? QColor(Qt::white) : Theme::pane().resolve());
    palette.setColor(QPalette::Text, light ? QColor(Qt::black) : Theme::text().resolve());
    setPalette(palette);
}

} // namespace tarnwick
