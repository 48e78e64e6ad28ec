/*
 * Runs a two-page spreadsheet import over a SheetImport. The first page maps the sheet's columns
 * to database fields (jxc_importchk); the second lists the sheet's rows with their status
 * (jxc_importdata) and starts the run. Both pages read shared datasets filtered by the import's
 * owner and are reopened whenever the import has changed the tables behind them. A caller may
 * insert a lead page in front of the mapping. m_running blocks every action that would change the
 * sheet, mapping or list while a run paints its progress, and m_stopAsked carries a stop into the
 * import's progress callback.
 */
#include "masterdata/import_wizard.h"
#include "masterdata/import_list.h"
#include "base/paths.h"
#include "base/workbook/workbook.h"
#include "base/workbook/workbook_writer.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "ui/desktop_open.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "ui/work_progress.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QScopeGuard>
#include <QVBoxLayout>

// Returned by reference, so whoever assigns to it replaces how templateClick opens the template;
// it starts as opening the file with the desktop.
std::function<void(const QString &)> &documentOpener()
{
    static std::function<void(const QString &)> opener = [](const QString &path) { openFileWithDesktop(path); };
    return opener;
}

namespace {
// Both fetch the shared dataset by name on every use rather than holding it.
Dataset &qMap() { return dmSet(QStringLiteral("Q_Importchk")); }
Dataset &qList() { return dmSet(QStringLiteral("Q_ImportData")); }
const QString kExcelFilter = QStringLiteral("Excel (*.xlsx);;Excel 97-2003 (*.xls)");
} // namespace

