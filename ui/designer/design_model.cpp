/*
 * Turns a report template into editable properties and undoable edits for a visual designer. Free
 * functions map each object, band and page field to a keyed, captioned property. They render
 * values as text, with lengths rounded to hundredths of a millimetre, and parse typed text back,
 * returning a message when the input is refused. DesignModel holds the current template, the
 * selected object references and the current band. Each edit copies the template, changes the
 * copy, checks that the copy survives being written and read back, and pushes an Edit holding full
 * before and after snapshots; the push applies the step through restore, which emits changed and
 * selectionChanged. Template files are read through Report and written through a save file that
 * replaces the target only on commit.
 */
#include "ui/designer/design_model.h"

#include "printing/report.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUndoCommand>
#include <algorithm>
#include <cmath>

namespace {

// Pairs a band kind with the caption the designer shows for it; an entry's index in kKinds is also
// the kind's print rank, used by bandPrintRank and addBand.
struct KindInfo {
    BandKind kind;
    const char *caption;
};
// In print order.
const KindInfo kKinds[] = {
    {BandKind::PageHeader, "页眉"},     {BandKind::ReportTitle, "报表标题"}, {BandKind::ColumnHeader, "列标题"},
    {BandKind::GroupHeader, "分组头"},  {BandKind::MasterData, "主数据"},    {BandKind::GroupFooter, "分组尾"},
    {BandKind::ColumnFooter, "列脚"},   {BandKind::ReportSummary, "报表合计"}, {BandKind::PageFooter, "页脚"},
};

// Lengths are kept to the hundredth of a millimetre, as the file writes them.
double r2(double v) { return std::round(v * 100.0) / 100.0; }

// Each of the four values is rounded on its own, so a rect at x 10.004 with width 5.006 becomes x
// 10, width 5.01; the right edge is not rounded as such.
QRectF r2(const QRectF &r) { return QRectF(r2(r.x()), r2(r.y()), r2(r.width()), r2(r.height())); }
// Same rounding for both end points of a line.
QLineF r2(const QLineF &l) { return QLineF(r2(l.x1()), r2(l.y1()), r2(l.x2()), r2(l.y2())); }

QString num(double v)
{
    // Two fixed decimals of the already rounded value; the loop then drops trailing zeros and a
    // bare point, but only while a point remains, so 12.50 gives 12.5, 3.00 gives 3 and 100.00
    // gives 100 without eating the zeros of 100.
    QString s = QString::number(r2(v), 'f', 2);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
    // A tiny negative such as -0.001 rounds to a negative zero and would read -0 after the trim;
    // it is shown as 0 instead.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

bool parseNum(const QString &text, double &out)
{
    bool ok = false;
    // Surrounding spaces are accepted; empty text and non-numbers fail, and out is written even
    // then, so callers must check the result.
    out = text.trimmed().toDouble(&ok);
    // Infinities and NaN parse as numbers but are refused here.
    return ok && std::isfinite(out);
}

// A flag as the properties show it (the file keeps "true" and "false"; a typed
// true, 1 or yes is read as well).
QString flagText(bool b) { return b ? QStringLiteral("是") : QStringLiteral("否"); }

bool parseFlag(const QString &text, bool &out)
{
    // Latin words compare case-insensitively after trimming, so " YES " reads as true; text in
    // neither list fails and leaves out untouched.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes") || t == QStringLiteral("是")) {
        out = true;
        return true;
    }
    if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no") || t == QStringLiteral("否")) {
        out = false;
        return true;
    }
    return false;
}

// The paper kinds as the page's properties show them (the file keeps "sheet" and "roll").
const QString kSheetPaper = QStringLiteral("单张纸");
const QString kRollPaper = QStringLiteral("卷纸");

QString notNumber(const QString &caption, const QString &text)
{
    // The refusal used by every numeric property, quoting the caption and the text exactly as
    // typed, before trimming.
    return QStringLiteral("“%1”的值“%2”不是数字。").arg(caption, text);
}

DesignProp prop(const char *key, const char *caption, DesignProp::Type type, QStringList choices = {})
{
    // Keys are read as Latin-1 and captions as UTF-8; choices stays empty for every type but
    // Choice.
    return {QString::fromLatin1(key), QString::fromUtf8(caption), type, choices};
}

QString captionOf(const QList<DesignProp> &props, const QString &key)
{
    for (const DesignProp &p : props)
        if (p.key == key) return p.caption;
    // Falls back to the key itself, so a message about a key the list does not hold still names
    // something.
    return key;
}

// The alignments as the properties show them (the file keeps its own words).
const QString kAlignLeft = QStringLiteral("左对齐"), kAlignRight = QStringLiteral("右对齐"), kAlignTop = QStringLiteral("顶端对齐"),
              kAlignBottom = QStringLiteral("底端对齐"), kAlignCenter = QStringLiteral("居中");

// The barcode types as the properties show them (the file keeps its own words).
const struct {
    // file is the word stored in the template, shown the caption offered in the type choice list.
    const char *file, *shown;
} kBarcodeTypes[] = {{"code128", "128码"}, {"code39", "39码"}, {"ean13", "EAN13码"}, {"qr", "二维码"}};

QStringList barcodeTypesShown()
{
    QStringList out;
    // Keeps the table's order, which becomes the order of the barcode type choices.
    for (const auto &b : kBarcodeTypes) out << QString::fromUtf8(b.shown);
    return out;
}

// A type as shown from the file's word, and back (a word neither knows stays as it is).
QString barcodeTypeShown(const QString &file)
{
    for (const auto &b : kBarcodeTypes)
        if (file == QLatin1String(b.file)) return QString::fromUtf8(b.shown);
    return file;
}

QString barcodeTypeOfShown(const QString &shown)
{
    for (const auto &b : kBarcodeTypes)
        if (shown == QString::fromUtf8(b.shown)) return QLatin1String(b.file);
    // Text matching no caption passes through unchanged, mirroring barcodeTypeShown.
    return shown;
}

QString alignH(Qt::Alignment a)
{
    // Horizontal centre is tested before right, so a value carrying both shows as centred; with no
    // horizontal bit the text shows as left-aligned.
    if (a & Qt::AlignHCenter) return kAlignCenter;
    if (a & Qt::AlignRight) return kAlignRight;
    return kAlignLeft;
}

QString alignV(Qt::Alignment a)
{
    // Top wins over bottom; with neither bit set, which covers Qt::AlignVCenter, it shows as
    // centred.
    if (a & Qt::AlignTop) return kAlignTop;
    if (a & Qt::AlignBottom) return kAlignBottom;
    return kAlignCenter;
}

