#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/brand/BrandStore.h"
#include "checks/brand/LayoutReading.h"
#include "checks/brand/LayoutReview.h"
#include "checks/brand/LayoutSample.h"
#include "checks/preflight/PreflightReport.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

// One layout file checked against one brand guide: one preflight report of
// brand findings. The file is sampled once; its colours, fonts, legal and
// forbidden texts and logos are judged, then the layout's reading goes to
// the review. Several checks may run at once; nothing is kept between them.
namespace tarnwick::BrandCheck {

// What the blocking part of a check finds: its own items, and, when the
// guide asks for a reading and the file has one, the layout read and the
// review's measured items.
struct Measured {
    QList<Preflight::Item> items;
    std::optional<Layout> layout;
    QList<Preflight::Item> reviewed;
};

// The steps before the review, in order: a file that yields no sample (not
// there, empty, of no kind read) gives its one "BRAND_UNREADABLE" item
// alone; else the colours (raster pictures are not judged), the fonts
// (left to the review's type checks when the guide has typography and the
// first page has runs; an empty family key matches nothing), the forbidden
// fonts, the legal texts and forbidden phrases (compared as normalizedText)
// and the logos (LogoStep); then the review's measured items of the
// reading. Blocking: worker threads only.
Measured measure(const QUrl& file, const BrandGuide& guide, const BrandStore& store, const VisualReaders& readers);

// The report of the file: `measure` on the work pool, then, with `ask` and
// a picture of the layout, the model's look. The report is of kind image, named
// by the guide. Nothing is written to the disk: office packages are read in
// memory. Never throws. The store outlives the call.
QCoro::Task<Preflight::Report> check(QUrl file, BrandGuide guide, const BrandStore& store, VisualReaders readers,
                                     ReviewAsk ask = {});

// Lower case, each run of characters other than letters and digits one
// space, trimmed.
QString normalizedText(const QString& text);

// A font name as a person reads it: a six-character subset tag and its "+"
// dropped, then only what stands before the first "-".
QString fontDisplayName(const QString& font);

} // namespace tarnwick::BrandCheck
