// The member import from Excel: the wizard from the member list (level and
// scheme, mapping, list with ticks, statuses on the rows they belong to, the
// summary), automatic numbering, the mapping a card number needs, .xls
// workbooks, hashed passwords and a failure half-way.
#include "tests/members/member_form_fixture.h"
#include "base/workbook/workbook.h"
#include "tests/masterdata/import_support.h"
#include "books/card_passwords.h"
#include "masterdata/import_wizard.h"
#include "members/member_import.h"
#include "members/member_records.h"
#include "members/tf_hygl_import.h"
#include "pos/open_bill.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

using namespace members;

namespace {
const QStringList kHeaders = {"会员卡号", "会员姓名", "会员密码", "性别", "出生日期", "会员积分",
                              "卡内金额", "加入日期", "移动电话", "联系地址", "其它"};
} // namespace

class MemberImportTest : public MemberFormTest {
protected:
    void SetUp() override
    {
        MemberFormTest::SetUp();
        addMember("100002", "8001", "甲");
        execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100002','九折',1,0.9,0,0)");
        path = dir() + "members.xlsx";
        writeSheet(path, kHeaders,
                   {{"9001", "张三", "123", "男", "1980-01-02", "150.7", "20.005", "2020-05-06", "13800000001", "北京", "x"},
                    {"9002", "", "", "", "", "", "", "", "", "", "no name"},
                    {"8001", "李四", "", "F", "1981-01-01", "", "", "2020-01-01", "", "", ""},
                    {"9003", "王五", "", "F", "", "abc", "", "", "", "", ""},
                    {"9003", "赵六", "", "女", "1982-01-01", "", "", "2020-01-01", "", "", ""},
                    {"9004", "孙七", "", "男", "1983-01-01", "", "", "2020-01-01", "", "", ""},
                    {"9005", "甲", "", "男", "1984-01-01", "", "", "2020-01-01", "", "", ""},
                    {"9006", "周八", "", "", "", "", "", "", "", "", ""}});
    }
    QString statuses()
    {
        return rowsText(openSelect("select id_exceldata,id_image,id_status from jxc_importdata where a_name=? order by id",
                                   {importRunTag()}));
    }
    QString imported()
    {
        return rowsText(openSelect("select hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_jf,hy_zjf,hy_zhje,hy_sex,hy_sr,hy_jrrq,hy_mobile,"
                                   "ifnull(hy_address,'null'),hy_status,hy_sj,hy_qx,hy_dqrq from jxc_hyxx where hy_sn>'100002' "
                                   "order by hy_sn"));
    }
    QString path;
};

