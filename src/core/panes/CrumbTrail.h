#pragma once

#include <QUrl>

#include <optional>

namespace tarnwick {

// The deepest folder a path bar still shows after the tab moved to `folder`:
// the trail when it is `folder` itself or lies inside it (everything lies
// inside "/"), else `folder`, which starts a new trail.
QUrl extendedCrumbTrail(const std::optional<QUrl>& trail, const QUrl& folder);

} // namespace tarnwick
