#pragma once

#include <QByteArray>
#include <QList>

// PDFs written object by object, for structures a PDF writer never makes
// on request (forms nested nine deep, a picture shared by ten pages,
// stencil masks), with a correct cross-reference table so no reader has
// to repair them.
namespace tarnwick::test {

class HandWrittenPdf {
public:
    // Adds an object and answers its number (from 1). `body` is what
    // stands between "N 0 obj" and "endobj".
    int add(const QByteArray& body)
    {
        objects_.append(body);
        return int(objects_.size());
    }

    // Replaces the body of object `number` (for objects that refer to
    // objects made after them).
    void set(int number, const QByteArray& body) { objects_[number - 1] = body; }

    // A stream object of `dictionary` entries (without << >> and /Length)
    // holding `data` unfiltered.
    int addStream(const QByteArray& dictionary, const QByteArray& data)
    {
        return add("<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data
                   + "\nendstream");
    }

    // A one-pixel grey picture; `extra` joins its dictionary.
    int addImage(const QByteArray& extra = {})
    {
        return addStream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                         "/BitsPerComponent 8 "
                             + extra,
                         QByteArray(1, '\x80'));
    }

    // The document with object `catalog` as its root.
    QByteArray bytes(int catalog) const
    {
        QByteArray out = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
        QList<qsizetype> offsets;
        for (qsizetype index = 0; index < objects_.size(); ++index) {
            offsets.append(out.size());
            out += QByteArray::number(index + 1) + " 0 obj\n" + objects_.at(index) + "\nendobj\n";
        }
        const qsizetype table = out.size();
        out += "xref\n0 " + QByteArray::number(objects_.size() + 1) + "\n0000000000 65535 f \n";
        for (const qsizetype offset : offsets)
            out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<< /Size " + QByteArray::number(objects_.size() + 1) + " /Root "
               + QByteArray::number(catalog) + " 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
        return out;
    }

    // A document of one page per entry of `pages`: each its content, its
    // XObject resources (" /Im1 5 0 R …"), extra page entries
    // (" /Rotate 90") and its media box, `mediaBox` when it has none of its
    // own. The font /F1 (Helvetica) is there for text.
    struct Page {
        QByteArray content;
        QByteArray xobjects{};
        QByteArray extra{};
        QByteArray mediaBox{};
    };
    QByteArray document(const QList<Page>& pages, const QByteArray& mediaBox = "[0 0 600 800]")
    {
        const int catalog = add({});
        const int tree = add({});
        QByteArray kids;
        for (const Page& page : pages) {
            const int content = addStream({}, page.content);
            const int object = add("<< /Type /Page /Parent " + QByteArray::number(tree) + " 0 R /MediaBox "
                                   + (page.mediaBox.isEmpty() ? mediaBox : page.mediaBox)
                                   + " /Resources << /XObject << " + page.xobjects
                                   + " >> /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>"
                                     " /Contents "
                                   + QByteArray::number(content) + " 0 R" + page.extra + " >>");
            kids += QByteArray::number(object) + " 0 R ";
        }
        set(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(tree) + " 0 R >>");
        set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>");
        return bytes(catalog);
    }

private:
    QList<QByteArray> objects_;
};

} // namespace tarnwick::test
