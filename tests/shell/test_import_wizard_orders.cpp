// The record import wizards (products, customers, suppliers, members) by
// their own buttons: whatever the order of 导入, 上一步 and 下一步, and a
// refused or unreadable sheet opened between, a sheet's records are written
// once and only the sheet shown is imported. The mapping shows the fields'
// captions; a sheet with a column of values under no heading is refused
// naming the column, before any mapping.
#include "base/workbook/workbook_writer.h"
#include "masterdata/import_wizard.h"
#include "masterdata/sheet_import.h"
#include "masterdata/tf_ghsgl_import.h"
#include "masterdata/tf_khgl_import.h"
#include "masterdata/tf_spxxgl_import.h"
#include "members/tf_hygl_import.h"
#include "ui/data_grid.h"
#include "ui/work_progress.h"
#include "tests/masterdata/import_support.h"
#include "tests/support/test_support.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
class ImportWizardOrders : public AdminDbTest {};

// One wizard as the orders drive it.
struct Wizard {
    const char *name;
    std::function<std::unique_ptr<HvForm>()> make;
    const char *nameHeading; // the heading of the records' names, also the field's caption
    const char *table, *nameColumn;
    const char *mapGrid, *prevButton;
    std::function<void(QDialog *)> toMapping; // from the first page
    std::function<void(QDialog *)> importClick;
    const char *listGrid;
    const char *stoppedSays; // a stopped run
    // Automatic numbering ("" none): the heading of the sheet's numbers and
    // the column they are stored in.
    const char *numberHeading, *numberColumn;
};

const Wizard kWizards[] = {
    {"products", [] { return std::unique_ptr<HvForm>(new TF_Spxxgl_Import); }, "商品名称", "jxc_goods", "g_name", "gridChk",
     "btnPrior4",
     [](QDialog *d) {
         ui::click(d, "btnStart");
         ui::click(d, "btnNext2");
     },
     [](QDialog *d) { static_cast<TF_Spxxgl_Import *>(d)->btnImportClick(); }, "gridData", "导入已中止，没有导入任何商品！",
     "商品编号", "g_sn"},
    {"customers", [] { return std::unique_ptr<HvForm>(new TF_Khgl_Import); }, "客户名称", "jxc_khxx", "kh_name", "gridMap",
     "btnPrev4", [](QDialog *) {}, [](QDialog *d) { static_cast<ImportWizard *>(d)->btnImportClick(); }, "gridList",
     "导入已中止，没有导入任何客户！", "", ""},
    {"suppliers", [] { return std::unique_ptr<HvForm>(new TF_Ghsgl_Import); }, "供货商名称", "jxc_ghsxx", "ghs_name", "gridMap",
     "btnPrev4", [](QDialog *) {}, [](QDialog *d) { static_cast<ImportWizard *>(d)->btnImportClick(); }, "gridList",
     "导入已中止，没有导入任何供货商！", "", ""},
    {"members", [] { return std::unique_ptr<HvForm>(new TF_Hygl_Import); }, "会员姓名", "jxc_hyxx", "hy_name", "gridMap",
     "btnPrev4", [](QDialog *d) { ui::click(d, "btnNext1"); },
     [](QDialog *d) { static_cast<ImportWizard *>(d)->btnImportClick(); }, "gridList", "导入已中止，没有导入任何会员！",
     "会员卡号", "hy_bh"},
};

// What an order finds on the way: the sheets it opens by name.
struct Sheets {
    QString first, second, junk, banded;
};

bool enabled(QDialog *d, const char *button) { return ui::find<QPushButton>(d, button)->isEnabled(); }

const QString kBandedSays = "导入文件第2列没有标题，列的顺序或标题与模板不一致，不能进行导入操作！";

// One wizard on its mapping page, the first sheet not yet opened, and the
// steps the orders are made of.
struct Steps {
    ScriptedDialogs &dialogs;
    ScriptedBoxes &boxes;
    QDialog *d;
    const Wizard &w;
    const Sheets &s;

