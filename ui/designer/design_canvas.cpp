/*
 * Draws the report template as the page will print, cached in an image, and turns mouse and drop
 * input into edits of the DesignModel. relayout fixes the band order and each band's body top in
 * pixels; renderCache paints the page, margins, captions, grid, column guides and objects into
 * m_cache; paintEvent copies that image and draws the drag preview, selection, handles and rubber
 * band over it. A press picks the drag kind, moves only update preview fields, and the release
 * commits one model edit and emits refused with any refusal text. The model's changed signal
 * relays out the page, and DesignRuler repaints on laidOut.
 */
#include "ui/designer/design_canvas.h"

#include "printing/report.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <cmath>

namespace {

// The page starts this far from the widget's top and left edges, and sizeHint adds it on both
// sides.
constexpr double kPad = 16;     // px, grey around the page
// relayout adds this caption height before each band's body, so the caption sits between kCap and
// 0 px above m_bandTop.
constexpr double kCap = 16;     // px, caption bar above each band
constexpr double kHandle = 6;   // px, side of a resize handle
// Also widens a line's objectRect and the vertical range objectAt tests for each band.
constexpr double kGrab = 4;     // px, how near a line or a band edge must be

const QColor kSelect(0, 120, 215);

// Projects p onto the segment and clamps t to 0..1, so points beyond an end measure to that end; a
// zero-length segment measures to p1. Example: segment (0,0)-(10,0) and point (15,3) give t=1.5,
// clamped to 1, q=(10,0), distance hypot(5,3)≈5.83.
double distanceToSegment(const QPointF &p, const QLineF &l)
{
    const QPointF d = l.p2() - l.p1();
    const double len2 = d.x() * d.x() + d.y() * d.y();
    double t = len2 > 0 ? QPointF::dotProduct(p - l.p1(), d) / len2 : 0;
    t = qBound(0.0, t, 1.0);
    const QPointF q = l.p1() + t * d;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// Builds the caption from the kind caption, then the dataset for master data, the column count
// when above one (3 columns append "（3栏）"), then the condition for group headers and footers.
QString bandCaption(const ReportBand &b)
{
    QString c = bandKindCaption(b.kind);
    if (b.kind == BandKind::MasterData) c += QStringLiteral("：") + b.dataset;
    if (b.columns > 1) c += QStringLiteral("（%1栏）").arg(b.columns);
    if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) c += QStringLiteral("：") + b.condition;
    return c;
}

// Data the bars of a barcode show in the design: fields are filled in when printing.
QString sampleBarcode(const ReportObject &o)
{
    // Text without '[' is drawn as is; otherwise a fixed sample for the barcode type lets the bars
    // be drawn.
    if (!o.text.contains(QLatin1Char('['))) return o.text;
    if (o.barcodeType == QLatin1String("ean13")) return QStringLiteral("6901234567892");
    if (o.barcodeType == QLatin1String("qr")) return QStringLiteral("QR");
    return QStringLiteral("12345678");
}

} // namespace

// Opaque painting holds because paintEvent covers the widget with the cache image; mouse tracking
// lets the cursor shape follow the pointer with no button held.
DesignCanvas::DesignCanvas(DesignModel *model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("canvas"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A template change can alter sizes and bands, so positions are recomputed before repainting;
    // a selection change only needs a repaint because the selection is drawn over the cache.
    connect(m_model, &DesignModel::changed, this, [this] {
        relayout();
        update();
    });
    connect(m_model, &DesignModel::selectionChanged, this, [this] { update(); });
    relayout();
}

double DesignCanvas::pxPerMm() const { return logicalDpiX() / 25.4 * m_zoom; }

void DesignCanvas::setZoom(double zoom)
{
    // Zoom is clamped to 0.25..8; every pixel position depends on it, so the page is laid out
    // again.
    m_zoom = qBound(0.25, zoom, 8.0);
    relayout();
    update();
}

void DesignCanvas::setGridShown(bool on)
{
    // The grid lives in the cached image, so the cache must be rebuilt.
    m_grid = on;
    m_dirty = true;
    update();
}

// Computes the drawing order and body tops; m_bandTop is indexed by band index, not by position in
// m_order.
void DesignCanvas::relayout()
{
    const ReportTemplate &t = m_model->templ();
    m_order.clear();
    for (int i = 0; i < t.bands.size(); ++i) m_order << i;
    // Stable sort keeps template order among bands of equal print rank.
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&](int a, int b) { return bandPrintRank(t.bands[a].kind) < bandPrintRank(t.bands[b].kind); });
    m_bandTop = QList<double>(t.bands.size(), 0);
    const double mm = pxPerMm();
    double y = kPad + t.margins.top() * mm;
    for (int b : m_order) {
        y += kCap;
        m_bandTop[b] = y;
        y += t.bands[b].height * mm;
    }
    // Height from the page's top edge to the last body plus the bottom margin. Example at 4 px/mm,
    // margins 10 mm, one 20 mm band: y = 16+40 = 56, top = 72, y = 152, content = 152-16+40 = 176
    // px.
    const double content = y - (kPad) + t.margins.bottom() * mm;
    // A roll is as long as its content; paper keeps at least its own height even when the bands
    // are shorter.
    m_pageHeightPx = t.roll ? content : qMax(t.height * mm, content);
    m_dirty = true;
    updateGeometry();
    // The minimum size and resize let the enclosing scroll area show the whole page; laidOut tells
    // the rulers to repaint.
    setMinimumSize(sizeHint());
    resize(sizeHint());
    emit laidOut();
}

