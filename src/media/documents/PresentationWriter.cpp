/*
 * Builds a PresentationML package in memory from encoded pictures and writes it out as a zip.
 * parts() takes one slide size from the first picture and calls the small builders, which each
 * return the bytes of one XML part. Parts refer to one another by relationship ids that stand in
 * two places, in the part itself and in its .rels part, so a change of numbering in a builder
 * needs the same change in parts(). write() passes the finished list to libarchive and turns a
 * failure into a ConvertError.
 */
#include "media/documents/PresentationWriter.h"

#include "core/files/FolderPaths.h"
#include "media/documents/ConvertError.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <QDateTime>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::PresentationWriter {
namespace {

constexpr double kEmuPerPoint = 12'700;
constexpr double kMostSide = 51'206'400;  // 56 inches
constexpr double kLeastSide = 914'400;    // 1 inch

constexpr const char* kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kPresentationNames =
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
// Relationship types are given in the code by their last word, such as "slide"; relationships()
// puts this in front.
constexpr const char* kRelationshipBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// The root group that opens the shape tree of the master, the layout and every slide. It takes
// shape id 1, which is why the picture in slide() has id 2.
constexpr const char* kEmptyGroup =
    "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
    "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" y=\"0\"/>"
    "<a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>";
// The master and the presentation both link to this theme. Each of the four style lists holds
// three entries, the fewest the schema accepts, so none can be dropped even though they repeat.
// The master's background reference picks a fill from the last list, and its colour map turns bg1
// into lt1, the window colour.
constexpr const char* kTheme =
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office Theme\">"
    "<a:themeElements>"
    "<a:clrScheme name=\"Office\">"
    "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
    "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
    "<a:dk2><a:srgbClr val=\"44546A\"/></a:dk2><a:lt2><a:srgbClr val=\"E7E6E6\"/></a:lt2>"
    "<a:accent1><a:srgbClr val=\"4472C4\"/></a:accent1><a:accent2><a:srgbClr val=\"ED7D31\"/></a:accent2>"
    "<a:accent3><a:srgbClr val=\"A5A5A5\"/></a:accent3><a:accent4><a:srgbClr val=\"FFC000\"/></a:accent4>"
    "<a:accent5><a:srgbClr val=\"5B9BD5\"/></a:accent5><a:accent6><a:srgbClr val=\"70AD47\"/></a:accent6>"
    "<a:hlink><a:srgbClr val=\"0563C1\"/></a:hlink><a:folHlink><a:srgbClr val=\"954F72\"/></a:folHlink>"
    "</a:clrScheme>"
    "<a:fontScheme name=\"Office\">"
    "<a:majorFont><a:latin typeface=\"Calibri Light\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:majorFont>"
    "<a:minorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:minorFont>"
    "</a:fontScheme>"
    "<a:fmtScheme name=\"Office\">"
    "<a:fillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
    "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
    "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:fillStyleLst>"
    "<a:lnStyleLst><a:ln w=\"6350\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>"
    "<a:ln w=\"12700\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>"
    "<a:ln w=\"19050\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln></a:lnStyleLst>"
    "<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle>"
    "<a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst>"
    "<a:bgFillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
    "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>"
    "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:bgFillStyleLst>"
    "</a:fmtScheme>"
    "</a:themeElements>"
    "<a:objectDefaults/><a:extraClrSchemeLst/>"
    "</a:theme>";

// The heading declares UTF-8, so the text has to be encoded with toUtf8() and nothing else.
QByteArray xml(const QString& root)
{
    return kHead + root.toUtf8();
}

// The ampersand is replaced first: "<" becomes "&lt;", and a later pass over "&" would spoil that
// into "&amp;lt;".
QString escaped(const QString& text)
{
    QString out = text;
    out.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s).replace(u'"', u"&quot;"_s);
    return out;
}

// One link from a part to another. The id is unique within its .rels part, and the target is
// resolved from the folder of the part that owns the link.
struct Relationship {
    QString id;
    QString type;
    QString target;
};

// The fields are inserted as they are, so callers must pass text that needs no XML escaping. The
// three values go in with one arg() call, which does not look for place markers inside the
// inserted text.
QByteArray relationships(const QList<Relationship>& entries)
{
    QString text = u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"_s;
    for (const Relationship& entry : entries) {
        // The core properties are defined by the packaging standard rather than the office one, so
        // their type has a different prefix from the other links.
        const QString type = entry.type == u"core-properties"
                                 ? u"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"_s
                                       + entry.type
                                 : QLatin1StringView(kRelationshipBase) + entry.type;
        text += u"<Relationship Id=\"%1\" Type=\"%2\" Target=\"%3\"/>"_s.arg(entry.id, type, entry.target);
    }
    return xml(text + u"</Relationships>"_s);
}

