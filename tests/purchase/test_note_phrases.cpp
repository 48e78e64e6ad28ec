// Note phrases from the receipt and the return: a phrase added and chosen,
// a duplicate in its stored form refused, a phrase modified to its own text,
// the history of the most recent receipt notes, an empty page that leaves
// the note as it was, and the order's key that takes nothing back.
#include "purchase/note_phrases.h"
#include "purchase/tf_cgjh.h"
#include "ui/kept_form.h"
#include "purchase/tf_cgth.h"
#include "purchase/tf_djbz.h"
#include "shell/tf_main_form.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "ui/data_grid.h"
#include "ui/form_registry.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {
class NotePhraseTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        execSql("update jxc_xtcs set cs_cs007=0");
        addReceiptGoodsAndSupplier();
        main = std::make_unique<TF_MainForm>();
        dialogs.expect("F_Login", [](QDialog *d) {
            ui::select(d, "comAdmin", "admin");
            ui::click(d, "btnOK");
        });
        main->FormShow();
    }
    void TearDown() override
    {
        main.reset();
        dropKeptForm<TF_Cgjh>();
        delete F_Cgth;
        F_Cgth = nullptr;
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    // Opens an entry and runs the steps in its form.
    void inForm(const char *entry, const char *form, const std::function<void(QDialog *)> &steps)
    {
        dialogs.expect(QLatin1String(form), [steps](QDialog *d) {
            steps(d);
            ui::render(d);
            d->reject();
        });
        main->entryClick(QLatin1String(entry));
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

TEST_F(NotePhraseTest, APhraseIsAddedChosenAndDuplicatesRefusedInTheStoredForm)
{
    inForm("btn_Menu1_Btn1", "F_Cgjh", [this](QDialog *f) {
        ui::setText(f, "tnote", "旧备注");
        dialogs.expect("F_Djbz", [this](QDialog *d) {
            auto *p = static_cast<TF_Djbz *>(d);
            EXPECT_EQ(p->cxGridView->rowCount(), 0);
            dialogs.expect("F_Djbz_Add", [this](QDialog *a) {
                ui::key(a, Qt::Key_F5);                     // empty
                ui::setText(a, "tname", "  货到(付款)  "); // stored as sqlSafe gives it
                ui::key(a, Qt::Key_F5);
            });
            boxes.expect(phrases::kRequired);
            ui::click(d, "btnAdd");
            EXPECT_EQ(p->qDjbz.recordCount(), 1);
            // The same text typed again, and one that only sqlSafe makes the same.
            const QString stored = p->qDjbz.text("dj_name");
            for (const QString &typed : {QString("货到(付款)"), stored}) {
                dialogs.expect("F_Djbz_Add", [typed](QDialog *a) {
                    ui::setText(a, "tname", typed);
                    ui::key(a, Qt::Key_F5);
                    EXPECT_TRUE(a->isVisible());
                    ui::key(a, Qt::Key_Escape);
                });
                boxes.expect(phrases::kDuplicate);
                ui::click(d, "btnAdd");
            }
            // Modifying a phrase to its own text is allowed.
            dialogs.expect("F_Djbz_Add", [](QDialog *a) {
                EXPECT_EQ(a->windowTitle(), "修改常用备注信息");
                ui::key(a, Qt::Key_F5);
                EXPECT_FALSE(a->isVisible());
            });
            ui::click(d, "btnModi");
            EXPECT_EQ(p->qDjbz.recordCount(), 1);
            ui::click(d, "btnOK");
        });
        ui::click(f, "btnDjbz");
        EXPECT_EQ(ui::text(f, "tnote"), queryScalar("select dj_name from jxc_djbz"));
    });
    EXPECT_EQ(queryScalar("select count(*) from jxc_djbz"), "1");
    EXPECT_EQ(queryScalar("select dgl_djh from jxc_djbz"), "100001");
}

TEST_F(NotePhraseTest, TheHistoryShowsTheMostRecentReceiptNotesAndAnEmptyPageLeavesTheNote)
{
    for (int i = 1; i <= 12; ++i)
        execSql("insert into jxc_jhd (gl_djh,j_note,j_status) values (?,?,1)", {QStringLiteral("CJ%1").arg(i), QStringLiteral("备注%1").arg(i)});
    execSql("insert into jxc_jhd (gl_djh,j_note,j_status) values ('CJ13','',1)");
    inForm("btn_Menu1_Btn2", "F_Cgth", [this](QDialog *f) {
        ui::setText(f, "tnote", "原来的");
        // No phrase stored: 确定 on the empty phrase page gives nothing back.
        dialogs.expect("F_Djbz", [](QDialog *d) { ui::click(d, "btnOK"); });
        ui::click(f, "btnDjbz");
        EXPECT_EQ(ui::text(f, "tnote"), "原来的");
        dialogs.expect("F_Djbz", [](QDialog *d) {
            auto *p = static_cast<TF_Djbz *>(d);
            ASSERT_EQ(p->qDjbzLs.recordCount(), 10);
            EXPECT_EQ(p->qDjbzLs.textAt(0, "j_note"), "备注12");
            EXPECT_EQ(p->qDjbzLs.textAt(9, "j_note"), "备注3");
            p->cxPage->setCurrentWidget(p->cxTab2);
            p->qDjbzLs.moveTo(1);
            ui::click(d, "btnOK");
        });
        ui::click(f, "btnDjbz");
        EXPECT_EQ(ui::text(f, "tnote"), "备注11");
    });
}

TEST_F(NotePhraseTest, DeletingAsksAndTheOrdersKeyTakesNothingBack)
{
    phrases::addPhrase("质保一年");
    phrases::addPhrase("含运费");
    dialogs.expect("F_Djbz", [this](QDialog *d) {
        boxes.expect(phrases::kDeleteQuestion, Msg::Answer::No);
        ui::click(d, "btnDele");
        boxes.expect(phrases::kDeleteQuestion, Msg::Answer::Yes);
        ui::click(d, "btnDele");
        EXPECT_EQ(static_cast<TF_Djbz *>(d)->qDjbz.recordCount(), 1);
        ui::click(d, "btnOK");
    });
    EXPECT_FALSE(openForm("TF_Djbz", nullptr, QString("cgd")).isValid());
    EXPECT_EQ(queryScalar("select count(*) from jxc_djbz"), "1");
}
