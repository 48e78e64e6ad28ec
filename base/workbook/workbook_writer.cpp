/*
 * Turns an ExportGrid into an .xlsx or .xls file. makePlan chooses the shown columns, their number
 * formats, widths, band runs and whether a footer row exists; cellFor and footerFor turn each grid
 * value or footer into a typed cell. writeXlsx, through libxlsxwriter, or writeXls then lays out
 * the band row, caption row, data rows and footer row from that plan. exportWith builds the plan
 * with the row and column bounds of the chosen format, writes a part file beside the target and
 * renames it over the target, removing the part on any failure.
 */
#include "base/workbook/workbook_writer.h"
#include "base/workbook/export_plan.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <xlsxwriter.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace Workbook {

namespace detail {

namespace {

[[noreturn]] void fail(ErrorKind k) { throw Error(k, errorMessage(k)); }

// Width of a text in character cells: CJK characters take two.
int textWidth(const QString &s)
{
    int w = 0;
    // Counts UTF-16 units, so "ab" is 2 and "合计" is 4.
    for (const QChar ch : s) w += ch.unicode() >= 0x2E80 ? 2 : 1;
    return w;
}

// Used only to measure texts when fitting widths.
QString displayText(const CellOut &c)
{
    switch (c.type) {
    case CellOut::Text: return c.text;
    case CellOut::Number: return numberText(c.num);
    case CellOut::Bool: return QStringLiteral("FALSE");
    case CellOut::Empty: break;
    }
    return {};
}

QString digitsFormat(int decimals, bool thousands)
{
    // For example (2, true) gives "#,##0.00", (0, false) gives "0", (-1, true) keeps up to ten
    // decimals, and (-1, false) gives an empty string, meaning General.
    if (decimals < 0) return thousands ? QStringLiteral("#,##0.##########") : QString();
    return QString::fromLatin1(thousands ? "#,##0" : "0") +
           (decimals > 0 ? QLatin1Char('.') + QString(std::min(decimals, 15), u'0') : QString());
}

// A footer figure's format: its prefix as quoted literal text before the
// digits ("General" when the figure has no fixed decimals).
QString footerFormat(const ColumnExtras &c)
{
    QString digits = digitsFormat(c.footerDecimals, c.footerThousands);
    QString prefix = c.footerPrefix;
    // Quotes are removed because one would end the quoted literal early.
    prefix.remove(QLatin1Char('"'));
    if (prefix.isEmpty()) return digits;
    if (digits.isEmpty()) digits = QStringLiteral("General");
    // Prefix "Sum " with decimals -1 and no thousands gives "\"Sum \"General".
    return QLatin1Char('"') + prefix + QLatin1Char('"') + digits;
}

QString sheetNameOf(const QString &name)
{
    QString s;
    for (const QChar ch : name)
        if (!QStringLiteral("[]:*?/\\").contains(ch) && ch.unicode() >= 0x20) s += ch;
    s = storedText(s.trimmed(), 31);
    while (s.startsWith(QLatin1Char('\''))) s.remove(0, 1);
    while (s.endsWith(QLatin1Char('\''))) s.chop(1);
    // A name that ends up empty falls back to "Sheet1".
    return s.isEmpty() ? QStringLiteral("Sheet1") : s;
}

} // namespace

QString storedText(const QString &s, qsizetype maxUnits)
{
    QString out;
    out.reserve(std::min(s.size(), maxUnits));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (ch.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            // A pair is kept whole or not at all: with maxUnits 31 and 30 units taken, a following
            // pair is dropped and the loop stops.
            if (out.size() + 2 > maxUnits) break;
            out += ch;
            out += s[++i];
            continue;
        }
        if (out.size() + 1 > maxUnits) break;
        // A lone half takes one unit as U+FFFD, while a NUL is dropped without using one.
        if (ch.isSurrogate())
            out += QChar(QChar::ReplacementCharacter);
        else if (ch.unicode() != 0)
            out += ch;
    }
    return out;
}

double dateSerial(const QDate &d)
{
    // Before 1 March 1900 the 1900 system is one day off (its 29 February).
    if (d < QDate(1900, 3, 1)) return double(QDate(1899, 12, 31).daysTo(d));
    // For example 1900-03-01 gives 61 and 1900-01-01 gives 1, matching the days serialText reads
    // back.
    return double(QDate(1899, 12, 30).daysTo(d));
}

