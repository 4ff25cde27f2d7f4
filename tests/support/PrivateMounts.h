#pragma once

namespace tarnwick::test {

// Whether this test program entered its own mount namespace, whose mounts
// propagate nowhere, before main (any program that calls this does): only
// then may a test mount.
bool inPrivateMounts();

} // namespace tarnwick::test
