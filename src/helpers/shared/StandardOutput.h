#pragma once

#include <QByteArray>

#include <unistd.h>

// How a helper program hands its answer over: all of `bytes` to standard
// output, across short writes. 0 when everything was written, else 1 (the
// helper's exit status for no answer).
namespace tarnwick::helpers {

inline int writeAll(const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(STDOUT_FILENO, bytes.constData() + written, size_t(bytes.size() - written));
        if (count <= 0)
            return 1;
        written += count;
    }
    return 0;
}

} // namespace tarnwick::helpers
