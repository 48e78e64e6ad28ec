// Lays a report out into pages: bands in their order, the data band once per
// row with its groups, page breaks with the page and column bands, and the
// values of the text objects.
#include "printing/report.h"
#include "printing/report_text.h"

#include "base/clock.h"
#include "books/data_module.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace {

// Where a text is being filled: the current data row and the rows that sums
// and counts run over.
struct Scope {
    // The data row that field reads and #line use; -1 outside the data band, where master fields
    // read the first filled row.
    int row = -1;
    // The rows that sum and count run over for the master dataset; aggregate falls back to all
    // rows when this is null.
    const QList<int> *rows = nullptr;
};

// Builds one PreparedReport from a Report in a single pass. run starts the first page, which
// places the page header, the report title and the column header; it then places each data row
// with its group headers and footers, and finally the summary. Whenever put finds that a band does
// not fit, newPage closes the page with its column and page footers and opens the next one. m_y is
// the top of the next band on the current page, and m_pageRows collects the data rows on that page
// for the column footer's sums.
class Layouter {
public:
    // totalPages is 0 on the first pass, while #pages is not yet known.
    Layouter(const Report &r, int totalPages) : m_r(r), m_t(r.templ()), m_totalPages(totalPages)
    {
        m_master = m_t.band(BandKind::MasterData);
        if (m_master) {
            m_rows = m_r.datasetRows(m_master->dataset);
            // A positive row count set on the Report overrides the band's own.
            m_rowsPerPage = m_r.rowsPerPage() > 0 ? m_r.rowsPerPage() : m_master->rowsPerPage;
        }
        m_groupHeaders = m_t.bandsOf(BandKind::GroupHeader);
        for (const ReportBand *h : m_groupHeaders) {
            const ReportBand *footer = nullptr;
            // When several group footers share a header's condition, the last one wins; a header
            // without a matching footer gets null.
            for (const ReportBand *f : m_t.bandsOf(BandKind::GroupFooter))
                if (f->condition == h->condition) footer = f;
            m_groupFooters.append(footer);
        }
        for (int i = 0; i < m_rows.rowCount(); ++i) m_allRows.append(i);
        m_blank.resize(m_rows.rowCount());
        int line = 0;
        m_lineNo.resize(m_rows.rowCount());
        // A row is blank when every column's text is empty. Blank rows get line number 0, while
        // filled rows are numbered 1, 2, ... in order; e.g. rows filled, blank, filled get 1, 0,
        // 2.
        for (int i = 0; i < m_rows.rowCount(); ++i) {
            bool blank = true;
            for (int c = 0; c < m_rows.colCount() && blank; ++c)
                if (!m_rows.text(i, c).isEmpty()) blank = false;
            m_blank[i] = blank;
            m_lineNo[i] = blank ? 0 : ++line;
            if (!blank && m_firstFilled < 0) m_firstFilled = i;
        }
        // If every row is blank, fields outside the data band read row 0; with no rows at all it
        // stays -1 and they read empty.
        if (m_firstFilled < 0 && m_rows.rowCount() > 0) m_firstFilled = 0;
    }

    PreparedReport run()
    {
        // The title has no row, so master fields in it read the first filled row.
        m_out.title = expand(m_t.title, {-1, &m_allRows}, QString());
        startPage();
        if (m_master) runData();
        // Also covers templates without a master band, so the summary's pages never reserve room
        // for a column footer.
        m_dataDone = true;
        // The summary is not data, so no column footer room is reserved for it; its sums run over
        // all rows.
        if (const ReportBand *s = m_t.band(BandKind::ReportSummary)) put(*s, {-1, &m_allRows}, false);
        // Only the last page is closed here; newPage closes the earlier ones.
        finishPage();
        return m_out;
    }

private:
    // ---- pages --------------------------------------------------------------

    double bottomLimit() const
    {
        // A roll template has no page bottom, so bands never move to a new page.
        if (m_t.roll) return 1e12;
        double b = m_t.height - m_t.margins.bottom();
        // Bands must end above the page footer, which finishPage pins to the page's bottom.
        if (const ReportBand *pf = m_t.band(BandKind::PageFooter)) b -= pf->height;
        return b;
    }

    double columnFooterHeight() const
    {
        const ReportBand *cf = m_t.band(BandKind::ColumnFooter);
        // Room for the column footer is kept only while data rows are still being placed.
        return (cf && m_master && !m_dataDone) ? cf->height : 0;
    }

