#pragma once

#include "app/MainWindow.h"
#include "state/AppState.h"
#include "ui/chrome/FocusGlow.h"
#include "ui/chrome/GlassBackdrop.h"
#include "ui/chrome/GlassFocusLight.h"
#include "ui/chrome/LitPaneFrame.h"
#include "ui/chrome/ModuleEdge.h"
#include "ui/chrome/WindowChrome.h"
#include "ui/panes/PaneFrame.h"
#include "ui/panes/PaneSplit.h"
#include "ui/panes/PaneView.h"

#include <QEvent>
#include <QHash>
#include <QObject>

namespace tarnwick::test {

// The window's look laid over the real main window the way its content
// will lay it: the glass backdrop and the focus light behind everything, a
// module edge on every pane's card and the focus glow round the active
// one; the active pane's frame (its card in window coordinates) goes to
// the light and to LitPaneFrame whenever the active side or a size changes.
class GlassLayers : public QObject {
public:
    explicit GlassLayers(MainWindow& main)
        : QObject(&main)
        , main_(main)
        , backdrop_(new GlassBackdrop(&main.chrome()))
        , light_(new GlassFocusLight(&main.chrome()))
        , glow_(new FocusGlow(PaneFrame::cornerRadius(), &main.chrome()))
    {
        light_->lower();
        backdrop_->lower();
        glow_->raise();
        for (PaneSide side : {PaneSide::left, PaneSide::right, PaneSide::third, PaneSide::fourth}) {
            if (PaneView* view = main.panes().paneView(side)) {
                auto* edge = new ModuleEdge(PaneFrame::cornerRadius(), &view->card());
                edges_.insert(side, edge);
                view->card().installEventFilter(this);
            }
        }
        main.installEventFilter(this);
        connect(&main.state(), &AppState::activeSideChanged, this, [this] { place(); });
        place();
    }

    GlassBackdrop& backdrop() const { return *backdrop_; }
    GlassFocusLight& light() const { return *light_; }
    FocusGlow& glow() const { return *glow_; }
    ModuleEdge* edge(PaneSide side) const { return edges_.value(side); }

    // The card of the active pane in the coordinates of the window's
    // content, the frame under the menu bar.
    QRectF activeFrame() const
    {
        const QWidget& card = main_.panes().paneView(main_.state().activeSide())->card();
        return QRectF(QRect(card.mapTo(&main_.chrome(), QPoint(0, 0)), card.size()));
    }

    void place()
    {
        backdrop_->setGeometry(main_.chrome().rect());
        light_->setGeometry(main_.chrome().rect());
        for (auto edge = edges_.cbegin(); edge != edges_.cend(); ++edge) {
            (*edge)->setGeometry((*edge)->parentWidget()->rect());
            (*edge)->raise();
        }
        const QRectF frame = activeFrame();
        light_->setFrame(frame);
        glow_->setGeometry(FocusGlow::frameFor(frame.toRect()));
        glow_->raise();
        LitPaneFrame::set(frame);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    MainWindow& main_;
    GlassBackdrop* backdrop_;
    GlassFocusLight* light_;
    FocusGlow* glow_;
    QHash<PaneSide, ModuleEdge*> edges_;
};

} // namespace tarnwick::test
