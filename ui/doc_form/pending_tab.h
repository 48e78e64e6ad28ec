#pragma once
// The pending tab of the document-form kit, for any kind by its registry
// row: the pending headers narrowed by partner and by number or note (in
// date order or reversed), the lines of the selected one with their
// in-place edits, adding, changing and deleting lines, the audit of one or
// of all, deleting a pending document (by its header id: another pending
// header may share its number), changing its date, viewing it, printing the
// list with the kind's "…dsh" template, printing every listed document
// without preview, and the list's export. A form may show two (split and
// bundle show both kinds) or list two kinds in one (listAlso); its hooks
// are in ui/doc_form/doc_tabs.h.
#include "ui/dataset.h"
#include "ui/doc_form/doc_tabs.h"

#include <QWidget>
#include <vector>

class DataGrid;
class QAbstractButton;
class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
struct DocKind;

class DocPendingTab : public QWidget {
    Q_OBJECT
public:
    DocPendingTab(const DocKind &kind, QWidget *parent = nullptr);
    const DocKind &kind() const { return *m_kind; }
    // Another kind listed in the same list, for kinds that keep the same
    // header and line layout under their own prefixes (damage and
    // overflow): its rows come under this kind's column names with a
    // "单据类型" column, ordered by number; every action on a row (lines,
    // totals, deletes, refusals, the hooks) goes to the row's own kind.
    void listAlso(const DocKind &other);
    // The kind of the selected row (the tab's kind when none).
    const DocKind &rowKind() const;
    void setHooks(DocTabHooks hooks) { m_hooks = std::move(hooks); }
    const DocTabHooks &hooks() const { return m_hooks; }
    // The note under the list ("说明：…"), the date editor form opened by
    // "修改" (its argument the number; "" leaves the button disabled).
    void setNotice(const QString &text);
    void setDateForm(const QString &formName) { m_dateForm = formName; }
    // The till's documents (the kind's posMark) left out of the list.
    void setHidesPos(bool hide) { m_hidesPos = hide; }
    // A further button beside "新增商品" adding lines to the selected pending
    // document its own way (a gift picker): enabled like "新增商品", `add`
    // true when some were added.
    QPushButton *addLineButton(const char *objectName, const QString &caption, std::function<bool(const PendingDoc &)> add);
    // The question before the audit of the selected document (the popup's
    // "单据审核(&W)"), in the kind's words.
    void setAuditOneQuestion(const QString &text) { m_auditOne = text; }
    // A form's own item on the list's popup, before "导出Excel表(&E)": it acts
    // on the selected pending document and does nothing on an empty list.
    QAction *addPopupAction(const QString &caption, std::function<void(const PendingDoc &)> act);
    // The lines grid keeps the detail height of `form` (ui/doc_form/detail_height.h).
    void setDetailFollowsForm(QWidget *form);

    // The partner filter's box and button (nullptr for a kind without
    // partner), for the form's partner picker.
    QLineEdit *partnerBox() const { return tGhsName; }
    QAbstractButton *partnerButton() const;

    // Rights by the kind's row, and the columns by parameter and right.
    void applyRights();
    void applyVisibility();
    // The tab shown: filters cleared, the list queried.
    void activate();

    void search();
    void showLines();
    void updateTotals();
    void checkAll();
    void checkSelected();
    void deleteSelected();
    void addLines();
    void addLinesBy(const std::function<bool(const PendingDoc &)> &add);
    void modifyLine();
    void deleteLine();
    void preview();
    void printList();
    void printContinuous();

    // The selected pending document ("" / 0 none).
    QString currentNo() const;
    qint64 currentHeaderId() const;
    PendingDoc current() const;

    QLineEdit *tGhsName = nullptr, *tchkKey;
    QComboBox *comSort;
    DataGrid *cxGrid2View, *cxGrid3View;
    QLabel *ghsname, *notice;
    QPushButton *btnSearchGhs = nullptr, *btnSearch2, *btn_Check, *btn_Dele, *btn_Date, *btnAdd, *btnTab2Modi, *btnDele,
        *btn_ChaKan, *btn_Prin, *btn_Lxdy, *btn_Export, *btn_Exit;
    QAction *btnRChk, *btnRDel2, *btnRDate, *btnRExport;

    Dataset qShdj{QStringLiteral("Q_Shdj")}, qShsp{QStringLiteral("Q_Shsp")};

signals:
    // "退出".
    void exitRequested();

private:
    bool may(int right) const;
    // The audit right tested as the audit runs (the role may have changed
    // since the buttons were enabled): false with "您没有审核…的权限！"
    // shown and the buttons set again.
    bool mayAudit();
    const DocKind *m_kind;
    QList<const DocKind *> m_kinds;
    DocTabHooks m_hooks;
    QString m_dateForm;
    bool m_hidesPos = false;
    QHBoxLayout *m_lineButtons;
    std::vector<QPushButton *> m_extraAdd;
    QString m_auditOne = QStringLiteral("您的操作将审核当前选中的单据，确认吗？");
};
