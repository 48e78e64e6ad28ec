#pragma once
// The designer's drawing surface: the page at true scale (times the zoom)
// with its margins, the bands stacked in print order under captions naming
// their kind, a millimetre grid, and the objects as they print (the rulers
// beside it are DesignRuler).
// Objects are selected by click, shift-click and rubber band, moved by mouse
// (also into another band) and resized by their handles (lines by their end
// points); a band's height follows its lower edge; a tool inserts an object
// where the band is clicked; a variable or field dropped on a band becomes a
// text holding it.
#include "ui/designer/design_model.h"

#include <QImage>
#include <QSet>
#include <QWidget>
#include <optional>

class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignCanvas(DesignModel *model, QWidget *parent = nullptr);

    // 1.0 is true size on the screen.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    double pxPerMm() const;
    void setGridShown(bool on);
    bool gridShown() const { return m_grid; }
    void setSnap(bool on) { m_snap = on; }
    bool snap() const { return m_snap; }
    double gridStep() const { return 1.0; }

    // The kind the next click on a band inserts (nullopt: select).
    void setTool(std::optional<ReportObjectKind> kind) { m_tool = kind; setCursor(kind ? Qt::CrossCursor : Qt::ArrowCursor); }
    std::optional<ReportObjectKind> tool() const { return m_tool; }

    // Geometry, for the window and tests: where a band's body starts, a point
    // of a band in widget pixels, the band under a widget point.
    QPointF bandOrigin(int band) const;
    // The paper in widget pixels; a band's body height in pixels.
    QRectF pageRect() const;
    double bandHeightPx(int band) const;
    QPointF toWidget(int band, const QPointF &mm) const;
    int bandAt(const QPointF &widgetPos, QPointF *mm = nullptr) const;
    QRectF objectRect(const ObjRef &r) const;
    // Bands in the order they are drawn (print order).
    const QList<int> &bandOrder() const { return m_order; }

    QSize sizeHint() const override;

signals:
    // The page was laid out anew (zoom, sizes, bands): rulers follow.
    void laidOut();
    // A refusal of an edit made on the canvas, to be shown by the window.
    void refused(const QString &text);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    enum class Drag { None, Move, Resize, LineEnd, BandHeight, Rubber };
    void relayout();
    void renderCache();
    void paintObjects(QPainter &p, int band, const QSet<int> &skip, const QPointF &offsetMm = {}) const;
    void paintObject(QPainter &p, const ReportObject &o) const;
    ObjRef objectAt(const QPointF &pos) const;
    int handleAt(const QPointF &pos) const; // 0..7 for boxes, 0..1 for line ends; -1 none
    int bandEdgeAt(const QPointF &pos) const;
    QPointF snapped(const QPointF &mm) const;
    QList<QRectF> handleRects(const ObjRef &r) const;

    DesignModel *m_model;
    double m_zoom = 1.0;
    bool m_grid = true;
    bool m_snap = true;
    std::optional<ReportObjectKind> m_tool;

    QList<int> m_order;          // band indices in drawing order
    QList<double> m_bandTop;     // per band index: top of its body in px
    double m_pageHeightPx = 0;
    QImage m_cache;
    bool m_dirty = true;

    Drag m_drag = Drag::None;
    QPointF m_pressPos;          // widget px
    QPointF m_pressMm;           // mm in m_pressBand
    int m_pressBand = -1;
    ObjRef m_dragObj;
    int m_handle = -1;
    QPointF m_dragDelta;         // mm, snapped
    int m_dragBand = -1;         // band under the pointer
    QRectF m_resizeRect;         // mm, current
    QLineF m_resizeLine;
    double m_bandHeight = 0;
    QRectF m_rubber;             // px
};

// A ruler beside the canvas, fixed while the page scrolls: millimetres from
// the paper's left edge along the top, and from each band's top down the side.
class DesignRuler : public QWidget {
    Q_OBJECT
public:
    DesignRuler(Qt::Orientation o, DesignCanvas *canvas, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    Qt::Orientation m_o;
    DesignCanvas *m_canvas;
};
