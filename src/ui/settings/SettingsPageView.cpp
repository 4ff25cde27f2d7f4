/*
 * Shows one section's header and page body in a scroll area and swaps the body when the model's
 * section changes. The constructor lays out the lasting parts, then calls the same showSection
 * that the model's signal triggers later, so the first page and the later ones take one path.
 * showSection reads the section from the model, drops the old body, asks for the refresh that some
 * pages need, and inserts what SettingsPages builds.
 */
#include "ui/settings/SettingsPageView.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/chrome/WindowDragArea.h"
#include "ui/kit/ThemeText.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tarnwick {

using Section = SettingsWindow::Section;

SettingsPageView::SettingsPageView(SettingsWindow& model, SettingsPages::Services services, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , services_(std::move(services))
    , scroll_(new QScrollArea(this))
    , title_(new ThemeText({.size = 18, .weight = QFont::DemiBold, .face = ThemeText::Face::interface, .tracking = true}))
    , subtitle_(new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                               .wraps = true}))
    , dragStrip_(new WindowDragArea(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so the page keeps one width whether its content is short or long.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The page's own base colour shows through.
    scroll_->viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(18);
    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(title_);
    header->addWidget(subtitle_);
    column_->addLayout(header);
    // Takes the spare height below a short page; the body must go in before it.
    column_->addStretch(1);
    scroll_->setWidget(content);

    dragStrip_->raise();
    connect(&model_, &SettingsWindow::sectionChanged, this, &SettingsPageView::showSection);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
    showSection();
}

void SettingsPageView::showSection()
{
    const Section section = model_.section();
    title_->setText(SettingsWindow::title(section));
    subtitle_->setText(SettingsWindow::subtitle(section));
    if (body_) {
        // Deleted later: the old page may be inside the click that changed the section.
        body_->hide();
        // Hidden above, the old page takes no room in the column while it waits for the event loop
        // to delete it.
        body_->deleteLater();
        body_ = nullptr;
    }
    if (section == Section::googleDrive)
        model_.refreshDrive();
    else if (section == Section::meetings)
        model_.refreshCalendarAccess();
    body_ = SettingsPages::body(section, model_, services_);
    // Item 0 is the header, so the body goes right under it. An old body still waiting for
    // deletion moves to 2 and the stretch to 3.
    if (body_)
        column_->insertWidget(1, body_);
    // The scroll area outlives its pages; without this a new page would open at the old one's
    // scroll position.
    scroll_->verticalScrollBar()->setValue(0);
}

void SettingsPageView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::base().resolve());
}

void SettingsPageView::resizeEvent(QResizeEvent*)
{
    // The strip is in no layout, as it overlaps the scroll area, so its width has to be followed
    // by hand.
    dragStrip_->setGeometry(0, 0, width(), 22);
}

} // namespace tarnwick
