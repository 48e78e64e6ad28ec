// What a sales return gives back in money and hands back in cash, from its
// save through the pending tab to its audit and posting: the audit moves
// the return's payable only by the cents it settles on the last pieces of a
// sale, its paid amount with them only where it was the payable, and keeps
// the header at the totals rule the form shows and saves.
#include "tests/sales/sales_fixture.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "books/line_cost.h"
#include "engine/audit.h"
#include "sales/tf_xsth.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/data_grid.h"
#include "tests/support/scripted_prompter.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <cmath>
#include <functional>

namespace {
const QString kDate = QStringLiteral("2024-06-30");

enum class Road { Whole, EveryPieceScanned, OnePiece, PendingQtyTyped, PendingLineDeleted, AuditedLater };
enum class SalePaid { InFull, Nothing, Part };
enum class Typed { Payable, Zero, Part };

// A document's total at the places the form shows and saves it: cs_jews
// with cs_zjews on, else the money places.
double shownTotal(double v) { return roundN(v, linePlaces()); }

class ReturnMoney : public SalesTest {
protected:
    // An audited sale of three 血压计 at `price` to the walk-in customer,
    // charged what the form's total shows, paid as `paid` says:
    // in full (settled at once; its lines balanced to the total), nothing or
    // 20.00 (the rest to the receivable).
    QString sale(double price, SalePaid paid)
    {
        const QString no = sale::provisionalNo(kDate);
        line(no, S1, price, 3);
        const double charged = shownTotal(price * 3);
        const double got = paid == SalePaid::InFull ? charged : paid == SalePaid::Nothing ? 0.0 : 20.0;
        qint64 id = 0;
        const QString s = sale::saveSale(saleHeader(no, KH, charged, got, paid == SalePaid::InFull ? 0 : 1), &id);
        ScriptedPrompter ask;
        ask.answerAllYes(true);
        EXPECT_EQ(sale::checkDj(id, s, ask), QString());
        return s;
    }
    QString scans(int times)
    {
        QString at = sreturn::provisionalNo(kDate);
        for (int i = 0; i < times; ++i) at = sreturn::scanBarcode({at, kDate, WH, KH, false}, QStringLiteral("6901")).docNo;
        return at;
    }
    // The return under `at` saved as the form saves it: its payable what
    // the form shows, its paid amount `paid`.
    QString save(const QString &at, double payable, double paid, qint64 *id, const QString &saleNo = {})
    {
        sreturn::ReturnHeader h = returnHeader(at, payable, paid);
        h.account = QStringLiteral("现金");
        h.saleNo = saleNo;
        return sreturn::saveReturn(h, id);
    }
    QString audit(qint64 id, const QString &no)
    {
        FixedAnswer yes(true);
        return auditDoc(id, no, yes).refusal;
    }
    struct Money {
        double payable = 0, paid = 0, lines = 0;
    };
    // The return's payable and paid as positive amounts, and what its lines come to.
    Money money(qint64 id)
    {
        const QString no = text("select gl_djh from jxc_xsthd where id=?", {id});
        return {-num("select th_yfje from jxc_xsthd where id=?", {id}), -num("select th_sfje from jxc_xsthd where id=?", {id}),
                num("select total(th_zje) from jxc_xsthsp where gl_djh=?", {no})};
    }
    double receivable()
    {
        return num("select ifnull((select k_ljje from jxc_ysyfk where k_type='kh' and k_ghskh=? order by k_rq desc,id desc "
                   "limit 1),0)",
                   {KH});
    }
};
} // namespace

