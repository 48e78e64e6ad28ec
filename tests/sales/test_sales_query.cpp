// The sales document query: a table of kind filters by views over sales
// and returns settled, open and refunded ("欠款单据查询" lists only a
// positive open balance, also in the ledger views); the receipt and whole
// return refusals; the window: the kind filter kept for the next opening,
// the advanced filter not, Esc in the advanced filter searching nothing;
// the whole return refused in the chart, for a return and for a sale
// returned whole; the daily chart's bars and line equal the daily sums, one
// product's chart leaves out the end date's sales that carry a time.
#include "tests/sales/sales_fixture.h"
#include "sales/sales_query.h"
#include "sales/sales_returns.h"
#include "sales/tf_xsdjcx.h"
#include "sales/tf_xsth_search.h"
#include "tests/support/scripted_prompter.h"
#include "ui/data_grid.h"
#include "ui/doc_form/detail_height.h"
#include "ui/doc_form/query_tab.h"
#include "ui/keyed_combo.h"
#include "ui/query_form/query_chart.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class SalesQuery : public SalesTest {
protected:
    void TearDown() override
    {
        TF_Xsdjcx::resetType();
        SalesTest::TearDown();
    }
    // An audited sale of `qty` of S1 at 20 on `date`, `paid` received.
    QString sale(const QString &date, double qty, double paid, const QString &kh = KH)
    {
        const QString no = sale::provisionalNo(date);
        line(no, S1, 20, qty);
        sale::SaleHeader h = saleHeader(no, kh, 20 * qty, paid, paid < 20 * qty ? 1 : 0);
        h.date = date;
        qint64 id = 0;
        const QString saved = sale::saveSale(h, &id);
        ScriptedPrompter yes;
        yes.answerAllYes(true);
        EXPECT_EQ(sale::checkDj(id, saved, yes), QString());
        return saved;
    }
    // An audited return of `qty` of S1 at 20 on 2024-06-30, `paid` refunded.
    QString returned(double qty, double paid)
    {
        const QString date = QStringLiteral("2024-06-30");
        const QString no = sreturn::provisionalNo(date);
        execSql("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zje,th_je,th_tax,th_taxdj,th_taxje,th_zsl,dw_name,th_dzl,id2) "
                "values (?,?,'admin',20,?,?,?,0,20,0,?,'台',1,0)",
                {no, S1, qty, 20 * qty, 20 * qty, qty});
        const sreturn::ReturnHeader h = returnHeader(no, 20 * qty, paid);
        qint64 id = 0;
        const QString saved = sreturn::saveReturn(h, &id);
        EXPECT_EQ(sreturn::checkDj(id, saved), QString());
        return saved;
    }
    static QStringList numbers(const ResultSet &rs, const char *field)
    {
        QStringList out;
        for (int i = 0; i < rs.rowCount(); ++i) out << rs.text(i, QLatin1String(field));
        out.sort();
        return out;
    }
    double ledgerQty(const QStringList &docs)
    {
        double sum = 0;
        for (const QString &no : docs) sum += num("select ifnull(sum(gl_sl),0) from jxc_goodslist where gl_djh=?", {no});
        return sum;
    }
};
} // namespace

