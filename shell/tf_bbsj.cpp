/*
 * Report template catalogue: a grid on the shared dataset Q_GoodsPrice shows the jxc_bbgl rows of
 * the group picked in cbLx. loadList reloads those rows on each pick and on show. Designing opens
 * the selected row's file under the program's report folder. Reading the default reports reruns
 * createBbgl and reloads. FormClose closes the dataset.
 */
#include "shell/tf_bbsj.h"

#include "base/paths.h"
#include "books/schema.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/designer/report_designer.h"
#include "ui/msg_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

Dataset &qList() { return dmSet(QStringLiteral("Q_GoodsPrice")); }

// The filter's items with the group numbers the default catalogue rows carry.
struct Group {
    const char *caption;
    int number;
};
// Index order matches cbLx's items; the numbers skip 5, so no filter item selects group 5.
const Group kGroups[] = {{"所有类型", -1}, {"进货管理", 0}, {"销售管理", 1}, {"库存管理", 2}, {"往来账款", 3},
                         {"统计报表", 4},  {"系统设置", 6}, {"养护管理", 7}};

} // namespace

int bbsjGroupOfFilter(int index)
{
    // Any index outside the table means every group: for example -1, from an empty combo, and 8
    // both give -1.
    return index >= 0 && index < int(std::size(kGroups)) ? kGroups[index].number : -1;
}

TF_Bbsj::TF_Bbsj(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Bbsj"));
    setWindowTitle(QStringLiteral("报表设计"));
    resize(720, 520);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("报表分类："), this));
    cbLx = new QComboBox(this);
    cbLx->setObjectName(QStringLiteral("cbLx"));
    for (const Group &g : kGroups) cbLx->addItem(QString::fromUtf8(g.caption));
    top->addWidget(cbLx);
    top->addStretch();
    lay->addLayout(top);

    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qList());
    auto &sn = grid->addColumn(QStringLiteral("b_sn"), QStringLiteral("编号"), 80);
    sn.footer = GridColumn::Summary::Count;
    sn.footerPrefix = QStringLiteral("记录数：");
    grid->addColumn(QStringLiteral("b_name"), QStringLiteral("报表名称"), 220);
    grid->addColumn(QStringLiteral("b_file"), QStringLiteral("报表文件名称"), 160);
    grid->addColumn(QStringLiteral("b_lxmc"), QStringLiteral("报表分类"), 100);
    grid->columnsChanged();
    lay->addWidget(grid, 1);

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnDesign = addButton(this, bar, "btnDesign", QStringLiteral("设计报表"));
    btnRead = addButton(this, bar, "btnRead", QStringLiteral("读取报表信息"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);

    connect(btnDesign, &QPushButton::clicked, this, &TF_Bbsj::btnDesignClick);
    connect(btnRead, &QPushButton::clicked, this, &TF_Bbsj::btnReadClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnDesignClick(); });
    // Every change of group reloads the list.
    connect(cbLx, &QComboBox::currentIndexChanged, this, [this](int) { loadList(); });
}

void TF_Bbsj::FormShow()
{
    // setCurrentIndex emits only on a real change, so when the combo is already at 0 the list is
    // loaded directly.
    if (cbLx->currentIndex() != 0) cbLx->setCurrentIndex(0); // loads the list
    else loadList();
}

void TF_Bbsj::FormClose() { qList().close(); }

void TF_Bbsj::loadList()
{
    const int group = bbsjGroupOfFilter(cbLx->currentIndex());
    QString sql = QStringLiteral("select * from jxc_bbgl ");
    Params params;
    // For -1 there is no where clause. For index 3 the group is 2, and the query becomes "select *
    // from jxc_bbgl where b_lx=? order by b_lx,id" with 2 bound.
    if (group >= 0) {
        sql += QStringLiteral(" where b_lx=? ");
        params << group;
    }
    sql += QStringLiteral(" order by b_lx,id");
    qList().open(sql, params);
}

void TF_Bbsj::btnDesignClick()
{
    Dataset &q = qList();
    // Needs a current row with a non-blank file name; otherwise nothing happens.
    if (q.isEmpty() || q.currentRow() < 0) return;
    const QString file = q.text(QStringLiteral("b_file")).trimmed();
    if (file.isEmpty()) return;
    // The catalogue row stays as it is; the designer saves the file itself.
    designReport(exeDir() + QStringLiteral("report/") + file, this);
}

void TF_Bbsj::btnReadClick()
{
    if (!Msg::yesNo(QStringLiteral("您确定要读取默认报表吗？"))) return;
    // createBbgl resets the catalogue to its default rows, then the list reloads under the current
    // filter.
    createBbgl();
    loadList();
}
