#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

// A Google address a setting names (the endpoints' hosts, the Tasks API's
// base), taken only when a bearer token or a refresh token may go there:
// https anywhere, http only on the loopback address (where the tests'
// servers listen), with a host and without user, query or fragment.
std::optional<QUrl> safeGoogleAddress(const QString& setting);

} // namespace tarnwick
