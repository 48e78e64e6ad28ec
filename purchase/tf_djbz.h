#pragma once
// The note phrases ("单据备注信息设置"): the stored phrases and the ten most
// recent receipt notes; 新增/修改/删除 a phrase (TF_Djbz_Add); 确定 (or a
// double click on a phrase) gives back the phrase or history note of the
// page shown. The rules are in purchase/note_phrases.h.
#include "ui/dataset.h"
#include "ui/form.h"

#include <optional>

class DataGrid;
class QTabWidget;

class TF_Djbz : public HvForm {
    Q_OBJECT
public:
    explicit TF_Djbz(QWidget *parent = nullptr);

    void FormActivate() override;
    void FormClose() override;

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();

    // The text chosen with 确定; nothing when closed otherwise or when the
    // page shown had no row.
    std::optional<QString> chosen() const { return m_chosen; }
    // Shows the dialog; the chosen text.
    static std::optional<QString> choose(QWidget *parent);

    QTabWidget *cxPage;
    QWidget *cxTab1, *cxTab2;
    DataGrid *cxGridView, *cxGrid1View;
    QPushButton *btnAdd, *btnModi, *btnDele, *btnOK, *btnCancel;
    Dataset qDjbz{QStringLiteral("Q_Djbz")}, qDjbzLs{QStringLiteral("Q_DjbzLs")};

private:
    std::optional<QString> m_chosen;
};

// One phrase: added (no row) or modified (the row and its text).
class TF_Djbz_Add : public HvForm {
    Q_OBJECT
public:
    TF_Djbz_Add(qint64 id, const QString &text, QWidget *parent = nullptr);
    void btnOKClick();

    QLineEdit *tname;
    QPushButton *btnOK, *btnCancel;

private:
    qint64 m_id; // -1: a new phrase
};
