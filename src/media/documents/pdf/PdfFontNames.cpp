#include "media/documents/pdf/PdfFontNames.h"

#include "media/documents/pdf/PdfContent.h"
#include "platform/files/NativePath.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <exception>

namespace tarnwick::PdfFontNames {

QStringList baseFonts(const QUrl& pdf)
{
    QPDF document;
    if (!PdfContent::open(document, nativePath(pdf)))
        return {};
    QStringList names;
    try {
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
            // The page's own resources, not those it inherits from its tree.
            QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
            if (!resources.isDictionary())
                continue;
            QPDFObjectHandle fonts = resources.getKey("/Font");
            if (!fonts.isDictionary())
                continue;
            for (const std::string& key : fonts.getKeys()) {
                QPDFObjectHandle font = fonts.getKey(key);
                if (!font.isDictionary())
                    continue;
                QPDFObjectHandle base = font.getKey("/BaseFont");
                if (!base.isName())
                    continue;
                // A name's bytes after its "/", #-escapes already decoded.
                const QString name = QString::fromStdString(base.getName().substr(1));
                if (!names.contains(name))
                    names.append(name);
            }
        }
    } catch (const std::exception&) {
        // A damaged tree ends the walk; what was read stands.
    }
    return names;
}

} // namespace tarnwick::PdfFontNames
