/*
 * Fills report templates for printing. Amounts are split into per-digit boxes plus an uppercase
 * text, and these back a draft cash voucher, a stored cash journal row and an expense record. A
 * plain list is printed from a dataset. Each printer loads its template, sets the company
 * variables and its own variables, then previews.
 */
#include "accounts/voucher_print.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "ui/dataset.h"

#include <cmath>

// Twelve box names, ordered from the second decimal place upward.
QStringList amountBoxNames()
{
    return {QStringLiteral("fen"),     QStringLiteral("jiao"),   QStringLiteral("yuan"),    QStringLiteral("shi"),
            QStringLiteral("bai"),     QStringLiteral("qian"),   QStringLiteral("wan"),     QStringLiteral("shiwan"),
            QStringLiteral("baiwan"),  QStringLiteral("qianwan"), QStringLiteral("yi"),     QStringLiteral("shiyi")};
}

// Every box starts empty. The amount is rounded to 2 places and printed as "#.00", with a minus
// sign only for a nonzero negative. Digits then fill the boxes from the right, and the currency
// symbol lands in the box just above the highest one. For example, 1234.5 gives fen 0, jiao 5,
// yuan 4, shi 3, bai 2, qian 1 and the symbol in wan; -12.3 puts "-" in bai and the symbol in
// qian; 0.07 gives 7 and 0 with no symbol.
QMap<QString, QString> amountBoxes(double amount, const QString &symbol)
{
    const QStringList names = amountBoxNames();
    QMap<QString, QString> out;
    for (const QString &n : names) out.insert(n, QString());
    // "#.00": no leading zero before the point.
    const double r = roundN(std::fabs(amount), 2);
    QString s = QString::number(r, 'f', 2);
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
    if (amount < 0 && r != 0) s.prepend(QLatin1Char('-'));
    out[names[0]] = s.right(1);
    s.chop(1);
    out[names[1]] = s.right(1);
    // Drops the tenths digit and the point, leaving the integer part, or nothing for amounts below
    // 1.
    s.chop(2);
    for (int box = 2; box < names.size() && !s.isEmpty(); ++box) {
        out[names[box]] = s.right(1);
        s.chop(1);
        // The symbol is overwritten by the next digit when more digits remain, and is skipped past
        // the last box. Integer digits beyond the ten integer boxes are dropped.
        if (box + 1 < names.size()) out[names[box + 1]] = symbol;
    }
    return out;
}

void setAmountVars(Report &rep, double amount)
{
    // The symbol is csHbfh. "sf" is the signed amount, rounded to 2 places, in uppercase money
    // text.
    const QMap<QString, QString> boxes = amountBoxes(amount, csHbfh);
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) rep.setVariable(it.key(), it.value());
    rep.setVariable(QStringLiteral("sf"), moneyToChinese(numText(roundN(amount, 2))));
}

// A draft that has not been saved prints with an empty number; the account appears with an in or
// out suffix.
void printVoucherDraft(bool cashIn, const QString &account, const QString &staff, const QString &note,
                       const QString &date, double amount, QWidget *parent)
{
    Report rep;
    rep.load(QStringLiteral("xjyhd.fr3"));
    rep.clearVariables();
    setCompanyVars(rep);
    rep.setVariable(QStringLiteral("bTitle"), companyJc + (cashIn ? QStringLiteral("收款单") : QStringLiteral("付款单")));
    rep.setVariable(QStringLiteral("aname"), adminName);
    rep.setVariable(QStringLiteral("uname"), staff);
    rep.setVariable(QStringLiteral("fymc"), account + (cashIn ? QStringLiteral("(进款)") : QStringLiteral("(出款)")));
    rep.setVariable(QStringLiteral("fkfs"), account);
    rep.setVariable(QStringLiteral("pnote"), note.trimmed());
    rep.setVariable(QStringLiteral("rq"), date);
    rep.setVariable(QStringLiteral("gldjh"), QString());
    setAmountVars(rep, amount);
    rep.preview(parent);
}

