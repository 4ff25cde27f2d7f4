// The 3-D window over a torus, a Houdini scene's summary card and a video
// comparison in difference and side-by-side modes, to be looked at under
// Xvfb. Run with "dark" for the dark appearance and a folder to save the
// windows' pictures in.
#include "core/theme/AppearanceMode.h"
#include "media/compare/DualVideo.h"
#include "platform/files/NativePath.h"
#include "ui/media/DualVideoComparison.h"
#include "ui/media/DualVideoView.h"
#include "ui/scene/ModelPreview.h"
#include "ui/scene/ScenePreviewView.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtMath>

using namespace tarnwick;

namespace {

// A torus of 48 × 24 quads as OBJ text.
QByteArray torus()
{
    QByteArray text;
    constexpr int around = 48, across = 24;
    // Vertices are written ring by ring, 24 to a ring, so vertex (i, j) is number i * 24 + j
    // counted from zero. The face loop below depends on this order.
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < across; ++j) {
            const double u = 2 * M_PI * i / around, v = 2 * M_PI * j / across;
            // Distance from the Y axis, which runs from 0.65 on the inside of the tube to 1.35 on
            // the outside.
            const double r = 1 + 0.35 * std::cos(v);
            text += QByteArray("v ") + QByteArray::number(r * std::cos(u)) + ' ' + QByteArray::number(0.35 * std::sin(v))
                + ' ' + QByteArray::number(r * std::sin(u)) + '\n';
        }
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < across; ++j) {
            // OBJ numbers vertices from 1, hence the + 1. The remainders close the surface: the
            // last quad, at i = 47 and j = 23, asks for (48, 24) and gets vertex 1 again instead
            // of one past the end.
            const auto at = [&](int a, int b) { return QByteArray::number((a % around) * across + (b % across) + 1); };
            text += "f " + at(i, j) + ' ' + at(i, j + 1) + ' ' + at(i + 1, j + 1) + ' ' + at(i + 1, j) + '\n';
        }
    return text;
}

// One entry of a cpio archive in the portable octal format: a 76-byte header, the name with its
// ending NUL, then the data without padding. The 53 zeros fill the header fields between the magic
// and the name size. For "obj/geo1.init" holding "type = geo\n", the name size is 14 with the NUL,
// written 000016, and the data size is 11, written 00000000013.
QByteArray member(const QByteArray& name, const QByteArray& data)
{
    const auto octal = [](qint64 value, int width) { return QByteArray::number(value, 8).rightJustified(width, '0'); };
    return "070707" + QByteArray(53, '0') + octal(name.size() + 1, 6) + octal(data.size(), 11) + name + '\0' + data;
}

// The file is closed as it goes out of scope, so its content is flushed before a view opens the
// path.
void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

// Has ffmpeg generate a clip from a lavfi source description, so no sample media is needed. The
// call blocks until ffmpeg exits, so the clip is finished before anything loads it.
void clip(const QString& path, const char* source)
{
    QProcess::execute(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                                 QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                 QString::fromLatin1(source), QStringLiteral("-pix_fmt"),
                                                 QStringLiteral("yuv420p"), path});
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    // The folder is the second argument, so an appearance has to be named before it. Without one,
    // pictures go to the current directory.
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(".");
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    // Declared ahead of the card and the comparisons, so it is destroyed after them and their
    // source files last as long as they do.
    QTemporaryDir temporary;
    const QString model = temporary.filePath(QStringLiteral("ring.obj"));
    write(model, torus());
    const QString hip = temporary.filePath(QStringLiteral("shot_010.hip"));
    QByteArray nodes;
    for (const char* node : {"obj/geo1", "obj/geo2", "obj/cam1", "obj/light1", "out/mantra1", "obj/geo1/file1",
                             "obj/geo1/xform1", "obj/geo1/xform2", "obj/geo2/scatter1"}) {
        const QByteArray path(node);
        // The type is picked from the path, with "geo" as the fallback. Children must match before
        // that: "obj/geo1/xform1" gives "xform", while "obj/geo1" matches nothing and ends as
        // "geo".
        const QByteArray type = path.endsWith("cam1") ? "cam" : path.contains("light") ? "hlight" : path.contains("mantra") ? "ifd"
            : path.contains("file") ? "file" : path.contains("xform") ? "xform" : path.contains("scatter") ? "scatter" : "geo";
        nodes += member(path + ".init", "type = " + type + "\n");
    }
    // The entry named TRAILER!!! marks the end of a cpio archive, so it has to be appended last.
    nodes += member("obj/geo1/file1.parm", "{ file ( \"/projects/rocks/rock_a.bgeo.sc\" ) }")
        + member(".variables", "set -g HIPNAME = 'shot_010'\n") + member("TRAILER!!!", {});
    write(hip, nodes);
    const QString a = temporary.filePath(QStringLiteral("a.mp4"));
    const QString b = temporary.filePath(QStringLiteral("b.mp4"));
    // Two different test patterns of equal size, length and rate, so the frames line up in time
    // but differ in content.
    clip(a, "testsrc2=size=320x180:duration=2:rate=25");
    clip(b, "testsrc=size=320x180:duration=2:rate=25");

    ModelPreview::shared().show(fileURL(model));

    ScenePreviewView card;
    card.setWindowTitle(QStringLiteral("Houdini card"));
    card.resize(560, 520);
    card.move(820, 20);
    card.show();
    card.load(fileURL(hip));

    DualVideoComparison heat(fileURL(a), fileURL(b));
    heat.setWindowTitle(QStringLiteral("Difference"));
    heat.view().setMode(VisualDiffSheet::Mode::heat);
    heat.resize(480, 320);
    heat.move(20, 620);
    heat.show();
    DualVideoComparison sides(fileURL(a), fileURL(b));
    sides.setWindowTitle(QStringLiteral("Side by side"));
    sides.view().setMode(VisualDiffSheet::Mode::sideBySide);
    sides.resize(640, 240);
    sides.move(520, 620);
    sides.show();
    // Both timers count from here, so the views get 2.5 seconds to load, then another 2.5 to show
    // the frame at one second, halfway through the clips, before the grab. The lambdas hold
    // references to locals of main, which stay alive while exec() runs.
    QTimer::singleShot(2500, [&] {
        heat.video().seek(1.0);
        sides.video().seek(1.0);
    });
    QTimer::singleShot(5000, [&] {
        const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
        ModelPreview::shared().panel()->grab().save(out + QStringLiteral("/model-") + look + QStringLiteral(".png"));
        card.grab().save(out + QStringLiteral("/card-") + look + QStringLiteral(".png"));
        heat.grab().save(out + QStringLiteral("/heat-") + look + QStringLiteral(".png"));
        sides.grab().save(out + QStringLiteral("/sides-") + look + QStringLiteral(".png"));
        application.quit();
    });
    return application.exec();
}
