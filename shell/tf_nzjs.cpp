/*
 * Settles the books up to a chosen cut-off date and lists past settlements. The user picks the
 * date and confirms twice at most. settleBooksAfterBackup then backs up and settles, reporting the
 * backup file and each stage through two callbacks. The grid shows the rows of jxc_nj through the
 * Q_Nzjs dataset. That dataset is opened on activation and again after each successful settlement,
 * and closed in FormClose. The confirm button is disabled while a settlement runs and re-enabled
 * on success and on each of the three caught failures.
 */
#include "shell/tf_nzjs.h"
#include "base/refusal.h"
#include "ui/date_box.h"
#include "base/clock.h"
#include "books/book_copy.h"
#include "books/data_module.h"
#include "books/formats.h"
#include "books/settlement.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
Dataset &qNzjs() { return dmSet(QStringLiteral("Q_Nzjs")); }
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QString hintText(const QDate &d)
{
    return QStringLiteral("将删除： ") + d.toString(kDateFormat) + QStringLiteral(" 及该日期之前的全部数据！");
}

// Newest settlement year first, then by id within a year.
void openSettlements() { qNzjs().open(QStringLiteral("select * from jxc_nj order by nj_year desc,id")); }

struct ListColumn {
    const char *field, *caption;
    int width;
    GridColumn::Summary footer;
};
// Each entry becomes one grid column. The settlement date column counts records in its footer; the
// document count, quantity and amount columns sum theirs.
const ListColumn kColumns[] = {
    {"nj_jsrq", "结算日期", 100, GridColumn::Summary::Count}, {"nj_year", "年份", 100, GridColumn::Summary::None},
    {"nj_xm", "结算项目", 160, GridColumn::Summary::None},    {"nj_ds", "单据数", 80, GridColumn::Summary::Sum},
    {"nj_sl", "数量", 100, GridColumn::Summary::Sum},         {"nj_je", "金额", 120, GridColumn::Summary::Sum},
};
} // namespace

