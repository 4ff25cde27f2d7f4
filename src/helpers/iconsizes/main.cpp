// Draws the program's SVG icon into the PNG sizes of the hicolor theme, for
// desktops and docks that read no SVG:
//   tarnwick-icon-sizes <icon.svg> <hicolor folder> <size>...
// writes <hicolor folder>/<size>x<size>/apps/<icon name>.png for each size.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4) {
        std::fputs("usage: tarnwick-icon-sizes <icon.svg> <hicolor folder> <size>...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(arguments[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: not an SVG drawing\n", qPrintable(arguments[1]));
        return 1;
    }
    const QString name = QFileInfo(arguments[1]).completeBaseName();
    for (const QString& text : arguments.mid(3)) {
        bool number = false;
        const int size = text.toInt(&number);
        if (!number || size < 1 || size > 4096) {
            std::fprintf(stderr, "%s: not a size\n", qPrintable(text));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments[2]).arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + u'/' + name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "%s: cannot be written\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