ImportWizard::ImportWizard(std::unique_ptr<SheetImport> import, ImportWizardTexts texts, QWidget *parent)
    : HvForm(parent), m_import(std::move(import)), m_texts(std::move(texts))
{
    setFixedSize(640, 480);
    auto *lay = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    lay->addWidget(pages);
    runProgress = new WorkProgress(this);
    // The progress widget's own cancel button serves as the stop button.
    btnStop = runProgress->btnCancel;
    btnStop->setObjectName(QStringLiteral("btnStop"));
    btnStop->setText(QStringLiteral("停止"));
    lay->addWidget(runProgress);
    connect(btnStop, &QPushButton::clicked, this, [this] { askStop(); });
    // The import reports each step here; the answer turns false once a stop was asked.
    m_import->progress = [this](int done, int total) { return showProgress(done, total, QStringLiteral("正在导入")); };

    // The mapping.
    auto *p1 = pageMap = new QWidget(pages);
    auto *l1 = new QVBoxLayout(p1);
    groupMap = new QGroupBox(QStringLiteral("请选择要导入的字段"), p1);
    groupMap->setObjectName(QStringLiteral("groupMap"));
    auto *g1 = new QVBoxLayout(groupMap);
    gridMap = new DataGrid(groupMap);
    gridMap->setObjectName(QStringLiteral("gridMap"));
    gridMap->setDataset(&qMap());
    GridColumn &sele = gridMap->addColumn(QStringLiteral("i_sele"), QString(), 30);
    sele.check = true;
    sele.editor = GridColumn::Editor::Check;
    gridMap->addColumn(QStringLiteral("i_image"), QString(), 24).visible = false;
    gridMap->addColumn(QStringLiteral("i_excelfield"), QStringLiteral("Excel文件的字段"), 220);
    GridColumn &field = gridMap->addColumn(QStringLiteral("i_fieldid"), QStringLiteral("数据库的字段"), 220);
    field.editor = GridColumn::Editor::Combo;
    // The field combo offers this table's vocabulary: the key is stored, the name shown, and the
    // leading empty entry leaves a row unmapped.
    const ResultSet vocab = openSelect(QStringLiteral("select i_fieldid,i_fieldname from jxc_import where i_tablename=? order by id"),
                                       {m_import->table()});
    field.comboItems << QString();
    field.comboKeys << QString();
    for (int r = 0; r < vocab.rowCount(); ++r) {
        field.comboKeys << vocab.text(r, 0);
        field.comboItems << vocab.text(r, 1);
    }
    gridMap->columnsChanged();
    gridMap->setEditable(true);
    // For imports where an unticked mapping row does not count, the field of an unticked row
    // cannot be edited and unticking a row clears its field.
    if (!m_import->untickedMappingCounts()) {
        // An unticked row has no field; the field is chosen on ticked rows only.
        gridMap->setCellValidator([](int row, const GridColumn &col, QVariant &) {
            // A ticked row holds the text True in i_sele.
            return col.field != QLatin1String("i_fieldid") || qMap().textAt(row, QStringLiteral("i_sele")) == QLatin1String("True");
        });
        connect(gridMap, &DataGrid::cellEdited, this, [](int row, const QString &f) {
            if (f == QLatin1String("i_sele") && qMap().textAt(row, QStringLiteral("i_sele")) != QLatin1String("True"))
                qMap().writeField(row, QStringLiteral("i_fieldid"), QString());
        });
    }
    g1->addWidget(gridMap);
    l1->addWidget(groupMap, 1);
    auto *noteRow = new QHBoxLayout;
    auto *note = new QLabel(QStringLiteral("Excel表格的第一行为标题信息,即导入数据的项目名称"), p1);
    note->setStyleSheet(QStringLiteral("color: red"));
    noteRow->addWidget(note);
    lblTemplate = new QLabel(QStringLiteral("<a href=\"#\">软件提供的Excel模板</a>"), p1);
    lblTemplate->setObjectName(QStringLiteral("lblTemplate"));
    connect(lblTemplate, &QLabel::linkActivated, this, [this] { templateClick(); });
    noteRow->addStretch();
    noteRow->addWidget(lblTemplate);
    l1->addLayout(noteRow);
    // The auto-number box exists only when the texts give its caption; every later use tests
    // chkAuto first.
    if (!m_texts.autoNumber.isEmpty()) {
        chkAuto = new QCheckBox(m_texts.autoNumber, p1);
        chkAuto->setObjectName(QStringLiteral("chkAuto"));
        chkAuto->setChecked(true);
        l1->addWidget(chkAuto);
    }
    auto *b1 = new QHBoxLayout;
    b1->addStretch();
    btnPrev3 = addButton(p1, b1, "btnPrev3", QStringLiteral("上一步"));
    // Hidden until setLeadPage gives a page to go back to.
    btnPrev3->hide();
    btnOpen = addButton(p1, b1, "btnOpen", QStringLiteral("打开文件"));
    btnNext3 = addButton(p1, b1, "btnNext3", QStringLiteral("下一步"));
    btnCancel = addButton(p1, b1, "btnCancel", QStringLiteral("取消"));
    l1->addLayout(b1);
    pages->addWidget(p1);

    // The rows.
    auto *p2 = pageList = new QWidget(pages);
    auto *l2 = new QVBoxLayout(p2);
    groupList = new QGroupBox(m_texts.listTitle, p2);
    groupList->setObjectName(QStringLiteral("groupList"));
    auto *g2 = new QVBoxLayout(groupList);
    gridList = new DataGrid(groupList);
    gridList->setObjectName(QStringLiteral("gridList"));
    gridList->setDataset(&qList());
    GridColumn &tick = gridList->addColumn(QStringLiteral("id_sele"), QString(), 30);
    tick.check = true;
    tick.editor = GridColumn::Editor::Check;
    gridList->addColumn(QStringLiteral("id_image"), QString(), 24).visible = false;
    gridList->addColumn(QStringLiteral("id_exceldata"), m_texts.listColumn, 240);
    gridList->addColumn(QStringLiteral("id_status"), QStringLiteral("导入状态"), 240);
    gridList->columnsChanged();
    gridList->setEditable(true);
    // The status as the row's colour: imported green, failed red.
    gridList->setRowStyler(importRowStyle);
    g2->addWidget(gridList);
    l2->addWidget(groupList, 1);
    auto *noteRow2 = new QHBoxLayout;
    if (!m_texts.note.isEmpty()) noteRow2->addWidget(new QLabel(m_texts.note, p2));
    noteRow2->addStretch();
    // The unique-names box follows the same rule as the auto-number box: present only with a
    // caption, tested before use.
    if (!m_texts.uniqueNames.isEmpty()) {
        chkName = new QCheckBox(m_texts.uniqueNames, p2);
        chkName->setObjectName(QStringLiteral("chkName"));
        noteRow2->addWidget(chkName);
    }
    chkAll = new QCheckBox(QStringLiteral("全选"), p2);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    // Starts ticked, and FormActivate ticks it again on each activation.
    chkAll->setChecked(true);
    noteRow2->addWidget(chkAll);
    l2->addLayout(noteRow2);
    auto *b2 = new QHBoxLayout;
    btnExport = addButton(p2, b2, "btnExport", QStringLiteral("导出Excel"));
    b2->addStretch();
    btnPrev4 = addButton(p2, b2, "btnPrev4", QStringLiteral("上一步"));
    btnImport = addButton(p2, b2, "btnImport", QStringLiteral("导入"));
    btnCancel2 = addButton(p2, b2, "btnCancel2", QStringLiteral("取消"));
    l2->addLayout(b2);
    pages->addWidget(p2);

    // Going back to the lead page is ignored during a run.
    connect(btnPrev3, &QPushButton::clicked, this, [this] {
        if (!m_running) pages->setCurrentWidget(m_lead);
    });
    connect(btnOpen, &QPushButton::clicked, this, &ImportWizard::btnOpenClick);
    connect(btnNext3, &QPushButton::clicked, this, &ImportWizard::btnNext3Click);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrev4, &QPushButton::clicked, this, &ImportWizard::btnPrev4Click);
    connect(btnImport, &QPushButton::clicked, this, &ImportWizard::btnImportClick);
    connect(btnExport, &QPushButton::clicked, this, &ImportWizard::btnExportClick);
    connect(btnCancel2, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkAll, &QCheckBox::clicked, this, &ImportWizard::chkAllClick);
}

