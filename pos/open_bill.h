#pragma once
// The till's open bill: the lines of jxc_lsxssp under the bill number that
// carry the operator and this till's mark (tillOwner, books/line_owner.h),
// the goods lookup of a scan, line pricing, the quantity and discount panel,
// gift lines, deletions and the re-pricing for a member. No widgets:
// TF_PosMainForm calls these and shows what they return. Every statement acts
// on the bill number, the operator and the till's mark together, values
// bound: another window's lines under the number are never the bill's.
#include "base/sql_conn.h"
#include "books/batch_expiry.h"

#include <QSet>
#include <QString>

class Prompter;

namespace pos {

// What the pricing needs of the window: the bill, its warehouse and the
// member on it (card number and level rate of the member panel; both empty
// for a walk-in customer).
struct Till {
    QString djh;
    QString ckSn;
    QString cardNo;
    QString hlZk;
    bool hasMember() const { return !cardNo.isEmpty(); }
};

// A fresh bill number (XS, today): never one a saved sale or another
// window's lines hold.
QString newBillNo();
// The bill this till left open (its lines written, not yet paid or held),
// whatever its number: a till that stopped mid-bill takes it back at its
// start, with the member on it. Empty `djh` when none.
struct OpenBill {
    QString djh;
    QString hySn; // "" for a walk-in customer
};
OpenBill openBill();
// True when the operator's sale under the number is saved: from then on its
// lines are the sale's, and nothing on the till deletes or moves them.
bool billSaved(const QString &djh);
inline const QString kBillSaved = QStringLiteral("该单已经结账，不能再修改！");
// The condition on jxc_lsxssp rows that keeps a saved sale's lines out of a
// till statement.
inline const QString kOpenLinesOnly = QStringLiteral(
    " and not exists (select 1 from jxc_lsxsd h where h.gl_djh=jxc_lsxssp.gl_djh and h.a_name=jxc_lsxssp.a_name)");
// The factor of a bill's line (jxc_lsxssp) as a sale's lines are read
// (lineFactorSql of books/doc_kinds.h): a line of an older book that lost
// its factor (0, empty, none) counts its base quantity over its quantity.
QString billLineFactorSql();
// Number of the operator's lines under the bill.
int lineCount(const QString &djh);
// Rounds the operator's lines when totals use the total decimals (cs_zjews)
// and gives the bill's total as the label shows it: rounded to 2 decimals,
// "" without lines.
QString billTotal(const QString &djh);
// The plain total of the bill's non-discount lines ("0" without lines).
QString plainTotal(const QString &djh);
// The select of the bill grid (operator's lines of the number, in id order).
QString billGridSql();

// ---------------------------------------------------------------- lookup
struct Lookup {
    ResultSet rows;       // products with batch columns, dwname and sptm
    bool barcode = false; // rows found by a barcode (unit, extra or product barcode)
    QString sql;          // the select that found them, to show them in a list
    Params params;
    // A barcode match, or one row, is sold without a choice.
    bool sellAtOnce() const { return barcode || rows.rowCount() == 1; }
};
inline const QString kNothingFound = QStringLiteral("仓库里没有所查询的商品信息，请重新输入！");
// The lookup of a scan in the warehouse: unit barcode, extra barcode,
// product barcode, then the substring search; the key is matched as typed.
Lookup lookupGoods(const QString &key, const QString &ckSn);

// ---------------------------------------------------------------- pricing
// True when the row's batch is expired by the rule of every outbound road
// (outboundBatchExpired of books/batch_expiry.h): its expiry is before this
// month.
bool batchExpired(const ResultSet &rows, int r);
bool batchExpired(const QString &ph, const QString &yxq);
inline const QString kExpiredRefused = QStringLiteral("该批次商品已经过期，不能销售！");
inline const QString kExpiredAsk = QStringLiteral("该批次商品已经过期，确定继续销售吗?");

struct Priced {
    double price = 0, retail = 0, rate = 1, factor = 1, cost = 0;
    QString unit, barcode, remark;
};
// `baseUnit`: priced in the product's base unit whatever unit the row names
// (a unit its batches cannot give whole, written in base units).
Priced priceRow(const ResultSet &rows, int r, const Till &till, bool baseUnit = false);

// Adds the priced row as a line of the bill (or, with repeated scans adding
// up, one more to the operator's line of the same product, barcode and
// batch). With `propose` the unit takes the first-expiring batch that still
// holds it after the bill's lines (allocateOutbound of books/batch_expiry.h),
// else the row's batch (a row the cashier picked). A number taken meanwhile
// is refitted first: till.djh may change. Returns the id of the line written.
qint64 addLine(Till &till, const ResultSet &rows, int r, bool propose = true);
// The batches one unit of row r takes as addLine writes it (one, or more
// where a batch holds less than a unit; `inBase` set where the unit cannot
// be split at the quantity decimals and the shares are in base units:
// allocateOutboundInUnits of books/batch_expiry.h).
QVector<BatchShare> scanShares(const Till &till, const ResultSet &rows, int r, bool propose, bool *inBase = nullptr);

// ---------------------------------------------------------------- panel, gifts, deletions
// The panel's words for a new quantity not above 0 (books/line_cost.h).
inline const QString kPanelQtyNotAbove0 = QStringLiteral("数量必须大于0，请重新输入！");
struct PanelInput {
    qint64 id = 0;
    QString gSn;
    QString ckSn; // the till's warehouse: a new quantity is spread over its batches
    double spyj = 0, spdj = 0, tdzl = 1, xsl = 1;
    bool wholeBill = false; // whole-bill discount (enabled and ticked)
    bool keepPrice = false; // new price becomes the product's sale price
    QString cardNo, hlZk;   // the member on the bill (Till), for pieces added to a unit's
};
// The panel's refusal, or "" after writing the line (and the other lines or
// the product's price as asked). A changed quantity of a line whose batch
// the allocation proposed is spread over the batches of the warehouse as a
// scan's is; a line whose batch the cashier picked keeps that batch for what
// it holds and only the rest is spread. The line keeps the first share, each
// further batch gets a copy of the line with its share. A share on an
// expired batch (batchExpired) is refused with cs_cs017 on (kExpiredRefused),
// else asked about through `ask` before anything is written (no prompter or
// No: nothing written, `declined` set), unless every expired batch is among
// `answered` (productBatchKey: answered Yes before on the bill); a Yes adds
// them there. A line in pieces of a unit (t_zhxs) raised at its price keeps
// its pieces: those beyond are a line of their own at the product's price
// by the piece, as a piece scanned after them is. Every change leaves the
// pieces of a unit at the unit's price spread over them.
QString confirmPanel(const QString &djh, PanelInput in, Prompter *ask = nullptr, bool *declined = nullptr,
                     QSet<QString> *answered = nullptr);
// The rate typed gives the price, the price typed gives the rate.
double priceOfRate(double spyj, double rate);
double rateOfPrice(double spyj, double spdj);

void makeGift(qint64 id);
void deleteLine(qint64 id);
void deleteAll(const QString &djh);
// The answers to the expiry question (productBatchKey) among `answered`
// that are about a line the cashier's bill djh still holds: an answer goes
// with the lines it was given for, so a batch whose lines were deleted is
// asked about again (the bill keeps its number for the next customer).
QSet<QString> answersOfLines(const QString &djh, const QSet<QString> &answered);

// ---------------------------------------------------------------- member choice
struct MemberFound {
    QString refusal; // wrong card or password, expired card
    QString hySn, cardNo, name, level, levelName, hlZk;
    double points = 0, balance = 0; // balance with one due instalment
};
inline const QString kNoMember = QStringLiteral("会员不存在或密码错误，请重新输入！");
inline const QString kMemberExpired = QStringLiteral("该会员已到期，不能使用！");
MemberFound findMember(const QString &key, const QString &password);
// What the member's card holds for a purchase now: the stored value and the
// one top-up instalment this purchase releases (monthly, else daily).
double cardBalance(const QString &hySn);
// Re-prices the bill for the member now on it (till.cardNo/hlZk) or for a
// walk-in customer, and keeps the member with the bill's lines; one
// transaction. Lines in pieces of a unit (t_zhxs, a box no batch held whole)
// keep the unit's price by the piece and take the rate, as the unit's lines
// do: the unit's price at the rate spread over them to the cent as the scan
// spread it (pieceAmounts of books/unit_pieces.h), so priced as if the
// member had been chosen before the scan.
void repriceBill(const Till &till, const QString &level);

} // namespace pos
