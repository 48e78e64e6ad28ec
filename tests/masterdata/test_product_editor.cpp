// The product add and modify dialogs: adding several products from the list,
// the checks and questions, the picker mode, and modifying with the ledger
// copies, the log line and the costs kept; the unit drop-downs' widths.
#include "base/clock.h"
#include "books/login_state.h"
#include "masterdata/class_tree.h"
#include "masterdata/forms.h"
#include "masterdata/tf_spxxgl_add.h"
#include "masterdata/tf_spxxgl_dw.h"
#include "masterdata/tf_spxxgl_modi.h"
#include "masterdata/product_entry.h"
#include "masterdata/tf_spxxgl.h"
#include "shell/tf_main_form.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QApplication>
#include <QLabel>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QValidator>

namespace {
class EditorTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        registerMasterdataForms();
        setFixedNow(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        csFzdw = "1";
        csXsws = 2;
        execSql("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_key,gc_jm) values ('敷料',1,3,'1001',3,'FL')");
    }
    void TearDown() override
    {
        delete F_Spxxgl;
        F_Spxxgl = nullptr;
        setFixedNow(QDateTime());
        AdminDbTest::TearDown();
    }
    // Takes the class of that code in the editor's class panel.
    static void takeClass(ProductEditor *e, const QString &sn)
    {
        ui::click(e, "btnClass");
        ASSERT_TRUE(e->classTree->selectSn(sn));
        ui::click(e, "btnClassOK");
    }
    QString goods(const QString &cols, const QString &sn)
    {
        return queryScalar(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(cols), {sn});
    }
};
} // namespace

TEST_F(EditorTest, AddsProductsOneAfterAnotherFromTheList)
{
    dialogs.expect("F_Spxxgl", [this](QDialog *list) {
        dialogs.expect("F_Spxxgl_Add", [this](QDialog *d) {
            auto *e = static_cast<TF_Spxxgl_Add *>(d);
            EXPECT_EQ(ui::text(d, "gc_name"), "");
            takeClass(e, "1001");
            EXPECT_EQ(ui::text(d, "g_sn"), "30000001");
            ui::setText(d, "g_name", "医用纱布");
            ui::select(d, "ComDw", "盒");
            ui::setText(d, "gg_name", "10cm");
            ui::setText(d, "g_jj", "2");
            ui::setText(d, "g_sj", "3");
            // An auxiliary unit and an extra barcode go with it.
            e->tabs->setCurrentIndex(1);
            dialogs.expect("F_Spxxgl_Dw", [](QDialog *a) {
                ui::select(a, "ComDw", "箱");
                ui::setText(a, "g_zhxs", "10");
                ui::key(a, Qt::Key_F5);
            });
            ui::click(d, "btnDwAdd");
            dialogs.expect("F_Spxxgl_Tm", [](QDialog *t) {
                ui::setText(t, "g_sptm", "6901");
                ui::key(t, Qt::Key_F5);
            });
            ui::click(d, "btnTmAdd");
            d->grab();
            e->tabs->setCurrentIndex(0);
            ui::key(d, Qt::Key_F5);
            // The next product: a new code of the class, class and unit kept.
            EXPECT_EQ(ui::text(d, "g_sn"), "30000002");
            EXPECT_EQ(ui::text(d, "gc_name"), "敷料");
            EXPECT_EQ(ui::find<KeyedCombo>(d, "ComDw")->currentText(), "盒");
            EXPECT_EQ(ui::text(d, "g_name"), "");
            EXPECT_EQ(e->gridDw->rowCount(), 0);
            ui::setText(d, "g_name", "棉签");
            ui::key(d, Qt::Key_F5);
            ui::setText(d, "g_name", "口罩");
            ui::key(d, Qt::Key_F5);
            // A class created in the dialog's panel.
            ui::click(d, "btnClass");
            e->classTree->selectSn("1001");
            e->classTree->createClass();
            ui::click(d, "btnClassExit");
            ui::key(d, Qt::Key_Escape);
        });
        ui::click(list, "btnAdd");
        EXPECT_EQ(static_cast<TF_Spxxgl *>(list)->grid->rowCount(), 3);
        EXPECT_TRUE(static_cast<TF_Spxxgl *>(list)->tree->selectSn("1001100")); // shows in the list's tree
        ui::key(list, Qt::Key_Escape);
    });
    TF_MainForm main;
    main.entryClick("btn_Top_Spgl");
    EXPECT_EQ(queryScalar("select group_concat(g_sn||g_name||dw_name,'|') from (select * from jxc_goods where g_sn<>'00000000' order by id)"),
              "30000001医用纱布盒|30000002棉签盒|30000003口罩盒");
    EXPECT_EQ(goods("g_zhxs||dw_name2||'|'||g_jj||'|'||g_pjjj||'|'||g_sj||'|'||g_zczhyxq||'|'||g_jm||'|'||gc_cid", "30000001"),
              "10箱|2|2|3|2026-03-10|YYSB|3");
    EXPECT_EQ(queryScalar("select dw_name||g_zhxs||'|'||g_sj from jxc_goodsdw where g_sn='30000001'"), "箱10|30");
    EXPECT_EQ(queryScalar("select g_sptm from jxc_goodstm where g_sn='30000001'"), "6901");
    EXPECT_EQ(queryScalar("select count(*) from jxc_log"), "0"); // adding writes no log line
}

