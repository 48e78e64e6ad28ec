#pragma once
// The whole return of an audited trading document (a purchase receipt into
// a purchase return, a sale into a sales return): the source's header as
// the return form shows it, and the copy of every source line, batches
// included, as the operator's lines of the return. Tables and columns come
// from the two kinds' registry rows; every value is bound.
#include "books/doc_refit.h"

#include <QString>

struct DocKind;

namespace wholereturn {

struct Source {
    bool found = false;
    QString partnerSn, partnerName, ckSn, ckName, uSn, uName, note;
    double payable = 0, paid = 0;
};
// The header of the document `no` of kind `from` (the audited one first),
// returned as kind `to`. Where a discount line took its part off what the
// document charged, or returns of kind `to` already took part of it, the
// payable is what is left to give back (the lines' totals, the discount
// line's share included) and the paid amount at most that.
Source source(const DocKind &from, const DocKind &to, const QString &no);

inline const QString kAllReturned = QStringLiteral("该单据的商品已全部退货，不能重复退货！");
// True when saved returns of kind `to` (pending or audited, the till's
// too) already took every line of `no` back.
bool nothingLeft(const DocKind &from, const DocKind &to, const QString &no);

// Copies every line of `sourceNo` as the operator's lines of the return of
// kind `to` (`gl_djh2` the source, `idck` its line's `id2`, `id2` 0, the
// columns both line tables have, batches too) under the refitted number,
// in one transaction; returns the number used. Saved returns linked to a
// line took their part already: a line comes with what is left of it (a
// sale's with what is left of what was paid for it, before the discount
// line; other amounts in proportion; the discount line with the goods'
// share), a line
// taken back whole stays out, and with nothing left at all the copy is
// refused (kAllReturned). Nothing is copied again while the operator's
// lines under the number already name the source.
QString copyLines(const DocKind &from, const DocKind &to, const QString &sourceNo, const QString &docNo, const QString &date);

// A return's discount lines taken from a source (gl_djh2) come back with
// the goods they were given on: the source's discount lines' total times
// the share of the source's goods (by amount) that the return's lines of
// that source hold. What is left of what a sale charged caps the lines of
// it: above it, the rest comes off their discount line (one is added where
// they have none). `returnLines`: the return's lines ("<number>=? and ..." with its
// values, as windowLines gives them). Lines of a sale that take back the
// last pieces of every line of it (saved returns, pending ones too, counted
// besides them) give back what is left of what it was paid
// (saleleft::lastReturnOf). fittedDiscount is what the discount lines of
// the return then hold in all, fitDiscountLines writes it (each source's
// on its first discount line copied from the source's, else on the one it
// added for the sale, naming no line of it), in the caller's transaction;
// `savedNo`: the saved pending return the lines are, not counted besides
// them.
double fittedDiscount(const DocKind &from, const DocKind &to, const OwnLines &returnLines);
void fitDiscountLines(const DocKind &from, const DocKind &to, const OwnLines &returnLines, const QString &savedNo = QString());
// The same at the audit of a sales return, for the sales whose last pieces
// its lines take back with only the audited returns counted besides them:
// they give back what is left of what the sale was paid, whatever the
// lines were priced at when entered and whichever returns were saved
// before; not where a goods line gives back more than was paid for it
// beyond the rounding, nor by more than the cents the sale's pieces may
// round to (half a cent a piece, and half a cent): the audit's money
// check answers those. Other
// sources' lines stay as they are. True when the lines take the last
// pieces of a sale, whether or not a cent moved; the caller then moves its
// return's header by what the lines' total changed (the sales return's
// audit: the payable takes the cents, the paid amount only where it was
// the payable).
bool settleLastPieces(const DocKind &from, const DocKind &to, const OwnLines &returnLines);

} // namespace wholereturn
