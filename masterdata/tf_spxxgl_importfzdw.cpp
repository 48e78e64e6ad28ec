/*
 * Imports auxiliary units in two steps over SmallImportDialog's pages. btnOpenClick on page 1 asks
 * for a workbook and reads it with readAuxUnitSheet into m_counts; 下一步 is enabled only when that
 * read gave no refusal, and it shows the read lines on page 2. btnImportClick there applies them
 * with importAuxUnits, shows its message, and closes the dialog only when rows were imported. The
 * calls must come in that order: open, then 下一步, then 导入.
 */
#include "masterdata/tf_spxxgl_importfzdw.h"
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
Dataset &qGoods() { return dmSet(QStringLiteral("Q_Goods")); }
} // namespace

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
    addImportLegend(page2, static_cast<QVBoxLayout *>(page2->layout()), true);
    auto *b1 = importButtonRow(page1);
    btnOpen = addButton(page1, b1, "btnOpen", QStringLiteral("打开文件(F2)"));
    btnNext = addButton(page1, b1, "btnNext", QStringLiteral("下一步(&N)"));
    connect(addButton(page1, b1, "btnCancel1", QStringLiteral("取消(Esc)")), &QPushButton::clicked, this, &QDialog::reject);
    // 下一步 waits until a sheet has been read without refusal.
    btnNext->setEnabled(false);
    auto *b2 = importButtonRow(page2);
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
    // As the price import's query but over jxc_tempspxf2, adding the product's colour; unmatched
    // codes still list through the left outer join.
    return QStringLiteral("select a.*,b.g_name,gg_name,color_name from jxc_tempspxf2 a left outer join jxc_goods b on "
                          "a.g_sn=b.g_sn where ") + cart::own(QStringLiteral("a")) + QStringLiteral(" order by a.id");
}

void TF_Spxxgl_ImportFzdw::btnOpenClick()
{
    const QString path = askFile();
    if (path.isEmpty()) return;
    const QString refusal = readAuxUnitSheet(path, m_counts);
    // A refused read turns 下一步 off again, even after an earlier sheet was read.
    btnNext->setEnabled(refusal.isEmpty());
    if (!refusal.isEmpty()) Msg::info(refusal);
}

void TF_Spxxgl_ImportFzdw::btnImportClick()
{
    Msg::info(importAuxUnits(m_counts));
    // With no rows imported the message is still shown, but the list is not refreshed and the
    // dialog stays open.
    if (m_counts.rows == 0) return;
    if (qGoods().isActive()) qGoods().refresh();
    accept();
}
