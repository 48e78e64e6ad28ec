// From the till's menu: a supervised customer return through the sale picker,
// cash in and out, the cashier detail and the shift handover; the cashier
// takings from the main window's entry.
#include "pos/checkout.h"
#include "pos/open_bill.h"
#include "pos/held_bills.h"
#include "pos/tf_posxs_hb.h"
#include "pos/tf_posxs_sytj.h"
#include "pos/tf_posxs_th.h"
#include "pos/tf_posxs_thimport.h"
#include "pos/returns.h"
#include "books/doc_kinds.h"
#include "books/whole_return.h"
#include "sales/sales_returns.h"
#include "sales/tf_modidatexs.h"
#include "sales/tf_xsth.h"
#include "engine/header_edit.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/keyed_combo.h"
#include "tests/pos/till_window_fixture.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"

#include <QAction>
#include <QDateEdit>
#include <QTimeEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class TillReturnsWindow : public TillWindow {
protected:
    void SetUp() override
    {
        TillWindow::SetUp();
        for (const char *t : {"posxp58.fr3", "jbxp58.fr3", "possyymx.fr3", "possytj1.fr3", "possytj2.fr3", "posxsd.fr3"})
            QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + t, dir() + "report/" + t);
    }
    void TearDown() override
    {
        delete F_Posxs_Sytj;
        F_Posxs_Sytj = nullptr;
        TillWindow::TearDown();
    }
    // A member sale of yesterday: 3 轮椅 and 1 体温计 (110), 60 from the card, 50 cash.
    QString yesterdaysSale()
    {
        setFixedNow(QDateTime(QDate(2024, 5, 14), QTime(16, 0)));
        csPossk = "True";
        pos::Till t;
        t.djh = pos::newBillNo();
        t.ckSn = kCk;
        t.cardNo = "2024-001";
        t.hlZk = "1";
        for (const char *s : {"6900003", "6900003", "6900003", "6900002"}) pos::addLine(t, pos::lookupGoods(s, kCk).rows, 0);
        pos::Sale s;
        s.djh = t.djh;
        s.ckSn = kCk;
        s.uSn = "100001";
        s.cardNo = t.cardNo;
        s.pay.due = 110;
        s.pay.card = 60;
        s.pay.cash = 50;
        const QString djh = pos::postSale(s).djh;
        csPossk = "False";
        setFixedNow(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
        return djh;
    }
    static void menu(QDialog *till, const char *item)
    {
        auto *a = static_cast<TF_PosMainForm *>(till)->PopupMenu_Set->findChild<QAction *>(QLatin1String(item));
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }
    // The supervisor signs (the administrator, no password).
    void authorise(const QString &caption)
    {
        dialogs.expect("F_Posxs_Login", [caption](QDialog *l) {
            EXPECT_EQ(l->windowTitle(), caption);
            ui::render(l);
            ui::key(l, Qt::Key_F5);
        });
    }
    static DataGrid *grid(QDialog *d, const char *name) { return ui::find<DataGrid>(d, name); }
};

} // namespace

