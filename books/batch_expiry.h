#pragma once
// Batches that expire soon: the one rule of the main window's reminder and
// the expiry query. A batch with stock, batch number and expiry is listed
// when a full expiry date falls on or before today + days, or a bare month
// ("yyyy-MM") on or before that day's month; batches already expired too.
#include "base/sql_conn.h"
#include "books/doc_lines.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

struct BatchExpirySelect {
    QString sql;
    Params params;
};

// Every jxc_tkc column with g_name, dw_name, gg_name, g_sccs and ck_name, by
// the batch id. ck "-1" (or ""): every warehouse; the key (trimmed and through
// sqlSafe by the caller) is searched in g_sn, g_name and g_jm.
BatchExpirySelect batchExpirySelect(const QString &ck, const QString &key, int days, const QDate &today);

// The last day the rule reaches, invalid when `days` goes past the year 9999.
QDate batchExpiryHorizon(int days, const QDate &today);

class Prompter;

// The order the batches of a product in a warehouse are proposed to an
// outbound line in (scan, quick add, pickers, editors of every kind that
// takes stock out): first the batches that hold stock and have not
// expired (with `wanted` above 0 those holding that much before those
// holding less), dated before undated (no expiry, "0000-00" or no batch
// number), the earliest expiry first and the oldest row within one
// expiry; then expired batches with stock, in the same order; batches
// without stock last. An order clause on the jxc_tkc columns of `alias`
// ("c." or ""); its bound values go after every other value of the
// statement.
struct BatchOrder {
    QString sql; // "order by ..."
    Params params;
};
BatchOrder batchProposalOrder(const QString &alias, const QDate &today, double wanted = 0);

// The batch an outbound line takes by default: the first batch with stock
// in the order above, its texts exactly as the batch row holds them (so the
// line moves that row and no other); `found` is false when the warehouse
// has no batch with stock.
struct OutboundBatch {
    QString ph, yxq, scrq, mjph;
    double sl = 0;
    bool found = false;
};
OutboundBatch firstExpiringBatch(const QString &gSn, const QString &ckSn, double wanted = 0);

// What an outbound document's own lines already take, per batch: its rows
// of `table` under `where` (bound `params`), their quantity in base units
// the column expression `baseQty` (a document and the operator's cart of
// it: one of these each); requisition lines keep the number in t_ph2.
struct DocLinesTaking {
    QString table, baseQty, where;
    Params params;
    QString phCol = QStringLiteral("t_ph"); // the column of the batch number
};

// One line's share of an outbound quantity: the batch (texts exactly as its
// row holds them) and the quantity the line takes (in the line's unit).
struct BatchShare {
    QString ph, yxq, scrq, mjph;
    double qty = 0;
};
// A batch's texts as one key (a line without batch number names none): the
// key the allocation counts what is taken of each batch by.
QString batchKey(const QString &ph, const QString &yxq, const QString &scrq, const QString &mjph);
inline QString batchKey(const BatchShare &b) { return batchKey(b.ph, b.yxq, b.scrq, b.mjph); }
// One batch of one product: what an answer to the expiry question is about.
inline QString productBatchKey(const QString &gSn, const BatchShare &b) { return gSn + QLatin1Char('|') + batchKey(b); }

// The one allocation of goods going out: `qty` of product gSn, in a unit of
// `factor` base units, leaving warehouse ckSn. The batches holding stock are
// taken in the order above (the first expiring first, expiry compared as a
// date; expired ones after the others), each giving what it holds less what
// the document's lines take of it already (every `taken`), in whole amounts of the
// quantity decimals: a quantity more than one batch holds fills that batch
// and goes on with the next, one share per batch. What is left when every
// batch is used up goes on the last batch that held stock (the stock check
// of the save then refuses it or asks, by cs_kc). Empty when no batch of the
// product in the warehouse holds stock.
QVector<BatchShare> allocateOutbound(const QString &gSn, const QString &ckSn, double qty, double factor,
                                     const QVector<DocLinesTaking> &taken);
// How many units of `factor` base units a batch holding `free` base units
// gives a line that still wants `wanted` of them: all of them where their
// base quantity fits; else the most at the quantity decimals when they take
// the batch to nothing; else only the whole units it holds, and `cut` is set
// when that leaves a part of a unit the batch could give in pieces (a box of
// 12 over 5 pieces: not 0.41 box, which would keep 0.08 of a piece). Every
// road that shares a unit over batches asks this.
struct UnitsFit {
    double units = 0;
    bool cut = false;
};
UnitsFit unitsThatFit(double free, double factor, double wanted);
// Fills `left` units of `factor` from the batches of `rows` (texts in columns
// 0-3, base units held in column 4) in their order, each giving what it
// holds beyond `used` (base units by batchKey) as unitsThatFit says; `left`
// keeps what they could not hold; `cut` (when given) is set where a batch
// kept a part of a unit the line still wanted.
QVector<BatchShare> fillFromBatches(const ResultSet &rows, const QHash<QString, double> &used, double factor, double &left,
                                    bool *cut = nullptr);