QSize DesignCanvas::sizeHint() const
{
    // Paper width plus padding on both sides, rounded up so no pixel column is cut.
    const double w = 2 * kPad + m_model->templ().width * pxPerMm();
    return QSize(int(std::ceil(w)), int(std::ceil(2 * kPad + m_pageHeightPx)));
}

double DesignCanvas::bandHeightPx(int band) const
{
    const ReportTemplate &t = m_model->templ();
    // An out-of-range band gives 0 px.
    return band >= 0 && band < t.bands.size() ? t.bands[band].height * pxPerMm() : 0;
}

QRectF DesignCanvas::pageRect() const
{
    return QRectF(kPad, kPad, m_model->templ().width * pxPerMm(), m_pageHeightPx);
}

QPointF DesignCanvas::bandOrigin(int band) const
{
    // Every band shares the left-margin x; an out-of-range band gets y 0.
    const double x = kPad + m_model->templ().margins.left() * pxPerMm();
    return QPointF(x, band >= 0 && band < m_bandTop.size() ? m_bandTop[band] : 0);
}

QPointF DesignCanvas::toWidget(int band, const QPointF &mm) const { return bandOrigin(band) + mm * pxPerMm(); }

int DesignCanvas::bandAt(const QPointF &pos, QPointF *mm) const
{
    // Returns -1 only when there are no bands or the point is above the widget; mm is relative to
    // the band's origin and may be negative or beyond its height.
    const double scale = pxPerMm();
    int found = -1;
    // The band whose body (or caption) is under the point; below the last band: the last one.
    for (int b : m_order) {
        if (pos.y() >= m_bandTop[b] - kCap) found = b;
    }
    // A point above the first caption, in the top margin or padding, counts as the first band.
    if (found < 0 && !m_order.isEmpty() && pos.y() >= 0) found = m_order.first();
    if (found >= 0 && mm) *mm = (pos - bandOrigin(found)) / scale;
    return found;
}

QRectF DesignCanvas::objectRect(const ObjRef &r) const
{
    // An invalid reference gives an empty rect.
    if (!m_model->isValid(r)) return {};
    const ReportObject &o = m_model->object(r);
    const double s = pxPerMm();
    const QPointF org = bandOrigin(r.band);
    if (o.kind == ReportObjectKind::Line) {
        // A line's bounding box grown by kGrab, so a horizontal or vertical line still has an area
        // for rubber-band hits.
        const QRectF lr = QRectF(org + o.line.p1() * s, org + o.line.p2() * s).normalized();
        return lr.adjusted(-kGrab, -kGrab, kGrab, kGrab);
    }
    return QRectF(org + o.rect.topLeft() * s, o.rect.size() * s);
}

QPointF DesignCanvas::snapped(const QPointF &mm) const
{
    // Without snapping, positions are still rounded to 0.01 mm; with it, to whole grid steps.
    // Example: 12.46 gives 12 with snapping and 12.46 without; 12.5 rounds to 13.
    if (!m_snap) return QPointF(std::round(mm.x() * 100) / 100, std::round(mm.y() * 100) / 100);
    const double g = gridStep();
    return QPointF(std::round(mm.x() / g) * g, std::round(mm.y() / g) * g);
}

// ---------------------------------------------------------------- painting

