/*
 * Imports lines into a document from an Excel sheet in two steps. The first panel explains the
 * template, opens a file and stages its rows; the second previews the staged rows with each row's
 * status and copies the importable ones into the document. The sheet reading, headings, staging
 * rules, extra columns and copy settings all come from the LineImportSpec. The document the lines
 * go to comes from the LineImportTarget, which a form packs into a QVariant with importTarget and
 * the import reads back with importTargetOf. The counts of the last staging and the staged data
 * are shared state: going back, activating or closing clears them, opening a file refills them,
 * and importing uses and then resets them.
 */
#include "ui/doc_form/line_import.h"
#include "base/workbook/workbook.h"
#include "base/paths.h"
#include "base/workbook/workbook_writer.h"
#include "books/combos.h"
#include "books/doc_cart.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_form.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/keyed_combo.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>
#include <QVariantMap>

// Packs the form's number, date, handler, warehouse key and partner code under the keys
// importTargetOf reads back; a form without a header or partner panel gives empty texts for those
// values.
QVariant importTarget(const DocForm &form)
{
    QVariantMap m;
    m.insert(QStringLiteral("no"), form.docNo());
    m.insert(QStringLiteral("date"), form.docDate());
    m.insert(QStringLiteral("handler"), form.header ? form.header->handlerName() : QString());
    m.insert(QStringLiteral("ck"), form.header && form.header->comCk ? form.header->comCk->currentKey() : QString());
    m.insert(QStringLiteral("partner"), form.partner ? form.partner->code() : QString());
    return m;
}

// Accepts three shapes: a string list read as number, date and warehouse, with handler and partner
// left empty; a map with importTarget's keys; anything else taken whole as the document's number.
// A list holding only the number and date leaves the warehouse empty, since `at` gives "" past the
// end.
LineImportTarget importTargetOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QStringList) {
        const QStringList l = v.toStringList();
        const auto at = [&l](int i) { return i < l.size() ? l.at(i) : QString(); };
        return {at(0), at(1), QString(), at(2), QString()};
    }
    const QVariantMap m = v.toMap();
    // A plain string lands here too: its toMap is empty, so the string becomes the number and
    // every other field stays empty.
    if (m.isEmpty()) return {v.toString(), QString(), QString(), QString(), QString()};
    return {m.value(QStringLiteral("no")).toString(), m.value(QStringLiteral("date")).toString(),
            m.value(QStringLiteral("handler")).toString(), m.value(QStringLiteral("ck")).toString(),
            m.value(QStringLiteral("partner")).toString()};
}

namespace {
// The numbers of the preview's rows from 1, drawn as header cells; the
// current row's in bold red.
class RowNumbers : public QHeaderView {
public:
    // The section height is copied from the view's existing vertical header before this one
    // replaces it, so the rows keep their height.
    explicit RowNumbers(QTableView *view) : QHeaderView(Qt::Vertical, view), m_view(view)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setDefaultSectionSize(view->verticalHeader()->defaultSectionSize());
        setFixedWidth(30);
    }

protected:
    void paintSection(QPainter *p, const QRect &rect, int section) const override
    {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = section;
        p->save();
        style()->drawControl(QStyle::CE_HeaderSection, &opt, p, this);
        // The current row is read at paint time, so the header must be repainted whenever it
        // changes (see the constructor's connect to currentRowChanged).
        const bool current = m_view->currentIndex().isValid() && m_view->currentIndex().row() == section;
        QFont f = font();
        f.setBold(current);
        p->setFont(f);
        p->setPen(current ? QColor(Qt::red) : palette().color(QPalette::ButtonText));
        // Sections count from 0 and the numbers shown start at 1: section 4 shows "5".
        p->drawText(rect, Qt::AlignCenter, QString::number(section + 1));
        p->restore();
    }

private:
    QTableView *m_view;
};
} // namespace

// Plain concatenation: the spec's template file name is appended to exeDir() exactly as given.
QString lineTemplatePath(const LineImportSpec &spec) { return exeDir() + spec.templateFile; }

// An existing template is opened as it is. A missing one is first written as an empty sheet with
// only the headings, its folder created if needed; a write error is shown and nothing is opened.
void openLineTemplate(const LineImportSpec &spec)
{
    const QString path = lineTemplatePath(spec);
    if (!QFile::exists(path)) {
        Workbook::ExportGrid g;
        for (const QString &h : spec.templateHeadings) {
            Workbook::ExportColumn c;
            c.caption = h;
            g.columns << c;
        }
        g.rowCount = 0;
        g.value = [](int, int) { return QVariant(); };
        QDir().mkpath(QFileInfo(path).absolutePath());
        try {
            Workbook::exportGrid(path, g);
        } catch (const Workbook::Error &e) {
            Msg::info(e.message());
            return;
        }
    }
    if (spec.openFile) spec.openFile(path);
}