TEST_F(SalesQuery, KindFiltersByViews)
{
    const QString paid = sale("2024-06-30", 1, 20);
    const QString open = sale("2024-06-29", 2, 0, KH2); // 40 open
    const QString later = sale("2024-07-01", 1, 0);    // after the period
    const QString refunded = returned(1, 20);
    const QString due = returned(1, 0); // refund due: open below 0
    const struct {
        const char *type;
        QStringList docs;
    } cases[] = {
        {"", {paid, open, refunded, due}},
        {"xs", {paid, open}},
        {"xt", {refunded, due}},
        {"qk", {open}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        squery::Filter f;
        f.type = QLatin1String(c.type);
        f.from = "2024-06-01";
        f.toExclusive = "2024-07-01";
        Params ps;
        QStringList want = c.docs;
        want.sort();
        EXPECT_EQ(numbers(openSelect(squery::documentsSql(f, ps), ps), "djh"), want);
        // The ledger views keep the same documents' rows.
        const ResultSet sum = openSelect(squery::summarySql(f, ps), ps);
        EXPECT_DOUBLE_EQ(sum.isEmpty() ? 0.0 : sum.num(0, "sl"), ledgerQty(c.docs));
        const ResultSet lines = openSelect(squery::linesSql(f, ps), ps);
        QStringList ledger = numbers(lines, "gl_djh");
        ledger.removeDuplicates();
        EXPECT_EQ(ledger, want);
        EXPECT_EQ(openSelect(squery::productLinesSql(S1, f, ps), ps).rowCount(), lines.rowCount());
    }
    EXPECT_FALSE(later.isEmpty());
    // The key finds the customer; sales before returns on a day.
    squery::Filter f;
    f.from = "2024-06-30";
    f.toExclusive = "2024-07-01";
    f.descending = false;
    Params ps;
    const ResultSet day = openSelect(squery::documentsSql(f, ps), ps);
    ASSERT_EQ(day.rowCount(), 3);
    EXPECT_EQ(day.text(0, "gtype"), QStringLiteral("商品销售"));
    EXPECT_EQ(day.text(2, "gtype"), QStringLiteral("顾客退货"));
    f.from = "2024-06-01";
    f.key = QStringLiteral("乙医院");
    EXPECT_EQ(numbers(openSelect(squery::documentsSql(f, ps), ps), "djh"), QStringList{open});
    // Receipts and whole returns.
    EXPECT_EQ(squery::receiptRefusal(paid, 20, 20, 0, 0), squery::kNoReceiptNeeded);
    EXPECT_EQ(squery::receiptRefusal(open, 40, 0, 0, 0), QString());
    EXPECT_EQ(squery::receiptRefusal(refunded, -20, -20, 0, 0), squery::kNoReceiptNeeded);
    EXPECT_EQ(squery::receiptRefusal(due, -20, 0, 0, 0), QString());
    EXPECT_EQ(squery::wholeReturnRefusal(due), QStringLiteral("单据%1不能退货，只有“XS”开头的单据才能退货！").arg(due));
    EXPECT_EQ(squery::wholeReturnRefusal(open), QString());
    execSql("update jxc_lsxsd set ls_th=1 where gl_djh=?", {open});
    EXPECT_EQ(squery::wholeReturnRefusal(open), sale::kReturnedWhole);
}

TEST_F(SalesQuery, KindFilterKeptAdvancedFilterNot)
{
    const QString paid = sale("2024-06-30", 1, 20);
    const QString open = sale("2024-06-29", 2, 0, KH2);
    {
        TF_Xsdjcx q;
        dialogs.expect("F_Xsdjcx", [&](QDialog *d) {
            auto *f = static_cast<TF_Xsdjcx *>(d);
            f->query->tdate1->setDate(QDate(2024, 6, 1));
            f->setType(QStringLiteral("qk"));
            ASSERT_EQ(f->query->qGhsDJ.recordCount(), 1);
            EXPECT_EQ(f->query->qGhsDJ.text("djh"), open);
            EXPECT_GT(f->query->qGhsDJ.num("wfje"), 0);
            // The advanced filter: Esc searches nothing, 查询(F5) hands the filter back.
            dialogs.expect("F_Xsth_Search", [](QDialog *s) { ui::key(s, Qt::Key_Escape); });
            ui::click(d, "btn_ChaZhao");
            EXPECT_EQ(f->filter().ckSn, QString());
            dialogs.expect("F_Xsth_Search", [](QDialog *s) {
                auto *a = static_cast<TF_Xsth_Search *>(s);
                EXPECT_EQ(a->comCk->itemText(0), QStringLiteral("所有仓库"));
                EXPECT_EQ(a->comAdmin->itemText(0), QStringLiteral("所有操作员"));
                a->comCk->selectKey(WH);
                ui::select(s, "comAdmin", "admin");
                ui::setText(s, "tkh", QStringLiteral("乙医院"));
                a->tdate1->setDate(QDate(2024, 6, 1));
                ui::key(s, Qt::Key_F5);
            });
            ui::click(d, "btn_ChaZhao");
            const squery::Filter flt = f->filter();
            EXPECT_EQ(flt.ckSn, WH);
            EXPECT_EQ(flt.operatorName, QStringLiteral("admin"));
            EXPECT_EQ(flt.key, QStringLiteral("乙医院"));
            EXPECT_EQ(f->query->qGhsDJ.recordCount(), 1);
            d->reject();
        });
        q.showModal();
    }
    // Opened again: the kind filter still holds, the advanced filter is gone.
    TF_Xsdjcx q;
    dialogs.expect("F_Xsdjcx", [&](QDialog *d) {
        auto *f = static_cast<TF_Xsdjcx *>(d);
        EXPECT_EQ(TF_Xsdjcx::type(), QStringLiteral("qk"));
        EXPECT_EQ(f->filter().type, QStringLiteral("qk"));
        EXPECT_EQ(f->filter().ckSn, QString());
        EXPECT_EQ(f->filter().operatorName, QString());
        EXPECT_EQ(f->query->tKey3->text(), QString());
        f->query->tdate1->setDate(QDate(2024, 6, 1));
        f->query->search();
        ASSERT_EQ(f->query->qGhsDJ.recordCount(), 1);
        f->setType(QString());
        EXPECT_EQ(f->query->qGhsDJ.recordCount(), 2);
        EXPECT_TRUE(f->query->qGhsDJ.locate("djh", paid));
        d->reject();
    });
    q.showModal();
}

TEST_F(SalesQuery, WholeReturnRefusalsAndTheDailyChart)
{
    const QString a = sale("2024-06-29", 2, 0, KH2);
    const QString b = sale("2024-06-30", 1, 20);
    const QString c = sale("2024-06-30", 3, 60);
    const QString ret = returned(1, 20);
    TF_Xsdjcx q;
    dialogs.expect("F_Xsdjcx", [&](QDialog *d) {
        auto *f = static_cast<TF_Xsdjcx *>(d);
        DocQueryTab *t = f->query;
        t->tdate1->setDate(QDate(2024, 6, 1));
        f->setType(QStringLiteral("xt"));
        ASSERT_TRUE(t->qGhsDJ.locate("djh", ret));
        boxes.expect(QStringLiteral("单据%1不能退货，只有“XS”开头的单据才能退货！").arg(ret));
        ui::click(d, "btn_Zdth");
        f->setType(QString());
        execSql("update jxc_lsxsd set ls_th=1 where gl_djh=?", {b});
        t->search();
        ASSERT_TRUE(t->qGhsDJ.locate("djh", b));
        // A sale returned whole shows its type in red.
        {
            auto *view = t->cxGrid1View->findChild<QTableView *>();
            ASSERT_TRUE(view);
            int type = -1;
            for (int col = 0; col < view->model()->columnCount(); ++col)
                if (view->model()->headerData(col, Qt::Horizontal).toString() == QStringLiteral("单据类型")) type = col;
            ASSERT_GE(type, 0);
            const int r = t->cxGrid1View->viewRowOf(t->qGhsDJ.recNo());
            EXPECT_EQ(view->model()->data(view->model()->index(r, type), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        }
        boxes.expect(sale::kReturnedWhole);
        ui::click(d, "btn_Zdth");
        // The daily chart: one bar per day, the sums of that day.
        ui::click(d, "btnView4");
        EXPECT_TRUE(t->ownViewShown());
        boxes.expect(QStringLiteral("整单退货不能在统计图界面完成！"));
        ui::click(d, "btn_Zdth");
        QueryChart *chart = f->DBChart_Tjh;
        EXPECT_EQ(chart->labels(), (QStringList{"2024-06-29", "2024-06-30"}));
        const double retQty = num("select sum(gl_sl) from jxc_goodslist where gl_djh=?", {ret});
        const double retAmount = num("select sum(gl_zje) from jxc_goodslist where gl_djh=?", {ret});
        EXPECT_EQ(chart->values(), (QVector<double>{2, 4 + retQty}));
        ui::select(d, "comContent", QStringLiteral("销售总金额"));
        EXPECT_EQ(chart->values(), (QVector<double>{40, 80 + retAmount}));
        EXPECT_EQ(chart->axisTitle(), QStringLiteral("销售总金额"));
        f->rLine->setChecked(true);
        EXPECT_EQ(chart->kind(), QueryChart::Kind::Line);
        EXPECT_EQ(chart->values(), (QVector<double>{40, 80 + retAmount}));
        ui::render(d);
        // One product: typing opens its list; F5 takes it. The sales of the
        // end date carry a time and stay out.
        f->tTjtKey->setText(QString());
        QTest::keyClicks(f->tTjtKey, S1);
        EXPECT_TRUE(f->RzPanel_Goods->isVisible());
        // Sorting the goods list by a column reads it again in that order
        // (a second click: descending); a name not of the list keeps its own order.
        {
            QHeaderView *h = f->cxGrid6View->view()->horizontalHeader();
            emit h->sectionClicked(1);
            emit h->sectionClicked(1);
            EXPECT_EQ(f->qGoodsCX.textAt(0, "g_name"), queryScalar("select g_name from jxc_goods order by g_name desc,id limit 1"));
            EXPECT_TRUE(squery::chartGoodsSql(QStringLiteral("g_name;drop table jxc_goods"), true).endsWith(" order by a.id"));
        }
        ASSERT_TRUE(f->qGoodsCX.locate("g_sn", S1));
        ui::key(d, Qt::Key_F5);
        EXPECT_FALSE(f->RzPanel_Goods->isVisible());
        EXPECT_EQ(f->tTjtKey->text(), QStringLiteral("血压计"));
        EXPECT_EQ(chart->labels(), QStringList{"2024-06-29"});
        EXPECT_EQ(chart->values(), QVector<double>{40});
        ui::render(d);
        // Back to the documents: the searches list them again.
        ui::click(d, "btnView1");
        EXPECT_EQ(t->qGhsDJ.recordCount(), 4);
        // The lower grids keep the window's detail height.
        EXPECT_EQ(t->cxGrid11View->height(), detailPanelHeight(d->height()) - 36);
        d->reject();
    });
    q.showModal();
    EXPECT_FALSE(a.isEmpty() || c.isEmpty());
}
