#pragma once

#include "checks/brand/BrandGuide.h"

#include <QList>
#include <QString>
#include <QUrl>

// What the brand views ask of dropped files around an analysis: a guide's
// name from them, whether they belong to a guide, whether a PDF is a brand
// book, and whether an analysis reads again what the guide was read from.
namespace tarnwick::BrandAnalyzer {

// "Brand" without files; else the files' names without extension and
// leading numbers ("01_"), their common start when it keeps more than 2
// characters once trimmed of " _-.", else the first name; runs of "_" and
// "-" as one space, the first character upper-cased: Lumen for
// 01_lumen_guide.pdf and 02_lumen_logos.pdf.
QString guideName(const QList<QUrl>& files);

// Whether the files belong to the guide named `name`, their letters and
// digits compared without case or accents: never for a name of 2 or fewer;
// when the files' guide name and the name hold one another (3 or more);
// when a file's name holds it.
bool isGuide(const QString& name, const QList<QUrl>& files);

// Whether the PDF is a brand book rather than a layout: 8 pages or more, or
// its text holds two of the brand book's words (guidelines, clear space,
// typography…), or eight colour values, or one word and three values.
// False for a file that is no regular, readable PDF. Blocking: it reads the
// file (never more than 7 pages' text).
bool looksLikeBrandGuide(const QUrl& file);

// Whether the guide's analysis read only files among `files` (and some).
bool isReanalysis(const BrandGuide& guide, const QList<QUrl>& files);

} // namespace tarnwick::BrandAnalyzer
