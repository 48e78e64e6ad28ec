// Barcode labels from the maintenance window: the queue by code and from the
// product panel, counts, deleting, printing through txm.fr3 or the built-in
// layout, and the design command.
#include "base/paths.h"
#include "masterdata/forms.h"
#include "masterdata/labels.h"
#include "masterdata/tf_tmdy.h"
#include "shell/tf_xtwh.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/designer/design_model.h"
#include "ui/designer/report_designer.h"
#include "tests/support/report_support.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {
// Resolves the shipped report folder relative to the test data directory, so the print test copies
// the template the program ships instead of one written here.
QString templatesDir() { return QStringLiteral(HV_TEST_DATA "/../../dist/report/"); }

// Each test opens the label window the way a user does, through the maintenance window, against an
// admin database seeded with the goods below.
class LabelTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // Pointing the program folder at the scratch directory makes report/ and the template
        // lookups resolve there, where the tests create and remove the template.
        setExeDir(dir());
        // Registering the forms lets F_Xtwh, F_Tmdy and the designer be opened by name.
        registerMasterdataForms();
        // Two products share a barcode, one has none; the last three never
        // appear on the panel (disabled, the pseudo product, no barcode).
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,g_sptm,g_sj,g_jy) values "
                "('1001','医用纱布','YYSB','6901234567892',12.5,0),('1002','棉签','MQ','6901234567892',3,0),"
                "('1004','手套','ST','6920000000017',8,0),('1003','口罩','KZ','',2,0),"
                "('1005','停用品','TYP','6930000000016',1,1)");
        // Giving the existing 00000000 row a barcode and clearing g_jy leaves its code as the only
        // reason it stays off the panel.
        execSql("update jxc_goods set g_sptm='6940000000015',g_jy=0 where g_sn='00000000'");
    }
    // Lists the queue in insertion order as one "g_sn|tm_sl" line per row.
    QString queue() { return rowsText(openSelect("select g_sn,tm_sl from jxc_tm order by id")); }
    // The label window opened from the maintenance window's button.
    void inLabels(std::function<void(TF_Tmdy *)> steps)
    {
        // The F_Tmdy handler must be registered before the button is clicked, because the window
        // is modal and the handler runs while it shows.
        inForm<TF_Xtwh>("F_Xtwh", [this, steps](TF_Xtwh *w) {
            dialogs.expect("F_Tmdy", [steps](QDialog *d) {
                // Painting once before the steps and once after exercises the layout in both
                // states.
                d->grab();
                steps(static_cast<TF_Tmdy *>(d));
                ui::render(d);
                // Closing through btnExit lets the modal call return, so inForm's own steps can
                // finish.
                ui::click(d, "btnExit");
            });
            ui::click(w, "btn_Menu6_BtnB");
        });
    }
    void add(TF_Tmdy *f, const QString &code, const QString &count)
    {
        ui::setText(f, "tgsn", code);
        ui::setText(f, "tsl", count);
        // F4 is the add key; the count field is read as it stands at that moment.
        ui::key(f, Qt::Key_F4);
    }
};
} // namespace