TF_Nzjs::TF_Nzjs(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Nzjs"));
    setWindowTitle(QStringLiteral("数据结算"));
    resize(760, 560);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("结算日期："), this));
    dateCg = new DateBox(this);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setDisplayFormat(kDateFormat);
    dateCg->setCalendarPopup(true);
    top->addWidget(dateCg);
    chkBackup = new QCheckBox(QStringLiteral("结算时备份数据库"), this);
    chkBackup->setObjectName(QStringLiteral("chkBackup"));
    // the backup is always made first
    chkBackup->setChecked(true);
    chkBackup->setEnabled(false);
    top->addWidget(chkBackup);
    top->addStretch();
    lay->addLayout(top);
    lblHint = new QLabel(this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lay->addWidget(lblHint);
    for (const QString &t : {QStringLiteral("数据结算前一定要备份数据库。结算日期(含)及之前的数据将被删除。"),
                             QStringLiteral("提示：结算时需要较长时间，请耐心等待。"),
                             QStringLiteral("注：库存盘点项的数量为盘点数量，金额为库存数量。")})
        lay->addWidget(new QLabel(t, this));
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qNzjs());
    for (const ListColumn &c : kColumns) {
        auto &col = grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
        col.footer = c.footer;
        if (c.footer == GridColumn::Summary::Count) col.footerPrefix = QStringLiteral("记录数：");
        // f and t start with default settings. Only the quantity and amount columns get their own
        // column and footer formats; every other column gets the defaults.
        NumberFormat f, t;
        if (QLatin1String(c.field) == QLatin1String("nj_sl")) {
            setSlColumnFormat(f);
            setSlFooterFormat(t);
        } else if (QLatin1String(c.field) == QLatin1String("nj_je")) {
            setJeColumnFormat(f);
            setJeFooterFormat(t);
        }
        applyColumnFormat(col, f);
        applyFooterFormat(col, t);
    }
    // Called once after the loop, so the grid takes up all columns and their footers together.
    grid->columnsChanged();
    lay->addWidget(grid, 1);
    lblStage = new QLabel(this);
    lblStage->setObjectName(QStringLiteral("lblStage"));
    lay->addWidget(lblStage);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btn_OK = addButton(this, bar, "btn_OK", QStringLiteral("确定结算"));
    btnDele = addButton(this, bar, "btnDele", QStringLiteral("删除"));
    btnExport = addButton(this, bar, "btnExport", QStringLiteral("导出"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);
    bindKey(Qt::Key_Escape, btnExit);
    // The hint follows every date change, including the one FormActivate makes.
    connect(dateCg, &QDateEdit::dateChanged, this, [this](const QDate &d) { lblHint->setText(hintText(d)); });
    connect(btn_OK, &QPushButton::clicked, this, &TF_Nzjs::btn_OKClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Nzjs::btnDeleClick);
    connect(btnExport, &QPushButton::clicked, this, &TF_Nzjs::btnExportClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Nzjs::FormActivate()
{
    btn_OK->setEnabled(true);
    lblStage->clear();
    // The default is the last day of the previous calendar year. For example, on 2024-03-15 twelve
    // months back is 2023-03-15, so the date becomes 2023-12-31.
    const QDate lastYear = sysToday().addMonths(-12);
    dateCg->setDate(QDate(lastYear.year(), 12, 31));
    // Set here as well because dateChanged does not fire when the date already held that value.
    lblHint->setText(hintText(dateCg->date()));
    openSettlements();
}

void TF_Nzjs::FormClose() { qNzjs().close(); }

void TF_Nzjs::btn_OKClick()
{
    const QString date = dateCg->date().toString(kDateFormat);
    // A date already covered by a settlement needs one extra confirmation. Declining either prompt
    // returns before anything is backed up or changed.
    if (settledOnOrAfter(date) && !Msg::yesNo(date + QStringLiteral("日期已经结算过了，还要重新结算吗？"))) return;
    if (!Msg::yesNo(QStringLiteral("数据结算前将备份数据库。\r\n\r\n结算日期【") + date +
                    QStringLiteral("】及之前的所有数据将被删除。") + QStringLiteral("\r\n\r\n") +
                    QStringLiteral("您确定要进行数据结算吗！")))
        return;
    // Disabled so a second click cannot start another settlement while this one runs.
    btn_OK->setEnabled(false);
    try {
        settleBooksAfterBackup(
            date, [](const QString &file) { Msg::info(QStringLiteral("备份成功！备份文件保存在：") + file); },
            [this](const QString &stage) {
                lblStage->setText(QStringLiteral("正在结算：") + stage);
                // repaint paints at once, so each stage name appears while the settlement call is
                // still running.
                lblStage->repaint();
            });
    } catch (const BookCopyError &e) {
        // A backup failure is shown with the shared prefix followed by the reason the error
        // carries.
        Msg::info(kBackupFailedPrefix + e.reason());
        btn_OK->setEnabled(true);
        return;
    } catch (const Refusal &e) {
        lblStage->clear();
        Msg::info(e.text());
        btn_OK->setEnabled(true);
        return;
    } catch (const SqlError &e) {
        lblStage->clear();
        Msg::info(QStringLiteral("数据结算失败，数据未作任何修改：") + e.message());
        btn_OK->setEnabled(true);
        return;
    }
    lblStage->clear();
    // Reopened so the grid shows the row of the settlement just made.
    openSettlements();
    Msg::info(QStringLiteral("结算完成！"));
    btn_OK->setEnabled(true);
}

void TF_Nzjs::btnDeleClick()
{
    // A current row of -1 means no row is selected, so nothing is asked or deleted.
    if (qNzjs().currentRow() < 0) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除当前选中的数据吗？"))) return;
    qNzjs().deleteCurrent();
}

void TF_Nzjs::btnExportClick()
{
    // An empty path means the save dialog was cancelled. Otherwise the path goes to exportTo as
    // chosen, with no extension added.
    const QString path = Modal::askSaveFile(QString(), QString(), QStringLiteral("(*.xlsx) (*.xlsx);;(*.xls) (*.xls)"));
    if (path.isEmpty()) return;
    grid->exportTo(path);
}