void DesignCanvas::paintObject(QPainter &p, const ReportObject &o) const
{
    // Placeholders for what only printing fills in, and a faint outline for
    // objects that draw no frame of their own, so that they can be found.
    const QRectF r(o.rect.topLeft() * (p.device()->logicalDpiX() / 25.4), o.rect.size() * (p.device()->logicalDpiX() / 25.4));
    // The rect uses the device's DPI without zoom because paintObjects has already scaled the
    // painter by the zoom.
    if (o.kind == ReportObjectKind::Image) {
        p.save();
        p.setPen(QPen(Qt::darkGray, 0, Qt::DashLine));
        p.setBrush(QColor(240, 240, 240));
        p.drawRect(r);
        p.setPen(Qt::darkGray);
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("图片\n") + o.text);
        p.restore();
    } else if ((o.kind == ReportObjectKind::Text && o.frame.size() < 4) || o.kind == ReportObjectKind::Barcode) {
        p.save();
        p.setPen(QPen(QColor(190, 190, 190), 0, Qt::DotLine));
        p.drawRect(r);
        p.restore();
    }
}

// Converts each band object not in skip into a PreparedItem, shifted by offsetMm, with the
// template's font family and size filling an empty family or a size of zero or less.
void DesignCanvas::paintObjects(QPainter &p, int band, const QSet<int> &skip, const QPointF &offsetMm) const
{
    const ReportTemplate &t = m_model->templ();
    const ReportBand &b = t.bands[band];
    PreparedPage page;
    QList<const ReportObject *> extras;
    for (int i = 0; i < b.objects.size(); ++i) {
        if (skip.contains(i)) continue;
        const ReportObject &o = b.objects[i];
        PreparedItem it;
        it.kind = o.kind;
        it.rect = o.rect.translated(offsetMm);
        it.line = o.line.translated(offsetMm);
        it.text = o.kind == ReportObjectKind::Barcode ? sampleBarcode(o) : o.text;
        it.family = o.family.isEmpty() ? t.fontFamily : o.family;
        it.fontSize = o.fontSize > 0 ? o.fontSize : t.fontSize;
        it.bold = o.bold;
        it.italic = o.italic;
        it.underline = o.underline;
        it.align = o.align;
        it.wrap = o.wrap;
        it.frame = o.frame;
        it.frameWidth = o.frameWidth;
        it.color = o.color;
        it.fill = o.fill;
        it.barcodeType = o.barcodeType;
        it.showText = o.showText;
        page.items << it;
        extras << &o;
    }
    p.save();
    // The painter is moved to the band origin and scaled by zoom only, so paintReportPage and
    // paintObject draw at the device's unzoomed scale.
    p.translate(bandOrigin(band));
    p.scale(m_zoom, m_zoom);
    paintReportPage(p, page);
    // The extras pointers point into the template's object list, which nothing changes during this
    // call.
    for (const ReportObject *o : extras) {
        ReportObject moved = *o;
        moved.rect.translate(offsetMm);
        paintObject(p, moved);
    }
    p.restore();
}

