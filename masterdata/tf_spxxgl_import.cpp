/*
 * A four-page wizard that imports products from an Excel sheet. Page 0 is the introduction and
 * template, page 1 picks a class without sub-classes, page 2 opens a workbook and maps its columns
 * onto product fields (Q_Importchk), and page 3 lists the sheet's rows (Q_ImportData) and runs the
 * import. m_import holds the class, the sheet and the options and does the work. The dialog only
 * drives it and reopens the datasets on this run's tag. m_importing blocks navigation and re-entry
 * during a run; Stop, the cancel buttons and closing set m_stop, which the progress callback
 * returns to end the run. A sheet once imported cannot be imported again.
 */
#include "masterdata/tf_spxxgl_import.h"
#include "base/workbook/workbook.h"
#include "masterdata/class_tree.h"
#include "masterdata/import_list.h"
#include "masterdata/shell_open.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/link_button.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "ui/work_progress.h"

#include <QScopeGuard>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Each helper looks its dataset up by name on every call.
Dataset &qImport() { return dmSet(QStringLiteral("Q_Import")); }
Dataset &qImportchk() { return dmSet(QStringLiteral("Q_Importchk")); }
Dataset &qImportData() { return dmSet(QStringLiteral("Q_ImportData")); }
const QString kFileFilter = QStringLiteral("(*.xlsx) (*.xlsx);;(*.xls) (*.xls)");
} // namespace

