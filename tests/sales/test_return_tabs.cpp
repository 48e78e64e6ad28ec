// The return's pending totals with the discount product, a repeated scan
// under cs_possk raising the cost total, and the query tab: the key named
// 客户/单据号 finding a customer or a number in 单据表, and the cancel outside
// 单据表 refused with its second line.
#include "tests/sales/sales_fixture.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "sales/sales_returns.h"
#include "sales/tf_xsth.h"
#include "ui/doc_form/query_tab.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString XT1 = QStringLiteral("XT24063010001");

class ReturnTabs : public SalesTest {
protected:
    sreturn::ReturnHeader header(const QString &no)
    {
        sreturn::ReturnHeader h;
        h.docNo = no;
        h.date = QStringLiteral("2024-06-30");
        h.khSn = KH2;
        h.khName = QStringLiteral("乙医院");
        h.ckSn = WH;
        h.ckName = QStringLiteral("主仓库");
        h.uSn = QStringLiteral("100001");
        h.uName = QStringLiteral("管理员");
        return h;
    }
    void returnLine(const QString &no, const QString &gSn, double zje)
    {
        execSql("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zje,th_zsl) values (?,?,'admin',?,1,?,1)",
                {no, gSn, zje, zje});
    }
};
} // namespace

TEST_F(ReturnTabs, PendingTotalsCountTheDiscountProduct)
{
    returnLine(XT1, S1, 20);
    returnLine(XT1, "00000000", -2);
    sreturn::ReturnHeader h = header(XT1);
    h.payable = h.paid = 18;
    qint64 id = 0;
    sreturn::saveReturn(h, &id);
    execSql("update jxc_xsthd set th_yfje=0,th_sfje=0 where id=?", {id});
    sreturn::updatePendingTotals(id);
    EXPECT_EQ(text("select th_yfje||'/'||th_sfje from jxc_xsthd where id=?", {id}), "-18/-18");
}

TEST_F(ReturnTabs, ARepeatedScanRaisesTheCostTotal)
{
    params({{"cs_possk", "1"}, {"cs_xt", "0"}});
    const sreturn::ScanContext c{XT1, "2024-06-30", WH, KH2};
    for (int i = 0; i < 2; ++i) EXPECT_EQ(sreturn::scanBarcode(c, "6901").message, QString());
    EXPECT_EQ(text("select th_sl||'/'||th_cbj||'/'||th_zcb from jxc_xsthsp where gl_djh=?", {XT1}), "2/10/20");
}

TEST_F(ReturnTabs, TheQueryKeyFindsCustomerOrNumberAndCancelIsOnlyInTheDocumentsView)
{
    sreturn::saveReturn(header(XT1));
    execSql("update jxc_xsthd set th_status=1");
    for (const QString &key : {QStringLiteral("乙医院"), QStringLiteral("YYY"), XT1, QStringLiteral("甲")}) {
        docs::DocFilter f;
        f.from = "2024-06-01";
        f.toExclusive = "2024-07-01";
        f.key = key;
        Params ps;
        EXPECT_EQ(openSelect(sreturn::querySql(docs::QueryView::Documents, f, ps), ps).rowCount(),
                  key == QStringLiteral("甲") ? 0 : 1)
            << key.toStdString();
    }
    inForm<TF_Xsth>("F_Xsth", [&](TF_Xsth *f) {
        f->showTab(2);
        DocQueryTab *q = f->queryTab;
        EXPECT_EQ(q->lKey3->text(), "客户/单据号：");
        ui::setText(q, "tKey3", "乙医院");
        ui::click(q, "btnSearch3");
        EXPECT_EQ(q->qGhsDJ.recordCount(), 1);
        ui::click(q, "btnView2");
        boxes.expect("批量取消只能在单据表进行！\r\n\r\n（如需取消审核某个单据，请按右键！）");
        q->unCheckSelected();
    });
}
