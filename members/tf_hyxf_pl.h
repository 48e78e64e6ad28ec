#pragma once
// Tops up many member cards at once with one amount paid in cash ("批量续费").
// The ticks are this dialog's own (a table of this connection), so another
// workstation's batch never changes who is topped up here.
#include "ui/form.h"

class DataGrid;
class Dataset;
class QCheckBox;
class QLineEdit;
class QPushButton;

class TF_Hyxf_pl : public HvForm {
    Q_OBJECT
public:
    explicit TF_Hyxf_pl(QWidget *parent = nullptr);
    ~TF_Hyxf_pl() override;
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void chkAllClick();
    void btnOKClick();
    // The members ticked, in the list's order.
    QStringList ticked() const;

    DataGrid *grid;
    QLineEdit *tje, *tnote;
    QCheckBox *chkAll;
    QPushButton *btnOK, *btnExit;

private:
    void reopen();
    Dataset *m_list;
};
