#pragma once
// The line import wizard of the document forms ("从Excel导入…"): the first
// step (instructions, the template link, 打开文件(F2), 下一步), the preview
// of the staged rows with their statuses (上一步, 导入(F5)), the report.
// The rules are books/doc_import.h; a kind's wizard gives its sheet
// positions, its staged columns and what the copy takes. The feature hands
// in how a workbook is read and how the template is opened.
#include "base/sql_conn.h"
#include "books/doc_import.h"
#include "ui/dataset.h"
#include "ui/form.h"

#include <QVariant>
#include <functional>
#include <optional>

class DataGrid;
class DocForm;
class QLabel;
class QWidget;
struct DocKind;

// What the document form hands its import: number, date, handler.
struct LineImportTarget {
    QString docNo, date, handler;
};
QVariant importTarget(const DocForm &form);
LineImportTarget importTargetOf(const QVariant &v);

struct LineImportSpec {
    const char *objectName;          // "F_Cgjh_Import"
    const DocKind *kind;
    docimport::SheetColumns columns;
    // The kind's staged columns; the target is the document's (handler).
    std::function<docimport::ExtraColumns(const LineImportTarget &)> extra;
    docimport::CopySpec copy;
    QString explanation;             // shown on both steps ("" none)
    // Reads the first sheet of a workbook; nothing, with what to say, when
    // it cannot.
    std::function<std::optional<ResultSet>(const QString &path, QString *why)> readSheet;
    std::function<void()> openTemplate;
};

class DocLineImport : public HvForm {
    Q_OBJECT
public:
    DocLineImport(const LineImportSpec &spec, const LineImportTarget &target, QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;
    // Stages the rows of the workbook (asks for the file when path is empty).
    void btnOpenClick(const QString &path = QString());
    void btnNext3Click();
    void btnPrev4Click();
    void btnImportClick();

    // The number the lines went under, after an import.
    std::optional<QString> usedNo() const { return m_used; }

    QWidget *RzPanel3, *RzPanel4;
    QLabel *urlExcel;
    QPushButton *btnOpen, *btnNext3, *btnExit3, *btnPrev4, *btnImport, *btnExit4;
    DataGrid *cxGrid4View;
    Dataset qJhImport{QStringLiteral("Q_JhImport")};
    docimport::Counts counts;

private:
    LineImportSpec m_spec;
    LineImportTarget m_target;
    std::optional<QString> m_used;
};
