#pragma once

#include "fonts/library/FontFace.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace tarnwick {

class FontLibrary;

// The characters of faces for glyph grids that views draw themselves: read
// on the work pool the first time a face is asked for, at most `limit` per
// face, and forgotten when the library publishes a scan (a file may be gone
// or changed). Main thread.
class FaceCharacters : public QObject {
    Q_OBJECT
public:
    FaceCharacters(FontLibrary& library, int limit, QObject* parent = nullptr);

    // The face's characters once read; none while they are read (the
    // reading starts with the first ask).
    const QStringList* find(const FontFace& face);

Q_SIGNALS:
    // Some face's characters have been read.
    void loaded();

private:
    int limit_;
    quint64 generation_ = 0;
    QHash<QString, QStringList> read_;
    QSet<QString> reading_;
};

} // namespace tarnwick
