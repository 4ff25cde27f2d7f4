#include "ui/preflight/PreflightProfileCard.h"

#include "checks/preflight/PreflightSheetState.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preflight/PreflightCardBox.h"

#include <QStringList>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

PreflightProfileCard::PreflightProfileCard(const PreflightSheetState& state, QWidget* parent)
    : QWidget(parent), state_(state), box_(new PreflightCardBox)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    card_ = new QVBoxLayout(box_);
    card_->setSpacing(10);
    const auto dim = [] { return Theme::textDim().resolve(); };
    auto* heading = new QVBoxLayout;
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setSpacing(4);
    heading->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = dim}, localized(u"Check against"_s)));
    name_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideRight});
    heading->addWidget(name_);
    card_->addLayout(heading);
    description_ = new ThemeText({.size = 12, .tracking = true, .ink = dim, .wraps = true});
    card_->addWidget(description_);
    column->addWidget(box_);
    skipped_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::warningInk().resolve(); },
                              .wraps = true});
    column->addWidget(skipped_);

    connect(&state_, &PreflightSheetState::profilesChanged, this, &PreflightProfileCard::follow);
    connect(&state_, &PreflightSheetState::profileIDChanged, this, &PreflightProfileCard::follow);
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { relayout(); });
    relayout();
    follow();
}

QString PreflightProfileCard::skippedLine(const QList<SkippedProfile>& skipped)
{
    if (skipped.isEmpty())
        return {};
    QStringList files;
    for (const SkippedProfile& file : skipped)
        files.append(file.fileName + u" ("_s + file.reason + u')');
    return localizedFilled(u"Not read: %@"_s, {files.join(u" · "_s)});
}

void PreflightProfileCard::follow()
{
    const PreflightProfile profile = state_.currentProfile();
    name_->setText(profile.name);
    description_->setText(profile.description);
    description_->setVisible(!profile.description.isEmpty());
    skipped_->setText(skippedLine(state_.skippedProfiles()));
    skipped_->setVisible(!state_.skippedProfiles().isEmpty());
}

void PreflightProfileCard::relayout()
{
    const int padding = ViewEnvironment::value<FormCompactKey>(*this) ? 14 : 20;
    card_->setContentsMargins(padding, padding, padding, padding);
}

} // namespace tarnwick