// The reason of a reader's message, without the file and line it names.
QString readerReason(const QString &message)
{
    const int i = message.lastIndexOf(QStringLiteral("）："));
    // Keeps what follows the last full-width closing parenthesis followed by a full-width colon,
    // skipping those two characters; a message without that pair is returned whole.
    return i >= 0 ? message.mid(i + 2) : message;
}

} // namespace

QString bandKindCaption(BandKind kind)
{
    // Linear search of kKinds; a kind not in the table yields an empty caption.
    for (const KindInfo &k : kKinds)
        if (k.kind == kind) return QString::fromUtf8(k.caption);
    return {};
}

int bandPrintRank(BandKind kind)
{
    // Rank is the position in kKinds, from 0 for PageHeader to 8 for PageFooter; a kind not in the
    // table ranks 0, the same as PageHeader.
    for (int i = 0; i < int(std::size(kKinds)); ++i)
        if (kKinds[i].kind == kind) return i;
    return 0;
}

QList<BandKind> allBandKinds()
{
    QList<BandKind> out;
    // Every kind of kKinds, in print order.
    for (const KindInfo &k : kKinds) out << k.kind;
    return out;
}

QList<DesignProp> objectProps(ReportObjectKind kind)
{
    QList<DesignProp> p;
    // Lines are edited through their two end points and have no x, y, w or h; every other kind
    // starts with the rectangle keys and then gets its own. setObjectPropText and setSelectionProp
    // use this list to decide which keys an object accepts.
    if (kind == ReportObjectKind::Line) {
        p << prop("x1", "起点X(毫米)", DesignProp::Number) << prop("y1", "起点Y(毫米)", DesignProp::Number)
          << prop("x2", "终点X(毫米)", DesignProp::Number) << prop("y2", "终点Y(毫米)", DesignProp::Number)
          << prop("lineWidth", "线宽(毫米)", DesignProp::Number) << prop("color", "颜色", DesignProp::Color);
        return p;
    }
    p << prop("x", "X(毫米)", DesignProp::Number) << prop("y", "Y(毫米)", DesignProp::Number)
      << prop("w", "宽(毫米)", DesignProp::Number) << prop("h", "高(毫米)", DesignProp::Number);
    switch (kind) {
    case ReportObjectKind::Text:
        p << prop("text", "内容", DesignProp::Text) << prop("format", "显示格式", DesignProp::Text)
          << prop("align", "水平对齐", DesignProp::Choice, {kAlignLeft, kAlignCenter, kAlignRight})
          << prop("valign", "垂直对齐", DesignProp::Choice, {kAlignTop, kAlignCenter, kAlignBottom})
          << prop("font", "字体", DesignProp::Text) << prop("size", "字号(磅)", DesignProp::Number)
          << prop("bold", "粗体", DesignProp::Flag) << prop("italic", "斜体", DesignProp::Flag)
          << prop("underline", "下划线", DesignProp::Flag) << prop("color", "颜色", DesignProp::Color)
          << prop("fill", "背景色", DesignProp::Color) << prop("frame", "边框(ltrb)", DesignProp::Text)
          << prop("lineWidth", "边框线宽(毫米)", DesignProp::Number) << prop("wrap", "自动换行", DesignProp::Flag)
          << prop("stretch", "自动伸展", DesignProp::Flag);
        break;
    case ReportObjectKind::Rect:
        p << prop("lineWidth", "线宽(毫米)", DesignProp::Number) << prop("color", "颜色", DesignProp::Color)
          << prop("fill", "填充色", DesignProp::Color);
        break;
    case ReportObjectKind::Image:
        p << prop("file", "图片文件", DesignProp::Text);
        break;
    case ReportObjectKind::Barcode:
        p << prop("text", "条码内容", DesignProp::Text)
          << prop("type", "条码类型", DesignProp::Choice, barcodeTypesShown())
          << prop("showText", "显示文字", DesignProp::Flag);
        break;
    // Handled by the early return above; listed so the switch covers every kind.
    case ReportObjectKind::Line: break;
    }
    return p;
}

QList<DesignProp> bandProps(const ReportBand &band)
{
    QList<DesignProp> p;
    p << prop("height", "高度(毫米)", DesignProp::Number);
    // Height applies to every band; the data and column keys only to the master data band, and
    // condition only to group headers and footers.
    if (band.kind == BandKind::MasterData)
        p << prop("dataset", "数据集", DesignProp::Text) << prop("rowsPerPage", "每页行数", DesignProp::Number)
          << prop("columns", "分栏数", DesignProp::Number) << prop("columnWidth", "栏宽(毫米，0为平分)", DesignProp::Number);
    if (band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter)
        p << prop("condition", "分组条件(数据集.字段)", DesignProp::Text);
    return p;
}

QList<DesignProp> pageProps(const ReportTemplate &t)
{
    QList<DesignProp> p;
    p << prop("title", "报表标题", DesignProp::Text) << prop("paper", "纸张", DesignProp::Choice, {kSheetPaper, kRollPaper})
      << prop("width", "纸宽(毫米)", DesignProp::Number);
    // Roll paper has no fixed height, so the height key is not offered; pagePropText still answers
    // for it.
    if (!t.roll) p << prop("height", "纸高(毫米)", DesignProp::Number);
    p << prop("marginLeft", "左边距(毫米)", DesignProp::Number) << prop("marginTop", "上边距(毫米)", DesignProp::Number)
      << prop("marginRight", "右边距(毫米)", DesignProp::Number)
      << prop("marginBottom", "下边距(毫米)", DesignProp::Number) << prop("font", "字体", DesignProp::Text)
      << prop("fontSize", "字号(磅)", DesignProp::Number);
    return p;
}

