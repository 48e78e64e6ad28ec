// Painting laid-out pages onto printers, PDF files and images.
#include "printing/barcode.h"
#include "printing/pdf_text_map.h"
#include "printing/report.h"
#include "printing/report_pages.h"
#include "printing/report_text.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTextLayout>

#include <algorithm>

namespace {

// Lays out the text inside r less the padding on each side. The layout's height then sets the top
// edge for the vertical alignment.
void drawText(QPainter &p, const PreparedItem &it, const QRectF &r, double pxPerMm)
{
    if (it.text.isEmpty()) return;
    const QFont font = reportFont(it.family, it.fontSize, it.bold, it.italic, it.underline);
    // Built on the painter's device, so font metrics match the resolution being painted.
    QTextLayout tl(QString(), font, p.device());
    const QRectF inner = r.adjusted(kTextPadX * pxPerMm, kTextPadY * pxPerMm, -kTextPadX * pxPerMm, -kTextPadY * pxPerMm);
    const double h = layOutReportText(tl, it.text, it.wrap, it.align, inner.width());
    double top = inner.top();
    // Example: inner height 20 px and text 8 px high. Centred, the top moves down 6 px;
    // bottom-aligned, it moves down 12 px.
    if (it.align & Qt::AlignVCenter) top += (inner.height() - h) / 2;
    else if (it.align & Qt::AlignBottom) top += inner.height() - h;
    // Text that cannot fit starts at the top and is cut at the object's edge.
    if (h > inner.height()) top = inner.top();
    p.save();
    // The clip runs 0.5 mm past the right edge and 0.2 mm past the bottom. IntersectClip keeps any
    // clip the painter already has.
    p.setClipRect(r.adjusted(0, 0, 0.5 * pxPerMm, 0.2 * pxPerMm), Qt::IntersectClip);
    p.setPen(it.color);
    tl.draw(&p, QPointF(inner.left(), top));
    p.restore();
}

// Draws only the sides the frame string names, one line per letter along that edge of r.
void drawFrame(QPainter &p, const PreparedItem &it, const QRectF &r, double pxPerMm)
{
    if (it.frame.isEmpty()) return;
    p.save();
    QPen pen(it.color);
    // Widths below 0.05 mm, 0 included, are raised to 0.05 mm. Square caps fill the corner where
    // two sides meet.
    pen.setWidthF(qMax(0.05, it.frameWidth) * pxPerMm);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    if (it.frame.contains(QLatin1Char('l'))) p.drawLine(r.topLeft(), r.bottomLeft());
    if (it.frame.contains(QLatin1Char('t'))) p.drawLine(r.topLeft(), r.topRight());
    if (it.frame.contains(QLatin1Char('r'))) p.drawLine(r.topRight(), r.bottomRight());
    if (it.frame.contains(QLatin1Char('b'))) p.drawLine(r.bottomLeft(), r.bottomRight());
    p.restore();
}

} // namespace

QPageLayout reportPageLayout(const PreparedPage &page)
{
    // Page sizes are kept upright; a page wider than high is printed across.
    const bool across = page.size.width() > page.size.height();
    // Example: a 297 × 210 mm page becomes a 210 × 297 size turned landscape. There are no
    // margins, because items are placed from the page's own corner.
    const QSizeF upright = across ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       across ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Paints every page on the device the painter is begun on (each page in its
// own layout), then ends the painter.
void paintReportPages(QPainter &p, QPagedPaintDevice &device, const PreparedReport &rep)
{
    // The caller must already have set page 0's layout and begun the painter. Each later page gets
    // its layout before newPage, so sizes and orientations may differ from page to page.
    for (int i = 0; i < rep.pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(reportPageLayout(rep.pages[i]));
            device.newPage();
        }
        paintReportPage(p, rep.pages[i]);
    }
    p.end();
}

// Items are painted in list order, so later ones cover earlier ones. Their geometry is in
// millimetres, scaled by the device's logical DPI: at 600 dpi, about 23.6 px per mm.
void paintReportPage(QPainter &p, const PreparedPage &page)
{
    const double pxPerMm = p.device()->logicalDpiX() / 25.4;
    const auto toPx = [&](const QRectF &mm) {
        return QRectF(mm.x() * pxPerMm, mm.y() * pxPerMm, mm.width() * pxPerMm, mm.height() * pxPerMm);
    };
    // The save and restore keep the render hints, pen and brush set below from outlasting the
    // call.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PreparedItem &it : page.items) {
        const QRectF r = toPx(it.rect);
        switch (it.kind) {
        case ReportObjectKind::Text:
            // Fill first, then text, then frame, so the frame stays visible over the fill.
            if (it.fill.isValid()) p.fillRect(r, it.fill);
            drawText(p, it, r, pxPerMm);
            drawFrame(p, it, r, pxPerMm);
            break;
        case ReportObjectKind::Line: {
            QPen pen(it.color);
            pen.setWidthF(qMax(0.05, it.frameWidth) * pxPerMm);
            p.setPen(pen);
            p.drawLine(QLineF(it.line.p1() * pxPerMm, it.line.p2() * pxPerMm));
            break;
        }
        case ReportObjectKind::Rect: {
            QPen pen(it.color);
            pen.setWidthF(qMax(0.05, it.frameWidth) * pxPerMm);
            // A rect with lineWidth 0 gets no outline at all, unlike frames, which keep the 0.05
            // mm minimum.
            p.setPen(it.frameWidth > 0 ? pen : QPen(Qt::NoPen));
            p.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
            p.drawRect(r);
            // Keeps this fill from carrying over to the items painted after it.
            p.setBrush(Qt::NoBrush);
            break;
        }
        case ReportObjectKind::Image:
            if (!it.image.isNull()) {
                // The image is fitted and centred. Example: 200 × 100 into 50 × 50 gives 50 × 25,
                // placed 12.5 from the top.
                const QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s), it.image);
            }
            drawFrame(p, it, r, pxPerMm);
            break;
        case ReportObjectKind::Barcode:
            drawBarcode(p, r, it.barcodeType, it.text, it.showText);
            break;
        }
    }
    p.restore();
}

