#pragma once

#include <QByteArray>

namespace tarnwick {

// Swaps the entries at native paths `a` and `b` in one step (renameat2 with
// RENAME_EXCHANGE): each keeps its content under the other's name, so a
// folder can take a folder's place without a moment where neither is there.
// 0, or the error number: both must exist, and volumes that cannot swap
// answer EINVAL or ENOSYS. A fault object in force (FileSystemFaults, call
// `rename`, path `a`) may refuse it.
int exchangeItems(const QByteArray& a, const QByteArray& b);

} // namespace tarnwick