// Relationship parts and pictures get their type from their extension; the other parts need an
// override, because "xml" alone says only application/xml. The count must equal the number of
// slide parts in the package, or a slide is left untyped or a missing one is declared.
QByteArray contentTypes(int count, bool slideShow)
{
    QString text = u"<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                   u"<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                   u"<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                   u"<Default Extension=\"png\" ContentType=\"image/png\"/>"
                   u"<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"_s;
    // Part names here start with a slash, unlike the zip paths in parts(). The type is given from
    // after "openxmlformats-", so "officedocument.theme+xml" becomes
    // "application/vnd.openxmlformats-officedocument.theme+xml".
    const auto override = [&](const QString& part, const QString& type) {
        text += u"<Override PartName=\"%1\" ContentType=\"application/vnd.openxmlformats-%2\"/>"_s.arg(part, type);
    };
    override(u"/ppt/presentation.xml"_s, slideShow ? u"officedocument.presentationml.slideshow.main+xml"_s
                                                   : u"officedocument.presentationml.presentation.main+xml"_s);
    override(u"/ppt/slideMasters/slideMaster1.xml"_s, u"officedocument.presentationml.slideMaster+xml"_s);
    override(u"/ppt/slideLayouts/slideLayout1.xml"_s, u"officedocument.presentationml.slideLayout+xml"_s);
    override(u"/ppt/theme/theme1.xml"_s, u"officedocument.theme+xml"_s);
    for (int index = 1; index <= count; ++index)
        override(u"/ppt/slides/slide%1.xml"_s.arg(index), u"officedocument.presentationml.slide+xml"_s);
    override(u"/docProps/core.xml"_s, u"package.core-properties+xml"_s);
    override(u"/docProps/app.xml"_s, u"officedocument.extended-properties+xml"_s);
    return xml(text + u"</Types>"_s);
}

// Title and time are filled in by one arg() call, so a title that contains "%2" stays as it is;
// chained calls would put the time into it. The time is read once, so both stamps agree, and being
// UTC it ends in "Z".
QByteArray coreProperties(const QString& title)
{
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    return xml(u"<cp:coreProperties"
               u" xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\""
               u" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\""
               u" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
               u"<dc:title>%1</dc:title><dc:creator>Tarnwick</dc:creator>"
               u"<dcterms:created xsi:type=\"dcterms:W3CDTF\">%2</dcterms:created>"
               u"<dcterms:modified xsi:type=\"dcterms:W3CDTF\">%2</dcterms:modified>"
               u"</cp:coreProperties>"_s.arg(escaped(title), now));
}

// Slide ids must be 256 or more, hence 255 + index. Relationship rId1 is the master, so slide n is
// rId(n + 1): three slides get ids 256 to 258 and rId2 to rId4, in step with the links made in
// parts().
QByteArray presentation(int count, Size size)
{
    QString slides;
    for (int index = 1; index <= count; ++index)
        slides += u"<p:sldId id=\"%1\" r:id=\"rId%2\"/>"_s.arg(255 + index).arg(index + 1);
    return xml(u"<p:presentation%1 saveSubsetFonts=\"1\">"
               u"<p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>"
               u"<p:sldIdLst>%2</p:sldIdLst>"
               u"<p:sldSz cx=\"%3\" cy=\"%4\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/>"
               u"</p:presentation>"_s.arg(QLatin1StringView(kPresentationNames), slides)
                   .arg(size.cx)
                   .arg(size.cy));
}

// The layout's id is one above the master's in presentation(), as masters and layouts must not
// share an id. Here rId1 is the layout, as set in the master's own .rels part.
QByteArray master()
{
    return xml(u"<p:sldMaster%1><p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg>"
               u"<p:spTree>%2</p:spTree></p:cSld>"
               u"<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\""
               u" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\""
               u" folHlink=\"folHlink\"/>"
               u"<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/></p:sldLayoutIdLst>"
               u"<p:txStyles><p:titleStyle/><p:bodyStyle/><p:otherStyle/></p:txStyles>"
               u"</p:sldMaster>"_s.arg(QLatin1StringView(kPresentationNames), QLatin1StringView(kEmptyGroup)));
}

// A layout with no shapes of its own, so nothing but the page's picture lies on a slide. Its link
// to the master is only in its .rels part.
QByteArray layout()
{
    return xml(u"<p:sldLayout%1 type=\"blank\" preserve=\"1\"><p:cSld name=\"Blank\"><p:spTree>%2</p:spTree></p:cSld>"
               u"<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>"_s.arg(
                   QLatin1StringView(kPresentationNames), QLatin1StringView(kEmptyGroup)));
}

