/*
 * Shows where one file stands in the check, reading everything from the sheet state. The
 * constructor builds the lasting widgets and ends with follow, which later runs on each of the
 * connected state signals to refresh the subtitle, the arc and the pill. A click only writes the
 * selection to the state; the ground of the selected row comes from paintEvent, reached through
 * the repaint that follow requests.
 */
#include "ui/preflight/PreflightFileRow.h"

#include "checks/preflight/PreflightSheetState.h"
#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/FileResources.h"
#include "ui/deck/DeckFileTile.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/TurningArc.h"
#include "ui/preflight/PreflightStatusPill.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr int kSpinnerSide = 14;

} // namespace

PreflightFileRow::PreflightFileRow(PreflightSheetState& state, const QUrl& file, bool inList, QWidget* parent)
    : QAbstractButton(parent), state_(state), file_(file), inList_(inList)
{
    setCursor(inList ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(inList ? Qt::TabFocus : Qt::NoFocus);
    setAccessibleName(displayName(file));
    auto* row = row_ = new QHBoxLayout(this);
    const int padding = inList ? 8 : 0;
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(14);
    auto* tile = new DeckFileTile(file, std::nullopt);
    // Without this the tile could take a press meant for the row.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tile, 0, Qt::AlignVCenter);

    auto* words = new QVBoxLayout;
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(3);
    name_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle},
                          displayName(file));
    // Both texts give up their own width, so a long name is shortened and the arc or pill keeps
    // its place.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    subtitle_ = new ThemeText(
        {.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .elide = Qt::ElideRight});
    subtitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    words->addWidget(name_);
    words->addWidget(subtitle_);
    row->addLayout(words, 1);
    row->addSpacing(8);
    spinner_ = new TurningArc(kSpinnerSide, [] { return Theme::textDim().resolve(); });
    row->addWidget(spinner_, 0, Qt::AlignVCenter);

    if (inList)
        connect(this, &QAbstractButton::clicked, this, [this] { state_.setSelected(file_); });
    else
        setAttribute(Qt::WA_TransparentForMouseEvents);
    // One slot serves all of these, as follow reads the whole state of the file anyway. The braced
    // list deduces a single type, so a signal added here must have the same signature as the
    // others.
    for (const auto signal : {&PreflightSheetState::reportsChanged, &PreflightSheetState::currentChanged,
                              &PreflightSheetState::selectedChanged, &PreflightSheetState::sourcesChanged})
        connect(&state_, signal, this, &PreflightFileRow::follow);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    // The state may already hold a report for this file, for which no signal would come.
    follow();
}

QString PreflightFileRow::subtitle(const QUrl& file, const std::optional<Preflight::Report>& report,
                                   const std::optional<qint64>& bytes)
{
    QStringList parts{pathExtension(lastPathComponent(file)).toUpper()};
    if (report) {
        static const QStringList kSizeNames{u"Dimensions"_s, u"Resolution"_s, u"Frame size"_s, u"Size"_s};
        for (const Preflight::Item& item : report->items) {
            const bool named = std::ranges::any_of(
                kSizeNames, [&item](const QString& name) { return item.name.contains(name, Qt::CaseInsensitive); });
            // The × test is needed because "Size" also matches an item named "File size": its
            // value "12 MB" is passed over, and a later "Dimensions" of "1920 × 1080" is taken.
            if (named && item.value.contains(u'×')) {
                parts.append(item.value);
                break;
            }
        }
    }
    if (bytes)
        parts.append(formatBytes(*bytes));
    // A file without an extension leaves an empty first part, which would otherwise put a
    // separator at the start.
    parts.removeAll(QString());
    return parts.join(u" · "_s);
}

void PreflightFileRow::follow()
{
    const std::optional<Preflight::Report> report = state_.reportOf(file_);
    subtitle_->setText(subtitle(file_, report, state_.fileSize(file_)));
    // A file that still has a report keeps its pill and shows no arc, even while it is the current
    // one.
    spinner_->setVisible(!report && state_.current() == file_);
    const std::optional<Preflight::Status> status =
        report ? std::optional(report->overallStatus()) : std::nullopt;
    // Most signals leave the verdict as it was, so the pill is rebuilt only on a change. Losing
    // the report counts as one: the pill is deleted and the pointer returns to null.
    if (status != shownStatus_) {
        shownStatus_ = status;
        delete pill_;
        pill_ = status ? new PreflightStatusPill(*status, false) : nullptr;
        if (pill_)
            row_->addWidget(pill_, 0, Qt::AlignVCenter);
    }
    // The selection may have changed even when no text or pill did.
    update();
}

void PreflightFileRow::paintEvent(QPaintEvent*)
{
    if (!inList_ || !state_.isSelected(file_))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ground = Theme::text().resolve();
    ground.setAlphaF(kSelectedOpacity);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Theme::radius(kDesignRadius), Theme::radius(kDesignRadius));
    painter.fillPath(shape, ground);
}

} // namespace tarnwick