docimport::StageRules stageRulesOf(const LineImportSpec &spec, const LineImportTarget &target)
{
    // Whatever columns the kind's rules set are replaced by the spec's columns, so every kind
    // stages with its spec's column list.
    docimport::StageRules r = spec.rules ? spec.rules(target) : docimport::StageRules();
    r.columns = spec.columns;
    return r;
}

DocLineImport::DocLineImport(const LineImportSpec &spec, const LineImportTarget &target, QWidget *parent)
    : HvForm(parent), m_spec(spec), m_target(target)
{
    setObjectName(QLatin1String(spec.objectName));
    setWindowTitle(spec.caption);
    resize(760, 520);
    auto *lay = new QVBoxLayout(this);
    // Each panel is a widget with a bold title, added to the form's layout with stretch 1. The
    // lambda returns the panel's inner layout, whose parentWidget is the panel itself.
    const auto panel = [this, lay](const char *name, const QString &title) {
        auto *w = new QWidget(this);
        w->setObjectName(QLatin1String(name));
        auto *l = new QVBoxLayout(w);
        auto *t = new QLabel(title, w);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        l->addWidget(t);
        lay->addWidget(w, 1);
        return l;
    };
    QVBoxLayout *p3 = panel("RzPanel3", QStringLiteral("第一步：准备导入数据"));
    RzPanel3 = p3->parentWidget();
    const QString link = QStringLiteral("<a href=\"#\" style=\"color:blue\">软件提供的Excel模板</a>");
    if (spec.numberedGuide) {
        auto *head = new QLabel(QStringLiteral("操作说明："), RzPanel3);
        head->setStyleSheet(QStringLiteral("color:red"));
        p3->addWidget(head);
        urlExcel = new QLabel(QStringLiteral("1、编辑处理您要导入的Excel文件。格式必须和") + link +
                                  QStringLiteral("中的数据格式一致。<br>否则，会导致导入操作失败。"),
                              RzPanel3);
    } else {
        p3->addWidget(new QLabel(QStringLiteral("请按照软件提供的Excel模板的格式准备要导入的数据，第一行为列标题。"), RzPanel3));
        urlExcel = new QLabel(link, RzPanel3);
    }
    urlExcel->setObjectName(QStringLiteral("urlExcel"));
    p3->addWidget(urlExcel);
    if (spec.numberedGuide)
        for (const QString &step :
             {QStringLiteral("2、点击“打开文件”按钮，浏览打开整理好的Excel数据文件，点击“下一步”按钮，进入下个\n操作步骤的面板。"),
              QStringLiteral("3、在该面板上，每行数据第一列的符号，将标示出哪些数据记录可以导入，哪些是有问题的。\n"
                             "此时，用户可以点击“上一步”按钮，返回本面板重新编辑数据文件，或者点击“导入”按钮\n导入正确的数据记录。"),
              QStringLiteral("4、导入操作完成。点击“完成”按钮，结束当前导入操作。")})
            p3->addWidget(new QLabel(step, RzPanel3));
    // Clicking the template link writes the template first when it is missing, then opens it.
    connect(urlExcel, &QLabel::linkActivated, this, [this] {
        openLineTemplate(m_spec);
    });
    if (!spec.explanation.isEmpty()) p3->addWidget(new QLabel(spec.explanation, RzPanel3));
    p3->addStretch();
    auto *b3 = new QHBoxLayout;
    b3->addStretch();
    btnOpen = addButton(this, b3, "btnOpen", QStringLiteral("打开文件(F2)"));
    btnNext3 = addButton(this, b3, "btnNext3", QStringLiteral("下一步(&N)"));
    btnExit3 = addButton(this, b3, "btnExit3", QStringLiteral("取消(Esc)"));
    p3->addLayout(b3);

    QVBoxLayout *p4 = panel("RzPanel4", spec.rowsCaption);
    RzPanel4 = p4->parentWidget();
    p4->addWidget(new QLabel(QStringLiteral("符号：0 表示数据正确　1 表示数据存在问题，但可导入　2 表示不可导入　“提示信息”列有详细说明"), RzPanel4));
    cxGrid4View = new DataGrid(RzPanel4);
    cxGrid4View->setObjectName(QStringLiteral("cxGrid4View"));
    cxGrid4View->setDataset(&qJhImport);
    // The status shown under "状态" is the ghs_sn column: 0 correct, 1 importable with a problem, 2
    // not importable, as the legend says. Rows holding 2 are painted red by the styler below.
    cxGrid4View->addColumn(QStringLiteral("ghs_sn"), QStringLiteral("状态"), 40);
    cxGrid4View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    cxGrid4View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGrid4View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid4View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGrid4View->addColumn(QStringLiteral("ts_dj"), QStringLiteral("单价"), 70);
    cxGrid4View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 70);
    cxGrid4View->addColumn(QStringLiteral("ts_note"), QStringLiteral("提示信息"), 140);
    cxGrid4View->columnsChanged();
    cxGrid4View->setRowStyler([](const Dataset &q, int row) {
        return q.textAt(row, QStringLiteral("ghs_sn")) == QLatin1String("2") ? RowStyle::red() : RowStyle();
    });
    if (spec.rowNumbers) {
        auto *numbers = new RowNumbers(cxGrid4View->view());
        cxGrid4View->view()->setVerticalHeader(numbers);
        numbers->show();
        // Without this repaint the bold red number would stay on the previously current row.
        connect(cxGrid4View, &DataGrid::currentRowChanged, numbers->viewport(), [numbers] { numbers->viewport()->update(); });
    }
    p4->addWidget(cxGrid4View, 1);
    if (!spec.explanation.isEmpty()) p4->addWidget(new QLabel(spec.explanation, RzPanel4));
    auto *b4 = new QHBoxLayout;
    b4->addStretch();
    btnPrev4 = addButton(this, b4, "btnPrev4", QStringLiteral("上一步(&P)"));
    btnImport = addButton(this, b4, "btnImport", QStringLiteral("导入(F5)"));
    btnExit4 = addButton(this, b4, "btnExit4", QStringLiteral("取消(Esc)"));
    p4->addLayout(b4);

    bindKey(Qt::Key_F2, btnOpen);
    bindKey(Qt::Key_F5, btnImport);
    connect(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
    connect(btnNext3, &QPushButton::clicked, this, &DocLineImport::btnNext3Click);
    connect(btnPrev4, &QPushButton::clicked, this, &DocLineImport::btnPrev4Click);
    connect(btnImport, &QPushButton::clicked, this, &DocLineImport::btnImportClick);
    connect(btnExit3, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExit4, &QPushButton::clicked, this, &QDialog::reject);
}