TEST_F(EditorTest, ChecksAndQuestions)
{
    execSql("insert into jxc_goods (g_sn,g_name,g_sptm,gc_sn,dw_name) values ('X1','纱布','691','1001','盒'),"
            "('X9','3‘号针','','1001','盒')");
    csTmscff = "1";
    dialogs.expect("F_Spxxgl_Add", [this](QDialog *d) {
        auto *e = static_cast<TF_Spxxgl_Add *>(d);
        boxes.expect(kClassRequired);
        ui::key(d, Qt::Key_F5);
        // The root class does nothing.
        ui::click(d, "btnClass");
        e->classTree->selectKey(1);
        ui::click(d, "btnClassOK");
        EXPECT_EQ(ui::text(d, "gc_name"), "");
        ui::click(d, "btnClassExit");
        QTest::mouseClick(ui::find<QLineEdit>(d, "gc_name"), Qt::LeftButton); // the field opens the panel too
        EXPECT_TRUE(e->classPanel->isVisible());
        ui::click(d, "btnClassExit");
        takeClass(e, "1001");
        EXPECT_EQ(ui::text(d, "g_sptm"), "330000001"); // the class number written before the code
        ui::setText(d, "g_sn", " X1 ");
        boxes.expect(kNameRequired);
        ui::key(d, Qt::Key_F5);
        ui::setText(d, "g_name", "纱布");
        boxes.expect(kUnitRequired);
        ui::key(d, Qt::Key_F5);
        ui::select(d, "ComDw", "盒");
        boxes.expect(kCodeTakenAdd);
        ui::key(d, Qt::Key_F5);
        ui::setText(d, "g_sn", "X2");
        ui::setText(d, "g_sptm", "691");
        boxes.expect(kBarcodeQuestion, Msg::Answer::No);
        ui::key(d, Qt::Key_F5);
        ui::check(d, "chkAlert", true);
        boxes.expect(kBarcodeQuestion, Msg::Answer::Yes).expect(kNameQuestionAdd, Msg::Answer::No);
        ui::key(d, Qt::Key_F5);
        EXPECT_EQ(goods("count(*)", "X2"), "0");
        // A name with a quote is found in the form the row stores it.
        ui::setText(d, "g_name", "3'号针");
        boxes.expect(kBarcodeQuestion, Msg::Answer::Yes).expect(kNameQuestionAdd, Msg::Answer::No);
        ui::key(d, Qt::Key_F5);
        ui::setText(d, "g_name", "纱布");
        // QR texts: five parts fill three fields; four or six parts and half-width commas do not.
        for (const char *qr : {"甲，乙，丙，丁", "甲，乙，丙，丁，戊，己", "a,b,c,d,e"}) {
            ui::setText(d, "tewm", qr);
            e->tewmEntered();
            EXPECT_EQ(ui::text(d, "g_name"), "纱布") << qr;
        }
        ui::setText(d, "tewm", "码，口罩，注2024，某厂，0571");
        e->tewmEntered();
        EXPECT_EQ(ui::text(d, "g_name") + "|" + ui::text(d, "color_name") + "|" + ui::text(d, "g_sccs") + "|" + ui::text(d, "tewm"),
                  "口罩|注2024|某厂 0571|");
        ui::find<QLineEdit>(d, "g_name")->setFocus(); // F5 and Esc do nothing in the QR box
        boxes.expect(kBarcodeQuestion, Msg::Answer::Yes);
        ui::key(d, Qt::Key_F5);
        ui::key(d, Qt::Key_Escape);
    });
    EXPECT_EQ(openForm("TF_Spxxgl_Add").toString(), "");
    EXPECT_EQ(goods("g_name||g_sptm", "X2"), "口罩691"); // two products share the barcode now
}

