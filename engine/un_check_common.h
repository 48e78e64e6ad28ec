#pragma once
// The steps every cancel routine shares (un_check.h): the questions and tests
// asked before anything is written, and the pieces of the reversal.
#include "base/sql_conn.h"
#include "books/doc_kinds.h"
#include "engine/un_check.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <functional>

namespace uncheck {

// Right of the current operator; without it a Refusal
// "您没有取消审核<name>的权限！".
void requireRight(const QString &module, int position, const QString &name);
// Auditor rule: an operator other than the administrator role may cancel a
// document another operator audited only when that checker's role holds the
// position too; else a Refusal.
void requireAuditor(const QString &djh, const QString &checker, const QString &module, int position);
// Veto hook of the document forms: its text as a Refusal.
void requireNoVeto(const QString &djh);
// A plain refusal with the notice caption.
[[noreturn]] void refuse(const QString &text);

// The caller's prompter and options for one cancel.
struct Asking {
    Prompter &prompter;
    const UnCheckOptions &options;

    // The confirmation: Yes, or true at once when the caller asks no more.
    bool confirmed(const QString &text) const;
    // stockMessageAllows (stock_check.h) through the prompter.
    bool stockAllows(const QString &message) const;
};
QString confirmText(const QString &djh);

// The audited header of the number (empty when none).
ResultSet auditedHeader(const DocKind &k, const QString &djh);
// The header of the number, the audited one first (empty when none).
ResultSet anyHeader(const DocKind &k, const QString &djh);
bool hasLedgerRows(const QString &djh);

// First step inside the cancel's transaction: false when another workstation
// cancelled the document since the questions were asked (nothing to do);
// else a pending header saved under the same number by another operator is
// renumbered with its lines (fix_doc_no.h) and the reversal may begin.
bool startReversal(const DocKind &k, const QString &djh);

// Made again inside the cancel's transaction, before anything is reversed:
// where negative stock is refused (cs_kc off) a cancel whose goods the
// warehouse no longer holds is refused with the message of `check` (the
// check asked before the transaction), whatever was answered before; another
// workstation may have taken the goods between the question and the write.
void refuseShortStockAgain(const std::function<QString()> &check);

// Header back to pending: status 0, checker and check date cleared, plus the
// extra assignments (plain SQL of fixed text).
void resetHeader(const DocKind &k, const QString &djh, const QString &extraSet = {});

// Ledger walks for the reversed rows (recalcGoodsListAfterRow): each product
// and warehouse from the ledger's state just before the document's first row
// of the pair, so the rows before the document keep the figures that stood.
// A pair is walked again for each row unless an earlier walk was opened by a
// row before the document: one opened by a row depends on nothing the
// cancel changes in between. A pair the cancel leaves without rows keeps no cost in its stock row.
class ReverseWalks {
public:
    // The walk recalcGoodsList(id, "1") does for the document's row `id`.
    void walk(const QString &id, const QString &gSn, const QString &ckSn);
    // The quantity the ledger holds of the product in the warehouse without
    // the document's rows, as the walk from the document's earliest row of
    // the pair found it; false when no walk of the pair ran.
    bool quantity(const QString &gSn, const QString &ckSn, double *q) const;

private:
    struct Found {
        QString date;
        double q = 0;
    };
    QSet<QString> m_done;
    QHash<QString, Found> m_qty;
};

// The product averages (g_pjjj) that stood before the document was posted,
// as its rows keep them (gl_cbj: receipts, purchase returns, production
// receipts and returns, splits and bundles), given back along the chain of
// postings that moved each product's average: a product no later posting
// averaged gets its average back (rows of other kinds leave the average as
// it is); else the next later posting that averaged it takes over what
// stood before the document, the ones after it keep none (the averages they
// found counted the document) and their cancel works the average out as
// averageAgain does.
// Once every posting of the chain is cancelled, in any order, the average
// that stood before the first stands again. Rows of older postings keep
// none. Called before the walks: a walk that no earlier row opens starts
// from the product's average. Returns the averages given back, for
// productBack.
QHash<QString, double> giveBackAverages(const QString &djh);
// The cancel of a document whose posting left the product averages as they
// stood (a sale, a sales return, damage, overflow, a transfer, a stocktake,
// requisitions and loans): where a later posting moved a product's
// average, the average it left counted the document's quantities. That
// posting keeps what stood before it; the ones after it keep none (as
// giveBackAverages leaves them). Called before the document's rows go;
// returns the products to average again (averageAgain) once the walks and
// the stock are done.
QStringList averagesCountedBy(const QString &djh);
// The products' averages as the latest posting that set each one left them
// in a book without document djh: the stock of every warehouse as it stood
// right after that posting, averaged as setAverage (stock_rows.h) averages
// it (without stock held then, that posting's price). With no posting left
// that brought a price in, what stood before the first posting of the
// chain, as the chain's first row keeps it, whatever kind that row is; with
// no chain left either, the stock as it stands, else the average kept.
void averageAgain(const QStringList &products, const QString &djh);
// The product's statement of a cancel of document djh: with its average
// kept, only the assignments; else the average as averageAgain works it out
// (the row's price where no posting that set it and no chain is left and
// no stock is held).
void productBack(const QHash<QString, double> &kept, const QString &djh, const QString &gSn, double rowPrice,
                 const QString &assignments, const Params &values);

// The average after the opening stock of a product in a warehouse was
// entered, changed or deleted: opening stock sets the average as a receipt
// does and keeps in gl_cbj the average that stood before it. Row `rowId` is
// its opening row; `gone` when the deletion took it out of the ledger
// (`before`: the gl_cbj it kept), whose average is then handed on as a
// cancel's (giveBackAverages). Otherwise the postings after the row keep no
// average and the product takes what the latest posting that set it left
// (averageAgain), at `rowPrice` where no stock is; the assignments go with it.
void averageAfterOpening(const QString &gSn, qint64 rowId, bool gone, const QVariant &before, double rowPrice,
                         const QString &assignments, const Params &values);

// What reversing one ledger row changes: kc_sl, kc_zsl and kc_xssl of the
// product's stock row in the warehouse and the product's g_kc move by these
// amounts.
struct StockMove {
    QString gSn, ckSn;
    double sl = 0, zsl = 0, xssl = 0;
    double kc = 0;
};

// The stock rows (jxc_kcsp) and product totals a cancel moves. Each move
// changes the stock row by its amounts, as the posting's reversal wants
// (exactly what the posting added, unrounded). Where a move or the row holds
// a quantity beyond what a column carries exactly, the arithmetic cannot be
// trusted: 10 + 1e17 is stored as 1e17, and subtracting 1e17 again would
// leave 0. Then the last move of the product and warehouse leaves kc_zsl at
// the quantity the ledger walk found without the document, so an enormous
// line posted before such lines were refused cannot swallow the stock it was
// added to; kc_sl keeps its difference from kc_zsl (goods booked
// but not yet taken in or out) less the document's share of it; where the
// document's share of that difference is the larger part of its move (a
// receipt not yet taken in), kc_sl moves by the document's on-hand amount
// instead. kc_xssl moves by its amount unless that is beyond what a column
// carries: then it is the sum of the sales rows left in the ledger, as the
// postings keep it. A product total g_kc the document moved by such an
// amount is the sum of the product's stock rows (finish()).
class ReverseStock {
public:
    // `moves`: every move of the cancel in the order move() makes them,
    // before the first; `sold`: the kind keeps kc_xssl (sales kinds).
    ReverseStock(const QString &djh, const ReverseWalks &walks, QVector<StockMove> moves, bool sold);
    // Move `i`, after its row's walk.
    void move(int i);
    // After the last move and the product statements of the cancel.
    void finish();

private:
    struct Pair {
        QString gSn, ckSn;
        qint64 rowid = -1; // the one stock row, -1 when there is none or several
        double sl = 0, zsl = 0, xssl = 0; // as moved so far
        double oldSl = 0, oldZsl = 0;     // before the cancel
        double onHand = 0, pending = 0;   // the document's moves of kc_sl and of kc_zsl - kc_sl
        bool hugeSold = false;
        bool hugeStock = false; // a quantity of the row or of a move beyond what a column carries
        int left = 0;
    };
    QString m_djh;
    const ReverseWalks &m_walks;
    QVector<StockMove> m_moves;
    bool m_sold;
    QVector<int> m_pairOf;
    QVector<Pair> m_pairs;
    QSet<QString> m_products; // products whose total the document moved by an impossible amount
};

// Cash rows of the document (by its number): deleted, and every account they
// were on recalculated from the earliest deleted row.
void deleteCashRows(const QString &djh);
// Receivable/payable rows of the document itself (not the collections and
// payments registered against it), with every ledger they were on recalculated.
void deleteYsyfkRows(const QString &djh);
void deleteInvoiceRows(const QString &djh);

// The end of every cancel: the log line and commit.
UnCheckResult finish(Transaction &tx, const QString &logNote);

} // namespace uncheck