TEST_F(LabelTest, QueueByCodeFromThePanelAndEdited)
{
    inLabels([this](TF_Tmdy *f) {
        // A fresh window starts with a count of 1 and the product panel hidden.
        EXPECT_EQ(ui::text(f, "tsl"), "1");
        EXPECT_FALSE(f->panel->isVisible());
        // Each bad entry must raise exactly its own message and add nothing; the queue check
        // further down still shows 1001 alone.
        struct Bad { const char *code, *count, *says; };
        for (const Bad &b : {Bad{"", "3", "请输入商品编号！"}, Bad{"9999", "3", "系统中没有所查询的商品，请核对后输入！"},
                             Bad{"1001", "", "打印数量必须是0到999之间的整数！"}}) {
            boxes.expect(QString::fromUtf8(b.says));
            add(f, b.code, b.count);
        }
        // A successful add clears the code field for the next entry.
        add(f, "1001", "3");
        EXPECT_EQ(ui::text(f, "tgsn"), "");
        // Adding a code that is already queued asks first: Yes adds the counts (3 + 3 = 6), No
        // leaves the row as it was.
        boxes.expect(kLabelAddAgain, Msg::Answer::Yes);
        add(f, "1001", "3");
        boxes.expect(kLabelAddAgain, Msg::Answer::No);
        add(f, "1001", "3");
        EXPECT_EQ(queue(), "1001|6");
        // The footer counts products, not labels, so 1001 with 6 labels gives 1.
        EXPECT_EQ(f->grid->footerText("g_sn"), "商品合计：1");

        // The panel: typing filters it; only its own keys act while it shows.
        ui::setText(f, "tgsn", "");
        f->btnSele->click();
        EXPECT_TRUE(f->panel->isVisible());
        // Of the seven goods rows only these three pass: 1005 is disabled, 00000000 is the pseudo
        // product, 1003 has no barcode.
        EXPECT_EQ(f->goodsGrid->rowCount(), 3); // 1001, 1002, 1004
        ui::setText(f, "tgsn", "st");           // 手套's short code
        EXPECT_EQ(f->goodsGrid->rowCount(), 1);
        // "69" matches the start of all three barcodes, so the filter also searches barcodes.
        ui::setText(f, "tgsn", "69");
        EXPECT_EQ(f->goodsGrid->rowCount(), 3);
        ui::setText(f, "tsl", "2"); // entering the count puts the panel away
        EXPECT_FALSE(f->panel->isVisible());
        f->btnSele->click();
        // F4 would add and F3 would reset the count; neither acts while the panel shows, so the
        // count and the queue stay as they were.
        for (int k : {Qt::Key_F4, Qt::Key_F3}) ui::key(f, k);
        EXPECT_EQ(ui::text(f, "tsl"), "2");
        EXPECT_EQ(queue(), "1001|6");
        Dataset &goods = *f->goodsGrid->dataset();
        // Adding from the panel uses the current count of 2: 1001 goes from 6 to 8 without the
        // add-again question, and 1004 is appended.
        f->goodsGrid->selectRows({goods.result().rowCount() - 1, 0}); // 1004 and 1001, no question
        ui::key(f, Qt::Key_F5);
        EXPECT_FALSE(f->panel->isVisible());
        EXPECT_EQ(queue(), "1001|8\n1004|2");
        f->btnSele->click();
        ui::key(f, Qt::Key_Escape); // hides the panel, the form stays
        EXPECT_FALSE(f->panel->isVisible());
        EXPECT_TRUE(f->isVisible());
        // With the panel hidden, F3 acts again and resets the count to 1.
        ui::key(f, Qt::Key_F3);
        EXPECT_EQ(ui::text(f, "tsl"), "1");

        // 修改: a negative or non-numeric count is refused; 0 keeps the row.
        Dataset &q = *f->grid->dataset();
        // The modify dialog edits whichever queue row is current, so the row is located first.
        ASSERT_TRUE(q.locate("g_sn", "1004"));
        dialogs.expect("F_Tmdy_Modi", [this](QDialog *m) {
            EXPECT_EQ(ui::text(m, "tgsn"), "1004");
            EXPECT_EQ(ui::text(m, "tsl"), "2");
            for (const char *bad : {"-1", "abc", ""}) {
                // -1 gets the below-zero message; "abc" and an empty count get the bad-count
                // message.
                boxes.expect(QString(bad) == "-1" ? kLabelBelowZero : kLabelBadCount);
                ui::setText(m, "tsl", bad);
                ui::key(m, Qt::Key_F5);
            }
            // Zero is accepted and keeps the row rather than deleting it.
            ui::setText(m, "tsl", "0");
            m->grab();
            ui::key(m, Qt::Key_F5);
        });
        f->btn_Modi->click();
        EXPECT_EQ(queue(), "1001|8\n1004|0");

        // 删除 asks first.
        ASSERT_TRUE(q.locate("g_sn", "1001"));
        boxes.expect(kLabelAskDelete, Msg::Answer::No);
        f->btn_Dele->click();
        // Answering No leaves both rows in place.
        EXPECT_EQ(queue(), "1001|8\n1004|0");
        boxes.expect(kLabelAskDelete, Msg::Answer::Yes);
        f->btn_Dele->click();
        EXPECT_EQ(queue(), "1004|0");
        // The new code is appended after 1004, which the final check relies on.
        add(f, "1002", "2");
    });
    // The queue outlives the window.
    EXPECT_EQ(queue(), "1004|0\n1002|2");
}

