/*
 * Prints and previews member records through report templates. Receipts come from the member
 * ledger jxc_hyxf, joined with each row's member for card, name, balance and points. Lists go to
 * any template along with extra variables. Every report takes its rows as the dataset
 * frxDBDataset1, plus the company variables.
 */
#include "members/member_prints.h"
#include "books/data_module.h"
#include "printing/print_vars.h"
#include "printing/report.h"

namespace members {

namespace {
void printReceipt(const ResultSet &rows, int copies, bool preview)
{
    Report rep;
    rep.load(QStringLiteral("hyxf.fr3"));
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows);
    setCompanyVars(rep);
    // A preview ignores copies; printing takes at least one copy, so a count of 0 or less prints
    // one.
    if (preview)
        rep.preview();
    else
        rep.print(std::max(1, copies));
}
} // namespace

void printTopUpReceipt(const QString &djh, int copies)
{
    // Every ledger row under document number djh goes on one receipt, in id order.
    printReceipt(db().select(QStringLiteral("select a.*,b.hy_bh,b.hy_name,b.hy_zhje,b.hy_jf,b.hy_zjf from jxc_hyxf a,"
                                            "jxc_hyxx b where a.hy_sn=b.hy_sn and a.gl_djh=? order by a.id"),
                             {djh}),
                 copies, false);
}

void previewHistoryRow(const QVariant &id)
{
    printReceipt(db().select(QStringLiteral("select a.*,b.hy_bh,b.hy_name,b.hy_zhje,b.hy_jf,b.hy_zjf from jxc_hyxf a,"
                                            "jxc_hyxx b where a.hy_sn=b.hy_sn and a.id=?"),
                             {id}),
                 1, true);
}

void previewList(const QString &templateFile, const ResultSet &rows, const QList<QPair<QString, QString>> &vars,
                 bool companyFull)
{
    Report rep;
    rep.load(templateFile);
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows);
    setCompanyVars(rep, companyFull);
    // The caller's variables are set after the company ones.
    for (const auto &v : vars) rep.setVariable(v.first, v.second);
    rep.preview();
}

} // namespace members
