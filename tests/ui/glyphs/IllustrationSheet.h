#pragma once

#include "core/artwork/TeenageArtwork.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRectF>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {

// A small illustration sheet made up for the tests: every icon's cell holds
// two rectangles inset by a twentieth of the cell, its left half red and its
// right half white (near-black in the light variant), so turns, mirrors and
// variants show in where the colours land.
constexpr QRgb kSheetRed = 0xFF0000;
constexpr QRgb kSheetWhite = 0xFFFFFF;
constexpr QRgb kSheetLightWhite = 0x0E0E0E;

inline QByteArray illustrationSheet()
{
    QString groups;
    for (const TeenageIcon::Value value : TeenageIcon::allCases) {
        const TeenageIcon icon(value);
        const QRectF cell = icon.cell();
        const QRectF inner = cell.adjusted(cell.width() / 20, cell.height() / 20, -cell.width() / 20,
                                           -cell.height() / 20);
        const auto rect = [](const char* cls, double x, double y, double w, double h) {
            return QStringLiteral("<rect class=\"%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\"/>")
                .arg(QLatin1String(cls), QString::number(x, 'f', 3), QString::number(y, 'f', 3),
                     QString::number(w, 'f', 3), QString::number(h, 'f', 3));
        };
        groups += QStringLiteral("<g id=\"%1\">").arg(icon.rawValue())
                + rect("cls-1", inner.x(), inner.y(), inner.width() / 2, inner.height())
                + rect("cls-2", inner.center().x(), inner.y(), inner.width() / 2, inner.height())
                + QStringLiteral("</g>\n");
    }
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 634.2 1487.7\">\n"
                           "<defs><style>.cls-1{fill:#ff0000;}.cls-2{fill:#FFF;}</style></defs>\n")
            + groups + QStringLiteral("</svg>\n"))
        .toUtf8();
}

// Puts the made-up sheet where the program reads the user's sheet at start,
// and answers its path.
inline QString installIllustrationSheet()
{
    const QString path = TeenageArtwork::filePath();
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(illustrationSheet());
    return path;
}

inline std::unique_ptr<TeenageArtwork> loadedSheet()
{
    std::unique_ptr<TeenageArtwork> sheet = TeenageArtwork::load(illustrationSheet());
    EXPECT_TRUE(sheet) << "the made-up sheet loads";
    return sheet;
}

} // namespace tarnwick::test