Plan makePlan(const ExportGrid &g, const QVector<ColumnExtras> &extras, int maxRows, int maxColumns)
{
    Plan p;
    p.sheetName = sheetNameOf(g.sheetName);
    for (int i = 0; i < g.columns.size(); ++i) {
        const ExportColumn &c = g.columns[i];
        if (!c.visible) continue;
        ColumnPlan cp;
        cp.col = &c;
        // Extras are matched by grid column index, not by shown position.
        cp.extras = i < extras.size() ? &extras[i] : nullptr;
        cp.index = i;
        switch (c.kind) {
        case ExportColumn::Kind::Number:
            // A Number column with negative decimals keeps the General format.
            if (c.decimals >= 0) cp.numFormat = digitsFormat(c.decimals, c.thousands);
            break;
        case ExportColumn::Kind::Date: cp.numFormat = QStringLiteral("yyyy-mm-dd"); break;
        case ExportColumn::Kind::DateTime: cp.numFormat = QStringLiteral("yyyy-mm-dd hh:mm:ss"); break;
        default: break;
        }
        const ColumnExtras *x = cp.extras;
        if (!c.footer.isEmpty() || (x && x->footerValue)) p.hasFooter = true;
        if (x && x->footerValue) cp.footFormat = footerFormat(*x);
        if (x && !x->band.isEmpty()) {
            const int at = int(p.cols.size());
            // Runs are built in plan indexes, so a hidden column between two columns of the same
            // band does not split them; a different caption or a column without a band starts a
            // new run.
            if (!p.bands.isEmpty() && p.bands.last().last == at - 1 && p.bands.last().caption == x->band)
                p.bands.last().last = at;
            else
                p.bands.append({at, at, x->band});
        }
        p.cols.append(cp);
    }
    p.headRows = p.bands.isEmpty() ? 1 : 2;
    // The +1 reserves a footer row even when there is none: for .xls, with 65536 rows and a band
    // row, at most 65533 data rows pass, since 65533 + 2 + 1 = 65536.
    if (g.rowCount < 0 || qint64(g.rowCount) + p.headRows + 1 > maxRows || p.cols.size() > maxColumns)
        fail(ErrorKind::TooManyRows);
    p.sheetRows = p.headRows + g.rowCount + (p.hasFooter ? 1 : 0);

    // Widths: given, or fitted to the caption, the footer and the first rows.
    const int sample = std::min(g.rowCount, 500);
    for (ColumnPlan &cp : p.cols) {
        if (cp.col->width > 0) {
            cp.width = cp.col->width;
            continue;
        }
        int w = std::max(textWidth(cp.col->caption), textWidth(cp.col->footer));
        if (cp.extras && cp.extras->footerValue)
            w = std::max(w, textWidth(cp.extras->footerPrefix + numberText(*cp.extras->footerValue)) + 3);
        // The loop is skipped when the grid has no value function.
        for (int r = 0; r < sample && g.value; ++r) w = std::max(w, textWidth(displayText(cellFor(cp, g.value(r, cp.index)))));
        if (cp.col->kind == ExportColumn::Kind::Date) w = std::max(w, 10);
        if (cp.col->kind == ExportColumn::Kind::DateTime) w = std::max(w, 19);
        // Two characters of margin, kept within 6..60: a fitted 3 becomes 6 and 70 becomes 60,
        // while a Date column captioned "日期" (4) is raised to 10 and ends at 12.
        cp.width = std::clamp(w + 2, 6, 60);
    }
    return p;
}