TF_Spxxgl_Import::TF_Spxxgl_Import(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Spxxgl_Import"));
    setWindowTitle(QStringLiteral("导入商品信息"));
    resize(720, 520);
    auto *lay = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    lay->addWidget(pages, 1);
    auto *note = new QLabel(QStringLiteral("预设进价 是该商品的成本价"), this);
    note->setStyleSheet(QStringLiteral("color: red"));
    lay->addWidget(note);
    runProgress = new WorkProgress(this);
    // The progress widget's own cancel button serves as Stop and only sets m_stop.
    btnStop = runProgress->btnCancel;
    btnStop->setObjectName(QStringLiteral("btnStop"));
    btnStop->setText(QStringLiteral("停止"));
    lay->addWidget(runProgress);
    connect(btnStop, &QPushButton::clicked, this, [this] { m_stop = true; });
    // Pages are added in the order built, so indexes 0 to 3 follow the order of the code below.
    auto newPage = [this](QVBoxLayout *&v) {
        auto *w = new QWidget(pages);
        v = new QVBoxLayout(w);
        pages->addWidget(w);
        return w;
    };
    // Every cancel button is recorded, so it stays usable during a run, where reject only asks to
    // stop.
    auto cancel = [this](QWidget *page, QBoxLayout *row, const char *name) {
        QPushButton *b = addButton(page, row, name, QStringLiteral("取消"));
        connect(b, &QPushButton::clicked, this, &QDialog::reject);
        m_cancels << b;
    };

    QVBoxLayout *v1;
    QWidget *p1 = newPage(v1);
    v1->addWidget(new QLabel(QStringLiteral("商品信息导入功能使用说明"), p1));
    v1->addWidget(new QLabel(QStringLiteral("1. 按照Excel模板的格式整理好商品资料，第一行为字段名称；\n"
                                            "2. 选择导入的类别，打开Excel文件，确定Excel字段与商品字段的对应关系；\n"
                                            "3. 选择要导入的商品资料，点击“导入”。"),
                             p1));
    auto *r1 = new QHBoxLayout;
    btnTemplate = addLinkButton(p1, r1, "btnTemplate", QStringLiteral("软件提供的Excel模板"));
    r1->addStretch();
    v1->addLayout(r1);
    v1->addStretch();
    auto *b1 = new QHBoxLayout;
    b1->addStretch();
    btnStart = addButton(p1, b1, "btnStart", QStringLiteral("准备开始"));
    cancel(p1, b1, "btnCancel1");
    v1->addLayout(b1);

    QVBoxLayout *v2;
    QWidget *p2 = newPage(v2);
    v2->addWidget(new QLabel(QStringLiteral("第一步：选择导入类别"), p2));
    classTree = new ClassTree(ClassTree::Place::ReadOnly, p2);
    v2->addWidget(classTree, 1);
    lblClass = new QLabel(QStringLiteral("所选类别："), p2);
    lblClass->setObjectName(QStringLiteral("lblClass"));
    v2->addWidget(lblClass);
    v2->addWidget(new QLabel(QStringLiteral("说明：每次只能导入一个类别的商品。"), p2));
    auto *b2 = new QHBoxLayout;
    b2->addStretch();
    btnPrior2 = addButton(p2, b2, "btnPrior2", QStringLiteral("上一步"));
    btnNext2 = addButton(p2, b2, "btnNext2", QStringLiteral("下一步"));
    cancel(p2, b2, "btnCancel2");
    v2->addLayout(b2);

    QVBoxLayout *v3;
    QWidget *p3 = newPage(v3);
    lblFields = new QLabel(QStringLiteral("第二步：请选择要导入的字段"), p3);
    lblFields->setObjectName(QStringLiteral("lblFields"));
    v3->addWidget(lblFields);
    auto *r3 = new QHBoxLayout;
    btnOpen = addButton(p3, r3, "btnOpen", QStringLiteral("打开文件"));
    r3->addStretch();
    v3->addLayout(r3);
    gridChk = new DataGrid(p3);
    gridChk->setObjectName(QStringLiteral("gridChk"));
    gridChk->setDataset(&qImportchk());
    {
        auto &tick = gridChk->addColumn(QStringLiteral("i_sele"), QStringLiteral("选择"), 40);
        tick.check = true;
        tick.editor = GridColumn::Editor::Check;
        gridChk->addColumn(QStringLiteral("i_excelfield"), QStringLiteral("Excel文件的字段"), 200);
        auto &field = gridChk->addColumn(QStringLiteral("i_fieldid"), QStringLiteral("数据库的字段"), 200);
        field.editor = GridColumn::Editor::Combo;
    }
    gridChk->columnsChanged();
    gridChk->setEditable(true);
    v3->addWidget(gridChk, 1);
    chkAuto = new QCheckBox(QStringLiteral("自动编号"), p3);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    chkAuto->setChecked(true);
    v3->addWidget(chkAuto);
    auto *b3 = new QHBoxLayout;
    b3->addStretch();
    btnPrior3 = addButton(p3, b3, "btnPrior3", QStringLiteral("上一步"));
    btnNext3 = addButton(p3, b3, "btnNext3", QStringLiteral("下一步"));
    cancel(p3, b3, "btnCancel3");
    v3->addLayout(b3);

    QVBoxLayout *v4;
    QWidget *p4 = newPage(v4);
    lblList = new QLabel(QStringLiteral("选择要导入的 商品资料"), p4);
    lblList->setObjectName(QStringLiteral("lblList"));
    v4->addWidget(lblList);
    gridData = new DataGrid(p4);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->setDataset(&qImportData());
    {
        auto &tick = gridData->addColumn(QStringLiteral("id_sele"), QStringLiteral("选择"), 40);
        tick.check = true;
        tick.editor = GridColumn::Editor::Check;
        showImportMarks(gridData->addColumn(QStringLiteral("id_image"), QStringLiteral("状态"), 80));
        gridData->addColumn(QStringLiteral("id_exceldata"), QStringLiteral("商品编号"), 300);
        gridData->addColumn(QStringLiteral("id_status"), QStringLiteral("导入状态"), 200);
    }
    gridData->columnsChanged();
    gridData->setEditable(true);
    gridData->setRowStyler(importRowStyle);
    v4->addWidget(gridData, 1);
    auto *r4 = new QHBoxLayout;
    chkAll = new QCheckBox(QStringLiteral("全选"), p4);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    chkAll->setChecked(true);
    chkName = new QCheckBox(QStringLiteral("商品名称不允许重复"), p4);
    chkName->setObjectName(QStringLiteral("chkName"));
    chkBarcode = new QCheckBox(QStringLiteral("条码不能重复"), p4);
    chkBarcode->setObjectName(QStringLiteral("chkBarcode"));
    for (QCheckBox *c : {chkAll, chkName, chkBarcode}) r4->addWidget(c);
    r4->addStretch();
    btnExport = addButton(p4, r4, "btnExport", QStringLiteral("导出Excel"));
    v4->addLayout(r4);
    auto *b4 = new QHBoxLayout;
    b4->addStretch();
    btnPrior4 = addButton(p4, b4, "btnPrior4", QStringLiteral("上一步"));
    btnImport = addButton(p4, b4, "btnImport", QStringLiteral("导入"));
    cancel(p4, b4, "btnCancel4");
    v4->addLayout(b4);

    connect(btnTemplate, &QPushButton::clicked, this, [] { openImportTemplate(ImportTemplate::Products); });
    connect(btnStart, &QPushButton::clicked, this, &TF_Spxxgl_Import::btnStartClick);
    // The back buttons do nothing during a run.
    connect(btnPrior2, &QPushButton::clicked, this, [this] {
        if (!m_importing) pages->setCurrentIndex(0);
    });
    connect(btnNext2, &QPushButton::clicked, this, &TF_Spxxgl_Import::btnNext2Click);
    connect(btnOpen, &QPushButton::clicked, this, &TF_Spxxgl_Import::btnOpenClick);
    connect(btnPrior3, &QPushButton::clicked, this, [this] {
        if (!m_importing) pages->setCurrentIndex(1);
    });
    connect(btnNext3, &QPushButton::clicked, this, &TF_Spxxgl_Import::btnNext3Click);
    connect(btnPrior4, &QPushButton::clicked, this, [this] {
        if (!m_importing) pages->setCurrentIndex(2);
    });
    connect(btnImport, &QPushButton::clicked, this, &TF_Spxxgl_Import::btnImportClick);
    connect(btnExport, &QPushButton::clicked, this, &TF_Spxxgl_Import::btnExportClick);
    connect(chkAll, &QCheckBox::clicked, this, &TF_Spxxgl_Import::chkAllClick);
    // Reached both by clicks and by setCurrentItem in btnStartClick.
    connect(classTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { classClicked(item); });

    // The product column can be chosen only on a ticked row; unticking clears it.
    gridChk->setCellValidator([](int row, const GridColumn &col, QVariant &) {
        // Only the product-field column is restricted; every other cell may be edited.
        if (col.field != QLatin1String("i_fieldid")) return true;
        return qImportchk().textAt(row, QStringLiteral("i_sele")) == QLatin1String("True");
    });
    connect(gridChk, &DataGrid::cellEdited, this, [](int row, const QString &field) {
        if (field == QLatin1String("i_sele") && qImportchk().textAt(row, QStringLiteral("i_sele")) != QLatin1String("True"))
            qImportchk().writeField(row, QStringLiteral("i_fieldid"), QString());
    });
}

