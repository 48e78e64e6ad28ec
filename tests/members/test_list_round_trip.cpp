// A book moved by hand: the customer, supplier, product and member lists
// exported through their windows' export buttons, in either format, and
// imported into an empty book come back with every field the list shows and
// the import takes, opening balances with their vouchers, a customer named
// "合计" too, and no record made of the list's footer ("记录数 | 3", "商品合计:
// | 3"), which the summary names; a field the sheet does not give is named in
// the import's summary.
#include "base/clock.h"
#include "base/paths.h"
#include "books/login_state.h"
#include "books/schema.h"
#include "masterdata/forms.h"
#include "masterdata/partner_import.h"
#include "masterdata/product_import.h"
#include "masterdata/tf_ghsgl.h"
#include "masterdata/tf_khgl.h"
#include "masterdata/tf_spxxgl.h"
#include "members/forms.h"
#include "members/member_import.h"
#include "members/tf_hygl.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "tests/support/test_support.h"

#include <functional>
#include <memory>

namespace {

struct ListCase {
    const char *form, *objectName, *exportButton;
    // The fields both the list and the import have, as the book keeps them
    // (codes drawn anew by the import left out); the same in either book.
    const char *fields;
    // The opening vouchers the import wrote ("" none).
    const char *vouchers;
    std::function<std::unique_ptr<SheetImport>()> import;
    QStringList unsupplied;
};

const ListCase kLists[] = {
    {"TF_Khgl", "F_Khgl", "btn_Export",
     "select kh_name,kh_lxr,kh_tele,kt_sn,kt_name,z_name,kh_zczh,kh_xkzh,kh_lwje,kh_address,kh_note,kh_jm from jxc_khxx "
     "order by kh_name",
     "select group_concat(n,';') from (select b.kh_name||'|'||a.k_yfje||'|'||a.k_djtxt as n from jxc_ysyfk a "
     "join jxc_khxx b on a.k_ghskh=b.kh_sn where a.k_type='kh' order by b.kh_name)",
     [] { return std::make_unique<PartnerImport>(PartnerKind::Customer); }, {}},
    {"TF_Ghsgl", "F_Ghsgl", "btn_Export",
     "select ghs_name,ghs_lxr,ghs_tele,gt_name,z_name,ghs_lwje,ghs_address,ghs_note,ghs_fr,ghs_zczj,ghs_http,ghs_khh,"
     "ghs_yhzh,ghs_yyzzh,ghs_wtsh,ghs_zlbzxy,ghs_ylqxxkz,ghs_elbapz,ghs_wtr,ghs_wtrno from jxc_ghsxx order by ghs_name",
     "select group_concat(n,';') from (select b.ghs_name||'|'||a.k_yfje||'|'||a.k_djtxt as n from jxc_ysyfk a "
     "join jxc_ghsxx b on a.k_ghskh=b.ghs_sn where a.k_type='ghs' order by b.ghs_name)",
     [] { return std::make_unique<PartnerImport>(PartnerKind::Supplier); },
     // The licences the list shows only with cs_cs025.
     {"注册证号", "许可证号", "GSP证号", "GMP证号", "质量认证情况", "法人身份证", "商品经营许可证", "食品经营许可证"}},
    {"TF_Spxxgl", "F_Spxxgl", "btnExport",
     "select g_sn,g_name,b.gc_name,dw_name,gg_name,color_name,g_zczhyxq,gg_jm,color_jm,g_yjlx,g_tym,g_bzq,g_zdkc,g_jj,g_sj,"
     "g_lsj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,hj_name,g_sptm,g_zczh5,g_spm,g_ybbh,g_sccs,g_bz from jxc_goods a "
     "join jxc_goodsclass b on a.gc_sn=b.gc_sn order by g_sn",
     "", [] { return std::make_unique<ProductImport>(); }, {}},
    {"TF_Hygl", "F_Hygl", "btn_Out",
     "select hy_bh,hy_name,hy_sex,hy_jrrq,hy_sr,hy_jf,hy_zje,hy_zhje,hy_mobile,hy_tele,hy_email,hy_address,hl_sn,hh_sn "
     "from jxc_hyxx order by hy_bh",
     "", [] {
         auto m = std::make_unique<members::MemberImport>();
         m->hlSn = "100002";
         m->hhSn = "100001";
         return m;
     },
     {"会员密码", "单位职业", "证件类型", "证件号码"}},
};

class ListRoundTripTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        setFixedNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        registerMasterdataForms();
        registerMembersForms();
        // Every price and the shelf shown on the product list (a hidden
        // column is a field the sheet does not give: see the suppliers).
        showJj = showSj = true;
        csLsj = "True";
        sysParams.levelPrices = sysParams.shelves = true;
    }
    void TearDown() override
    {
        dropLists();
        AdminDbTest::TearDown();
    }
    static void dropLists()
    {
        delete F_Khgl;
        F_Khgl = nullptr;
        delete F_Ghsgl;
        F_Ghsgl = nullptr;
        delete F_Spxxgl;
        F_Spxxgl = nullptr;
        delete F_Hygl;
        F_Hygl = nullptr;
    }
    // A new book of its own file, the lists' forms and datasets let go.
    void openBook(const QString &name)
    {
        dropLists();
        closeAllDmSets();
        db().open(dataDir() + name, true);
        createAllTables();
    }
    // Two records of each list with every field the list shows filled; the
    // customer and the supplier owe and are owed, one of each at 0.
    static void fillBook()
    {
        execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_zczh,kh_xkzh,kh_note,kh_lwje,"
                "kh_default,kh_forbid,ck_sn,ck_name,kt_sn,kt_name,z_name) values "
                "('100002','华山医疗','HSYL','老王','0571-1','华山路1号','ZC-1','XK-1','常客',1596.5,0,0,'-1','所有仓库',"
                "'1001','一级','省会地区'),"
                "('100003','泰山诊所','TSZS','小李','0571-2','泰山路2号','ZC-2','XK-2','',0,0,0,'-1','所有仓库','1000',"
                "'零售客户',''),"
                // Named like a footer word, a phone beside it and nothing else.
                "('100004','合计','HJ','','13800001111','','','','',0,0,0,'-1','所有仓库','1000','零售客户','')");
        execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,gt_name,z_name,ghs_lwje,ghs_address,ghs_note,"
                "ghs_fr,ghs_zczj,ghs_http,ghs_khh,ghs_yhzh,ghs_yyzzh,ghs_wtsh,ghs_zlbzxy,ghs_ylqxxkz,ghs_elbapz,ghs_wtr,"
                "ghs_wtrno,ghs_default,ghs_forbid,ck_sn,ck_name) values "
                "('100002','泰山器械','TSQX','老赵','0531-1','生产企业','山东',-300.25,'泰安1号','按月结','赵一','500万',"
                "'ts.example','工行','6222','91370000','WT-1','ZB-1','YL-1','EL-1','钱二','370102',0,0,'-1','所有仓库'),"
                "('100003','衡山耗材','HSHC','','','经营企业','',0,'','','','','','','','','','','','','','',0,0,'-1',"
                "'所有仓库')");
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn,gc_cid,dw_name,gg_name,color_name,g_zczhyxq,gg_jm,color_jm,"
                "g_yjlx,g_tym,g_bzq,g_zdkc,g_jj,g_sj,g_lsj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,hj_name,g_sptm,g_zczh5,g_spm,g_ybbh,"
                "g_sccs,g_bz,g_zhxs,g_jy,g_kc) values "
                "('00012','医用纱布','YYSB','1000',2,'包','10cm','械注准1','2030-12-31','苏食药1','阴凉','II类','纱布',24,5,"
                "12.5,20,22,19,18,17,16,15,'A-01','6901','某公司','SB01','YB01','江苏厂','无菌',1,0,0),"
                "('00013','棉签','MQ','1000',2,'袋','','','2029-01-01','','','无','',0,0,1.25,2,2.5,0,0,0,0,0,'','','','','',"
                "'','',1,0,0)");
        execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hy_status,hl_sn,hh_sn,hy_jf,hy_zjf,hy_zhje,hy_ye,hy_zje,"
                "hy_cs,hy_sj,hy_qx,hy_dqrq,hy_sr,hy_jrrq,hy_sex,hy_mobile,hy_tele,hy_email,hy_address,hy_fsn) values "
                "('100002','0012','张三','ZS',1,'100002','100001',150,150,20.5,0,1234.56,0,1,0,'2100-12-31','1980-01-02',"
                "'2020-05-06','女','13800000001','0571-3','zs@example.cn','北京路3号',''),"
                "('100003','0013','李四','LS',1,'100002','100001',0,0,0,0,0,0,1,0,'2100-12-31','1991-11-30','2021-01-01',"
                "'男','','','','','')");
    }
};

} // namespace