TEST_F(MemberImportTest, WizardFromTheMemberListStatusesOnTheirRowsAndTheSummary)
{
    QString opened;
    documentOpener() = [&opened](const QString &p) { opened = p; };
    fromMainWindow([&](TF_Hygl *list) {
        dialogs.expect("F_Hygl_Import", [&](QDialog *d) {
            auto *w = static_cast<TF_Hygl_Import *>(d);
            d->grab();
            ASSERT_EQ(w->pages->currentWidget(), w->pageChoice);
            EXPECT_EQ(w->comHyfl->currentText(), "普通会员") << "the first level";
            w->comHyyh->setCurrentIndex(w->comHyyh->count() - 1); // 九折
            ui::click(d, "btnNext1");
            EXPECT_EQ(w->pages->currentWidget(), w->pageMap);
            EXPECT_FALSE(w->btnNext3->isEnabled());
            emit w->lblTemplate->linkActivated("#");
            dialogs.expectFile(path);
            ui::click(d, "btnOpen");
            EXPECT_EQ(w->groupMap->title(), "请选择要导入的字段（共11个字段）");
            // Back and forward again empties the mapping.
            ui::click(d, "btnPrev3");
            ui::click(d, "btnNext1");
            EXPECT_EQ(queryScalar("select count(*) from jxc_importchk"), "0");
            dialogs.expectFile(path);
            ui::click(d, "btnOpen");
            EXPECT_EQ(queryScalar("select group_concat(i_fieldid) from (select i_fieldid from jxc_importchk order by id)"),
                      "hy_bh,hy_name,hy_mm,hy_sex,hy_sr,hy_jf,hy_zhje,hy_jrrq,hy_mobile,hy_address,");
            ui::check(d, "chkAuto", false);
            ui::click(d, "btnNext3");
            EXPECT_EQ(w->groupList->title(), "选择要导入的 会员资料（共7条记录）");
            ASSERT_EQ(w->gridList->cellText(4, "id_exceldata"), "[9004]孙七");
            w->gridList->setCellValue(4, "id_sele", false);
            ui::check(d, "chkName", true);
            d->grab();
            // The summary counts the rows that took defaults; the list stays
            // to be read, each row's status saying which.
            boxes.expect("导入完毕\r\n\r\n共7条记录\r\n\r\n成功导入3条\r\n\r\n失败3条\r\n\r\n取消导入1条"
                         "\r\n\r\n其中2条使用了默认值，详见“导入状态”"
                         "\r\n\r\n表格中没有以下字段：累计消费、单位职业、固定电话、电子邮件、证件类型、证件号码");
            ui::click(d, "btnImport");
            ASSERT_TRUE(d->isVisible());
            EXPECT_EQ(w->pages->currentWidget(), w->pageList);
            EXPECT_FALSE(w->btnImport->isEnabled()); // never the same list twice
            EXPECT_EQ(w->gridList->cellText(6, "id_status"),
                      "生日为空，将使用默认日期1996-03-15! 加入日期为空，将使用默认日期2026-03-15! 性别为空，将使用默认性别男!");
            ui::render(d);
            ui::click(d, "btnCancel2");
        });
        ui::click(list, "btn_In");
        EXPECT_EQ(list->grid->rowCount(), 4) << "the list reloaded";
    });
    EXPECT_TRUE(opened.endsWith("模板文件/会员信息模板.xlsx")) << opened.toStdString();
    EXPECT_EQ(Workbook::openWorkbook(opened)->readSheet(0).rows.value(0).value(1).toString(), "会员姓名");

    EXPECT_EQ(statuses(), "[9001]张三|2|导入成功\n"
                          "[8001]李四|3|导入失败,会员卡号不能重复!\n"
                          // Every default a row takes is said, with what it fills.
                          // And every value of the sheet it replaces.
                          "[9003]王五|5|会员积分“abc”不是数值，将使用0! 生日为空，将使用默认日期1996-03-15! "
                          "加入日期为空，将使用默认日期2026-03-15! 性别“F”不是男或女，将使用女!\n"
                          "[9003]赵六|3|导入失败,会员卡号不能重复!\n"
                          "[9004]孙七|4|取消导入\n"
                          "[9005]甲|3|导入失败,会员名称已经存在!\n"
                          "[9006]周八|5|生日为空，将使用默认日期1996-03-15! 加入日期为空，将使用默认日期2026-03-15! "
                          "性别为空，将使用默认性别男!");
    EXPECT_EQ(imported(), "9001|张三|ZS|100001|100002|150|150|20.01|男|1980-01-02|2020-05-06|13800000001|北京|True|True|False|2100-12-31\n"
                          "9003|王五|WW|100001|100002|0|0|0|女|1996-03-15|2026-03-15|||True|True|False|2100-12-31\n"
                          "9006|周八|ZB|100001|100002|0|0|0|男|1996-03-15|2026-03-15|||True|True|False|2100-12-31");
    // The password is stored as its hash and checks as typed.
    const QString sn = queryScalar("select hy_sn from jxc_hyxx where hy_bh='9001'");
    EXPECT_NE(queryScalar("select hy_mm from jxc_hyxx where hy_sn=?", {sn}), "123");
    EXPECT_TRUE(checkCardPassword(sn, "123"));
}

