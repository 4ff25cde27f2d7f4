#pragma once

#include <QByteArrayList>

namespace tarnwick {

// The folders the program was started with: every argument left after Qt
// took its own, as bytes, made absolute against the working folder.
QByteArrayList launchFolders(int argc, char* argv[]);

} // namespace tarnwick