// The class panel widens the editor while it is open; closed by either of
// its buttons, the editor returns to the size it had. On a real screen with
// a window manager (run so by ctest too) the wider editor stays on the screen.
TEST_F(EditorTest, TheClassPanelWidensTheEditorOnlyWhileItIsOpen)
{
    const bool onScreen = QGuiApplication::platformName() == QLatin1String("xcb");
    // The window manager answers a resize in its own time.
    const auto settle = [onScreen](QDialog *d, const std::function<bool()> &done) {
        ui::render(d);
        if (onScreen) QTest::qWaitFor(done, 3000);
        QTest::qWait(onScreen ? 200 : 0);
        ui::render(d);
    };
    dialogs.expect("F_Spxxgl_Add", [&](QDialog *d) {
        auto *e = static_cast<TF_Spxxgl_Add *>(d);
        if (onScreen) ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        for (const char *close : {"btnClassExit", "btnClassOK"}) {
            SCOPED_TRACE(close);
            d->resize(1, d->height()); // as narrow as it goes: the panel has to widen it
            settle(d, [d] { return d->width() == d->minimumWidth(); });
            const QSize shown = d->size();
            ui::click(d, "btnClass");
            ASSERT_TRUE(e->classTree->selectSn("1001"));
            settle(d, [d, shown] { return d->width() > shown.width(); });
            EXPECT_GT(d->width(), shown.width());
            if (onScreen) {
                const QRect room = d->screen()->availableGeometry();
                EXPECT_TRUE(room.contains(d->frameGeometry())) << "editor at " << d->frameGeometry().x() << "," << d->frameGeometry().y()
                                                               << " " << d->frameGeometry().width() << "x" << d->frameGeometry().height();
            }
            ui::click(d, close);
            settle(d, [d, shown] { return d->size() == shown; });
            EXPECT_FALSE(e->classPanel->isVisible());
            EXPECT_EQ(d->size(), shown);
        }
        ui::key(d, Qt::Key_Escape);
    });
    openForm("TF_Spxxgl_Add");
}

// The unit drop-downs, filled once shown, show "增加新单位..." whole in their
// field however narrow the window is made.
TEST_F(EditorTest, TheUnitDropDownsShowAddingAUnitWhole)
{
    const auto whole = [](QDialog *d) {
        d->resize(1, d->height());
        ui::render(d);
        auto *c = ui::find<QComboBox>(d, "ComDw");
        ASSERT_NE(c->findText("增加新单位..."), -1);
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.frame = c->hasFrame();
        opt.currentText = "增加新单位...";
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        EXPECT_GE(field.width(), c->fontMetrics().horizontalAdvance("增加新单位...")) << d->objectName().toStdString();
        d->reject();
    };
    dialogs.expect("F_Spxxgl_Add", whole);
    openForm("TF_Spxxgl_Add");
    dialogs.expect("F_Spxxgl_Dw", whole);
    TF_Spxxgl_Dw(AuxUnitDlgArg{"spxxgl_add", "", "个", "", {}, -1}).showModal();
    EXPECT_EQ(dialogs.pending(), 0);
}