QString objectPropText(const ReportObject &o, const QString &key)
{
    // Unknown keys give empty text; lengths go through num, so 12.50 mm shows as 12.5.
    if (key == QLatin1String("x")) return num(o.rect.x());
    if (key == QLatin1String("y")) return num(o.rect.y());
    if (key == QLatin1String("w")) return num(o.rect.width());
    if (key == QLatin1String("h")) return num(o.rect.height());
    if (key == QLatin1String("x1")) return num(o.line.x1());
    if (key == QLatin1String("y1")) return num(o.line.y1());
    if (key == QLatin1String("x2")) return num(o.line.x2());
    if (key == QLatin1String("y2")) return num(o.line.y2());
    // Images and barcodes both keep their content in o.text, under different keys.
    if (key == QLatin1String("text") || key == QLatin1String("file")) return o.text;
    if (key == QLatin1String("format")) return o.format;
    if (key == QLatin1String("align")) return alignH(o.align);
    if (key == QLatin1String("valign")) return alignV(o.align);
    if (key == QLatin1String("font")) return o.family;
    // A size of 0 means the template's font size and shows as empty, the same thing
    // setObjectPropText stores for empty input.
    if (key == QLatin1String("size")) return o.fontSize > 0 ? num(o.fontSize) : QString();
    if (key == QLatin1String("bold")) return flagText(o.bold);
    if (key == QLatin1String("italic")) return flagText(o.italic);
    if (key == QLatin1String("underline")) return flagText(o.underline);
    if (key == QLatin1String("color")) return reportColorText(o.color);
    // An invalid fill means no background and shows as empty.
    if (key == QLatin1String("fill")) return o.fill.isValid() ? reportColorText(o.fill) : QString();
    if (key == QLatin1String("frame")) return o.frame;
    // The lineWidth key maps to frameWidth for every kind that offers it, lines and rectangles
    // included.
    if (key == QLatin1String("lineWidth")) return num(o.frameWidth);
    if (key == QLatin1String("wrap")) return flagText(o.wrap);
    if (key == QLatin1String("stretch")) return flagText(o.stretch);
    if (key == QLatin1String("type")) return barcodeTypeShown(o.barcodeType);
    if (key == QLatin1String("showText")) return flagText(o.showText);
    return {};
}

QString setObjectPropText(ReportObject &o, const QString &key, const QString &text)
{
    // Works in two phases: the text is first checked against the property's type and only then
    // written, so a refusal leaves o as it was. The result is empty on success, otherwise a
    // message naming the property's caption.
    const QList<DesignProp> props = objectProps(o.kind);
    const QString caption = captionOf(props, key);
    const auto it = std::find_if(props.begin(), props.end(), [&](const DesignProp &p) { return p.key == key; });
    // Keys the kind does not offer are refused outright, so for instance x cannot be set on a
    // line.
    if (it == props.end()) return QStringLiteral("该对象没有“%1”属性。").arg(key);
    const DesignProp &p = *it;
    // v and b keep these defaults for types that do not parse them; only the branch matching the
    // key reads them.
    double v = 0;
    bool b = false;
    switch (p.type) {
    case DesignProp::Number:
        // Empty text is accepted for size only, and only before the number check would refuse it.
        if (key == QLatin1String("size") && text.trimmed().isEmpty()) {
            o.fontSize = 0; // the template's size
            return {};
        }
        if (!parseNum(text, v)) return notNumber(caption, text);
        break;
    case DesignProp::Flag:
        if (!parseFlag(text, b)) return QStringLiteral("“%1”应为“是”或“否”。").arg(caption);
        break;
    case DesignProp::Choice:
        // The text must equal one of the shown captions after trimming; for a barcode type that
        // means one of its four captions, not the file's word.
        if (!p.choices.contains(text.trimmed()))
            return QStringLiteral("“%1”的值“%2”不可用，应为 %3。").arg(caption, text, p.choices.join(QStringLiteral("、")));
        break;
    case DesignProp::Color:
        // Empty fill clears the background; an empty color is refused below like any other text
        // that is not a colour.
        if (key == QLatin1String("fill") && text.trimmed().isEmpty()) {
            o.fill = QColor();
            return {};
        }
        if (!QColor::fromString(text.trimmed()).isValid()) return QStringLiteral("“%1”的值“%2”不是颜色。").arg(caption, text);
        break;
    case DesignProp::Text: break;
    }
    // Names, choices and colours use the trimmed text; text and format below keep the input
    // exactly as typed.
    const QString t = text.trimmed();
    // moveLeft and moveTop keep the size, so x and y move the object rather than stretch it.
    if (key == QLatin1String("x")) o.rect.moveLeft(v);
    else if (key == QLatin1String("y")) o.rect.moveTop(v);
    else if (key == QLatin1String("w") || key == QLatin1String("h")) {
        // Zero and negative values are refused for w and h only; x and y may be negative.
        if (v <= 0) return QStringLiteral("“%1”应大于 0。").arg(caption);
        if (key == QLatin1String("w")) o.rect.setWidth(v);
        else o.rect.setHeight(v);
    } else if (key == QLatin1String("x1")) o.line.setP1(QPointF(v, o.line.y1()));
    else if (key == QLatin1String("y1")) o.line.setP1(QPointF(o.line.x1(), v));
    else if (key == QLatin1String("x2")) o.line.setP2(QPointF(v, o.line.y2()));
    else if (key == QLatin1String("y2")) o.line.setP2(QPointF(o.line.x2(), v));
    else if (key == QLatin1String("size")) {
        if (v <= 0) return QStringLiteral("“%1”应大于 0。").arg(caption);
        o.fontSize = v;
    } else if (key == QLatin1String("lineWidth")) {
        // A width of 0 is accepted.
        if (v < 0) return QStringLiteral("“%1”不能为负数。").arg(caption);
        o.frameWidth = v;
    } else if (key == QLatin1String("text") || key == QLatin1String("file")) o.text = text;
    else if (key == QLatin1String("format")) o.format = text;
    else if (key == QLatin1String("font")) o.family = t;
    else if (key == QLatin1String("align")) {
        // Only the horizontal bits are replaced and the vertical bits already in align are kept;
        // valign below does the reverse.
        const Qt::Alignment h = t == kAlignCenter ? Qt::AlignHCenter : t == kAlignRight ? Qt::AlignRight : Qt::AlignLeft;
        o.align = h | (o.align & Qt::AlignVertical_Mask);
    } else if (key == QLatin1String("valign")) {
        const Qt::Alignment vv = t == kAlignTop ? Qt::AlignTop : t == kAlignBottom ? Qt::AlignBottom : Qt::AlignVCenter;
        o.align = vv | (o.align & Qt::AlignHorizontal_Mask);
    } else if (key == QLatin1String("bold")) o.bold = b;
    else if (key == QLatin1String("italic")) o.italic = b;
    else if (key == QLatin1String("underline")) o.underline = b;
    else if (key == QLatin1String("wrap")) o.wrap = b;
    else if (key == QLatin1String("stretch")) o.stretch = b;
    else if (key == QLatin1String("showText")) o.showText = b;
    else if (key == QLatin1String("color")) o.color = QColor::fromString(t);
    else if (key == QLatin1String("fill")) o.fill = QColor::fromString(t);
    else if (key == QLatin1String("type")) o.barcodeType = barcodeTypeOfShown(t);
    else if (key == QLatin1String("frame")) {
        QString f;
        // Letters are lowercased and repeats dropped in first-seen order, so "LTl" is stored as
        // "lt"; any other character, an inner space included, refuses the whole value.
        for (QChar c : t.toLower()) {
            if (!QStringLiteral("ltrb").contains(c)) return QStringLiteral("边框只能由 l t r b 组成。");
            if (!f.contains(c)) f += c;
        }
        o.frame = f;
    }
    // For lines the bounding rect is rebuilt after every change, so editing an end point also
    // updates rect; normalized keeps width and height non-negative when the points run right to
    // left or upward.
    if (o.kind == ReportObjectKind::Line) o.rect = QRectF(o.line.p1(), o.line.p2()).normalized();
    return {};
}