TEST_F(LabelTest, PrintsEachProductsOwnLabelsThroughTheTemplateOrTheBuiltInLayout)
{
    // 1004 is queued with 0 labels and must not print; 1002 shares 1001's barcode; 1003 has none.
    execSql("insert into jxc_tm (g_sn,tm_sl) values ('1001',2),('1004',0),('1002',1),('1003',1)");
    // This stale row must be gone after printing, because printing rewrites jxc_txm.
    execSql("insert into jxc_txm (tm_code) values ('left over')");
    QDir().mkpath(dir() + "report");
    // The template goes into the report folder under the scratch program folder, where printing
    // looks for it.
    ASSERT_TRUE(QFile::copy(templatesDir() + kLabelTemplate, dir() + "report/" + kLabelTemplate));
    // Captures the previewed reports instead of showing them.
    RecordingReportOutput rec;
    inLabels([](TF_Tmdy *f) { f->btn_Prin->click(); });
    ASSERT_EQ(rec.previewed.size(), 1);
    const PreparedReport &labels = rec.previewed[0];
    ASSERT_EQ(labels.pages.size(), 1);
    // Joined by code: 1001 twice, 1002 once though it shares 1001's barcode, 1003 without a barcode once.
    EXPECT_EQ(labels.text().count("医用纱布"), 2);
    // 2 + 1 + 1 = 4 labels fit on one page.
    EXPECT_EQ(labels.text().count("棉签"), 1);
    EXPECT_EQ(labels.text().count("口罩"), 1);
    EXPECT_FALSE(labels.text().contains("手套"));
    QStringList codes;
    QList<double> lefts;
    for (const PreparedItem &it : labels.pages[0].items)
        if (it.kind == ReportObjectKind::Barcode) {
            EXPECT_EQ(it.barcodeType, "code128");
            codes << it.text;
            lefts << it.rect.left();
        }
    // Labels follow the queue order 1001, 1001, 1002, 1003; 1003's empty barcode gives an empty
    // code.
    EXPECT_EQ(codes, (QStringList{"6901234567892", "6901234567892", "6901234567892", ""}));
    // The columns step by 47.5: 14, 14 + 47.5 = 61.5, 109, 156.5.
    EXPECT_EQ(lefts, (QList<double>{14, 61.5, 109, 156.5})); // four across
    // One row per printed label, including an empty one for 1003, and the stale row is gone.
    EXPECT_EQ(rowsText(openSelect("select tm_code from jxc_txm order by id")),
              "6901234567892\n6901234567892\n6901234567892\n");
    EXPECT_EQ(queryScalar("select count(*) from jxc_tm"), "4"); // printing leaves the queue

    // The PDF text check runs only where a pdf-to-text tool is installed.
    if (pdfToTextAvailable()) {
        writeReportPdf(labels, dir() + "labels.pdf");
        const QString pdf = pdfText(dir() + "labels.pdf");
        for (const QString &s : {QString("医用纱布"), QString("棉签"), QString("6901234567892")})
            EXPECT_TRUE(pdf.contains(s)) << s.toStdString();
    }

    // Without the file the built-in layout prints, in Code 39.
    QFile::remove(dir() + "report/" + kLabelTemplate);
    // The same queue printed again, now through the built-in layout.
    inLabels([](TF_Tmdy *f) { f->btn_Prin->click(); });
    ASSERT_EQ(rec.previewed.size(), 2);
    int code39 = 0;
    for (const PreparedItem &it : rec.previewed[1].pages[0].items)
        if (it.kind == ReportObjectKind::Barcode && it.barcodeType == "code39") ++code39;
    // The built-in layout prints all four labels, each in Code 39.
    EXPECT_EQ(code39, 4);

    // An unreadable file is the report layer's message, and nothing is written.
    QFile bad(dir() + "report/" + kLabelTemplate);
    // The truncated XML makes the template unreadable to the report layer.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<report><page/><band kind=\"oops\"");
    bad.close();
    // Emptying jxc_txm first shows that a failed print writes no rows.
    execSql("delete from jxc_txm");
    inLabels([this](TF_Tmdy *f) {
        // The expected box text names the template file.
        boxes.expect("txm.fr3");
        f->btn_Prin->click();
    });
    // No third preview is made.
    EXPECT_EQ(rec.previewed.size(), 2);
    EXPECT_EQ(queryScalar("select count(*) from jxc_txm"), "0");
}

TEST_F(LabelTest, DesignStartsOnTheBuiltInLayoutAndSavesTheTemplate)
{
    inLabels([this](TF_Tmdy *f) {
        dialogs.expect("F_ReportDesigner", [](QDialog *d) {
            auto *designer = static_cast<ReportDesigner *>(d);
            // With no template file yet, the designer opens on the built-in layout: four columns
            // of 47.5 with a Code 39 barcode first.
            const ReportBand &band = designer->model()->templ().bands[0];
            EXPECT_EQ(band.columns, 4);
            EXPECT_EQ(band.columnWidth, 47.5);
            EXPECT_EQ(band.objects[0].barcodeType, "code39");
            d->grab();
            // Saving writes txm.fr3 into the report folder, which the check below reads back.
            EXPECT_TRUE(designer->save());
            ui::key(d, Qt::Key_Escape);
        });
        f->btn_Set->click();
    });
    const ReportTemplate saved = readTemplateFile(dir() + "report/" + kLabelTemplate);
    // Comparing the XML shows that saving the unchanged layout reproduces the built-in template.
    EXPECT_EQ(saved.toXml(), builtInLabelTemplate().toXml());
}

// Esc takes the product panel's "退出(Esc)" while the panel shows; once it is
// hidden, Esc closes the window.
TEST_F(LabelTest, EscClosesTheWindowOnceThePanelIsHidden)
{
    inForm<TF_Xtwh>("F_Xtwh", [this](TF_Xtwh *w) {
        // Set inside the dialog handler and read after the modal call returns.
        bool closed = false;
        dialogs.expect("F_Tmdy", [&closed](QDialog *d) {
            auto *f = static_cast<TF_Tmdy *>(d);
            f->showPanel();
            ASSERT_TRUE(f->panel->isVisible());
            ui::key(f, Qt::Key_Escape);
            EXPECT_FALSE(f->panel->isVisible());
            EXPECT_TRUE(f->isVisible());
            ui::key(f, Qt::Key_Escape);
            closed = !f->isVisible();
            // Closes the window if Esc did not, so a failing run ends instead of hanging.
            if (!closed) ui::click(d, "btnExit");
        });
        ui::click(w, "btn_Menu6_BtnB");
        EXPECT_TRUE(closed);
    });
}