    void startPage()
    {
        PreparedPage p;
        p.size = QSizeF(m_t.width, m_t.height);
        m_out.pages.append(p);
        m_y = m_t.margins.top();
        m_column = 0;
        m_pageRows.clear();
        m_pageHasBody = false;
        m_columnFooterDone = false;
        if (const ReportBand *ph = m_t.band(BandKind::PageHeader)) place(*ph, {-1, &m_allRows}, measure(*ph, {}));
        // The report title goes only on the first page, below the page header.
        if (m_out.pages.size() == 1)
            if (const ReportBand *rt = m_t.band(BandKind::ReportTitle)) place(*rt, {-1, &m_allRows}, measure(*rt, {}));
        if (m_master && !m_dataDone)
            if (const ReportBand *ch = m_t.band(BandKind::ColumnHeader)) place(*ch, {-1, &m_allRows}, measure(*ch, {}));
    }

    void placeColumnFooter()
    {
        // Pages after the data (a summary that moved on) have no column footer.
        if (m_columnFooterDone || !m_master || (m_dataDone && m_pageRows.isEmpty())) return;
        // runData places the column footer and finishPage calls this again, so the flag keeps it
        // to one per page.
        m_columnFooterDone = true;
        // Its sums and counts run only over the data rows placed on this page.
        if (const ReportBand *cf = m_t.band(BandKind::ColumnFooter)) place(*cf, {-1, &m_pageRows}, measure(*cf, {}));
    }

    void finishPage()
    {
        placeColumnFooter();
        if (const ReportBand *pf = m_t.band(BandKind::PageFooter)) {
            // On paged templates the page footer sits on the bottom margin; on a roll it follows
            // the content.
            if (!m_t.roll) m_y = m_t.height - m_t.margins.bottom() - pf->height;
            place(*pf, {-1, &m_allRows}, measure(*pf, {}));
        }
        // A roll page is cut to the content's height plus the bottom margin.
        if (m_t.roll) m_out.pages.last().size = QSizeF(m_t.width, m_y + m_t.margins.bottom());
    }

    void newPage()
    {
        finishPage();
        startPage();
    }

    // Puts a band below what is on the page, starting a new page when it does not fit.
    // A data row joins the rows of the page it lands on.
    void put(const ReportBand &b, Scope s, bool inData, int dataRow = -1)
    {
        // Only data rows of a band with several columns go across the page; headers, footers and
        // the summary always span the full width.
        if (dataRow >= 0 && b.columns > 1) {
            putInColumn(b, s, dataRow);
            return;
        }
        m_column = 0; // whatever follows a line of columns starts below it
        double h = measure(b, s);
        const double reserve = inData ? columnFooterHeight() : 0;
        // A break happens only when the page already has body content, so an oversized band on a
        // fresh page is placed instead of opening empty pages forever; the 1e-6 allowance stops
        // rounding from forcing a break.
        if (m_pageHasBody && m_y + h + reserve > bottomLimit() + 1e-6) newPage();
        // A band that cannot fit even on a page of its own is cut at the page's end.
        if (!m_t.roll && m_y + h + reserve > bottomLimit()) h = qMax(b.height, bottomLimit() - reserve - m_y);
        // Added after any break, so the row counts for the page it actually lands on.
        if (dataRow >= 0) m_pageRows.append(dataRow);
        place(b, s, h);
        m_pageHasBody = true;
    }

    // A data row of a band laid out in columns: the rows go across the page,
    // one per column, and the next line starts below the tallest of the line.
    void putInColumn(const ReportBand &b, Scope s, int dataRow)
    {
        double h = measure(b, s);
        const double reserve = columnFooterHeight();
        // Only the first column of a line can start a new page; the later ones share the line's
        // top.
        if (m_column == 0) {
            if (m_pageHasBody && m_y + h + reserve > bottomLimit() + 1e-6) newPage();
            m_lineTop = m_y;
            m_lineHeight = 0;
        }
        if (!m_t.roll && m_lineTop + h + reserve > bottomLimit()) h = qMax(b.height, bottomLimit() - reserve - m_lineTop);
        m_pageRows.append(dataRow);
        const double body = m_t.width - m_t.margins.left() - m_t.margins.right();
        m_y = m_lineTop;
        // Column k is shifted right by k column steps of the body width between the margins.
        place(b, s, h, m_column * b.columnStep(body));
        m_lineHeight = qMax(m_lineHeight, h);
        // The next band starts below the tallest row of the line so far; e.g. rows 12 and 18 mm
        // high leave m_y 18 mm below the line's top.
        m_y = m_lineTop + m_lineHeight;
        m_pageHasBody = true;
        m_column = (m_column + 1) % b.columns;
    }

