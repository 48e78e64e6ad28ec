#include "masterdata/product_import.h"
#include "base/numbers.h"
#include "base/clock.h"
#include "base/pinyin.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/serials.h"
#include "masterdata/product_entry.h"
#include "masterdata/workbook_sheet.h"
#include "ui/dataset.h"

#include <QCoreApplication>
#include <QUuid>

namespace {
const QString kQuoteMark = QStringLiteral("‘");

// Cells of a sheet row by product column; unmapped columns read as empty.
class Cells {
public:
    Cells(const ResultSet &rs, const QHash<QString, QString> &mapping) : m_rs(rs)
    {
        for (auto it = mapping.begin(); it != mapping.end(); ++it) m_col.insert(it.key(), rs.col(it.value()));
    }
    QString raw(int row, const QString &field) const
    {
        const int c = m_col.value(field, -1);
        return c < 0 ? QString() : m_rs.text(row, c);
    }
    QString trimmed(int row, const QString &field) const { return raw(row, field).trimmed(); }
    bool mapped(const QString &field) const { return m_col.value(field, -1) >= 0; }

private:
    const ResultSet &m_rs;
    QHash<QString, int> m_col;
};

QString nextCode(const QString &code)
{
    bool ok = false;
    const qlonglong n = code.toLongLong(&ok);
    if (!ok) return code;
    return QString::number(n + 1).rightJustified(code.size(), QLatin1Char('0'));
}

bool isNumber(const QString &s)
{
    bool ok = false;
    s.toDouble(&ok);
    return ok;
}
} // namespace

QString importRunTag()
{
    static const QString tag = QUuid::createUuid().toString(QUuid::Id128);
    return tag;
}

QString readImportHeaders(const QString &path, int *columnCount)
{
    const std::optional<ResultSet> sheet = readFirstSheet(path, true);
    if (!sheet) return kNotExcelMessage;
    const ResultSet &rs = *sheet;
    Connection &c = db();
    Transaction tx(c);
    c.exec(QStringLiteral("delete from jxc_importchk where a_name=?"), {importRunTag()});
    for (const QString &header : rs.columns) {
        const QString field = importFieldId(header, QStringLiteral("jxc_goods"));
        c.exec(QStringLiteral("insert into jxc_importchk (i_fieldid,i_excelfield,i_sele,i_image,a_name) values (?,?,?,0,?)"),
               {field, header, field.isEmpty() ? 0 : 1, importRunTag()});
    }
    tx.commit();
    if (columnCount) *columnCount = int(rs.columns.size());
    return {};
}

QHash<QString, QString> importMapping()
{
    const ResultSet rs = openSelect(QStringLiteral("select i_fieldid,i_excelfield from jxc_importchk where a_name=? and "
                                                   "i_sele<>0 and i_fieldid<>'' order by id"),
                                    {importRunTag()});
    QHash<QString, QString> m;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (!m.contains(rs.text(r, 0))) m.insert(rs.text(r, 0), rs.text(r, 1));
    return m;
}

int buildImportList(const QString &path, bool autoNumber, const ImportClass &cls, bool tickAll, QString *error)
{
    const std::optional<ResultSet> sheet = readFirstSheet(path);
    if (!sheet) {
        if (error) *error = kNotExcelMessage;
        return -1;
    }
    const ResultSet &rs = *sheet;
    const Cells cells(rs, importMapping());
    Connection &c = db();
    Transaction tx(c);
    c.exec(QStringLiteral("delete from jxc_importdata where a_name=?"), {importRunTag()});
    QString code = autoNumber ? nextGoodsSn(cls.gcCid) : QString();
    int listed = 0;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QString shown = autoNumber ? code : cells.raw(r, QStringLiteral("g_sn")).trimmed();
        if (autoNumber) code = nextCode(code);
        const QString name = cells.raw(r, QStringLiteral("g_name")).left(64).trimmed();
        if (name.isEmpty()) continue;
        if (shown.isEmpty()) shown = QStringLiteral("------");
        c.exec(QStringLiteral("insert into jxc_importdata (id_exceldata,id_sele,id_image,a_name) values (?,?,1,?)"),
               {QLatin1Char('[') + QString(shown).replace(QLatin1Char('\''), kQuoteMark) + QLatin1Char(']') +
                    QString(name).replace(QLatin1Char('\''), kQuoteMark),
                tickAll ? 1 : 0, importRunTag()});
        ++listed;
    }
    tx.commit();
    return listed;
}

void tickAllImportRows(bool on)
{
    execSql(QStringLiteral("update jxc_importdata set id_sele=? where a_name=?"), {on ? 1 : 0, importRunTag()});
}

QString ImportResult::summary() const
{
    return QStringLiteral("导入完毕\r\n\r\n共") + QString::number(read) + QStringLiteral("条记录") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("成功导入") + QString::number(imported) + QStringLiteral("条") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("失败") + QString::number(failed()) + QStringLiteral("条") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("取消导入") + QString::number(cancelled) + QStringLiteral("条");
}

