/*
 * Lays out one row of icon, title, text and buttons and refills it for each notice. setNotice
 * stores the notice, writes the texts, replaces the action button and ends in restyle, which takes
 * symbol and colours from the stored notice and the present theme. Theme signals lead to the same
 * restyle, so a new theme needs no new notice.
 */
#include "ui/strips/NoticeStrip.h"

#include "core/theme/GlassColor.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/strips/StripButton.h"
#include "ui/strips/StripText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>

namespace tarnwick {
namespace {

// The platform's orange of warnings, whatever the theme.
const QColor kWarningOrange(255, 149, 0);

} // namespace

NoticeStrip::NoticeStrip(std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , dismiss_(std::move(dismiss))
    , row_(new QHBoxLayout(this))
    , icon_(new GlyphImage(QStringLiteral("checkmark.circle.fill"), 14, std::nullopt, this))
    , title_(new StripText(
          [] {
              return StripText::tracked(
                  Typography::font(12, Theme::isBauhaus() ? QFont::Bold : Theme::emphasisWeight()));
          },
          [](const QPalette& palette) { return palette.color(QPalette::WindowText); }, this))
    , line_(new StripText([] { return StripText::tracked(Typography::font(12)); },
                          [](const QPalette&) { return Theme::textDim().resolve(); }, this))
    , ok_(new StripButton(QStringLiteral("OK"), [this] { dismiss_(); }, this))
{
    setFixedHeight(kHeight);
    row_->setContentsMargins(12, 0, 12, 0);
    row_->setSpacing(10);
    line_->setSqueeze(StripText::Squeeze::tail);
    row_->addWidget(icon_);
    row_->addWidget(title_);
    // Only the text has a stretch, so it takes the spare width and the buttons stay at the right
    // end.
    row_->addWidget(line_, 1);
    row_->addWidget(ok_);
    restyle();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { restyle(); });
}

QString NoticeStrip::noticeLine(const QString& text)
{
    // Each break character splits on its own, so a carriage return with a line feed leaves an
    // empty part between them, which is dropped: “Copied”, that pair and “3 files” give “Copied ·
    // 3 files”.
    static const QRegularExpression breaks(QStringLiteral("[\\n\\x{000B}\\f\\r\\x{0085}\\x{2028}\\x{2029}]"));
    return localized(text.split(breaks, Qt::SkipEmptyParts).join(QStringLiteral(" · ")));
}

void NoticeStrip::setNotice(const AppNotice& notice)
{
    notice_ = notice;
    title_->setText(localized(notice.title));
    line_->setText(noticeLine(notice.text));
    // Notices name files, and a name may look like markup.
    setToolTip(plainToolTip(localized(notice.text)));
    // The old button may be the one being clicked: it goes once that ends.
    if (StripButton* old = std::exchange(actionButton_, nullptr)) {
        // Hidden at once, since it would otherwise stay in view beside the new button until the
        // event loop deletes it.
        old->hide();
        old->deleteLater();
    }
    if (notice.action) {
        actionButton_ = new StripButton(
            notice.action->title,
            [this, run = notice.action->run] {
                // The strip may go with the dismissal; the action is a copy.
                const std::function<void()> dismiss = dismiss_;
                if (run)
                    run();
                dismiss();
            },
            this);
        // Placed by the present position of OK, which is right whether or not the old button is
        // still in the row.
        row_->insertWidget(row_->indexOf(ok_), actionButton_);
    }
    restyle();
}

void NoticeStrip::restyle()
{
    icon_->setSymbol(notice_.failed ? QStringLiteral("exclamationmark.triangle.fill")
                                    : QStringLiteral("checkmark.circle.fill"));
    if (notice_.failed)
        icon_->setInk(kWarningOrange);
    else if (Theme::isCalm())
        icon_->setInk(Theme::adaptive(Theme::secondaryTextDarkRGB(), Theme::secondaryTextLightRGB()).resolve());
    else
        icon_->setInk(Theme::accent());
    QPalette inks = palette();
    // The title reads its ink from the palette's WindowText, so the theme's text colour reaches it
    // through here; the text line asks the theme itself.
    inks.setColor(QPalette::WindowText, Theme::text().resolve());
    setPalette(inks);
    update();
}

void NoticeStrip::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::resolved().glass ? Theme::glassColor(GlassSurface::bar).resolve()
                                                            : Theme::elevated().resolve());
}

} // namespace tarnwick
