#pragma once
// The whole return of an audited trading document (a purchase receipt into
// a purchase return, a sale into a sales return): the source's header as
// the return form shows it, and the copy of every source line, batches
// included, as the operator's lines of the return. Tables and columns come
// from the two kinds' registry rows; every value is bound.
#include <QString>

struct DocKind;

namespace wholereturn {

struct Source {
    bool found = false;
    QString partnerSn, partnerName, ckSn, ckName, uSn, uName, note;
    double payable = 0, paid = 0;
};
// The header of the document `no` of kind `from` (the audited one first).
Source source(const DocKind &from, const QString &no);

// Copies every line of `sourceNo` as the operator's lines of the return of
// kind `to` (`gl_djh2` the source, `idck` its line's `id2`, `id2` 0, the
// columns both line tables have, batches too) under the refitted number,
// in one transaction; returns the number used. Nothing is copied again
// while the operator's lines under the number already name the source.
QString copyLines(const DocKind &from, const DocKind &to, const QString &sourceNo, const QString &docNo, const QString &date);

} // namespace wholereturn