// Three 血压计 at 19.95 (59.85) sold paid in full, paid nothing or paid
// 20.00; taken back by each road, 实付 typed as the payable, 0 or 5.00;
// under 手工实收 on and off, totals rounded to the yuan, to one place, to
// two or kept at the money places, audited as saved or saved pending. After the audit the
// return's payable is what it was saved at but for the cents the audit
// settles (the header at the totals rule its lines come to); its paid
// amount takes those cents only where it was saved equal to the payable,
// any other stays to the cent (a credit sale taken back with nothing
// handed back books no cash, and its receivable is cleared). The pending
// tab's change of a line sets the paid amount to the payable unless
// 手工实收 keeps it. The cash journal books what the return handed back
// and the receivable takes the rest.
TEST_F(ReturnMoney, TheAuditChangesAReturnsMoneyOnlyByTheCentsItSettles)
{
    const struct {
        const char *name;
        const char *zjews, *jews;
    } roundings[] = {{"totals to the yuan", "1", "0"}, {"totals to one place", "1", "1"},
                     {"totals to two places", "1", "2"}, {"totals at the money places", "0", "2"}};
    const struct {
        Road road;
        const char *name;
    } roads[] = {{Road::Whole, "整单退货"},
                 {Road::EveryPieceScanned, "every piece scanned"},
                 {Road::OnePiece, "one piece of three"},
                 {Road::PendingQtyTyped, "pending tab: quantity typed up to 3"},
                 {Road::PendingLineDeleted, "pending tab: a line deleted"},
                 {Road::AuditedLater, "saved pending, the rest audited, audited later"}};
    const struct {
        SalePaid paid;
        const char *name;
    } sales[] = {{SalePaid::InFull, "sale paid in full"}, {SalePaid::Nothing, "sale paid nothing"}, {SalePaid::Part, "sale paid 20"}};
    const struct {
        Typed typed;
        const char *name;
    } typings[] = {{Typed::Payable, "实付 the payable"}, {Typed::Zero, "实付 0"}, {Typed::Part, "实付 5"}};
    // Each road with each 实付 typed under 手工实收 off and on (36 cases);
    // what the sale was paid turns with them so that every road meets every
    // payment, and the rounding and the audit setting so that every road
    // meets each of them.
    for (int i = 0; i < 36; ++i) {
        const int x = i / 18, rd = i % 18 / 3, t = i % 3;
        const auto &road = roads[rd];
        const auto &typed = typings[t];
        const auto &paid = sales[(rd + t) % 3];
        const char *xsje = x ? "1" : "0";
        const auto &r = roundings[(rd + t + 2 * x) % 4];
        const bool onSave = (rd + t + x) % 2 == 0;
        SCOPED_TRACE(QStringLiteral("%1; %2; %3; cs_xsje %4; %5; %6")
                         .arg(QString::fromUtf8(road.name), QString::fromUtf8(paid.name), QString::fromUtf8(typed.name),
                              QLatin1String(xsje), QLatin1String(r.name), onSave ? "audited on save" : "audited later")
                         .toStdString());
        {
            Transaction tx(db());
            execSql("update jxc_xtcs set cs_xsje=?,cs_zjews=?,cs_jews=?,cs_shdj=?",
                    {QLatin1String(xsje), QLatin1String(r.zjews), QLatin1String(r.jews), onSave ? "1" : "0"});
            stock(S1, 100, 10);
            tx.commit();
        }
        loadSysParams();
        const QString s = sale(19.95, paid.paid);
        const auto typedPaid = [&](double payable) {
            return typed.typed == Typed::Payable ? payable : typed.typed == Typed::Zero ? 0.0 : 5.0;
        };
        qint64 id = 0;
        QString xt;
        switch (road.road) {
        case Road::Whole: {
            const double shown = sreturn::wholeSource(s).payable;
            const QString at = sreturn::copyWholeReturn(s, sreturn::provisionalNo(kDate), kDate);
            EXPECT_NEAR(shown, sreturn::payable(at), 0.001);
            xt = save(at, shown, typedPaid(shown), &id, s);
            break;
        }
        case Road::EveryPieceScanned:
        case Road::OnePiece: {
            const QString at = scans(road.road == Road::OnePiece ? 1 : 3);
            xt = save(at, sreturn::payable(at), typedPaid(sreturn::payable(at)), &id);
            break;
        }
        case Road::PendingQtyTyped:
        case Road::PendingLineDeleted: {
            const bool qty = road.road == Road::PendingQtyTyped;
            const QString at = scans(qty ? 1 : 3);
            xt = save(at, sreturn::payable(at), typedPaid(sreturn::payable(at)), &id);
            const Money saved = money(id);
            if (qty) {
                const qint64 lineId = num("select id from jxc_xsthsp where gl_djh=?", {xt});
                EXPECT_EQ(sreturn::editRow(false, lineId, "sl", "3", KH, xt), QString());
                sreturn::updatePendingTotals(id);
            } else {
                const qint64 lineId = num("select max(id) from jxc_xsthsp where gl_djh=?", {xt});
                EXPECT_EQ(sreturn::deletePendingLine(id, lineId), QString());
            }
            // The tab's totals: payable and paid at what the lines
            // come to by the totals rule, paid kept under 手工实收.
            const Money tab = money(id);
            EXPECT_NEAR(tab.payable, shownTotal(tab.lines), 0.000001);
            EXPECT_NEAR(tab.paid, xsje[0] == '1' ? saved.paid : tab.payable, 0.000001);
            break;
        }
        case Road::AuditedLater: {
            const QString at = scans(1);
            xt = save(at, sreturn::payable(at), typedPaid(sreturn::payable(at)), &id);
            const QString rest = scans(2);
            qint64 restId = 0;
            const QString other = save(rest, sreturn::payable(rest), sreturn::payable(rest), &restId);
            ASSERT_EQ(audit(restId, other), QString());
            break;
        }
        }
        const Money before = money(id);
        const double owed = receivable();
        ASSERT_EQ(audit(id, xt), QString());
        const Money after = money(id);
        // The header at the totals rule of what its lines come to,
        // moved from what was saved only by what the audit settled.
        EXPECT_NEAR(after.payable, shownTotal(after.lines), 0.000001);
        if (std::fabs(after.lines - before.lines) <= 0.000001) EXPECT_NEAR(after.payable, before.payable, 0.000001);
        const bool inFull = std::fabs(before.paid - before.payable) <= 0.000001;
        EXPECT_NEAR(after.paid, inFull ? after.payable : before.paid, 0.000001);
        // Posted as they stand: the cash handed back, the rest off the receivable.
        EXPECT_NEAR(num("select total(xj_je) from jxc_xjyh where gl_djh=? and xj_dlx='顾客退货'", {xt}), -after.paid, 0.000001);
        EXPECT_NEAR(receivable() - owed, -(after.payable - after.paid), 0.000001);
    }
}