TEST_F(MemberImportTest, AutomaticNumbersTheCardMappingAndEmptyLists)
{
    execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hl_sn,hh_sn) values ('100003','100009','乙','100001','100001')");
    const QString xls = dir() + "names.xls";
    writeSheet(xls, {"会员姓名", "性别"}, {{"一", "女"}, {"", ""}, {"二", ""}});
    MemberImport imp;
    imp.hlSn = "100001";
    imp.hhSn = "100001";
    ASSERT_EQ(imp.openWorkbook(xls), 2);
    // Without automatic numbering a card column is needed.
    try {
        imp.fillList(true);
        ADD_FAILURE() << "no refusal";
    } catch (const ImportRefusal &r) {
        EXPECT_EQ(r.message(), kImportNeedsCard);
    }
    imp.autoNumber = true;
    ASSERT_EQ(imp.fillList(true), 2);
    // A drawn number is shown once it is stored.
    EXPECT_EQ(statuses(), "[------]一|1|\n[------]二|1|");
    const ImportCounts c = imp.run();
    EXPECT_EQ(c.imported, 2);
    EXPECT_EQ(rowsText(openSelect("select id_exceldata from jxc_importdata where a_name=? order by id", {importRunTag()})),
              "[100010]一\n[100011]二");
    // Without an address column the address stays without a value.
    EXPECT_EQ(rowsText(openSelect("select hy_bh,hy_name,hy_sex,ifnull(hy_address,'null') from jxc_hyxx where hy_sn>'100003' "
                                  "order by hy_sn")),
              "100010|一|女|null\n100011|二|男|null");

    // A sheet whose captions match nothing is not the template.
    const QString other = dir() + "other.xlsx";
    writeSheet(other, {"姓名", "电话"}, {{"三", "1"}});
    ASSERT_EQ(imp.openWorkbook(other), 2);
    try {
        imp.fillList(true);
        ADD_FAILURE() << "no refusal";
    } catch (const ImportRefusal &r) {
        EXPECT_EQ(r.message(), "导入文件中没有与“会员姓名”对应的列，列的顺序或标题与模板不一致，不能进行导入操作！");
    }
}

// Cards in customers' hands carry the sheet's numbers: with automatic
// numbering each row whose card number is replaced says so before the import.
TEST_F(MemberImportTest, CardNumbersAutomaticNumberingReplacesAreSaidBeforeTheImport)
{
    const QString cards = dir() + "cards.xlsx";
    writeSheet(cards, {"会员卡号", "会员姓名"}, {{"880001", "一"}, {"", "二"}, {"880002", "三"}});
    MemberImport imp;
    imp.hlSn = "100001";
    imp.hhSn = "100001";
    imp.openWorkbook(cards);
    const auto said = [] {
        return queryScalar("select group_concat(x,'/') from (select id_status as x from jxc_importdata where a_name=? order by id)",
                           {importRunTag()});
    };
    imp.autoNumber = true;
    ASSERT_EQ(imp.fillList(true), 3);
    EXPECT_EQ(said(), "会员卡号“880001”将由自动编号代替!//会员卡号“880002”将由自动编号代替!");
    imp.autoNumber = false;
    ASSERT_EQ(imp.fillList(true), 3);
    EXPECT_EQ(said(), "//");
    // A row left out at the import is neither imported nor numbered, and its status says so.
    imp.autoNumber = true;
    ASSERT_EQ(imp.fillList(true), 3);
    execSql("update jxc_importdata set id_sele=0 where a_name=? and id_exceldata like '%三'", {importRunTag()});
    EXPECT_EQ(imp.run().cancelled, 1);
    EXPECT_EQ(rowsText(openSelect("select id_image,id_status from jxc_importdata where a_name=? and id_exceldata like '%三'",
                                  {importRunTag()})),
              "4|取消导入");
}