// The notes under the fields speak of the level prices and the retail price
// only where the editor (and its dialog of auxiliary units) shows those fields.
TEST_F(EditorTest, NotesNameOnlyTheFieldsShown)
{
    const struct {
        bool levels, retail;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "levels " << c.levels << ", retail " << c.retail);
        sysParams.levelPrices = c.levels;
        csLsj = c.retail ? "1" : "0";
        dialogs.expect("F_Spxxgl_Add", [&c](QDialog *d) {
            ui::render(d);
            const QString notes = ui::find<QLabel>(d, "lNotes")->text();
            EXPECT_TRUE(notes.contains("拆零系数"));
            EXPECT_EQ(notes.contains("批发价格"), c.levels) << notes.toStdString();
            EXPECT_EQ(ui::isShown(d, "g_sj1"), c.levels);
            EXPECT_EQ(notes.contains("零售价"), c.retail) << notes.toStdString();
            EXPECT_EQ(ui::isShown(d, "g_lsj"), c.retail);
            ui::key(d, Qt::Key_Escape);
        });
        openForm("TF_Spxxgl_Add");
        dialogs.expect("F_Spxxgl_Dw", [&c](QDialog *d) {
            ui::render(d);
            const QString notes = ui::find<QLabel>(d, "lNotes")->text();
            EXPECT_EQ(notes.contains("批发价格"), c.levels) << notes.toStdString();
            EXPECT_EQ(ui::isShown(d, "g_sj1"), c.levels);
            EXPECT_EQ(notes.contains("零售价"), c.retail) << notes.toStdString();
            EXPECT_EQ(ui::isShown(d, "g_lsj"), c.retail);
            ui::key(d, Qt::Key_Escape);
        });
        TF_Spxxgl_Dw(AuxUnitDlgArg{"spxxgl_add", "", "个", "", {}, -1}).showModal();
    }
}

TEST_F(EditorTest, PickerModeReturnsTheCodeAndAStoredCodeIsRefused)
{
    dialogs.expect("F_Spxxgl_Add", [](QDialog *d) { ui::key(d, Qt::Key_Escape); });
    EXPECT_EQ(openForm("TF_Spxxgl_Add", nullptr, QStringLiteral("cgjh")).toString(), ""); // closed unsaved
    dialogs.expect("F_Spxxgl_Add", [this](QDialog *d) {
        takeClass(static_cast<ProductEditor *>(d), "1001");
        ui::setText(d, "g_name", "手套");
        ui::select(d, "ComDw", "盒");
        // Another workstation stores the proposed code meanwhile.
        execSql("insert into jxc_goods (g_sn,g_name) values ('30000001','别处的')");
        boxes.expect(kCodeTakenAdd);
        ui::key(d, Qt::Key_F5);
        ui::setText(d, "g_sn", "30000002");
        ui::key(d, Qt::Key_F5);
    });
    EXPECT_EQ(openForm("TF_Spxxgl_Add", nullptr, QStringLiteral("cgjh")).toString(), "30000002");
}

