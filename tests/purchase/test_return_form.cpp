// The purchase return from the main window's 采购退货 entry: the picker's
// goods lists by cs_ct/cs_kc, the earliest batch, the editor's stock test,
// save with audit and its cancel; the whole return of a receipt with its
// mark on the receipt, freed again by deleting the pending return's last
// line.
#include "base/clock.h"
#include "books/login_state.h"
#include "engine/un_check.h"
#include "purchase/receipts.h"
#include "purchase/returns.h"
#include "purchase/tf_cgth.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "purchase/tf_cgth_add.h"
#include "purchase/tf_cgth_sele.h"
#include "shell/tf_main_form.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/report_support.h"
#include "tests/support/scripted_prompter.h"
#include "ui/data_grid.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {
class ReturnFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=0, cs_cgje=0, cs_xsjgts=1, cs_cs007=0, "
                "cs_cs016=0, cs_cs011=0, cs_sprk=0, cs_fzdw=0, cs_possk=0, cs_hs=1, cs_jhzk=1, cs_cgdj=2, cs_djrq=0, "
                "cs_bcqdy=0, cs_xjyh=0, cs_kc=0, cs_ct='0', cs_posrq=0");
        addReceiptGoodsAndSupplier();
        QDir().mkpath(dir() + "report");
        for (const char *t : {"cgth.fr3", "cgth2.fr3", "cgthdsh.fr3", "cgthdjb.fr3", "cgthhzb.fr3", "cgthmxb.fr3"})
            QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + QLatin1String(t), dir() + "report/" + QLatin1String(t));
    }
    void TearDown() override
    {
        main.reset();
        delete F_Cgth;
        F_Cgth = nullptr;
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    void signIn()
    {
        main = std::make_unique<TF_MainForm>();
        dialogs.expect("F_Login", [](QDialog *d) {
            ui::select(d, "comAdmin", "admin");
            ui::click(d, "btnOK");
        });
        main->FormShow();
        loadSysParams();
    }
    // An audited receipt from supplier 100002 of `qty` P1 at 10 in batch
    // `ph` (expiry `yxq`) and, when given, a second line of P2.
    QString receive(const QString &ph, const QString &yxq, double qty, bool withP2 = false)
    {
        const QString date = QStringLiteral("2024-06-30");
        QVector<receipt::NewLine> lines{{P1, "台", "6901", 10, qty, 1, 0, 1}};
        if (withP2) lines.append({P2, "台", "6902", 5, 2, 1, 0, 1});
        const QString no = receipt::insertLines(receipt::provisionalNo(date), date, lines, QString());
        execSql("update jxc_jhsp set t_ph=?,t_yxq=?,t_scrq='2024-01-01',id2=id where gl_djh=? and g_sn=?", {ph, yxq, no, P1});
        execSql("update jxc_jhsp set id2=id where gl_djh=?", {no});
        receipt::ReceiptHeader h;
        h.docNo = no;
        h.date = date;
        h.ghsSn = "100002";
        h.ghsName = "甲医疗器械";
        h.ckSn = queryScalar("select ck_sn from jxc_ckxx order by id limit 1");
        h.ckName = "x";
        h.uSn = queryScalar("select u_sn from jxc_user order by id limit 1");
        h.uName = "x";
        h.payable = h.paid = qty * 10 + (withP2 ? 10 : 0);
        qint64 id = 0;
        const QString saved = receipt::saveReceipt(h, &id);
        EXPECT_EQ(receipt::checkDj(id, saved), "");
        return saved;
    }
    double num(const QString &sql, const Params &p = {}) { return queryScalar(sql, p).toDouble(); }
    void inReturn(const std::function<void(TF_Cgth *)> &steps)
    {
        dialogs.expect("F_Cgth", [steps](QDialog *d) {
            steps(static_cast<TF_Cgth *>(d));
            if (d->isVisible()) ui::render(d);
        });
        main->entryClick(sysParams.purchaseOrders ? "btn_Menu1_Btn9" : "btn_Menu1_Btn2");
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(ReturnFormTest, PickerListShapesByParameters)
{
    signIn();
    receive("B1", "2026-01", 5);
    // P2 received into the warehouse, then all returned: listed only when
    // goods without stock are; P3 never received.
    const QString ck = queryScalar("select ck_sn from jxc_ckxx order by id limit 1");
    const struct {
        const char *ct, *kc;
        QStringList goods;
    } cases[] = {
        {"1", "1", {P1}},       // the supplier's goods, with or without stock
        {"", "0", {P1}},        // an empty cs_ct restricts too; stock above 0
        {"0", "1", {P1, P2, P3}}, // every product
        {"0", "0", {P1}},       // goods in stock
    };
    for (const auto &c : cases) {
        execSql("update jxc_xtcs set cs_ct=?, cs_kc=?", {QString::fromLatin1(c.ct), QString::fromLatin1(c.kc)});
        loadSysParams();
        Params ps;
        const ResultSet r = openSelect(preturn::pickerGoodsSql(ck, "100002", false, ps), ps);
        QStringList got;
        for (int i = 0; i < r.rowCount(); ++i) got << r.text(i, "g_sn");
        got.sort();
        EXPECT_EQ(got, c.goods) << c.ct << "/" << c.kc;
    }
}

TEST_F(ReturnFormTest, ReturnFromTheMenuSavedAuditedAndCancelled)
{
    signIn();
    // A batch whose expiry was stored by the day (cs_posrq on at the time):
    // the return keys the batch by its stored texts, whatever the picker shows now.
    receive("B2", "2026-01-14", 5);
    receive("", "", 2); // an undated batch comes first
    const QString ck = queryScalar("select ck_sn from jxc_ckxx order by id limit 1");
    // A dated batch before one without number; more than it holds goes on.
    EXPECT_EQ(preturn::cartShares(P1, ck, 1).first().ph, "B2");
    EXPECT_EQ(preturn::cartShares(P1, ck, 6).size(), 2);
    execSql("update jxc_tkc set t_ph='B0' where t_ph='' and g_sn=?", {P1});
    execSql("update jxc_tkc set t_sl=0 where t_ph='B0'");
    EXPECT_EQ(preturn::cartShares(P1, ck, 1).first().ph, "B2");
    const double stockBefore = num("select kc_sl from jxc_kcsp where g_sn=?", {P1});
    inReturn([&](TF_Cgth *f) {
        EXPECT_EQ(f->windowTitle(), "采购退货");
        EXPECT_EQ(f->jsn->text(), "CT24063010001");
        // No supplier: refused.
        f->partner->setPartner(QString(), QString());
        boxes.expect("请选择供货商！", Msg::Answer::Ok);
        f->btnAddOldClick();
        f->partner->setPartner("100002", "甲医疗器械");
        dialogs.expect("F_Cgth_Add", [](QDialog *d) {
            auto *p = static_cast<TF_Cgth_Add *>(d);
            ASSERT_EQ(p->qGoods.recordCount(), 1);
            p->autoSelect();
            ASSERT_EQ(p->qCart.recordCount(), 1);
            EXPECT_EQ(p->qCart.text("t_ph"), "B2");
            ui::render(p);
            ui::key(p, Qt::Key_F5);
        });
        ui::key(f, Qt::Key_F2);
        ASSERT_EQ(f->qThsp.recordCount(), 1);
        EXPECT_FALSE(f->comCk->isEnabled()); // locked while lines exist
        // The editor: 9 is over the batch's 5 (refused with cs_kc off), 3 is taken.
        dialogs.expect("F_Cgth_Sele", [this](QDialog *d) {
            auto *e = static_cast<TF_Cgth_Sele *>(d);
            ui::render(e);
            // A history line's price and quantity (the latest receipt first).
            ASSERT_EQ(e->qJhLs.recordCount(), 2);
            e->takeHistory();
            EXPECT_DOUBLE_EQ(e->calc.price, 10);
            EXPECT_DOUBLE_EQ(e->calc.qty, 2);
            EXPECT_DOUBLE_EQ(e->calc.total, 20);
            e->tsl->setText("9");
            e->tsl->setModified(true);
            emit e->tsl->textEdited("9");
            boxes.expect("库存数量小于退货数量，不能退货！", Msg::Answer::Ok);
            ui::click(e, "btnOK");
            EXPECT_TRUE(e->isVisible());
            e->tsl->setText("3");
            emit e->tsl->textEdited("3");
            ui::click(e, "btnOK");
        });
        f->btnModiClick();
        EXPECT_DOUBLE_EQ(f->qThsp.num("th_sl"), 3);
        EXPECT_EQ(f->qThsp.text("t_yxq"), "2026-01-14");
        EXPECT_EQ(f->qThsp.text("t_scrq"), "2024-01-01");
        EXPECT_EQ(f->tyfje->text(), "30.00");
        // The entry's preview: the form's supplier and amount in capitals.
        RecordingReportOutput out;
        f->printEntry(true);
        ASSERT_EQ(out.previewed.size(), 1);
        EXPECT_TRUE(out.variables.value(0).contains("ghsName=甲医疗器械"));
        EXPECT_TRUE(out.variables.value(0).contains("yf=叁拾元整")) << out.variables.value(0).join(' ').toStdString();
        // Save with audit.
        execSql("update jxc_xtcs set cs_shdj=1");
        loadSysParams();
        boxes.expect("单据保存后将直接审核", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        EXPECT_EQ(f->jsn->text(), "CT24063010002");
        ui::render(f);
        // The kit's tabs: nothing pending, the audited return in the query.
        f->showTab(1);
        EXPECT_EQ(f->pendingTab->qShdj.recordCount(), 0);
        ui::render(f);
        f->showTab(2);
        ASSERT_EQ(f->queryTab->qGhsDJ.recordCount(), 1);
        EXPECT_EQ(f->queryTab->qGhsDJ.text("djh"), "CT24063010001");
        // Owed, paid, still owed and the discount (0), no later payments nor kind.
        EXPECT_EQ(f->queryTab->cxGrid1View->visibleFields(),
                  QStringList({"djh", "rq", "ghs_name", "ck_name", "yfje", "sfje", "wfje", "yhje", "checker", "chkrq",
                               "u_name", "a_name", "dnote"}));
        EXPECT_EQ(f->queryTab->cxGrid1View->column("yhje")->caption, "优惠金额");
        ui::render(f);
        // The list prints of the views: the documents as stored (negative),
        // the lines read positive.
        {
            RecordingReportOutput lists;
            f->queryTab->printView();
            f->queryTab->showView(docs::QueryView::Lines);
            ASSERT_EQ(f->queryTab->cxGrid35View->rowCount(), 1);
            EXPECT_EQ(f->queryTab->cxGrid35View->cellText(0, "sl"), "3.00"); // lines read positive
            f->queryTab->printView();
            ASSERT_EQ(lists.previewed.size(), 2);
            EXPECT_TRUE(lists.previewed[0].text().contains("-30.00")) << lists.previewed[0].text().toStdString();
            EXPECT_TRUE(lists.previewed[1].text().contains("采购退货明细表"));
            EXPECT_TRUE(lists.previewed[1].text().contains("30.00"));
            EXPECT_FALSE(lists.previewed[1].text().contains("-30.00")) << lists.previewed[1].text().toStdString();
        }
        ui::key(f, Qt::Key_Escape);
    });

    EXPECT_DOUBLE_EQ(num("select th_sl from jxc_thsp where gl_djh='CT24063010001'"), 3);
    EXPECT_DOUBLE_EQ(num("select th_zje from jxc_thsp where gl_djh='CT24063010001'"), 30);
    EXPECT_DOUBLE_EQ(num("select th_yfje from jxc_thd where gl_djh='CT24063010001'"), -30);
    EXPECT_EQ(queryScalar("select th_status from jxc_thd where gl_djh='CT24063010001'"), "1");
    EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_goodslist where gl_flag='ct'"), -3);
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=?", {P1}), stockBefore - 3);
    EXPECT_DOUBLE_EQ(num("select t_sl from jxc_tkc where t_ph='B2'"), 2);
    // The cancel restores every figure.
    ScriptedPrompter yes;
    yes.answerAllYes(true);
    EXPECT_EQ(unCheckCt("CT24063010001", yes), UnCheckResult::Cancelled);
    EXPECT_EQ(queryScalar("select th_status from jxc_thd where gl_djh='CT24063010001'"), "0");
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=?", {P1}), stockBefore);
    EXPECT_DOUBLE_EQ(num("select t_sl from jxc_tkc where t_ph='B2'"), 5);
}

TEST_F(ReturnFormTest, WholeReturnMarksTheReceiptAndDeletingItsLastLineFreesIt)
{
    signIn();
    const QString cj = receive("B3", "2026-03", 4, true);
    dialogs.expect("F_Cgth", [&](QDialog *d) {
        auto *f = static_cast<TF_Cgth *>(d);
        ASSERT_EQ(f->qThsp.recordCount(), 2);
        EXPECT_EQ(f->tghs->text(), "甲医疗器械");
        EXPECT_FALSE(f->tghs->isEnabled());
        EXPECT_EQ(f->qThsp.text("gl_djh2"), cj);
        EXPECT_EQ(f->qThsp.text("t_ph"), "B3");
        EXPECT_EQ(f->qThsp.text("idck"),
                  queryScalar("select id2 from jxc_jhsp where gl_djh=? and g_sn=?", {cj, P1}));
        EXPECT_EQ(f->tyfje->text(), "50.00");
        boxes.expect("单据保存后处于“未审核”状态", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        ui::render(f);
        // The pending list's print.
        f->showTab(1);
        RecordingReportOutput list;
        f->pendingTab->printList();
        ASSERT_EQ(list.previewed.size(), 1);
        EXPECT_TRUE(list.previewed[0].text().contains("待审核采购退货单"));
        EXPECT_TRUE(list.previewed[0].text().contains("-50.00"));
        ui::key(f, Qt::Key_Escape);
    });
    openForm("TF_Cgth", main.get(), cj);
    EXPECT_EQ(queryScalar("select j_th from jxc_jhd where gl_djh=?", {cj}), "1");
    EXPECT_EQ(queryScalar("select j_dhdid from jxc_jhd where gl_djh=?", {cj}), "CT24063010001");
    const qint64 head = preturn::pendingHeaderId("CT24063010001");
    ASSERT_GT(head, 0);
    // A second whole return of the receipt, from a form that loaded it before
    // the first was saved, is refused and writes nothing.
    {
        preturn::ReturnHeader again;
        again.docNo = "CT24063010002";
        again.date = "2024-06-30";
        again.receiptNo = cj;
        again.ghsSn = queryScalar("select ghs_sn from jxc_jhd where gl_djh=?", {cj});
        again.ckSn = queryScalar("select ck_sn from jxc_jhd where gl_djh=?", {cj});
        again.uSn = queryScalar("select u_sn from jxc_jhd where gl_djh=?", {cj});
        EXPECT_EQ(refusalOf([&] { preturn::saveReturn(again); }), receipt::kReturnedWhole);
        EXPECT_EQ(queryScalar("select count(*) from jxc_thd"), "1");
        EXPECT_EQ(queryScalar("select j_dhdid from jxc_jhd where gl_djh=?", {cj}), "CT24063010001");
    }
    EXPECT_DOUBLE_EQ(num("select th_yfje from jxc_thd where id=?", {head}), -50);
    const ResultSet lines = openSelect("select id from jxc_thsp where gl_djh='CT24063010001' order by id");
    EXPECT_EQ(preturn::deletePendingLine(head, lines.value(0, 0).toLongLong()), "");
    EXPECT_DOUBLE_EQ(num("select th_yfje from jxc_thd where id=?", {head}), -10); // totals stay negative
    EXPECT_EQ(queryScalar("select j_th from jxc_jhd where gl_djh=?", {cj}), "1");
    EXPECT_EQ(preturn::deletePendingLine(head, lines.value(1, 0).toLongLong()), "");
    EXPECT_EQ(queryScalar("select count(*) from jxc_thd"), "0");
    EXPECT_EQ(queryScalar("select j_th from jxc_jhd where gl_djh=?", {cj}), "0");
}

// Receive 6 in B1 and 4 in B2: a line of B1 raised beyond what B1 holds
// for it keeps B1 for that and puts the rest on B2, in every mode of the
// editor; more than the warehouse holds in all is refused.
TEST_F(ReturnFormTest, EditorKeepsALinesBatchAndSpreadsTheRestInEveryMode)
{
    signIn();
    receive("B1", "2026-01", 6);
    receive("B2", "2026-02", 4);
    const QString ck = queryScalar("select ck_sn from jxc_ckxx order by id limit 1");
    const QString no = QStringLiteral("CT24063010001");
    // The line of B1 each mode edits: a cart row, an entry line, a pending line.
    execSql("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zsl,ts_zje,ts_dzl,a_name,t_ph,t_yxq,t_scrq,t_mjph) "
            "values (?,10,1,1,10,1,'admin','B1','2026-01','2024-01-01','')",
            {P1});
    const qint64 cartRow = db().lastInsertId();
    execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zsl,th_zje,th_dzl,a_name,t_ph,t_yxq,t_scrq,t_mjph) "
            "values (?,?,10,1,1,10,1,'admin','B1','2026-01','2024-01-01','')",
            {no, P1});
    const qint64 line = db().lastInsertId();
    execSql("insert into jxc_thd (gl_djh,ghs_sn,ck_sn,th_thrq,th_status,a_name,u_sn) values ('CT24062910001','100002',?,"
            "'2024-06-29 10:00',0,'admin','100001')",
            {ck});
    execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zsl,th_zje,th_dzl,a_name,t_ph,t_yxq,t_scrq,t_mjph) "
            "values ('CT24062910001',?,10,1,1,10,1,'admin','B1','2026-01','2024-01-01','')",
            {P1});
    const qint64 pendingLine = db().lastInsertId();
    const struct {
        LineEditMode mode;
        qint64 row;
        QString docNo;
        const char *table, *sl;
        double kept; // what B1 keeps of the 8 (the cart row shares B1 with the entry's line)
    } modes[] = {
        {LineEditMode::CartModi, cartRow, no, "jxc_tempspxf2", "ts_sl", 5},
        {LineEditMode::DocModi, line, no, "jxc_thsp", "th_sl", 6},
        {LineEditMode::PendingModi, pendingLine, "CT24062910001", "jxc_thsp", "th_sl", 6},
    };
    for (const auto &m : modes) {
        SCOPED_TRACE(int(m.mode));
        TF_Cgth_Sele dlg(LineTarget{m.mode, P1, m.row, m.docNo, "2024-06-30", ck, "100002"});
        dialogs.expect("F_Cgth_Sele", [this](QDialog *d) {
            auto *e = static_cast<TF_Cgth_Sele *>(d);
            EXPECT_EQ(e->gkc->text(), "6");
            e->tsl->setText("11");
            emit e->tsl->textEdited("11");
            boxes.expect("库存数量小于退货数量，不能退货！", Msg::Answer::Ok);
            ui::click(e, "btnOK");
            ASSERT_TRUE(e->isVisible());
            e->tsl->setText("8");
            emit e->tsl->textEdited("8");
            ui::click(e, "btnOK");
        });
        dlg.showModal();
        const QString scope = QString(m.table) == "jxc_tempspxf2" ? QStringLiteral("a_name='admin'")
                                                                  : QStringLiteral("gl_djh='%1'").arg(m.docNo);
        const double kept = num(QStringLiteral("select %1 from %2 where id=?").arg(m.sl, m.table), {m.row});
        EXPECT_EQ(kept, m.kept);
        EXPECT_EQ(queryScalar(QStringLiteral("select t_ph||'|'||t_yxq from %1 where id=?").arg(m.table), {m.row}), "B1|2026-01");
        EXPECT_EQ(num(QStringLiteral("select coalesce(sum(%1),0) from %2 where %3 and t_ph='B2'").arg(m.sl, m.table, scope)), 8 - m.kept);
    }
}