void DesignCanvas::renderCache()
{
    // At least 1×1 so the image is never null; it is reallocated only when the size changes.
    const QSize sz = size().expandedTo(QSize(1, 1));
    if (m_cache.size() != sz) m_cache = QImage(sz, QImage::Format_RGB32);
    // The image gets the widget's DPI so paintObject, which reads the device DPI, scales as on
    // screen: 96 dpi gives 96/0.0254 ≈ 3780 dots per metre.
    m_cache.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    m_cache.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    m_cache.fill(QColor(160, 160, 160));
    QPainter p(&m_cache);
    const ReportTemplate &t = m_model->templ();
    const double s = pxPerMm();
    const QRectF page(kPad, kPad, t.width * s, m_pageHeightPx);
    // A grey copy shifted 3 px down and right acts as a shadow under the white page.
    p.fillRect(page.translated(3, 3), QColor(110, 110, 110));
    p.fillRect(page, Qt::white);
    // Margins.
    p.setPen(QPen(QColor(150, 150, 220), 0, Qt::DashLine));
    // A roll has no bottom margin, so the dashed margin box runs to the page's bottom.
    const QRectF inner = page.adjusted(t.margins.left() * s, t.margins.top() * s, -t.margins.right() * s,
                                       t.roll ? 0 : -t.margins.bottom() * s);
    p.drawRect(inner);
    // The 0.5 px tolerance keeps rounding from drawing the paper edge when the bands just fit.
    if (!t.roll && m_pageHeightPx > t.height * s + 0.5) {
        // The paper's lower edge when the bands reach below it.
        p.setPen(QPen(Qt::red, 0, Qt::DashLine));
        p.drawLine(QPointF(page.left(), page.top() + t.height * s), QPointF(page.right(), page.top() + t.height * s));
    }
    for (int b : m_order) {
        const ReportBand &band = t.bands[b];
        const QRectF body(inner.left(), m_bandTop[b], inner.width(), band.height * s);
        const QRectF cap(inner.left(), m_bandTop[b] - kCap, inner.width(), kCap);
        const bool current = b == m_model->currentBand();
        p.fillRect(cap, current ? QColor(200, 220, 245) : QColor(225, 225, 225));
        p.setPen(Qt::black);
        QFont f = font();
        f.setPixelSize(11);
        p.setFont(f);
        p.drawText(cap.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, bandCaption(band));
        // The grid is drawn only at 3 px per mm or more: light lines every mm, darker ones every
        // 10 mm.
        if (m_grid && s >= 3) {
            p.setPen(QColor(236, 236, 236));
            for (double x = body.left() + s; x < body.right(); x += s) p.drawLine(QPointF(x, body.top()), QPointF(x, body.bottom()));
            for (double y = body.top() + s; y < body.bottom(); y += s) p.drawLine(QPointF(body.left(), y), QPointF(body.right(), y));
            p.setPen(QColor(215, 215, 215));
            for (double x = body.left() + 10 * s; x < body.right(); x += 10 * s)
                p.drawLine(QPointF(x, body.top()), QPointF(x, body.bottom()));
        }
        if (band.columns > 1) {
            // Where the next columns of the data start: the objects are laid out for the first.
            p.setPen(QPen(QColor(90, 160, 90), 0, Qt::DashLine));
            // columnStep gets the printable width in mm; the result is converted to pixels.
            const double step = band.columnStep(t.width - t.margins.left() - t.margins.right()) * s;
            for (int c = 1; c < band.columns; ++c)
                p.drawLine(QPointF(body.left() + c * step, body.top()), QPointF(body.left() + c * step, body.bottom()));
        }
        p.setPen(QColor(120, 120, 120));
        p.drawLine(body.bottomLeft(), body.bottomRight());
        QSet<int> skip;
        // Objects being moved, resized or reshaped are left out of the cache so paintEvent can
        // draw them at their preview place instead.
        if (m_drag == Drag::Move || m_drag == Drag::Resize || m_drag == Drag::LineEnd)
            for (const ObjRef &r : m_model->selection())
                if (r.band == b) skip.insert(r.index);
        // Clipping to the body's strip across the page, plus 1 px, keeps overflowing objects off
        // neighbouring captions.
        p.setClipRect(QRectF(page.left(), body.top(), page.width(), body.height() + 1));
        paintObjects(p, b, skip);
        p.setClipping(false);
    }
    m_dirty = false;
}

