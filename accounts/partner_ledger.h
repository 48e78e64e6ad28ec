#pragma once
// The receivable and payable ledger (jxc_ysyfk) as the ledger windows show
// it for a period: 单据表 (every row of the period after an opening row per
// partner), 汇总表 (per partner opening, due, settled and closing amounts)
// and 明细表 (per partner active in the period its opening balance, its
// registrations and collections, the goods lines of its sales and returns
// or purchases and returns, and its closing balance). The latest row of a
// partner before a moment is its row with the greatest (k_rq, id) below it,
// found on the ledger's index. No scratch rows: two workstations under one
// operator name never see each other's lists.
#include "accounts/partner_vouchers.h"

#include <QString>

class Dataset;

struct LedgerFilter {
    QString from;           // "yyyy-MM-dd"
    QString to;             // "yyyy-MM-dd" (the whole day counts)
    QString partner;        // code, "" for every partner
    QString key;            // number or note contains it
    QString staff = "-1";   // u_sn, "-1" for every handler
    QString staffName;      // u_name of the chosen handler (goods lines carry the name)
    bool hideZero = false;  // partners whose closing balance is 0 are left out
    bool allPartners = false; // 汇总表: partners without movement in the period too
};

// The partner's name column and the labels of a side.
QString partnerNameField(LedgerSide side); // kh_name / ghs_name

// 单据表: the columns of jxc_ysyfk, u_name, the partner's name (customers also
// kh_tele and kh_address) and dsort (1 opening row, 2 the period's rows);
// with a handler chosen no opening rows.
void openLedgerRows(Dataset &q, LedgerSide side, const LedgerFilter &f);
// 汇总表: k_ghskh, the partner's name, qcje, yfje, sfje, wfje.
void openLedgerSummary(Dataset &q, LedgerSide side, const LedgerFilter &f);
// 明细表: id, k_ghskh, the goods columns (g_sn, g_name, dw_name, gg_name,
// color_name, gl_bz, gl_sl, gl_taxdj, gl_zje, gl_dzl, gl_tax, gl_dj, gl_taxje,
// gl_je), djlx, k_rq, gl_djh, a_name, u_name, the partner's name, dsort.
void openLedgerDetail(Dataset &q, LedgerSide side, const LedgerFilter &f);

// Whether the document of a 单据表 row can be settled from the window (销售收款
// / 采购付款): "" when it can, else the refusal. yfje, sfje: the row's k_yfje
// and k_sfje.
QString settleRefusal(LedgerSide side, const QString &djh, double yfje, double sfje);
// The refusal outside the 单据表.
QString settleOutsideRowsRefusal(LedgerSide side);
// The form that settles one document: TF_Yskgl_Sk / TF_Yfkgl_Fk.
QString settleFormName(LedgerSide side);

// Recalculates the running balances of the partner (every partner of the
// side, forbidden ones too, when empty) from the date, in one transaction.
void recalcPartners(LedgerSide side, const QString &partner, const QString &from);
