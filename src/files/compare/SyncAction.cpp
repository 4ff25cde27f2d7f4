/*
 * Maps each kind of action to a one-character symbol and appends it to the path as the action's
 * id, so different kinds for one path get different ids.
 */
#include "files/compare/SyncAction.h"

namespace tarnwick::FolderCompare {

QString Action::id() const
{
    return relPath + symbol(kind);
}

QString symbol(Action::Kind kind)
{
    switch (kind) {
    case Action::Kind::copyRight:
        return QStringLiteral("→");
    case Action::Kind::copyLeft:
        return QStringLiteral("←");
    case Action::Kind::skip:
        return QStringLiteral("·");
    case Action::Kind::trash:
        return QStringLiteral("✕");
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick::FolderCompare
