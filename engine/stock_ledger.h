#pragma once
// The one writer of stock-ledger rows (jxc_goodslist): every posting that
// moves stock describes its rows as StockLedgerRow values and writes them
// here. The walk (ledger_walk.h) then fills the running columns (gl_sqsl,
// gl_sqje, gl_kc, gl_pjjj, gl_kczje) from the rows' quantities and amounts.
//
// Also the order-progress pair: what a receipt or sale takes over from
// purchase or sales order lines is credited to them at its audit and taken
// back at its cancel.
#include "base/sql_conn.h"

#include <QString>
#include <QVector>
#include <limits>
#include <memory>
#include <optional>

// A number not given: stored as NULL, as when the column is left out.
inline constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

// One ledger row. Texts left null and numbers left kNoNumber are stored as
// NULL; quantities are in base units and signed as the movement kind wants
// (walkKind).
struct StockLedgerRow {
    QString flag;    // gl_flag: the movement kind, the lower-case prefix ("cj")
    QString djh;     // gl_djh: the document number
    QString kdrq;    // gl_kdrq: the document date
    QString gSn, gName, gJm, dwName, ggName, colorName; // the product as posted
    double dj = kNoNumber;  // gl_dj: unit price of a base unit
    double sl = kNoNumber;  // gl_sl: quantity in base units
    double zje = kNoNumber; // gl_zje: total with tax
    double lr = kNoNumber;  // gl_lr: margin
    double dzl = kNoNumber; // gl_dzl: discount rate
    QString uName, aName;   // handler, operator
    QString ckSn, ckName;   // warehouse
    QString ghsSn, ghsName; // partner (supplier, customer or department)
    double sysl = kNoNumber; // gl_sysl: quantity in the line's unit
    QString fdmc;            // gl_fdmc
    double dqkc = kNoNumber, kc = kNoNumber, pjjj = kNoNumber, kczje = kNoNumber;
    QString checker, chkrq;
    double sqsl = kNoNumber, sqje = kNoNumber;
    QString bz, note;
    double tax = kNoNumber, taxdj = kNoNumber, taxje = kNoNumber, je = kNoNumber, lsj = kNoNumber;
    double cbj = kNoNumber, zcb = kNoNumber; // cost of a base unit, cost of the row
    std::optional<qint64> id2, idck;         // the source line and its link
    QString djh2;                            // gl_djh2: the second number
    double qxsl = kNoNumber;
    QString yxq, ph, scrq, mjph;              // batch: expiry, number, production date, sterilisation
    QString jhrq, ccbg, zlzk, ysjl, ysr, ysrq; // receipt inspection
};

// Writes rows with one prepared statement (inside the caller's transaction).
class StockLedgerWriter {
public:
    StockLedgerWriter();
    ~StockLedgerWriter();
    // Inserts the row and returns its id.
    qint64 insert(const StockLedgerRow &row);

private:
    struct Stmt;
    std::unique_ptr<Stmt> m_stmt;
};

// One row written on its own; returns its id.
qint64 insertStockLedgerRow(const StockLedgerRow &row);

// Writes a row for every row of the select (a document's lines), in its
// order, in one statement: the select names its columns after the ledger's
// (gl_flag, g_sn, gl_dj, id2, t_ph ...; a plain column reference keeps its
// own name), ledger columns it does not name stay NULL, and a name the
// ledger does not have is an error. Values are bound.
void writeStockLedgerRows(const QString &select, const Params &params);

// Order progress. The lines of document `djh` in `lineTable` that were taken
// over from order lines (line id3 = the order line's id2, same product) add
// their quantity to the order line's delivered quantity `doneCol`; an order
// line wholly delivered gets its done flag `flagCol` set. `p` is the column
// prefix of both line tables (quantity p_sl). The reversal takes the
// quantities back, clears the done flag and keeps the delivered quantity
// from going below 0.
struct OrderProgress {
    const char *orderTable; // jxc_cgsp, jxc_xssp
    const char *lineTable;  // jxc_jhsp, jxc_lsxssp
    const char *p;          // jh, ls
    const char *doneCol;    // jh_rksl, ls_cksl
    const char *flagCol;    // jh_qxsl, ls_dhbz
};
inline constexpr OrderProgress kPurchaseOrderProgress = {"jxc_cgsp", "jxc_jhsp", "jh", "jh_rksl", "jh_qxsl"};
inline constexpr OrderProgress kSalesOrderProgress = {"jxc_xssp", "jxc_lsxssp", "ls", "ls_cksl", "ls_dhbz"};
void creditOrderProgress(const OrderProgress &o, const QString &djh);
void reverseOrderProgress(const OrderProgress &o, const QString &djh);
// Made inside the posting, before creditOrderProgress: the refusal when
// the document's lines taken over from one order line would bring that
// line's delivered quantity past its ordered one (another document took
// the rest since these lines were imported), compared at the quantity
// decimals; "" when every such line fits: "该单据中商品“code”的数量超过
// 订单“number”的剩余数量，不能审核！".
QString orderOverdrawnRefusal(const OrderProgress &o, const QString &djh);