void DesignCanvas::paintEvent(QPaintEvent *)
{
    // The cache is rebuilt when marked dirty or when the widget size changed.
    if (m_dirty || m_cache.size() != size()) renderCache();
    QPainter p(this);
    p.drawImage(0, 0, m_cache);
    const double s = pxPerMm();
    // What is being dragged, drawn over the picture of the rest.
    if (m_drag == Drag::Move) {
        // Each selected object is painted alone, offset by the drag delta plus, when landing in
        // another band, the distance between the two band origins in mm. Example: origins 100 px
        // apart at 4 px per mm add 25 mm of y.
        for (const ObjRef &r : m_model->selection()) {
            QSet<int> others;
            const ReportBand &b = m_model->templ().bands[r.band];
            for (int i = 0; i < b.objects.size(); ++i)
                if (i != r.index) others.insert(i);
            // Into another band: drawn where it will land.
            const int to = m_dragBand >= 0 && m_dragBand != m_pressBand ? m_dragBand : r.band;
            paintObjects(p, r.band, others, m_dragDelta + (bandOrigin(to) - bandOrigin(r.band)) / s);
        }
    } else if (m_drag == Drag::Resize || m_drag == Drag::LineEnd) {
        // A copy carries the preview geometry; only its dashed outline is drawn.
        ReportObject o = m_model->object(m_dragObj);
        if (m_drag == Drag::Resize) o.rect = m_resizeRect;
        else o.line = m_resizeLine;
        p.save();
        p.translate(bandOrigin(m_dragObj.band));
        p.setPen(QPen(kSelect, 0, Qt::DashLine));
        if (o.kind == ReportObjectKind::Line) p.drawLine(QLineF(o.line.p1() * s, o.line.p2() * s));
        else p.drawRect(QRectF(o.rect.topLeft() * s, o.rect.size() * s));
        p.restore();
    } else if (m_drag == Drag::BandHeight) {
        // The preview bottom edge of the band being resized, across the template width from the
        // left margin.
        const QPointF org = bandOrigin(m_pressBand);
        p.setPen(QPen(kSelect, 0, Qt::DashLine));
        const double y = org.y() + m_bandHeight * s;
        p.drawLine(QPointF(org.x(), y), QPointF(org.x() + (m_model->templ().width) * s, y));
    }
    // Selection and handles.
    if (m_drag != Drag::Move) {
        p.setPen(QPen(kSelect, 0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        for (const ObjRef &r : m_model->selection()) {
            const ReportObject &o = m_model->object(r);
            if (o.kind != ReportObjectKind::Line) p.drawRect(objectRect(r));
        }
        // Handles can be dragged only with one object selected (handleAt); with several, line ends
        // are drawn filled just to mark them.
        if (m_model->selection().size() == 1) {
            p.setPen(kSelect);
            p.setBrush(Qt::white);
            for (const QRectF &h : handleRects(m_model->selection().first())) p.drawRect(h);
        } else {
            p.setBrush(kSelect);
            for (const ObjRef &r : m_model->selection())
                if (m_model->object(r).kind == ReportObjectKind::Line)
                    for (const QRectF &h : handleRects(r)) p.drawRect(h);
        }
    }
    if (m_drag == Drag::Rubber) {
        p.setPen(QPen(kSelect, 0, Qt::DashLine));
        p.setBrush(QColor(0, 120, 215, 40));
        p.drawRect(m_rubber.normalized());
    }
}

QList<QRectF> DesignCanvas::handleRects(const ObjRef &r) const
{
    QList<QRectF> out;
    if (!m_model->isValid(r)) return out;
    const ReportObject &o = m_model->object(r);
    const auto at = [](const QPointF &c) { return QRectF(c - QPointF(kHandle / 2, kHandle / 2), QSizeF(kHandle, kHandle)); };
    if (o.kind == ReportObjectKind::Line) {
        out << at(toWidget(r.band, o.line.p1())) << at(toWidget(r.band, o.line.p2()));
        return out;
    }
    const QRectF w = objectRect(r);
    // Corners clockwise from the top left, then the middles of the sides: top, right, bottom, left.
    out << at(w.topLeft()) << at(w.topRight()) << at(w.bottomRight()) << at(w.bottomLeft())
        << at(QPointF(w.center().x(), w.top())) << at(QPointF(w.right(), w.center().y()))
        << at(QPointF(w.center().x(), w.bottom())) << at(QPointF(w.left(), w.center().y()));
    return out;
}

// ---------------------------------------------------------------- mouse

ObjRef DesignCanvas::objectAt(const QPointF &pos) const
{
    // Bands are tried in print order and the first whose body, widened by kGrab, covers y wins;
    // inside it the last object, drawn on top, is tried first.
    const ReportTemplate &t = m_model->templ();
    const double s = pxPerMm();
    // The band drawn there, topmost object first.
    for (int b : m_order) {
        const QPointF org = bandOrigin(b);
        if (pos.y() < org.y() - kGrab || pos.y() > org.y() + t.bands[b].height * s + kGrab) continue;
        const QList<ReportObject> &objs = t.bands[b].objects;
        for (int i = int(objs.size()) - 1; i >= 0; --i) {
            const ReportObject &o = objs[i];
            if (o.kind == ReportObjectKind::Line) {
                if (distanceToSegment(pos, QLineF(org + o.line.p1() * s, org + o.line.p2() * s)) <= kGrab) return {b, i};
            } else if (objectRect({b, i}).adjusted(-1, -1, 1, 1).contains(pos)) {
                return {b, i};
            }
        }
    }
    // A default ObjRef means no hit; callers test for a negative band.
    return {};
}

int DesignCanvas::handleAt(const QPointF &pos) const
{
    // Only a single selection has working handles; each target is widened by 2 px on every side,
    // 10×10 px in all.
    if (m_model->selection().size() != 1) return -1;
    const QList<QRectF> hs = handleRects(m_model->selection().first());
    for (int i = 0; i < hs.size(); ++i)
        if (hs[i].adjusted(-2, -2, 2, 2).contains(pos)) return i;
    return -1;
}

int DesignCanvas::bandEdgeAt(const QPointF &pos) const
{
    const ReportTemplate &t = m_model->templ();
    const double s = pxPerMm();
    // The edge counts only between the left and right margins and within kGrab/2+1 = 3 px of a
    // body's bottom.
    const double left = bandOrigin(0).x();
    const double right = left + (t.width - t.margins.left() - t.margins.right()) * s;
    if (pos.x() < left || pos.x() > right) return -1;
    for (int b : m_order)
        if (std::abs(pos.y() - (m_bandTop[b] + t.bands[b].height * s)) <= kGrab / 2 + 1) return b;
    return -1;
}

void DesignCanvas::mousePressEvent(QMouseEvent *e)
{
    // A click on the canvas takes keyboard focus even for other buttons.
    setFocus(Qt::MouseFocusReason);
    if (e->button() != Qt::LeftButton) return;
    const QPointF pos = e->position();
    m_pressPos = pos;
    // The press band and its mm position are recorded for every kind of drag.
    m_pressBand = bandAt(pos, &m_pressMm);
    m_dragDelta = {};
    m_dragBand = m_pressBand;

    // A tool inserts once: it is cleared before the insert, and the new object lands at the
    // snapped press point.
    if (m_tool) {
        if (m_pressBand < 0) {
            emit refused(QStringLiteral("请先增加一个区域，再插入对象。"));
            return;
        }
        const ReportObjectKind kind = *m_tool;
        setTool(std::nullopt);
        const QString r = m_model->insertObject(m_pressBand, newDesignObject(kind, snapped(m_pressMm)));
        if (!r.isEmpty()) emit refused(r);
        return;
    }
    // Handles are tested before objects, so a handle sticking out of its object still starts a
    // resize.
    const int h = handleAt(pos);
    if (h >= 0) {
        m_dragObj = m_model->selection().first();
        const ReportObject &o = m_model->object(m_dragObj);
        m_drag = o.kind == ReportObjectKind::Line ? Drag::LineEnd : Drag::Resize;
        m_handle = h;
        // The start geometry seeds the preview; marking the cache dirty redraws it without the
        // grabbed object.
        m_resizeRect = o.rect;
        m_resizeLine = o.line;
        m_dirty = true;
        update();
        return;
    }
    // A band edge is taken only where no object is hit, so objects near the edge win.
    const ObjRef hit = objectAt(pos);
    if (hit.band < 0) {
        const int edge = bandEdgeAt(pos);
        if (edge >= 0) {
            m_drag = Drag::BandHeight;
            // From here on m_pressBand names the band whose height is dragged.
            m_pressBand = edge;
            m_bandHeight = m_model->templ().bands[edge].height;
            m_model->setCurrentBand(edge);
            return;
        }
    }
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    if (hit.band >= 0) {
        if (shift) {
            // Shift-click passes true to select and starts no drag.
            m_model->select(hit, true);
            return;
        }
        // Clicking an already selected object keeps the selection, so the whole selection is
        // moved.
        if (!m_model->selection().contains(hit)) m_model->select(hit);
        m_model->setCurrentBand(hit.band);
        m_dragObj = hit;
        m_drag = Drag::Move;
        m_dirty = true;
        update();
        return;
    }
    // On empty space the selection is cleared unless shift is held, and a rubber band starts at
    // the press point.
    if (!shift) m_model->setSelection({});
    if (m_pressBand >= 0) m_model->setCurrentBand(m_pressBand);
    m_dirty = true;
    m_drag = Drag::Rubber;
    m_rubber = QRectF(pos, pos);
    update();
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *e)
{
    const QPointF pos = e->position();
    const double s = pxPerMm();
    if (m_drag == Drag::None) {
        // With no drag, only the cursor shape follows the pointer; an active tool keeps its cross
        // cursor.
        if (m_tool) return;
        if (handleAt(pos) >= 0) setCursor(Qt::SizeAllCursor);
        else if (objectAt(pos).band < 0 && bandEdgeAt(pos) >= 0) setCursor(Qt::SizeVerCursor);
        else setCursor(Qt::ArrowCursor);
        return;
    }
    const QPointF deltaMm = (pos - m_pressPos) / s;
    switch (m_drag) {
    case Drag::Move: {
        QPointF mm;
        m_dragBand = bandAt(pos, &mm);
        if (m_dragBand < 0) m_dragBand = m_pressBand;
        // The grabbed object's new top-left, snapped, in the band under the pointer.
        const ReportObject &o = m_model->object(m_dragObj);
        // The grabbed object's top-left snaps, keeping the grab point under the pointer; others
        // move by the same delta. Example: object at (10,5), press at (12,6), 3.4 mm to the right
        // gives bandPos (15.4,6), minus offset (2,1) = (13.4,5), snapped (13,5), delta (3,0).
        const QPointF grabOffset = m_pressMm - o.rect.topLeft();
        const QPointF bandPos = m_dragBand == m_pressBand ? m_pressMm + deltaMm : mm;
        m_dragDelta = snapped(bandPos - grabOffset) - o.rect.topLeft();
        break;
    }
    case Drag::Resize: {
        QRectF r = m_model->object(m_dragObj).rect;
        // Only the delta is snapped, so an edge off the grid stays off it; the rect may invert and
        // is normalized on release.
        const QPointF d = snapped(deltaMm);
        switch (m_handle) {
        case 0: r.setTopLeft(r.topLeft() + d); break;
        case 1: r.setTopRight(r.topRight() + d); break;
        case 2: r.setBottomRight(r.bottomRight() + d); break;
        case 3: r.setBottomLeft(r.bottomLeft() + d); break;
        case 4: r.setTop(r.top() + d.y()); break;
        case 5: r.setRight(r.right() + d.x()); break;
        case 6: r.setBottom(r.bottom() + d.y()); break;
        case 7: r.setLeft(r.left() + d.x()); break;
        }
        m_resizeRect = r;
        break;
    }
    case Drag::LineEnd: {
        QLineF l = m_model->object(m_dragObj).line;
        // The moved end point itself is snapped.
        if (m_handle == 0) l.setP1(snapped(l.p1() + deltaMm));
        else l.setP2(snapped(l.p2() + deltaMm));
        m_resizeLine = l;
        break;
    }
    case Drag::BandHeight:
        m_bandHeight = snapped(QPointF(0, m_model->templ().bands[m_pressBand].height + deltaMm.y())).y();
        break;
    case Drag::Rubber: m_rubber.setBottomRight(pos); break;
    case Drag::None: break;
    }
    update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || m_drag == Drag::None) return;
    // The drag is cleared before the edit, so the repaint caused by the model change no longer
    // skips the dragged objects.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    m_dirty = true;
    QString refusal;
    switch (drag) {
    case Drag::Move:
        // Nothing is committed for a click without movement; -1 as target band means the objects
        // stay in their band.
        if (m_dragBand != m_pressBand || !m_dragDelta.isNull()) {
            // The delta is in the coordinates of the band the objects land in.
            refusal = m_model->moveObjects(m_model->selection(), m_dragDelta.x(), m_dragDelta.y(),
                                           m_dragBand != m_pressBand ? m_dragBand : -1);
        }
        break;
    case Drag::Resize:
        // A rect that only flipped during the drag normalizes back to the old one and is not
        // committed.
        if (m_resizeRect.normalized() != m_model->object(m_dragObj).rect) {
            const QRectF n = m_resizeRect.normalized();
            refusal = m_model->setObjectRect(m_dragObj, n);
        }
        break;
    case Drag::LineEnd:
        if (m_resizeLine != m_model->object(m_dragObj).line) refusal = m_model->setLine(m_dragObj, m_resizeLine);
        break;
    case Drag::BandHeight:
        if (m_bandHeight != m_model->templ().bands[m_pressBand].height)
            refusal = m_model->setBandProp(m_pressBand, QStringLiteral("height"), QString::number(m_bandHeight));
        break;
    case Drag::Rubber: {
        // With shift the rubber band adds to the selection; objects in any band whose rect meets
        // the area are added once each.
        QList<ObjRef> sel = (e->modifiers() & Qt::ShiftModifier) ? m_model->selection() : QList<ObjRef>();
        const QRectF area = m_rubber.normalized();
        const ReportTemplate &t = m_model->templ();
        for (int b = 0; b < t.bands.size(); ++b)
            for (int i = 0; i < t.bands[b].objects.size(); ++i)
                if (area.intersects(objectRect({b, i})) && !sel.contains(ObjRef{b, i})) sel << ObjRef{b, i};
        // The selection changes only if the area exceeds 2 px in some direction, so a plain click
        // keeps what the press left.
        if (area.width() > 2 || area.height() > 2) m_model->setSelection(sel);
        break;
    }
    case Drag::None: break;
    }
    update();
    if (!refusal.isEmpty()) emit refused(refusal);
}

// ---------------------------------------------------------------- drop

void DesignCanvas::dragEnterEvent(QDragEnterEvent *e)
{
    // Any text is accepted on entry; dragMoveEvent narrows this to points over a band.
    if (e->mimeData()->hasText()) e->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent *e)
{
    if (e->mimeData()->hasText() && bandAt(e->position()) >= 0) e->acceptProposedAction();
    else e->ignore();
}

void DesignCanvas::dropEvent(QDropEvent *e)
{
    QPointF mm;
    const int band = bandAt(e->position(), &mm);
    const QString text = e->mimeData()->text();
    // An empty text is ignored silently; only a missing band gives a refusal.
    if (band < 0 || text.isEmpty()) {
        e->ignore();
        if (band < 0) emit refused(QStringLiteral("请先增加一个区域，再插入对象。"));
        return;
    }
    const QString r = m_model->insertObject(band, newDesignObject(ReportObjectKind::Text, snapped(mm), text));
    if (!r.isEmpty()) emit refused(r);
    e->acceptProposedAction();
}

// ---------------------------------------------------------------- rulers

DesignRuler::DesignRuler(Qt::Orientation o, DesignCanvas *canvas, QWidget *parent)
    : QWidget(parent), m_o(o), m_canvas(canvas)
{
    setObjectName(o == Qt::Horizontal ? QStringLiteral("rulerTop") : QStringLiteral("rulerLeft"));
    // Ruler thickness is fixed at 20 px.
    if (o == Qt::Horizontal) setFixedHeight(20);
    else setFixedWidth(20);
    connect(canvas, &DesignCanvas::laidOut, this, qOverload<>(&QWidget::update));
}

void DesignRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(235, 235, 235));
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    const double s = m_canvas->pxPerMm();
    // Where the canvas's pixels are in the ruler's own.
    const QPoint shift = m_canvas->mapTo(window(), QPoint()) - mapTo(window(), QPoint());
    const auto tick = [&](double at, int mm, double along) {
        // Ticks are 8 px every 10 mm, 5 px every 5 mm, 3 px otherwise; below 2 px per mm only
        // multiples of 5 are drawn.
        const double len = mm % 10 == 0 ? 8 : mm % 5 == 0 ? 5 : 3;
        if (s < 2 && mm % 5 != 0) return;
        if (m_o == Qt::Horizontal) p.drawLine(QPointF(at, along - len), QPointF(at, along));
        else p.drawLine(QPointF(along - len, at), QPointF(along, at));
    };
    p.setPen(Qt::darkGray);
    if (m_o == Qt::Horizontal) {
        const QRectF page = m_canvas->pageRect().translated(shift.x(), 0);
        // Labels every 20 mm below 2 px per mm, otherwise every 10 mm.
        const int label = s < 2 ? 20 : 10;
        for (int mm = 0; mm <= int(page.width() / s + 0.01); ++mm) {
            const double x = page.left() + mm * s;
            // Ticks more than one mm outside the ruler are skipped.
            if (x < -s || x > width() + s) continue;
            tick(x, mm, height());
            if (mm % label == 0) p.drawText(QPointF(x + 2, 10), QString::number(mm));
        }
        return;
    }
    // Down the side: each band's body from its own top.
    const int label = s * 5 >= 14 ? 5 : 10;
    for (int b : m_canvas->bandOrder()) {
        const QPointF org = m_canvas->bandOrigin(b) + QPointF(0, shift.y());
        const double h = m_canvas->bandHeightPx(b);
        p.fillRect(QRectF(0, org.y(), width(), h), QColor(250, 250, 250));
        for (int mm = 0; mm <= int(h / s + 0.01); ++mm) {
            const double y = org.y() + mm * s;
            if (y < -s || y > height() + s) continue;
            tick(y, mm, width());
            if (mm % label == 0 && mm > 0) p.drawText(QPointF(1, y - 1), QString::number(mm));
        }
    }
}
