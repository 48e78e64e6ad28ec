#include "masterdata/tf_spxxgl_importfzdw.h"
#include "books/combos.h"
#include "books/login_state.h"
#include "masterdata/shell_open.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
Dataset &qJhImport() { return dmSet(QStringLiteral("Q_JhImport")); }
Dataset &qGoods() { return dmSet(QStringLiteral("Q_Goods")); }
const QString kFileFilter = QStringLiteral("(*.xlsx) (*.xlsx);;(*.xls) (*.xls)");
} // namespace

SmallImportDialog::SmallImportDialog(const QString &objectName, const QString &caption, const QString &note, QWidget *parent)
    : HvForm(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    resize(720, 480);
    auto *lay = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    lay->addWidget(pages);
    page1 = new QWidget(pages);
    auto *v1 = new QVBoxLayout(page1);
    v1->addWidget(new QLabel(QStringLiteral("第一步：准备导入数据"), page1));
    v1->addWidget(new QLabel(QStringLiteral("请按照Excel模板的格式整理好数据，第一行为标题，从第二行开始为数据。"), page1));
    auto *r1 = new QHBoxLayout;
    auto *link = addButton(page1, r1, "btnTemplate", QStringLiteral("软件提供的Excel模板"));
    link->setFlat(true);
    r1->addStretch();
    v1->addLayout(r1);
    auto *noteLabel = new QLabel(note, page1);
    noteLabel->setStyleSheet(QStringLiteral("color: red"));
    v1->addWidget(noteLabel);
    v1->addStretch();
    pages->addWidget(page1);
    page2 = new QWidget(pages);
    auto *v2 = new QVBoxLayout(page2);
    grid = new DataGrid(page2);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qJhImport());
    grid->setRowStyler([](const Dataset &d, int row) {
        const QString flag = d.textAt(row, QStringLiteral("ghs_sn"));
        if (flag == QLatin1String("2")) return RowStyle::red();
        if (flag == QLatin1String("1")) return RowStyle{QColor(0xc0, 0x80, 0x00), {}, false};
        return RowStyle{};
    });
    v2->addWidget(grid, 1);
    pages->addWidget(page2);
    connect(link, &QPushButton::clicked, this, [objectName] {
        if (objectName == QLatin1String("F_Spxxgl_ImportFzdw")) openImportTemplate(ImportTemplate::AuxUnits);
        else if (objectName == QLatin1String("F_Spxxgl_ImportDj")) openImportTemplate(ImportTemplate::Prices);
        else openImportTemplate(ImportTemplate::Locations);
    });
}

int SmallImportDialog::page() const { return pages->currentIndex() + 1; }

void SmallImportDialog::FormClose() { qJhImport().close(); }

void SmallImportDialog::showResults()
{
    pages->setCurrentIndex(1);
    qJhImport().open(resultSql(), {adminName});
}

QString SmallImportDialog::askFile() { return Modal::askOpenFile(QStringLiteral("打开文件"), QString(), kFileFilter); }

namespace {
// The legend of the result flags.
void addLegend(QWidget *page, QVBoxLayout *v, bool importable)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("表示数据正确"), page));
    if (importable) row->addWidget(new QLabel(QStringLiteral("表示数据存在问题，但可导入"), page));
    row->addWidget(new QLabel(QStringLiteral("表示不可导入"), page));
    row->addWidget(new QLabel(QStringLiteral("“提示信息”列有详细说明"), page));
    row->addStretch();
    v->addLayout(row);
}

QHBoxLayout *buttonRow(QWidget *page)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    static_cast<QVBoxLayout *>(page->layout())->addLayout(row);
    return row;
}
} // namespace

// ---------------------------------------------------------------- auxiliary units