TEST_F(MemberImportTest, AFailureHalfWayWritesNothingAndALevelGoneIsRefused)
{
    db().execScript("create trigger boom before insert on jxc_hyxx when new.hy_name='周八' "
                    "begin select raise(abort,'boom'); end");
    MemberImport imp;
    imp.hlSn = "100001";
    imp.hhSn = "100001";
    imp.openWorkbook(path);
    ASSERT_EQ(imp.fillList(true), 7);
    EXPECT_THROW(imp.run(), SqlError);
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxx"), "2");
    EXPECT_EQ(queryScalar("select count(*) from jxc_importdata where id_image<>1"), "0");

    imp.hlSn = "999999";
    try {
        imp.run();
        ADD_FAILURE() << "no refusal";
    } catch (const ImportRefusal &r) {
        EXPECT_EQ(r.message(), kLevelGone);
    }
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxx"), "2");
}

// A figure or date no member can have refuses its row with its own status;
// a card number is stored as enrolment stores it, so the till finds it.
TEST_F(MemberImportTest, ImpossibleFiguresAndDatesRefuseTheirRowAndCardsAreStoredAsEnrolled)
{
    struct Row {
        const char *card, *name, *points, *stored, *birthday, *joined, *status;
    };
    const Row rows[] = {
        {"7001", "负储值", "", "-50", "", "", "导入失败,卡内金额不能为负数!"},
        {"7002", "巨储值", "", "1e20", "", "", "导入失败,卡内金额不是有效的数值!"},
        {"7003", "巨积分", "1e308", "", "", "", "导入失败,会员积分不是有效的数值!"},
        {"7004", "负积分", "-7", "", "", "", "导入失败,会员积分不能为负数!"},
        {"7005", "坏生日", "", "", "1990-13-45", "2020-01-01", "导入失败,出生日期不是有效的日期!"},
        {"7006", "坏日期", "", "", "1990-01-01", "not a date", "导入失败,加入日期不是有效的日期!"},
        // No number at all stands for 0, and the row's status says what it replaced.
        {"7007", "无数字", "abc", "", "1990/7/1", "2020-01-02 08:30", "会员积分“abc”不是数值，将使用0!"},
        {"7008", "日期储值", "", "2024-01-05", "1990-07-01", "2020-01-01", "卡内金额“2024-01-05”不是数值，将使用0!"},
        {"VIP@01", "符号卡", "5", "12.5", "1990-07-01", "2020-01-01", "导入成功"},
        {"A&B-7", "和号卡", "", "", "1990-07-01", "2020-01-01", "导入成功"},
    };
    QList<QStringList> cells;
    for (const Row &r : rows) cells << QStringList{r.card, r.name, "1234", "男", r.birthday, r.points, r.stored, r.joined};
    const QString sheet = dir() + "bad.xlsx";
    writeSheet(sheet, {"会员卡号", "会员姓名", "会员密码", "性别", "出生日期", "会员积分", "卡内金额", "加入日期"}, cells);
    MemberImport imp;
    imp.hlSn = "100001";
    imp.hhSn = "100001";
    imp.openWorkbook(sheet);
    ASSERT_EQ(imp.fillList(true), int(std::size(rows)));
    int progressCalls = 0;
    imp.hashProgress = [&](int done, int total) {
        ++progressCalls;
        EXPECT_LE(done, total);
        return true;
    };
    EXPECT_EQ(imp.run().imported, 4);
    EXPECT_GT(progressCalls, 0);
    const ResultSet st = openSelect("select id_status from jxc_importdata where a_name=? order by id", {importRunTag()});
    for (int i = 0; i < int(std::size(rows)); ++i) EXPECT_EQ(st.text(i, 0), rows[i].status) << rows[i].name;
    EXPECT_EQ(rowsText(openSelect("select hy_name,hy_jf,hy_zhje,hy_sr,hy_jrrq from jxc_hyxx where hy_sn>'100002' order by hy_sn")),
              "无数字|0|0|1990-07-01|2020-01-02\n日期储值|0|0|1990-07-01|2020-01-01\n符号卡|5|12.5|1990-07-01|2020-01-01\n和号卡|0|0|1990-07-01|2020-01-01");
    // The till finds the imported cards as typed.
    for (const char *card : {"VIP@01", "A&B-7"}) EXPECT_EQ(pos::findMember(card, "1234").refusal, "") << card;
}

