// Every goods picker of every document kind adds a line by each of its
// three ways: the button "加入所选商品", F8 and Enter on the goods list, each
// through the kind's line dialog; the confirmation (F5) saves the three
// lines into the document. No picker is reachable only in code, and none
// shows a sentence about a control it does not have.
#include "base/clock.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "production/dept_docs.h"
#include "production/tf_bmly_add.h"
#include "production/tf_bmth_add.h"
#include "production/tf_scrk_add.h"
#include "purchase/tf_cgd_add.h"
#include "purchase/tf_cgjh_add.h"
#include "purchase/tf_cgth_add.h"
#include "sales/tf_spdd_add.h"
#include "sales/tf_spxs_add.h"
#include "sales/tf_spxs_add2.h"
#include "sales/tf_xsth_add.h"
#include "stock/split_docs.h"
#include "stock/stock_docs.h"
#include "stock/tf_bsby_add.h"
#include "stock/tf_cfkb_add.h"
#include "stock/tf_cfkb_add2.h"
#include "stock/tf_kcdb_add.h"
#include "stock/tf_kcpd_add.h"
#include "tests/shell/shell_fixture.h"
#include "ui/data_grid.h"

#include <QTableView>
#include <functional>
#include <memory>

namespace {

// Passed as ck_sn in every document inserted here and as the picker's target ckSn, so all stock
// and every document sit in this one place.
const QString W = QStringLiteral("100001");
// Exactly three goods, one for each way of adding a line; the check after each pick expects three
// distinct g_sn in the saved lines.
const QStringList kGoods{QStringLiteral("10020001"), QStringLiteral("10020002"), QStringLiteral("10020003")};
const QString kSource = QStringLiteral("10020009"); // split and bundle product, never listed

class EveryPicker : public ShellTest {
protected:
    // The clock is fixed at 2024-06-30 10:00, the same day as the target's date and the 240630 in
    // its document number.
    void SetUp() override
    {
        ShellTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        // These parameters are read only when loadSysParams runs at the end of SetUp, so this
        // update must come before that call.
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=0, cs_fzdw=0, cs_kc=0, cs_ct='0', cs_tmzdsc=0, "
                "cs_cs007=0, cs_cs008=0, cs_sprk=0, cs_spck=0, cs_bcqdy=0, cs_posrq=0, cs_cs017=0");
        QStringList all = kGoods;
        all << kSource;
        // Every product may also be given away, so the gift picker lists it.
        for (const QString &g : all)
            execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_kc,g_pjjj,g_jj,g_sj,g_lsj,g_zhxs,g_jy,gc_sn,g_sptm,"
                    "g_clxs,g_iszp) values (?,'样品','YP','台','标准',0,0,4,9,9,1,0,'1000',?,1,1)",
                    {g, g.right(4)});
        // 20 of each in batch B<n>, received from the default supplier.
        execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status,j_jsfs,j_kmmc) values "
                "('CJ24060110001','100001',?,'2024-06-01 09:00',320,320,'100001','admin',0,1,'现金')",
                {W});
        // Each product gets its own batch, B1 to B4 by position, so kSource ends up with B4.
        for (int i = 0; i < all.size(); ++i)
            execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,jh_dj,jh_je,jh_zje,jh_tax,jh_taxje,jh_dzl,jh_rksl,a_name,t_ph,"
                    "t_yxq,t_scrq,dw_name) values ('CJ24060110001',?,20,20,4,80,80,0,0,1,20,'admin',?,'2026-01','','台')",
                    {all[i], QStringLiteral("B%1").arg(i + 1)});
        // The purchase receipt is audited before any picker opens, and the test expects the audit
        // to return no message.
        EXPECT_EQ(auditCj("CJ24060110001"), "");
        // A sale of each to the default customer (what a return takes back).
        execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_status,u_sn,a_name) values "
                "('XS24060210001','100001',?,'2024-06-02 09:00',1,'100001','admin')",
                {W});
        for (const QString &g : kGoods)
            execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,ls_dj,ls_zje,a_name,dw_name) values "
                    "('XS24060210001',?,1,1,9,9,'admin','台')",
                    {g});
        // An audited requisition of the default department and an audited
        // production receipt, whose lines the department and production
        // returns list.
        execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,ly_note,ly_flag,a_name) "
                "values ('LY24060310001',?,'100001','2024-06-03 09:00',0,1,'admin','2024-06-03','100001','',1,'admin')",
                {W});
        execSql("insert into jxc_scrkd (gl_djh,ck_sn,de_sn,sc_rq,sc_status,sc_flag,u_sn,a_name) values "
                "('SC24060310001',?,'100001','2024-06-03 09:00',1,1,'100001','admin')",
                {W});
        // Each of the three goods gets a requisition line carrying its batch in t_ph2, plus a
        // production receipt line, two of each at a price of 4.
        for (int i = 0; i < kGoods.size(); ++i) {
            execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,dw_name,a_name,ly_flag,t_ph,t_ph2,t_yxq,"
                    "idck,gl_djh2,ly_hhsl,ly_qxsl) values ('LY24060310001',?,2,2,1,4,8,'台','admin',1,'',?,'2026-01',0,'',0,0)",
                    {kGoods[i], QStringLiteral("B%1").arg(i + 1)});
            execSql("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name,t_ph,t_yxq,t_scrq,t_mjph,idck,gl_djh2) "
                    "values ('SC24060310001',?,2,4,8,1,'admin','','','','',0,'')",
                    {kGoods[i]});
        }
        // Copies each requisition line's id into id2, which can only be done once the rows exist
        // and have their ids.
        execSql("update jxc_bmlysp set id2=id");
        loadSysParams();
    }
    void TearDown() override
    {
        // Clearing the fixed time keeps it from leaking into later tests.
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
};

