// The report template list: the group filter over the default catalogue, the
// reset, a missing file, and designing a purchase receipt's template from the
// list down to the printed PDF.
#include "shell/tf_bbsj.h"
#include "shell/tf_main_form.h"
#include "tests/shell/shell_fixture.h"

#include "tests/support/report_support.h"
#include "tests/support/test_support.h"
#include "tests/ui/designer_driver.h"

#include "base/paths.h"
#include "books/schema.h"
#include "printing/print_lines.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/designer/design_model.h"
#include "ui/designer/report_designer.h"
#include "ui/form_registry.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTableWidget>

namespace {

// Both fixtures copy every *.fr3 from this folder into the book's own report folder, so tests can
// delete or alter the copies and leave the shipped templates unchanged.
QString templatesDir() { return QStringLiteral(HV_TEST_DATA "/../../dist/report/"); }

class BbsjTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // QFile::copy does not create directories, so the report folder is made first; QFile::copy
        // also refuses to overwrite, so any file already in the folder is kept as it is.
        QDir().mkpath(dir() + "report");
        for (const QString &f : QDir(templatesDir()).entryList({"*.fr3"}))
            QFile::copy(templatesDir() + f, dir() + "report/" + f);
    }
    void TearDown() override
    {
        // Q_GoodsPrin lives on the shared data module rather than on the form, so it is closed
        // here before the base fixture tears the book down.
        dataModule()->Q_GoodsPrin.close();
        AdminDbTest::TearDown();
    }
    // Opens the list through the registry, as the maintenance panel does.
    void inList(const std::function<void(TF_Bbsj *)> &steps)
    {
        // The handler must be registered before openForm shows the list. grab paints it once, the
        // steps run against the typed form, and Esc closes it so openForm can return.
        dialogs.expect("F_Bbsj", [steps](QDialog *d) {
            d->grab();
            steps(static_cast<TF_Bbsj *>(d));
            ui::key(d, Qt::Key_Escape);
        });
        openForm("TF_Bbsj");
        // Zero pending expectations shows that the list was really opened and handled.
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // Walks Q_GoodsPrice from first to eof and collects the field in dataset order. This moves the
    // dataset's current row, so a caller that needs a particular row must locate it again
    // afterwards.
    QStringList column(const QString &field)
    {
        Dataset &q = dmSet("Q_GoodsPrice");
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.text(field);
        return out;
    }
};

// Signed in at the main window with the shipped templates in the report folder.
class BbsjFromMainTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        QDir().mkpath(dir() + "report");
        for (const QString &f : QDir(templatesDir()).entryList({"*.fr3"}))
            QFile::copy(templatesDir() + f, dir() + "report/" + f);
    }
    void TearDown() override
    {
        // The main window goes first, while the book and the data module are still open.
        main.reset();
        dataModule()->Q_GoodsPrin.close();
        ShellTest::TearDown();
    }
    TF_MainForm &signIn(const QString &name = "admin")
    {
        main = std::make_unique<TF_MainForm>();
        // The login dialog appears during FormShow, so its handler is registered before the call;
        // it picks the operator by name and confirms.
        dialogs.expect("F_Login", [name](QDialog *d) {
            ui::select(d, "comAdmin", name);
            ui::click(d, "btnOK");
        });
        main->FormShow();
        return *main;
    }
    // 系统维护, then 报表设计 on the panel; the steps run in the list.
    void throughPanel(const std::function<void(TF_Bbsj *)> &steps)
    {
        // The handlers are nested: the panel's handler registers the list's handler before
        // clicking the design button that opens the list. Once the list has closed, Esc closes the
        // panel and entryClick returns.
        dialogs.expect("F_Xtwh", [steps, this](QDialog *panel) {
            dialogs.expect("F_Bbsj", [steps](QDialog *d) {
                d->grab();
                steps(static_cast<TF_Bbsj *>(d));
                ui::key(d, Qt::Key_Escape);
            });
            ui::click(panel, "btn_Menu6_Btn9");
            ui::key(panel, Qt::Key_Escape);
        });
        main->entryClick("btn_Menu6_BtnD");
    }
    std::unique_ptr<TF_MainForm> main;
};

} // namespace