CellOut cellFor(const ColumnPlan &c, const QVariant &v)
{
    CellOut out;
    // Null and invalid values give an empty cell, as does empty text below.
    if (v.isNull() || !v.isValid()) return out;
    const int type = v.metaType().id();
    const bool isText = type == QMetaType::QString || type == QMetaType::QByteArray;
    const QString text = isText ? v.toString() : QString();
    if (isText && text.isEmpty()) return out;

    switch (c.col->kind) {
    case ExportColumn::Kind::Number: {
        bool ok = false;
        // Text is trimmed before parsing, so " 12.5 " becomes 12.5; unparsable text or an infinite
        // result falls through to a text cell.
        const double d = isText ? text.trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (ok && std::isfinite(d)) {
            out.type = CellOut::Number;
            out.num = d;
            return out;
        }
        break;
    }
    case ExportColumn::Kind::Date:
    case ExportColumn::Kind::DateTime: {
        QDateTime dt;
        if (type == QMetaType::QDate) dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (type == QMetaType::QDateTime) dt = v.toDateTime();
        else if (isText) {
            const QString t = text.trimmed();
            // A 10-character text is a date at midnight; a longer one needs a space or 'T' at
            // position 10 and a valid time in the next 8 characters, and anything after those is
            // ignored.
            const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
            QTime tm(0, 0);
            if (t.size() > 10) tm = QTime::fromString(t.mid(11, 8), QStringLiteral("hh:mm:ss"));
            if (d.isValid() && tm.isValid() && (t.size() == 10 || t[10] == u' ' || t[10] == u'T')) dt = QDateTime(d, tm);
        }
        // Years outside 1900..9999 fall through to a text cell.
        if (dt.isValid() && dt.date().year() >= 1900 && dt.date().year() <= 9999) {
            out.type = CellOut::Number;
            // The time becomes a fraction of a day: 18:00:00 adds 0.75.
            out.num = dateSerial(dt.date()) + double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
            return out;
        }
        break;
    }
    case ExportColumn::Kind::Boolean: {
        if (type == QMetaType::Bool) {
            out.type = CellOut::Bool;
            out.num = v.toBool() ? 1 : 0;
            return out;
        }
        const QString t = text.trimmed().toLower();
        // Other texts such as "yes" stay text, while a non-text value that converts to double
        // becomes true when it is nonzero.
        if (t == u"true" || t == u"1" || t == u"false" || t == u"0" || (!isText && v.canConvert<double>())) {
            out.type = CellOut::Bool;
            out.num = (t == u"true" || t == u"1" || (!isText && v.toDouble() != 0)) ? 1 : 0;
            return out;
        }
        break;
    }
    case ExportColumn::Kind::Text: break;
    }
    out.type = CellOut::Text;
    // Doubles go through numberText, so 3.0 becomes the text "3".
    out.text = isText ? text : (type == QMetaType::Double || type == QMetaType::Float ? numberText(v.toDouble()) : v.toString());
    if (out.text.isEmpty()) out.type = CellOut::Empty;
    return out;
}

CellOut footerFor(const ColumnPlan &c)
{
    // A finite figure wins over the footer text; a non-finite one falls back to that text.
    if (c.extras && c.extras->footerValue && std::isfinite(*c.extras->footerValue)) {
        CellOut out;
        out.type = CellOut::Number;
        out.num = *c.extras->footerValue;
        return out;
    }
    if (c.col->footer.isEmpty()) return {};
    // In a Number column footer text that parses, such as "100", becomes a number cell; anything
    // else stays text.
    if (c.col->kind == ExportColumn::Kind::Number) return cellFor(c, c.col->footer);
    CellOut out;
    out.type = CellOut::Text;
    out.text = c.col->footer;
    return out;
}

} // namespace detail

using namespace detail;

ExportGrid gridFromModel(const QAbstractItemModel *model, QVector<ExportColumn> columns, const QVector<int> &modelColumns)
{
    ExportGrid g;
    QVector<int> map = modelColumns;
    // Columns beyond modelColumns map to the model column of the same index.
    for (int i = map.size(); i < columns.size(); ++i) map.append(i);
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].caption.isEmpty())
            columns[i].caption = model->headerData(map[i], Qt::Horizontal, Qt::DisplayRole).toString();
    g.columns = std::move(columns);
    g.rowCount = model->rowCount();
    // The function keeps the model pointer, so the model must outlive every call to g.value.
    g.value = [model, map](int row, int col) {
        const QModelIndex idx = model->index(row, map[col]);
        QVariant v = model->data(idx, Qt::EditRole);
        // DisplayRole is used only when EditRole gives an invalid value.
        if (!v.isValid()) v = model->data(idx, Qt::DisplayRole);
        return v;
    };
    return g;
}