    // ---- data ---------------------------------------------------------------

    QString groupKey(int level, int row) const
    {
        // A group's key is its header's condition evaluated on the row, with all rows as the
        // aggregate scope.
        return evalExpr(m_groupHeaders[level]->condition, {row, &m_allRows});
    }

    void runData()
    {
        const int levels = m_groupHeaders.size();
        QList<QList<int>> groupRows(levels);
        QStringList keys(levels);
        for (int i = 0; i < m_rows.rowCount(); ++i) {
            // The page breaks before the row that would exceed the limit, ahead of any group
            // header for that row.
            if (m_rowsPerPage > 0 && m_pageRows.size() >= m_rowsPerPage) newPage();
            // changed becomes the outermost level whose key differs from the previous row's, or
            // levels when none does; the first row counts as a change at level 0. E.g. keys (A,X)
            // followed by (A,Y) give 1.
            int changed = levels;
            for (int l = 0; l < levels; ++l) {
                const QString k = groupKey(l, i);
                if (i == 0 || k != keys[l]) {
                    changed = l;
                    break;
                }
            }
            if (changed < levels) {
                // Footers of the changed level and all inner levels close, innermost first,
                // reading the previous row and summing their own group's rows.
                if (i > 0)
                    for (int l = levels - 1; l >= changed; --l)
                        if (m_groupFooters[l]) put(*m_groupFooters[l], {i - 1, &groupRows[l]}, true);
                // Headers reopen outermost first; inner groups restart even when their own keys
                // are unchanged.
                for (int l = changed; l < levels; ++l) {
                    keys[l] = groupKey(l, i);
                    groupRows[l].clear();
                    put(*m_groupHeaders[l], {i, &m_allRows}, true);
                }
            }
            // Each open group collects the row for its footer's sums.
            for (int l = 0; l < levels; ++l) groupRows[l].append(i);
            put(*m_master, {i, &m_allRows}, true, i);
        }
        const int last = m_rows.rowCount() - 1;
        // After the last row every group footer is placed, innermost first.
        if (last >= 0)
            for (int l = levels - 1; l >= 0; --l)
                if (m_groupFooters[l]) put(*m_groupFooters[l], {last, &groupRows[l]}, true);
        // The column footer is placed on the last data page before m_dataDone drops its reserve
        // and keeps later pages from getting one.
        placeColumnFooter();
        m_dataDone = true;
    }

    // ---- values -------------------------------------------------------------

    QString field(const QString &ds, const QString &name, int row) const
    {
        // Master fields read the cached rows; any other dataset is fetched by name on each read
        // and gives only its first row.
        const bool isMaster = m_master && ds.compare(m_master->dataset, Qt::CaseInsensitive) == 0;
        if (isMaster) {
            // Outside the data band a field reads the first row that is not blank.
            if (row < 0) row = m_firstFilled;
            const int c = m_rows.col(name);
            if (c < 0 || row < 0 || row >= m_rows.rowCount()) return {};
            return m_rows.text(row, c);
        }
        const ResultSet rs = m_r.datasetRows(ds);
        const int c = rs.col(name);
        if (c < 0 || rs.isEmpty()) return {};
        return rs.text(0, c);
    }

    QString aggregate(const QString &fn, const QString &arg, const Scope &s) const
    {
        // arg is dataset.field or a dataset alone; e.g. count(ds) counts rows, while
        // sum(ds.amount) adds up a column.
        const int dot = arg.indexOf(QLatin1Char('.'));
        const QString ds = (dot < 0 ? arg : arg.left(dot)).trimmed();
        const QString name = dot < 0 ? QString() : arg.mid(dot + 1).trimmed();
        const bool isMaster = m_master && ds.compare(m_master->dataset, Qt::CaseInsensitive) == 0;
        QList<int> rows;
        ResultSet other;
        if (isMaster) {
            // Master aggregates use the scope's rows: a group's rows in a group footer and the
            // page's rows in the column footer. Other datasets always use all their rows.
            rows = s.rows ? *s.rows : m_allRows;
        } else {
            other = m_r.datasetRows(ds);
            for (int i = 0; i < other.rowCount(); ++i) rows.append(i);
        }
        const ResultSet &rs = isMaster ? m_rows : other;
        const int c = rs.col(name);
        if (fn == QLatin1String("count")) {
            // With a field: the rows where it is not empty (a statement's
            // entries, not the balance rows between them).
            int n = 0;
            for (int r : rows)
                if ((!isMaster || !m_blank[r]) && (name.isEmpty() || (c >= 0 && !rs.text(r, c).isEmpty()))) ++n;
            return QString::number(n);
        }
        // sum needs a known column; a text that does not parse as a number adds 0.
        if (c < 0) return {};
        double sum = 0;
        for (int r : rows) sum += rs.text(r, c).toDouble();
        return numText(sum);
    }

