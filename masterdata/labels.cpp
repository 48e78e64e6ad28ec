/*
 * Keeps the barcode label queue jxc_tm and turns it into print rows. Products are queued or
 * recounted through addLabelsByCode, addLabels and setLabelCount, each keeping counts to 0–999.
 * labelRows then expands the queue into one row per label and rebuilds jxc_txm to match, and
 * loadLabelTemplate picks the layout those rows print with.
 */
#include "masterdata/labels.h"
#include "base/text_safe.h"
#include "base/paths.h"
#include "books/data_module.h"
#include "printing/report.h"
#include "ui/dataset.h"

#include <QFile>
#include <cmath>

void openLabelQueue(Dataset &q)
{
    q.setTable(QStringLiteral("jxc_tm"));
    // The join is an inner one, so a queued code with no product in jxc_goods is not listed; id
    // order is the order products were first queued.
    q.open(QStringLiteral("select a.*,b.g_name,b.g_sptm,b.g_sj from jxc_tm a,jxc_goods b where a.g_sn=b.g_sn order by a.id"));
}

void openLabelGoods(Dataset &q)
{
    q.open(QStringLiteral("select g_sn,g_name,g_jm,g_sptm,g_sj from jxc_goods "
                          "where g_sn<>'00000000' and g_jy=0 and g_sptm<>'' order by g_sn"));
}

int labelCount(const QString &text)
{
    bool ok = false;
    // Trimmed first, so " 12 " gives 12; an empty or non-numeric text fails toInt and is refused
    // as a bad count, as is 1000.
    const int n = text.trimmed().toInt(&ok);
    if (!ok) throw Refusal(kLabelBadCount);
    if (n < 0) throw Refusal(kLabelBelowZero);
    if (n > 999) throw Refusal(kLabelBadCount);
    return n;
}

namespace {
bool queued(const QString &gSn)
{
    return !queryScalar(QStringLiteral("select 1 from jxc_tm where g_sn=? limit 1"), {gSn}).isEmpty();
}

void queue(const QString &gSn, int count)
{
    // An already queued product keeps its row, and with it its place in id order, and adds count:
    // queuing 5 on a product holding 3 leaves 8.
    if (queued(gSn)) execSql(QStringLiteral("update jxc_tm set tm_sl=tm_sl+? where g_sn=?"), {count, gSn});
    else execSql(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values (?,?)"), {gSn, count});
}

void checkCount(int count)
{
    if (count < 0) throw Refusal(kLabelBelowZero);
    if (count > 999) throw Refusal(kLabelBadCount);
}
} // namespace

LabelAdd addLabelsByCode(const QString &typed, int count, Prompter &ask)
{
    const QString code = sqlSafe(typed.trimmed());
    if (code.isEmpty()) throw Refusal(kLabelNoCode);
    // The code is checked before the count, so a blank code with a bad count reports the missing
    // code; nothing is queried before both pass.
    checkCount(count);
    if (queryScalar(QStringLiteral("select 1 from jxc_goods where g_sn=? limit 1"), {code}).isEmpty())
        throw Refusal(kLabelUnknownCode);
    if (queued(code)) {
        if (!ask.yesNo(kLabelAddAgain, kQuestionCaption)) return LabelAdd::Declined;
        execSql(QStringLiteral("update jxc_tm set tm_sl=tm_sl+? where g_sn=?"), {count, code});
        return LabelAdd::Raised;
    }
    execSql(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values (?,?)"), {code, count});
    return LabelAdd::Added;
}

void addLabels(const QStringList &codes, int count)
{
    // Checked once, before the transaction, so a bad count writes nothing.
    checkCount(count);
    Transaction tx(db());
    for (const QString &c : codes) queue(c, count);
    tx.commit();
}

void setLabelCount(const QString &gSn, int count)
{
    checkCount(count);
    execSql(QStringLiteral("update jxc_tm set tm_sl=? where g_sn=?"), {count, gSn});
}

void deleteLabels(const QString &gSn) { execSql(QStringLiteral("delete from jxc_tm where g_sn=?"), {gSn}); }

ResultSet labelRows()
{
    // Joined by the product's code: products sharing a barcode, or having
    // none, still give each its own labels.
    const ResultSet queue = openSelect(
        QStringLiteral("select a.tm_sl as tm_count,b.* from jxc_tm a,jxc_goods b where a.g_sn=b.g_sn order by a.id"));
    ResultSet out;
    // tm_code takes the place of column 0 (tm_count) of the query, so every later column keeps its
    // index.
    out.columns << QStringLiteral("tm_code");
    out.declTypes << "varchar(64)";
    const int barcode = queue.col(QStringLiteral("g_sptm"));
    for (int c = 1; c < queue.colCount(); ++c) {
        out.columns << queue.columns[c];
        out.declTypes << queue.declTypes.value(c);
    }
    Transaction tx(db());
    execSql(QStringLiteral("delete from jxc_txm"));
    for (int r = 0; r < queue.rowCount(); ++r) {
        // Fractions are dropped: a count of 2.7 gives two labels, and a count not above zero gives
        // none.
        const double n = std::floor(queue.num(r, 0));
        if (!(n > 0)) continue;
        QVector<QVariant> row;
        row.reserve(out.colCount());
        row << QVariant(queue.text(r, barcode));
        for (int c = 1; c < queue.colCount(); ++c) row << queue.rows[r][c];
        // Each label gets its own jxc_txm row and its own copy of the row: counts 2 then 3 give
        // five rows, the first product's two first.
        for (int i = 0; i < int(n); ++i) {
            execSql(QStringLiteral("insert into jxc_txm (tm_code) values (?)"), {row[0]});
            out.rows.append(row);
        }
    }
    tx.commit();
    return out;
}

ReportTemplate builtInLabelTemplate()
{
    ReportTemplate t;
    t.title = QStringLiteral("条码打印");
    t.width = 210;
    t.height = 297;
    t.margins = QMarginsF(10, 10, 10, 10);
    ReportBand b;
    b.kind = BandKind::MasterData;
    b.dataset = QStringLiteral("frxDBDataset1");
    b.height = 25;
    // Four columns of 47.5 fill the 190 mm between the 10 mm margins of the 210 mm page; the 42 mm
    // barcode at 2.75 sits centred in its column (2.75 + 42 + 2.75 = 47.5).
    b.columns = 4;
    b.columnWidth = 47.5;
    ReportObject code;
    code.kind = ReportObjectKind::Barcode;
    code.barcodeType = QStringLiteral("code39");
    code.rect = QRectF(2.75, 2.5, 42, 20);
    code.text = QStringLiteral("[frxDBDataset1.tm_code]");
    b.objects << code;
    t.bands << b;
    return t;
}

void loadLabelTemplate(Report &rep)
{
    if (QFile::exists(exeDir() + QStringLiteral("report/") + kLabelTemplate)) rep.load(kLabelTemplate);
    else rep.setTemplate(builtInLabelTemplate());
}
