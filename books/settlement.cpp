#include "books/settlement.h"
#include "base/clock.h"
#include "base/file_use.h"
#include "base/paths.h"
#include "books/book_copy.h"
#include "books/book_work.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "base/refusal.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/schema.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace
{

// One statistics item: documents of a header table up to the cut-off, their
// quantity and amount (over the header, alias h, or its lines, alias l).
struct StatItem {
    const char *name;
    const char *header;
    const char *filter; // on h
    const char *date;   // header date column
    const char *qtyLines, *qty;
    const char *amtLines, *amt;
    bool costed = false; // amt is a unit cost: the amount is qty at it as a line is costed (lineCost)
};
const StatItem kStats[] = {
    {"采购进货单", "jxc_jhd", "h.j_status=1", "j_jhrq", "jxc_jhsp", "l.jh_sl", "", "h.j_yfje"},
    {"采购退货单", "jxc_thd", "h.th_status=1", "th_thrq", "jxc_thsp", "l.th_sl", "", "-h.th_yfje"},
    {"商品销售单", "jxc_lsxsd", "h.ls_status=1", "ls_xsrq", "jxc_lsxssp", "l.ls_sl", "", "h.ls_yfje"},
    {"销售退货单", "jxc_xsthd", "h.th_status=1", "th_xsrq", "jxc_xsthsp", "l.th_sl", "", "-h.th_yfje"},
    {"商品入库单", "jxc_rkd", "h.rk_status=1", "rk_rq", "jxc_rksp", "l.rk_sl", "", "0"},
    {"商品出库单", "jxc_ckd", "h.ck_status=1", "ck_rq", "jxc_cksp", "l.ck_sl", "", "0"},
    {"库存调拨单", "jxc_kcdbd", "h.db_status=1", "db_dbrq", "jxc_dbsp", "l.db_sl", "", "0"},
    {"商品报损单", "jxc_bsd", "h.bs_status=1", "bs_bsrq", "jxc_bssp", "l.bs_sl", "jxc_bssp", "l.bs_zje"},
    {"商品报溢单", "jxc_byd", "h.by_status=1", "by_byrq", "jxc_bysp", "l.by_sl", "jxc_bysp", "l.by_zje"},
    {"被拆分商品", "jxc_cfd", "h.cf_status=1", "cf_cfrq", "", "h.cf_sl", "", "h.cf_cbj", true},
    {"拆分成的商品", "jxc_cfd", "h.cf_status=1", "cf_cfrq", "jxc_cfsp", "l.cf_sl", "jxc_cfsp", "l.cf_zje"},
    {"捆绑成的商品", "jxc_kbd", "h.kb_status=1", "kb_kbrq", "", "h.kb_sl", "", "h.kb_cbj", true},
    {"被捆绑的商品", "jxc_kbd", "h.kb_status=1", "kb_kbrq", "jxc_kbsp", "l.kb_sl", "jxc_kbsp", "l.kb_zje"},
    {"库存盘点单", "jxc_kcpd", "h.pd_status=1", "pd_rq", "", "h.pd_sl", "", "h.kc_sl"},
    {"客户借货单", "jxc_khjh", "1=1", "jh_rq", "jxc_khjhsp", "l.jh_sl", "jxc_khjhsp", "l.jh_zje"},
    {"费用及收入--费用", "jxc_yyfy", "h.fy_flag='1'", "fy_rq", "", "0", "", "h.fy_je"},
    {"费用及收入--收入", "jxc_yyfy", "h.fy_flag='2'", "fy_rq", "", "0", "", "h.fy_je"},
    {"赠品兑换单", "jxc_dhd", "1=1", "dh_dhrq", "", "h.dh_sl", "", "0"},
    {"采购订单", "jxc_cgd", "h.j_status=1", "j_jhrq", "jxc_cgsp", "l.jh_sl", "", "h.j_yfje"},
    {"销售订单", "jxc_xsd", "h.ls_status=1", "ls_xsrq", "jxc_xssp", "l.ls_sl", "", "h.ls_yfje"},
    {"部门领用单", "jxc_bmlyd", "h.ly_status=1 and h.gl_djh like 'LY%'", "ly_rq", "jxc_bmlysp", "l.ly_sl", "",
     "h.ly_zje"},
    {"部门退回单", "jxc_bmlyd", "h.ly_status=1 and h.gl_djh like 'LT%'", "ly_rq", "jxc_bmlysp", "l.ly_sl", "",
     "-h.ly_zje"},
    {"生产入库单", "jxc_scrkd", "h.sc_status=1 and h.gl_djh like 'SC%'", "sc_rq", "jxc_scrksp", "l.sc_sl", "",
     "h.sc_yfje"},
    {"生产退库单", "jxc_scrkd", "h.sc_status=1 and h.gl_djh like 'ST%'", "sc_rq", "jxc_scrksp", "l.sc_sl", "",
     "-h.sc_yfje"},
    {"生产加工单", "jxc_scjgd", "h.jg_status=1", "jg_scrq", "jxc_scjgdlb", "l.jg_sl", "jxc_scjgdlb", "l.jg_zcb"},
    {"外发加工单", "jxc_wfjgd", "h.wf_status=1", "wf_fdrq", "", "h.wf_sl", "", "h.wf_yfje"},
    {"外发加工单配料", "jxc_wfjgd", "h.wf_status=1", "wf_fdrq", "jxc_wfjgdpl", "l.pl_zsl", "jxc_wfjgdpl", "l.pl_zcb"},
    {"外发收货单", "jxc_wfshd", "h.ws_status=1", "ws_shrq", "", "h.ws_sl", "", "h.ws_yfje"},
    // counts its own headers
    {"外发加工单配料调整", "jxc_wftzd", "h.wt_status=1", "wt_rq", "jxc_wftzdpl", "l.pl_zsl", "jxc_wftzdpl", "l.pl_zcb"},
    {"生产计划单", "jxc_plan", "h.jg_status=1", "jg_rq", "jxc_planlb", "l.jg_sl", "jxc_planlb", "l.jg_zcb"},
    {"返厂维修单", "jxc_fcwxd", "1=1", "wx_rq", "", "h.wx_sl", "", "0"},
};

// Tables whose rows up to the cut-off go: the line tables first (by their
// header's number), then the header by its date column.
struct Deletion {
    std::vector<const char *> lines;
    const char *table;
    const char *date; // used where the document kinds do not name the header's date
};
const std::vector<Deletion> &deletions()
{
    static const std::vector<Deletion> d{
        {{}, "jxc_log", "log_time"},
        {{"jxc_jhsp"}, "jxc_jhd", "j_jhrq"},
        {{"jxc_thsp"}, "jxc_thd", "th_thrq"},
        {{"jxc_lsxssp", "jxc_planpd"}, "jxc_lsxsd", "ls_xsrq"},
        {{"jxc_xsthsp"}, "jxc_xsthd", "th_xsrq"},
        {{"jxc_rksp"}, "jxc_rkd", "rk_rq"},
        {{"jxc_cksp"}, "jxc_ckd", "ck_rq"},
        {{"jxc_dbsp"}, "jxc_kcdbd", "db_dbrq"},
        {{"jxc_bssp"}, "jxc_bsd", "bs_bsrq"},
        {{"jxc_bysp"}, "jxc_byd", "by_byrq"},
        {{"jxc_cfsp"}, "jxc_cfd", "cf_cfrq"},
        {{"jxc_kbsp"}, "jxc_kbd", "kb_kbrq"},
        {{}, "jxc_jhgl", "jh_rq"},
        {{"jxc_kcpdsp"}, "jxc_kcpd", "pd_rq"},
        {{}, "jxc_kcjs", "js_rq"},
        {{"jxc_posxssp"}, "jxc_posxsd", "pos_xsrq"},
        {{"jxc_cgsp"}, "jxc_cgd", "j_jhrq"},
        {{"jxc_xssp"}, "jxc_xsd", "ls_xsrq"},
        {{}, "jxc_tempspbd", "t_rq"},
        {{"jxc_wxsp"}, "jxc_wxd", "wx_wxrq"},
        {{"jxc_bmlysp"}, "jxc_bmlyd", "ly_rq"},
        {{}, "jxc_fcwxd", "wx_rq"},
        {{"jxc_scjgdlb", "jxc_scjgdpl"}, "jxc_scjgd", "jg_scrq"},
        {{"jxc_scrksp"}, "jxc_scrkd", "sc_rq"},
        {{"jxc_wfjgdpl"}, "jxc_wfjgd", "wf_fdrq"},
        {{"jxc_wftzdpl"}, "jxc_wftzd", "wt_rq"},
        {{}, "jxc_wfshd", "ws_shrq"},
        {{"jxc_planlb", "jxc_planpl"}, "jxc_plan", "jg_rq"},
        {{"jxc_dhzp"}, "jxc_dhd", "dh_dhrq"},
        {{}, "jxc_crk", "crk_rq"},
        {{}, "jxc_kdd", "kd_rq"},
        {{}, "jxc_planpd", "plan_yqrq"},
    };
    return d;
}

// The header's date column as the document kinds name it, else the table's own.
QString dateColumn(const Deletion &d)
{
    for (const DocKind &k : docKinds())
        if (QLatin1String(k.header) == QLatin1String(d.table) && *k.date) return QLatin1String(k.date);
    return QLatin1String(d.date);
}

QString num(const QString &s) { return s.isEmpty() ? QStringLiteral("0") : s; }

void record(const QString &item, const QString &count, const QString &qty, const QString &amount, const QString &date)
{
    execSql(QStringLiteral("insert into jxc_nj (nj_jsrq,nj_year,nj_xm,nj_ds,nj_sl,nj_je) values (?,?,?,?,?,?)"),
            {todayText(), date, item, num(count).toDouble(), num(qty).toDouble(), num(amount).toDouble()});
}

QString sumOf(const StatItem &s, const char *lines, const QString &expr, const QString &d)
{
    const QString from =
        *lines
            ? QStringLiteral("%1 l join %2 h on l.gl_djh=h.gl_djh").arg(QLatin1String(lines), QLatin1String(s.header))
            : QStringLiteral("%1 h").arg(QLatin1String(s.header));
    return queryScalar(QStringLiteral("select sum(%1) from %2 where %3 and h.%4<=?")
                           .arg(expr, from, QLatin1String(s.filter), QLatin1String(s.date)),
                       {d});
}

// Keeps, per group, the last row up to the cut-off by (date text, id); the
// rows before it up to the cut-off go.
void keepLastRows(const QString &table, const QString &date, const QString &groupCols, const QString &candidates,
                  const QString &d)
{
    const QStringList group = groupCols.split(QLatin1Char(','));
    QStringList on;
    // "is": a row without partner or warehouse keeps its carry-forward too
    for (const QString &c : group) on << QStringLiteral("t.%1 is m.%1").arg(c);
    const QString rows = QStringLiteral("select id,%1,%2 from %3 where %2<=?%4")
                             .arg(groupCols, date, table,
                                  candidates.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(candidates));
    execSql(QStringLiteral("delete from %1 where %2<=? and id not in (select max(t.id) from (%3) t join "
                           "(select %4,max(%2) as rq from (%3) group by %4) m on %5 and t.%2=m.rq group by %6)")
                .arg(table, date, rows, groupCols, on.join(QStringLiteral(" and ")),
                     QStringLiteral("t.") + group.join(QStringLiteral(",t."))),
            {d, d, d});
}

// Refuses the settlement whose hold went with the use mark file.
void requireHold()
{
    if (const QString lost = lostBookHoldRefusal(db().path(), BookWork::Settlement); !lost.isEmpty())
        throw SqlError::error(lost);
}

// Refuses, before anything is written, a settlement whose book's disk has
// no room for its journal, nor for its `backup` when that goes onto the
// same disk. The journal keeps the first state of every page the settlement
// changes, which is most of the book (nearly all of it where most of the
// ledgers fall before the cut-off): the journal and the book's growth are
// asked the book's size.
void requireRoomToSettle(const QString &backup = {})
{
    const QString folder = QFileInfo(db().path()).absolutePath();
    const qint64 book = databaseBytes(db().handle());
    const qint64 copy = !backup.isEmpty() && sameDisk(folder, QFileInfo(backup).absolutePath()) ? book : 0;
    if (const QString no = noRoomRefusal(folder, book + copy); !no.isEmpty()) throw SqlError::error(no);
}

} // namespace

