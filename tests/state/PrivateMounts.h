#pragma once

namespace tarnwick::test {

// Whether the core test program entered its own mount namespace, whose
// mounts propagate nowhere, before main: only then may a test mount.
bool inPrivateMounts();

} // namespace tarnwick::test