namespace {
struct RowFailure {
    QString text;
};

// The number columns of the product row that come from cells, with their captions.
const struct {
    const char *field;
    const char *caption;
} kNumberCells[] = {
    {"g_jj", "预设进价"},   {"g_sj", "预设售价"},   {"g_sj1", "一级价格"}, {"g_sj2", "二级价格"},
    {"g_sj3", "三级价格"},  {"g_sj4", "四级价格"},  {"g_sj5", "五级价格"}, {"g_zdkc", "最低库存"},
    {"g_bzq", "有效期(月)"}, {"g_lsj", "零售价"},
};

const QString kInsertGoods = QStringLiteral(
    "insert into jxc_goods (g_sn,g_name,g_jm,g_zhxs,dw_name2,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_zdkc,g_tjsp,g_sccs,"
    "g_bz,g_kc,g_scjj,g_cbj,g_cgpl,g_xspl,g_jy,g_sptm,g_pjjj,ghs_sn,gc_cid,gc_sn,dw_name,gg_name,color_name,"
    "gg_jm,color_jm,g_tjqx,g_iszp,g_hyj,g_tj,g_zpjf,g_dzll,g_dxdz,g_tym,g_tcje,g_clxs,g_yjlx,g_bzq,"
    "g_lsj,g_gdcbj,g_tclb,g_tc,g_sy,g_zczhyxq,g_tssp,g_tsjf,hj_name,g_ybbh,g_spm,g_zczh5) values "
    "(?,?,?,1,?,?,?,?,?,?,?,?,?,0,?,?,0,?,?,0,0,0,?,?,?,?,?,?,?,?,?,?,0,0,0,0,0,1,0,?,0,0,?,?,?,0,0,0,0,?,0,0,?,?,?,?)");
} // namespace

