/*
 * Sorts dropped files into at most one book and a list of pictures, and turns either into changes
 * in the brand store. The Plan from `plan` is judged by `acts`, and its parts feed the two disk
 * steps: `importBook` makes and saves a guide, `addLogos` extends a stored one. Neither step keeps
 * state between calls. Both return what was made along with sentences for lesser failures, but a
 * new guide that cannot be saved leaves `importBook` as an exception.
 */
#include "ui/sidebar/BrandSlotDrop.h"

#include "checks/brand/BrandStore.h"
#include "checks/brand/GuideLogo.h"
#include "media/images/ImageFormat.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"

using namespace Qt::StringLiterals;

namespace tarnwick::BrandSlotDrop {

Plan plan(const QList<QUrl>& files)
{
    Plan made;
    for (const QUrl& file : files) {
        // Once a book is held this test fails, so a later PDF goes on to the picture test: of
        // a.pdf and b.pdf, a.pdf is the book and b.pdf is kept only if ImageFormat knows it.
        if (!made.book && pathExtension(file.fileName()).toLower() == u"pdf")
            made.book = file;
        else if (ImageFormat::fromURL(file))
            made.images.append(file);
    }
    return made;
}

bool acts(const Plan& plan, bool hasGuide)
{
    return plan.book || (hasGuide && !plan.images.isEmpty());
}

Imported importBook(const QUrl& book, const BrandStore& store, const BrandImport::PictureColours& colours,
                    const CancelFlag& stop)
{
    Imported imported;
    std::optional<BrandGuide> made = BrandImport::guide(book, colours);
    if (!made || stop.isCancelled())
        return imported;
    if (const std::optional<QImage> logo = BrandCheck::logoImage(book, kLogoPages, stop)) {
        try {
            BrandCheck::saveGuideLogo(*logo, *made, store);
        } catch (const BrandStore::Failure& failure) {
            // The guide is worth keeping without its card logo.
            imported.logoFailure = failure.message();
        }
    }
    // The logo search can take a while, so `stop` is asked again; past this point the guide is
    // saved whatever happens to `stop`.
    if (stop.isCancelled())
        return imported;
    store.save(*made);
    imported.guide = store.guide(made->id).value_or(*made);
    return imported;
}

Added addLogos(const QList<QUrl>& images, const QString& id, const BrandStore& store)
{
    Added added;
    // The guide as it is now: another view may have saved it since the card
    // read it, and what it wrote must stay.
    std::optional<BrandGuide> guide = store.guide(id);
    if (!guide) {
        added.failures.append(localized(u"The brand guide the logos were dropped on is gone."_s));
        return added;
    }
    for (const QUrl& image : images) {
        try {
            // A throw here skips the append below, so `names` holds only pictures that were added,
            // and the loop goes on with the next one.
            store.addLogo(localPath(image), *guide);
            added.names.append(guide->logoFiles.back());
        } catch (const BrandStore::Failure& failure) {
            added.failures.append(failure.message());
        }
    }
    if (added.names.isEmpty())
        return added;
    try {
        store.save(*guide);
    } catch (const BrandStore::Failure& failure) {
        // The names stay listed when the save fails, so a caller can get both names and failures.
        added.failures.append(failure.message());
    }
    return added;
}

} // namespace tarnwick::BrandSlotDrop
