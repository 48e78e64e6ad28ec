#pragma once
// The partner of a document form, chosen by the kind's partner kind
// (supplier, customer, department; a kind without partner has none):
//
//  - on the entry tab, the partner box (`tghs`, `tkh` ...) with its button
//    `btnSeleGhs` and the floating panel (`RzPanelGhs`, `RzPanelKh` ...): a
//    search box `tkey` and the order `comSx` over the partners not forbidden
//    (within the operator's warehouses when they are restricted), add and
//    modify by the master-data forms opened by name (shown with the kind's
//    right), "确定(F5)" or a double click takes the partner, "退出(Esc)"
//    hides. Typing in the box shows the panel searched by what is typed.
//    The partner taken is the form's own state (code(), name()); the form
//    starts each document on the kind's default partner;
//  - the filter picker of the pending and query tabs (`RzPanel_Ghs2`,
//    `RzPanel_Kh2` ...): each tab hands its filter box, its button and its
//    search. Typing in the box or clicking the button shows the picker;
//    its take writes the partner's name into that box and searches; its
//    "查询全部…" box writes the "all" text into the first filter box
//    attached (the pending tab's), unless the filter shown has its own
//    "all" action. The picker never changes the entry tab's partner.
// Both panels show one list (`list`, the form's "Q_Ghsxx" ...).
#include "ui/dataset.h"

#include <QFrame>
#include <QObject>
#include <functional>
#include <vector>

class DataGrid;
class HvForm;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;
struct DocKind;
enum class PartnerKind;

// The names and texts of one partner kind's controls and forms.
struct PartnerStyle {
    PartnerKind kind;
    const char *table, *code, *name, *forbid; // forbid "" when the table has none
    const char *dataset;                      // "Q_Ghsxx"
    const char *box, *panel, *grid;           // "tghs", "RzPanelGhs", "cxGridGhsView"
    const char *keyLabel;                     // "供货商名称或编号："
    const char *ok, *add, *modi, *close;      // button names ("" none)
    const char *addCaption;                   // "添加(F8)"
    const char *filterPanel, *filterAll, *filterGrid, *filterOk, *filterClose;
    const char *allCaption;                   // "查询全部供货商"
    const char *addForm, *modiForm;           // master-data forms by name ("" none)
    int partnerRight;                         // qtcz position of add and modify (0 none)
    bool takeAdded;                           // a partner just added is taken at once
    bool restrictedByWarehouse;               // the table has the partner's warehouse ck_sn
    const char *searchFields;                 // "ghs_name,ghs_jm,..."
    const char *nameCaption, *typeField, *typeCaption; // grid columns
};
const PartnerStyle *partnerStyle(PartnerKind kind);

// A list of one kind's partners with its two buttons, in a frame: the grid
// (编号, name, and but for departments 联系人, 联系电话, 联系地址) over the rows
// handed in; the first button or a double click on a row hides the frame
// and gives the row's partner (chosen), the second hides it. The filter
// picker of the document forms is one; other windows place one of their own
// (the service forms' customer list).
class PartnerList : public QFrame {
    Q_OBJECT
public:
    struct Names {
        const char *panel, *grid, *ok;
        QString okCaption;
        const char *close;
        QString closeCaption;
    };
    PartnerList(QWidget *parent, PartnerKind kind, Dataset &rows, const Names &names);

    // Every partner of the kind that is not disabled, in the order entered,
    // the filter dropped.
    void loadAll();
    // The rows loaded narrowed to those whose searched fields (the kind's)
    // contain `text`; every row for an empty text.
    void filter(const QString &text);
    // Takes the current row as the first button does.
    void choose();

    DataGrid *grid;
    QPushButton *btnOK, *btnClose;

signals:
    void chosen(const QString &code, const QString &name);

private:
    const PartnerStyle *m_style;
    Dataset &m_rows;
};

class DocPartner : public QObject {
    Q_OBJECT
public:
    // Builds the entry controls on `entryTab` and both panels; `form` holds
    // the keys and the forms' parent.
    DocPartner(HvForm *form, QWidget *entryTab, const DocKind &kind);

    const PartnerStyle &style() const { return *m_style; }

    // The entry tab's partner.
    QString code() const { return m_code; }
    QString name() const;
    void setPartner(const QString &code, const QString &name);
    // The kind's default partner (none for departments).
    void resetToDefault();

    // Rereads the list with the entry panel's search and order.
    void search();
    // The entry panel: shown with its search cleared; take, add, modify.
    void showPanel();
    void take();
    void add();
    void modify();
    void hidePanels();
    // Add and modify by the operator's rights and the registered forms.
    void applyRights();

    // A tab's filter box, its picker button and its search; `onAll`, when
    // given, is what the "查询全部…" box does while this filter's picker is
    // shown (the picker hides first).
    void attachFilter(QLineEdit *box, QAbstractButton *button, std::function<void()> runSearch,
                      std::function<void()> onAll = {});
    // Shows the filter picker for the attached filter `index`, searched by `text`.
    void showFilter(int index, const QString &text);
    void filterTake();

    // The keys of the panels while one is shown (F5, F8, F9, F2, Esc): true
    // when the key was used (key is then 0). F8 belongs to the panel: it is
    // used also while no panel is shown.
    bool keyDown(int &key);

    // Runs after the entry panel took a partner (focus, a handler refill).
    std::function<void()> taken;

    QLineEdit *box;
    QPushButton *button;
    QFrame *panel;
    QLineEdit *tkey;
    QComboBox *comSx;
    DataGrid *grid;
    QPushButton *btnAdd, *btnModi, *btnOK, *btnClose;
    PartnerList *filterPanel;
    QCheckBox *chkAll;
    DataGrid *filterGrid;
    QPushButton *btnFilterOK, *btnFilterClose;
    Dataset list;

private:
    void open(const QString &key);
    void buildPanel(QWidget *entryTab);
    void buildFilterPanel();
    QString defaultName() const;

    struct Filter {
        QLineEdit *box;
        std::function<void()> runSearch;
        std::function<void()> onAll;
    };
    HvForm *m_form;
    const PartnerStyle *m_style;
    QString m_code, m_allText, m_currentText;
    std::vector<Filter> m_filters;
    int m_activeFilter = 0;
};