    void open(const QString &path)
    {
        dialogs.expectFile(path);
        ui::click(d, "btnOpen");
    }
    // Opens the sheet, lists it and imports it through the button.
    void importSheet(const QString &path)
    {
        open(path);
        ui::click(d, "btnNext3");
        ASSERT_TRUE(enabled(d, "btnImport"));
        boxes.expect("成功导入");
        ui::click(d, "btnImport");
        EXPECT_EQ(boxes.pending(), 0);
    }
    // Every way back to 导入 after an import: the button is off and its handler writes nothing.
    void noSecondImport()
    {
        EXPECT_FALSE(enabled(d, "btnImport"));
        w.importClick(d); // as a second press would, or a click queued before it went off
    }
    // A sheet refused on opening: said, the sheet before given up (an
    // empty mapping), 下一步 off.
    void refusedSheet(const QString &path, const QString &says)
    {
        boxes.expect(says);
        open(path);
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(ui::find<DataGrid>(d, w.mapGrid)->rowCount(), 0);
        EXPECT_FALSE(enabled(d, "btnNext3"));
    }
};

// A button order; returns the names it expects stored, once each.
struct Order {
    const char *name;
    std::function<QStringList(Steps &)> run;
};

const Order kOrders[] = {
    {"导入 twice",
     [](Steps &r) {
         r.importSheet(r.s.first);
         r.noSecondImport();
         return QStringList{"一号", "二号"};
     }},
    {"上一步 下一步 after the import",
     [](Steps &r) {
         r.importSheet(r.s.first);
         ui::click(r.d, r.w.prevButton);
         // The mapping shows the field's caption, never its column.
         EXPECT_EQ(ui::find<DataGrid>(r.d, r.w.mapGrid)->cellText(0, "i_fieldid"), QString::fromUtf8(r.w.nameHeading));
         ui::click(r.d, "btnNext3");
         r.noSecondImport();
         return QStringList{"一号", "二号"};
     }},
    {"an unreadable sheet between, then 下一步",
     [](Steps &r) {
         r.importSheet(r.s.first);
         ui::click(r.d, r.w.prevButton);
         r.refusedSheet(r.s.junk, kNotExcelMessage);
         // A sheet opened anew is imported: only its own records.
         r.importSheet(r.s.second);
         r.noSecondImport();
         return QStringList{"一号", "二号", "三号"};
     }},
    {"a sheet opened, a banded one refused, then 下一步",
     [](Steps &r) {
         r.open(r.s.first);
         ui::click(r.d, "btnNext3");
         ui::click(r.d, r.w.prevButton);
         r.refusedSheet(r.s.banded, kBandedSays);
         r.importSheet(r.s.second);
         return QStringList{"三号"};
     }},
};

// A sheet of names under the wizard's heading; the members' stored value is a date cell.
void writeNames(const QString &path, const Wizard &w, const QStringList &names)
{
    Workbook::ExportGrid g;
    for (const char *h : {w.nameHeading, "单位", "卡内金额"}) {
        Workbook::ExportColumn c;
        c.caption = QString::fromUtf8(h);
        g.columns << c;
    }
    g.rowCount = int(names.size());
    g.value = [names](int r, int c) -> QVariant {
        if (c == 0) return names[r];
        if (c == 1) return QStringLiteral("个");
        return QDate(2024, 1, 5);
    };
    Workbook::exportGrid(path, g);
}

// A report's export with bands: the first row holds the band's caption over
// merged cells, the headings a row below.
void writeBanded(const QString &path, const Wizard &w)
{
    writeSheet(path, {"往来单位", "", ""}, {{QString::fromUtf8(w.nameHeading), "单位", "卡内金额"}, {"四号", "个", "个"}});
}
} // namespace