TEST_F(ListRoundTripTest, ExportedListsImportBackWhole)
{
    int book = 0;
    for (const char *format : {"xlsx", "xls"}) {
        for (const ListCase &list : kLists) {
            SCOPED_TRACE(std::string(list.form) + "." + format);
            openBook(QStringLiteral("from%1.mdb").arg(++book));
            fillBook();
            const QString shown = rowsText(openSelect(QLatin1String(list.fields)));
            const QString path = dir() + QStringLiteral("%1%2.%3").arg(QLatin1String(list.form)).arg(book).arg(QLatin1String(format));
            dialogs.expect(QLatin1String(list.objectName), [&](QDialog *d) {
                dialogs.expectFile(path);
                ui::click(d, list.exportButton);
                ui::key(d, Qt::Key_Escape);
            });
            openForm(QLatin1String(list.form));
            ASSERT_EQ(dialogs.pending(), 0);

            openBook(QStringLiteral("to%1.mdb").arg(book));
            const std::unique_ptr<SheetImport> imp = list.import();
            imp->openWorkbook(path);
            imp->fillList(true);
            const ImportCounts counts = imp->run();
            EXPECT_EQ(rowsText(openSelect(QLatin1String(list.fields))), shown);
            // Each row a record (the customer named "合计" too), the footer
            // none but named; the default partner is refused as there already.
            const bool customers = QByteArray(list.form) == "TF_Khgl";
            EXPECT_EQ(counts.imported, customers ? 3 : 2);
            EXPECT_EQ(counts.total, customers ? 4 : QByteArray(list.form) == "TF_Ghsgl" ? 3 : 2);
            const bool footer = QByteArray(list.form) != "TF_Hygl"; // the member list has none
            EXPECT_EQ(counts.skipped.size(), footer ? 1 : 0) << counts.skipped.join("、").toStdString();
            EXPECT_EQ(importSummary(counts).contains("\r\n\r\n未导入的表尾合计行：第"), footer) << importSummary(counts).toStdString();
            if (*list.vouchers)
                EXPECT_EQ(queryScalar(QLatin1String(list.vouchers)),
                          QByteArray(list.form) == "TF_Khgl" ? "华山医疗|1596.5|期初应收款" : "泰山器械|-300.25|期初应付款");
            EXPECT_EQ(counts.unsupplied, list.unsupplied);
            if (!list.unsupplied.isEmpty())
                EXPECT_TRUE(importSummary(counts).contains("\r\n\r\n表格中没有以下字段：" + list.unsupplied.join("、")));
        }
    }
}