// Pages are numbered from 1.
int TF_Spxxgl_Import::page() const { return pages->currentIndex() + 1; }

void TF_Spxxgl_Import::FormShow()
{
    if (m_importing) return; // the run keeps its sheet and page
    pages->setCurrentIndex(0);
    // Every fresh showing starts from the first page with no sheet and closed lists.
    m_import.forgetSheet();
    qImportchk().close();
    qImportData().close();
}

void TF_Spxxgl_Import::reject()
{
    // During a run, Esc or cancel only asks to stop; the dialog stays until runWhole returns.
    if (m_importing) {
        m_stop = true;
        return;
    }
    HvForm::reject();
}

void TF_Spxxgl_Import::FormClose()
{
    m_stop = true; // a close during the import stops it and undoes every row
    // Q_Import is closed too, so the field list is read again after the next opening.
    qImport().close();
    qImportchk().close();
    qImportData().close();
}

void TF_Spxxgl_Import::btnStartClick()
{
    if (m_importing) return;
    classTree->reload();
    pages->setCurrentIndex(1);
    // The first class without sub-classes.
    QTreeWidgetItemIterator it(classTree);
    while (*it && (*it)->childCount() > 0) ++it;
    // Next stays disabled until classClicked accepts the chosen item.
    btnNext2->setEnabled(false);
    // When every item has children, the first top item is chosen instead.
    if (*it) classTree->setCurrentItem(*it);
    else if (classTree->topLevelItemCount() > 0) classTree->setCurrentItem(classTree->topLevelItem(0));
}