TF_Spxxgl_ImportFzdw::TF_Spxxgl_ImportFzdw(QWidget *parent)
    : SmallImportDialog(QStringLiteral("F_Spxxgl_ImportFzdw"), QStringLiteral("商品辅助单位数据导入"),
                        QStringLiteral("必须是已经存在的商品才可以导入辅助单位。"), parent)
{
    grid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    grid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    grid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    grid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    grid->addColumn(QStringLiteral("ts_sl"), QStringLiteral("转换系数"), 70).displayFormat = QStringLiteral("0.####");
    grid->addColumn(QStringLiteral("ts_note"), QStringLiteral("提示信息"), 160);
    grid->addColumn(QStringLiteral("ghs_sn"), QStringLiteral("ghs_sn")).visible = false;
    grid->columnsChanged();
    addLegend(page2, static_cast<QVBoxLayout *>(page2->layout()), true);
    auto *b1 = buttonRow(page1);
    btnOpen = addButton(page1, b1, "btnOpen", QStringLiteral("打开文件(F2)"));
    btnNext = addButton(page1, b1, "btnNext", QStringLiteral("下一步(&N)"));
    connect(addButton(page1, b1, "btnCancel1", QStringLiteral("取消(Esc)")), &QPushButton::clicked, this, &QDialog::reject);
    btnNext->setEnabled(false);
    auto *b2 = buttonRow(page2);
    btnPrior = addButton(page2, b2, "btnPrior", QStringLiteral("上一步(&P)"));
    btnImport = addButton(page2, b2, "btnImport", QStringLiteral("导入(F5)"));
    connect(addButton(page2, b2, "btnCancel2", QStringLiteral("取消(Esc)")), &QPushButton::clicked, this, &QDialog::reject);
    bindKey(Qt::Key_N, btnNext);
    bindKey(Qt::Key_P, btnPrior);
    connect(btnOpen, &QPushButton::clicked, this, &TF_Spxxgl_ImportFzdw::btnOpenClick);
    connect(btnNext, &QPushButton::clicked, this, [this] { showResults(); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(0); });
    connect(btnImport, &QPushButton::clicked, this, &TF_Spxxgl_ImportFzdw::btnImportClick);
}

QString TF_Spxxgl_ImportFzdw::resultSql() const
{
    return QStringLiteral("select a.*,b.g_name,gg_name,color_name from jxc_tempspxf2 a left outer join jxc_goods b on "
                          "a.g_sn=b.g_sn where a.a_name=? order by a.id");
}

void TF_Spxxgl_ImportFzdw::btnOpenClick()
{
    const QString path = askFile();
    if (path.isEmpty()) return;
    const QString refusal = readAuxUnitSheet(path, m_counts);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    btnNext->setEnabled(true);
}

void TF_Spxxgl_ImportFzdw::btnImportClick()
{
    Msg::info(importAuxUnits(m_counts));
    if (m_counts.rows == 0) return;
    if (qGoods().isActive()) qGoods().refresh();
    accept();
}

// ---------------------------------------------------------------- prices

TF_Spxxgl_ImportDj::TF_Spxxgl_ImportDj(QWidget *parent)
    : SmallImportDialog(QStringLiteral("F_Spxxgl_ImportDj"), QStringLiteral("商品单价信息导入"),
                        QStringLiteral("必须是已经存在的商品才可以导入单价信息。"), parent)
{
    grid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    grid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    grid->addColumn(QStringLiteral("ts_dj"), QStringLiteral("单价"), 80).displayFormat = QStringLiteral("0.00##");
    grid->addColumn(QStringLiteral("t_zp"), QStringLiteral("提示信息"), 160);
    grid->addColumn(QStringLiteral("ghs_sn"), QStringLiteral("ghs_sn")).visible = false;
    grid->columnsChanged();
    addLegend(page2, static_cast<QVBoxLayout *>(page2->layout()), false);
    auto *chooser = new QHBoxLayout;
    chooser->addWidget(new QLabel(QStringLiteral("选择导入的单价："), page2));
    comDj = new KeyedCombo(page2);
    comDj->setObjectName(QStringLiteral("comDj"));
    chooser->addWidget(comDj);
    chooser->addStretch();
    static_cast<QVBoxLayout *>(page2->layout())->insertLayout(0, chooser);
    auto *b1 = buttonRow(page1);
    btnNext = addButton(page1, b1, "btnNext", QStringLiteral("下一步(&N)"));
    connect(addButton(page1, b1, "btnCancel1", QStringLiteral("取消(Esc)")), &QPushButton::clicked, this, &QDialog::reject);
    auto *b2 = buttonRow(page2);
    btnPrior = addButton(page2, b2, "btnPrior", QStringLiteral("上一步(&P)"));
    btnImport = addButton(page2, b2, "btnImport", QStringLiteral("打开并导入(F5)"));
    connect(addButton(page2, b2, "btnCancel2", QStringLiteral("取消(Esc)")), &QPushButton::clicked, this, &QDialog::reject);
    bindKey(Qt::Key_N, btnNext);
    bindKey(Qt::Key_P, btnPrior);
    connect(btnNext, &QPushButton::clicked, this, [this] { showResults(); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(0); });
    connect(btnImport, &QPushButton::clicked, this, &TF_Spxxgl_ImportDj::btnImportClick);
}