// At 300 dpi, an A4 width of 210 mm gives round(210 × 11.81) = 2480 px. Each side is at least 1
// px.
QImage renderReportPage(const PreparedPage &page, double dpi)
{
    const double pxPerMm = dpi / 25.4;
    QImage img(qMax(1, qRound(page.size.width() * pxPerMm)), qMax(1, qRound(page.size.height() * pxPerMm)),
               QImage::Format_RGB32);
    // Setting the resolution on the image makes paintReportPage read back the same dpi, so
    // millimetres map to the same pixels.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    paintReportPage(p, page);
    return img;
}

void writeReportPdf(const PreparedReport &rep, const QString &path)
{
    // Fails before any file is created when there are no pages, the folder is missing, or the
    // painter cannot begin.
    if (rep.pages.isEmpty()) throw ReportError(QStringLiteral("报表没有内容，无法导出。"));
    const QFileInfo fi(path);
    if (!fi.absoluteDir().exists())
        throw ReportError(QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(path)));
    {
        // The inner scope destroys the writer, finishing the file before nameReportPdfText
        // rewrites it.
        QPdfWriter w(path);
        w.setResolution(600);
        w.setCreator(QStringLiteral("Halvora"));
        w.setTitle(rep.title);
        w.setPageLayout(reportPageLayout(rep.pages.first()));
        QPainter p;
        if (!p.begin(&w)) throw ReportError(QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(path)));
        paintReportPages(p, w, rep);
    }
    // Any failure here throws ReportError, after the PDF has already been written.
    nameReportPdfText(rep, path);
}

void nameReportPdfText(const PreparedReport &rep, const QString &path)
{
    // The text layer names what was printed (大 rather than the radical ⼤
    // the font draws alike).
    QSet<char32_t> printed;
    QStringList families;
    for (const PreparedPage &page : rep.pages)
        for (const PreparedItem &it : page.items) {
            // Only text and barcode items put characters on the page. Each character and each
            // distinct font family is collected once.
            if (it.kind != ReportObjectKind::Text && it.kind != ReportObjectKind::Barcode) continue;
            for (char32_t c : it.text.toUcs4()) printed.insert(c);
            if (!it.family.isEmpty() && !families.contains(it.family)) families << it.family;
        }
    if (!namePrintedCharacters(path, printed, families))
        throw ReportError(QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(path)));
}

PreparedReport chosenPages(const PreparedReport &rep, int from, int to, int copies, bool collate)
{
    PreparedReport out;
    out.title = rep.title;
    const int n = int(rep.pages.size());
    // Example: 5 pages, from 2 to 9, copies 2. The range becomes 2–5, giving 2,3,4,5,2,3,4,5 when
    // collated and 2,2,3,3,4,4,5,5 otherwise.
    const int first = from > 0 ? std::min(from, n) : 1;
    const int last = to > 0 ? std::min(to, n) : n;
    // A copy count below 1 still prints one copy.
    copies = std::max(1, copies);
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int i = first; i <= last; ++i) out.pages << rep.pages[i - 1];
    } else {
        for (int i = first; i <= last; ++i)
            for (int c = 0; c < copies; ++c) out.pages << rep.pages[i - 1];
    }
    return out;
}
