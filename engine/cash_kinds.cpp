#include "engine/cash_kinds.h"

namespace {
const CashKind kKinds[] = {
    {"XJ", "jxc_xjyh", "xj_rq", "xj_kmmc", "xj_chk"},
    {"XC", "jxc_xjyh", "xj_rq", "xj_kmmc", "xj_chk"},
    {"XZ", "jxc_xjyh", "xj_rq", "xj_kmmc", "xj_chk"},
    {"FY", "jxc_yyfy", "fy_rq", "fy_kmmc", "fy_chk"},
    {"SR", "jxc_yyfy", "fy_rq", "fy_kmmc", "fy_chk"},
};
} // namespace

const CashKind *cashKind(const QString &number)
{
    const QString p = number.left(2).toUpper();
    for (const CashKind &k : kKinds)
        if (p == QLatin1String(k.prefix)) return &k;
    return nullptr;
}

bool isCashVoucherNo(const QString &number)
{
    const CashKind *k = cashKind(number);
    return k && qstrcmp(k->table, "jxc_xjyh") == 0;
}

bool isExpenseRecordNo(const QString &number)
{
    const CashKind *k = cashKind(number);
    return k && qstrcmp(k->table, "jxc_yyfy") == 0;
}

const QList<AccountColumn> &accountColumns()
{
    static const QList<AccountColumn> cols = {
        {"jxc_cgd", "j_kmmc"},   {"jxc_jhd", "j_kmmc"},    {"jxc_thd", "th_kmmc"},  {"jxc_xsd", "ls_kmmc"},
        {"jxc_lsxsd", "ls_kmmc"}, {"jxc_xsthd", "th_kmmc"}, {"jxc_xshhd", "ls_kmmc"}, {"jxc_shdj", "sh_kmmc"},
        {"jxc_wfshd", "ws_kmmc"}, {"jxc_wxd", "wx_kmmc"},   {"jxc_ysyfk_dj", "k_fkfs"}, {"jxc_ysyfk", "k_fkfs"},
        {"jxc_yyfy", "fy_kmmc"},
    };
    return cols;
}