void TF_Spxxgl_ImportDj::FormShow()
{
    comDj->clear();
    for (const PriceColumn &p : importPriceColumns()) comDj->addKeyed(p.caption, p.column);
    comDj->setCurrentIndex(0);
}

QString TF_Spxxgl_ImportDj::resultSql() const
{
    return QStringLiteral("select a.*,b.g_name,gg_name from jxc_tempspxf a left outer join jxc_goods b on a.g_sn=b.g_sn "
                          "where a.a_name=? order by a.id");
}

void TF_Spxxgl_ImportDj::btnImportClick()
{
    const QString path = askFile();
    if (path.isEmpty()) return;
    const QString refusal = importPriceSheet(path, comDj->currentKey(), m_counts);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    qJhImport().open(resultSql(), {adminName}); // the lines read stay shown
    clearScratch();
    Msg::info(smallImportSummary(m_counts));
    if (qGoods().isActive()) qGoods().refresh();
}

// ---------------------------------------------------------------- locations

TF_Spxxgl_ImportKw::TF_Spxxgl_ImportKw(QWidget *parent)
    : SmallImportDialog(QStringLiteral("F_Spxxgl_ImportKw"), QStringLiteral("商品库位信息导入"),
                        QStringLiteral("必须是已经存在的商品才可以导入库位信息。"), parent)
{
    grid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    grid->addColumn(QStringLiteral("ts_note"), QStringLiteral("库位名称"), 160);
    grid->addColumn(QStringLiteral("t_zp"), QStringLiteral("提示信息"), 160);
    grid->addColumn(QStringLiteral("ghs_sn"), QStringLiteral("ghs_sn")).visible = false;
    grid->columnsChanged();
    addLegend(page2, static_cast<QVBoxLayout *>(page2->layout()), false);
    auto *b1 = buttonRow(page1);
    btnNext = addButton(page1, b1, "btnNext", QStringLiteral("下一步(&N)"));
    connect(addButton(page1, b1, "btnCancel1", QStringLiteral("取消(Esc)")), &QPushButton::clicked, this, &QDialog::reject);
    auto *b2 = buttonRow(page2);
    btnPrior = addButton(page2, b2, "btnPrior", QStringLiteral("上一步(&P)"));
    btnImport = addButton(page2, b2, "btnImport", QStringLiteral("打开并导入(F5)"));
    connect(addButton(page2, b2, "btnCancel2", QStringLiteral("取消(Esc)")), &QPushButton::clicked, this, &QDialog::reject);
    bindKey(Qt::Key_N, btnNext);
    bindKey(Qt::Key_P, btnPrior);
    connect(btnNext, &QPushButton::clicked, this, [this] { showResults(); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(0); });
    connect(btnImport, &QPushButton::clicked, this, &TF_Spxxgl_ImportKw::btnImportClick);
}

QString TF_Spxxgl_ImportKw::resultSql() const
{
    return QStringLiteral("select a.*,b.g_name,gg_name from jxc_tempspxf a left outer join jxc_goods b on a.g_sn=b.g_sn "
                          "where a.a_name=? order by a.id");
}

void TF_Spxxgl_ImportKw::btnImportClick()
{
    const QString path = askFile();
    if (path.isEmpty()) return;
    const QString refusal = importLocationSheet(path, m_counts);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    qJhImport().open(resultSql(), {adminName});
    clearScratch();
    Msg::info(smallImportSummary(m_counts));
    if (qGoods().isActive()) qGoods().refresh();
    accept();
}