    QString evalExpr(const QString &raw, const Scope &s) const
    {
        const QString e = raw.trimmed();
        if (e.startsWith(QLatin1Char('#'))) {
            const QString b = e.mid(1).toLower();
            // The number of pages made so far, which is the current page.
            if (b == QLatin1String("page")) return QString::number(m_out.pages.size());
            // Empty on the first layout pass and filled on the second.
            if (b == QLatin1String("pages")) return m_totalPages > 0 ? QString::number(m_totalPages) : QString();
            if (b == QLatin1String("line"))
                return (s.row >= 0 && s.row < m_lineNo.size() && m_lineNo[s.row] > 0) ? QString::number(m_lineNo[s.row]) : QString();
            if (b == QLatin1String("date")) return todayText();
            if (b == QLatin1String("time")) return sysNow().toString(QStringLiteral("HH:mm:ss"));
            return {};
        }
        // Matches only when the whole expression is a single sum(...) or count(...) call.
        static const QRegularExpression agg(QStringLiteral("^(sum|count)\\s*\\((.*)\\)$"),
                                            QRegularExpression::CaseInsensitiveOption);
        const auto m = agg.match(e);
        if (m.hasMatch()) return aggregate(m.captured(1).toLower(), m.captured(2), s);
        // Variables come before dataset fields, so a variable named like ds.field hides the field.
        if (m_r.hasVariable(e)) return m_r.variable(e);
        const int dot = e.indexOf(QLatin1Char('.'));
        // Anything else with a dot is read as dataset.field; an expression matching nothing gives
        // empty text.
        if (dot > 0) return field(e.left(dot).trimmed(), e.mid(dot + 1).trimmed(), s.row);
        return {};
    }

    // Replaces every [expression] by its value; "[[" and "]]" give the brackets
    // themselves. Values are put in as they are and never read again.
    QString expand(const QString &src, const Scope &s, const QString &mask) const
    {
        QString out;
        out.reserve(src.size());
        for (int i = 0; i < src.size(); ++i) {
            const QChar c = src[i];
            if (c == QLatin1Char('[')) {
                if (i + 1 < src.size() && src[i + 1] == QLatin1Char('[')) {
                    out += c;
                    ++i;
                    continue;
                }
                const int end = src.indexOf(QLatin1Char(']'), i + 1);
                // An unclosed [ is copied through as plain text along with the rest.
                if (end < 0) {
                    out += src.mid(i);
                    break;
                }
                // The expression runs to the first ], so it cannot contain ] itself; its value is
                // formatted with the object's mask and never scanned again.
                out += formatReportValue(evalExpr(src.mid(i + 1, end - i - 1), s), mask);
                i = end;
            } else if (c == QLatin1Char(']') && i + 1 < src.size() && src[i + 1] == QLatin1Char(']')) {
                out += c;
                ++i;
            } else {
                out += c;
            }
        }
        // Text that grows beyond the budget raises ReportError instead of being laid out.
        if (out.size() > kReportTextBudget) throw ReportError(reportTextTooLong(src, out.size()));
        return out;
    }

    QFont fontOf(const ReportObject &o) const
    {
        // An object without its own font family or size takes the template's.
        return reportFont(o.family.isEmpty() ? m_t.fontFamily : o.family, o.fontSize > 0 ? o.fontSize : m_t.fontSize,
                          o.bold, o.italic, o.underline);
    }

    // ---- bands --------------------------------------------------------------

    double measure(const ReportBand &b, const Scope &s) const
    {
        double h = b.height;
        for (const ReportObject &o : b.objects) {
            // Only stretching text objects can make a band taller than its design height.
            if (o.kind != ReportObjectKind::Text || !o.stretch) continue;
            const QString text = expand(o.text, s, o.format);
            const double need = reportTextHeight(text, fontOf(o), o.rect.width(), o.wrap);
            // E.g. an object at top 5 with a design height of 8 that needs 20 mm makes a 10 mm
            // band 25 mm.
            h = qMax(h, o.rect.top() + qMax(o.rect.height(), need));
        }
        return h;
    }

