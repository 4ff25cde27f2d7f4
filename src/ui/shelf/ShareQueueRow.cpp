/*
 * Shows one waiting file as a card with a clock symbol, its name and a button that takes it out of
 * the queue. The card's look is set once at construction, and the only action goes to the shared
 * state, not to the row itself.
 */
#include "ui/shelf/ShareQueueRow.h"

#include "core/files/FolderPaths.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "state/AppState.h"
#include "state/sharing/Sharing.h"
#include "ui/shelf/ShareCard.h"
#include "ui/shelf/ShareCloseButton.h"

#include <QVBoxLayout>

namespace tarnwick {

// The tint is resolved to a colour here, once, while the name's ink is a function asked at each
// paint.
ShareQueueRow::ShareQueueRow(AppState& app, const QUrl& url, const QString& title, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , url_(url)
    , remove_(new ShareCloseButton(9, 20, localized(QStringLiteral("Remove from the queue")),
                                   localizedFilled(QStringLiteral("Remove %@ from the queue"), {lastPathComponent(url)})))
    , card_(new ShareCard({.tint = Theme::sidebarTextDim(0.9).resolve(),
                           .symbol = QStringLiteral("clock"),
                           .title = title,
                           .value = {{lastPathComponent(url), ShareCard::sidebarInk()}}},
                          remove_))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(card_);
    connect(remove_, &QAbstractButton::clicked, this, [this] {
        // The queue is read at the click, not kept from construction, so writing it back keeps
        // changes made since.
        ShareQueue queue = app_.sharing().shareQueue();
        queue.remove(url_);
        app_.sharing().setShareQueue(queue);
    });
}

} // namespace tarnwick