namespace {
void settleInOneWrite(const QString &date, const QString &d, const QString &mark,
                      const std::function<void(const QString &)> &step);
} // namespace

QString settlementCutOff(const QString &date) { return date + QStringLiteral(" 23:59:00"); }

QString carriedForwardRow(const QString &alias)
{
    return QStringLiteral("(%1gl_flag='qc' and ifnull(%1gl_djh,'')='' and %1ghs_name=?)").arg(alias);
}

bool settledOnOrAfter(const QString &date)
{
    return !queryScalar(QStringLiteral("select nj_year from jxc_nj where nj_year>=? limit 1"), {date}).isEmpty();
}

QString settlementBackupPath()
{
    return exeDir() + ztName + QStringLiteral("(数据结算)") + backupStamp(sysNow()) + QStringLiteral(".DAT");
}

void settleBooks(const QString &date, const std::function<void(const QString &)> &stage)
{
    // No other workstation writes the book until the settlement is done.
    const SoleBookWork sole(db().path(), BookWork::Settlement, date);
    const QString d = settlementCutOff(date);
    auto step = [&stage](const QString &s) {
        if (stage) stage(s);
    };
    requireRoomToSettle();
    BookWorkNote note(db().path(), BookWork::Settlement, date);
    try {
        settleInOneWrite(date, d, note.mark(), step);
    } catch (const SqlError &e) {
        // A write the engine could not finish (a full disk, a failed write)
        // may leave its journal beside a book only it puts back: told once
        // the journal is played back and the book checked.
        const QString path = db().path();
        if (e.code() != SQLITE_FULL && e.code() != SQLITE_IOERR &&
            !QFileInfo::exists(path + QStringLiteral("-journal"))) {
            note.done(); // rolled back, and told by the caller
            throw;
        }
        const QString told = afterFailedBookWrite(db().handle(), path, BookWork::Settlement, note.mark(), e.code(), e.message());
        note.done();
        // What became of the book is told whole: the words of a failure
        // that changed nothing would not hold for a book not put back.
        if (told == e.message()) throw;
        throw Refusal(told);
    } catch (const std::exception &) {
        note.done(); // rolled back, and told by the caller
        throw;
    }
    note.done();
}

