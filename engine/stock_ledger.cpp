/*
 * Writes stock-ledger rows into jxc_goodslist and keeps order lines' delivered quantities in step
 * with the documents that take them over. One table pairs each ledger column name with a
 * StockLedgerRow member. That table drives both the prepared single-row insert and the name check
 * of the insert-from-select. The order-progress functions join a document's lines to order lines
 * on line id3 = order id2 and the same product. A posting calls orderOverdrawnRefusal before
 * creditOrderProgress, and a cancel undoes the credit with reverseOrderProgress.
 */
#include "engine/stock_ledger.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/data_module.h"
#include "base/fast_sql.h"

#include <QHash>
#include <QStringList>
#include <cmath>
#include <stdexcept>
#include <variant>

namespace {

using Text = QString StockLedgerRow::*;
using Number = double StockLedgerRow::*;
using Link = std::optional<qint64> StockLedgerRow::*;

// The variant's alternative (text, number or optional id) decides in insert how the member is
// bound and when it is left NULL.
struct Column {
    const char *name;
    std::variant<Text, Number, Link> member;
};

// The ledger's columns in the order of the insert.
const Column kColumns[] = {
    {"gl_flag", &StockLedgerRow::flag},     {"gl_djh", &StockLedgerRow::djh},
    {"gl_kdrq", &StockLedgerRow::kdrq},     {"g_sn", &StockLedgerRow::gSn},
    {"g_name", &StockLedgerRow::gName},     {"g_jm", &StockLedgerRow::gJm},
    {"dw_name", &StockLedgerRow::dwName},   {"gg_name", &StockLedgerRow::ggName},
    {"color_name", &StockLedgerRow::colorName}, {"gl_dj", &StockLedgerRow::dj},
    {"gl_sl", &StockLedgerRow::sl},         {"gl_zje", &StockLedgerRow::zje},
    {"gl_lr", &StockLedgerRow::lr},         {"gl_dzl", &StockLedgerRow::dzl},
    {"u_name", &StockLedgerRow::uName},     {"a_name", &StockLedgerRow::aName},
    {"ck_sn", &StockLedgerRow::ckSn},       {"ck_name", &StockLedgerRow::ckName},
    {"ghs_sn", &StockLedgerRow::ghsSn},     {"ghs_name", &StockLedgerRow::ghsName},
    {"gl_sysl", &StockLedgerRow::sysl},     {"gl_fdmc", &StockLedgerRow::fdmc},
    {"gl_dqkc", &StockLedgerRow::dqkc},     {"gl_kc", &StockLedgerRow::kc},
    {"gl_pjjj", &StockLedgerRow::pjjj},     {"gl_kczje", &StockLedgerRow::kczje},
    {"gl_checker", &StockLedgerRow::checker}, {"gl_chkrq", &StockLedgerRow::chkrq},
    {"gl_sqsl", &StockLedgerRow::sqsl},     {"gl_sqje", &StockLedgerRow::sqje},
    {"gl_bz", &StockLedgerRow::bz},         {"gl_note", &StockLedgerRow::note},
    {"gl_tax", &StockLedgerRow::tax},       {"gl_taxdj", &StockLedgerRow::taxdj},
    {"gl_taxje", &StockLedgerRow::taxje},   {"gl_je", &StockLedgerRow::je},
    {"gl_lsj", &StockLedgerRow::lsj},       {"gl_cbj", &StockLedgerRow::cbj},
    {"gl_zcb", &StockLedgerRow::zcb},       {"id2", &StockLedgerRow::id2},
    {"idck", &StockLedgerRow::idck},        {"gl_djh2", &StockLedgerRow::djh2},
    {"gl_qxsl", &StockLedgerRow::qxsl},     {"t_yxq", &StockLedgerRow::yxq},
    {"t_ph", &StockLedgerRow::ph},          {"t_scrq", &StockLedgerRow::scrq},
    {"t_mjph", &StockLedgerRow::mjph},      {"t_jhrq", &StockLedgerRow::jhrq},
    {"t_ccbg", &StockLedgerRow::ccbg},      {"t_zlzk", &StockLedgerRow::zlzk},
    {"t_ysjl", &StockLedgerRow::ysjl},      {"t_ysr", &StockLedgerRow::ysr},
    {"t_ysrq", &StockLedgerRow::ysrq},
};
// Bind positions start at 1, so the column at index i is bound at i + 1 in insert.
constexpr int kColumnCount = int(std::size(kColumns));

// Built once, on first use, into a function-local static. Names and marks grow together, so the
// n-th '?' stands for the n-th column: with three columns this gives "insert into jxc_goodslist
// (gl_flag,gl_djh,gl_kdrq) values (?,?,?)".
const QByteArray &insertSql()
{
    static const QByteArray sql = [] {
        QByteArray names, marks;
        for (const Column &c : kColumns) {
            if (!names.isEmpty()) {
                names += ',';
                marks += ',';
            }
            names += c.name;
            marks += '?';
        }
        return QByteArray("insert into jxc_goodslist (") + names + ") values (" + marks + ')';
    }();
    return sql;
}

// An exact byte comparison against kColumns, so a select column must be spelled as the ledger
// names it, in the same case.
const Column *columnNamed(const QByteArray &name)
{
    for (const Column &c : kColumns)
        if (name == c.name) return &c;
    return nullptr;
}

} // namespace