TEST_F(ImportWizardOrders, NoButtonOrderImportsASheetTwiceOrAnotherThanTheOneShown)
{
    const QString junk = dir() + "junk.xlsx";
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no workbook");
    f.close();
    for (const Wizard &w : kWizards)
        for (const Order &o : kOrders) {
            SCOPED_TRACE(std::string(w.name) + ", " + o.name);
            execSql(QStringLiteral("delete from %1 where %2 in ('一号','二号','三号','四号')").arg(w.table, w.nameColumn));
            const Sheets s{dir() + "first.xlsx", dir() + "second.xlsx", junk, dir() + "banded.xlsx"};
            writeNames(s.first, w, {"一号", "二号"});
            writeNames(s.second, w, {"三号"});
            writeBanded(s.banded, w);
            QStringList want;
            const std::unique_ptr<HvForm> form = w.make();
            dialogs.expect(form->objectName(), [&](QDialog *d) {
                w.toMapping(d);
                Steps run{dialogs, boxes, d, w, s};
                want = o.run(run);
                ui::render(d);
                d->reject();
            });
            form->showModal();
            EXPECT_EQ(dialogs.pending(), 0);
            EXPECT_EQ(queryScalar(QStringLiteral("select group_concat(x) from (select %2 as x from %1 where %2 in "
                                                 "('一号','二号','三号','四号') order by id)")
                                      .arg(w.table, w.nameColumn)),
                      want.join(','));
        }
}

// A value of the sheet the import replaces is named in its row's status: a
// member's stored value given as a date is stored as 0 and said so, and the
// status the column cuts is read whole in its tooltip.
TEST_F(ImportWizardOrders, AReplacedValueIsNamedInItsRowsStatus)
{
    const Wizard &w = kWizards[3];
    const QString path = dir() + "members.xlsx";
    writeNames(path, w, {"一号"});
    TF_Hygl_Import wizard;
    dialogs.expect(wizard.objectName(), [&](QDialog *d) {
        w.toMapping(d);
        const Sheets none;
        Steps{dialogs, boxes, d, w, none}.importSheet(path);
        EXPECT_TRUE(boxes.sawText("其中1条使用了默认值"));
        const QString status = wizard.gridList->cellText(0, "id_status");
        EXPECT_TRUE(status.startsWith("卡内金额“2024-01-05”不是数值，将使用0!")) << status.toStdString();
        // Longer than its column: read whole in its tooltip.
        ui::render(d);
        QAbstractItemModel *m = wizard.gridList->view()->model();
        EXPECT_EQ(m->data(m->index(0, 3), Qt::ToolTipRole).toString(), status);
        EXPECT_FALSE(m->data(m->index(0, 2), Qt::ToolTipRole).isValid()); // a name the column holds whole
        d->reject();
    });
    wizard.showModal();
    EXPECT_EQ(queryScalar("select hy_zhje from jxc_hyxx where hy_name='一号'"), "0");
}

