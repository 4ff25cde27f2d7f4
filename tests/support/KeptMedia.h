#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Media that tests make with ffmpeg from its own generated sources alone
// (test pictures, tones), kept in the build tree by what made them: each is
// made once per build tree, by the first case that asks, and every later
// case (in this program or another, now or in a later run) gets a copy. A
// loaded machine then runs ffmpeg once per recipe instead of once per case.
namespace tarnwick::test::KeptMedia {

// Whether ffmpeg `arguments` writing one file at `path` read no file: every
// input is one of its generated sources ("-f lavfi -i …") and nothing else
// names a file to read, so the same arguments always make the same file.
bool isRecipe(const QStringList& arguments, const QString& path);

// Puts at `path` (overwritten, as ffmpeg's -y would) the file that `make`
// writes from `arguments`: a copy of the one kept for them in `folder`
// (made when missing), which `make` writes first when there is none. Cases
// that ask for one recipe at once wait for its one making (a lock the
// system lets go when its holder ends; `make` has its own deadline). Where
// the folder cannot be written, `make` writes `path` itself. False when
// `make` fails (nothing is kept then) or, with a test failure, the copy does.
bool copyKept(const QString& folder, const QString& path, const QStringList& arguments,
              const std::function<bool(const QString&)>& make);

// The build tree's folder of kept media, which makeWithFfmpeg uses.
QString buildTreeFolder();

} // namespace tarnwick::test::KeptMedia
