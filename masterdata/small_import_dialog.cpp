/*
 * Builds the two-page import dialog the auxiliary-unit, price and location imports share. Page 1
 * explains the template and links to it, and page 2 shows the operator's result lines in a grid
 * bound to the Q_JhImport dataset. A subclass supplies resultSql: showResults switches to page 2
 * and opens that query with the operator's own parameters, and FormClose closes the dataset again.
 * The free helpers add the flag legend and a right-aligned button row to a page.
 */
#include "masterdata/small_import_dialog.h"
#include "books/combos.h"
#include "books/doc_cart.h"
#include "books/login_state.h"
#include "masterdata/shell_open.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/link_button.h"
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
    auto *link = addLinkButton(page1, r1, "btnTemplate", QStringLiteral("软件提供的Excel模板"));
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
    // The grid and the showResults/FormClose pair all use the same module dataset, so it is opened
    // and closed here rather than owned by the form.
    grid->setDataset(&qJhImport());
    // Rows are coloured by the result line's ghs_sn flag: "2" red, "1" amber, and anything else
    // keeps the default style.
    grid->setRowStyler([](const Dataset &d, int row) {
        const QString flag = d.textAt(row, QStringLiteral("ghs_sn"));
        if (flag == QLatin1String("2")) return RowStyle::red();
        if (flag == QLatin1String("1")) return RowStyle{QColor(0xc0, 0x80, 0x00), {}, false};
        return RowStyle{};
    });
    v2->addWidget(grid, 1);
    pages->addWidget(page2);
    // The template is chosen by the form's object name: the two named forms get auxiliary units
    // and prices, and any other name gets the locations template.
    connect(link, &QPushButton::clicked, this, [objectName] {
        if (objectName == QLatin1String("F_Spxxgl_ImportFzdw")) openImportTemplate(ImportTemplate::AuxUnits);
        else if (objectName == QLatin1String("F_Spxxgl_ImportDj")) openImportTemplate(ImportTemplate::Prices);
        else openImportTemplate(ImportTemplate::Locations);
    });
}

// One-based, so the first page reports 1 and the result page reports 2.
int SmallImportDialog::page() const { return pages->currentIndex() + 1; }

void SmallImportDialog::FormClose() { qJhImport().close(); }

void SmallImportDialog::showResults()
{
    pages->setCurrentIndex(1);
    // resultSql is called here, so a subclass must be fully built before results are shown.
    qJhImport().open(resultSql(), cart::ownParams());
}

QString SmallImportDialog::askFile() { return Modal::askOpenFile(QStringLiteral("打开文件"), QString(), kFileFilter); }

void addImportLegend(QWidget *page, QVBoxLayout *v, bool importable)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("表示数据正确"), page));
    // The middle entry appears only for imports whose rows can carry the "1" flag.
    if (importable) row->addWidget(new QLabel(QStringLiteral("表示数据存在问题，但可导入"), page));
    row->addWidget(new QLabel(QStringLiteral("表示不可导入"), page));
    row->addWidget(new QLabel(QStringLiteral("“提示信息”列有详细说明"), page));
    row->addStretch();
    v->addLayout(row);
}

QHBoxLayout *importButtonRow(QWidget *page)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    // The page must already have a QVBoxLayout as its layout, as both pages built in the
    // constructor do; the row is appended below what is already on it.
    static_cast<QVBoxLayout *>(page->layout())->addLayout(row);
    return row;
}
