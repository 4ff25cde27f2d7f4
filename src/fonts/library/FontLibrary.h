#pragma once

#include "fonts/library/FontFace.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

namespace tarnwick {

// The font library. So far only what the command agent asks of it: which
// files are font files and which faces a file holds (read with FreeType).
class FontLibrary {
public:
    // "ttf", "otf", "ttc", "otc", "dfont", "woff", "woff2": a file is a
    // font file when its lower-cased extension is one of them.
    static const QSet<QString>& fontExtensions();

    // The faces FreeType finds in the file, in the file's order; empty when
    // it cannot be opened or holds none. Holds no state; any thread.
    static QList<FontFace> faces(const QUrl& file);
};

} // namespace tarnwick