QString bandPropText(const ReportBand &b, const QString &key)
{
    if (key == QLatin1String("height")) return num(b.height);
    if (key == QLatin1String("dataset")) return b.dataset;
    if (key == QLatin1String("condition")) return b.condition;
    // Row and column counts are whole numbers and skip the trimming num does; unknown keys give
    // empty text.
    if (key == QLatin1String("rowsPerPage")) return QString::number(b.rowsPerPage);
    if (key == QLatin1String("columns")) return QString::number(b.columns);
    if (key == QLatin1String("columnWidth")) return num(b.columnWidth);
    return {};
}

QString pagePropText(const ReportTemplate &t, const QString &key)
{
    if (key == QLatin1String("title")) return t.title;
    // The paper kind is always shown in words, never as the file's roll or sheet.
    if (key == QLatin1String("paper")) return t.roll ? kRollPaper : kSheetPaper;
    if (key == QLatin1String("width")) return num(t.width);
    if (key == QLatin1String("height")) return num(t.height);
    if (key == QLatin1String("marginLeft")) return num(t.margins.left());
    if (key == QLatin1String("marginTop")) return num(t.margins.top());
    if (key == QLatin1String("marginRight")) return num(t.margins.right());
    if (key == QLatin1String("marginBottom")) return num(t.margins.bottom());
    if (key == QLatin1String("font")) return t.fontFamily;
    if (key == QLatin1String("fontSize")) return num(t.fontSize);
    return {};
}

ReportObject newDesignObject(ReportObjectKind kind, const QPointF &pos, const QString &text)
{
    ReportObject o;
    o.kind = kind;
    // The position is rounded to hundredths first and the size in millimetres depends on the kind;
    // a text at (10.004, 5) gets the rect (10, 5, 30, 6).
    const QPointF p(r2(pos.x()), r2(pos.y()));
    switch (kind) {
    case ReportObjectKind::Text: o.rect = QRectF(p, QSizeF(30, 6)); o.text = text; break;
    case ReportObjectKind::Line:
        // A new line runs 40 mm to the right, so its bounding rect has height 0.
        o.line = QLineF(p, p + QPointF(40, 0));
        o.rect = QRectF(o.line.p1(), o.line.p2()).normalized();
        break;
    case ReportObjectKind::Rect: o.rect = QRectF(p, QSizeF(30, 15)); break;
    case ReportObjectKind::Image: o.rect = QRectF(p, QSizeF(25, 25)); o.text = text; break;
    case ReportObjectKind::Barcode:
        o.rect = QRectF(p, QSizeF(40, 15));
        o.barcodeType = QStringLiteral("code128");
        // A barcode never starts empty: without given text it gets a fixed sample value.
        o.text = text.isEmpty() ? QStringLiteral("123456789012") : text;
        break;
    }
    return o;
}

// ---------------------------------------------------------------- undo step

class DesignModel::Edit : public QUndoCommand {
public:
    // Holds complete templates and selections for both sides of the step; m_m is only used, never
    // deleted here.
    Edit(DesignModel *m, const QString &what, ReportTemplate before, ReportTemplate after, QList<ObjRef> selBefore,
         QList<ObjRef> selAfter, int mergeId)
        : QUndoCommand(what), m_m(m), m_before(std::move(before)), m_after(std::move(after)),
          m_selBefore(std::move(selBefore)), m_selAfter(std::move(selAfter)), m_id(mergeId)
    {
    }
    // Both directions go through restore, so undo and redo emit the same signals as the edit
    // itself.
    void undo() override { m_m->restore(m_before, m_selBefore); }
    void redo() override { m_m->restore(m_after, m_selAfter); }
    // QUndoStack merges consecutive commands only when both report the same id other than -1;
    // commit passes the caller's mergeId through.
    int id() const override { return m_id; }
    bool mergeWith(const QUndoCommand *other) override
    {
        // Qt offers only commands of the same id, and here every command is an Edit.
        const auto *o = static_cast<const Edit *>(other);
        // Merges only when the new step starts from the selection this one ended with, so repeated
        // moves of the same objects undo as one step, while a move of other objects starts a new
        // one. m_before is kept, so undo returns to the state before the first move.
        if (o->m_selBefore != m_selAfter) return false;
        m_after = o->m_after;
        m_selAfter = o->m_selAfter;
        return true;
    }

private:
    DesignModel *m_m;
    ReportTemplate m_before, m_after;
    QList<ObjRef> m_selBefore, m_selAfter;
    int m_id;
};

// ---------------------------------------------------------------- model

DesignModel::DesignModel(QObject *parent) : QObject(parent)
{
    // Each step holds two full template copies, so the limit bounds memory as well as history.
    m_undo.setUndoLimit(500);
}

DesignModel::~DesignModel()
{
    // Whoever listens hears nothing of the undo steps going away with the model.
    m_undo.blockSignals(true);
    // The model's own signals are silenced as well, so nothing reacts to the model while it is
    // being destroyed.
    blockSignals(true);
}

void DesignModel::setTemplate(const ReportTemplate &t)
{
    // History is cleared first: older steps hold snapshots of the previous template and must not
    // be undone into this one.
    m_undo.clear();
    m_t = t;
    m_sel.clear();
    // Current band: the master data band if there is one, otherwise the first band, or -1 when
    // there are no bands.
    m_band = m_t.bands.isEmpty() ? -1 : 0;
    if (const ReportBand *md = m_t.band(BandKind::MasterData)) m_band = int(md - m_t.bands.constData());
    // The loaded state counts as saved until the next edit.
    m_undo.setClean();
    emit changed();
    emit selectionChanged();
}

bool DesignModel::isValid(const ObjRef &r) const
{
    // A reference is valid only if both its band and its object index lie inside the current
    // template.
    return r.band >= 0 && r.band < m_t.bands.size() && r.index >= 0 && r.index < m_t.bands[r.band].objects.size();
}

