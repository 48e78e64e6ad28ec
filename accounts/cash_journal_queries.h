#pragma once
// The three lists of the cash and bank ledger window over jxc_xjyh: pending
// vouchers, audited detail, and per account the period's sum with the
// balance at the period's end.
#include <QString>

class Dataset;

struct JournalFilter {
    QString from;    // "yyyy-MM-dd"
    QString to;      // "yyyy-MM-dd" (the whole day counts)
    QString account; // "" or "全部账户" for every account
    QString key;     // number, kind, counterparty or note contains it
};

inline const QString kAllAccounts = QStringLiteral("全部账户");

void openPendingVouchers(Dataset &q, const JournalFilter &f);
void openJournalDetail(Dataset &q, const JournalFilter &f);
// Per account with audited movement in the period: xj_kmmc, sfje (the sum of
// the rows matching the key), ljje (the balance after its last audited row up
// to the end of the period, whatever the key).
void openJournalSummary(Dataset &q, const JournalFilter &f);
