/*
 * Checks the numbers of a document before it is saved or approved. Each helper runs
 * impossibleNumber over a set of values and returns the first refusal text, or an empty string
 * when every value passes. The save checks take values the caller already holds, label them as a
 * line, header or document-total value, and end the text with a cannot-save phrase.
 * storedLineNumbersRefusal instead reads a stored document from the database. It checks, in order,
 * negative conversion factors, each line value, the column sums and the header amounts, and ends
 * with a cannot-approve phrase.
 */
#include "engine/line_numbers.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"

#include <QVariant>

namespace {
// Labels a value by its line number and its name; storedLineNumbersRefusal passes 1-based lines
// counted in id order.
QString lineWhere(int line, const QString &what)
{
    return QStringLiteral("第%1行的%2").arg(line).arg(what);
}
} // namespace

// Stops at the first value impossibleNumber rejects, so the order of `values` decides which fault
// is reported; an empty list yields an empty string.
QString lineNumbersRefusal(int line, std::initializer_list<LineValue> values)
{
    for (const LineValue &v : values) {
        const QString bad = impossibleNumber(v.value, lineWhere(line, QString::fromUtf8(v.what)));
        if (!bad.isEmpty()) return bad + QStringLiteral("，不能保存！");
    }
    return QString();
}

QString headerNumbersRefusal(std::initializer_list<LineValue> values)
{
    for (const LineValue &v : values) {
        const QString bad = impossibleNumber(v.value, QString::fromUtf8(v.what));
        if (!bad.isEmpty()) return bad + QStringLiteral("，不能保存！");
    }
    return QString();
}

QString totalsRefusal(std::initializer_list<LineValue> totals)
{
    for (const LineValue &v : totals) {
        // Each total is labelled as the document's, so it reads apart from a line value of the
        // same name.
        const QString bad = impossibleNumber(v.value, QStringLiteral("单据的") + QString::fromUtf8(v.what));
        if (!bad.isEmpty()) return bad + QStringLiteral("，不能保存！");
    }
    return QString();
}

// The `number` column expression is selected first, so the message names the document by it and
// then the g_sn of the first offending line in id order.
QString negativeFactorRefusal(const QString &lines, const QString &where, const Params &params, const QString &ending,
                              const QString &number)
{
    // Only a number is below 0: an empty text is no factor.
    const ResultSet rs = openSelect(QStringLiteral("select %3,g_sn from %1 where (%2) and typeof(g_zhxs) in ('integer','real') "
                                                   "and g_zhxs<0 order by id limit 1")
                                        .arg(lines, where, number),
                                    params);
    if (rs.isEmpty()) return QString();
    return QStringLiteral("单据%1中商品“%2”的单位换算系数无效，").arg(rs.text(0, 0), rs.text(0, 1)) + ending;
}

QString storedLineNumbersRefusal(const DocKind &kind, const QString &djh)
{
    // A kind whose lines table name or line column text is empty has no stored lines, so nothing
    // is refused.
    if (!*kind.lines || !*kind.lineCols) return QString();
    if (kind.qtyCols.factor) {
        const QString bad =
            negativeFactorRefusal(QString::fromLatin1(kind.lines), QStringLiteral("gl_djh=?"), {djh}, QStringLiteral("不能审核！"));
        if (!bad.isEmpty()) return bad;
    }
    // A quantity or price with no value is what a NaN becomes when stored.
    static const struct { const char *suffix, *what; bool required; } cols[] = {
        {"sl", "数量", true}, {"zsl", "数量", true}, {"dj", "单价", true}, {"zje", "金额", false}, {"je", "金额", false}};
    // Columns the line table lacks (damage lines have no base quantity) are not read.
    QStringList select;
    for (const auto &c : cols) {
        const QString col = lineColumnIf(kind, c.suffix);
        select << (col.isEmpty() ? QStringLiteral("1") : col);
    }
    const ResultSet rs = openSelect(QStringLiteral("select %1 from %2 where gl_djh=? order by id")
                                        .arg(select.join(QLatin1Char(',')), QString::fromLatin1(kind.lines)),
                                    {djh});
    // One sum per entry of cols, at the same index. A column the table lacks reads 1 per line, so
    // its sum counts lines.
    double sums[std::size(cols)] = {};
    for (int r = 0; r < rs.rowCount(); ++r) {
        for (int c = 0; c < int(std::size(cols)); ++c) {
            const QVariant v = rs.value(r, c);
            if (v.isNull()) {
                // A null in a required column is refused at once; a null amount is passed over and
                // adds nothing to its sum.
                if (!cols[c].required) continue;
                return QStringLiteral("单据%1%2“空”不是有效的数值（绝对值须小于%3），不能审核！")
                    .arg(djh, lineWhere(r + 1, QString::fromUtf8(cols[c].what)), kNumberLimitText);
            }
            bool ok = false;
            const double d = v.toDouble(&ok);
            // A value that does not convert to a number is passed over, neither refused nor
            // summed.
            if (!ok) continue;
            const QString bad = impossibleNumber(d, lineWhere(r + 1, QString::fromUtf8(cols[c].what)));
            if (!bad.isEmpty()) return QStringLiteral("单据%1").arg(djh) + bad + QStringLiteral("，不能审核！");
            sums[c] += d;
        }
    }
    // Every line storable, their sums still may not be (the payable is one).
    static const char *const sumNames[] = {"合计数量", "合计数量", nullptr, "合计金额", "合计金额"};
    for (int c = 0; c < int(std::size(cols)); ++c) {
        if (!sumNames[c]) continue;
        const QString bad = impossibleNumber(sums[c], QString::fromUtf8(sumNames[c]));
        if (!bad.isEmpty()) return QStringLiteral("单据%1的").arg(djh) + bad + QStringLiteral("，不能审核！");
    }
    static const struct { const char *suffix, *what; } amounts[] = {
        {"yfje", "应付金额"}, {"sfje", "实付金额"}, {"yf", "运费"}, {"bzf", "包装费"}, {"fpje", "发票金额"}};
    for (const auto &a : amounts) {
        const QString col = headerColumnIf(kind, a.suffix);
        if (col.isEmpty()) continue;
        // Only header rows holding a value are read, so an amount left empty is never refused.
        const ResultSet h = openSelect(QStringLiteral("select %1 from %2 where %3=? and %1 is not null")
                                           .arg(col, QString::fromLatin1(kind.header), QString::fromLatin1(kind.number)),
                                       {djh});
        for (int r = 0; r < h.rowCount(); ++r) {
            const QString bad = impossibleNumber(h.num(r, 0), QString::fromUtf8(a.what));
            if (!bad.isEmpty()) return QStringLiteral("单据%1的").arg(djh) + bad + QStringLiteral("，不能审核！");
        }
    }
    return QString();
}
