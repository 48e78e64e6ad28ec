#pragma once
// Posting of a registered collection from a customer (SK) or payment to a
// supplier (FK), with its write-off ("抹零"): the receivables or payables rows,
// the write-off's pseudo-goods movement, the audit mark, the cash row, the
// log and both running balances, in one transaction.
//
// Rows left for the cancel: jxc_ysyfk with gl_djh = N (the money) or
// gl_djh2 = N (the write-off, under its own YS/YF number), jxc_goodslist with
// gl_djh2 = N (the write-off movement of "00000000"), jxc_xjyh with gl_djh = N.
#include <QString>

// Posts the registration N of jxc_ysyfk_dj. Returns true when it was posted,
// false when it was already audited or is not there (nothing is written: a
// second call never posts twice). A registration whose partner or handler is
// gone raises PostingRefused (postdocs.h).
bool checkSk(const QString &djh);
bool checkFk(const QString &djh);