void DesignModel::setSelection(QList<ObjRef> sel)
{
    // Invalid references are dropped, then the rest are sorted with ObjRef's operator< and
    // deduplicated, so m_sel stays ordered and free of repeats.
    sel.erase(std::remove_if(sel.begin(), sel.end(), [this](const ObjRef &r) { return !isValid(r); }), sel.end());
    std::sort(sel.begin(), sel.end());
    sel.erase(std::unique(sel.begin(), sel.end()), sel.end());
    // An unchanged selection emits nothing.
    if (sel == m_sel) return;
    m_sel = sel;
    // The current band follows the first selected object; an empty selection leaves it where it
    // was.
    if (!m_sel.isEmpty()) m_band = m_sel.first().band;
    emit selectionChanged();
}

void DesignModel::select(const ObjRef &r, bool add)
{
    // With add, r is toggled in the current selection; without it, r alone is selected.
    QList<ObjRef> sel = add ? m_sel : QList<ObjRef>();
    if (add && sel.contains(r)) sel.removeAll(r);
    else sel << r;
    setSelection(sel);
}

void DesignModel::setCurrentBand(int band)
{
    // -1 is accepted and means no current band; out-of-range values and the current band itself
    // are ignored without a signal.
    if (band < -1 || band >= m_t.bands.size() || band == m_band) return;
    m_band = band;
    emit selectionChanged();
}

void DesignModel::restore(const ReportTemplate &t, const QList<ObjRef> &sel)
{
    // Applies an undo or redo snapshot. References that no longer point at an object are dropped,
    // the rest are kept in the given order, and the current band is clamped into range (-1 when no
    // bands remain) before following the first selected object.
    m_t = t;
    m_sel.clear();
    for (const ObjRef &r : sel)
        if (isValid(r)) m_sel << r;
    if (m_band >= m_t.bands.size()) m_band = m_t.bands.size() - 1;
    if (!m_sel.isEmpty()) m_band = m_sel.first().band;
    emit changed();
    emit selectionChanged();
}

QString DesignModel::checkTemplate(const ReportTemplate &t) const
{
    // What is written must read back: the reader's rules are the format's.
    try {
        // The copy is written to XML and parsed back as the reader would, and the parsed result is
        // discarded; any ReportError means the template could not be saved and read again.
        ReportTemplate::parse(t.toXml(), QStringLiteral("design"));
    } catch (const ReportError &e) {
        // Only the reason is returned, without the reader's location prefix.
        return readerReason(e.message());
    }
    return {};
}

QString DesignModel::commit(const QString &what, ReportTemplate after, const QList<ObjRef> &selAfter, int mergeId)
{
    // Every edit ends here. A template the reader refuses is not pushed and the model stays
    // unchanged.
    const QString refusal = checkTemplate(after);
    if (!refusal.isEmpty()) return refusal;
    // The current template and selection form the before state; QUndoStack::push calls redo, which
    // applies after through restore.
    m_undo.push(new Edit(this, what, m_t, std::move(after), m_sel, selAfter, mergeId));
    return {};
}

QString DesignModel::insertObject(int band, const ReportObject &o)
{
    // The target band must exist; the object is rounded the way the file stores it before the size
    // check.
    if (band < 0 || band >= m_t.bands.size()) return QStringLiteral("请先增加一个区域，再插入对象。");
    ReportTemplate t = m_t;
    ReportObject n = o;
    n.rect = r2(n.rect);
    n.line = r2(n.line);
    // Lines may have an empty rect, as a horizontal line does; every other kind needs positive
    // width and height.
    if (n.kind != ReportObjectKind::Line && (n.rect.width() <= 0 || n.rect.height() <= 0))
        return QStringLiteral("对象的宽度和高度应大于 0。");
    t.bands[band].objects.append(n);
    // The new object is appended, so it goes last in its band and is selected alone.
    return commit(QStringLiteral("插入对象"), t, {ObjRef{band, int(t.bands[band].objects.size()) - 1}});
}

void DesignModel::deleteSelection()
{
    if (m_sel.isEmpty()) return;
    ReportTemplate t = m_t;
    QList<ObjRef> sel = m_sel;
    std::sort(sel.begin(), sel.end());
    // Removing from the highest reference down keeps the lower indices valid: with indices 1 and 3
    // in one band, 3 goes first, then 1.
    for (auto it = sel.rbegin(); it != sel.rend(); ++it) t.bands[it->band].objects.removeAt(it->index);
    // Nothing stays selected after a delete.
    commit(QStringLiteral("删除对象"), t, {});
}

void DesignModel::moveSelection(double dx, double dy, bool merge)
{
    // No selection or zero motion adds no undo step.
    if (m_sel.isEmpty() || (dx == 0 && dy == 0)) return;
    ReportTemplate t = m_t;
    for (const ObjRef &r : m_sel) {
        ReportObject &o = t.bands[r.band].objects[r.index];
        // Both line and rect are shifted whatever the kind, then rounded again.
        o.line = r2(o.line.translated(dx, dy));
        o.rect = r2(o.rect.translated(dx, dy));
    }
    // A merged move passes id 1, so a run of such moves of the same selection undoes as one step;
    // -1 keeps each move separate.
    commit(QStringLiteral("移动对象"), t, m_sel, merge ? 1 : -1);
}

QString DesignModel::moveObjects(const QList<ObjRef> &objs, double dx, double dy, int toBand)
{
    if (objs.isEmpty()) return {};
    // A negative toBand means the objects stay in their own bands; a toBand at or past the band
    // count is refused.
    if (toBand >= m_t.bands.size()) return QStringLiteral("对象只能放在区域内。");
    // Any stale reference cancels the whole move silently, with no message.
    for (const ObjRef &r : objs)
        if (!isValid(r)) return {};
    ReportTemplate t = m_t;
    QList<ObjRef> sorted = objs;
    std::sort(sorted.begin(), sorted.end());
    QList<ObjRef> selAfter;
    QList<ReportObject> moved;
    for (const ObjRef &r : sorted) {
        // Shifted copies are taken from the current template in sorted order, before any band is
        // changed.
        ReportObject o = m_t.bands[r.band].objects[r.index];
        o.line = r2(o.line.translated(dx, dy));
        o.rect = r2(o.rect.translated(dx, dy));
        moved << o;
    }
    // Objects stay in place when no target is given or when all of them are already in the target
    // band; the selection then keeps the same sorted references.
    const bool stay = toBand < 0 || std::all_of(sorted.begin(), sorted.end(), [&](const ObjRef &r) { return r.band == toBand; });
    if (stay) {
        for (int i = 0; i < sorted.size(); ++i) t.bands[sorted[i].band].objects[sorted[i].index] = moved[i];
        selAfter = sorted;
    } else {
        // Removing highest first keeps the remaining indices valid; the copies are then appended
        // to the target in sorted order, after what is there, each with a new reference at the end
        // of that band. Objects that came from the target band itself end up at its end too.
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) t.bands[it->band].objects.removeAt(it->index);
        for (const ReportObject &o : moved) {
            t.bands[toBand].objects.append(o);
            selAfter << ObjRef{toBand, int(t.bands[toBand].objects.size()) - 1};
        }
    }
    return commit(QStringLiteral("移动对象"), t, selAfter);
}