ExportFormat exportFormatFor(const QString &path)
{
    // Only an "xls" suffix, in any case, selects .xls; every other suffix, and none at all, gives
    // .xlsx.
    return QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0 ? ExportFormat::Xls
                                                                                            : ExportFormat::Xlsx;
}

namespace {

lxw_format *xlsxFormat(lxw_workbook *wb, const ColumnPlan &c, bool bold, bool withNumFormat)
{
    lxw_format *f = workbook_add_format(wb);
    if (bold) format_set_bold(f);
    if (withNumFormat && !c.numFormat.isEmpty()) format_set_num_format(f, c.numFormat.toUtf8().constData());
    const Qt::Alignment h = c.col->alignment & Qt::AlignHorizontal_Mask;
    // Center wins over right and right over left; with no horizontal flag the format keeps its
    // default alignment.
    if (h & Qt::AlignHCenter) format_set_align(f, LXW_ALIGN_CENTER);
    else if (h & Qt::AlignRight) format_set_align(f, LXW_ALIGN_RIGHT);
    else if (h & Qt::AlignLeft) format_set_align(f, LXW_ALIGN_LEFT);
    return f;
}

// A text that reads as the escape of a character (_x000D_) is kept as
// written by escaping its underscore; the escape counts towards the length.
QByteArray xlsxText(const QString &s)
{
    if (!s.contains(QLatin1String("_x"))) return storedText(s).toUtf8();
    QString out;
    out.reserve(s.size() + 16);
    for (qsizetype i = 0; i < s.size(); ++i) {
        // "_x" plus four hex digits and "_" gets "_x005F" put before it, so "_x000D_" is written
        // as "_x005F_x000D_" and reads back unchanged.
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_' &&
            std::all_of(s.constBegin() + i + 2, s.constBegin() + i + 6,
                        [](QChar c) { return c.unicode() < 0x80 && isxdigit(c.unicode()); }))
            out += QLatin1String("_x005F");
        out += s[i];
    }
    // The length limit is applied after escaping, so escapes use up units.
    return storedText(out).toUtf8();
}