TEST_F(TillReturnsWindow, ReturnCashHandoverFromTheTillsMenu)
{
    const QString sale = yesterdaysSale();
    const double card = num("select hy_zhje from jxc_hyxx where hy_sn='100002'");
    const double points = num("select hy_jf from jxc_hyxx where hy_sn='100002'");
    const double visits = num("select hy_cs from jxc_hyxx where hy_sn='100002'");
    const double stock = num("select kc_sl from jxc_kcsp where g_sn='10010003'");
    // A bill held today: its lines count in no figure.
    pos::Till held;
    held.djh = pos::newBillNo();
    held.ckSn = kCk;
    pos::addLine(held, pos::lookupGoods("6900001", kCk).rows, 0);
    pos::holdBill(held.djh, {}, "100", "100001", kCk);
    execSql("update jxc_posprint set pp_kd=0");

    TF_MainForm main;
    QString firstReturn;
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        // ---------------------------------------------------------------- a return in part
        authorise("退货-柜长授权");
        dialogs.expect("F_Posxs_Th", [&](QDialog *th) {
            firstReturn = ui::text(th, "gldjh");
            dialogs.expect("F_Posxs_ThImport", [&](QDialog *p) {
                EXPECT_EQ(grid(p, "cxGrid")->rowCount(), 2); // the sale and the held bill
                ASSERT_TRUE(dmSet("Q_Poslsz").locate("gl_djh", sale));
                static_cast<TF_Posxs_ThImport *>(p)->setDjList();
                EXPECT_EQ(grid(p, "cxGrid2")->rowCount(), 2);
                ui::render(p);
                ui::key(p, Qt::Key_F5);
            });
            ui::key(th, Qt::Key_F8);
            EXPECT_EQ(ui::text(th, "txsdh"), sale);
            EXPECT_EQ(ui::text(th, "hybh"), "2024-001");
            DataGrid *lines = grid(th, "cxGrid");
            ASSERT_EQ(lines->rowCount(), 2);
            dmSet("Q_Posth").first(); // 轮椅, 3 sold
            ui::key(th, Qt::Key_F4);
            ASSERT_TRUE(ui::isShown(th, "RzPanel_Sl"));
            ui::setText(th, "xsl", "4");
            boxes.expect("退货数量不能大于销售数量！");
            ui::key(th, Qt::Key_F7);
            ui::setText(th, "xsl", "1");
            ui::key(th, Qt::Key_F5); // only F7 and Esc act while the panel is open
            EXPECT_TRUE(ui::isShown(th, "RzPanel_Sl"));
            ui::key(th, Qt::Key_F7);
            EXPECT_FALSE(ui::isShown(th, "RzPanel_Sl"));
            dmSet("Q_Posth").last();
            boxes.expect("您确定要删除该商品信息吗！", Msg::Answer::Yes);
            ui::key(th, Qt::Key_F3);
            ASSERT_EQ(lines->rowCount(), 1);
            dialogs.expect("F_Posxs_Thje", [](QDialog *j) {
                EXPECT_EQ(ui::text(j, "posyfje"), "30.00"); // as the till shows it
                ui::setText(j, "tczk", "40"); // no more than the refund goes onto the card
                EXPECT_EQ(ui::text(j, "tczk"), "30");
                ui::setText(j, "tfkje", "0");
                EXPECT_EQ(ui::text(j, "zlje"), "0.00");
                ui::key(j, Qt::Key_F4);
                ui::render(j);
                ui::key(j, Qt::Key_F5);
            });
            ui::key(th, Qt::Key_F5);
            EXPECT_NE(ui::text(th, "gldjh"), firstReturn); // a new return, empty
            EXPECT_EQ(lines->rowCount(), 0);

            // ---------------------------------------------------------------- the rest
            ui::key(th, Qt::Key_F6);
            ui::setText(th, "txsdh", sale);
            emit ui::find<QLineEdit>(th, "txsdh")->returnPressed();
            ASSERT_EQ(lines->rowCount(), 2);
            dmSet("Q_Posth").first();
            EXPECT_EQ(dmSet("Q_Posth").text("th_sl"), "2"); // what is left of 3
            dialogs.expect("F_Posxs_Thje", [this](QDialog *j) {
                EXPECT_EQ(ui::text(j, "posyfje"), "80.00");
                // Money at the money places, as the payment dialog shows it.
                EXPECT_EQ(ui::text(j, "tfkje"), "80.00");
                EXPECT_EQ(ui::text(j, "zlje"), "0.00");
                // Change is given only in cash: the card and the bank card together above the refund are refused.
                ui::setText(j, "tczk", "80");
                ui::setText(j, "tyhk", "80");
                boxes.expect("非现金付款金额不能超过应付金额，不能保存！");
                ui::key(j, Qt::Key_F5);
                EXPECT_TRUE(j->isVisible());
                ui::key(j, Qt::Key_Escape); // left: the lines stay
            });
            ui::key(th, Qt::Key_F5);
            EXPECT_EQ(lines->rowCount(), 2);
            dialogs.expect("F_Posxs_Thje", [](QDialog *j) { ui::key(j, Qt::Key_F5); });
            ui::key(th, Qt::Key_F5);
            ui::setText(th, "txsdh", sale);
            boxes.expect("该销售单的商品已全部退货，不能重复退货！");
            emit ui::find<QLineEdit>(th, "txsdh")->returnPressed();
            ui::render(th);
            ui::key(th, Qt::Key_Escape);
        });
        menu(d, "N_Th");

        // ---------------------------------------------------------------- cash in and out
        authorise("入款-柜长授权");
        dialogs.expect("F_Posxs_Rk", [this](QDialog *r) {
            EXPECT_EQ(ui::text(r, "gldjh"), "RK24051510001");
            ui::setText(r, "tje", "0");
            boxes.expect("金额必须大于0，请重新输入！");
            emit ui::find<QLineEdit>(r, "tje")->returnPressed();
            ui::setText(r, "tje", "50");
            ui::render(r);
            emit ui::find<QLineEdit>(r, "tje")->returnPressed(); // Enter confirms at once
        });
        menu(d, "N_Rk");
        authorise("出款-柜长授权");
        dialogs.expect("F_Posxs_Ck", [](QDialog *c) {
            ui::setText(c, "tje", "20");
            ui::render(c);
            ui::key(c, Qt::Key_F5);
        });
        menu(d, "N_Ck");

        // ---------------------------------------------------------------- cashier detail
        dialogs.expect("F_Posxs_Syymx", [](QDialog *m) {
            EXPECT_EQ(m->windowTitle(), "打印当前收银员“admin”明细");
            ui::find<QDateEdit>(m, "sdate")->setDate(QDate(2024, 5, 14));
            ui::key(m, Qt::Key_F2);
            // Sold less returned, per product; the held 血压计 is not there.
            const ResultSet rows = ui::find<DataGrid>(m, "cxGrid")->rows()->result();
            EXPECT_EQ(rowsText(rows), "10010003|0|0|轮椅\n10010002|0|0|体温计");
            ui::render(m);
            ui::key(m, Qt::Key_Escape);
        });
        menu(d, "N_Syymx");

        // ---------------------------------------------------------------- handover
        setFixedNow(QDateTime(QDate(2024, 5, 15), QTime(10, 30)));
        dialogs.expect("F_Posxs_Hb", [this](QDialog *h) {
            EXPECT_EQ(ui::text(h, "aname"), "admin");
            EXPECT_EQ(ui::text(h, "lthje"), "-110");
            EXPECT_EQ(ui::text(h, "lrkje"), "50");
            EXPECT_EQ(ui::text(h, "lckje"), "20");
            EXPECT_EQ(ui::text(h, "lxsje"), "0");
            // returns -110, of them 30 back onto the card: -110 + 30 - 20 + 50
            EXPECT_EQ(ui::text(h, "lyjje"), "-50");
            EXPECT_EQ(ui::text(h, "tsjje"), "-50");
            ui::render(h);
            boxes.expect("您确认要换班吗？", Msg::Answer::Yes);
            ui::key(h, Qt::Key_F5);
        });
        menu(d, "N_Hb");
    });
    main.entryClick("btn_Menu2_BtnA");
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(boxes.pending(), 0);

    // The first return: POS bill and lines, audited return, postings.
    EXPECT_EQ(rowsText(openSelect("select pos_yfje,pos_xj,pos_czk,pos_zffs,hy_sn from jxc_posxsd where gl_djh=?", {firstReturn})),
              "-30|0|-30|1|100002");
    EXPECT_EQ(rowsText(openSelect("select pos_sl,pos_zje,gl_djh2 from jxc_posxssp where gl_djh=?", {firstReturn})),
              "-1|-30|" + sale);
    EXPECT_EQ(rowsText(openSelect("select th_status,th_qk,th_kmmc from jxc_xsthd where gl_djh=?", {firstReturn})),
              "1|True|现金");
    EXPECT_EQ(text("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='xt' and gl_fdmc='99'", {firstReturn}), "1");
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='10010003'"), stock + 3);
    EXPECT_DOUBLE_EQ(num("select hy_zhje from jxc_hyxx where hy_sn='100002'"), card + 30);
    EXPECT_LT(num("select hy_jf from jxc_hyxx where hy_sn='100002'"), points);
    EXPECT_LT(num("select hy_cs from jxc_hyxx where hy_sn='100002'"), visits);
    EXPECT_EQ(text("select count(*) from jxc_xsthd"), "2");
    // The receipt of the first return, then the handover's on 58 mm paper.
    ASSERT_EQ(out.printed.size(), 2);
    EXPECT_TRUE(out.printed[0].text().contains(firstReturn));
    EXPECT_EQ(out.printed[1].title, "交班小票58");
    EXPECT_TRUE(out.printed[1].text().contains("-50"));
    EXPECT_EQ(rowsText(openSelect("select jb_begintime,jb_endtime,jb_thje,jb_rkje,jb_ckje,jb_yjje from jxc_poshb")),
              "2024-05-15 10:00:00|2024-05-15 10:29:59|-110|50|20|-50"); // written in its last second: ends the one before
    EXPECT_EQ(rowsText(openSelect("select crk_flag,crk_je from jxc_crk order by id")), "r|50\nc|20");

    // The next opening starts the shift the second after the handover's end; the history lists it.
    setFixedNow(QDateTime(QDate(2024, 5, 15), QTime(11, 0)));
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        EXPECT_EQ(static_cast<TF_PosMainForm *>(d)->posShiftStart, "2024-05-15 10:30:00");
        dialogs.expect("F_Posxs_Hb", [](QDialog *h) {
            EXPECT_EQ(ui::text(h, "tstime"), "10:30:00");
            ui::find<QTabWidget>(h, "RzPageControl1")->setCurrentIndex(1);
            EXPECT_EQ(ui::find<DataGrid>(h, "cxGrid")->rowCount(), 1);
            ui::render(h);
            ui::key(h, Qt::Key_Escape);
        });
        menu(d, "N_Hb");
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("btn_Menu2_BtnA");
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(TillReturnsWindow, HandoverRefusedWhileSellingAndHistoryOfOnesOwn)
{
    execSql("insert into jxc_poshb (jb_begintime,jb_endtime,a_name,jb_yjje) values ('2024-05-15 08:00:00',"
            "'2024-05-15 09:00:00','admin',1),('2024-05-15 08:00:00','2024-05-15 09:00:00','李四',2)");
    TF_MainForm main;
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        type(d, "6900002");
        boxes.expect("系统处于销售状态，不能换班！");
        menu(d, "N_Hb");
        boxes.expect("您确定要删除所有信息吗！", Msg::Answer::Yes);
        static_cast<TF_PosMainForm *>(d)->delAllRec();
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("btn_Menu2_BtnA");
    EXPECT_EQ(text("select count(*) from jxc_poshb"), "2");

    // A cashier who is no administrator sees only his own handovers.
    signIn("100002", "李四", "100002");
    dialogs.expect("F_Posxs_Hb", [](QDialog *h) {
        auto *who = ui::find<KeyedCombo>(h, "comAdmin");
        EXPECT_EQ(who->count(), 1);
        ui::find<QTabWidget>(h, "RzPageControl1")->setCurrentIndex(1);
        EXPECT_EQ(ui::find<DataGrid>(h, "cxGrid")->rowCount(), 1);
        ui::key(h, Qt::Key_Escape);
    });
    TF_Posxs_Hb("2024-05-15 08:00:00").showModal();
}