ImportWizard::~ImportWizard() = default;

void ImportWizard::setLeadPage(QWidget *page)
{
    m_lead = page;
    // Inserted at index 0, so FormActivate's setCurrentIndex(0) then shows the lead page first.
    pages->insertWidget(0, page);
    btnPrev3->show();
}

// The template lies in a folder beside the executable, under the file name the texts give.
QString ImportWizard::templatePath() const { return exeDir() + QStringLiteral("模板文件/") + m_texts.templateFile; }

void ImportWizard::templateClick()
{
    const QString path = templatePath();
    if (!QFile::exists(path)) {
        // Our own template: one caption row of the vocabulary.
        const ResultSet vocab =
            openSelect(QStringLiteral("select i_fieldname from jxc_import where i_tablename=? order by id"), {m_import->table()});
        Workbook::ExportGrid g;
        for (int r = 0; r < vocab.rowCount(); ++r) {
            Workbook::ExportColumn c;
            c.caption = vocab.text(r, 0);
            g.columns << c;
        }
        g.rowCount = 0;
        g.value = [](int, int) { return QVariant(); };
        // The template's folder is created before writing, in case it does not exist yet.
        QDir().mkpath(QFileInfo(path).absolutePath());
        try {
            Workbook::exportGrid(path, g);
        } catch (const Workbook::Error &e) {
            Msg::info(e.message());
            return;
        }
    }
    documentOpener()(path);
}

bool ImportWizard::showProgress(int done, int total, const QString &what)
{
    runProgress->step(done, total, what);
    return !m_stopAsked;
}

void ImportWizard::FormActivate()
{
    if (m_running) return; // the run keeps its sheet and page
    // Each activation outside a run starts over: first page, no sheet, both lists closed, both
    // boxes ticked, and Next disabled until a sheet is opened.
    pages->setCurrentIndex(0);
    btnNext3->setEnabled(false);
    m_import->forgetSheet();
    qMap().close();
    qList().close();
    if (chkAuto) chkAuto->setChecked(true);
    chkAll->setChecked(true);
}

void ImportWizard::showMapping()
{
    if (m_running) return;
    // Dropping the sheet also closes the list and reopens the mapping, so the page shows no stale
    // columns.
    forgetSheet();
    pages->setCurrentWidget(pageMap);
}

void ImportWizard::forgetSheet()
{
    m_import->forgetSheet();
    qList().close();
    openMapping();
    groupMap->setTitle(QStringLiteral("请选择要导入的字段"));
    btnNext3->setEnabled(false);
}

void ImportWizard::FormClose()
{
    qMap().close();
    qList().close();
}

void ImportWizard::openMapping()
{
    qMap().setTable(QStringLiteral("jxc_importchk"));
    qMap().open(QStringLiteral("select * from jxc_importchk where a_name=? order by id"), {m_import->owner()});
}

void ImportWizard::openList()
{
    qList().setTable(QStringLiteral("jxc_importdata"));
    qList().open(QStringLiteral("select * from jxc_importdata where a_name=? order by id"), {m_import->owner()});
}