void writeXlsx(const QString &path, const ExportGrid &g, const Plan &plan)
{
    // tmpDir must stay alive until workbook_close, because opts.tmpdir points into it.
    QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options opts{};
    opts.constant_memory = LXW_TRUE; // rows go out as they are written
    opts.tmpdir = tmpDir.data();
    lxw_workbook *wb = workbook_new_opt(QFile::encodeName(path).constData(), &opts);
    if (!wb) fail(ErrorKind::WriteFailed);
    lxw_worksheet *ws = workbook_add_worksheet(wb, plan.sheetName.toUtf8().constData());
    if (!ws) {
        // Closing before failing releases the workbook.
        workbook_close(wb);
        fail(ErrorKind::WriteFailed);
    }
    struct Fmts { lxw_format *head, *body, *foot; };
    QVector<Fmts> fmts;
    for (int c = 0; c < plan.cols.size(); ++c) {
        const ColumnPlan &cp = plan.cols[c];
        // Each column gets a bold caption format without a number format, a body format with one,
        // and a bold footer format whose number format is replaced by the figure's format when
        // there is one.
        lxw_format *foot = xlsxFormat(wb, cp, true, true);
        if (!cp.footFormat.isEmpty()) format_set_num_format(foot, cp.footFormat.toUtf8().constData());
        fmts.append({xlsxFormat(wb, cp, true, false), xlsxFormat(wb, cp, false, true), foot});
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), cp.width, nullptr);
    }
    lxw_format *bandFmt = nullptr;
    if (!plan.bands.isEmpty()) {
        bandFmt = workbook_add_format(wb);
        format_set_bold(bandFmt);
        format_set_align(bandFmt, LXW_ALIGN_CENTER);
    }

    lxw_error err = LXW_NO_ERROR;
    // Only the first error is kept; writing goes on so the workbook is still closed before
    // failing.
    auto put = [&](lxw_row_t r, lxw_col_t c, const CellOut &cell, lxw_format *f) {
        lxw_error e = LXW_NO_ERROR;
        switch (cell.type) {
        case CellOut::Text: e = worksheet_write_string(ws, r, c, xlsxText(cell.text).constData(), f); break;
        case CellOut::Number: e = worksheet_write_number(ws, r, c, cell.num, f); break;
        case CellOut::Bool: e = worksheet_write_boolean(ws, r, c, cell.num != 0, f); break;
        case CellOut::Empty: break;
        }
        if (e != LXW_NO_ERROR && err == LXW_NO_ERROR) err = e;
    };
    // Constant-memory mode writes in row order, so the band row, captions, data and footer are
    // written top to bottom.
    for (const Plan::Band &b : plan.bands) {
        const QByteArray text = xlsxText(b.caption);
        // A band over one column is a plain cell, since a merge needs at least two cells.
        const lxw_error e = b.first == b.last
                                ? worksheet_write_string(ws, 0, lxw_col_t(b.first), text.constData(), bandFmt)
                                : worksheet_merge_range(ws, 0, lxw_col_t(b.first), 0, lxw_col_t(b.last), text.constData(), bandFmt);
        if (e != LXW_NO_ERROR && err == LXW_NO_ERROR) err = e;
    }
    // The caption row is 0 without bands and 1 with them.
    const int head = plan.headRows - 1;
    for (int c = 0; c < plan.cols.size(); ++c) {
        CellOut h;
        h.type = CellOut::Text;
        h.text = plan.cols[c].col->caption;
        // Empty captions leave their cell blank.
        if (!h.text.isEmpty()) put(lxw_row_t(head), lxw_col_t(c), h, fmts[c].head);
    }
    for (int r = 0; r < g.rowCount; ++r)
        for (int c = 0; c < plan.cols.size(); ++c)
            put(lxw_row_t(r + plan.headRows), lxw_col_t(c), cellFor(plan.cols[c], g.value(r, plan.cols[c].index)), fmts[c].body);
    if (plan.hasFooter)
        for (int c = 0; c < plan.cols.size(); ++c)
            put(lxw_row_t(g.rowCount + plan.headRows), lxw_col_t(c), footerFor(plan.cols[c]), fmts[c].foot);
    const lxw_error closed = workbook_close(wb);
    // The workbook is closed even after an earlier error, and either failure becomes WriteFailed.
    if (err != LXW_NO_ERROR || closed != LXW_NO_ERROR) fail(ErrorKind::WriteFailed);
}

} // namespace

// The format follows the path's suffix.
void exportGrid(const QString &path, const ExportGrid &grid) { exportGrid(path, grid, exportFormatFor(path)); }

namespace {
void exportWith(const QString &path, const ExportGrid &grid, const QVector<ColumnExtras> &extras, ExportFormat format)
{
    // .xls is bounded at 65536 rows by 256 columns; .xlsx uses libxlsxwriter's own maxima.
    const Plan plan = format == ExportFormat::Xls ? makePlan(grid, extras, 65536, 256)
                                                  : makePlan(grid, extras, LXW_ROW_MAX, LXW_COL_MAX);
    // Written beside the target, then moved over it.
    const QFileInfo target(path);
    // The part file sits in the target's folder, so the rename stays within one file system.
    const QString tmp = target.absolutePath() + QStringLiteral("/.~") + target.fileName() + QStringLiteral(".part");
    // Clears a part left over from an earlier failed export.
    QFile::remove(tmp);
    try {
        if (format == ExportFormat::Xls)
            writeXls(tmp, grid, plan);
        else
            writeXlsx(tmp, grid, plan);
    } catch (...) {
        // The part is removed and the original Error is rethrown unchanged.
        QFile::remove(tmp);
        throw;
    }
    std::error_code ec;
    // std::filesystem::rename replaces an existing target file.
    std::filesystem::rename(std::filesystem::path(tmp.toStdU16String()), std::filesystem::path(path.toStdU16String()), ec);
    if (ec) {
        QFile::remove(tmp);
        fail(ErrorKind::WriteFailed);
    }
}
} // namespace

// Without extras there are no bands and no footer figures.
void exportGrid(const QString &path, const ExportGrid &grid, ExportFormat format) { exportWith(path, grid, {}, format); }

void exportGrid(const QString &path, const ExportGrid &grid, const QVector<ColumnExtras> &extras)
{
    exportWith(path, grid, extras, exportFormatFor(path));
}

} // namespace Workbook
