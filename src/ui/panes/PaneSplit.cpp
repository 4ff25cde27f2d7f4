#include "ui/panes/PaneSplit.h"

#include "core/layout/PaneSplits.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/panes/PaneView.h"
#include "ui/panes/ResizeGrip.h"

#include <cmath>

namespace tarnwick {

PaneSplit::PaneSplit(AppState& app, QWidget* parent) : QWidget(parent), app_(app)
{
    const auto remounting = [this] { remount(); };
    connect(&app_, &AppState::dualPaneChanged, this, remounting);
    connect(&app_, &AppState::paneCountChanged, this, remounting);
    connect(&app_, &AppState::activeSideChanged, this, remounting);
    connect(&app_.bars(), &WindowBars::showFontManagerChanged, this, remounting);
    connect(&app_, &AppState::paneSplitsChanged, this, [this] { layoutPanes(); });
    connect(&app_.sidebar(), &SidebarLayout::showSidebarChanged, this, [this] { layoutPanes(); });
    connect(&app_, &AppState::showInfoPanelChanged, this, [this] { layoutPanes(); });
    for (const PaneSide side : PaneSide::allCases)
        connect(&app_.pane(side), &PaneModel::tabsChanged, this, remounting);
    remount();
}

double PaneSplit::minPaneWidth() const { return app_.paneCount() < 3 ? 260 : 220; }

QList<PaneSide> PaneSplit::visibleSides() const
{
    QList<PaneSide> sides;
    for (const PaneMount::Slot& slot : slots_) {
        if (slot.visible)
            sides.append(slot.side);
    }
    return sides;
}

QString PaneSplit::splitKey() const { return QString::number(visibleSides().size()); }

QList<double> PaneSplit::fractions() const
{
    const QString key = splitKey();
    const auto stored = app_.paneSplits().constFind(key);
    return paneFractions(stored == app_.paneSplits().cend() ? std::nullopt : std::optional(*stored),
                         int(visibleSides().size()));
}

QSize PaneSplit::minimumSizeHint() const
{
    return {int(std::ceil(minPaneWidth() * double(visibleSides().size()))), 0};
}

void PaneSplit::remount()
{
    PaneMount::State state;
    state.dualPane = app_.dualPane();
    state.activeSide = app_.activeSide();
    state.visibleSides = app_.visibleSides();
    state.showFontManager = app_.bars().showFontManager();
    for (const PaneSide side : PaneSide::allCases)
        state.panes[side] = &app_.pane(side);
    const QList<PaneMount::Slot> mounted = PaneMount::slots(state);
    watchTools();
    if (mounted == slots_ && !views_.isEmpty())
        return;
    slots_ = mounted;

    QSet<PaneSide> kept;
    for (const PaneMount::Slot& slot : slots_) {
        kept.insert(slot.side);
        if (!views_.contains(slot.side)) {
            auto* view = new PaneView(app_, slot.side, this);
            views_.insert(slot.side, view);
        }
    }
    for (auto view = views_.begin(); view != views_.end();) {
        if (kept.contains(view.key())) {
            ++view;
            continue;
        }
        // The view may be the one whose click led here: it goes once the
        // event is over.
        view.value()->hide();
        view.value()->deleteLater();
        view = views_.erase(view);
    }

    const qsizetype dividers = std::max<qsizetype>(visibleSides().size() - 1, 0);
    while (grips_.size() > dividers) {
        ResizeGrip* grip = grips_.takeLast();
        grip->hide();
        grip->deleteLater();
    }
    while (grips_.size() < dividers) {
        const int divider = int(grips_.size());
        auto* grip = new ResizeGrip(this);
        grip->setAccessibleName(localized(QStringLiteral("Pane width")));
        grip->setTip(localized(QStringLiteral("Drag to resize the panes · double-click to make them equal")));
        grip->onBegin = [this] { dragStart_ = fractions(); };
        grip->onDrag = [this, divider](double dx) {
            if (!dragStart_)
                return;
            QHash<QString, QList<double>> splits = app_.paneSplits();
            splits.insert(splitKey(), draggedFractions(*dragStart_, divider, dx, width(), minPaneWidth()));
            app_.setPaneSplits(splits);
        };
        grip->onEnd = [this] {
            dragStart_.reset();
            app_.save();
        };
        grip->onDoubleClick = [this] {
            QHash<QString, QList<double>> splits = app_.paneSplits();
            splits.remove(splitKey());
            app_.setPaneSplits(splits);
            app_.save();
        };
        grips_.append(grip);
        grip->show();
    }
    updateGeometry();
    layoutPanes();
}

void PaneSplit::watchTools()
{
    // A pane that gains or loses a tool tab is mounted or let go.
    for (const QMetaObject::Connection& connection : std::as_const(toolWatch_))
        disconnect(connection);
    toolWatch_.clear();
    for (const PaneSide side : PaneSide::allCases) {
        for (TabModel* tab : app_.pane(side).tabs())
            toolWatch_.append(connect(tab, &TabModel::toolTabChanged, this, [this] { remount(); }));
    }
}

void PaneSplit::layoutPanes()
{
    const QList<PaneSide> sides = visibleSides();
    const qsizetype count = sides.size();
    const double total = width();
    const double minimum = minPaneWidth();
    const QList<double> widths = paneWidths(fractions(), total, minimum);
    double x = 0;
    for (qsizetype at = 0; at < count; ++at) {
        PaneView* view = views_.value(sides[at]);
        const double left = std::round(x);
        x += widths[at];
        const int leading = at == 0 && !app_.sidebar().showSidebar() ? 6 : 2;
        const int trailing = at == count - 1 && !app_.showInfoPanel() ? 6 : 2;
        view->setEdges(QMargins(leading, 0, trailing, 6));
        view->setPaneHidden(false);
        view->setGeometry(int(left), 0, int(std::round(x) - left), height());
        view->show();
        if (at + 1 < count) {
            ResizeGrip* grip = grips_[at];
            grip->setGeometry(int(std::round(x)) - kGripOverlap, 0, kGripWidth, height());
            grip->raise();
        }
    }
    // Panes mounted off screen keep their tabs and lists, hidden; hiding
    // takes the keyboard focus from them.
    for (const PaneMount::Slot& slot : slots_) {
        if (slot.visible)
            continue;
        PaneView* view = views_.value(slot.side);
        view->setEdges(QMargins());
        view->setPaneHidden(true);
        view->hide();
    }
}

void PaneSplit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPanes();
}

} // namespace tarnwick