void TF_Spxxgl_Import::classClicked(QTreeWidgetItem *item)
{
    if (!item) return;
    const GoodsClass c = classTree->selected();
    // A class with sub-classes is refused; an item with an empty class code passes even with
    // children.
    if (!c.sn.isEmpty() && item->childCount() > 0) {
        btnNext2->setEnabled(false);
        return;
    }
    // The class id is kept as text.
    m_import.cls = {c.sn, QString::number(c.cid), c.name};
    lblClass->setText(QStringLiteral("所选类别：") + item->text(0));
    btnNext2->setEnabled(true);
}

// Selecting the class moves the current item, which runs classClicked.
bool TF_Spxxgl_Import::chooseClass(const QString &gcSn) { return classTree->selectSn(gcSn); }

void TF_Spxxgl_Import::btnNext2Click()
{
    if (m_importing) return;
    // The sheet read before is always dropped, since the class may have changed.
    forgetSheet();
    pages->setCurrentIndex(2);
}

void TF_Spxxgl_Import::forgetSheet()
{
    m_import.forgetSheet();
    qImportData().close();
    openMapping();
    lblFields->setText(QStringLiteral("第二步：请选择要导入的字段"));
    // Next is enabled again only once a workbook opens.
    btnNext3->setEnabled(false);
}

void TF_Spxxgl_Import::openMapping()
{
    qImportchk().setTable(QStringLiteral("jxc_importchk"));
    qImportchk().open(QStringLiteral("select * from jxc_importchk where a_name=? order by id"), {importRunTag()});
}

void TF_Spxxgl_Import::btnOpenClick()
{
    if (m_importing) return;
    const QString path = Modal::askOpenFile(QStringLiteral("打开文件"), QString(), kFileFilter);
    if (path.isEmpty()) return;
    int columns = 0;
    try {
        // Returns the number of columns, or throws ImportRefusal.
        columns = m_import.openWorkbook(path);
    } catch (const ImportRefusal &r) {
        // The sheet read before is given up: its mapping leaves the page.
        forgetSheet();
        Msg::info(r.message());
        return;
    }
    // The list of an earlier sheet no longer applies.
    qImportData().close();
    lblFields->setText(QStringLiteral("请选择要导入的字段（共") + QString::number(columns) + QStringLiteral("个字段）"));
    // The product fields are read once and kept until FormClose.
    if (!qImport().isActive())
        qImport().open(QStringLiteral("select * from jxc_import where i_tablename='jxc_goods' order by id"));
    GridColumn *field = gridChk->column(QStringLiteral("i_fieldid"));
    field->comboItems.clear();
    field->comboKeys.clear();
    // Items and keys run in parallel: the grid shows the field name and stores its id.
    for (int r = 0; r < qImport().rowCount(); ++r) {
        field->comboItems << qImport().textAt(r, QStringLiteral("i_fieldname"));
        field->comboKeys << qImport().textAt(r, QStringLiteral("i_fieldid"));
    }
    gridChk->columnsChanged();
    // Reopened, so the grid shows this run tag's mapping rows as they now stand.
    openMapping();
    btnNext3->setEnabled(true);
}