// The passwords are hashed before anything is written; a stop meanwhile writes nothing.
TEST_F(MemberImportTest, AStopWhileThePasswordsAreHashedWritesNothing)
{
    QList<QStringList> cells;
    for (int i = 0; i < 200; ++i)
        cells << QStringList{QString::number(6000 + i), QString("会员%1").arg(i), "pw" + QString::number(i), "男", "", "", "", ""};
    const QString sheet = dir() + "many.xlsx";
    writeSheet(sheet, kHeaders.mid(0, 8), cells);
    MemberImport imp;
    imp.hlSn = "100001";
    imp.hhSn = "100001";
    imp.openWorkbook(sheet);
    imp.fillList(true);
    imp.hashProgress = [](int, int) { return false; };
    try {
        imp.run();
        ADD_FAILURE() << "no stop";
    } catch (const ImportRefusal &r) {
        EXPECT_EQ(r.message(), "导入已中止，没有导入任何会员！");
    }
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxx"), "2");
}

// 取消, Esc and closing the wizard while the passwords are hashed stop the
// import as 停止 does: nothing is written, the operator is told so and the
// wizard stays; an import after such a stop runs whole.
TEST_F(MemberImportTest, CancelEscAndCloseWhileThePasswordsAreHashedStopTheImport)
{
    QList<QStringList> cells;
    for (int i = 0; i < 40; ++i)
        cells << QStringList{QString::number(6000 + i), QString("会员%1").arg(i), "pw" + QString::number(i), "男", "", "", "", ""};
    const QString sheet = dir() + "many.xlsx";
    writeSheet(sheet, kHeaders.mid(0, 8), cells);
    const struct {
        const char *how;
        std::function<void(QDialog *)> act;
    } stops[] = {
        {"停止", [](QDialog *d) { ui::click(d, "btnStop"); }},
        {"取消", [](QDialog *d) { ui::click(d, "btnCancel2"); }},
        {"Esc", [](QDialog *d) { ui::key(d, Qt::Key_Escape); }},
        {"close", [](QDialog *d) { d->close(); }},
    };
    dialogs.expect("F_Hygl_Import", [&](QDialog *d) {
        ui::click(d, "btnNext1");
        dialogs.expectFile(sheet);
        ui::click(d, "btnOpen");
        ui::click(d, "btnNext3");
        for (const auto &stop : stops) {
            SCOPED_TRACE(stop.how);
            // Taken while the first passwords are hashed.
            QTimer::singleShot(0, d, [d, &stop] { stop.act(d); });
            boxes.expect("导入已中止，没有导入任何会员！");
            ui::click(d, "btnImport");
            EXPECT_TRUE(d->isVisible());
            EXPECT_FALSE(ui::isShown(d, "btnStop"));
            EXPECT_EQ(queryScalar("select count(*) from jxc_hyxx"), "2");
        }
        boxes.expect("导入完毕\r\n\r\n共40条记录\r\n\r\n成功导入40条\r\n\r\n失败0条\r\n\r\n取消导入0条");
        ui::click(d, "btnImport");
        // The wizard stays on its list after the summary.
        EXPECT_TRUE(d->isVisible());
        d->close();
    });
    TF_Hygl_Import wizard;
    wizard.showModal();
    EXPECT_EQ(wizard.importedCount(), 40);
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxx"), "42");
}