struct StockLedgerWriter::Stmt {
    FastStmt st{db(), insertSql().constData()};
};

// Prepares the insert once per writer; rows inserted through the same writer reuse it.
StockLedgerWriter::StockLedgerWriter() : m_stmt(std::make_unique<Stmt>()) {}
StockLedgerWriter::~StockLedgerWriter() = default;

qint64 StockLedgerWriter::insert(const StockLedgerRow &row)
{
    FastStmt &st = m_stmt->st;
    st.reset(); // every value is bound again; unset ones as NULL
    for (int i = 0; i < kColumnCount; ++i) {
        const int at = i + 1;
        std::visit(
            [&](auto member) {
                const auto &v = row.*member;
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, QString>) {
                    // A null QString is not bound and stays NULL after the reset; an empty but
                    // non-null one is stored as ''.
                    if (!v.isNull()) st.bind(at, v);
                } else if constexpr (std::is_same_v<V, double>) {
                    // kNoNumber is NaN, so a number left at its default stays NULL rather than 0.
                    if (!std::isnan(v)) st.bind(at, v);
                } else {
                    // An empty optional (no id2 or idck) stays NULL.
                    if (v) st.bind(at, *v);
                }
            },
            kColumns[i].member);
    }
    st.run();
    // The id comes from the shared connection's last insert, so it is read straight after run.
    return db().lastInsertId();
}

qint64 insertStockLedgerRow(const StockLedgerRow &row)
{
    // Prepares a new statement for each call; many rows go faster through one StockLedgerWriter.
    StockLedgerWriter w;
    return w.insert(row);
}

void writeStockLedgerRows(const QString &select, const Params &params)
{
    // The insert of a select is composed once: its columns, checked against
    // the ledger's, in the select's order.
    static QHash<QString, QString> inserts;
    // Cached by the select's text: the columns depend only on the text, while params differ from
    // call to call.
    auto it = inserts.constFind(select);
    if (it == inserts.constEnd()) {
        // Wrapped in "limit 0" to learn the select's column names without fetching rows; params
        // are bound because the select may need them to compile.
        const ResultSet shape = openSelect(QStringLiteral("select * from (%1) limit 0").arg(select), params);
        for (const QString &name : shape.columns)
            if (!columnNamed(name.toLatin1()))
                throw std::logic_error("stock ledger has no column " + name.toStdString());
        // The cache is filled only after every name passed the check, so a rejected select throws
        // again on each call. Columns are listed in the select's order so its values line up.
        it = inserts.insert(select, QStringLiteral("insert into jxc_goodslist (%1) ").arg(shape.columns.join(QLatin1Char(','))) +
                                        select);
    }
    execSql(*it, params);
}