void TF_Spxxgl_Import::openList()
{
    qImportData().setTable(QStringLiteral("jxc_importdata"));
    qImportData().open(QStringLiteral("select * from jxc_importdata where a_name=? order by id"), {importRunTag()});
}

void TF_Spxxgl_Import::btnNext3Click()
{
    if (m_importing) return;
    // A sheet imported shows its list as the import left it.
    if (m_import.sheetImported()) {
        openList();
        // The import stays disabled for a sheet already imported.
        btnImport->setEnabled(false);
        pages->setCurrentIndex(3);
        return;
    }
    int listed = 0;
    m_import.autoNumber = chkAuto->isChecked();
    try {
        // Returns the number of rows listed, ticking them all when 全选 is ticked.
        listed = m_import.fillList(chkAll->isChecked());
    } catch (const ImportRefusal &r) {
        Msg::info(r.message());
        return;
    }
    lblList->setText(QStringLiteral("选择要导入的 商品资料（共") + QString::number(listed) + QStringLiteral("条记录）"));
    openList();
    // With 全选 unticked, 导入 stays disabled here.
    btnImport->setEnabled(chkAll->isChecked());
    pages->setCurrentIndex(3);
}

void TF_Spxxgl_Import::chkAllClick()
{
    if (m_importing) return;
    m_import.tickAll(chkAll->isChecked());
    openList();
    // Re-enabled only with every row ticked and the sheet not yet imported.
    btnImport->setEnabled(chkAll->isChecked() && !m_import.sheetImported());
}

void TF_Spxxgl_Import::btnExportClick()
{
    QString path = Modal::askSaveFile(QStringLiteral("导出Excel"), QString(), kFileFilter);
    if (path.isEmpty()) return;
    // The kind of workbook follows the extension: a name typed without one gets .xlsx.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // "goods" becomes "goods.xlsx", while "goods.XLS" keeps its extension.
    if (suffix != QLatin1String("xls") && suffix != QLatin1String("xlsx")) path += QStringLiteral(".xlsx");
    try {
        gridData->exportTo(path);
    } catch (const Workbook::Error &e) { // a file open elsewhere, a full disk: said, nothing half-written
        Msg::info(e.message());
    }
}

void TF_Spxxgl_Import::btnImportClick()
{
    // Guards against a second run and against importing the same sheet again.
    if (m_importing || m_import.sheetImported()) return;
    m_importing = true;
    m_stop = false;
    btnImport->setEnabled(false);
    m_import.autoNumber = chkAuto->isChecked();
    m_import.uniqueNames = chkName->isChecked();
    m_import.uniqueBarcode = chkBarcode->isChecked();
    // The callback returns false once Stop, cancel or closing has set m_stop, and runWhole then
    // stops.
    m_import.progress = [this](int done, int total) {
        runProgress->step(done, total, QStringLiteral("正在导入"));
        return !m_stop;
    };
    QString error;
    ImportCounts counts;
    {
        // Meanwhile only the stop answers: the sheet, its mapping and its list
        // stay as the run found them.
        ControlsWait wait(this, QList<QWidget *>(m_cancels) << btnStop);
        runProgress->start();
        // The guard ends the progress and clears m_importing even if runWhole throws.
        const auto over = qScopeGuard([this] {
            runProgress->finish();
            m_importing = false;
        });
        counts = m_import.runWhole(&error);
    }
    // Never the same sheet twice: 导入 is back with the next sheet opened.
    btnImport->setEnabled(chkAll->isChecked() && !m_import.sheetImported());
    // Shows an error when there is one, otherwise the counts.
    Msg::info(error.isEmpty() ? importSummary(counts) : error);
    // Refreshed, so the list shows the status each row was given.
    if (qImportData().isActive()) qImportData().refresh();
}