void settleBooksAfterBackup(const QString &date, const std::function<void(const QString &)> &backedUp,
                            const std::function<void(const QString &)> &stage)
{
    // No other workstation writes the book from the backup until the
    // settlement is done.
    const SoleBookWork sole(db().path(), BookWork::Settlement, date);
    requireHold();
    const QString backup = settlementBackupPath();
    requireRoomToSettle(backup);
    const QString file = backupBook(db(), backup);
    if (backedUp) backedUp(file);
    settleBooks(date, stage);
}

namespace {
// The settlement itself, one transaction: a failure leaves the book as it was.
void settleInOneWrite(const QString &date, const QString &d, const QString &mark,
                      const std::function<void(const QString &)> &step)
{
    Transaction tx(db());

    step(QStringLiteral("统计单据"));
    QString count;
    for (size_t i = 0; i < std::size(kStats); ++i) {
        const StatItem &s = kStats[i];
        // an item over the same headers as the one before shares its count
        if (i == 0 || QLatin1String(kStats[i - 1].header) != QLatin1String(s.header) ||
            QLatin1String(kStats[i - 1].filter) != QLatin1String(s.filter))
            count = queryScalar(QStringLiteral("select count(*) from %1 h where %2 and h.%3<=?")
                                    .arg(QLatin1String(s.header), QLatin1String(s.filter), QLatin1String(s.date)),
                                {d});
        const QString amount = s.costed ? lineCostSql(QLatin1String(s.qty), QLatin1String(s.amt)) : QLatin1String(s.amt);
        record(QString::fromUtf8(s.name), count, sumOf(s, s.qtyLines, QLatin1String(s.qty), d), sumOf(s, s.amtLines, amount, d),
               date);
    }

    step(QStringLiteral("删除单据"));
    for (const Deletion &del : deletions()) {
        const QString table = QLatin1String(del.table), col = dateColumn(del);
        for (const char *l : del.lines)
            execSql(QStringLiteral("delete from %1 where gl_djh in (select gl_djh from %2 where %3<=?)")
                        .arg(QLatin1String(l), table, col),
                    {d});
        execSql(QStringLiteral("delete from %1 where %2<=?").arg(table, col), {d});
    }

    step(QStringLiteral("结转库存台帐"));
    keepLastRows(QStringLiteral("jxc_goodslist"), QStringLiteral("gl_kdrq"), QStringLiteral("g_sn,ck_sn"), {}, d);
    execSql(
        QStringLiteral("update jxc_goodslist set gl_sl=gl_kc,gl_dj=gl_pjjj,gl_zje=gl_kczje,gl_je=gl_kczje,gl_sqje=0,"
                       "gl_sqsl=0,gl_djh='',gl_flag='qc',ghs_name=?,gl_note=?,gl_kdrq=? where gl_kdrq<=?"),
        {kCarryForward, kCarryForward, d, d});

    step(QStringLiteral("结转发票"));
    keepLastRows(QStringLiteral("jxc_fpdjb"), QStringLiteral("fp_rq"), QStringLiteral("fp_type,fp_ghskh"),
                 QStringLiteral("fp_check<>0 and fp_type in ('ghs','kh')"), d);
    execSql(QStringLiteral("delete from jxc_fpdjb where fp_ljje=0 and fp_rq<=?"), {d});
    execSql(QStringLiteral("update jxc_fpdjb set gl_djh='',fp_yfje=fp_ljje,fp_sfje=0,fp_kpje=0,fp_qcje=0,fp_djtxt=?,"
                           "fp_note=?,fp_rq=? where fp_rq<=?"),
            {kCarryForward, kCarryForward, d, d});

    step(QStringLiteral("结转现金银行"));
    keepLastRows(QStringLiteral("jxc_xjyh"), QStringLiteral("xj_rq"), QStringLiteral("xj_kmmc"),
                 QStringLiteral("xj_chk='1'"), d);
    execSql(QStringLiteral("update jxc_xjyh set xj_je=xj_ljje,gl_djh='',xj_note=?,xj_rq=?,xj_dlx=?,ghs_name='' "
                           "where xj_rq<=?"),
            {kCarryForward, d, kCarryForward, d});

    step(QStringLiteral("结转应收应付"));
    keepLastRows(QStringLiteral("jxc_ysyfk"), QStringLiteral("k_rq"), QStringLiteral("k_type,k_ghskh"),
                 QStringLiteral("k_type in ('ghs','kh')"), d);
    execSql(QStringLiteral("delete from jxc_ysyfk where k_ljje=0 and k_rq<=?"), {d});
    execSql(QStringLiteral("update jxc_ysyfk set gl_djh='',k_yfje=k_ljje,k_sfje=0,k_yhje=0,k_qcje=0,k_djtxt=?,k_note=?,"
                           "k_rq=? where k_rq<=?"),
            {kCarryForward, kCarryForward, d, d});

    step(QStringLiteral("删除凭证及日志"));
    execSql(QStringLiteral("delete from jxc_ysyfk_dj where k_rq<=?"), {d});
    execSql(QStringLiteral("delete from jxc_yyfy where fy_rq<=?"), {d});
    execSql(QStringLiteral("delete from jxc_log where log_time<=?"), {d});
    execSql(QStringLiteral("delete from jxc_nj where nj_sl=0 and nj_ds=0"));
    execSql(QLatin1String(kWriteBookWorkMarkSql), {mark});
    step(QStringLiteral("提交"));
    // Nobody else writes from here (the transaction holds the book): a hold
    // still standing now stood throughout.
    requireHold();
    tx.commit();
}
} // namespace
