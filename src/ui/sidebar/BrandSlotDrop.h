#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/brand/GuideImport.h"
#include "core/jobs/CancelFlag.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnwick {
class BrandStore;
}

// What files dropped on the sidebar's brand card do: the first brand-book
// PDF becomes a new guide, else the pictures become logos of the current
// guide. `plan` and `acts` are pure and decide at the drop; the two steps
// read and write the disk (the book is read whole, its pages drawn):
// worker threads only.
namespace tarnwick::BrandSlotDrop {

// Pages of a book searched for its logo.
inline constexpr int kLogoPages = 40;

struct Plan {
    // The first file whose extension, in lower case, is "pdf".
    std::optional<QUrl> book;
    // The files ImageFormat::fromURL knows, in drop order.
    QList<QUrl> images;
};
Plan plan(const QList<QUrl>& files);

// Whether the drop has something to do: a book to read, or pictures and a
// guide to add them to.
bool acts(const Plan& plan, bool hasGuide);

struct Imported {
    // The guide made, saved and now current; none when the book gave none.
    std::optional<BrandGuide> guide;
    // A sentence when the guide was saved without the logo found in the
    // book, which could not be written.
    std::optional<QString> logoFailure;
};
// A guide made from the book, with the logo of its first kLogoPages pages
// as its card logo when they show one, saved (so it is current and the
// store signals). No guide when the book does not open as a PDF, or when
// `stop` was set before the save. Throws BrandStore::Failure when the
// guide cannot be saved.
Imported importBook(const QUrl& book, const BrandStore& store, const BrandImport::PictureColours& colours,
                    const CancelFlag& stop);

struct Added {
    // The file names the pictures got in the guide's folder, in order.
    QStringList names;
    // One sentence for each picture that could not be copied, for the
    // guide that is gone, or for a save that failed.
    QStringList failures;
};
// Copies each picture into the folder of the guide `id`, as it is on the
// disk now, under a free name and adds it to the guide's logo files; saves
// the guide once when any was added. Nothing the copies did not make is
// touched.
Added addLogos(const QList<QUrl>& images, const QString& id, const BrandStore& store);

} // namespace tarnwick::BrandSlotDrop