TEST_F(BbsjTest, FilterListsEachGroupOfTheDefaultCatalogue)
{
    struct Item {
        const char *caption;
        int group;
    };
    // Group 5 has no item here. The sum checked at the end (148) equals the all-types count, so
    // every catalogue row falls in one of these seven groups.
    const Item items[] = {{"进货管理", 0}, {"销售管理", 1}, {"库存管理", 2}, {"往来账款", 3},
                          {"统计报表", 4}, {"系统设置", 6}, {"养护管理", 7}};
    inList([&](TF_Bbsj *f) {
        EXPECT_EQ(f->windowTitle(), "报表设计");
        EXPECT_EQ(f->cbLx->currentText(), "所有类型");
        // The default catalogue holds 148 rows, and the footer counts the same rows.
        EXPECT_EQ(f->grid->rowCount(), 148);
        EXPECT_EQ(f->grid->footerText("b_sn"), "记录数：148");
        // Every row, by group and then by creation.
        EXPECT_EQ(column("b_lx").join(","),
                  queryScalar("select group_concat(b_lx) from (select b_lx from jxc_bbgl order by b_lx,id)"));
        int total = 0;
        for (const Item &it : items) {
            SCOPED_TRACE(it.caption);
            ui::select(f, "cbLx", it.caption);
            // The expected count comes from the table, so a group that is shipped empty would fail
            // the EXPECT_GT below rather than pass silently.
            const int n = queryScalar("select count(*) from jxc_bbgl where b_lx=?", {it.group}).toInt();
            EXPECT_GT(n, 0); // every item lists its rows
            EXPECT_EQ(f->grid->rowCount(), n);
            // Every row shown carries the chosen group: the column is compared with n copies of
            // the group number.
            EXPECT_EQ(column("b_lx").join(","), QStringList(n, QString::number(it.group)).join(","));
            total += n;
        }
        EXPECT_EQ(total, 148);
    });
}

