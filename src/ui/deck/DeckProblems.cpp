/*
 * Builds, once in the constructor, a card that reports failed files: a headline with the count,
 * one block per listed failure, and a closing line for those left out. The rows are not updated
 * later, so new failures need a new card.
 */
#include "ui/deck/DeckProblems.h"

#include "core/theme/ThemeRoles.h"
#include "files/compare/ProblemText.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/ThemeText.h"

#include <QBoxLayout>

#include <algorithm>

namespace tarnwick {

QString DeckProblems::titleFor(qsizetype count)
{
    if (count == 1)
        return localized(QStringLiteral("Didn’t work"));
    return localizedNumbers(QStringLiteral("%lld files didn’t work"), {qint64(count)});
}

DeckProblems::DeckProblems(QList<Failure> failures, int limit, QWidget* parent)
    : DeckCardBackground({.fill = [] { return DeckColors::at(Theme::danger(), 0.08); }, .outline = true,
                          .padded = true},
                         parent)
{
    body().setSpacing(10);
    const qsizetype count = failures.size();
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new DeckSymbol(QStringLiteral("exclamationmark.triangle.fill"), 14, [] { return Theme::danger(); }),
                    0, Qt::AlignVCenter);
    title_ = new ThemeText({.size = 14, .weight = QFont::DemiBold}, titleFor(count));
    head->addWidget(title_, 1);
    body().addLayout(head);

    // The inner max turns a negative limit into 0 before it is compared. With 5 failures, a limit
    // of 3 lists 3 and leaves 2 for the closing line; a limit of -1 lists none and leaves 5.
    const qsizetype listed = std::min<qsizetype>(count, std::max(0, limit));
    for (qsizetype index = 0; index < listed; ++index) {
        const auto& [url, message] = failures.at(index);
        auto* row = new QVBoxLayout;
        row->setSpacing(3);
        ThemeText* name = nullptr;
        // Depends on all failures, not on those listed: with 2 failures and a limit of 1, the
        // single row still gets its name. For a lone failure the name stays null in rows_.
        if (count >= 2) {
            // QUrl::fileName is empty for a path that ends in a slash, so the slash is stripped
            // first: a folder at /a/b/ is named b.
            name = new ThemeText({.size = 12, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle},
                                 url.adjusted(QUrl::StripTrailingSlash).fileName());
            row->addWidget(name);
        }
        auto* text = new ThemeText({.size = 13, .tracking = true, .wraps = true}, problemText(message, url));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(text);
        body().addLayout(row);
        rows_.append(std::make_pair(name, text));
    }
    if (count > listed) {
        more_ = new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())},
                              localizedNumbers(QStringLiteral("… and %lld more"), {qint64(count - listed)}));
        body().addWidget(more_);
    }
}

} // namespace tarnwick
