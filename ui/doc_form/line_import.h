#pragma once
// The line import wizard of the document forms ("从Excel导入…"): the first
// step (instructions, the template link, 打开文件(F2), 下一步), the preview
// of the staged rows with their statuses (上一步, 导入(F5)), the report.
// The rules are books/doc_import.h; a kind's wizard gives its caption, its
// staging rules, its staged columns and what the copy takes. The feature
// hands in how a workbook is read and how a file is opened; the template
// workbook (its headings only) is written beside the program when missing.
#include "base/sql_conn.h"
#include "books/doc_import.h"
#include "ui/dataset.h"
#include "ui/form.h"
#include "ui/form_registry.h"

#include <QVariant>
#include <functional>
#include <optional>

class DataGrid;
class DocForm;
class QLabel;
class QWidget;
struct DocKind;

// What the document form hands its import: number, date, handler,
// warehouse and partner.
struct LineImportTarget {
    QString docNo, date, handler, ckSn, partner;
};
QVariant importTarget(const DocForm &form);
// The target handed over: importTarget's, a list of number, date and
// warehouse, or the number alone.
LineImportTarget importTargetOf(const QVariant &v);

struct LineImportSpec {
    const char *objectName;          // "F_Cgjh_Import"
    QString caption;                 // "采购单据导入"
    QString rowsCaption = QStringLiteral("选择要导入的 商品"); // the preview step's title
    bool rowNumbers = false;         // each row's number beside the preview
    bool numberedGuide = false;      // the first step explains the import in four numbered steps
    const DocKind *kind;
    docimport::SheetColumns columns;
    // The kind's further staging rules for the target (warehouse, price
    // check, tax, default price); nothing: the columns alone.
    std::function<docimport::StageRules(const LineImportTarget &)> rules;
    // The kind's staged columns; the target is the document's (handler).
    std::function<docimport::ExtraColumns(const LineImportTarget &)> extra;
    docimport::CopySpec copy;
    QString explanation;             // shown on both steps ("" none)
    // Reads the first sheet of a workbook, its footer row left out and named
    // in `skipped`; nothing, with what to say, when it cannot.
    std::function<std::optional<ResultSet>(const QString &path, QString *why, QStringList *skipped)> readSheet;
    // The template: its file under the program's folder
    // ("模板文件/采购进货单模板.xlsx"), its headings, and how a file is opened.
    // A sheet whose headings differ from these is refused before staging
    // (docimport::headingsRefusal).
    QString templateFile;
    QStringList templateHeadings;
    std::function<void(const QString &path)> openFile;
};

// The template's path beside the program.
QString lineTemplatePath(const LineImportSpec &spec);
// Writes the template when it is missing (a failure is shown) and opens it.
void openLineTemplate(const LineImportSpec &spec);
// The staging rules an import's LineImportSpec gives for a target.
docimport::StageRules stageRulesOf(const LineImportSpec &spec, const LineImportTarget &target);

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

// Registers a wizard by name: the argument is the form's target
// (importTarget), the result the number the lines went under, nothing when
// left.
template <class Wizard>
void registerLineImport(const QString &name)
{
    registerForm(name, [](QWidget *parent, const QVariant &arg) {
        Wizard dlg(importTargetOf(arg), parent);
        dlg.showModal();
        return dlg.usedNo() ? QVariant(*dlg.usedNo()) : QVariant();
    });
}