// Fits the picture inside the slide by the smaller of the two ratios and centres it. On a slide of
// 9,144,000 × 6,858,000, a picture of 540 × 720 points has ratios 16,933 and 9,525; with 9,525 it
// becomes 5,143,500 × 6,858,000 at x = 2,000,250, y = 0. The embedded picture is rId2 because rId1
// is the layout.
QByteArray slide(int index, const Slide& picture, Size size)
{
    // EMU per point. A side under 1 point is divided as if it were 1, which keeps a zero side from
    // dividing by zero.
    const double scale = std::min(size.cx / std::max(1.0, picture.width),
                                  picture.height <= 1 ? double(size.cy) : size.cy / picture.height);
    const qint64 width = qint64(std::round(picture.width * scale));
    const qint64 height = qint64(std::round(picture.height * scale));
    return xml(u"<p:sld%1><p:cSld><p:spTree>%2"
               u"<p:pic><p:nvPicPr><p:cNvPr id=\"2\" name=\"Page %3\"/>"
               u"<p:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr>"
               u"<p:blipFill><a:blip r:embed=\"rId2\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>"
               u"<p:spPr><a:xfrm><a:off x=\"%4\" y=\"%5\"/><a:ext cx=\"%6\" cy=\"%7\"/></a:xfrm>"
               u"<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>"
               u"</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>"_s
                   .arg(QLatin1StringView(kPresentationNames), QLatin1StringView(kEmptyGroup))
                   .arg(index)
                   .arg((size.cx - width) / 2)
                   .arg((size.cy - height) / 2)
                   .arg(width)
                   .arg(height));
}

// Lets unique_ptr free the writer on each way out of the write callback, failures included.
struct ArchiveFree {
    void operator()(archive* writer) const { archive_write_free(writer); }
};

} // namespace

// Limits a slide's sides while keeping their proportion as far as the limits allow. For 72 × 7200
// points, the sides 914,400 × 91,440,000 shrink to 512,064 × 51,206,400, then grow back until the
// shorter is 914,400, and the last cap cuts the longer to 51,206,400. The slide is then 1:56
// instead of 1:100, and slide() centres the picture in it.
Size slideSize(double width, double height)
{
    double cx = width <= 1 ? kEmuPerPoint : width * kEmuPerPoint;
    double cy = height <= 1 ? kEmuPerPoint : height * kEmuPerPoint;
    if (const double longer = std::max(cx, cy); longer > kMostSide) {
        cx *= kMostSide / longer;
        cy *= kMostSide / longer;
    }
    // Neither side can be zero here, as both began at one point or more, so the division holds.
    if (const double shorter = std::min(cx, cy); shorter <= kLeastSide) {
        cx *= kLeastSide / shorter;
        cy *= kLeastSide / shorter;
    }
    return {qint64(std::round(std::min(cx, kMostSide))), qint64(std::round(std::min(cy, kMostSide)))};
}

