// The thumbnail helper: decodes one PDF, HEIF or video file and writes its
// thumbnail as PNG to standard output. It runs outside the application so
// that a hostile file crashes or hangs the helper, not the window.
//
//   tarnwick-thumbnailer pdf|heif|video EDGE -- PATH
//
// Exit status 0 with the PNG; 1 when the file gives no picture; 2 for wrong
// arguments.

#include "helpers/thumbnailer/Decoders.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// A file made to exhaust memory ends the helper instead of the machine.
// AddressSanitizer reserves terabytes of address space at start, so a
// sanitizer build runs without the limit.
void limitMemory()
{
#if !defined(__SANITIZE_ADDRESS__)
    constexpr rlim_t kMostAddressSpace = rlim_t(2) << 30;
    const rlimit limit{kMostAddressSpace, kMostAddressSpace};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 || std::strcmp(argv[3], "--") != 0)
        return 2;
    limitMemory();
    const QByteArray kind = argv[1];
    bool isNumber = false;
    const int edge = QByteArray(argv[2]).toInt(&isNumber);
    if (!isNumber || edge < 1 || edge > 4096)
        return 2;
    const QByteArray path = argv[4];

    using namespace tarnwick::thumbnailer;
    QImage image;
    if (kind == "pdf")
        image = pdfPage(path, edge);
    else if (kind == "heif")
        image = heifImage(path, edge);
    else if (kind == "video")
        image = videoFrame(path, edge);
    else
        return 2;
    if (image.isNull())
        return 1;

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return 1;
    qsizetype written = 0;
    while (written < png.size()) {
        const ssize_t count = ::write(STDOUT_FILENO, png.constData() + written, size_t(png.size() - written));
        if (count <= 0)
            return 1;
        written += count;
    }
    return 0;
}