// ---------------------------------------------------------------- order progress

namespace {

ResultSet takenOver(const OrderProgress &o, const QString &djh)
{
    // Gives one row per document line that matches an order line by id and product: the order
    // line's id2 and the line's quantity. Lines without a match drop out.
    return openSelect(QStringLiteral("select a.id2,c.%3_sl from %1 a,%2 c where a.id2=c.id3 "
                                     "and a.g_sn=c.g_sn and c.gl_djh=? order by a.id")
                          .arg(L(o.orderTable), L(o.lineTable), L(o.p)),
                      {djh});
}

} // namespace

void creditOrderProgress(const OrderProgress &o, const QString &djh)
{
    const QString O = L(o.orderTable), D = L(o.doneCol), F = L(o.flagCol), P = L(o.p);
    const ResultSet ord = takenOver(o, djh);
    for (int i = 0; i < ord.rowCount(); ++i) {
        const QVariant id2 = ord.value(i, 0);
        // Stored and compared at the quantity decimals: 0.7 + 0.1 + 0.1 + 0.1
        // delivers an order of 1.
        execSql(QStringLiteral("update %1 set %2=%3 where id2=?").arg(O, D, lineQtySql(QStringLiteral("ifnull(%1,0)+?").arg(D))),
                {ord.num(i, 1), id2});
        // The flag is only set here, never cleared; that is left to reverseOrderProgress.
        execSql(QStringLiteral("update %1 set %2=1 where %3>=%4 and id=?").arg(O, F, lineQtySql(D), lineQtySql(P + QStringLiteral("_sl"))),
                {id2});
    }
}

QString orderOverdrawnRefusal(const OrderProgress &o, const QString &djh)
{
    const QString P = L(o.p);
    // The document's lines are summed per order line first. Two lines of 0.6 against an order line
    // of 1 with nothing delivered give 1.2 > 1 and are refused, though each alone fits. Only the
    // first such order line by id is named.
    const ResultSet r = openSelect(
        QStringLiteral("select a.g_sn,a.gl_djh from %1 a join (select id3,g_sn,sum(%3_sl) as sl from %2 where gl_djh=? "
                       "and ifnull(id3,0)<>0 group by id3,g_sn) c on a.id2=c.id3 and a.g_sn=c.g_sn where %4>%5 order by a.id limit 1")
            .arg(L(o.orderTable), L(o.lineTable), P,
                 lineQtySql(QStringLiteral("ifnull(a.%1,0)+c.sl").arg(L(o.doneCol))), lineQtySql(QStringLiteral("a.%1_sl").arg(P))),
        {djh});
    if (r.isEmpty()) return QString();
    return QStringLiteral("该单据中商品“%1”的数量超过订单“%2”的剩余数量，不能审核！").arg(r.text(0, 0), r.text(0, 1));
}

void reverseOrderProgress(const OrderProgress &o, const QString &djh)
{
    const QString O = L(o.orderTable), D = L(o.doneCol), F = L(o.flagCol);
    const ResultSet ord = takenOver(o, djh);
    for (int i = 0; i < ord.rowCount(); ++i) {
        const QVariant id2 = ord.value(i, 0);
        // Takes back the quantity and clears the done flag whatever the remaining quantity.
        execSql(QStringLiteral("update %1 set %2=%3,%4=0 where id2=?").arg(O, D, lineQtySql(QStringLiteral("ifnull(%1,0)-(?)").arg(D)), F),
                {ord.num(i, 1), id2});
        // Clamps at 0 at the quantity decimals: delivered 0.5, reversed 0.7 gives -0.2, stored as
        // 0.
        execSql(QStringLiteral("update %1 set %2=0 where %3<=0 and id=?").arg(O, D, lineQtySql(D)), {id2});
    }
}
