/*
 * Sets the section column and the page side by side and lays the window's outline over both.
 * Column and page meet only in the model: a row changes the model's section and the page follows
 * its signal. The view also has the model take up a section requested through the application
 * state, at each show and, while visible, whenever the request changes.
 */
#include "ui/settings/SettingsView.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "state/AppState.h"
#include "state/settings/SettingsWindow.h"
#include "ui/chrome/WindowCorners.h"
#include "ui/kit/RoundedWindow.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/settings/SettingsPageView.h"
#include "ui/settings/SettingsSectionColumn.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tarnwick {
namespace {

// The outline lies over everything the window holds; it takes no clicks.
class Outline : public QWidget {
public:
    explicit Outline(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::stroke().resolve(), 1));
        const double radius = SettingsView::outlineRadius();
        // The 1-point pen is centred on the path, so half a point of inset keeps the whole stroke
        // inside the widget. The radius shrinks by the same half: for 10 the path has 9.5, and the
        // outer edge of the stroke is back at 10.
        painter.drawPath(RoundedWindow::outline(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
    }
};

} // namespace

SettingsView::SettingsView(SettingsWindow& model, SettingsPages::Services services, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , column_(new SettingsSectionColumn(model))
    , page_(new SettingsPageView(model, std::move(services)))
    , outline_(new Outline(this))
{
    setFixedSize(kWidth, kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(column_);
    row->addWidget(new ThemeDivider(Qt::Vertical));
    row->addWidget(page_, 1);
    // The layout has just made the column, divider and page children of this view, above the older
    // outline, so it must be raised after them.
    outline_->raise();
    // While hidden the request stays in the state, and showEvent has it applied. SettingsFrame
    // sets the section before it shows the window, so a hidden window takes that path and an open
    // one takes this one.
    connect(&model_.app(), &AppState::settingsSectionChanged, this, [this] {
        if (isVisible())
            model_.applyRequestedSection();
    });
}

// Static, so the outline can ask for it without a view. It is worked out at each call and so
// follows the current theme.
double SettingsView::outlineRadius() { return WindowCorners::cornerRadius(Theme::resolved().style); }

void SettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    model_.applyRequestedSection();
}

void SettingsView::resizeEvent(QResizeEvent*)
{
    // The outline is in no layout, since it overlaps everything, so its size is set here.
    outline_->setGeometry(rect());
    outline_->raise();
}

} // namespace tarnwick
