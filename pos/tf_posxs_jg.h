#pragma once
// Recall of a held bill ("解挂"): held bills by date and member, their lines,
// delete and the summary and detail printouts. The chosen bill is handed
// back to the till, which recalls it.
#include "ui/form.h"

class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

class TF_Posxs_Jg : public HvForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Jg(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void btnSearch2Click();
    void setDjList();
    void btnSaveClick();
    void btnDelClick();
    void print(const QString &templ);
    // The held bill to recall, "" when none was chosen.
    QString recalled() const { return m_recalled; }

    QDateEdit *tdate1, *tdate2;
    QComboBox *comDate;
    QLineEdit *tkey;
    QLabel *Label1;
    DataGrid *cxGrid, *cxGrid2;

private:
    QString m_recalled;
};
