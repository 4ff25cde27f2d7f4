// The PDF colour helper: reads which colours a PDF's first pages set, with
// QPDF, and writes them as one JSON object. It runs outside the application,
// under the memory and time limits the application gives it, so a hostile
// file crashes or hangs the helper, not the window. It loads only Qt Core
// and QPDF: a brand check waits for it, and the thumbnail helper's picture
// and video libraries take longer to load than a layout's pages take to
// read.
//
//   tarnwick-pdfcolors PAGES -- PATH
//
// Exit status 0 with the JSON; 1 when the file gives none; 2 for wrong
// arguments.

#include "helpers/pdfcolors/PdfColors.h"
#include "helpers/shared/StandardOutput.h"

#include <QByteArray>
#include <QJsonDocument>

#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 4 || std::strcmp(argv[2], "--") != 0)
        return 2;
    bool isNumber = false;
    const int pages = QByteArray(argv[1]).toInt(&isNumber);
    if (!isNumber || pages < 1)
        return 2;
    const std::optional<QJsonObject> colors = tarnwick::pdfcolors::pdfColors(argv[3], pages);
    return colors ? tarnwick::helpers::writeAll(QJsonDocument(*colors).toJson(QJsonDocument::Compact)) : 1;
}