// Every activation starts at step one with nothing staged.
void DocLineImport::FormActivate() { btnPrev4Click(); }

void DocLineImport::btnPrev4Click()
{
    // Going back gives up the staged sheet: counts are zeroed, Next is disabled until a file is
    // opened again, the preview is closed and the staged data cleared.
    counts = {};
    RzPanel3->show();
    RzPanel4->hide();
    btnNext3->setEnabled(false);
    qJhImport.close();
    clearScratch();
}

void DocLineImport::FormClose()
{
    qJhImport.close();
    clearScratch();
}

// An empty path asks the user for a file; cancelling that dialog returns before anything is
// cleared, so the earlier staging stays usable.
void DocLineImport::btnOpenClick(const QString &path)
{
    const QString file = path.isEmpty() ? Modal::askOpenFile(QStringLiteral("打开"), QString(),
                                                              QStringLiteral("Excel 工作簿 (*.xlsx);;Excel 97-2003 工作簿 (*.xls)"))
                                         : path;
    if (file.isEmpty()) return;
    // The sheet opened before is given up: after a refused or unreadable
    // sheet nothing is left to import, nor counted as imported.
    clearScratch();
    counts = {};
    btnNext3->setEnabled(false);
    QString why;
    QStringList skipped;
    // A spec without readSheet refuses every file with kNotExcelMessage; when a reader gives its
    // own reason, that reason is shown instead.
    const std::optional<ResultSet> sheet = m_spec.readSheet ? m_spec.readSheet(file, &why, &skipped) : std::nullopt;
    if (!sheet) {
        Msg::info(why.isEmpty() ? kNotExcelMessage : why);
        return;
    }
    // Columns are read by position: a sheet laid out otherwise than the
    // template would put one column's figures in another's place.
    if (const QString bad = docimport::headingsRefusal(sheet->columns, m_spec.templateHeadings); !bad.isEmpty()) {
        Msg::info(bad);
        return;
    }
    counts = docimport::stageWith(*sheet, stageRulesOf(m_spec, m_target), m_spec.extra ? m_spec.extra(m_target) : docimport::ExtraColumns());
    counts.skipped = skipped; // named in the summary
    // Next is enabled only here, once the sheet was read, its headings matched and its rows
    // staged.
    btnNext3->setEnabled(true);
}

void DocLineImport::btnNext3Click()
{
    RzPanel3->hide();
    RzPanel4->show();
    // The preview is reopened on each entry to the second panel, so it shows the rows staged from
    // the last file opened.
    qJhImport.open(docimport::previewSql(), cart::ownParams());
}

void DocLineImport::btnImportClick()
{
    // Importing runs only while the preview panel is shown.
    if (!RzPanel4->isVisible()) return;
    // With nothing staged, either no file opened or a sheet with no rows, kEmptySheet is shown and
    // the form stays open.
    if (counts.rows == 0) {
        Msg::info(docimport::kEmptySheet);
        return;
    }
    qJhImport.close();
    docimport::CopySpec copy = m_spec.copy;
    // Lots for the copied lines are taken from the target's warehouse.
    copy.batchesFrom = m_target.ckSn;
    // copyImportable returns the number the lines went under, kept in m_used. The report is built
    // from the counts before they are reset, and accept closes the form with a success result.
    const QString no = docimport::copyImportable(*m_spec.kind, m_target.docNo, m_target.date, copy);
    Msg::info(docimport::reportText(counts));
    m_used = no;
    counts = {};
    accept();
}