ImportResult runProductImport(const ImportOptions &o)
{
    ImportResult res;
    const QString tag = importRunTag();
    const ResultSet list =
        openSelect(QStringLiteral("select id,id_sele from jxc_importdata where a_name=? order by id"), {tag});
    if (list.isEmpty()) {
        res.error = kNoImportRows;
        return res;
    }
    const std::optional<ResultSet> sheet = readFirstSheet(o.path);
    if (!sheet) {
        res.error = kNotExcelMessage;
        return res;
    }
    const ResultSet &rs = *sheet;
    const Cells cells(rs, importMapping());
    const QString supplier = queryScalar(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_default<>0"));
    const QString expiry = todayPlusMonthsText(24);
    Connection &c = db();
    const QString G = QStringLiteral("g_name");

    try {
        Transaction tx(c);
        // The list joins the class: products of a class deleted meanwhile would vanish.
        if (!o.cls.gcSn.isEmpty() &&
            c.scalar(QStringLiteral("select id from jxc_goodsclass where gc_sn=? limit 1"), {o.cls.gcSn}).isEmpty())
            throw RowFailure{kClassGone};
        QString running = o.autoNumber ? nextGoodsSn(o.cls.gcCid) : QString();
        // A class's next automatic code, kept once drawn: the run holds the
        // write lock, so after each code it inserts the next is that code + 1,
        // what nextGoodsSn would read again from the table.
        QHash<QString, QString> nextOf;
        const auto autoCode = [&](const QString &cid) {
            const auto it = nextOf.constFind(cid);
            return it != nextOf.constEnd() ? *it : nextGoodsSn(cid);
        };
        int li = 0;
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QString name = cells.trimmed(r, G);
            if (cells.raw(r, G).left(64).trimmed().isEmpty()) continue; // not listed, counts nowhere
            if (li >= list.rowCount()) break;
            const qlonglong listId = list.value(li, 0).toLongLong();
            const bool ticked = list.text(li, 1) == QLatin1String("True") || list.text(li, 1) == QLatin1String("1");
            ++li;
            ++res.read;
            if (!ticked) {
                ++res.cancelled;
                continue;
            }
            auto mark = [&](const QString &status, int icon) {
                c.exec(QStringLiteral("update jxc_importdata set id_status=?,id_image=? where id=?"), {status, icon, listId});
            };
            try {
                const QString unit = cells.trimmed(r, QStringLiteral("dw_name"));
                if (unit.isEmpty()) throw RowFailure{QStringLiteral("导入失败,单位不能为空!")};
                QString gcSn = o.cls.gcSn, gcCid = o.cls.gcCid;
                const bool rowClass = gcSn.isEmpty();
                if (rowClass) {
                    const QString cls = cells.trimmed(r, QStringLiteral("gc_name"));
                    if (cls.isEmpty()) throw RowFailure{QStringLiteral("导入失败,商品类别不能为空!")};
                    const ResultSet found =
                        c.select(QStringLiteral("select gc_sn,gc_cid from jxc_goodsclass where gc_name=? limit 1"), {cls});
                    if (found.isEmpty()) throw RowFailure{QStringLiteral("导入失败,商品类别不存在!")};
                    gcSn = found.text(0, 0);
                    gcCid = found.text(0, 1);
                }
                const QString codeCell = cells.trimmed(r, QStringLiteral("g_sn"));
                QString code;
                bool drawn = true; // the class's automatic series
                if (!o.autoNumber) {
                    drawn = codeCell.isEmpty();
                    code = drawn ? autoCode(gcCid) : codeCell;
                    code.replace(QLatin1Char('\''), kQuoteMark);
                } else {
                    code = (rowClass || codeCell.isEmpty()) ? autoCode(gcCid) : running;
                }
                if (!c.scalar(QStringLiteral("select g_sn from jxc_goods where g_sn=?"), {code}).isEmpty())
                    throw RowFailure{QStringLiteral("导入失败,商品编号已经存在!")};
                const QString barcode = cells.trimmed(r, QStringLiteral("g_sptm"));
                if (o.uniqueBarcode &&
                    !c.scalar(QStringLiteral("select g_sn from jxc_goods where g_sptm=? limit 1"), {barcode}).isEmpty())
                    throw RowFailure{QStringLiteral("导入失败,商品条码已经存在!")};
                const QString storedName = name.left(128).replace(QLatin1Char('\''), kQuoteMark);
                if (o.uniqueName &&
                    !c.scalar(QStringLiteral("select g_name from jxc_goods where g_name=? limit 1"), {QString(name).replace(QLatin1Char('\''), kQuoteMark)})
                         .isEmpty())
                    throw RowFailure{QStringLiteral("导入失败,商品名称已经存在!")};
                QHash<QString, QString> num;
                for (const auto &n : kNumberCells) {
                    QString v = cells.trimmed(r, QLatin1String(n.field));
                    if (v.isEmpty()) v = QStringLiteral("0");
                    if (QLatin1String(n.field) == QLatin1String("g_bzq") && v.size() > 3) v = v.left(2);
                    if (const QString bad = impossibleNumberText(v, QString::fromUtf8(n.caption)); !bad.isEmpty())
                        throw RowFailure{QStringLiteral("导入失败,") + bad};
                    if (!isNumber(v))
                        throw RowFailure{QStringLiteral("导入失败,") + QString::fromUtf8(n.caption) + QStringLiteral("必须为数字!")};
                    num.insert(QLatin1String(n.field), v);
                }
                const auto d = [&](const char *f) { return num.value(QLatin1String(f)).toDouble(); };
                QString yjlx = cells.trimmed(r, QStringLiteral("g_yjlx"));
                if (yjlx.isEmpty()) yjlx = QStringLiteral("无");
                QString zczhyxq = cells.trimmed(r, QStringLiteral("g_zczhyxq"));
                if (zczhyxq.isEmpty()) zczhyxq = expiry;
                {
                    Transaction rowTx(c); // the product and the unit it adds, whole or not at all
                    c.exec(kInsertGoods,
                           {code, storedName, pinyinInitialsAnsi(name).left(32), unit, d("g_jj"), d("g_sj"), d("g_sj1"),
                            d("g_sj2"), d("g_sj3"), d("g_sj4"), d("g_sj5"), d("g_zdkc"), cells.trimmed(r, QStringLiteral("g_sccs")),
                            cells.trimmed(r, QStringLiteral("g_bz")), d("g_jj"), d("g_jj"), barcode, d("g_jj"), supplier,
                            gcCid.toInt(), gcSn, unit, cells.trimmed(r, QStringLiteral("gg_name")).left(64),
                            cells.trimmed(r, QStringLiteral("color_name")).left(64), cells.raw(r, QStringLiteral("gg_jm")),
                            cells.raw(r, QStringLiteral("color_jm")), cells.trimmed(r, QStringLiteral("g_tym")), yjlx,
                            d("g_bzq"), d("g_lsj"), zczhyxq, cells.raw(r, QStringLiteral("hj_name")),
                            cells.raw(r, QStringLiteral("g_ybbh")), cells.raw(r, QStringLiteral("g_spm")),
                            cells.raw(r, QStringLiteral("g_zczh5"))});
                    if (c.scalar(QStringLiteral("select dw_name from jxc_dw where dw_name=? limit 1"), {unit}).isEmpty())
                        insertWithSerialOn(c, QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"), {QStringLiteral("dw_name")}, {unit});
                    mark(QStringLiteral("导入成功"), 2);
                    rowTx.commit();
                }
                if (o.autoNumber) running = nextCode(running);
                if (drawn) nextOf.insert(gcCid, nextCode(code));
                else nextOf.clear(); // a code of the sheet may stand in any series
                ++res.imported;
            } catch (const RowFailure &f) {
                mark(f.text, 3);
            }
            if (o.progress && res.read % 200 == 0 && !o.progress(res.read))
                throw RowFailure{QStringLiteral("导入已中止，没有导入任何商品！")};
        }
        tx.commit();
    } catch (const RowFailure &f) {
        res = {};
        res.error = f.text;
    } catch (const SqlError &e) {
        res = {};
        res.error = QStringLiteral("导入失败，没有导入任何商品：") + e.message();
    }
    Dataset &goods = dmSet(QStringLiteral("Q_Goods"));
    if (goods.isActive()) goods.refresh();
    return res;
}