QString DesignModel::setObjectRect(const ObjRef &r, const QRectF &rect)
{
    // Stale references are ignored without a message.
    if (!isValid(r)) return {};
    const QRectF n = r2(rect);
    // Rounding comes before the check, so a width of 0.004 rounds to 0 and is refused.
    if (n.width() <= 0 || n.height() <= 0) return QStringLiteral("对象的宽度和高度应大于 0。");
    ReportTemplate t = m_t;
    // Only rect changes; a line's end points are not touched here.
    t.bands[r.band].objects[r.index].rect = n;
    return commit(QStringLiteral("改变大小"), t, m_sel);
}

QString DesignModel::setLine(const ObjRef &r, const QLineF &line)
{
    if (!isValid(r)) return {};
    ReportTemplate t = m_t;
    ReportObject &o = t.bands[r.band].objects[r.index];
    o.line = r2(line);
    // rect is rebuilt from the end points so it stays their bounding box; a zero-length line is
    // accepted.
    o.rect = QRectF(o.line.p1(), o.line.p2()).normalized();
    return commit(QStringLiteral("改变线条"), t, m_sel);
}

QString DesignModel::setSelectionProp(const QString &key, const QString &text)
{
    if (m_sel.isEmpty()) return {};
    ReportTemplate t = m_t;
    bool any = false;
    // Applies one property to every selected object that offers the key and skips the rest, so a
    // text size can be set on a selection that also holds lines. All changes go to one copy: the
    // first refusal returns its message and nothing is committed.
    for (const ObjRef &r : m_sel) {
        ReportObject &o = t.bands[r.band].objects[r.index];
        const QList<DesignProp> props = objectProps(o.kind);
        if (std::none_of(props.begin(), props.end(), [&](const DesignProp &p) { return p.key == key; })) continue;
        const QString refusal = setObjectPropText(o, key, text);
        if (!refusal.isEmpty()) return refusal;
        any = true;
    }
    // No selected object offered the key, so there is nothing to commit.
    if (!any) return {};
    return commit(QStringLiteral("修改属性"), t, m_sel);
}

QString DesignModel::setBandProp(int band, const QString &key, const QString &text)
{
    // Each key has its own check, and the band in the copy changes only when the text passes; a
    // key not handled below returns empty without committing.
    if (band < 0 || band >= m_t.bands.size()) return {};
    ReportTemplate t = m_t;
    ReportBand &b = t.bands[band];
    const QString caption = captionOf(bandProps(b), key);
    const QString v = text.trimmed();
    double d = 0;
    if (key == QLatin1String("height")) {
        if (!parseNum(v, d)) return notNumber(caption, text);
        if (d <= 0) return QStringLiteral("区域高度应大于 0。");
        b.height = r2(d);
    } else if (key == QLatin1String("rowsPerPage")) {
        bool ok = false;
        // Empty text stands for 0 rows.
        const int n = v.isEmpty() ? 0 : v.toInt(&ok);
        if (!v.isEmpty() && (!ok || n < 0)) return QStringLiteral("每页行数应为不小于 0 的整数。");
        b.rowsPerPage = n;
    } else if (key == QLatin1String("columns")) {
        bool ok = false;
        const int n = v.toInt(&ok);
        // Both ends are allowed, 1 and 100.
        if (!ok || n < 1 || n > 100) return QStringLiteral("分栏数应为 1 到 100 的整数。");
        b.columns = n;
    } else if (key == QLatin1String("columnWidth")) {
        if (!parseNum(v, d)) return notNumber(caption, text);
        // A column width of 0 is accepted.
        if (d < 0) return QStringLiteral("栏宽不能为负数。");
        b.columnWidth = r2(d);
    } else if (key == QLatin1String("dataset")) {
        if (v.isEmpty()) return QStringLiteral("主数据区域必须指定数据集。");
        b.dataset = v;
    } else if (key == QLatin1String("condition")) {
        if (v.isEmpty()) return QStringLiteral("分组区域必须指定分组条件（数据集.字段）。");
        // A group footer belongs to the header of the same condition: renaming a
        // header's condition takes its footers along.
        if (b.kind == BandKind::GroupHeader) {
            // Only footers that held the header's old condition are renamed, before the header
            // itself changes; on a footer only that footer changes.
            const QString old = b.condition;
            for (ReportBand &f : t.bands)
                if (f.kind == BandKind::GroupFooter && f.condition == old) f.condition = v;
        }
        b.condition = v;
    } else {
        return {};
    }
    return commit(QStringLiteral("修改区域"), t, m_sel);
}

QString DesignModel::setPageProp(const QString &key, const QString &text)
{
    ReportTemplate t = m_t;
    const QString caption = captionOf(pageProps(t), key);
    const QString v = text.trimmed();
    double d = 0;
    // Numeric keys are parsed before the key is dispatched, so a bad number is refused with the
    // property's caption; for other keys d stays 0 and is not used.
    const bool numeric = key == QLatin1String("width") || key == QLatin1String("height") || key.startsWith(QLatin1String("margin"))
                         || key == QLatin1String("fontSize");
    if (numeric && !parseNum(v, d)) return notNumber(caption, text);
    // Rounded once here, so 210.004 becomes 210.
    d = r2(d);
    // The title is stored as typed, untrimmed.
    if (key == QLatin1String("title")) t.title = text;
    else if (key == QLatin1String("paper")) {
        // Shown in words; the file's own words are taken too.
        const bool roll = v == kRollPaper || v == QLatin1String("roll");
        if (!roll && v != kSheetPaper && v != QLatin1String("sheet"))
            return QStringLiteral("纸张应为“%1”或“%2”。").arg(kSheetPaper, kRollPaper);
        t.roll = roll;
        // Switching back to sheet paper with no height set gives a height of 297 mm.
        if (!t.roll && t.height <= 0) t.height = 297;
    } else if (key == QLatin1String("width") || key == QLatin1String("height") || key == QLatin1String("fontSize")) {
        if (d <= 0) return QStringLiteral("“%1”应大于 0。").arg(caption);
        if (key == QLatin1String("width")) t.width = d;
        else if (key == QLatin1String("height")) t.height = d;
        else t.fontSize = d;
    } else if (key.startsWith(QLatin1String("margin"))) {
        // Margins of 0 are accepted.
        if (d < 0) return QStringLiteral("边距不能为负数。");
        if (key == QLatin1String("marginLeft")) t.margins.setLeft(d);
        else if (key == QLatin1String("marginTop")) t.margins.setTop(d);
        else if (key == QLatin1String("marginRight")) t.margins.setRight(d);
        else t.margins.setBottom(d);
    } else if (key == QLatin1String("font")) {
        t.fontFamily = v;
    } else {
        return {};
    }
    return commit(QStringLiteral("修改页面"), t, m_sel);
}

