#pragma once
// The query tab of the document-form kit, for any kind by its registry row:
// the audited documents of a period (the preset menu beside the dates;
// "所有时间" too) narrowed by partner and key, in three views: documents
// with the selected one's lines, the summary by product with the selected
// product's lines, and every line; cancelling the audit of one or of all
// through the kind's cancel routine (with the counts at the end), viewing
// a document, the list prints with the kind's "…djb", "…hzb" and "…mxb"
// templates, the export, and buttons handing the selected document to
// another form (whole return, whole requisition). A form may show two;
// its hooks are in ui/doc_form/doc_tabs.h.
#include "books/doc_rules.h"
#include "ui/dataset.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/doc_tabs.h"

#include <QWidget>

class DataGrid;
class QAbstractButton;
class QAction;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
struct DocKind;

class DocQueryTab : public QWidget {
    Q_OBJECT
public:
    DocQueryTab(const DocKind &kind, QWidget *parent = nullptr);
    const DocKind &kind() const { return *m_kind; }
    void setHooks(DocTabHooks hooks) { m_hooks = std::move(hooks); }
    // The title of the documents view's print ("供货商采购业务单据表").
    void setDocumentsTitle(const QString &title) { m_title = title; }
    // The key's caption in the documents view (default "单据编号或备注：").
    void setDocumentsKeyCaption(const QString &caption);
    // What a cancel outside the documents view says (default
    // "批量取消只能在单据表进行！").
    void setCancelViewRefusal(const QString &text) { m_cancelViewRefusal = text; }

    QLineEdit *partnerBox() const { return tGhsname3; }
    QAbstractButton *partnerButton() const;

    // A button before "退出" handing the selected audited document on: it
    // works in the documents view only (`wrongView` otherwise), a refusal
    // from `refusal` is shown, else handOff(key, number) is emitted.
    QPushButton *addHandOffButton(const char *objectName, const QString &caption, const QString &wrongView,
                                  const QString &key, std::function<QString(const QString &no)> refusal = {});

    // A form's own item on the documents table's popup, acting on the
    // selected document's number (nothing on an empty table).
    QAction *addDocumentsPopupAction(const QString &caption, std::function<void(const QString &no)> act);
    // A form's own button before "退出" (its advanced query).
    QPushButton *addFormButton(const char *objectName, const QString &caption);
    // A form's own control in the filter row, before "查询(F2)".
    void addFilterWidget(QWidget *w);
    // A form's own view after "明细表" (a chart): its button, its page among
    // the views and its query, which the tab's searches (presets, "查询(F2)")
    // run while it shows. The tab's own commands do nothing there.
    QPushButton *addOwnView(const char *buttonName, const QString &caption, QWidget *page, std::function<void()> search);
    void showOwnView();
    bool ownViewShown() const { return m_ownShown; }
    // "连续打印": every listed document printed without preview after one
    // question (the documents view only, `wrongView` otherwise), through the
    // hook printStored or each by its own kind's template.
    void printListed(const QString &wrongView);
    // The detail grids (a document's lines, a product's lines) keep the
    // detail height of `form` (ui/doc_form/detail_height.h).
    void setDetailFollowsForm(QWidget *form);
    // The list templates of the three views (file stems, also the report's
    // dataset names) instead of the kind's "…djb", "…hzb", "…mxb".
    void setListTemplates(const QString &documents, const QString &summary, const QString &lines)
    {
        m_lists = {documents, summary, lines};
    }
    // "导出" as a menu in the documents and summary views: the first item
    // exports the view's list, the second the lines below it (the selected
    // document's, the selected product's); the lines view exports at once.
    // Without it "导出" exports the view's list.
    void setExportMenus(const QString &documents, const QString &documentLines, const QString &summary,
                        const QString &productLines);
    // A fourth view, the totals per partner of the period (quantity in the
    // ledger's base units, amount), printed with `listTemplate` (also the
    // report's dataset name); the key is not used there.
    void addPartnersView(const QString &caption, const QString &nameCaption, const QString &amountCaption,
                         const QString &listTemplate);

    void applyRights();
    void applyVisibility();
    // The period back to the first of this month .. today, the key cleared.
    void reset();
    // The tab shown: the partner cleared, the documents view queried.
    void activate();

    void search();
    void showView(docs::QueryView v);
    docs::QueryView view() const { return m_view; }
    void showProductLines();
    void unCheckSelected();
    void unCheckAll();
    void preview();
    void printView();
    // The grid of the view shown.
    DataGrid *viewGrid() const;
    // The filter of the period, partner and key as typed.
    docs::DocFilter filter() const;

    QDateEdit *tdate1, *tdate2;
    QToolButton *btnDate;
    QLineEdit *tGhsname3 = nullptr, *tKey3;
    QLabel *lKey3, *ldjmsg, *gname;
    QStackedWidget *views;
    DataGrid *cxGrid1View, *cxGrid11View, *cxGrid21View, *cxGrid22View, *cxGrid35View, *cxGrid36View = nullptr;
    QPushButton *btnGhsSele = nullptr, *btnSearch3, *btnView1, *btnView2, *btnView3, *btnView4 = nullptr, *btn_UnChk, *btn_UnChkAll,
                *btn_Chakan3, *btn_Prin3, *btn_Export3, *btn_Exit3;

    Dataset qGhsDJ{QStringLiteral("Q_GhsDJ")}, qJhsp2{QStringLiteral("Q_Jhsp2")}, qGoodsHZ{QStringLiteral("Q_GoodsHZ")},
        qGoodsList{QStringLiteral("Q_GoodsList")}, qPartners{QStringLiteral("Q_GhsDjFk")};

signals:
    void exitRequested();
    void handOff(const QString &key, const QString &no);

private:
    void showDocumentLines();
    void exportShown(DataGrid *grid);
    QMenu *exportMenu() const;
    const DocKind *m_kind;
    QMenu *m_exportDocuments = nullptr, *m_exportSummary = nullptr;
    DocTabHooks m_hooks;
    QString m_title;
    QString m_docKeyCaption = QStringLiteral("单据编号或备注：");
    QString m_cancelViewRefusal = QStringLiteral("批量取消只能在单据表进行！");
    QHBoxLayout *m_buttons, *m_top = nullptr, *m_viewRow = nullptr;
    QStringList m_lists;
    QString m_partnersList;
    std::vector<QByteArray> m_partnerTexts;
    std::vector<LineColumn> m_partnerCols;
    docs::QueryView m_view = docs::QueryView::Documents;
    QPushButton *m_ownButton = nullptr;
    std::function<void()> m_ownSearch;
    bool m_ownShown = false;
};