// A credit sale of 40.00 with nothing paid taken back whole in the form:
// 应付 40.00, 实付 0.00 as the form shows them, saved with audit on save or
// saved pending and audited from the pending tab; the return keeps
// −40.00 | 0.00, books no cash and clears the customer's 40.00.
TEST_F(ReturnMoney, ACreditSaleTakenBackWholeInTheFormHandsBackNothing)
{
    for (const char *onSave : {"1", "0"}) {
        SCOPED_TRACE(onSave[0] == '1' ? "audited on save" : "audited from the pending tab");
        params({{"cs_shdj", onSave}});
        stock(S1, 100, 10);
        const QString no = sale::provisionalNo(kDate);
        line(no, S1, 20, 2);
        qint64 saleId = 0;
        const QString s = sale::saveSale(saleHeader(no, KH, 40, 0, 1), &saleId);
        ScriptedPrompter ask;
        ASSERT_EQ(sale::checkDj(saleId, s, ask), QString());
        const double owed = receivable();
        dialogs.expect("F_Xsth", [&](QDialog *d) {
            auto *f = static_cast<TF_Xsth *>(d);
            const auto shown = [&] { return QString(f->tyfje->text() + " " + f->tssje->text()).remove(QLatin1Char(',')); };
            EXPECT_EQ(shown(), "40.00 0.00");
            boxes.expect(sreturn::saveConfirmation(), Msg::Answer::Yes);
            ui::key(f, Qt::Key_F5);
            ui::render(f);
            if (onSave[0] == '0') {
                f->showTab(1);
                DocPendingTab *p = f->pendingTab;
                ASSERT_EQ(p->qShdj.recordCount(), 1);
                EXPECT_EQ(p->qShdj.text("th_sfje").toDouble(), 0);
                boxes.expect("您的操作将审核当前选中的单据", Msg::Answer::Yes);
                p->checkSelected();
                EXPECT_EQ(p->qShdj.recordCount(), 0);
            }
            ui::key(f, Qt::Key_Escape);
        });
        TF_Xsth form;
        form.setWholeReturn(s);
        form.showModal();
        const QString xt = text("select max(gl_djh) from jxc_xsthd where th_status=1");
        EXPECT_EQ(text("select printf('%.2f|%.2f',th_yfje,th_sfje) from jxc_xsthd where gl_djh=?", {xt}), "-40.00|0.00");
        EXPECT_NEAR(num("select total(xj_je) from jxc_xjyh where gl_djh=?", {xt}), 0, 0.000001);
        EXPECT_NEAR(receivable(), owed - 40, 0.000001);
    }
}

// Totals rounded to the yuan: three 19.90 (59.70) charged and paid 60.
// Taken back whole, the form shows 60 and the return is saved at −60 | −60;
// the pending tab's totals after a line change and the audit keep it at
// the yuan, so the customer gets back the 60 he paid (not 59.70).
TEST_F(ReturnMoney, TotalsRoundedToTheYuanStayAtTheYuanInThePendingTabAndTheAudit)
{
    params({{"cs_zjews", "1"}, {"cs_jews", "0"}});
    const QString s = sale(19.9, SalePaid::InFull);
    ASSERT_NEAR(num("select ls_sfje from jxc_lsxsd where gl_djh=?", {s}), 60, 0.000001);
    const QString at = sreturn::copyWholeReturn(s, sreturn::provisionalNo(kDate), kDate);
    ASSERT_NEAR(sreturn::payable(at), 60, 0.000001);
    qint64 id = 0;
    const QString xt = save(at, 60, 60, &id, s);
    EXPECT_EQ(text("select printf('%.2f|%.2f',th_yfje,th_sfje) from jxc_xsthd where id=?", {id}), "-60.00|-60.00");
    sreturn::updatePendingTotals(id);
    EXPECT_EQ(text("select printf('%.2f|%.2f',th_yfje,th_sfje) from jxc_xsthd where id=?", {id}), "-60.00|-60.00");
    ASSERT_EQ(audit(id, xt), QString());
    EXPECT_EQ(text("select printf('%.2f|%.2f',th_yfje,th_sfje) from jxc_xsthd where id=?", {id}), "-60.00|-60.00");
    EXPECT_NEAR(num("select total(xj_je) from jxc_xjyh where gl_djh=?", {xt}), -60, 0.000001);
}