TEST_F(TillReturnsWindow, CashierTakingsFromTheMainWindow)
{
    execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_pos) values ('100002','A','100001',1),('100003','AB','100001',1)");
    const auto bill = [](const QString &djh, const QString &when, const QString &op, double zje, const QString &note = {}) {
        execSql("insert into jxc_posxsd (gl_djh,pos_xsrq,pos_yfje,pos_sfje,a_name,pos_note,u_sn,ck_sn) values "
                "(?,?,?,?,?,?,'100001',?)",
                {djh, when, zje, zje, op, note, kCk});
        execSql("insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_zcb,pos_cbj,a_name) values "
                "(?,'10010001',?,1,?,60,60,?)",
                {djh, zje, zje, op});
    };
    bill("XS24051510001", "2024-05-15 09:00:00", "A", 100);
    bill("XT24051510001", "2024-05-15 09:30:00", "A", -10);
    bill("XS24051510002", "2024-05-15", "A", 70, "gd");
    bill("XS24051510003", "2024-05-15 12:00:01", "AB", 7);
    TF_MainForm main;
    dialogs.expect("F_Posxs_Sytj", [&](QDialog *d) {
        auto *f = static_cast<TF_Posxs_Sytj *>(d);
        EXPECT_EQ(f->cxGrid2View->rowCount(), 3); // held bill left out
        f->ttime2->setTime(QTime(12, 0, 0));
        f->period.from->setDate(QDate(2024, 5, 15));
        ui::key(d, Qt::Key_F2);
        EXPECT_EQ(f->cxGrid2View->rowCount(), 2); // 12:00:01 is out
        f->rHzb->setChecked(true);
        EXPECT_EQ(rowsText(f->Q_Possytj.result()), "A|100002|90|90");
        EXPECT_EQ(f->lMsg->text(), "A");
        EXPECT_EQ(f->cxGrid12View->rowCount(), 2);
        f->btn_PrinClick();
        ASSERT_EQ(out.previewed.size(), 1);
        EXPECT_EQ(out.previewed[0].title, "收银员收银统计汇总表");
        EXPECT_TRUE(out.previewed[0].text().contains("90"));
        ui::render(d);
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("act_Pos_Sytj");
    EXPECT_EQ(dialogs.pending(), 0);

    // Without the purchase-price right: no cost, total cost or profit.
    showJj = false;
    dialogs.expect("F_Posxs_Sytj", [](QDialog *d) {
        const QStringList shown = static_cast<TF_Posxs_Sytj *>(d)->cxGrid2View->visibleFields();
        EXPECT_FALSE(shown.contains("pos_cbj"));
        EXPECT_FALSE(shown.contains("pos_zcb"));
        EXPECT_FALSE(shown.contains("lr"));
        EXPECT_TRUE(shown.contains("pos_zje"));
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("act_Pos_Sytj");
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(TillReturnsWindow, ClosingWithLinesAsksWhetherToReturnThem)
{
    const QString sale = yesterdaysSale();
    const auto load = [sale](QDialog *th) {
        ui::setText(th, "txsdh", sale);
        emit ui::find<QLineEdit>(th, "txsdh")->returnPressed();
        EXPECT_EQ(ui::find<DataGrid>(th, "cxGrid")->rowCount(), 2);
    };
    QString kept;
    TF_MainForm main;
    dialogs.expect("F_PosMainForm", [&](QDialog *d) {
        // Cancel keeps the form; No drops the lines and closes.
        authorise("退货-柜长授权");
        dialogs.expect("F_Posxs_Th", [&](QDialog *th) {
            load(th);
            boxes.expect("列表中有退货商品，是否退货？", Msg::Answer::Cancel);
            ui::key(th, Qt::Key_Escape);
            EXPECT_TRUE(th->isVisible());
            boxes.expect("列表中有退货商品，是否退货？", Msg::Answer::No);
            ui::key(th, Qt::Key_Escape);
        });
        menu(d, "N_Th");
        EXPECT_EQ(text("select count(*) from jxc_xsthsp"), "0");
        // Yes with the refund dialog left: nothing is written, the form closes.
        authorise("退货-柜长授权");
        dialogs.expect("F_Posxs_Th", [&](QDialog *th) {
            load(th);
            kept = ui::text(th, "gldjh");
            boxes.expect("列表中有退货商品，是否退货？", Msg::Answer::Yes);
            dialogs.expect("F_Posxs_Thje", [](QDialog *j) { ui::key(j, Qt::Key_Escape); });
            ui::key(th, Qt::Key_Escape);
        });
        menu(d, "N_Th");
        EXPECT_EQ(text("select count(*) from jxc_xsthd"), "0");
        EXPECT_EQ(text("select count(*) from jxc_xsthsp where gl_djh=?", {kept}), "2");
        // Started again, the form takes back the lines left with their sale;
        // Yes and the refund confirmed: the return is written, then the form closes.
        authorise("退货-柜长授权");
        dialogs.expect("F_Posxs_Th", [&](QDialog *th) {
            EXPECT_EQ(ui::text(th, "gldjh"), kept);
            EXPECT_EQ(ui::text(th, "txsdh"), sale);
            EXPECT_EQ(ui::find<DataGrid>(th, "cxGrid")->rowCount(), 2);
            boxes.expect("列表中有退货商品，是否退货？", Msg::Answer::Yes);
            dialogs.expect("F_Posxs_Thje", [](QDialog *j) { ui::key(j, Qt::Key_F5); });
            ui::key(th, Qt::Key_Escape);
        });
        menu(d, "N_Th");
        boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("btn_Menu2_BtnA");
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(text("select count(*) from jxc_xsthd where gl_djh=?", {kept}), "1");
    EXPECT_DOUBLE_EQ(num("select pos_yfje from jxc_posxsd where gl_djh=?", {kept}), -110);
}

// A = two 体温计 (40.00) paid 39.70 with the operator's 0.30 written off,
// B = two 血压计 paid 200.00, both at the till. The back office returns A
// whole with one line deleted and one of B's 血压计 scanned into the same
// return (119.85). What is left of B, the other 血压计, is paid back 100.00
// by either window, not more: the till's refund dialog offers 100.00 and
// refunds it; the back office's return of it takes 100.00, a return typed
// above that is refused at the pending tab's audit with "100.00", and at
// 100.00 it passes. B's returns then come to its 200.00, A's to the 19.85 given back of it.
TEST_F(TillReturnsWindow, WhatIsLeftOfASaleAfterAReturnNamingTwoSalesComesBackAtWhatWasPaid)
{
    const auto sell = [](const QStringList &scans, double writeOff) {
        pos::Till t;
        t.djh = pos::newBillNo();
        t.ckSn = kCk;
        for (const QString &s : scans) pos::addLine(t, pos::lookupGoods(s, kCk).rows, 0);
        pos::Sale s;
        s.djh = t.djh;
        s.ckSn = kCk;
        s.uSn = "100001";
        s.pay.due = pos::billTotal(t.djh).toDouble();
        s.pay.writeOff = writeOff;
        s.pay.cash = s.pay.due - writeOff;
        return pos::postSale(s).djh;
    };
    for (const char *road : {"till", "pending tab"}) {
        SCOPED_TRACE(road);
        const QString a = sell({"6900002", "6900002"}, 0.3), b = sell({"6900001", "6900001"}, 0);
        const QString kh = text("select kh_sn from jxc_lsxsd where gl_djh=?", {a});
        QString at = wholereturn::copyLines(*docKind("XS"), *docKind("XT"), a, sreturn::provisionalNo("2024-05-15"), "2024-05-15");
        execSql("delete from jxc_xsthsp where id=(select min(id) from jxc_xsthsp where gl_djh=? and g_sn='10010002')", {at});
        at = sreturn::scanBarcode({at, "2024-05-15", kCk, kh, false}, "6900001").docNo;
        ASSERT_NEAR(sreturn::payable(at), 119.85, 0.001);
        sreturn::ReturnHeader both = cashReturn(at, kh);
        both.saleNo = a;
        qint64 id = 0;
        const QString xt = sreturn::saveReturn(both, &id);
        ASSERT_EQ(sreturn::checkDj(id, xt), "");
        if (QLatin1String(road) == QLatin1String("till")) {
            inForm<TF_Posxs_Th>("F_Posxs_Th", [&](TF_Posxs_Th *th) {
                ui::setText(th, "txsdh", b);
                emit th->txsdh->returnPressed();
                ASSERT_EQ(th->cxGrid->rowCount(), 1);
                dialogs.expect("F_Posxs_Thje", [](QDialog *j) {
                    EXPECT_EQ(ui::text(j, "posyfje"), "100.00");
                    EXPECT_EQ(ui::text(j, "tfkje"), "100.00");
                    ui::render(j);
                    ui::key(j, Qt::Key_F5);
                });
                ui::key(th, Qt::Key_F5);
                EXPECT_EQ(th->cxGrid->rowCount(), 0);
            });
        } else {
            const auto pendingReturn = [&](double typed, qint64 *id) {
                const QString at = sreturn::scanBarcode({sreturn::provisionalNo("2024-05-15"), "2024-05-15", kCk, kh, false}, "6900001").docNo;
                EXPECT_EQ(text("select printf('%.2f',sum(th_zje)) from jxc_xsthsp where gl_djh=?", {at}), "100.00");
                execSql("update jxc_xsthsp set th_dj=?,th_taxdj=?,th_je=?,th_zje=? where gl_djh=?", {typed, typed, typed, typed, at});
                sreturn::ReturnHeader h = cashReturn(at, kh);
                h.payable = h.paid = typed;
                return sreturn::saveReturn(h, id);
            };
            const auto audit = [&](const QString &no, const QString &refusal) {
                inForm<TF_Xsth>("F_Xsth", [&](TF_Xsth *f) {
                    f->showTab(1);
                    ASSERT_TRUE(f->pendingTab->qShdj.locate("gl_djh", no));
                    boxes.expect("您的操作将审核当前选中的单据，确认吗？", Msg::Answer::Yes);
                    if (!refusal.isEmpty()) boxes.expect(refusal);
                    f->pendingTab->checkSelected();
                    if (refusal.isEmpty()) return;
                    ASSERT_TRUE(f->pendingTab->qShdj.locate("gl_djh", no));
                    boxes.expect("您确定要删除“待审核”单据吗！", Msg::Answer::Yes);
                    ui::click(f->pendingTab, "btn_Dele");
                });
                return text("select th_status from jxc_xsthd where gl_djh=?", {no});
            };
            // Typed up to 104.16: refused
            // at the audit and deleted; at what was paid it passes.
            qint64 id = 0;
            const QString above = pendingReturn(104.16, &id);
            EXPECT_EQ(audit(above, saleleft::kMoneyAboveLeft.arg("100.00")), "");
            const QString paid = pendingReturn(100, &id);
            EXPECT_EQ(audit(paid, {}), "1");
        }
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_DOUBLE_EQ(pos::refundLeft(b), 0);
        // Counted sale by sale, what came back adds up to what was refunded.
        EXPECT_NEAR(saleleft::refundedOf(b), 200, 0.001);
        EXPECT_NEAR(saleleft::refundedOf(a), 19.85, 0.001);
    }
}

// A bill of two 体温计 and a 轮椅 (70.00) paid 69.70 (0.30 written off, the
// sale's discount line), one 体温计 refunded at the till. The header
// editor's window then refuses to book the sale at another 实收 (above or
// below, which would set its discount line again): the refusal names the
// return and nothing changes; the rest then comes back at the till and by
// 整单退货 as what is left of the 69.70.
TEST_F(TillReturnsWindow, TheHeaderEditorWindowKeepsWhatARefundedTillSaleWasPaid)
{
    pos::Till t;
    t.djh = pos::newBillNo();
    t.ckSn = kCk;
    for (const char *s : {"6900002", "6900002", "6900003"}) pos::addLine(t, pos::lookupGoods(s, kCk).rows, 0);
    pos::Sale sold;
    sold.djh = t.djh;
    sold.ckSn = kCk;
    sold.uSn = "100001";
    sold.pay.due = pos::billTotal(t.djh).toDouble();
    sold.pay.writeOff = 0.3;
    sold.pay.cash = sold.pay.due - 0.3;
    const QString sale = pos::postSale(sold).djh;
    ASSERT_NEAR(num("select ls_sfje from jxc_lsxsd where gl_djh=?", {sale}), 69.7, 0.001);
    pos::LoadedSale l = pos::loadSale(sale, pos::newReturnNo());
    ASSERT_EQ(l.refusal, "");
    const ResultSet rs = pos::returnLines(l.thDjh).run();
    for (int r = 1; r < rs.rowCount(); ++r) pos::deleteReturnLine(rs.text(r, "id").toLongLong());
    pos::Refund r;
    r.due = r.cash = pos::refundDue(l.thDjh, sale, "2").toDouble();
    const QString back = pos::postReturn(l.thDjh, l.sale, r);
    const double left = pos::refundLeft(sale);
    ASSERT_NEAR(left, 69.7 - r.due, 0.001);
    const auto books = [this](const QString &no) {
        return rowsText(openSelect("select * from jxc_lsxsd where gl_djh=?", {no})) + "\n" +
               rowsText(openSelect("select * from jxc_lsxssp where gl_djh=? order by id", {no})) + "\n" +
               rowsText(openSelect("select * from jxc_goodslist where gl_djh=? order by id", {no}));
    };
    const QString before = books(sale);
    for (const char *paid : {"75.86", "60.00"}) {
        SCOPED_TRACE(paid);
        dialogs.expect("F_ModiDateXs", [&](QDialog *d) {
            ui::setText(d, "tsfje", paid);
            boxes.expect(hedit::kReturnedKeepsPaid.arg(back, sale));
            ui::key(d, Qt::Key_F5);
            EXPECT_TRUE(d->isVisible());
            ui::render(d);
            ui::key(d, Qt::Key_Escape);
        });
        EXPECT_FALSE(TF_ModiDateXs::edit(nullptr, sale).has_value());
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(books(sale), before);
    }
    const wholereturn::Source rest = wholereturn::source(*docKind("XS"), *docKind("XT"), sale);
    EXPECT_NEAR(rest.payable, left, 0.005); // at the cents
    l = pos::loadSale(sale, pos::newReturnNo());
    ASSERT_EQ(l.refusal, "");
    EXPECT_EQ(pos::refundDue(l.thDjh, sale, "2").toDouble(), left);
}