TEST_F(EditorTest, ModifyCarriesStoredFormsIntoTheLedgerAndKeepsCosts)
{
    execSql("insert into jxc_goods (g_sn,g_name,dw_name,gg_name,color_name,gc_sn,gc_cid,g_jj,g_scjj,g_pjjj,g_zhxs,g_tclb,g_tc) values "
            "('30000001','纱布','盒','10cm','注1','1001',3,2,2.5,2.4,1,0,0),('30000002','棉签','袋','','','1001',3,1,1,1,1,0,0)");
    execSql("insert into jxc_goodslist (gl_djh,g_sn,g_name,dw_name,gg_name,color_name,gl_flag) values "
            "('CJ1','30000001','纱布','盒','10cm','注1','cj'),('CJ2','30000001','旧名','盒','10cm','注1','cj')");
    const qlonglong id = queryScalar("select id from jxc_goods where g_sn='30000001'").toLongLong();
    dialogs.expect("F_Spxxgl_Modi", [](QDialog *d) {
        EXPECT_FALSE(ui::find<QLineEdit>(d, "g_sn")->isEnabled()); // the ledger names it
        ui::setText(d, "g_name", "纱布(大)");
        ui::select(d, "ComDw", "箱");
        ui::setText(d, "gg_name", "20'cm");
        ui::setText(d, "color_name", "注2");
        ui::setText(d, "g_jj", "3");
        ui::select(d, "comTcbl", "按件数提成");
        ui::setText(d, "tTcbl", "0.5");
        ui::check(d, "chkSameTc", true);
        d->grab();
        ui::key(d, Qt::Key_F5);
    });
    TF_Spxxgl_Modi dlg(id);
    EXPECT_EQ(dlg.showModal(), QDialog::Accepted);
    EXPECT_EQ(goods("g_name||'|'||dw_name||'|'||gg_name||'|'||g_jj||'|'||g_scjj||'|'||g_pjjj", "30000001"),
              "纱布(大)|箱|20‘cm|3|2.5|2.4");
    EXPECT_EQ(queryScalar("select group_concat(x,'/') from (select g_name||'|'||dw_name||'|'||gg_name||'|'||color_name as x "
                          "from jxc_goodslist order by id)"),
              "纱布(大)|箱|20‘cm|注2/旧名|箱|20‘cm|注2");
    EXPECT_EQ(queryScalar("select log_note from jxc_log"),
              "修改商品，原商品信息，编号：30000001，名称：纱布，规格型号：10cm。新商品信息，编号：30000001，名称：纱布(大)，规格型号：20'cm。");
    EXPECT_EQ(queryScalar("select group_concat(g_tclb||':'||g_tc,'|') from jxc_goods where gc_sn='1001'"), "1:0.5|1:0.5");

    // A product that never moved takes its preset purchase price as its costs, and its code may change.
    const qlonglong id2 = queryScalar("select id from jxc_goods where g_sn='30000002'").toLongLong();
    dialogs.expect("F_Spxxgl_Modi", [](QDialog *d) {
        EXPECT_TRUE(ui::find<QLineEdit>(d, "g_sn")->isEnabled());
        // The points price of a gift is offered only for a gift.
        EXPECT_FALSE(ui::find<QLineEdit>(d, "g_zpjf")->isEnabled());
        ui::check(d, "chkZp", true);
        EXPECT_TRUE(ui::find<QLineEdit>(d, "g_zpjf")->isEnabled());
        ui::check(d, "chkSy", true);
        ui::setText(d, "g_zpjf", "-5");
        EXPECT_EQ(ui::text(d, "g_zpjf"), "");
        ui::setText(d, "g_zpjf", "35");
        ui::setText(d, "g_sn", "30000009");
        ui::setText(d, "g_jj", "1.8");
        ui::key(d, Qt::Key_F5);
    });
    TF_Spxxgl_Modi dlg2(id2);
    EXPECT_EQ(dlg2.showModal(), QDialog::Accepted);
    EXPECT_EQ(goods("g_scjj||'|'||g_pjjj||'|'||g_iszp||g_sy||'|'||g_zpjf", "30000009"), "1.8|1.8|11|35");
}

