/*
 * Imports products from sheet rows into jxc_goods. runWhole calls run and turns an ImportRefusal
 * or SqlError into the error text. It then refreshes the shared Q_Goods dataset if it is open,
 * whatever the outcome. importRow relies on the state beginRun sets up: the default supplier, a
 * default expiry 24 months ahead, the running automatic code, each class's remembered next code
 * and the set of known names. For each row, importRow checks it, inserts the product and its unit
 * if that unit is new, and advances that state.
 */
#include "masterdata/product_import.h"
#include "base/numbers.h"
#include "base/clock.h"
#include "base/pinyin.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/serials.h"
#include "masterdata/product_entry.h"
#include "ui/dataset.h"

#include <QCoreApplication>

namespace {
// Replaces the ASCII apostrophe in codes, names and list text.
const QString kQuoteMark = QStringLiteral("‘");

// Increments a numeric code and keeps its width with zeros: "0099" becomes "0100", and "999"
// becomes "1000" because nothing is cut off. A code that does not parse as an integer, such as
// "A7", is returned unchanged.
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

namespace {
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

ImportCounts ProductImport::runWhole(QString *error)
{
    // If run throws, counts keep their default-constructed value and only *error reports what
    // happened.
    ImportCounts counts;
    try {
        counts = run();
    } catch (const ImportRefusal &r) {
        if (error) *error = r.message();
    } catch (const SqlError &e) {
        if (error) *error = QStringLiteral("导入失败，没有导入任何商品：") + e.message();
    }
    // The refresh runs after success and failure alike, so the product list shows whatever run
    // left stored.
    Dataset &goods = dmSet(QStringLiteral("Q_Goods"));
    if (goods.isActive()) goods.refresh();
    return counts;
}

QString ProductImport::listText(int row, const QString &name, const QString &stored) const
{
    // A code the import draws is shown once it is stored.
    QString shown = !stored.isEmpty() ? stored : autoNumber ? QString() : cell(row, QStringLiteral("g_sn")).trimmed();
    if (shown.isEmpty()) shown = kImportNoNumber;
    return QLatin1Char('[') + shown.replace(QLatin1Char('\''), kQuoteMark) + QLatin1Char(']') +
           name.left(64).trimmed().replace(QLatin1Char('\''), kQuoteMark);
}

QString ProductImport::autoCode(const QString &cid)
{
    // Uses the class's code remembered from an insert earlier in this run; otherwise nextGoodsSn
    // reads it.
    const auto it = m_nextOf.constFind(cid);
    return it != m_nextOf.constEnd() ? *it : nextGoodsSn(cid);
}

void ProductImport::beginRun(Connection &c)
{
    // The list joins the class: products of a class deleted meanwhile would vanish.
    if (!cls.gcSn.isEmpty() && c.scalar(QStringLiteral("select id from jxc_goodsclass where gc_sn=? limit 1"), {cls.gcSn}).isEmpty())
        throw ImportRefusal(kClassGone);
    // The same default supplier addProduct stores.
    m_supplier = c.scalar(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_default<>0"));
    // Used for rows whose g_zczhyxq cell is empty.
    m_expiry = todayPlusMonthsText(24);
    // A class's next automatic code, kept once drawn: the run holds the
    // write lock, so after each code it inserts the next is that code + 1,
    // what nextGoodsSn would read again from the table.
    m_running = autoNumber ? nextGoodsSn(cls.gcCid) : QString();
    m_nextOf.clear();
    m_names.clear();
    // Existing names are loaded only when names must be unique. importRow adds each stored name,
    // so duplicates within the sheet are caught too.
    if (uniqueNames) {
        const ResultSet given = c.select(QStringLiteral("select g_name from jxc_goods"));
        m_names.reserve(given.rowCount());
        for (int i = 0; i < given.rowCount(); ++i) m_names.insert(given.text(i, 0));
    }
}

ImportRowOutcome ProductImport::importRow(Connection &c, int r)
{
    auto trimmed = [&](const char *f) { return cell(r, QLatin1String(f)).trimmed(); };
    auto raw = [&](const char *f) { return cell(r, QLatin1String(f)); };
    const QString name = trimmed("g_name");
    const QString unit = trimmed("dw_name");
    // The row's checks run in order (unit, class, code, barcode, name, numbers), and the first
    // failure refuses the row.
    if (unit.isEmpty()) return ImportRowOutcome::refused(QStringLiteral("导入失败,单位不能为空!"));
    QString gcSn = cls.gcSn, gcCid = cls.gcCid;
    const bool rowClass = gcSn.isEmpty();
    // With no class chosen for the import, each row names its class in gc_name, and the first
    // match is used.
    if (rowClass) {
        const QString className = trimmed("gc_name");
        if (className.isEmpty()) return ImportRowOutcome::refused(QStringLiteral("导入失败,商品类别不能为空!"));
        const ResultSet found = c.select(QStringLiteral("select gc_sn,gc_cid from jxc_goodsclass where gc_name=? limit 1"), {className});
        if (found.isEmpty()) return ImportRowOutcome::refused(QStringLiteral("导入失败,商品类别不存在!"));
        gcSn = found.text(0, 0);
        gcCid = found.text(0, 1);
    }
    const QString codeCell = trimmed("g_sn");
    QString code;
    bool drawn = true; // the class's automatic series
    if (!autoNumber) {
        drawn = codeCell.isEmpty();
        code = drawn ? autoCode(gcCid) : codeCell;
        code.replace(QLatin1Char('\''), kQuoteMark);
    } else {
        // Here the cell's text is never the code. A per-row class or an empty cell draws from the
        // class's series; otherwise the running code drawn for the chosen class is used.
        code = (rowClass || codeCell.isEmpty()) ? autoCode(gcCid) : m_running;
    }
    if (!c.scalar(QStringLiteral("select g_sn from jxc_goods where g_sn=?"), {code}).isEmpty())
        return ImportRowOutcome::refused(QStringLiteral("导入失败,商品编号已经存在!"));
    const QString barcode = trimmed("g_sptm");
    if (uniqueBarcode && !c.scalar(QStringLiteral("select g_sn from jxc_goods where g_sptm=? limit 1"), {barcode}).isEmpty())
        return ImportRowOutcome::refused(QStringLiteral("导入失败,商品条码已经存在!"));
    // The stored name is cut to 128 characters; the uniqueness check below compares the uncut name
    // with its apostrophes replaced.
    const QString storedName = name.left(128).replace(QLatin1Char('\''), kQuoteMark);
    if (uniqueNames && m_names.contains(QString(name).replace(QLatin1Char('\''), kQuoteMark)))
        return ImportRowOutcome::refused(QStringLiteral("导入失败,商品名称已经存在!"));
    QHash<QString, QString> num;
    // Every number cell is stored as given or refuses its row.
    for (const auto &n : kNumberCells) {
        QString v = trimmed(n.field);
        // An empty cell counts as 0. For example, "abc" is refused as not a number, and a shelf
        // life of "6.5" passes isNumber but fails the months rule.
        if (v.isEmpty()) v = QStringLiteral("0");
        if (const QString bad = impossibleNumberText(v, QString::fromUtf8(n.caption)); !bad.isEmpty())
            return ImportRowOutcome::refused(QStringLiteral("导入失败,") + bad);
        if (!isNumber(v))
            return ImportRowOutcome::refused(QStringLiteral("导入失败,") + QString::fromUtf8(n.caption) + QStringLiteral("必须为数字!"));
        if (QLatin1String(n.field) == QLatin1String("g_bzq") && !isShelfMonthsText(v))
            return ImportRowOutcome::refused(QStringLiteral("导入失败,") + kShelfMonthsRule);
        // The text is kept and converted by d only at insert time.
        num.insert(QLatin1String(n.field), v);
    }
    const auto d = [&](const char *f) { return num.value(QLatin1String(f)).toDouble(); };
    QString yjlx = trimmed("g_yjlx");
    // An empty early-warning type is stored as "无".
    if (yjlx.isEmpty()) yjlx = QStringLiteral("无");
    QString zczhyxq = trimmed("g_zczhyxq");
    if (zczhyxq.isEmpty()) zczhyxq = m_expiry;
    // The product and the unit it adds: the row's savepoint keeps them together.
    c.exec(kInsertGoods,
           {code, storedName, pinyinInitialsAnsi(name).left(32), unit, d("g_jj"), d("g_sj"), d("g_sj1"), d("g_sj2"), d("g_sj3"),
            d("g_sj4"), d("g_sj5"), d("g_zdkc"), trimmed("g_sccs"), trimmed("g_bz"), d("g_jj"), d("g_jj"), barcode, d("g_jj"),
            m_supplier, gcCid.toInt(), gcSn, unit, trimmed("gg_name").left(64), trimmed("color_name").left(64), raw("gg_jm"),
            raw("color_jm"), trimmed("g_tym"), yjlx, d("g_bzq"), d("g_lsj"), zczhyxq, raw("hj_name"), raw("g_ybbh"), raw("g_spm"),
            raw("g_zczh5")});
    if (c.scalar(QStringLiteral("select dw_name from jxc_dw where dw_name=? limit 1"), {unit}).isEmpty())
        insertWithSerialOn(c, QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"), {QStringLiteral("dw_name")}, {unit});
    // The running code advances after every row under autoNumber, even when the row drew its code
    // through autoCode; for example, "0012" becomes "0013".
    if (autoNumber) m_running = nextCode(m_running);
    // For example, a drawn "0099" makes that class's next code "0100".
    if (drawn) m_nextOf.insert(gcCid, nextCode(code));
    else m_nextOf.clear(); // a code of the sheet may stand in any series
    // Adds the stored form (cut and with quotes replaced), the same form a later row's check looks
    // up.
    if (uniqueNames) m_names.insert(storedName);
    return ImportRowOutcome::done({}, code);
}