// Settles the numbering that the builders rely on: slides count from 1 in file names, and the same
// index ties together a slide, its .rels part and its picture.
QList<std::pair<QString, QByteArray>> parts(const QList<Slide>& slides, bool slideShow, const QString& title)
{
    const int count = int(slides.size());
    const Size size = slides.isEmpty() ? slideSize(960, 540) : slideSize(slides.first().width, slides.first().height);
    QList<Relationship> presentationLinks{{u"rId1"_s, u"slideMaster"_s, u"slideMasters/slideMaster1.xml"_s}};
    for (int index = 1; index <= count; ++index)
        presentationLinks.append({u"rId%1"_s.arg(index + 1), u"slide"_s, u"slides/slide%1.xml"_s.arg(index)});
    // The theme comes after the slides, so its id moves with their number: rId5 for three slides,
    // rId2 for none.
    presentationLinks.append({u"rId%1"_s.arg(count + 2), u"theme"_s, u"theme/theme1.xml"_s});

    // The links of a part "a/b.xml" must lie at "a/_rels/b.xml.rels", and their targets start from
    // "a/", hence the "../" in those of the master, layout and slides.
    QList<std::pair<QString, QByteArray>> list{
        {u"[Content_Types].xml"_s, contentTypes(count, slideShow)},
        {u"_rels/.rels"_s, relationships({{u"rId1"_s, u"officeDocument"_s, u"ppt/presentation.xml"_s},
                                          {u"rId2"_s, u"core-properties"_s, u"docProps/core.xml"_s},
                                          {u"rId3"_s, u"extended-properties"_s, u"docProps/app.xml"_s}})},
        {u"docProps/core.xml"_s, coreProperties(title)},
        {u"docProps/app.xml"_s,
         xml(u"<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
             u"<Application>Tarnwick</Application><Slides>%1</Slides></Properties>"_s.arg(count))},
        {u"ppt/presentation.xml"_s, presentation(count, size)},
        {u"ppt/_rels/presentation.xml.rels"_s, relationships(presentationLinks)},
        {u"ppt/slideMasters/slideMaster1.xml"_s, master()},
        {u"ppt/slideMasters/_rels/slideMaster1.xml.rels"_s,
         relationships({{u"rId1"_s, u"slideLayout"_s, u"../slideLayouts/slideLayout1.xml"_s},
                        {u"rId2"_s, u"theme"_s, u"../theme/theme1.xml"_s}})},
        {u"ppt/slideLayouts/slideLayout1.xml"_s, layout()},
        {u"ppt/slideLayouts/_rels/slideLayout1.xml.rels"_s,
         relationships({{u"rId1"_s, u"slideMaster"_s, u"../slideMasters/slideMaster1.xml"_s}})},
        {u"ppt/theme/theme1.xml"_s, xml(QString::fromLatin1(kTheme))},
    };
    for (int index = 1; index <= count; ++index) {
        const Slide& picture = slides.at(index - 1);
        // The name carries the extension, and through it the content type, so it has to match the
        // encoding of the bytes.
        const QString media = u"image%1.%2"_s.arg(index).arg(picture.imageExtension);
        list.append({u"ppt/slides/slide%1.xml"_s.arg(index), slide(index, picture, size)});
        list.append({u"ppt/slides/_rels/slide%1.xml.rels"_s.arg(index),
                     relationships({{u"rId1"_s, u"slideLayout"_s, u"../slideLayouts/slideLayout1.xml"_s},
                                    {u"rId2"_s, u"image"_s, u"../media/"_s + media}})});
        list.append({u"ppt/media/"_s + media, picture.image});
    }
    return list;
}

// The whole package is built before the output is touched. The callback returns 0 or an error
// number, and the exception is thrown only after replaceFileWith has returned.
void write(const QList<Slide>& slides, bool slideShow, const QString& title, const QUrl& output)
{
    const QList<std::pair<QString, QByteArray>> package = parts(slides, slideShow, title);
    QString problem;
    const int code = replaceFileWith(nativePath(output), [&](int fd) {
        const std::unique_ptr<archive, ArchiveFree> writer(archive_write_new());
        // Copies libarchive's message while the writer still exists. A number that is not positive
        // becomes EIO, since returning 0 would pass for success.
        const auto failed = [&] {
            problem = QString::fromUtf8(archive_error_string(writer.get())).trimmed();
            const int number = archive_errno(writer.get());
            return number > 0 ? number : EIO;
        };
        // The null test comes first, because failed() reads from the writer and cannot be used
        // without one.
        if (!writer || archive_write_set_format_zip(writer.get()) != ARCHIVE_OK
            || archive_write_open_fd(writer.get(), fd) != ARCHIVE_OK)
            return writer ? failed() : ENOMEM;
        const time_t now = time(nullptr);
        for (const auto& [path, bytes] : package) {
            const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                                     archive_entry_free);
            archive_entry_set_pathname_utf8(entry.get(), path.toUtf8().constData());
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_perm(entry.get(), 0644);
            // The size goes into the header before any data, and the loop below then delivers
            // exactly that many bytes.
            archive_entry_set_size(entry.get(), bytes.size());
            archive_entry_set_mtime(entry.get(), now, 0);
            if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK)
                return failed();
            // A call may take only part of the data, so the rest is offered again. Writing nothing
            // counts as a failure, otherwise the loop would never end; an empty part skips the
            // loop.
            for (qsizetype done = 0; done < bytes.size();) {
                const la_ssize_t wrote =
                    archive_write_data(writer.get(), bytes.constData() + done, size_t(bytes.size() - done));
                if (wrote <= 0)
                    return failed();
                done += wrote;
            }
        }
        // Closing writes the zip's directory, without which the file cannot be read, so an error
        // here fails the whole write.
        return archive_write_close(writer.get()) == ARCHIVE_OK ? 0 : failed();
    });
    // The message is empty when the failure did not come from libarchive, for example ENOMEM
    // above; the reason is then taken from the code.
    if (code != 0)
        throw DocumentConvert::ConvertError::failed(displayName(output), problem.isEmpty() ? errorReason(code) : problem);
}

} // namespace tarnwick::PresentationWriter
