/*
 * Shows the unit price import as two pages: an introduction, then a chooser of the price column, a
 * legend and the grid of lines read. Here the workbook is chosen and imported in one step:
 * btnImportClick asks for a file, passes it and the chosen column key to importPriceSheet, which
 * fills m_counts, then opens the result query over the caller's own scratch rows, clears the
 * scratch and reports the counts. FormShow fills comDj, so it has to run before an import for a
 * column key to exist.
 */
#include "masterdata/tf_spxxgl_importdj.h"
#include "books/combos.h"
#include "books/doc_cart.h"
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
} // namespace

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
    addImportLegend(page2, static_cast<QVBoxLayout *>(page2->layout()), false);
    auto *chooser = new QHBoxLayout;
    chooser->addWidget(new QLabel(QStringLiteral("选择导入的单价："), page2));
    comDj = new KeyedCombo(page2);
    comDj->setObjectName(QStringLiteral("comDj"));
    chooser->addWidget(comDj);
    chooser->addStretch();
    // Put at index 0, the price chooser sits above the legend and grid of page 2.
    static_cast<QVBoxLayout *>(page2->layout())->insertLayout(0, chooser);
    auto *b1 = importButtonRow(page1);
    btnNext = addButton(page1, b1, "btnNext", QStringLiteral("下一步(&N)"));
    connect(addButton(page1, b1, "btnCancel1", QStringLiteral("取消(Esc)")), &QPushButton::clicked, this, &QDialog::reject);
    auto *b2 = importButtonRow(page2);
    btnPrior = addButton(page2, b2, "btnPrior", QStringLiteral("上一步(&P)"));
    btnImport = addButton(page2, b2, "btnImport", QStringLiteral("打开并导入(F5)"));
    connect(addButton(page2, b2, "btnCancel2", QStringLiteral("取消(Esc)")), &QPushButton::clicked, this, &QDialog::reject);
    bindKey(Qt::Key_N, btnNext);
    bindKey(Qt::Key_P, btnPrior);
    // No file is read on page 1 here, so 下一步 stays enabled and goes straight to the results page.
    connect(btnNext, &QPushButton::clicked, this, [this] { showResults(); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(0); });
    connect(btnImport, &QPushButton::clicked, this, &TF_Spxxgl_ImportDj::btnImportClick);
}

void TF_Spxxgl_ImportDj::FormShow()
{
    comDj->clear();
    // Captions are shown and each item is keyed by its price column, which is what currentKey
    // hands to the import.
    for (const PriceColumn &p : importPriceColumns()) comDj->addKeyed(p.caption, p.column);
    comDj->setCurrentIndex(0);
}

QString TF_Spxxgl_ImportDj::resultSql() const
{
    // The left outer join keeps a scratch line whose code matches no product, with an empty name,
    // so it still shows with its note; only the rows cart::own allows for alias a are listed, in
    // id order.
    return QStringLiteral("select a.*,b.g_name,gg_name from jxc_tempspxf a left outer join jxc_goods b on a.g_sn=b.g_sn "
                          "where ") + cart::own(QStringLiteral("a")) + QStringLiteral(" order by a.id");
}

void TF_Spxxgl_ImportDj::btnImportClick()
{
    const QString path = askFile();
    if (path.isEmpty()) return;
    // An empty refusal means the sheet was read and imported; any other text is shown and the grid
    // is left as it was.
    const QString refusal = importPriceSheet(path, comDj->currentKey(), m_counts);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // The result query is opened before clearScratch so the lines read are fetched first.
    qJhImport().open(resultSql(), cart::ownParams()); // the lines read stay shown
    clearScratch();
    Msg::info(smallImportSummary(m_counts));
    // The product list is refreshed only when it is open.
    if (qGoods().isActive()) qGoods().refresh();
}