TEST_F(EditorTest, PasteProposesANewCodeFromTheCopiedProduct)
{
    sysParams.autoProductCode = false; // automatic codes off: the copy still proposes one
    execSql("insert into jxc_goods (g_sn,g_name,dw_name,gg_name,gc_sn,gc_cid,g_jj,g_sj,g_sptm,g_jy,g_iszp,g_sy,g_zpjf) values "
            "('30000001','纱布','盒','10cm','1001',3,2,3,'691',0,1,1,20)");
    dialogs.expect("F_Spxxgl", [this](QDialog *list) {
        auto *l = static_cast<TF_Spxxgl *>(list);
        dmSet("Q_Goods").locate("g_sn", "30000001");
        emit l->grid->popupAboutToShow();
        EXPECT_FALSE(l->actPaste->isEnabled());
        l->actCopy->trigger();
        emit l->grid->popupAboutToShow();
        EXPECT_TRUE(l->actPaste->isEnabled());
        dialogs.expect("F_Spxxgl_Add", [](QDialog *d) {
            EXPECT_EQ(ui::text(d, "g_sn"), "30000002");
            EXPECT_EQ(ui::text(d, "g_name") + ui::text(d, "gg_name") + ui::text(d, "gc_name") + ui::text(d, "g_sj"), "纱布10cm敷料3.00");
            EXPECT_EQ(ui::text(d, "g_sptm"), ""); // the barcode is not copied
            EXPECT_TRUE(ui::find<QCheckBox>(d, "chkSy")->isChecked()); // a gift for points stays one
            EXPECT_EQ(ui::text(d, "g_zpjf"), "20");
            ui::key(d, Qt::Key_F5);
            ui::key(d, Qt::Key_Escape);
        });
        l->actPaste->trigger();
        EXPECT_EQ(l->grid->rowCount(), 2);
        ui::key(list, Qt::Key_Escape);
    });
    TF_MainForm main;
    main.entryClick("btn_Top_Spgl");
    EXPECT_EQ(goods("g_iszp||'|'||g_sy||'|'||g_zpjf", "30000002"), "1|1|20");
}

TEST_F(EditorTest, ChangesMadeAtAnotherWorkstationMeanwhileAreRefusedWithNothingWritten)
{
    execSql("insert into jxc_goods (g_sn,g_name,dw_name,gc_sn,gc_cid,g_jj,g_zhxs) values "
            "('30000001','纱布','盒','1001',3,2,1),('30000002','棉签','袋','1001',3,1,1)");
    const qlonglong id = queryScalar("select id from jxc_goods where g_sn='30000001'").toLongLong();
    auto entry = [](const QString &code, const QString &gcSn) {
        ProductEntry e;
        e.className = "敷料";
        e.gcSn = gcSn;
        e.gcCid = "3";
        e.code = code;
        e.name = "纱布(新)";
        e.unit = "盒";
        return e;
    };
    struct Case {
        const char *what, *before;
        ProductEntry e;
        QString refusal;
    } cases[] = {
        {"code stored meanwhile", "", entry("30000002", "1001"), kCodeTakenModi},
        {"class deleted meanwhile", "insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_key) values ('X',1,4,'1002',4)",
         entry("30000001", "1002"), kClassGone},
        {"used meanwhile, code changed", "insert into jxc_xssp (gl_djh,g_sn) values ('XD1','30000001')", entry("30000009", "1001"),
         kCodeInUse},
    };
    const QString logRows = queryScalar("select count(*) from jxc_log");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.before) execSql(c.before);
        execSql("delete from jxc_goodsclass where gc_sn='1002'");
        EXPECT_EQ(modifyProduct(id, c.e, false), c.refusal);
        EXPECT_EQ(goods("g_name", "30000001"), "纱布");
        EXPECT_EQ(queryScalar("select count(*) from jxc_log"), logRows);
    }
    // A field the editor shows, changed and saved elsewhere since it showed
    // them, is refused rather than undone; stock moved by a posting is not.
    QString seen = productStamp(id);
    execSql("update jxc_goods set g_sj=9 where id=?", {id});
    EXPECT_EQ(modifyProduct(id, entry("30000001", "1001"), false, seen), kRowChangedElsewhere);
    EXPECT_EQ(goods("g_sj||g_name", "30000001"), "9纱布");
    seen = productStamp(id);
    execSql("update jxc_goods set g_kc=5 where id=?", {id});
    EXPECT_EQ(modifyProduct(id, entry("30000001", "1001"), false, seen), "");
    EXPECT_EQ(goods("g_kc||g_name", "30000001"), "5纱布(新)");
    // A product deleted meanwhile is not reported as saved.
    execSql("delete from jxc_goods where id=?", {id});
    EXPECT_EQ(modifyProduct(id, entry("30000001", "1001"), false), kGoodsGone);
    // Adding into a class deleted meanwhile would make a product no list shows.
    QString refusal;
    EXPECT_EQ(addProduct(entry("30000005", "1002"), QString(), &refusal), "");
    EXPECT_EQ(refusal, kClassGone);
    EXPECT_EQ(goods("count(*)", "30000005"), "0");
}