void printJournalRow(qlonglong id, QWidget *parent)
{
    const ResultSet r = openSelect(QStringLiteral("select * from jxc_xjyh where id=?"), {id});
    // An unknown id prints nothing.
    if (r.isEmpty()) return;
    Report rep;
    rep.load(QStringLiteral("xjyhd.fr3"));
    rep.clearVariables();
    setCompanyVars(rep);
    const QString kind = r.text(0, "xj_dlx");
    const double je = r.num(0, "xj_je");
    // Money coming in prints as a receipt with its amount: a cash-in voucher,
    // and every other row that brought money in (the incoming side of a
    // transfer, what a sale took, what a supplier refunded on a return). A
    // cash-out voucher stays a payment, as it printed from its own dialog.
    // A row of 0 is told by its kind: what a sale on credit took (nothing)
    // is still a sale's receipt.
    static const QStringList moneyInKinds{QStringLiteral("现金银行收款"), QStringLiteral("商品销售"), QStringLiteral("收款单"),
                                          QStringLiteral("收入收款"), QStringLiteral("会员开户时充值"),
                                          QStringLiteral("储值卡续费")};
    // A cash-in kind always counts as money in, and a cash-out kind never does. Any other kind
    // counts as in when its amount is positive, or when it is 0 and the kind is listed. For
    // example, "商品销售" at 0 prints as a receipt, while the same kind at -50 prints as a payment of
    // 50.
    const bool in = kind == QStringLiteral("现金银行收款") ||
                    (kind != QStringLiteral("现金银行付款") && (je > 0 || (je == 0 && moneyInKinds.contains(kind))));
    rep.setVariable(QStringLiteral("bTitle"), companyJc + (in ? QStringLiteral("收款单") : QStringLiteral("付款单")));
    rep.setVariable(QStringLiteral("aname"), r.text(0, "a_name"));
    rep.setVariable(QStringLiteral("uname"), r.text(0, "u_name"));
    rep.setVariable(QStringLiteral("fymc"), kind);
    rep.setVariable(QStringLiteral("fkfs"), r.text(0, "xj_kmmc"));
    rep.setVariable(QStringLiteral("pnote"), r.text(0, "xj_note"));
    rep.setVariable(QStringLiteral("rq"), r.text(0, "xj_rq"));
    rep.setVariable(QStringLiteral("gldjh"), r.text(0, "gl_djh"));
    setAmountVars(rep, in ? je : -je);
    rep.preview(parent);
}

void printExpenseRecord(qlonglong id, QWidget *parent)
{
    // The join supplies u_name from the user table.
    const ResultSet r = openSelect(
        QStringLiteral("select a.*,b.u_name from jxc_yyfy a left join jxc_user b on a.u_sn=b.u_sn where a.id=?"), {id});
    if (r.isEmpty()) return;
    Report rep;
    rep.load(QStringLiteral("fyd.fr3"));
    setCompanyVars(rep);
    const bool income = r.text(0, "fy_sc") == QStringLiteral("收入");
    const double je = r.num(0, "fy_je");
    rep.setVariable(QStringLiteral("bTitle"), income ? QStringLiteral("收款单") : QStringLiteral("付款单"));
    rep.setVariable(QStringLiteral("aname"), r.text(0, "a_name"));
    rep.setVariable(QStringLiteral("uname"), r.text(0, "u_name"));
    rep.setVariable(QStringLiteral("fymc"), r.text(0, "fy_lx"));
    rep.setVariable(QStringLiteral("fkfs"), r.text(0, "fy_kmmc"));
    rep.setVariable(QStringLiteral("pnote"), r.text(0, "fy_note"));
    rep.setVariable(QStringLiteral("rq"), r.text(0, "fy_rq"));
    rep.setVariable(QStringLiteral("gldjh"), r.text(0, "gl_djh"));
    // The amount is passed as stored for income and negated for anything else.
    setAmountVars(rep, income ? je : -je);
    rep.preview(parent);
}

void printList(const QString &templateName, Dataset &rows, const QString &date1, const QString &date2, QWidget *parent)
{
    Report rep;
    rep.load(templateName);
    // Only the dataset's filtered rows reach the template, under frxDBDataset1.
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows.filteredResult());
    rep.setVariable(QStringLiteral("date1"), date1);
    rep.setVariable(QStringLiteral("date2"), date2);
    setCompanyVars(rep);
    rep.preview(parent);
}