// The same with `alsoTaken` (base units per batch) counted as taken too:
// a line not yet written; `cut` as fillFromBatches sets it.
QVector<BatchShare> allocateOutbound(const QString &gSn, const QString &ckSn, double qty, double factor,
                                     const QVector<DocLinesTaking> &taken, const QVector<BatchShare> &alsoTaken,
                                     bool *cut = nullptr);
// The same for `qty` units of `factor` base units where a unit cannot be
// split at the quantity decimals: when the batches give fewer whole units
// than asked while they hold more in base units (a box of 10 from batches
// holding 6 pieces each), the shares are `qty` × `factor` in base units
// (`inBase`), so that no batch goes below zero while another holds stock.
// So are whole units of which a batch would give only a part at the
// quantity decimals (two boxes over batches of 15: 15 + 5 pieces, no
// 1.5 and 0.5 boxes), and units a batch would give only by keeping a part
// of a piece (unitsThatFit's `cut`: a box of 12 over 5 pieces is 5 + 7
// pieces, not 0.41 + 0.59 box).
// What the batches of the product in the warehouse hold after the lines
// `taken` and `alsoTaken`: the units of `factor` a line of `qty` gets from
// them without any going below zero (unitsThatFit, batch by batch) and
// their base units. piecesTakeMore: fewer units than `qty` while the pieces
// hold more than those units, so the line goes in pieces.
struct UnitsHeld {
    double units = 0, base = 0;
    bool piecesTakeMore(double qty, double factor) const;
};
UnitsHeld outboundHeld(const QString &gSn, const QString &ckSn, double qty, double factor, const QVector<DocLinesTaking> &taken,
                       const QVector<BatchShare> &alsoTaken = {});
struct UnitShares {
    QVector<BatchShare> shares;
    bool inBase = false;
};
UnitShares allocateOutboundInUnits(const QString &gSn, const QString &ckSn, double qty, double factor,
                                   const QVector<DocLinesTaking> &taken);
// What the batches of the product in the warehouse still hold after the
// lines `taken` (base units; a batch taken beyond its stock counts 0).
double outboundAvailable(const QString &gSn, const QString &ckSn, const QVector<DocLinesTaking> &taken);

// A line's money as it stands before it is parted: the columns of its
// amounts, tax and total cost that `table` has of `prefix` ("ls": ls_je,
// ls_taxje, ls_zje, ls_zhje, ls_zcb) and the row's values of them.
struct RowMoney {
    QString table;
    QStringList cols;
    QVector<double> values;
};
RowMoney rowMoney(const QString &table, const QString &prefix, qint64 id);
// That money parted over `rows` (the line and its copies) by `weights`
// (their quantities) at the line places, the last row taking what the
// parts leave (sharesOf of base/money_shares.h): the rows come to what the
// line came to, whatever their prices give. A unit cut into pieces comes to
// the unit's amount on every road that cuts it.
void partRowMoney(const RowMoney &m, const QVector<qint64> &rows, const QVector<double> &weights);

// Row `id` of the line table `t` (a cart or a document's lines, batch in
// t_ph) written as the shares of an allocation: the row takes the first
// share's batch and quantity, a copy of it each further share's; base
// quantity and received quantity follow each quantity as the in-place edit
// has them (editLineValue of books/doc_lines.h), and the row's amounts and
// total cost are parted over the shares (partRowMoney). Inside the caller's
// transaction; the ids of the rows, the row's own first.
QVector<qint64> writeShares(const LineTable &t, qint64 id, const QVector<BatchShare> &shares, LineRounding r);

// The batch texts a line writes for product gSn from what its editor shows
// (batch number and sterilisation batch as typed or taken, expiry and
// production date in the editor's format). A batch number that a batch row
// of the product holds is kept exactly as that row holds it, and so are the
// row's sterilisation batch, expiry and production date when the editor
// shows the same (a stored "2026-12" shown as 2026-12-01 stays "2026-12"),
// so the line moves that row and no other. A batch number no row holds is
// a new batch: it and its sterilisation batch are kept through sqlSafe, as
// typed batch numbers are. An empty batch number empties the other texts.
struct LineBatchTexts {
    QString ph, mjph, yxq, scrq;
};
LineBatchTexts lineBatchTexts(const QString &gSn, const LineBatchTexts &shown);

// An outbound line's batch is expired when it has a batch number and an
// expiry other than "" and "0000-00" that sorts before the month of `today`
// ("yyyy-MM"): a batch expiring this month is not expired.
bool outboundBatchExpired(const QString &ph, const QString &yxq, const QDate &today);

inline const QString kSaleExpiredRefused = QStringLiteral("该批次商品已经过期，不能销售！");
inline const QString kSaleExpiredAsk = QStringLiteral("该批次商品已经过期，确定继续销售吗?");
// The sales expiry rule of one batch: true to go on (not expired, or Yes to
// the question with cs_cs017 off); false on No; with cs_cs017 on an expired
// batch raises the Refusal kSaleExpiredRefused.
bool salesExpiryAllows(const QString &ph, const QString &yxq, const QDate &today, Prompter &prompter);