// While a run goes, its progress is shown and only its stop (停止, 取消)
// answers: 上一步, 打开文件 with another sheet, 下一步, 全选 and the lists
// pressed meanwhile change nothing, and the sheet shown is imported whole;
// the next sheet opened afterwards is imported as usual.
TEST_F(ImportWizardOrders, DuringARunOnlyItsStopAnswers)
{
    QStringList many;
    for (int i = 0; i < 650; ++i) many << QStringLiteral("批%1").arg(i, 3, 10, QLatin1Char('0'));
    for (const Wizard &w : kWizards) {
        SCOPED_TRACE(w.name);
        execSql(QStringLiteral("delete from %1 where %2 like '批%' or %2 in ('一号','二号')").arg(w.table, w.nameColumn));
        const QString first = dir() + "many.xlsx", second = dir() + "second.xlsx";
        writeNames(first, w, many);
        writeNames(second, w, {"一号", "二号"});
        const std::unique_ptr<HvForm> form = w.make();
        dialogs.expect(form->objectName(), [&](QDialog *d) {
            w.toMapping(d);
            dialogs.expectFile(first);
            ui::click(d, "btnOpen");
            ui::click(d, "btnNext3");
            bool duringRun = false;
            QTimer::singleShot(0, d, [&] {
                duringRun = ui::isShown(d, "btnStop");
                ui::render(d); // the run's progress row and the waiting controls paint
                for (QWidget *c : d->findChildren<QWidget *>()) {
                    if (!c->isVisible() || !(qobject_cast<QAbstractButton *>(c) || qobject_cast<QAbstractItemView *>(c))) continue;
                    const bool stop = c->objectName() == "btnStop" || c->objectName().startsWith("btnCancel");
                    EXPECT_EQ(c->isEnabled(), stop) << c->objectName().toStdString();
                }
                // As a hand would: the presses reach buttons that wait.
                for (const char *b : {w.prevButton, "btnOpen", "btnNext3", "chkAll", "btnImport"})
                    if (auto *button = d->findChild<QAbstractButton *>(b); button && button->isVisible())
                        QTest::mouseClick(button, Qt::LeftButton);
            });
            boxes.expect("共650条记录\r\n\r\n成功导入650条\r\n\r\n失败0条");
            ui::click(d, "btnImport");
            EXPECT_TRUE(duringRun);
            EXPECT_FALSE(ui::isShown(d, "btnStop"));
            EXPECT_FALSE(enabled(d, "btnImport"));
            // The next sheet, opened after the run, is imported whole.
            ui::click(d, w.prevButton);
            dialogs.expectFile(second);
            ui::click(d, "btnOpen");
            ui::click(d, "btnNext3");
            boxes.expect("共2条记录\r\n\r\n成功导入2条");
            ui::click(d, "btnImport");
            ui::render(d);
            d->reject();
        });
        form->showModal();
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(queryScalar(QStringLiteral("select count(*) from %1 where %2 like '批%'").arg(w.table, w.nameColumn)), "650");
        EXPECT_EQ(queryScalar(QStringLiteral("select count(distinct %2) from %1 where %2 like '批%'").arg(w.table, w.nameColumn)), "650");
        EXPECT_EQ(queryScalar(QStringLiteral("select count(*) from %1 where %2 in ('一号','二号')").arg(w.table, w.nameColumn)), "2");
    }
}