    void place(const ReportBand &b, const Scope &s, double height, double dx = 0)
    {
        // How far the measured or cut height exceeds the design height; both put and putInColumn
        // keep it at 0 or more.
        const double grow = height - b.height;
        const QPointF origin(m_t.margins.left() + dx, m_y);
        PreparedPage &page = m_out.pages.last();
        for (const ReportObject &o : b.objects) {
            PreparedItem it;
            it.kind = o.kind;
            it.rect = o.rect.translated(origin);
            // Objects whose bottom edge touches the band's bottom within 0.01 mm grow with the
            // band, e.g. frames around a row.
            const bool atBottom = qAbs(o.rect.bottom() - b.height) < 0.01;
            if (grow > 0 && atBottom && o.kind != ReportObjectKind::Line) it.rect.setHeight(o.rect.height() + grow);
            it.line = o.line.translated(origin);
            if (grow > 0 && o.kind == ReportObjectKind::Line) {
                // A line that reaches the band's bottom follows it down.
                QLineF l = it.line;
                if (qAbs(o.line.y1() - b.height) < 0.01) l.setP1(l.p1() + QPointF(0, grow));
                if (qAbs(o.line.y2() - b.height) < 0.01) l.setP2(l.p2() + QPointF(0, grow));
                it.line = l;
            }
            it.frame = o.frame;
            it.frameWidth = o.frameWidth;
            it.color = o.color;
            it.fill = o.fill;
            it.align = o.align;
            it.wrap = o.wrap;
            it.family = o.family.isEmpty() ? m_t.fontFamily : o.family;
            it.fontSize = o.fontSize > 0 ? o.fontSize : m_t.fontSize;
            it.bold = o.bold;
            it.italic = o.italic;
            it.underline = o.underline;
            switch (o.kind) {
            case ReportObjectKind::Text:
                it.text = expand(o.text, s, o.format);
                // A stretching text away from the bottom grows to what it needs, but no further
                // than the band's bottom.
                if (o.stretch && !atBottom) {
                    const double need = reportTextHeight(it.text, fontOf(o), o.rect.width(), o.wrap);
                    it.rect.setHeight(qMin(qMax(o.rect.height(), need), qMax(o.rect.height(), height - o.rect.top())));
                }
                break;
            case ReportObjectKind::Barcode:
                it.text = expand(o.text, s, QString());
                it.barcodeType = o.barcodeType;
                it.showText = o.showText;
                break;
            case ReportObjectKind::Image: {
                it.text = expand(o.text, s, QString());
                QString path = it.text;
                // A relative image path is taken from the program folder; a missing file leaves
                // the item without an image.
                if (!path.isEmpty() && QFileInfo(path).isRelative()) path = exeDir() + path;
                if (!path.isEmpty() && QFileInfo(path).isFile()) it.image = QImage(path);
                break;
            }
            case ReportObjectKind::Line:
            case ReportObjectKind::Rect:
                break;
            }
            page.items.append(it);
        }
        // The next band starts right below this one.
        m_y += height;
    }

    const Report &m_r;
    const ReportTemplate &m_t;
    const int m_totalPages;
    const ReportBand *m_master = nullptr;
    QList<const ReportBand *> m_groupHeaders;
    QList<const ReportBand *> m_groupFooters;
    ResultSet m_rows;
    QList<int> m_allRows;
    QList<bool> m_blank;
    QList<int> m_lineNo;
    // The first filled master row, 0 when all rows are blank, and -1 when there are none.
    int m_firstFilled = -1;
    int m_rowsPerPage = 0;

    PreparedReport m_out;
    double m_y = 0;
    // The master rows placed on the current page, which the column footer aggregates over.
    QList<int> m_pageRows;
    // False until put places a band, so a page holding only its headers never breaks again.
    bool m_pageHasBody = false;
    bool m_columnFooterDone = false;
    bool m_dataDone = false;
    int m_column = 0;          // the next row's column on a data band laid out in columns
    double m_lineTop = 0;      // top of the current line of columns
    double m_lineHeight = 0;   // its tallest row so far
};

bool usesPageCount(const ReportTemplate &t)
{
    // A plain text search: an object mentioning #pages in any case calls for a second layout pass.
    for (const ReportBand &b : t.bands)
        for (const ReportObject &o : b.objects)
            if (o.text.contains(QLatin1String("#pages"), Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace

PreparedReport Report::prepare() const
{
    if (!m_loaded) throw ReportError(QStringLiteral("没有载入报表模板。"));
    // The first pass runs without a page total; if no object uses #pages, its result is final.
    PreparedReport first = Layouter(*this, 0).run();
    if (!usesPageCount(m_t)) return first;
    // The second pass lays everything out again, with the page total taken from the first.
    return Layouter(*this, int(first.pages.size())).run();
}
