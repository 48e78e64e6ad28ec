#pragma once
// The template being designed: a report template with a selection and an
// undo stack. Every change goes through one of the edit calls below, each of
// them one undo step; a value the template format does not allow is refused
// with the system's own text and changes nothing.
//
// Properties are edited as texts, as the operator types them: lengths in
// millimetres, font sizes in points, flags "true"/"false", colours "#rrggbb".
#include "printing/report_template.h"

#include <QObject>
#include <QUndoStack>

// An object of the template: its band (index in the file order) and its place in the band.
struct ObjRef {
    int band = -1;
    int index = -1;
    bool operator==(const ObjRef &o) const { return band == o.band && index == o.index; }
    bool operator<(const ObjRef &o) const { return band != o.band ? band < o.band : index < o.index; }
};

// One editable property: its key, its caption with the unit and what kind of value it takes.
struct DesignProp {
    QString key;
    QString caption;
    enum Type { Number, Text, Flag, Choice, Color } type = Text;
    QStringList choices;
};

// Captions of the band kinds ("页眉", "主数据" ...) and the order they print in.
QString bandKindCaption(BandKind kind);
int bandPrintRank(BandKind kind);
QList<BandKind> allBandKinds();

// The properties of an object kind, a band, the page.
QList<DesignProp> objectProps(ReportObjectKind kind);
QList<DesignProp> bandProps(const ReportBand &band);
QList<DesignProp> pageProps(const ReportTemplate &t);

// Reading and writing one property. set* returns a refusal ("" when applied).
QString objectPropText(const ReportObject &o, const QString &key);
QString setObjectPropText(ReportObject &o, const QString &key, const QString &text);
QString bandPropText(const ReportBand &b, const QString &key);
QString pagePropText(const ReportTemplate &t, const QString &key);

// A new object of a kind with a sensible size, its top-left at pos (mm in the band).
ReportObject newDesignObject(ReportObjectKind kind, const QPointF &pos, const QString &text = {});

class DesignModel : public QObject {
    Q_OBJECT
public:
    explicit DesignModel(QObject *parent = nullptr);
    ~DesignModel() override;

    // Starts on a template: no selection, nothing to undo, not modified.
    void setTemplate(const ReportTemplate &t);
    const ReportTemplate &templ() const { return m_t; }
    const ReportObject &object(const ObjRef &r) const { return m_t.bands[r.band].objects[r.index]; }
    bool isValid(const ObjRef &r) const;

    QUndoStack *undoStack() { return &m_undo; }
    bool isModified() const { return !m_undo.isClean(); }
    void markSaved() { m_undo.setClean(); }

    // Selection (sorted, without repeats) and the band new objects go to.
    const QList<ObjRef> &selection() const { return m_sel; }
    void setSelection(QList<ObjRef> sel);
    void select(const ObjRef &r, bool add = false);
    int currentBand() const { return m_band; }
    void setCurrentBand(int band);

    // ---- edits; each returns a refusal text, "" when done
    QString insertObject(int band, const ReportObject &o);
    void deleteSelection();
    // Moves the selection by dx, dy mm; a move that follows another of the
    // same selection by keys joins it into one undo step when merge is set.
    void moveSelection(double dx, double dy, bool merge = false);
    // Moves objects by a delta and into another band (drag across bands);
    // toBand -1: each stays in its band.
    QString moveObjects(const QList<ObjRef> &objs, double dx, double dy, int toBand);
    // New frame of an object (lines: their end points).
    QString setObjectRect(const ObjRef &r, const QRectF &rect);
    QString setLine(const ObjRef &r, const QLineF &line);
    // One property on every selected object that has it.
    QString setSelectionProp(const QString &key, const QString &text);
    QString setBandProp(int band, const QString &key, const QString &text);
    QString setPageProp(const QString &key, const QString &text);
    // Bands: at most one master data band; a new band goes after the last of its kind,
    // else where its kind prints.
    QString addBand(BandKind kind);
    void removeBand(int band);
    // Moves a band one place up (-1) or down (+1) in the file order.
    void moveBand(int band, int step);
    // Stacking order inside the band: forward draws over the objects after it.
    void bringForward();
    void sendBackward();
    // Copy and paste (an XML fragment of the format); paste goes into the band.
    QByteArray copySelection() const;
    QString paste(const QByteArray &data, int band);

    // The template's own variables.
    QString addVariable(const QString &name, const QString &value);
    QString renameVariable(int i, const QString &name);
    QString setVariableValue(int i, const QString &value);
    void deleteVariable(int i);

    // Mime type of copied objects.
    static QString mimeType() { return QStringLiteral("application/x-halvora-report-objects"); }

signals:
    void changed();
    void selectionChanged();

private:
    class Edit;
    friend class Edit;
    QString commit(const QString &what, ReportTemplate after, const QList<ObjRef> &selAfter, int mergeId = -1);
    void restore(const ReportTemplate &t, const QList<ObjRef> &sel);
    QString checkTemplate(const ReportTemplate &t) const;

    ReportTemplate m_t;
    QList<ObjRef> m_sel;
    int m_band = -1;
    QUndoStack m_undo;
};

// Reads a template file; a missing, unreadable or malformed file raises
// ReportError naming the file (and the line).
ReportTemplate readTemplateFile(const QString &path);
// Writes a template through a temporary file renamed over the old one, so a
// failure leaves the old file as it was. Returns "" or the reason.
QString writeTemplateFile(const QString &path, const ReportTemplate &t);
