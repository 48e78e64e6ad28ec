#pragma once
// The audited document kinds by number prefix: header and line tables and the
// header's status, date and checker columns. Every table and column name a
// cancel or a number repair puts into a statement comes from here.
#include <QString>

struct DocKind {
    const char *prefix;  // "CJ"
    const char *header;  // jxc_jhd
    const char *status;  // j_status (1 audited, 0 pending)
    const char *date;    // j_jhrq
    const char *lines;   // jxc_jhsp
    const char *checker; // j_checker
    const char *chkrq;   // j_chkrq
};

// The kind of a prefix (CJ CT XS XT XH DB PD CF KB BS BY SC ST LY LT LF JH HH),
// nullptr for any other.
const DocKind *docKind(const QString &prefix);