TEST_F(BbsjTest, ResetBringsTheDefaultRowsBackAndLeavesTheFiles)
{
    // The table and the files are changed in different ways: a row is added to group 0, all of
    // group 1 is removed, spxs.fr3 is deleted, and a newline is appended to cgjh.fr3 so that it
    // differs from the shipped copy.
    execSql("insert into jxc_bbgl (b_sn,b_lx,b_lxmc,b_name,b_file) values ('999999',0,'进货管理','自制','my.fr3')");
    execSql("delete from jxc_bbgl where b_lx=1");
    QFile::remove(dir() + "report/spxs.fr3");
    QFile mine(dir() + "report/cgjh.fr3");
    ASSERT_TRUE(mine.open(QIODevice::Append));
    mine.write("\n");
    mine.close();
    // A snapshot of the edited file, compared after the reset to show its content is unchanged.
    const QByteArray before = [&] {
        QFile f(dir() + "report/cgjh.fr3");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    inList([&](TF_Bbsj *f) {
        ui::select(f, "cbLx", "进货管理");
        const int withMine = f->grid->rowCount();
        // Answering No leaves the rows as they were; the Yes below rebuilds them.
        boxes.expect("您确定要读取默认报表吗？", Msg::Answer::No);
        ui::click(f, "btnRead");
        EXPECT_EQ(f->grid->rowCount(), withMine);
        boxes.expect("您确定要读取默认报表吗？", Msg::Answer::Yes);
        ui::click(f, "btnRead");
        // withMine counts the default group-0 rows plus the one added, so the rebuilt list shows
        // exactly one fewer.
        EXPECT_EQ(f->grid->rowCount(), withMine - 1); // the filter stays, the added row is gone
        EXPECT_FALSE(column("b_file").contains("my.fr3"));
    });
    // 148 again: the deleted group-1 rows are back and the added row is gone.
    EXPECT_EQ(queryScalar("select count(*) from jxc_bbgl"), "148");
    EXPECT_GT(queryScalar("select count(*) from jxc_bbgl where b_lx=1").toInt(), 0);
    // Template files are not touched.
    EXPECT_FALSE(QFile::exists(dir() + "report/spxs.fr3"));
    QFile after(dir() + "report/cgjh.fr3");
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(BbsjTest, MissingOrBrokenFileShowsTheReportErrorAndOpensNothing)
{
    // cgth.fr3 is missing and cgd.fr3 is unreadable on its second line; each case needs its own
    // message.
    QFile::remove(dir() + "report/cgth.fr3");
    QFile broken(dir() + "report/cgd.fr3");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("<report>\n<page width=\"a\"/>\n</report>\n");
    broken.close();
    // The row's id is kept so the test can confirm afterwards that the failure left its file name
    // alone.
    const QString row = queryScalar("select id from jxc_bbgl where b_file='cgth.fr3'");
    inList([&](TF_Bbsj *f) {
        ui::select(f, "cbLx", "进货管理");
        ASSERT_TRUE(dmSet("Q_GoodsPrice").locate("b_file", "cgth.fr3"));
        // The message gives the full path in native separators, not the bare file name.
        boxes.expect("报表文件不存在：" + QDir::toNativeSeparators(dir() + "report/cgth.fr3"));
        ui::click(f, "btnDesign");
        ASSERT_TRUE(dmSet("Q_GoodsPrice").locate("b_file", "cgd.fr3"));
        boxes.expect("报表文件格式错误：cgd.fr3（第 2 行）");
        // The double click reaches design through the grid rather than the button, on whichever
        // row is current; the row has just been located at cgd.fr3.
        emit f->grid->rowDoubleClicked(f->grid->rowCount() > 0 ? 0 : -1);
    });
    // Only the list itself was seen, so neither failure opened the designer.
    EXPECT_EQ(dialogs.seen(), QStringList{"F_Bbsj"});
    EXPECT_EQ(queryScalar("select b_file from jxc_bbgl where id=?", {row}), "cgth.fr3");
}

TEST_F(BbsjFromMainTest, OperatorsWithoutTheRightAreRefused)
{
    // The role grants only these qtcz entries; the test expects them to leave out report design.
    addRole("100002", {{"qtcz", {18, 20}}});
    addOperator("100002", "王五", "100002", "");
    signIn("王五");
    dialogs.expect("F_Xtwh", [this](QDialog *panel) {
        boxes.expect("您没有权限进行报表设计！");
        ui::click(panel, "btn_Menu6_Btn9");
        ui::key(panel, Qt::Key_Escape);
    });
    main->entryClick("btn_Menu6_BtnD");
    EXPECT_FALSE(dialogs.seen().contains("F_Bbsj"));
}

TEST_F(BbsjFromMainTest, DesignAPurchaseReceiptFieldAndPrintIt)
{
    signIn();
    const QString code = "YB-2024-000123";
    execSql("insert into jxc_goods (g_sn,g_name,gg_name,dw_name,g_ybbh) values ('10010001','一次性使用无菌注射器','5ml','支',?)",
            {code});
    // The receipt's single line is 100 × 2.5 = 250, which matches the header's 250.
    execSql("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_status,j_jsfs,a_name) values "
            "('CJ2406300001','100001','100001','100001','2024-06-30 09:30',250,250,1,0,'admin')");
    execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_taxdj,jh_zje,t_ph,a_name) values "
            "('CJ2406300001','10010001',100,2.5,250,'20240501','admin')");
    // The shipped template must not already hold the field; otherwise the check on the saved file
    // below would prove nothing.
    ASSERT_FALSE(readTemplateFile(dir() + "report/cgjh.fr3").toXml().contains("g_ybbh"));

    throughPanel([&](TF_Bbsj *f) {
        ui::select(f, "cbLx", "进货管理");
        ASSERT_TRUE(dmSet("Q_GoodsPrice").locate("b_file", "cgjh.fr3"));
        dialogs.expect("F_ReportDesigner", [&](QDialog *dlg) {
            using namespace designer;
            auto *d = static_cast<ReportDesigner *>(dlg);
            DesignModel *m = d->model();
            DesignCanvas *c = d->canvas();
            d->grab();
            int data = -1;
            // If there are several master-data bands, the last one is used.
            for (int i = 0; i < m->templ().bands.size(); ++i)
                if (m->templ().bands[i].kind == BandKind::MasterData) data = i;
            ASSERT_GE(data, 0);
            // The field comes from the printing code's line select, not from the template.
            auto *tree = ui::find<QTreeWidget>(d, "fields");
            QTreeWidgetItem *field = fieldItem(tree, "[frxDBDataset1.g_ybbh]");
            ASSERT_TRUE(field);
            EXPECT_TRUE(fieldItem(tree, "[ghsName]")); // a variable of the receipt
            // The field is dropped at (30,1) in the band and is appended to the band's objects,
            // which is why the last index names it.
            dropField(tree, field, c, at(c, data, 30, 1));
            const ObjRef added{data, int(m->templ().bands[data].objects.size()) - 1};
            ASSERT_EQ(m->object(added).text, "[frxDBDataset1.g_ybbh]");
            // Room under the row: the band's lower edge down by 6 mm, then the field moved there.
            // (just below the edge: the row's cells reach it)
            drag(c, at(c, data, 224, 6) + QPointF(0, 3), at(c, data, 224, 12) + QPointF(0, 3));
            EXPECT_EQ(m->templ().bands[data].height, 12);
            m->select(added);
            // The drag from (40,4) to (110,9) moves the field by (70,5): (30,1) becomes (100,6),
            // and the 30 × 6 size is kept.
            drag(c, at(c, data, 40, 4), at(c, data, 110, 9));
            EXPECT_EQ(m->object(added).rect, QRectF(100, 6, 30, 6));
            ASSERT_TRUE(setPropOf(d, "size", "10"));
            EXPECT_EQ(m->object(added).fontSize, 10);
            // Ctrl+S saves the template to the report folder and clears the modified flag.
            ui::key(d, Qt::Key_S, Qt::ControlModifier);
            EXPECT_FALSE(m->isModified());
            // The preview lays the latest stored receipt out, as printing does.
            {
                // The recorder is scoped to this block, so only the preview started inside it is
                // captured.
                RecordingReportOutput out;
                ui::click(d, "btnPreview");
                ASSERT_EQ(out.previewed.size(), 1);
                EXPECT_TRUE(out.previewed[0].text().contains(code));
                EXPECT_TRUE(out.previewed[0].text().contains("CJ2406300001"));
            }
            // Closing with an unsaved edit asks; Cancel keeps the window.
            ui::key(d, Qt::Key_Right);
            boxes.expect("报表已修改，是否保存？", Msg::Answer::Cancel);
            ui::key(d, Qt::Key_Escape);
            EXPECT_TRUE(d->isVisible());
            // No closes without saving, so the file keeps the Ctrl+S state and the text size of
            // 10.
            boxes.expect("报表已修改，是否保存？", Msg::Answer::No);
            ui::key(d, Qt::Key_Escape);
        });
        ui::click(f, "btnDesign");
    });
    // Neither the preview nor the save writes a print entry to the log.
    EXPECT_EQ(queryScalar("select count(*) from jxc_log where log_note like '打印%'"), "0"); // designing prints nothing

    const ReportTemplate saved = readTemplateFile(dir() + "report/cgjh.fr3");
    EXPECT_TRUE(saved.toXml().contains("size=\"10\">[frxDBDataset1.g_ybbh]</text>"));

    // The stored receipt printed through the saved template carries the code.
    Report rep;
    // This prepares the receipt the way document printing does, now through the saved template.
    prepareDocPrint(rep, "cgjh.fr3", "CJ2406300001", "cgjh");
    EXPECT_TRUE(rep.prepare().text().contains(code));
    // The PDF text check runs only where a PDF-to-text tool is present; otherwise the prepared
    // text above is the only check.
    if (pdfToTextAvailable()) {
        const QString pdf = dir() + "cgjh.pdf";
        rep.exportPdf(pdf);
        EXPECT_TRUE(pdfText(pdf).contains(code)) << pdfText(pdf).toStdString();
    }
}