QString DesignModel::addBand(BandKind kind)
{
    // A second master data band is refused. Otherwise the band gets its defaults, is placed by
    // print rank, the selection is shifted past it, and on success it becomes the current band.
    if (kind == BandKind::MasterData && m_t.band(BandKind::MasterData))
        return QStringLiteral("一个模板只能有一个主数据区域。");
    ReportTemplate t = m_t;
    ReportBand b;
    b.kind = kind;
    // Data and group bands start 6 mm high, the others 10 mm.
    b.height = kind == BandKind::MasterData || kind == BandKind::GroupHeader || kind == BandKind::GroupFooter ? 6 : 10;
    // A new master data band gets a fixed default dataset name.
    if (kind == BandKind::MasterData) b.dataset = QStringLiteral("frxDBDataset1");
    if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter) {
        // A footer closes the innermost header that has none yet; a header groups by a field to be chosen.
        QString cond;
        if (kind == BandKind::GroupFooter) {
            // Headers are visited in band order and the last one without a footer of the same
            // condition wins: with headers A then B and a footer for B, the new footer gets A.
            for (const ReportBand *h : t.bandsOf(BandKind::GroupHeader)) {
                bool closed = false;
                for (const ReportBand *f : t.bandsOf(BandKind::GroupFooter)) closed |= f->condition == h->condition;
                if (!closed) cond = h->condition;
            }
            if (cond.isEmpty()) return QStringLiteral("请先增加分组头，分组尾跟随分组头的条件。");
        } else {
            const ReportBand *md = t.band(BandKind::MasterData);
            if (!md) return QStringLiteral("请先增加主数据区域，分组按其数据集的字段分组。");
            // A header groups on the master dataset, with a fixed field name appended after a dot.
            cond = md->dataset + QStringLiteral(".g_sn");
        }
        b.condition = cond;
    }
    // After the last band that prints before or with it.
    int at = 0;
    // With bands PageHeader, MasterData, PageFooter (ranks 0, 4, 8) and a new GroupHeader (rank
    // 3), only index 0 ranks at or below 3, so at is 1 and the header lands before the data band.
    // With equal ranks, the new band goes after the existing ones.
    for (int i = 0; i < t.bands.size(); ++i)
        if (bandPrintRank(t.bands[i].kind) <= bandPrintRank(kind)) at = i + 1;
    t.bands.insert(at, b);
    // Object references after the new band move down one place.
    QList<ObjRef> sel;
    for (ObjRef r : m_sel) {
        // With at 1, a reference to band 1 becomes band 2, while one to band 0 stays.
        if (r.band >= at) ++r.band;
        sel << r;
    }
    const QString refusal = commit(QStringLiteral("增加区域"), t, sel);
    // The band exists only after the push, so it becomes current only when the commit succeeded.
    if (refusal.isEmpty()) setCurrentBand(at);
    return refusal;
}

void DesignModel::removeBand(int band)
{
    // Works on a copy: the band is removed, then any group bands that depend on it, and the
    // selection is cleared.
    if (band < 0 || band >= m_t.bands.size()) return;
    ReportTemplate t = m_t;
    t.bands.removeAt(band);
    // Removing a group header takes its footers with it, so the rest still reads.
    if (m_t.bands[band].kind == BandKind::GroupHeader) {
        const QString cond = m_t.bands[band].condition;
        int headers = 0;
        // Another header with the same condition keeps the footers.
        for (const ReportBand &b : t.bands) headers += b.kind == BandKind::GroupHeader && b.condition == cond;
        if (headers == 0)
            t.bands.erase(std::remove_if(t.bands.begin(), t.bands.end(),
                                         [&](const ReportBand &b) {
                                             return b.kind == BandKind::GroupFooter && b.condition == cond;
                                         }),
                          t.bands.end());
    }
    // Removing the master data band removes every group header and footer as well.
    if (m_t.bands[band].kind == BandKind::MasterData)
        t.bands.erase(std::remove_if(t.bands.begin(), t.bands.end(),
                                     [](const ReportBand &b) {
                                         return b.kind == BandKind::GroupFooter || b.kind == BandKind::GroupHeader;
                                     }),
                      t.bands.end());
    commit(QStringLiteral("删除区域"), t, {});
    // Runs whether or not the commit was refused, keeping m_band inside the band list and telling
    // listeners the current band may have changed.
    if (m_band >= m_t.bands.size()) m_band = m_t.bands.size() - 1;
    emit selectionChanged();
}

void DesignModel::moveBand(int band, int step)
{
    const int to = band + step;
    // An out-of-range band or target, or a zero step, does nothing.
    if (band < 0 || band >= m_t.bands.size() || to < 0 || to >= m_t.bands.size() || step == 0) return;
    ReportTemplate t = m_t;
    t.bands.move(band, to);
    QList<ObjRef> sel;
    for (ObjRef r : m_sel) {
        // References in the moved band follow it and references in the target band take its old
        // place, which matches the move exactly for a step of one.
        if (r.band == band) r.band = to;
        else if (r.band == to) r.band = band;
        sel << r;
    }
    if (commit(QStringLiteral("调整区域顺序"), t, sel).isEmpty()) setCurrentBand(to);
}