// Describes one picker under test and the document kind it saves into.
struct PickerCase {
    const char *kind;   // the document the lines go into
    const char *picker; // the picker's object name
    const char *editor; // the line dialog of a single add
    // Builds a fresh picker for each case; the test owns it through a unique_ptr, so it is deleted
    // after the case.
    std::function<DocGoodsPicker *()> make;
};

} // namespace

TEST_F(EveryPicker, AddsByButtonF8AndEnterAndSaves)
{
    // Some kinds share one picker class built with a different argument (BS and BY, SC and ST),
    // while XS is covered by two different pickers.
    const PickerCase cases[] = {
        {"CJ", "F_Cgjh_Add", "F_Cgjh_Sele", [] { return new TF_Cgjh_Add; }},
        {"CT", "F_Cgth_Add", "F_Cgth_Sele", [] { return new TF_Cgth_Add; }},
        {"CD", "F_Cgd_Add", "F_Cgd_Sele", [] { return new TF_Cgd_Add; }},
        {"XS", "F_Spxs_Add", "F_Spxs_Sele", [] { return new TF_Spxs_Add; }},
        {"XS", "F_Spxs_Add2", "F_Spxs_Sele2", [] { return new TF_Spxs_Add2; }},
        {"XD", "F_Spdd_Add", "F_Spdd_Sele", [] { return new TF_Spdd_Add; }},
        {"XT", "F_Xsth_Add", "F_Xsth_Sele", [] { return new TF_Xsth_Add; }},
        {"DB", "F_Kcdb_Add", "F_Kcdb_Sele", [] { return new TF_Kcdb_Add; }},
        {"BS", "F_Bsby_Add", "F_Bsby_Sele", [] { return new TF_Bsby_Add(stockdocs::damageKind(false)); }},
        {"BY", "F_Bsby_Add", "F_Bsby_Sele", [] { return new TF_Bsby_Add(stockdocs::damageKind(true)); }},
        {"PD", "F_Kcpd_Add", "F_Kcpd_Sele", [] { return new TF_Kcpd_Add; }},
        {"CF", "F_Cfkb_Add", "F_Cfkb_Sele", [] { return new TF_Cfkb_Add({kSource, 1}); }},
        {"KB", "F_Cfkb_Add2", "F_Cfkb_Sele2", [] { return new TF_Cfkb_Add2({kSource, 0}); }},
        {"LY", "F_Bmly_Add", "F_Bmly_Sele", [] { return new TF_Bmly_Add; }},
        {"LT", "F_Bmth_Add", "F_Bmth_Sele", [] {
             // The department return case gets its department before opening, set to the one the
             // audited requisition in SetUp was made for.
             auto *p = new TF_Bmth_Add;
             p->deSn = QStringLiteral("100001");
             return p;
         }},
        {"SC", "F_Scrk_Add", "F_Scrk_Sele", [] { return new TF_Scrk_Add(deptdocs::productionKind()); }},
        {"ST", "F_Scrk_Add", "F_Scrk_Sele", [] { return new TF_Scrk_Add(deptdocs::productionReturnKind()); }},
    };
    for (const PickerCase &c : cases) {
        SCOPED_TRACE(c.picker + std::string(" ") + c.kind);
        // The kind supplies the line table and number column used to count and then delete the
        // saved lines after the pick.
        const DocKind &k = *docKind(QLatin1String(c.kind));
        std::unique_ptr<DocGoodsPicker> picker(c.make());
        PickTarget t;
        // For example, kind "CJ" gives "CJ24063010001", which pick is expected to return
        // unchanged.
        t.docNo = QLatin1String(c.kind) + QStringLiteral("24063010001");
        t.date = QStringLiteral("2024-06-30");
        t.ckSn = W;
        t.ghsSn = QStringLiteral("100001");
        t.inspector = QStringLiteral("管理员");
        // The handler is registered before pick and runs when the picker dialog with this object
        // name appears, so everything inside happens while pick is still in progress.
        dialogs.expect(QLatin1String(c.picker), [&](QDialog *d) {
            auto *p = static_cast<DocGoodsPicker *>(d);
            // The loop below selects rows 0 to 2, so the goods list must have at least three
            // records.
            ASSERT_GE(p->openGoods().recordCount(), 3);
            // A sentence about a control stands only where the control does.
            for (const auto &[text, control] : {std::pair{"lStep3", "btnAdd"}, std::pair{"lSl", "tsl"}})
                EXPECT_EQ(ui::isShown(p, QLatin1String(text)), ui::isShown(p, QLatin1String(control))) << text;
            // Way i is used for row i, so each of the three ways adds exactly one different
            // product.
            const std::function<void()> ways[] = {
                [p] { ui::click(p, "btnSele"); },
                [p] { ui::key(p, Qt::Key_F8); },
                [p] {
                    // Enter is meant for the goods list, so the list view takes focus first.
                    p->openList()->view()->setFocus();
                    ui::key(p, Qt::Key_Return);
                },
            };
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                // Both the view's selection and the record cursor move to row i, so whichever of
                // the two a way reads, it finds the same product.
                p->openList()->selectRows({i});
                p->openGoods().moveTo(i);
                // Each add should open the kind's line dialog; the handler renders it and confirms
                // it with F5.
                dialogs.expect(QLatin1String(c.editor), [](QDialog *e) {
                    ui::render(e);
                    ui::key(e, Qt::Key_F5);
                });
                ways[i]();
                // Zero pending expectations means the line dialog appeared and its handler ran.
                EXPECT_EQ(dialogs.pending(), 0) << "no line dialog";
                // The cart is reopened so its count reflects the new line: one after the first
                // way, three after the last.
                p->openCart();
                EXPECT_EQ(p->qCart.recordCount(), i + 1);
            }
            // F5 on the picker saves the cart into the document and closes the dialog, which lets
            // pick return.
            ui::render(p);
            ui::key(p, Qt::Key_F5);
        });
        const QString no = picker->pick(t);
        EXPECT_EQ(no, t.docNo);
        // Counting distinct products rather than rows shows that the three ways added three
        // different goods.
        EXPECT_EQ(queryScalar(QStringLiteral("select count(distinct g_sn) from %1 where %2=?").arg(L(k.lines), L(k.number)), {no}),
                  "3");
        // Both XS cases use the same document number, so lines are deleted after each case so that
        // a count never includes an earlier case.
        execSql(QStringLiteral("delete from %1 where %2=?").arg(L(k.lines), L(k.number)), {no});
    }
}