// Returns only of what the supplier supplied (cs_ct): a return of more
// than its audited receipts brought, less what went back already, is
// refused at save and at audit; within it the return goes through.
TEST_F(ReturnFormTest, ReturnBeyondWhatTheSupplierSuppliedIsRefused)
{
    signIn();
    receive("B1", "2026-01", 5);
    const QString ck = queryScalar("select ck_sn from jxc_ckxx order by id limit 1");
    // Stock of P1 from another supplier: the warehouse holds more than 100002 supplied.
    execSql("update jxc_kcsp set kc_sl=kc_sl+20,kc_zsl=kc_zsl+20 where g_sn=?", {P1});
    execSql("update jxc_tkc set t_sl=t_sl+20 where g_sn=? and t_ph='B1'", {P1});
    const auto returnOf = [&](const QString &no, double qty) {
        execSql("insert into jxc_thsp (gl_djh,g_sn,th_dj,th_sl,th_zsl,th_zje,th_dzl,a_name,t_ph,t_yxq,t_scrq,t_mjph) "
                "values (?,?,10,?,?,?,1,'admin','B1','2026-01','2024-01-01','')",
                {no, P1, qty, qty, qty * 10});
        preturn::ReturnHeader h;
        h.docNo = no;
        h.date = "2024-06-30";
        h.ghsSn = "100002";
        h.ghsName = "甲医疗器械";
        h.ckSn = ck;
        h.ckName = h.uName = "x";
        h.uSn = "100001";
        h.payable = qty * 10;
        return h;
    };
    const QString refused = "商品“" + P1 + "”的退货数量大于该供货商的供货数量，不能退货！";
    for (const char *ct : {"0", "1"}) {
        execSql("update jxc_xtcs set cs_ct=?", {QString::fromLatin1(ct)});
        loadSysParams();
        EXPECT_EQ(preturn::saveRefusal(returnOf("CT24063010001", 8), 1), QLatin1String(ct) == QLatin1String("1") ? refused : QString())
            << ct;
        execSql("delete from jxc_thsp");
    }
    // 3 go back and are audited.
    FixedAnswer yes(true);
    qint64 id = 0;
    const QString first = preturn::saveReturn(returnOf("CT24063010001", 3), &id);
    ASSERT_EQ(preturn::checkDj(id, first, yes), "");
    // 3 more are more than the 2 left: refused at save and, saved
    // meanwhile elsewhere, at audit; 2 go through.
    const preturn::ReturnHeader more = returnOf("CT24063010002", 3);
    EXPECT_EQ(preturn::saveRefusal(more, 1), refused);
    const QString second = preturn::saveReturn(more, &id);
    EXPECT_EQ(preturn::checkDj(id, second, yes), refused);
    EXPECT_EQ(queryScalar("select th_status from jxc_thd where id=?", {id}), "0");
    execSql("update jxc_thsp set th_sl=2,th_zsl=2,th_zje=20 where gl_djh=?", {second});
    EXPECT_EQ(preturn::checkDj(id, second, yes), "");
    EXPECT_DOUBLE_EQ(num("select t_sl from jxc_tkc where t_ph='B1'"), 20);
}