TEST_F(EditorTest, AmountBoxesTakePlainNumbersOnlyAndThePictureMenuIsReachable)
{
    csLsj = "0";
    sysParams.levelPrices = true;
    dialogs.expect("F_Spxxgl_Add", [](QDialog *d) {
        // The unit grid's price columns follow the parameters as the boxes do.
        auto *units = static_cast<ProductEditor *>(d)->gridDw;
        EXPECT_FALSE(units->column("g_lsj")->visible);
        EXPECT_TRUE(units->column("g_sj3")->visible);
        auto *jj = ui::find<QLineEdit>(d, "g_jj");
        for (QString typed : {QStringLiteral("1,000"), QStringLiteral("1e5"), QStringLiteral("abc")}) {
            int pos = 0;
            EXPECT_NE(jj->validator()->validate(typed, pos), QValidator::Acceptable) << typed.toStdString();
        }
        QString plain = QStringLiteral("-12.5");
        int pos = 0;
        EXPECT_EQ(jj->validator()->validate(plain, pos), QValidator::Acceptable);
        auto *upload = ui::find<QToolButton>(d, "btnUpload");
        ASSERT_NE(upload->menu(), nullptr);
        QStringList items;
        for (QAction *a : upload->menu()->actions()) items << a->text();
        EXPECT_EQ(items.join('|'), "拍照(&X)|浏览(&Y)|清除(&Z)");
        // A scanner's Enter in the QR box reaches the box; Esc there closes nothing.
        auto *qr = ui::find<QLineEdit>(d, "tewm");
        qr->setFocus();
        QApplication::processEvents();
        ui::setText(d, "tewm", "码，口罩，注2024，某厂，0571");
        ui::key(d, Qt::Key_Return);
        EXPECT_EQ(ui::text(d, "g_name"), "口罩");
        ui::key(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        d->grab();
        ui::find<QLineEdit>(d, "g_name")->setFocus();
        QApplication::processEvents();
        ui::key(d, Qt::Key_Escape);
    });
    TF_Spxxgl_Add dlg(QStringLiteral("spxxgl"), -1);
    dlg.showModal();
}

TEST_F(EditorTest, ModifyKeepsImportedTextsLongerThanTheBoxesPricesWithMoreDecimalsAndAnExpiryThatIsNoDate)
{
    const QString spec = QString(50, QChar(u'规'));
    const QString maker = QString(90, QChar(u'厂'));
    execSql("insert into jxc_goods (g_sn,g_name,dw_name,gc_sn,gc_cid,gg_name,g_sccs,g_zczhyxq,g_zhxs,g_jj,g_sj1,g_yjlx) values "
            "('30000001','纱布','卷','1001',3,?,?,'长期',1,2.3456,1.23456,'Ⅱ类器械')",
            {spec, maker});
    const qlonglong id = queryScalar("select id from jxc_goods where g_sn='30000001'").toLongLong();
    dialogs.expect("F_Spxxgl_Modi", [](QDialog *d) {
        ui::setText(d, "g_name", "纱布卷");
        d->grab();
        ui::key(d, Qt::Key_F5);
    });
    TF_Spxxgl_Modi dlg(id);
    EXPECT_EQ(dlg.showModal(), QDialog::Accepted);
    EXPECT_EQ(goods("g_name||'|'||gg_name||'|'||g_sccs||'|'||g_zczhyxq", "30000001"), "纱布卷|" + spec + "|" + maker + "|长期");
    // Prices shown rounded to the amount decimals keep their stored value when left alone.
    EXPECT_EQ(goods("g_jj||'|'||g_sj1", "30000001"), "2.3456|1.23456");
    // A unit no longer in the unit list and an imported device class stay the product's.
    EXPECT_EQ(goods("dw_name||'|'||g_yjlx", "30000001"), "卷|Ⅱ类器械");
}