void ImportWizard::btnOpenClick()
{
    if (m_running) return; // the run keeps its sheet
    const QString path = Modal::askOpenFile(QStringLiteral("打开文件"), {}, kExcelFilter);
    // An empty path means the file dialog was left; nothing changes.
    if (path.isEmpty()) return;
    int columns = 0;
    try {
        columns = m_import->openWorkbook(path);
    } catch (const ImportRefusal &r) {
        // The sheet read before is given up: its mapping leaves the page.
        forgetSheet();
        Msg::info(r.message());
        return;
    }
    // A previous sheet's list is closed; the mapping is reopened after openWorkbook so it reads
    // the stored mapping anew. Example: a sheet of 12 columns titles the group with 共12个字段.
    qList().close();
    groupMap->setTitle(QStringLiteral("请选择要导入的字段（共%1个字段）").arg(columns));
    openMapping();
    btnNext3->setEnabled(true);
}

void ImportWizard::btnNext3Click()
{
    if (m_running) return; // the run keeps its sheet
    // A sheet imported shows its list as the import left it.
    if (m_import->sheetImported()) {
        pages->setCurrentWidget(pageList);
        openList();
        btnImport->setEnabled(false);
        return;
    }
    int count = 0;
    // Read from the box just before fillList; false when the box does not exist.
    m_import->autoNumber = chkAuto && chkAuto->isChecked();
    try {
        // fillList receives the 全选 state, and its returned count goes into the list's title.
        count = m_import->fillList(chkAll->isChecked());
    } catch (const ImportRefusal &r) {
        Msg::info(r.message());
        return;
    }
    pages->setCurrentWidget(pageList);
    groupList->setTitle(m_texts.listCountTitle + QStringLiteral("（共") + QString::number(count) + QStringLiteral("条记录）"));
    openList();
    // Import starts enabled only when every row starts ticked.
    btnImport->setEnabled(chkAll->isChecked());
}

void ImportWizard::btnPrev4Click()
{
    if (!m_running) pages->setCurrentWidget(pageMap);
}

void ImportWizard::chkAllClick()
{
    if (m_running) return; // the run keeps its sheet
    // Ticking or unticking 全选 rewrites every row's tick, then the list is reread.
    m_import->tickAll(chkAll->isChecked());
    openList();
    // Enabled only with all rows ticked and the sheet not yet imported.
    btnImport->setEnabled(chkAll->isChecked() && !m_import->sheetImported());
}

void ImportWizard::btnImportClick()
{
    // A run lets the window paint (progress, a stop): never a second one inside it.
    if (m_running || m_import->sheetImported()) return;
    // Set before anything else so clicks handled while the run paints are turned away.
    m_running = true;
    m_stopAsked = false;
    btnImport->setEnabled(false);
    // However the run ends, by refusal, exception or success, the guard clears m_running and
    // decides Import again from 全选 and whether the sheet was imported.
    const auto over = qScopeGuard([this] {
        m_running = false;
        btnImport->setEnabled(chkAll->isChecked() && !m_import->sheetImported());
    });
    ImportCounts counts;
    m_import->autoNumber = chkAuto && chkAuto->isChecked();
    // Read from the box at the start of each run; false when the box does not exist.
    m_import->uniqueNames = chkName && chkName->isChecked();
    QString refusal;
    {
        // Meanwhile only the stop answers: the sheet, its mapping and its list
        // stay as the run found them.
        ControlsWait wait(this, {btnStop, btnCancel, btnCancel2});
        runProgress->start();
        // finish runs when this block ends, even when run throws.
        const auto shown = qScopeGuard([this] { runProgress->finish(); });
        try {
            counts = m_import->run();
        } catch (const ImportRefusal &r) {
            // The refusal is only kept here and shown after the wait has ended.
            refusal = r.message();
        }
    }
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        // After a refusal the list is not reopened.
        return;
    }
    openList();
    // Kept for callers to read how many rows became records.
    m_imported = counts.imported;
    // The wizard stays on the list: each row's status is read after the
    // summary. The sheet is not imported twice (members would be, under new
    // numbers): 导入 is back with the next sheet opened.
    Msg::info(importSummary(counts));
}

void ImportWizard::reject()
{
    // Any reject during a run, by either Cancel, Esc or the window's close, asks the run to stop
    // instead of closing.
    if (m_running) {
        askStop();
        return;
    }
    HvForm::reject();
}

void ImportWizard::btnExportClick()
{
    // An empty list exports nothing.
    if (gridList->rowCount() == 0) return;
    QString path = Modal::askSaveFile(QStringLiteral("导出Excel"), {}, kExcelFilter);
    if (path.isEmpty()) return;
    // A name without suffix gets .xlsx, so rows becomes rows.xlsx.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xlsx");
    try {
        gridList->exportTo(path);
    } catch (const Workbook::Error &e) {
        Msg::info(e.message());
    }
}