// A long run stopped half-way by 停止, 取消, Esc or closing the window writes
// nothing and says so, the wizard staying; the sheet is then imported whole.
TEST_F(ImportWizardOrders, ALongRunStoppedHalfWayWritesNothing)
{
    QStringList many;
    for (int i = 0; i < 20000; ++i) many << QStringLiteral("批%1").arg(i, 5, 10, QLatin1Char('0'));
    const Wizard &w = kWizards[0];
    const QString sheet = dir() + "long.xlsx";
    writeNames(sheet, w, many);
    const struct {
        const char *how;
        std::function<void(TF_Spxxgl_Import *)> act;
    } stops[] = {
        {"停止", [](TF_Spxxgl_Import *d) { QTest::mouseClick(d->btnStop, Qt::LeftButton); }},
        {"取消", [](TF_Spxxgl_Import *d) { QTest::mouseClick(ui::find<QPushButton>(d, "btnCancel4"), Qt::LeftButton); }},
        {"Esc", [](TF_Spxxgl_Import *d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close", [](TF_Spxxgl_Import *d) { d->close(); }},
    };
    TF_Spxxgl_Import wizard;
    dialogs.expect(wizard.objectName(), [&](QDialog *d) {
        w.toMapping(d);
        dialogs.expectFile(sheet);
        ui::click(d, "btnOpen");
        ui::click(d, "btnNext3");
        for (const auto &stop : stops) {
            SCOPED_TRACE(stop.how);
            // Once a part of the rows is written.
            bool stopped = false;
            const QMetaObject::Connection stopper =
                QObject::connect(wizard.runProgress->bar, &QProgressBar::valueChanged, d, [&](int done) {
                    if (done < 5000 || stopped) return;
                    stopped = true;
                    stop.act(&wizard);
                });
            boxes.expect("导入已中止，没有导入任何商品！");
            ui::click(d, "btnImport");
            QObject::disconnect(stopper);
            EXPECT_TRUE(stopped);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(queryScalar("select count(*) from jxc_goods where g_name like '批%'"), "0");
            ASSERT_TRUE(enabled(d, "btnImport"));
        }
        boxes.expect("共20000条记录\r\n\r\n成功导入20000条");
        ui::click(d, "btnImport");
        d->reject();
    });
    wizard.showModal();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(queryScalar("select count(distinct g_name) from jxc_goods where g_name like '批%'"), "20000");
}

// Every wizard's stop says that nothing was imported, naming its records,
// and writes nothing.
TEST_F(ImportWizardOrders, AStoppedRunSaysNothingWasImported)
{
    for (const Wizard &w : kWizards) {
        SCOPED_TRACE(w.name);
        const QString sheet = dir() + "stop.xlsx";
        writeNames(sheet, w, {"停一", "停二", "停三"});
        const std::unique_ptr<HvForm> form = w.make();
        dialogs.expect(form->objectName(), [&](QDialog *d) {
            w.toMapping(d);
            dialogs.expectFile(sheet);
            ui::click(d, "btnOpen");
            ui::click(d, "btnNext3");
            QTimer::singleShot(0, d, [d] { ui::click(d, "btnStop"); });
            boxes.expect(QString::fromUtf8(w.stoppedSays));
            ui::click(d, "btnImport");
            EXPECT_TRUE(d->isVisible());
            d->reject();
        });
        form->showModal();
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(queryScalar(QStringLiteral("select count(*) from %1 where %2 like '停%'").arg(w.table, w.nameColumn)), "0");
    }
}

// Under automatic numbering a number is shown once it is stored: before the
// import no row shows one, after it each stored row shows the number it was
// stored under, and a refused or unticked row none (a card handed out from
// the list belongs to the member it names).
TEST_F(ImportWizardOrders, UnderAutomaticNumberingTheListShowsTheNumbersStored)
{
    for (const Wizard &w : kWizards) {
        if (!*w.numberHeading) continue;
        SCOPED_TRACE(w.name);
        // Row 2 is refused (a shelf life, a birthday no product or member has), row 4 unticked.
        const QString sheet = dir() + "numbered.xlsx";
        writeSheet(sheet, {QString::fromUtf8(w.numberHeading), QString::fromUtf8(w.nameHeading), "单位", "出生日期", "有效期(月)"},
                   {{"880001", "编一", "个", "1980-01-01", "12"},
                    {"880002", "编二", "个", "1990-13-45", "1e2"},
                    {"880003", "编三", "个", "1980-01-01", "12"},
                    {"880004", "编四", "个", "1980-01-01", "12"},
                    {"880005", "编五", "个", "1980-01-01", "12"}});
        const std::unique_ptr<HvForm> form = w.make();
        dialogs.expect(form->objectName(), [&](QDialog *d) {
            w.toMapping(d);
            dialogs.expectFile(sheet);
            ui::click(d, "btnOpen");
            ui::check(d, "chkAuto", true);
            ui::click(d, "btnNext3");
            auto *list = ui::find<DataGrid>(d, w.listGrid);
            for (int r = 0; r < 5; ++r) EXPECT_TRUE(list->cellText(r, "id_exceldata").startsWith("[------]")) << r;
            ASSERT_TRUE(list->setCellValue(3, "id_sele", false));
            boxes.expect("共5条记录\r\n\r\n成功导入3条\r\n\r\n失败1条\r\n\r\n取消导入1条");
            ui::click(d, "btnImport");
            ui::render(d);
            QStringList shown;
            for (int r = 0; r < list->rowCount(); ++r) shown << list->cellText(r, "id_exceldata");
            EXPECT_EQ(shown.filter("[------]").size(), 2) << shown.join(' ').toStdString();
            d->reject();
        });
        form->showModal();
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(listUntruths(w.table, w.numberColumn, w.nameColumn), "");
        EXPECT_EQ(queryScalar(QStringLiteral("select count(*) from %1 where %2 like '880%'").arg(w.table, w.numberColumn)), "0");
    }
}