void DesignModel::bringForward()
{
    if (m_sel.isEmpty()) return;
    ReportTemplate t = m_t;
    QList<ObjRef> sel = m_sel;
    std::sort(sel.begin(), sel.end());
    QList<ObjRef> after;
    // From the last: each one moves past the next object that is not selected.
    for (auto it = sel.rbegin(); it != sel.rend(); ++it) {
        QList<ReportObject> &objs = t.bands[it->band].objects;
        ObjRef r = *it;
        if (r.index + 1 < objs.size() && !sel.contains(ObjRef{r.band, r.index + 1})
            && !after.contains(ObjRef{r.band, r.index + 1})) {
            objs.move(r.index, r.index + 1);
            ++r.index;
        }
        after << r;
    }
    commit(QStringLiteral("上移一层"), t, after);
}

void DesignModel::sendBackward()
{
    if (m_sel.isEmpty()) return;
    ReportTemplate t = m_t;
    QList<ObjRef> sel = m_sel;
    std::sort(sel.begin(), sel.end());
    QList<ObjRef> after;
    // Mirror of bringForward, working from the first: each selected object moves one place toward
    // index 0 unless that place is selected or taken. With 0 and 2 selected, 0 stays and 2 becomes
    // 1.
    for (const ObjRef &s : sel) {
        QList<ReportObject> &objs = t.bands[s.band].objects;
        ObjRef r = s;
        if (r.index > 0 && !sel.contains(ObjRef{r.band, r.index - 1}) && !after.contains(ObjRef{r.band, r.index - 1})) {
            objs.move(r.index, r.index - 1);
            --r.index;
        }
        after << r;
    }
    commit(QStringLiteral("下移一层"), t, after);
}

QByteArray DesignModel::copySelection() const
{
    ReportTemplate clip;
    ReportBand b;
    b.kind = BandKind::ReportTitle;
    // The clipboard is a template of its own, with one report-title band holding copies of the
    // selected objects in selection order; an empty selection gives empty data.
    for (const ObjRef &r : m_sel) b.objects << object(r);
    if (b.objects.isEmpty()) return {};
    clip.bands << b;
    return clip.toXml();
}

QString DesignModel::paste(const QByteArray &data, int band)
{
    // Empty data is ignored; the target band must exist.
    if (data.isEmpty()) return {};
    if (band < 0 || band >= m_t.bands.size()) return QStringLiteral("请先选择要粘贴到的区域。");
    ReportTemplate clip;
    try {
        // Any parse failure, such as text that is not a template, gives the same message.
        clip = ReportTemplate::parse(data, QStringLiteral("clipboard"));
    } catch (const ReportError &) {
        return QStringLiteral("剪贴板中没有可以粘贴的报表对象。");
    }
    ReportTemplate t = m_t;
    QList<ObjRef> sel;
    // Objects from every band of the clipboard go into the one target band, in order, and each is
    // selected afterwards.
    for (const ReportBand &cb : clip.bands)
        for (ReportObject o : cb.objects) {
            // Pasted onto the same place of the same band: shifted so it shows.
            bool same = false;
            // The check runs against the band as it grows, so pasting the same data twice shifts
            // the second copy by 2 mm; the shift is applied once and not repeated until a free
            // place is found.
            for (const ReportObject &e : t.bands[band].objects)
                same |= e.kind == o.kind && e.rect == o.rect && e.line == o.line;
            if (same) {
                o.rect.translate(2, 2);
                o.line.translate(2, 2);
            }
            t.bands[band].objects << o;
            sel << ObjRef{band, int(t.bands[band].objects.size()) - 1};
        }
    // A clipboard template without objects adds no step.
    if (sel.isEmpty()) return {};
    return commit(QStringLiteral("粘贴"), t, sel);
}

namespace {
// A name a text can hold as "[name]": not empty, and none of the characters
// that make it a field, a sum or a system field.
QString badVariableName(const QString &n)
{
    if (n.isEmpty()) return QStringLiteral("变量名称不能为空。");
    // Empty is checked first; any of these six characters refuses the name.
    for (QChar c : QStringLiteral("[].()#"))
        if (n.contains(c)) return QStringLiteral("变量名称不能包含 [ ] . ( ) #。");
    return {};
}
} // namespace

QString DesignModel::addVariable(const QString &name, const QString &value)
{
    const QString n = name.trimmed();
    if (const QString bad = badVariableName(n); !bad.isEmpty()) return bad;
    // Names compare case-insensitively, so Total and total count as the same name.
    for (const auto &v : m_t.variables)
        if (v.first.compare(n, Qt::CaseInsensitive) == 0) return QStringLiteral("变量“%1”已经存在。").arg(n);
    ReportTemplate t = m_t;
    // The value is kept as given, untrimmed, and the new variable goes last.
    t.variables.append({n, value});
    return commit(QStringLiteral("增加变量"), t, m_sel);
}

QString DesignModel::renameVariable(int i, const QString &name)
{
    if (i < 0 || i >= m_t.variables.size()) return {};
    const QString n = name.trimmed();
    if (const QString bad = badVariableName(n); !bad.isEmpty()) return bad;
    // The variable's own entry is skipped, so changing only the case of its name is allowed.
    for (int j = 0; j < m_t.variables.size(); ++j)
        if (j != i && m_t.variables[j].first.compare(n, Qt::CaseInsensitive) == 0)
            return QStringLiteral("变量“%1”已经存在。").arg(n);
    ReportTemplate t = m_t;
    t.variables[i].first = n;
    return commit(QStringLiteral("变量改名"), t, m_sel);
}

QString DesignModel::setVariableValue(int i, const QString &value)
{
    // An unchanged value adds no undo step.
    if (i < 0 || i >= m_t.variables.size() || m_t.variables[i].second == value) return {};
    ReportTemplate t = m_t;
    t.variables[i].second = value;
    return commit(QStringLiteral("修改变量"), t, m_sel);
}

void DesignModel::deleteVariable(int i)
{
    if (i < 0 || i >= m_t.variables.size()) return;
    ReportTemplate t = m_t;
    t.variables.removeAt(i);
    commit(QStringLiteral("删除变量"), t, m_sel);
}

ReportTemplate readTemplateFile(const QString &path)
{
    Report rep;
    rep.loadFromFile(path);
    // The template returned is the one Report holds after loading the file.
    return rep.templ();
}

QString writeTemplateFile(const QString &path, const ReportTemplate &t)
{
    QDir().mkpath(QFileInfo(path).absolutePath()); // a built-in layout saved where no template folder is yet
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("无法保存报表文件：%1（%2）").arg(QDir::toNativeSeparators(path), f.errorString());
    const QByteArray data = t.toXml();
    // A short write and a failed commit both report the save file's errorString with the native
    // path.
    if (f.write(data) != data.size() || !f.commit())
        return QStringLiteral("无法保存报表文件：%1（%2）").arg(QDir::toNativeSeparators(path), f.errorString());
    return {};
}
