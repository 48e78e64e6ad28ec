#pragma once
// Batches that expire soon: the one rule of the main window's reminder and
// the expiry query. A batch with stock, batch number and expiry is listed
// when a full expiry date falls on or before today + days, or a bare month
// ("yyyy-MM") on or before that day's month; batches already expired too.
#include "base/sql_conn.h"

#include <QDate>
#include <QString>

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

// The batch an outbound line takes by default: the warehouse's batch with
// stock that expires first (the newest row first within one expiry). An
// empty batch number empties the other texts; `found` is false when the
// warehouse has no batch with stock.
struct OutboundBatch {
    QString ph, yxq, scrq, mjph;
    double sl = 0;
    bool found = false;
};
OutboundBatch firstExpiringBatch(const QString &gSn, const QString &ckSn);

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
